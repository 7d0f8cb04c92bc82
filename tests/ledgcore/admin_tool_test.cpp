// The data tool as a user runs it: the demo company on a fresh folder, then an import with one bad
// row, which names the line and leaves the company as it was.

#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <vector>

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

// Every account of a synthetic ledger with what a walk reads of it: key, type, two amounts.
using WalkedAccount = std::tuple<std::string, unsigned short, double, double>;
std::vector<WalkedAccount> walk_accounts(const std::string& folder, short fileNumber) {
    std::vector<WalkedAccount> accounts;
    auto file = testsupport::open_ledger(folder, fileNumber);
    if (!file)
        return accounts;
    auto c = ledgtest::account_cursor(file.get());
    for (int s = c->FetchFirst(false); s == kvioStatus::OK; s = c->FetchNext(false))
        accounts.emplace_back(c->GetAccount().Text(), c->GetAccountType(),
                              c->GetAccrCurrentBalance().Value(1), c->GetCashYTDNet().Value(1));
    return accounts;
}

// A synthetic ledger holds accounts x prefixes accounts; the same seed gives the same ledger and
// another seed other amounts. Sizes outside their range are refused, also ones that do not fit
// the tool's numbers (they must not wrap round into a small valid size).
TEST(AdminTool, SynthBuildsTheSameLedgerFromTheSameSeed) {
    testsupport::TempDir dir;
    const std::vector<std::string> size = {"--accounts", "7", "--prefixes", "3", "--years", "2"};
    auto synth = [&](const std::string& name, const char* seed) {
        std::vector<std::string> args = {"synth", dir.file(name)};
        args.insert(args.end(), size.begin(), size.end());
        args.insert(args.end(), {"--seed", seed});
        return run_tool(args);
    };
    for (const char* name : {"first", "again", "other"}) {
        const Result r = synth(name, std::string(name) == "other" ? "12" : "11");
        ASSERT_EQ(r.status, 0) << name << ": " << r.output;
    }
    const auto first = walk_accounts(dir.file("first"), 1);
    ASSERT_EQ(first.size(), 21u);
    EXPECT_EQ(std::get<0>(first.front()), "0001000001");
    EXPECT_EQ(std::get<0>(first.back()), "0003000007");
    EXPECT_EQ(walk_accounts(dir.file("again"), 2), first);
    const auto other = walk_accounts(dir.file("other"), 3);
    ASSERT_EQ(other.size(), first.size());
    int differing = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(std::get<0>(other[i]), std::get<0>(first[i]));
        differing += std::get<2>(other[i]) != std::get<2>(first[i]);
    }
    EXPECT_GT(differing, 0) << "another seed draws other activity";

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--accounts", "0"},
                                                {"--prefixes", "10000"},
                                                {"--years", "21"},
                                                {"--accounts", "4294967297"},
                                                {"--prefixes", "4294967298"}}) {
        SCOPED_TRACE(bad[0] + " " + bad[1]);
        std::vector<std::string> args = {"synth", dir.file("bad-" + bad[0].substr(2) + bad[1])};
        args.insert(args.end(), bad.begin(), bad.end());
        const Result r = run_tool(args);
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("synthetic ledger of"), std::string::npos) << r.output;
    }
}

} // namespace
