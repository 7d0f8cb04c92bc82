/*
 * Checks the rules for file names and the functions that find, delete and list files, working on
 * real temporary folders. The reason for a failure is left in the status that x_io_status() reads,
 * so the tests read it right after the call it belongs to. x_dir_next and x_dir_close take no
 * handle: they continue the walk that x_dir_open began.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/file_names.h"
#include "platform/core/io_status.h"
#include "platform/core/shared_file.h"
#include "tests/support/temp_company.h"

using platform::NameProblem;
using testsupport::TempDir;

namespace {

// Every entry below `root`, folders included, as relative paths.
std::vector<std::string> everything(const std::string& root) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        out.push_back(std::filesystem::relative(e.path(), root).string());
    }
    // The order is whatever the directory iterator gives, so an expected list of several entries
    // would need a sort first.
    return out;
}

} // namespace

TEST(FileNames, RefusedNamesCreateNothing) {
    TempDir root;
    const std::string folder = root.file("designs");
    std::filesystem::create_directory(folder);
    struct Case {
        std::string name;
        NameProblem problem;
    };
    // The length 5 keeps the zero byte inside "nul\0x"; built from the literal alone, the string
    // would end before it.
    const std::vector<Case> cases = {
        {"../x", NameProblem::Separator},
        {"a/b", NameProblem::Separator},
        {"a\\b", NameProblem::Separator},
        {"C:x", NameProblem::Colon},
        {std::string("tab\there"), NameProblem::ControlCharacter},
        {std::string("nul\0x", 5), NameProblem::ControlCharacter},
        {"bell\x07", NameProblem::ControlCharacter},
        {"del\x7F", NameProblem::ControlCharacter},
        {"", NameProblem::Empty},
        {"..", NameProblem::DotName},
        {".", NameProblem::DotName},
        {std::string(256, 'n'), NameProblem::TooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name \"" + c.name + "\"");
        EXPECT_EQ(platform::checkFileName(c.name), c.problem);
        EXPECT_FALSE(platform::describeNameProblem(c.problem).empty());
        // Cleared so that the status below must come from pathInFolder and not from the name
        // before it.
        platform::setIoStatus(platform::kIoOk);
        EXPECT_FALSE(platform::pathInFolder(folder, c.name));
        EXPECT_EQ(x_io_status(), platform::kIoBadName);
        // The file functions refuse the same names as a last path component.
        if (c.name.find('/') == std::string::npos && !c.name.empty()) {
            // A '/' in the name would be read as a further folder, and an empty name would leave
            // the folder itself, so only the other names come this far.
            const std::string path = folder + "/" + c.name;
            EXPECT_FALSE(platform::atomicReplace(path, std::string("x")));
            EXPECT_EQ(x_io_status(), platform::kIoBadName);
            EXPECT_FALSE(platform::SharedFile::openWrite(path));
            EXPECT_FALSE(platform::SharedFile::openUpdate(path, true));
            EXPECT_EQ(x_io_status(), platform::kIoBadName);
        }
    }
    // The root is searched, not just the folder, so a file that "../x" put beside it would show up
    // too.
    EXPECT_EQ(everything(root.path()), std::vector<std::string>{"designs"});
}

TEST(FileNames, AcceptedNames) {
    // Dots are refused only when they are the whole name, and a byte above 0x7F such as \xE9 is
    // accepted.
    for (const char* name : {"ACCUM.ZVA", "Income Statement.ZVD", "a..b", "..hidden", "Caf\xE9.ZVN", "x"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(platform::isSafeFileName(name));
    }
    EXPECT_EQ(platform::pathInFolder("/data/designs", "A.ZVD"), "/data/designs/A.ZVD");
    EXPECT_EQ(platform::pathInFolder("/data/designs/", "A.ZVD"), "/data/designs/A.ZVD");
    EXPECT_EQ(platform::pathInFolder("", "A.ZVD"), "A.ZVD");
}

TEST(FileNames, ExistenceAndDeletionFollowTheCaseRule) {
    TempDir dir;
    ASSERT_TRUE(platform::atomicReplace(dir.file("Group One.ZVN"), std::string("g")));
    EXPECT_TRUE(platform::fileExists(dir.file("GROUP ONE.zvn")));
    EXPECT_FALSE(platform::fileExists(dir.file("Group Two.ZVN")));
    EXPECT_FALSE(platform::fileExists(dir.path())); // a folder is not a file
    // The spelling differs from the stored name, yet the file goes; the second deletion finds
    // nothing and answers 0.
    EXPECT_EQ(x_delete_file(dir.file("group one.ZVN")), 1);
    EXPECT_FALSE(platform::fileExists(dir.file("Group One.ZVN")));
    EXPECT_EQ(x_delete_file(dir.file("Group One.ZVN")), 0);
    EXPECT_EQ(x_io_status(), platform::kIoFileNotFound);
}

TEST(FileNames, ListingMatchesExtensionsIgnoringCaseAndSorts) {
    TempDir dir;
    for (const char* name : {"beta.ZVD", "Alpha.zvd", "gamma.ZvD", "notes.txt", "ACCUM.ZVA", ".hidden.ZVD"}) {
        ASSERT_TRUE(platform::atomicReplace(dir.file(name), std::string("x")));
    }
    std::filesystem::create_directory(dir.file("folder.ZVD"));

    // The hidden file and the folder are left out although both end in .ZVD.
    EXPECT_EQ(platform::listFiles(dir.path(), "*.ZVD"),
              (std::vector<std::string>{"Alpha.zvd", "beta.ZVD", "gamma.ZvD"}));

    ASSERT_NE(x_dir_open(dir.path() + "/*.zvd"), 0);
    std::vector<std::string> seen;
    std::string name;
    while (x_dir_next(name, 255)) {
        seen.push_back(name);
    }
    x_dir_close();
    EXPECT_EQ(seen, (std::vector<std::string>{"Alpha.zvd", "beta.ZVD", "gamma.ZvD"}));

    // A buffer too small for a name skips that name instead of cutting it.
    ASSERT_NE(x_dir_open(dir.path() + "/*.ZVD"), 0);
    // "beta.ZVD" has 8 characters and fits with its terminator; "Alpha.zvd" and "gamma.ZvD" have 9
    // and would need 10 bytes.
    char small[9];
    ASSERT_NE(x_dir_next(small, sizeof small), 0);
    EXPECT_STREQ(small, "beta.ZVD");
    EXPECT_EQ(x_dir_next(small, sizeof small), 0);
    x_dir_close();

    EXPECT_EQ(x_dir_open(dir.file("missing") + "/*.ZVD"), 0);
    EXPECT_EQ(x_io_status(), platform::kIoFolderNotFound);
    EXPECT_EQ(x_dir_next(name, 255), 0);
}
