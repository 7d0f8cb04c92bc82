// The data tool as a user runs it: the demo company on a fresh folder, then an import with one bad
// row, which names the line and leaves the company as it was.

#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/admin_tool.h"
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

using testsupport::run_admin_tool;
using testsupport::ToolResult;

// The proof of "changes nothing" is a byte-for-byte comparison of company.sqlite, taken after the
// demo run and repeated after the refused import and after the refused second demo run.
TEST(AdminTool, DemoThenAnImportWithOneBadRowNamesTheLineAndChangesNothing) {
    testsupport::TempDir dir;
    const std::string company = dir.file("demo");
    ToolResult demo = run_admin_tool({"demo", company});
    ASSERT_EQ(demo.status, 0) << demo.output;
    const std::string before = testsupport::readBytes(company + "/company.sqlite");
    // Two empty strings would compare equal, so the later comparisons prove something only if this
    // first read returned content.
    ASSERT_FALSE(before.empty());

    testsupport::writeBytes(dir.file("accounts.csv"), "a,b,base,title,account_type\n"
                                                      "01,10,8000,Freight,9\n"
                                                      "01,10,8100,Travel,9\n"
                                                      "01,99,8200,Meals,9\n"
                                                      "02,10,8000,Freight,9\n");
    ToolResult bad = run_admin_tool({"import", company, "accounts", dir.file("accounts.csv")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("accounts.csv, line 4: prefix 0199 does not exist"), std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find("nothing of the file was imported"), std::string::npos) << bad.output;
    EXPECT_EQ(testsupport::readBytes(company + "/company.sqlite"), before) << "the company is unchanged";

    // The refusal has to come before any write: the status alone would not show a demo that had
    // begun to overwrite the company, so the bytes are compared once more.
    ToolResult again = run_admin_tool({"demo", company});
    EXPECT_EQ(again.status, 1) << "a folder that holds a company is not overwritten";
    EXPECT_EQ(testsupport::readBytes(company + "/company.sqlite"), before);
}

// The exit statuses are the contract here: 0 for work done, 1 for a file whose content is refused,
// 2 for a command line the tool cannot act on.
TEST(AdminTool, InitImportAndUsage) {
    testsupport::TempDir dir;
    const std::string company = dir.file("new");
    ASSERT_EQ(run_admin_tool({"init", company, "--name", "Widgets Inc", "--year", "2026"}).status, 0);
    // Section 1 gets width 3, which the prefixes NOR and SOU below fill exactly, so the keys go in
    // before the prefixes.
    testsupport::writeBytes(dir.file("keys.csv"), "section,width,description\n1,3,Region\n4,5,Account\n");
    ToolResult keys = run_admin_tool({"import", company, "keys", dir.file("keys.csv")});
    EXPECT_EQ(keys.status, 0) << keys.output;
    // The second row is quoted to show that a comma inside quotes belongs to the field: split
    // there, the row would have three fields under two headings. The header does not count as a
    // row, hence "2 rows imported".
    testsupport::writeBytes(dir.file("prefixes.csv"),
                            "a,description\nNOR,North\n\"SOU\",\"South, and more\"\n");
    ToolResult prefixes = run_admin_tool({"import", company, "prefixes", dir.file("prefixes.csv")});
    EXPECT_EQ(prefixes.status, 0) << prefixes.output;
    EXPECT_NE(prefixes.output.find("2 rows imported"), std::string::npos);

    // An extra column is refused by its name rather than skipped, even though the columns the tool
    // does know are filled in properly.
    testsupport::writeBytes(dir.file("odd.csv"), "a,description,colour\nEAS,East,blue\n");
    ToolResult odd = run_admin_tool({"import", company, "prefixes", dir.file("odd.csv")});
    EXPECT_EQ(odd.status, 1);
    EXPECT_NE(odd.output.find("unknown column \"colour\""), std::string::npos) << odd.output;

    // The same odd.csv gave status 1 as prefixes, so the 2 comes from the unknown kind and not
    // from the file's content.
    EXPECT_EQ(run_admin_tool({"import", company, "nonsense", dir.file("odd.csv")}).status, 2)
        << "a usage error";
    // An unknown command and an empty command line end with the same status as an unknown kind.
    EXPECT_EQ(run_admin_tool({"frobnicate"}).status, 2);
    EXPECT_EQ(run_admin_tool({}).status, 2);
}

// Every account of a synthetic ledger with what a walk reads of it: key, type, two amounts.
using WalkedAccount = std::tuple<std::string, unsigned short, double, double>;
// Collects the accounts in the order the cursor delivers them. A ledger that does not open gives
// an empty list, and any status other than OK ends the loop, so an error halfway looks like a
// short ledger; callers must check the size before they trust the content. The cursor is declared
// after the file it reads and is therefore destroyed before it.
std::vector<WalkedAccount> walk_accounts(const std::string& folder, short fileNumber) {
    std::vector<WalkedAccount> accounts;
    auto file = testsupport::open_ledger(folder, fileNumber);
    if (!file) {
        return accounts;
    }
    auto c = ledgtest::account_cursor(file.get());
    for (int s = c->FetchFirst(false); s == kvioStatus::OK; s = c->FetchNext(false)) {
        accounts.emplace_back(c->GetAccount().Text(), c->GetAccountType(),
                              c->GetAccrCurrentBalance().Value(1), c->GetCashYTDNet().Value(1));
    }
    return accounts;
}

// A synthetic ledger holds accounts x prefixes accounts; the same seed gives the same ledger and
// another seed other amounts. Sizes outside their range are refused, also ones that do not fit
// the tool's numbers (they must not wrap round into a small valid size).
TEST(AdminTool, SynthBuildsTheSameLedgerFromTheSameSeed) {
    testsupport::TempDir dir;
    // 7 accounts under each of 3 prefixes make the 21 accounts expected below.
    const std::vector<std::string> size = {"--accounts", "7", "--prefixes", "3", "--years", "2"};
    // Only the folder name and the seed vary between the runs; the sizes are shared, so a
    // difference between two ledgers can only be put down to the seed.
    auto synth = [&](const std::string& name, const char* seed) {
        std::vector<std::string> args = {"synth", dir.file(name)};
        args.insert(args.end(), size.begin(), size.end());
        args.insert(args.end(), {"--seed", seed});
        return run_admin_tool(args);
    };
    for (const char* name : {"first", "again", "other"}) {
        // "first" and "again" are built with seed 11, "other" with seed 12.
        const ToolResult r = synth(name, std::string(name) == "other" ? "12" : "11");
        ASSERT_EQ(r.status, 0) << name << ": " << r.output;
    }
    const auto first = walk_accounts(dir.file("first"), 1);
    // This must be an ASSERT: front() and back() below are undefined on an empty vector, which is
    // what a ledger that failed to open returns.
    ASSERT_EQ(first.size(), 21u);
    // The prefix number stands ahead of the account number in the key: the walk starts at prefix
    // 1, account 1 and ends at prefix 3, account 7.
    EXPECT_EQ(std::get<0>(first.front()), "0001000001");
    EXPECT_EQ(std::get<0>(first.back()), "0003000007");
    // The amounts are compared as exact doubles with no tolerance, since the same seed has to
    // repeat the same figures and not just similar ones.
    EXPECT_EQ(walk_accounts(dir.file("again"), 2), first);
    const auto other = walk_accounts(dir.file("other"), 3);
    // The loop below indexes both lists with one counter, so equal sizes are a precondition for
    // it.
    ASSERT_EQ(other.size(), first.size());
    // Keys must agree at every position, while amounts need to differ somewhere only: two seeds
    // may happen to give one account the same balance. The comparison adds 1 for a differing
    // accrual balance and 0 for an equal one.
    int differing = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(std::get<0>(other[i]), std::get<0>(first[i]));
        differing += std::get<2>(other[i]) != std::get<2>(first[i]);
    }
    EXPECT_GT(differing, 0) << "another seed draws other activity";

    // The last two sizes are 2^32 + 1 and 2^32 + 2, which cut down to 32 bits would become the
    // valid sizes 1 and 2. The first element spells out its type because the element type of the
    // braced list is deduced from it; the plain braces after it convert to that type.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--accounts", "0"},
                                                {"--prefixes", "10000"},
                                                {"--years", "21"},
                                                {"--accounts", "4294967297"},
                                                {"--prefixes", "4294967298"}}) {
        SCOPED_TRACE(bad[0] + " " + bad[1]);
        // substr(2) drops the leading dashes, giving names such as "bad-accounts0". A folder of
        // its own keeps one case from meeting what another may have left.
        std::vector<std::string> args = {"synth", dir.file("bad-" + bad[0].substr(2) + bad[1])};
        args.insert(args.end(), bad.begin(), bad.end());
        const ToolResult r = run_admin_tool(args);
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("synthetic ledger of"), std::string::npos) << r.output;
    }
}

