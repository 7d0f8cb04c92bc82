// The data tool takes no amount beyond 10^15 hundredths and no control byte inside a field, naming
// the line; the module reads no stored value beyond that bound, answering the I/O status instead.

#include "ledgcore/activity.h"
#include "platform/core/company.h"
#include "platform/core/database.h"
#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/admin_tool.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using testsupport::run_admin_tool;
using testsupport::ToolResult;

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and
// company. Within one test the cases share that company, and what an accepted case imports stays
// there for the next.
class ImportBounds : public ::testing::Test {
protected:
    // The preparation sits in SetUp and not in a constructor because ASSERT macros return from the
    // function, which a constructor does not permit. If one fails here, the test body is not run.
    void SetUp() override {
        ASSERT_EQ(run_admin_tool({"init", company}).status, 0);
        // The layout has only section 4 with width 4, so an account's key is just its base,
        // "1000", and no prefix has to be imported.
        for (const auto& [kind, csv] : {std::pair<std::string, std::string>{"keys", "section,width\n4,4\n"},
                                        {"base-accounts", "base,title,account_type\n1000,Cash,1\n"},
                                        {"accounts", "base,title,account_type\n1000,Cash,1\n"}}) {
            const ToolResult r = Import(kind, csv);
            ASSERT_EQ(r.status, 0) << r.output;
        }
    }
    ToolResult Import(const std::string& kind, const std::string& csv) {
        const std::string file = dir.file(kind + ".csv");
        testsupport::writeBytes(file, csv);
        return run_admin_tool({"import", company, kind, file});
    }

    testsupport::TempDir dir;
    // Members are initialised in the order of their declaration, so dir has to stay above company,
    // whose value is made from it.
    const std::string company = dir.file("co");
};

