/*
 * Fills a temporary company's design folder, builds a StmtDesCollection over it and compares the
 * names and current position it reports. Each test prepares the folder and the current company
 * before it constructs the collection. A missing folder or no current company must give an empty
 * list, not a failure.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/stmt_des_collection.h"
#include "platform/core/company.h"
#include "tests/support/temp_company.h"

namespace {

std::vector<std::string> names_of(const StmtDesCollection& collection) {
    std::vector<std::string> names;
    for (const StmtDesIOArrayItem& item : collection.GetNames()) {
        names.push_back(item.GetFilename());
    }
    return names;
}

TEST(StmtDesCollection, DesignsOfTheFolderSortedWithoutCase) {
    testsupport::TempCompany company;
    for (const char* file :
         {"income.ZVD", "Balance.ZVD", "CASH FLOW.zvd", "notes.txt", "budget.ZVN", "a.b.ZVD"}) {
        testsupport::writeBytes(company.typeFile("ZVD", file), "x");
    }
    StmtDesCollection collection;
    // The extension matches in either case and only the last one is cut, so "a.b.ZVD" gives "a.b".
    // A case-sensitive sort would put "Balance" and "CASH FLOW" before "a.b".
    const std::vector<std::string> expected = {"a.b", "Balance", "CASH FLOW", "income"};
    EXPECT_EQ(names_of(collection), expected);
    EXPECT_EQ(collection.GetCurrentStmtDesFile(), 0);
    collection.IncCurrentStmtDesFile();
    collection.IncCurrentStmtDesFile();
    collection.DecCurrentStmtDesFile();
    EXPECT_EQ(collection.GetCurrentStmtDesFile(), 1);

    StmtDesCollection copy;
    copy = collection;
    EXPECT_EQ(names_of(copy), expected);
    EXPECT_EQ(copy.GetCurrentStmtDesFile(), 1);
}

TEST(StmtDesCollection, MissingFolderGivesNoNames) {
    testsupport::TempCompany company;
    std::filesystem::remove_all(company.typeFolder("ZVD"));
    StmtDesCollection collection;
    EXPECT_TRUE(collection.GetNames().empty());
}

// Without a company there is no designs folder: designs lying in the working folder are not listed.
TEST(StmtDesCollection, NoCurrentCompanyGivesNoNames) {
    testsupport::TempDir dir;
    testsupport::writeBytes(dir.file("stray.ZVD"), "x");
    const std::shared_ptr<platform::Company> previous = platform::currentCompany();
    platform::setCurrentCompany(nullptr);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    StmtDesCollection collection;
    // The working folder and current company are process-wide, so both are put back before the
    // check.
    std::filesystem::current_path(before);
    platform::setCurrentCompany(previous);
    // The streamed text is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(collection.GetNames().empty()) << collection.GetNames().front().GetFilename();
}

} // namespace