// Every kind of CSV file the tool imports, read back through the module; then one bad line in a
// file of each of several kinds names its file and line and keeps nothing of that file.
TEST(AdminTool, EachKindOfFileImportsAndReadsBackThroughTheModule) {
    testsupport::TempDir dir;
    const std::string company = dir.file("csv");
    ASSERT_EQ(run_admin_tool({"init", company, "--name", "Csv Works", "--year", "2025"}).status, 0);
    struct Import {
        const char* kind;
        const char* text;
    };
    // The order matters: keys set the layout, prefix 01 precedes the accounts under it, and
    // accounts precede the files that name them. Section 1 has width 2 and section 4 width 4, so
    // prefix 01 and base 1000 form the account 011000. The empty debit fields in the activity rows
    // are deliberate; the debit total below shows how they are filled.
    const Import imports[] = {
        {"keys", "section,width,description\n1,2,Division\n4,4,Account\n"},
        {"budget-types", "budget_type,description\n2,Revised\n"},
        {"prefixes", "a,description,city\n01,\"North, upper\",Oslo\n"},
        {"accounts", "a,base,title,account_type\n01,1000,Cash,1\n01,4000,Sales,7\n"},
        {"activity", "account,basis,fiscal_year,period,net,debit\n"
                     "011000,accrual,2025,1,100.00,150.00\n"
                     "011000,accrual,2025,2,-20.50,\n"
                     "011000,accrual,2025,3,10,\n"
                     "011000,accrual,2025,4,1000,\n"
                     "011000,cash,2025,1,40.25,\n"
                     "014000,accrual,2025,1,-100,0\n"},
        {"balances", "account,basis,fiscal_year,opening\n011000,accrual,2025,500.00\n"},
        {"budgets", "fiscal_year,budget_type,account,basis,p1,p2,p3,p4,p5,p6,p7,p8,p9,p10,p11,p12\n"
                    "2025,2,011000,accrual,1,2,3,4,5,6,7,8,9,10,11,12.50\n"},
        {"entities", "entity,current_year,current_period\n,2025,3\n"},
        {"partners", "number,name\n7,Seven\n8,Eight\n"},
        {"shares", "entity,entry,partner,share,text\n,1,7,60000000,Limited\n,2,8,40000000,General\n"},
    };
    // A failed import ends the test at once, because the later files and all the expected figures
    // build on the earlier ones. The kind serves both as the tool's argument and as the file's
    // name.
    for (const Import& i : imports) {
        SCOPED_TRACE(i.kind);
        const std::string csv = dir.file(std::string(i.kind) + ".csv");
        testsupport::writeBytes(csv, i.text);
        const ToolResult r = run_admin_tool({"import", company, i.kind, csv});
        ASSERT_EQ(r.status, 0) << r.output;
    }

    {
        // The enclosing block closes the ledger and its cursors before the database bytes are read
        // for the second half of the test.
        auto file = testsupport::open_ledger(company, 1);
        ASSERT_NE(file, nullptr);
        auto prefix = ledgtest::prefix_cursor(1, file.get(), "01");
        ASSERT_EQ(prefix->FetchEQ(false), kvioStatus::OK);
        EXPECT_EQ(prefix->GetDescription().Text(), "North, upper");
        EXPECT_EQ(prefix->GetCity().Text(), "Oslo");

        auto cash = ledgtest::account_cursor(file.get(), "011000");
        ASSERT_EQ(cash->FetchEQ(false), kvioStatus::OK);
        EXPECT_EQ(cash->GetTitle().Text(), "Cash");
        EXPECT_EQ(cash->GetAccountType(), 1);
        EXPECT_FALSE(cash->IsCreditAcct());
        EXPECT_EQ(cash->GetAccrCurrentBalance().Text(), "589.50") << "500 opening + 100 - 20.50 + 10";
        // Period 4 lies after the current period 3, so its 1000 is missing from the current
        // balance and appears here: 589.50 + 1000 = 1589.50.
        EXPECT_EQ(cash->GetAccrFutureBalance().Text(), "1589.50");
        // The opening balance is not part of the year's net: 100 - 20.50 + 10 = 89.50.
        EXPECT_EQ(cash->GetAccrYTDNet().Text(), "89.50");
        // With the debit field left empty, a positive net counts as debit and a negative one as
        // none: period 2 adds 0 and period 3 adds 10 to the 150 given for period 1. Period 4 is
        // not yet part of the year to date.
        EXPECT_EQ(cash->GetAccrDebitYTD().Text(), "160.00") << "150 + 0 for the negative net + 10";
        // The two bases are kept apart: the only cash row is 40.25, and neither the accrual
        // opening nor the accrual activity enters.
        EXPECT_EQ(cash->GetCashCurrentBalance().Text(), "40.25");
        auto sales = ledgtest::account_cursor(file.get(), "014000");
        ASSERT_EQ(sales->FetchEQ(false), kvioStatus::OK);
        EXPECT_TRUE(sales->IsCreditAcct()) << "revenue takes the credit side";
        // The net keeps the sign it had in the file, although the account is a credit account.
        EXPECT_EQ(sales->GetAccrYTDNet().Text(), "-100.00");

        auto budget =
            ledgtest::make<glpoIBudgetCursor>(ledgcore::new_budget_cursor(), glpoInterface::kBudgetCursor);
        budget->Open(file.get());
        budget->SetBudgetRecordKey(kvNum<short>(2025), 2, kvAlpha("011000"));
        ASSERT_EQ(budget->FetchEQ(false), kvioStatus::OK);
        EXPECT_EQ(budget->GetAccrPeriodBudget(12).Text(), "12.50");
        // Periods 1 to 11 hold 1 to 11, which add up to 66, and period 12 adds 12.50.
        EXPECT_EQ(budget->GetAccrAnnualAmount().Text(), "78.50");

        auto entity = ledgtest::fiscal_entity();
        ASSERT_TRUE(entity->Open(1, "", 0));
        // The date follows from the imported current year 2025 and current period 3, which here
        // ends with March.
        EXPECT_EQ(entity->GetPeriodEndDate(), kvDate(3, 31, 2025));
        ASSERT_EQ(entity->GetPartnerCount(), 2);
        long partner = 0;
        double share = 0;
        std::string text;
        // Entries count from 1, so 2 is the second row of shares.csv. The three variables are
        // outputs, meaningful only once the call has returned true.
        ASSERT_TRUE(entity->GetPartnerShare(2, partner, share, text));
        EXPECT_EQ(partner, 8);
        EXPECT_EQ(share, 40000000.0);
        EXPECT_EQ(text, "General");
    }

    // Taken once, after the good imports, so each refused file is measured against the same state
    // and a trace left by an earlier one would also show.
    const std::string before = testsupport::readBytes(company + "/company.sqlite");
    const Import bad[] = {
        {"activity",
         "account,basis,fiscal_year,period,net\n011000,accrual,2025,5,1\n019999,accrual,2025,5,1\n"},
        {"budgets", "fiscal_year,budget_type,account,basis,p1,p2,p3,p4,p5,p6,p7,p8,p9,p10,p11,p12\n"
                    "2025,11,011000,accrual,1,2,3,4,5,6,7,8,9,10,11,12\n"},
        {"shares", "entity,entry,partner,share\n,3,7,0\n"},
        {"balances", "account,basis,fiscal_year,opening\n011000,sideways,2025,1\n"},
    };
    // Matched to the bad files by index: a case added above needs its line at the same position
    // here, as the loop runs to the size of the other array.
    const char* lines[] = {"line 3:", "line 2:", "line 2:", "line 2:"};
    for (std::size_t n = 0; n < std::size(bad); ++n) {
        SCOPED_TRACE(bad[n].kind);
        const std::string name = std::string("bad-") + bad[n].kind + ".csv";
        testsupport::writeBytes(dir.file(name), bad[n].text);
        const ToolResult r = run_admin_tool({"import", company, bad[n].kind, dir.file(name)});
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(name + ", " + lines[n]), std::string::npos) << r.output;
        EXPECT_EQ(testsupport::readBytes(company + "/company.sqlite"), before)
            << "nothing of the file is kept";
    }
}

} // namespace
