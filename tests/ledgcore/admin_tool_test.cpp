// The data tool as a user runs it: the demo company on a fresh folder, then an import with one bad
// row, which names the line and leaves the company as it was.

#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
    int status = -1;
    std::string output;
};

// Runs the tool with its output and errors captured. Arguments are quoted for the shell.
Result run_tool(const std::vector<std::string>& args) {
    std::string command = "'" + std::string(ZV_BUILD_DIR) + "/bin/ledgcore-admin'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    command += " 2>&1";
    Result r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return r;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        r.output += buffer.data();
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(AdminTool, DemoThenAnImportWithOneBadRowNamesTheLineAndChangesNothing) {
    testsupport::TempDir dir;
    const std::string company = dir.file("demo");
    Result demo = run_tool({"demo", company});
    ASSERT_EQ(demo.status, 0) << demo.output;
    const std::string before = testsupport::readBytes(company + "/company.sqlite");
    ASSERT_FALSE(before.empty());

    testsupport::writeBytes(dir.file("accounts.csv"), "a,b,base,title,account_type\n"
                                                      "01,10,8000,Freight,9\n"
                                                      "01,10,8100,Travel,9\n"
                                                      "01,99,8200,Meals,9\n"
                                                      "02,10,8000,Freight,9\n");
    Result bad = run_tool({"import", company, "accounts", dir.file("accounts.csv")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("accounts.csv, line 4: prefix 0199 does not exist"), std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find("nothing of the file was imported"), std::string::npos) << bad.output;
    EXPECT_EQ(testsupport::readBytes(company + "/company.sqlite"), before) << "the company is unchanged";

    Result again = run_tool({"demo", company});
    EXPECT_EQ(again.status, 1) << "a folder that holds a company is not overwritten";
    EXPECT_EQ(testsupport::readBytes(company + "/company.sqlite"), before);
}

TEST(AdminTool, InitImportAndUsage) {
    testsupport::TempDir dir;
    const std::string company = dir.file("new");
    ASSERT_EQ(run_tool({"init", company, "--name", "Widgets Inc", "--year", "2026"}).status, 0);
    testsupport::writeBytes(dir.file("keys.csv"), "section,width,description\n1,3,Region\n4,5,Account\n");
    Result keys = run_tool({"import", company, "keys", dir.file("keys.csv")});
    EXPECT_EQ(keys.status, 0) << keys.output;
    testsupport::writeBytes(dir.file("prefixes.csv"),
                            "a,description\nNOR,North\n\"SOU\",\"South, and more\"\n");
    Result prefixes = run_tool({"import", company, "prefixes", dir.file("prefixes.csv")});
    EXPECT_EQ(prefixes.status, 0) << prefixes.output;
    EXPECT_NE(prefixes.output.find("2 rows imported"), std::string::npos);

    testsupport::writeBytes(dir.file("odd.csv"), "a,description,colour\nEAS,East,blue\n");
    Result odd = run_tool({"import", company, "prefixes", dir.file("odd.csv")});
    EXPECT_EQ(odd.status, 1);
    EXPECT_NE(odd.output.find("unknown column \"colour\""), std::string::npos) << odd.output;

    EXPECT_EQ(run_tool({"import", company, "nonsense", dir.file("odd.csv")}).status, 1);
    EXPECT_EQ(run_tool({"frobnicate"}).status, 2);
    EXPECT_EQ(run_tool({}).status, 2);
}

} // namespace