TEST_F(ImportBounds, AmountsBeyondTheBoundAreRefusedWithTheirLine) {
    // 10^15 hundredths written out with two decimals.
    const char* const beyond = "beyond the largest amount the ledger takes (10000000000000.00)";
    struct Case {
        const char* kind;
        const char* csv;
        const char* refusal; // nullptr: imported
    };
    // The bound itself is accepted with either sign, and one hundredth more is refused.
    // 92233720368547758.07 and -92233720368547758.08 are the largest and smallest signed 64-bit
    // counts of hundredths: they still fit the type, so the bound has to catch them, and the
    // negative one has no positive counterpart in 64 bits. In the budget row only the last period
    // is too large, so the message must name p12.
    const Case cases[] = {
        {"activity", "account,basis,fiscal_year,period,net\n1000,accrual,2025,1,10000000000000.00\n",
         nullptr},
        {"activity", "account,basis,fiscal_year,period,net,debit\n1000,accrual,2025,1,-10000000000000.00,0\n",
         nullptr},
        {"activity",
         "account,basis,fiscal_year,period,net\n1000,accrual,2025,1,1.00\n1000,accrual,2025,2,"
         "10000000000000.01\n",
         "activity.csv, line 3: net is "},
        {"activity",
         "account,basis,fiscal_year,period,net,debit\n1000,accrual,2025,1,-5,92233720368547758.07\n",
         "activity.csv, line 2: debit is "},
        {"activity",
         "account,basis,fiscal_year,period,net,debit\n1000,accrual,2025,1,-92233720368547758.08,0\n",
         "activity.csv, line 2: net is "},
        {"balances", "account,basis,fiscal_year,opening\n1000,accrual,2025,-10000000000000.01\n",
         "balances.csv, line 2: opening is "},
        {"budgets",
         "fiscal_year,budget_type,account,basis,p1,p2,p3,p4,p5,p6,p7,p8,p9,p10,p11,p12\n"
         "2025,1,1000,accrual,0,0,0,0,0,0,0,0,0,0,0,20000000000000\n",
         "budgets.csv, line 2: p12 is "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        const ToolResult r = Import(c.kind, c.csv);
        if (c.refusal == nullptr) {
            EXPECT_EQ(r.status, 0) << r.output;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.output;
        // The two parts are searched as one string, so the column name and the reason have to
        // stand together in the same message.
        EXPECT_NE(r.output.find(std::string(c.refusal) + beyond), std::string::npos) << r.output;
    }
}

TEST_F(ImportBounds, AControlByteInAFieldIsRefusedWithItsLineAndColumn) {
    struct Case {
        // A std::string and not a char pointer, because one title contains a zero byte, at which a
        // pointer's text would end.
        std::string title;
        const char* refusal; // nullptr: imported
    };
    // The explicit length 11 carries the title past its zero byte. The literals are split after
    // \x01 and \x7F because a hex escape takes in every hex digit that follows, and the "ca" of
    // "cash" would be read as part of it. Quotes let a comma into a field but not a control byte,
    // as the quoted tab shows.
    const Case cases[] = {
        {std::string("Pet\0ty cash", 11), "column 2 holds the control byte 0"},
        {"Petty\x01"
         "cash",
         "column 2 holds the control byte 1"},
        {"\"Petty\x7F"
         "cash\"",
         "column 2 holds the control byte 127"},
        {"\"Petty\tcash\"", "column 2 holds the control byte 9"},
        {"Petty cash \xE9t\xE9", nullptr}, // bytes above 127 are text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal ? c.refusal : "accepted");
        // The title under test is in the second data row, so the line is 3, and it is the second
        // field, counted from 1. The valid row for 1100 before it must be dropped too.
        const ToolResult r =
            Import("base-accounts", "base,title,account_type\n1100,Bank,1\n1200," + c.title + ",1\n");
        if (c.refusal == nullptr) {
            EXPECT_EQ(r.status, 0) << r.output;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("base-accounts.csv, line 3: " + std::string(c.refusal)), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("nothing of the file was imported"), std::string::npos) << r.output;
    }
}

// A stored value the importer would have refused (written by another program, or damaged) is no
// figure: the cursors answer the I/O status for it.
TEST(StoredAmountBounds, TheModuleRefusesValuesBeyondTheBound) {
    testsupport::TempDir dir;
    {
        // The account and the budget record must exist beforehand, because the loops below only
        // UPDATE stored rows. The block ends the builder's life before the database is opened for
        // writing.
        testsupport::LedgerBuilder b(dir.path());
        b.Key({0, 0, 0}, 4).Company(1);
        b.Account("", "", "", "1000", "", "Cash", 1);
        std::array<std::int64_t, 13> budget{};
        b.Budget(2025, 1, "1000", 0, budget);
        b.Build();
    }
    ledgcore::AccountActivity atBound;
    atBound.Year(0, 2025).periods[0] = {ledgcore::kMaxAmount, ledgcore::kMaxAmount};
    ledgcore::AccountActivity beyond;
    // One hundredth above the bound, the smallest value that has to be refused.
    beyond.Year(0, 2025).periods[0] = {ledgcore::kMaxAmount + 1, ledgcore::kMaxAmount + 1};
    // Each amount within the bound, but 400 years of them add up beyond 64 bits.
    ledgcore::AccountActivity tooMany;
    for (int year = 1900; year < 2300; ++year) {
        for (ledgcore::PeriodAmounts& p : tooMany.Year(0, year).periods) {
            p = {ledgcore::kMaxAmount, ledgcore::kMaxAmount};
        }
    }
    struct Case {
        const char* what;
        std::string activity;
        std::int64_t budgetAmount;
        int status;
    };
    const Case cases[] = {
        {"at the bound", atBound.Encode(), -ledgcore::kMaxAmount, kvioStatus::OK},
        {"an activity amount beyond it", beyond.Encode(), 0, kvioStatus::IO_ERROR},
        {"amounts adding up beyond 64 bits", tooMany.Encode(), 0, kvioStatus::IO_ERROR},
    };
    // Writing straight to the database goes around the importer, which would refuse these values;
    // it is the way to get them into storage for the module to read.
    auto db = platform::Database::open(dir.path() + "/" + platform::Company::kDatabaseName,
                                       platform::Database::Mode::ReadWrite);
    auto file = testsupport::open_ledger(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The statement has no WHERE clause, which is enough because the builder made a single
        // account.
        db->prepare("UPDATE account SET activity = ?1")
            .bindBlob(1, c.activity.data(), c.activity.size())
            .run();
        // A new cursor for each case, so the status belongs to a first fetch of the row just
        // written and not to a position kept from the case before.
        auto cursor = ledgtest::account_cursor(file.get());
        EXPECT_EQ(cursor->FetchFirst(false), c.status);
    }
    for (const std::int64_t amount : {ledgcore::kMaxAmount, ledgcore::kMaxAmount + 1}) {
        SCOPED_TRACE(amount);
        // The blob has room for 26 amounts of 8 bytes, 208 bytes in all, and starts as zeros; only
        // the first amount is set.
        std::string blob(std::size_t{26} * 8, '\0');
        // The lowest byte goes first: 10^15 is 0x38D7EA4C68000, so the blob begins 00 80 C6, and
        // with one hundredth more it begins 01 80 C6. The cast to unsigned keeps the shift free of
        // a sign.
        for (int b = 0; b < 8; ++b) {
            blob[static_cast<std::size_t>(b)] =
                static_cast<char>((static_cast<std::uint64_t>(amount) >> (8 * b)) & 0xFF);
        }
        db->prepare("UPDATE budget SET amounts = ?1").bindBlob(1, blob.data(), blob.size()).run();
        auto budgets =
            ledgtest::make<glpoIBudgetCursor>(ledgcore::new_budget_cursor(), glpoInterface::kBudgetCursor);
        budgets->Open(file.get());
        // The same year, type and account the builder stored, so the record is found and the
        // status depends on the amount alone.
        budgets->SetBudgetRecordKey(kvNum<short>(2025), 1, kvAlpha("1000"));
        EXPECT_EQ(budgets->FetchEQ(false),
                  amount == ledgcore::kMaxAmount ? kvioStatus::OK : kvioStatus::IO_ERROR);
    }
}

} // namespace
