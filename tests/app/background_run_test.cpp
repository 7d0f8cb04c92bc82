/*
 * Runs the demo setup and the unattended print command as child processes on a temporary company,
 * and checks exit status, output, files and stored options. Setup writes a statement group and the
 * options of the print command; the background run then works from those options, so Demo() has to
 * come before Print() wherever printing should succeed. The test process reads the option store
 * and the group file itself, and looks into the PDFs with the poppler tools. Standard output is
 * expected to hold just the path of the printed file, and reasons for failure go to standard
 * error.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "model/stmt_grp.h"
#include "platform/core/options.h"
#include "tests/app/child_process.h"
#include "tests/app/statement_run_fixture.h"
#include "tests/support/temp_company.h"

namespace {

using childprocess::Outcome;
namespace fs = std::filesystem;

// The same id appears as text in the --background arguments. The two must stay equal, since the
// helpers below read the options that the child programs use under that id.
constexpr unsigned short kPrint = 1103;

// A newline at the end adds no empty line and empty text gives no lines, so a size of 1 means that
// exactly one path was printed.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Counts matches that do not overlap: "aa" occurs once in "aaa". The searched text must not be
// empty, because the position would then not advance and the loop would not end.
std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

// The output of a poppler tool run on a file; fails the test when the tool does not run.
std::string poppler(const std::string& tool, const std::vector<std::string>& args) {
    // EXPECT is used because ASSERT cannot return from a function with a result; after a failure
    // the caller still gets whatever the tool wrote.
    const Outcome outcome = childprocess::run(tool, args);
    EXPECT_EQ(outcome.exitCode, 0) << tool << ": " << outcome.err;
    return outcome.out;
}

// A stored record of the command exactly as the store holds it; empty when there is none of `size`.
std::string option_bytes(short option, short size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Zero means that there is no such record. The empty result stays distinct from a stored zero,
    // which comes back as two zero bytes.
    if (xm_get_options(kPrint, bytes.data(), size, option, 0, 1) == 0) {
        return {};
    }
    return bytes;
}

// Builds the expected form of a fixed-size text record: "IncSAccr.ZVD" at 254 is 12 characters and
// 242 zero bytes. A text longer than the size would be cut.
std::string padded(const std::string& text, std::size_t size) {
    std::string bytes = text;
    bytes.resize(size, '\0');
    return bytes;
}

// Every record and the description of the stored options, to compare runs.
std::string options_snapshot() {
    std::string all;
    // Covers the options and record sizes that the setup test looks at. A missing record is still
    // listed, with an empty value, so one that appears or disappears between two runs changes the
    // snapshot.
    for (short option = 1; option <= 12; ++option) {
        for (const short size : {2, 50, 51, 254}) {
            all +=
                std::to_string(option) + ":" + std::to_string(size) + "=" + option_bytes(option, size) + "\n";
        }
    }
    return all + xm_get_option_desc(kPrint);
}

class BackgroundRun : public testing::Test {
protected:
    // Stores no options: tests that need them call Demo() themselves, which leaves the case
    // without options testable.
    void SetUp() override { statementrun::build_company(m_company.folder()); }

    Outcome Demo(const std::string& folder) const {
        return childprocess::run(ZV_DEMO_PROGRAM, {"setup", folder});
    }
    // The program can be replaced so that an installed copy can be run in place of the one from
    // the build tree.
    Outcome Zv(const std::vector<std::string>& args, const std::string& program = ZV_PROGRAM) const {
        return childprocess::run(program, args);
    }
    Outcome Print(const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args{"--company", m_company.folder(), "--background", "1103"};
        args.insert(args.end(), more.begin(), more.end());
        return Zv(args);
    }
    std::string GroupFile() const { return m_company.typeFile("ZVN", "Default Statements.ZVN"); }

    testsupport::TempCompany m_company;
};

// zv-demo setup writes the group and the stored options of Print Statement in the store's layout,
// and a second setup changes no byte of either.
TEST_F(BackgroundRun, DemoSetupStoresTheGroupAndTheOptionsOnce) {
    Outcome outcome = Demo(m_company.folder());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

    short status = 0;
    // Read back in the test process, so the check is on the file that the child wrote and that the
    // model can load it.
    const auto group = StmtGrp::ReadStmtGrp("Default Statements", &status);
    ASSERT_TRUE(group) << status;
    EXPECT_EQ(group->GetStmtGrpDesc(), "Default accrual statements");
    EXPECT_EQ(group->GetRestartPageNums(), 1);
    std::vector<std::string> designs;
    for (const auto& item : group->m_designs) {
        designs.push_back(item.GetFilename());
    }
    EXPECT_EQ(designs, (std::vector<std::string>{"IncSAccr", "BalSAccr", "TBalAccr", "CompAccr"}));

    // The length is passed because a string built from the literal alone would end at the first
    // zero byte. Numbers are stored in two bytes, low byte first, so 5 is "\5\0".
    EXPECT_EQ(option_bytes(1, 2), std::string("\0\0", 2)); // rollback 0
    EXPECT_EQ(option_bytes(2, 2), std::string("\0\0", 2)); // a prefix group was chosen
    EXPECT_EQ(option_bytes(3, 2), std::string("\5\0", 2)); // five run names
    EXPECT_EQ(option_bytes(4, 2), std::string("\1\0", 2)); // one prefix group
    for (const short size : {2, 50, 51, 254}) {
        EXPECT_EQ(option_bytes(5, size), "") << size;
    }
    const std::array<const char*, 5> names{"Default Statements.ZVN", "IncSAccr.ZVD", "BalSAccr.ZVD",
                                           "TBalAccr.ZVD", "CompAccr.ZVD"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The names start at option 6, so the five of them take options 6 to 10; the prefix group
        // follows at 11 and nothing is stored at 12.
        EXPECT_EQ(option_bytes(static_cast<short>(6 + i), 254), padded(names[i], 254)) << names[i];
    }
    EXPECT_EQ(option_bytes(11, 51), padded("Example - All Prefixes", 51));
    EXPECT_EQ(option_bytes(12, 51), "");
    // The description is cut at 79 characters, which falls in the middle of TBalAccr.ZVD.
    EXPECT_EQ(xm_get_option_desc(kPrint),
              "Print statement group Default Statements.ZVN, IncSAccr.ZVD, BalSAccr.ZVD, TBalA");

    // Raw bytes are compared, not parsed values, so a second setup that wrote the same content in
    // a different layout would be noticed too.
    const std::string groupBytes = testsupport::readBytes(GroupFile());
    const std::string options = options_snapshot();
    outcome = Demo(m_company.folder());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(testsupport::readBytes(GroupFile()), groupBytes);
    EXPECT_EQ(options_snapshot(), options);
}

// Without one of the designs or the prefix group, setup exits 1, says what is missing and writes
// nothing.
TEST_F(BackgroundRun, DemoSetupNeedsTheDesignsAndThePrefixGroup) {
    struct Case {
        std::string remove;
        const char* told;
    };
    const Case cases[] = {
        {m_company.typeFile("ZVD", "TBalAccr.ZVD"), "the design TBalAccr is missing"},
        {m_company.typeFile("ZVP", "PREFIXES.ZVP"), "the prefix group \"Example - All Prefixes\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        // Puts back what the case before removed, so that exactly one thing is missing each time
        // and the message can be matched to it.
        for (const statementrun::Statement& statement : statementrun::statements()) {
            statementrun::write_design(statement);
        }
        statementrun::write_prefix_groups();
        fs::remove(c.remove);
        const Outcome outcome = Demo(m_company.folder());
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.err.find(c.told), std::string::npos) << outcome.err;
        EXPECT_FALSE(fs::exists(GroupFile()));
        EXPECT_EQ(xm_get_option_desc(kPrint), "");
    }
    EXPECT_EQ(Demo(m_company.folder() + "/none").exitCode, 1);
}

// The background run prints the four statements of the group in its order into one PDF in
// output/ of the company folder, with no display, and a second run writes a second PDF.
TEST_F(BackgroundRun, PrintsTheGroupToPdfAndAgainIntoANewFile) {
    ASSERT_EQ(Demo(m_company.folder()).exitCode, 0);
    Outcome outcome = Print();
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::vector<std::string> out = lines_of(outcome.out);
    ASSERT_EQ(out.size(), 1u) << outcome.out;
    const std::string& pdf = out[0];
    EXPECT_EQ(fs::path(pdf).parent_path(), fs::path(m_company.folder()) / "output");
    EXPECT_EQ(fs::path(pdf).extension(), ".pdf");

    const std::string text = poppler("pdftotext", {"-layout", pdf, "-"});
    // Each search starts where the last title was found, so the titles must appear in the order of
    // the group and not merely somewhere in the text.
    std::size_t at = 0;
    for (const statementrun::Statement& statement : statementrun::statements()) {
        const std::size_t found = text.find(statement.title, at);
        ASSERT_NE(found, std::string::npos) << statement.title << " after " << at << "\n" << text;
        at = found;
    }
    // Given a page range, pdfinfo lists the size of each page, which the size check below needs.
    const std::string info = poppler("pdfinfo", {"-f", "1", "-l", "4", pdf});
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(\nPages: +4\n)"))) << info;
    EXPECT_EQ(count_of(text, statementrun::kCompanyName), 4u) << text;
    // The group restarts page numbers for each statement, so four statements of one page each give
    // "Page 1" four times.
    EXPECT_EQ(count_of(text, "Page 1"), 4u) << text;
    const std::regex size(R"(Page +(\d) size: +([\d.]+) x ([\d.]+) pts)");
    std::vector<std::string> sizes;
    for (std::sregex_iterator i(info.begin(), info.end(), size), end; i != end; ++i) {
        sizes.push_back((*i)[2].str() + "x" + (*i)[3].str());
    }
    // Sizes are in points, 72 to the inch: 612x792 is 8.5 by 11 inches. The last statement,
    // CompAccr, is landscape and has the sides swapped.
    EXPECT_EQ(sizes, (std::vector<std::string>{"612x792", "612x792", "612x792", "792x612"})) << info;

    // Kept to show that the second run left the first file unchanged, besides choosing another
    // name.
    const std::string first = testsupport::readBytes(pdf);
    outcome = Print();
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::vector<std::string> again = lines_of(outcome.out);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0], pdf);
    EXPECT_TRUE(fs::exists(again[0]));
    EXPECT_EQ(testsupport::readBytes(pdf), first);

    // The folder name contains a space and the test does not create the folder, so the run has to
    // take the path as one argument and make the folder itself.
    outcome = Print({"--format", "text", "--output", m_company.folder() + "/text out"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::vector<std::string> textOut = lines_of(outcome.out);
    ASSERT_EQ(textOut.size(), 1u);
    EXPECT_EQ(fs::path(textOut[0]).parent_path(), fs::path(m_company.folder() + "/text out"));
    const std::string rendered = testsupport::readBytes(textOut[0]);
    EXPECT_EQ(count_of(rendered, "=== page "), 4u) << rendered;
    EXPECT_EQ(count_of(rendered, "(landscape "), 1u) << rendered;
}

// A background run that cannot print exits 1 with a line on standard error saying why, and names no
// file.
TEST_F(BackgroundRun, FailuresExitOneWithALogLine) {
    struct Case {
        const char* what;
        bool setup;
        std::vector<std::string> args;
        std::string told;
    };
    const std::string company = m_company.folder();
    const Case cases[] = {
        {"unknown command id", true, {"--company", company, "--background", "4242"}, "No task is registered"},
        {"no stored options", false, {"--company", company, "--background", "1103"}, "No options are stored"},
        {"no such company",
         true,
         {"--company", m_company.folder() + "/none", "--background", "1103"},
         "cannot open the company folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the options left by the case before, so that a case without setup really has
        // none.
        xm_delete_options(kPrint);
        if (c.setup) {
            ASSERT_EQ(Demo(company).exitCode, 0);
        }
        const Outcome outcome = Zv(c.args);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.err.find(c.told), std::string::npos) << outcome.err;
        // Whoever reads standard output takes it as a file name, so a failed run must leave it
        // empty.
        EXPECT_EQ(outcome.out, "");
    }

    // Stored run names whose designs were deleted: nothing prints.
    for (const statementrun::Statement& statement : statementrun::statements()) {
        fs::remove(m_company.typeFile("ZVD", statement.name + ".ZVD"));
    }
    // The last case above ran the setup, so its options are still stored. This run gets past
    // reading them and fails because no design is left to print.
    const Outcome outcome = Print();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("Nothing was printed."), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
}

// An install whose GL module is missing: the unattended start does not run the command. (A copy of
// the build tree would still load the module, whose path its programs know.)
TEST_F(BackgroundRun, AnInstallWithoutTheGLModuleFails) {
    ASSERT_EQ(Demo(m_company.folder()).exitCode, 0);
    testsupport::TempDir prefix;
    const Outcome installed =
        childprocess::run(ZV_CMAKE, {"--install", ZV_BUILD_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(installed.exitCode, 0) << installed.err;
    // fs::remove returns false when there was no such file, so a renamed or moved library fails
    // the test here and does not leave the module in place unnoticed.
    ASSERT_TRUE(fs::remove(prefix.file("lib/libledgcore.so")));
    const Outcome outcome =
        Zv({"--company", m_company.folder(), "--background", "1103"}, prefix.file("bin/zv"));
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("Could not load the GL module"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    // The output folder may be absent or empty. The existence test has to come first, because
    // is_empty throws for a path that does not exist.
    EXPECT_FALSE(fs::exists(m_company.folder() + "/output") && !fs::is_empty(m_company.folder() + "/output"));
}

} // namespace
