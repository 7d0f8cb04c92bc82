// The Amount instruction as it prints: the account walks of its base and full ranges under the
// statement's prefix rows, summarized and itemized lines, cells with ranges of their own, and the
// fetches the walks make. Ledgers come from tests/support with counting account cursors; every
// expected figure is summed in the test from the fixture's postings.

#include "engine/amount_instr_class.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/column_instr_class.h"
#include "gl/account_keys.h"
#include "gl/stmt_prefix_info.h"
#include "model/io_amount_cell_class.h"
#include "model/io_amount_instr_class.h"
#include "platform/kvio/kvio_status.h"
#include "platform/print/printer.h"
#include "tests/engine/amount_fixture.h"
#include "tests/engine/golden.h"
#include "tests/engine/total_fixture.h"

namespace {

using amounttest::LedgerJob;
using amounttest::Posting;
using columntest::ColumnSpec;
using testsupport::account_reads;
using totaltest::body;
using totaltest::column_record;
using totaltest::TotalRig;

// A base range holds the base part and, where the key has one, the suffix, with no prefix, as in
// "1000" or "100001"; the statement's rows supply the prefixes. A full range holds whole
// unformatted keys, so "203000" is prefix 20 with base part 1000's neighbour 3000, and needs no
// row.
constexpr short kBase = IOAcctRangeClass::BaseAccounts;
constexpr short kFull = IOAcctRangeClass::FullAccounts;

// An amount as a currency column shows it: two decimals.
std::string money(double value) {
    std::ostringstream out;
    // Fixed notation with precision 2 gives exactly two decimals, so 11 becomes "11.00". No
    // thousands separators are written; the sums in these tests all stay below 1000.
    out.setf(std::ios::fixed);
    out.precision(2);
    out << value;
    return out.str();
}

// Makes an Amount record that owns copies of the ranges, in the order given. The vector's elements
// are const, so each one is copied into an object of its own.
std::unique_ptr<IOAmountInstrClass>
amount_record(const std::vector<IOAcctRangeClass>& ranges,
              const std::function<void(IOAmountInstrClass&)>& setUp = nullptr) {
    auto record = std::make_unique<IOAmountInstrClass>();
    // The flag is set before setUp runs, so a test that wants itemized lines overrides it there,
    // and a test without setUp gets one summarized line.
    record->SetItemizationFlag(IOAmountInstrClass::Summarize);
    for (const IOAcctRangeClass& range : ranges) {
        record->m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(range));
    }
    if (setUp) {
        setUp(*record);
    }
    return record;
}

// Fixture for one printed body. A test calls Build for the ledger, Design for the instructions,
// Rows when it wants a statement, and then Print. Print uses the rig that Design made, so Design
// must come first; leaving Rows out passes a null statement, which is a case of its own here.
class AmountPrint : public testing::Test {
protected:
    // The title column at 0 and the current activity at 4000.
    static std::vector<ColumnSpec> TitleAndActivity() {
        return {
            {.type = ColumnUnits, .justification = JustifyLeft, .start = 0, .width = 3000, .field = "ATITLE"},
            {.type = ColumnCurrency, .start = 4000, .width = 1000, .field = "ACRACT"}};
    }

    // The design: the Column instruction of `columns`, then the records given.
    void Design(const std::vector<ColumnSpec>& columns, std::unique_ptr<IOInstrClass> amount,
                const std::function<void(IOStmtDes&)>& options = nullptr) {
        // A new rig replaces the former one, so a test that loops over cases starts each case with
        // an empty report and Lines() answers that case's lines alone. The column record comes
        // first in the body and the amount record second.
        m_rig =
            std::make_unique<TotalRig>(body(column_record(columns), std::move(amount)), [&](IOStmtDes& d) {
                // Zero values print as "-", which lets an expected line tell a column that printed
                // zero from one that printed nothing. The caller's options run afterwards and can
                // change this.
                d.SetZeroPrintString("-");
                if (options) {
                    options(d);
                }
            });
    }
    // One statement row per prefix combination given (A, B, C).
    void Rows(const std::vector<std::array<std::string, 3>>& rows) {
        // Each call starts a new statement, dropping earlier rows and accumulator values. Rows({})
        // gives a statement with an empty row list, which differs from the null pointer a test has
        // before its first call. An empty string for B or C in a row stands for every value of
        // that level.
        m_info = new_stmt_prefix_info("GROUP", "");
        for (const auto& row : rows) {
            add_prefix_row(m_info->rows, row[0], row[1], row[2], 0, 0, 4);
        }
    }
    // Prints the whole body for the statement (none without rows) and answers the printed lines.
    std::vector<std::string> Print() {
        // Reads made while the ledger was built or checked are dropped here, so the counts a test
        // looks at afterwards belong to this print alone.
        account_reads().Clear();
        auto& instructions = m_rig->Design().GetInstructions();
        for (std::size_t i = 0; i < instructions.size(); ++i) {
            // The design is told which instruction is current before that instruction prints. The
            // order matters: the Column instruction at index 0 runs ahead of the Amount
            // instruction that fills its columns.
            m_rig->Design().SetCurrentInstruction(static_cast<int>(i));
            instructions[i]->Print(&m_rig->Design(), m_info.get(), &m_ledger.job, &m_rig->GetReport());
        }
        return m_rig->Lines();
    }
    // Works out an expected figure from the postings and not from the ledger, so the walks under
    // test have no part in it. The nets are whole units; the ledger fixture multiplies them by 100
    // when it writes them, and they print as units again, so a net of 11 is expected as 11.00.
    double Sum(const std::function<bool(const Posting&)>& take) const {
        double sum = 0;
        for (const Posting& p : m_postings) {
            if (take(p)) {
                sum += static_cast<double>(p.net);
            }
        }
        return sum;
    }
    void Build(std::array<int, 3> widths, int suffixWidth, const std::vector<Posting>& postings) {
        // Sum reads this copy, so the postings must be the same ones the ledger is built from.
        m_postings = postings;
        m_ledger.Build(widths, suffixWidth, postings);
    }

    // Members are destroyed in reverse order, so the statement and the rig go before the ledger,
    // whose job record and cursors they are used with and whose destructor resets the account key
    // definition.
    LedgerJob m_ledger;
    std::vector<Posting> m_postings;
    std::unique_ptr<TotalRig> m_rig;
    std::unique_ptr<one_stmt_prefix_info> m_info;
};

// Keys are a two-character prefix and a four-character base part, for example "101000". The nets
// are all different, so an account wrongly taken or left out changes a sum. The list is in key
// order: five accounts under 10, then three under 20.
const std::vector<Posting> kOneLevel = {
    {"10", "", "", "1000", "", "Cash", 1, 11},      {"10", "", "", "1500", "", "Bank", 1, 13},
    {"10", "", "", "2500", "", "Stock", 1, 17},     {"10", "", "", "5000", "", "Land", 1, 29},
    {"10", "", "", "6000", "", "Buildings", 1, 31}, {"20", "", "", "1000", "", "Cash", 1, 19},
    {"20", "", "", "3000", "", "Debtors", 1, 23},   {"20", "", "", "7000", "", "Plant", 1, 37},
};

// The base range takes 11 and 13 under prefix 10 and 19 under prefix 20; the full range adds the
// 23 of 203000. The one line therefore shows 66.00, with the title at the record's own position
// 200 and not at the title column's 0.
TEST_F(AmountPrint, ASummarizedLineSumsTheBaseRangeUnderEveryRowAndTheFullRange) {
    Build({2, 0, 0}, 0, kOneLevel);
    Design(TitleAndActivity(),
           amount_record({{kBase, "1000", "1999"}, {kFull, "203000", "203000"}}, [](IOAmountInstrClass& a) {
               a.SetSummarizationTitle("Cash and debtors");
               a.SetTitleStartingPos(200);
           }));
    Rows({{"10", "", ""}, {"20", "", ""}});
    const double expected = Sum([](const Posting& p) {
        return (p.base >= "1000" && p.base <= "1999") || (p.a == "20" && p.base == "3000");
    });
    EXPECT_EQ(Print(), std::vector<std::string>{"Cash and debtors@200 | " + money(expected) + "@4000"});
    // Each walk starts with one seek and ends at the first account beyond its range: the accounts
    // further on are never read, and the walks fetch less often than the ledger has accounts.
    EXPECT_EQ(account_reads().Reads("102500"), 1);
    EXPECT_EQ(account_reads().Reads("105000"), 0);
    EXPECT_EQ(account_reads().Reads("107000"), 0);
    // Under prefix 10 the base walk fetches 101000, 101500 and 102500, where it stops; under 20 it
    // fetches 201000 and 203000. The full range needs at most 203000 and 207000. That makes seven
    // fetches against eight accounts.
    EXPECT_LT(account_reads().fetches, static_cast<int>(kOneLevel.size()));
}

// Rows is not called, so Print hands over a null statement. The base range then has no prefix to
// run under and adds nothing, while the full range gives 13 + 17 = 30.00. Without a summarization
// title the line has no title cell either.
TEST_F(AmountPrint, WithoutAStatementOnlyTheFullRangesAreWalked) {
    Build({2, 0, 0}, 0, kOneLevel);
    Design(TitleAndActivity(), amount_record({{kBase, "1000", "1999"}, {kFull, "101500", "102500"}}));
    const double expected =
        Sum([](const Posting& p) { return p.a == "10" && p.base >= "1500" && p.base <= "2500"; });
    EXPECT_EQ(Print(), std::vector<std::string>{money(expected) + "@4000"});
}

// No posting has a base part in the 9000s, so both activity columns would be 0. An accumulator
// value of 250 in the last column keeps the line, with "-" in the other; without it the print test
// drops the whole line and the expected list is empty.
TEST_F(AmountPrint, AnAccumulatorCellPrintsWithoutAccountsAndPrintTestOneDropsALineOfZeros) {
    Build({2, 0, 0}, 0, kOneLevel);
    auto columns = TitleAndActivity();
    columns.push_back({.type = ColumnCurrency, .start = 6000, .width = 1000, .field = "ACRACT"});
    struct Case {
        const char* name;
        bool accumulator;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the accumulator passes the test", true, {"-@4000 | 250.00@6000"}},
        {"every value is 0", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Design(columns, amount_record({{kBase, "9000", "9999"}}, [&](IOAmountInstrClass& a) {
                   a.SetPrintTest(NotWhenZero);
                   // Cells go by column index, so there must be one for each column: cell 0
                   // belongs to the title, cell 1 to the column at 4000 and cell 2 to the column
                   // at 6000. Untouched cells leave their columns as they are.
                   for (int i = 0; i < 3; ++i) {
                       a.m_amountCells.push_back(std::make_unique<IOAmountCellClass>());
                   }
                   if (c.accumulator) {
                       IOAmountCellClass& cell = *a.m_amountCells[2];
                       cell.SetOverrideColumnField(1);
                       cell.SetOverridingType(IOAmountCellClass::AccumulatorOverride);
                       // The cell asks for "BUDGET" and the statement's value is called "Budget",
                       // so the expected 250.00 also requires a name match that ignores case.
                       cell.SetGenericOverrideField("BUDGET");
                   }
               }));
        // Rows makes a new statement in each case, so the accumulator values have to be attached
        // after this call. Both cases carry them; the cell's override alone decides whether they
        // are printed.
        Rows({{"10", "", ""}});
        // The statement's values, as the accumulator calculation leaves them.
        m_info->accum_values = std::make_unique<AccumValueList>(AccumValueList{{"Budget", 250, true}});
        EXPECT_EQ(Print(), c.lines);
    }
}

// The instruction's own range gives 11 + 13 + 19 = 43.00 in the column at 4000. The cells' range
// gives 29 + 31 = 60.00 in both of the other columns; the 37 of 207000 lies beyond 6999.
TEST_F(AmountPrint, CellsWithEqualOwnRangesFormOnePartition) {
    // Columns 2 and 3 take the 5000s and 6000s through their cells; column 1 the instruction's
    // 1000s.
    Build({2, 0, 0}, 0, kOneLevel);
    auto columns = TitleAndActivity();
    columns.push_back({.type = ColumnCurrency, .start = 5000, .width = 1000, .field = "ACRACT"});
    columns.push_back({.type = ColumnCurrency, .start = 6000, .width = 1000, .field = "ACRACT"});
    Design(columns, amount_record({{kBase, "1000", "1999"}}, [](IOAmountInstrClass& a) {
               for (int i = 0; i < 4; ++i) {
                   a.m_amountCells.push_back(std::make_unique<IOAmountCellClass>());
               }
               for (int i : {2, 3}) {
                   IOAmountCellClass& cell = *a.m_amountCells[static_cast<std::size_t>(i)];
                   cell.SetOverrideAcctRange(1);
                   // Each of the two cells owns a separate range object with the same bounds, so
                   // they are equal by value and not by identity.
                   cell.m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(kBase, "5000", "6999"));
               }
           }));
    Rows({{"10", "", ""}, {"20", "", ""}});
    const std::string own = money(Sum([](const Posting& p) { return p.base >= "1000" && p.base <= "1999"; }));
    const std::string cells =
        money(Sum([](const Posting& p) { return p.base >= "5000" && p.base <= "6999"; }));
    EXPECT_EQ(Print(), std::vector<std::string>{own + "@4000 | " + cells + "@5000 | " + cells + "@6000"});
}

// Accounts A-B1-1000, A-B1-2500, A-B2-1000, A-B2-2500 (and more under another A).
const std::vector<Posting> kTwoLevels = {
    {"01", "B1", "", "1000", "", "Cash B1", 1, 11}, {"01", "B1", "", "2500", "", "Stock B1", 1, 13},
    {"01", "B2", "", "1000", "", "Cash B2", 1, 17}, {"01", "B2", "", "2500", "", "Stock B2", 1, 19},
    {"02", "B1", "", "1000", "", "Cash 02", 1, 23},
};

// The base range has to be applied anew under each B. In key order 01B12500 lies between the
// wanted 01B11000 and 01B21000, so a walk that ended for good at the first account beyond the
// range would give 11 and not 11 + 17 = 28.00.
TEST_F(AmountPrint, ARowWithAnEmptyBReachesTheRangeUnderEveryB) {
    Build({2, 2, 0}, 0, kTwoLevels);
    // The key order the walks rely on: fixed-width keys, prefixes first.
    m_ledger.account->SetAccount("");
    std::vector<std::string> order;
    // Seeking from the empty key lands on the first account, and the loop then runs to the end of
    // the file. These fetches do not disturb the counts checked below, because Print clears them
    // first.
    for (auto status = m_ledger.account->FetchGE(false); status == kvioStatus::OK;
         status = m_ledger.account->FetchNext(false)) {
        order.push_back(m_ledger.account->GetAccount());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"01B11000", "01B12500", "01B21000", "01B22500", "02B11000"}));
    const double expected = Sum([](const Posting& p) { return p.a == "01" && p.base == "1000"; });
    // Both forms expect the same amount and the same reads. The itemized line also has a title,
    // taken from the first account it meets, "Cash B1", although the 17 of "Cash B2" is joined to
    // it.
    struct Case {
        const char* name;
        short itemization;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"summarized", IOAmountInstrClass::Summarize, {money(expected) + "@4000"}},
        {"itemized at base", IOAmountInstrClass::Itemize, {"Cash B1@0 | " + money(expected) + "@4000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account_reads().cap = 50;
        Design(TitleAndActivity(), amount_record({{kBase, "1000", "1999"}}, [&](IOAmountInstrClass& a) {
                   a.SetItemizationFlag(c.itemization);
               }));
        Rows({{"01", "", ""}});
        EXPECT_EQ(Print(), c.lines);
        // Each B's account in the range is read once, so moving on to the next B neither repeats
        // the one before nor reads a landing account twice.
        EXPECT_EQ(account_reads().Reads("01B11000"), 1);
        EXPECT_EQ(account_reads().Reads("01B21000"), 1);
        // The row's A is fixed, so the walk has to end inside 01 without even fetching the first
        // account of 02.
        EXPECT_EQ(account_reads().Reads("02B11000"), 0);
    }
}

// The group's row leads to the same two accounts as a printed statement's row would, 11 + 17 =
// 28.00, so both this walk and the ordinary one must step from B to B.
TEST_F(AmountPrint, TheEntityComparisonWalkTakesARowWithAnEmptyBToo) {
    // An entity-comparison design: the amount column reads the group "NORTH", whose statement has
    // the row (01, every B); the statement being printed has no rows of its own.
    Build({2, 2, 0}, 0, kTwoLevels);
    // The group is added to the job once and serves both cases. The job owns the entry, and the
    // entry owns the statement that holds the row.
    auto entry = std::make_unique<ZVECGroupEntry>();
    entry->design_name = "COMPARE";
    auto north = new_stmt_prefix_info("NORTH", "");
    add_prefix_row(north->rows, "01", "", "", 0, 0, 4);
    entry->stmt_prefix_lists.push_back(std::move(north));
    m_ledger.job.m_ec_groups.push_back(std::move(entry));
    // This index selects the entry just added, the first in the job's list; the columns then name
    // the statement inside it by "NORTH".
    m_ledger.job.m_current_ec_group = 0;
    auto columns = TitleAndActivity();
    const double expected = Sum([](const Posting& p) { return p.a == "01" && p.base == "1000"; });
    struct Case {
        const char* name;
        short itemization;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"summarized", IOAmountInstrClass::Summarize, {money(expected) + "@4000"}},
        // An entity-comparison line takes its title from the base account at once.
        {"itemized at base", IOAmountInstrClass::Itemize, {"Cash B1@0 | " + money(expected) + "@4000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account_reads().cap = 50;
        m_rig = std::make_unique<TotalRig>(
            body(column_record(columns),
                 amount_record({{kBase, "1000", "1999"}},
                               [&](IOAmountInstrClass& a) { a.SetItemizationFlag(c.itemization); })),
            [](IOStmtDes& d) {
                d.SetZeroPrintString("-");
                d.SetEntityCompStmtFlag(1);
                // The Column instruction is the first record of the body; the cast to a reference
                // throws if that ever changes, so the test cannot go on with the wrong record.
                // Each column gets the group, the title column included.
                for (const auto& column : dynamic_cast<IOColumnInstrClass&>(*d.m_body[0]).m_columnDefs) {
                    column->SetPrefixGroup("NORTH");
                }
            });
        // The statement exists but has no rows, so the amounts can come only from the group's row.
        Rows({});
        EXPECT_EQ(Print(), c.lines);
        EXPECT_EQ(account_reads().Reads("01B21000"), 1);
        EXPECT_EQ(account_reads().Reads("02B11000"), 0);
    }
}

// The same stepping one level down: with A and B fixed, the range is applied under C1 and then C2,
// giving 11 + 17 = 28.00. The 23 under B2 has a matching base part and shows whether the walk
// respects the fixed B.
TEST_F(AmountPrint, ARowWithAnEmptyCOnThreeLevels) {
    Build({2, 2, 2}, 0,
          {{"01", "B1", "C1", "1000", "", "Cash C1", 1, 11},
           {"01", "B1", "C1", "2500", "", "Stock C1", 1, 13},
           {"01", "B1", "C2", "1000", "", "Cash C2", 1, 17},
           {"01", "B1", "C2", "2500", "", "Stock C2", 1, 19},
           {"01", "B2", "C1", "1000", "", "Cash B2", 1, 23}});
    account_reads().cap = 50;
    Design(TitleAndActivity(), amount_record({{kBase, "1000", "1999"}}));
    Rows({{"01", "B1", ""}});
    const double expected = Sum([](const Posting& p) { return p.b == "B1" && p.base == "1000"; });
    EXPECT_EQ(Print(), std::vector<std::string>{money(expected) + "@4000"});
    EXPECT_EQ(account_reads().Reads("01B1C21000"), 1);
    // 01B2C11000 is the next key after the last B1 account. It must not be fetched, not even to
    // find out that B1 has ended.
    EXPECT_EQ(account_reads().Reads("01B2C11000"), 0);
}

// With a two-character suffix a key reads prefix, base part, suffix: "10100001" is 10, 1000, 01. A
// base range here is six characters long, such as "100001".
const std::vector<Posting> kSuffixes = {
    {"10", "", "", "1000", "01", "Cash one", 1, 11}, {"10", "", "", "1000", "02", "Cash two", 1, 13},
    {"20", "", "", "1000", "01", "Cash one", 1, 17}, {"20", "", "", "1000", "02", "Cash two", 1, 19},
    {"20", "", "", "2000", "01", "Bank", 1, 23},
};

// Amounts of one line come from both prefix rows, so accounts that are not neighbours in key order
// are joined. At base, 11 + 13 + 17 + 19 gives 60.00 for 1000 and 23.00 for 2000. At suffix, 1000
// splits into 11 + 17 = 28.00 for 01 and 13 + 19 = 32.00 for 02.
TEST_F(AmountPrint, ItemizedLinesAtBaseAndAtSuffixOverTwoPrefixes) {
    Build({2, 0, 0}, 2, kSuffixes);
    auto columns = TitleAndActivity();
    columns.push_back(
        {.type = ColumnUnits, .justification = JustifyLeft, .start = 5500, .width = 2000, .field = "AACCT"});
    // An empty suffix means every suffix of the base part, which is what a line at base adds up.
    auto sum = [&](const std::string& base, const std::string& suffix) {
        return money(
            Sum([&](const Posting& p) { return p.base == base && (suffix.empty() || p.suffix == suffix); }));
    };
    struct Case {
        const char* name;
        short type;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // With several rows the line's first account gives the base part's first base-account title
        // ("Cash one"); the second account's other title replaces it, once, by the title of that
        // account's own base account ("Cash two").
        {"at base: one line per base part, the suffix as zeros",
         IOAmountInstrClass::ItemizeAtBaseAccount,
         {"Cash two@0 | " + sum("1000", "") + "@4000 | " + format_base_account("1000", "00") + "@5500",
          "Bank@0 | " + sum("2000", "") + "@4000 | " + format_base_account("2000", "00") + "@5500"}},
        {"at suffix: one line per base account",
         IOAmountInstrClass::ItemizeAtSuffix,
         {"Cash one@0 | " + sum("1000", "01") + "@4000 | " + format_base_account("1000", "01") + "@5500",
          "Cash two@0 | " + sum("1000", "02") + "@4000 | " + format_base_account("1000", "02") + "@5500",
          "Bank@0 | " + sum("2000", "01") + "@4000 | " + format_base_account("2000", "01") + "@5500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The range covers every base account of the ledger, so the itemization type alone makes
        // the difference between two lines and three.
        Design(columns, amount_record({{kBase, "100001", "299999"}}, [&](IOAmountInstrClass& a) {
                   a.SetItemizationFlag(IOAmountInstrClass::Itemize);
                   a.SetItemizationType(c.type);
               }));
        Rows({{"10", "", ""}, {"20", "", ""}});
        EXPECT_EQ(Print(), c.lines);
    }
}

// The first range ends at 1000-01 and the second begins at 1000-02, in the middle of one base
// part. The line for 1000 must stay open across the change of range: closing it there would print
// 28.00 and 32.00 on two lines where a single 60.00 is expected, followed by 23.00 for the bank.
TEST_F(AmountPrint, ABaseAccountSplitOverTwoRangesPrintsOnceAfterTheSecond) {
    Build({2, 0, 0}, 2, kSuffixes);
    Design(
        TitleAndActivity(),
        amount_record({{kBase, "100001", "100001"}, {kBase, "100002", "200001"}}, [](IOAmountInstrClass& a) {
            a.SetItemizationFlag(IOAmountInstrClass::Itemize);
            a.SetItemizationType(IOAmountInstrClass::ItemizeAtBaseAccount);
        }));
    Rows({{"10", "", ""}, {"20", "", ""}});
    const double cash = Sum([](const Posting& p) { return p.base == "1000"; });
    const double bank = Sum([](const Posting& p) { return p.base == "2000"; });
    EXPECT_EQ(Print(), (std::vector<std::string>{"Cash two@0 | " + money(cash) + "@4000",
                                                 "Bank@0 | " + money(bank) + "@4000"}));
}

// There is no statement, so the full range is walked in plain key order and a change of prefix
// starts a new line although the base part is the same: 11 + 13 = 24.00 under 10 and 17 + 19 =
// 36.00 under 20. Account 20200001 lies beyond the upper end. The title stays that of each line's
// first account, unlike the lines joined over several statement rows.
TEST_F(AmountPrint, ItemizingAFullRangeAtBaseJoinsAccountsOfOneBaseUnderOnePrefix) {
    Build({2, 0, 0}, 2, kSuffixes);
    Design(TitleAndActivity(), amount_record({{kFull, "10100001", "20100002"}}, [](IOAmountInstrClass& a) {
               a.SetItemizationFlag(IOAmountInstrClass::Itemize);
               a.SetItemizationType(IOAmountInstrClass::ItemizeAtBaseAccount);
           }));
    const double first = Sum([](const Posting& p) { return p.a == "10" && p.base == "1000"; });
    const double second = Sum([](const Posting& p) { return p.a == "20" && p.base == "1000"; });
    EXPECT_EQ(Print(), (std::vector<std::string>{"Cash one@0 | " + money(first) + "@4000",
                                                 "Cash one@0 | " + money(second) + "@4000"}));
}

TEST_F(AmountPrint, ACancelInsideAWalkStopsIt) {
    // The walks poll the printer's status once per range or prefix row and once per account; the
    // cancel comes at the second account of the first row, so the second row's accounts are never
    // read (uncancelled, 201000 is read twice: where the first row's walk ends and where the
    // second row's begins).
    Build({2, 0, 0}, 0, kOneLevel);
    // For a summarized line, poll 1 is made before the accounts, poll 2 at 101000 and poll 3 at
    // 101500. The itemized walk polls once more before its first account, so there the second
    // account is poll 4. A change in where the walks poll means changing these numbers.
    struct Case {
        const char* name;
        short itemization;
        int cancelAt; // 0: never
        int reads201000;
    };
    const Case cases[] = {
        {"summarized, not cancelled", IOAmountInstrClass::Summarize, 0, 2},
        {"summarized, cancelled", IOAmountInstrClass::Summarize, 3, 0},
        {"itemized, not cancelled", IOAmountInstrClass::Itemize, 0, 2},
        {"itemized, cancelled", IOAmountInstrClass::Itemize, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Design(TitleAndActivity(), amount_record({{kBase, "1000", "9999"}}, [&](IOAmountInstrClass& a) {
                   a.SetItemizationFlag(c.itemization);
               }));
        Rows({{"10", "", ""}, {"20", "", ""}});
        // Design has just made a new rig, so the printer number is taken from it in each case and
        // the hook is set on the printer this case prints to.
        const short printer = m_rig->GetReport().GetPrinterNum();
        int polls = 0;
        platform::print::find_printer(printer)->setPollHook([&] {
            // The count is raised before it is compared, so the first poll is 1 and a cancelAt of
            // 0 never matches. The hook refers to this iteration's variables, so the printing it
            // counts has to take place within the same iteration.
            if (++polls == c.cancelAt) {
                platform::print::cancel_printer(printer);
            }
        });
        Print();
        EXPECT_EQ(account_reads().Reads("201000"), c.reads201000);
        // The second account has already been fetched when its poll comes, so it is read once
        // whether or not the cancel follows.
        EXPECT_EQ(account_reads().Reads("101500"), 1);
    }
}

// The cell's range holds all five accounts under prefix 10, 101 in total, yet its column shows "-"
// on both lines. Itemized lines follow the instruction's own range, here 101000 and 101500, and a
// column with ranges of its own takes no part in them.
TEST_F(AmountPrint, AColumnWhoseCellHasItsOwnRangesIsZeroOnItemizedLines) {
    Build({2, 0, 0}, 0, kOneLevel);
    auto columns = TitleAndActivity();
    columns.push_back({.type = ColumnCurrency, .start = 6000, .width = 1000, .field = "ACRACT"});
    Design(columns, amount_record({{kFull, "101000", "101500"}}, [](IOAmountInstrClass& a) {
               a.SetItemizationFlag(IOAmountInstrClass::Itemize);
               a.SetItemizationType(IOAmountInstrClass::ItemizeAtSuffix);
               for (int i = 0; i < 3; ++i) {
                   a.m_amountCells.push_back(std::make_unique<IOAmountCellClass>());
               }
               a.m_amountCells[2]->SetOverrideAcctRange(1);
               a.m_amountCells[2]->m_acctRanges.push_back(
                   std::make_unique<IOAcctRangeClass>(kFull, "101000", "109999"));
           }));
    EXPECT_EQ(Print(),
              (std::vector<std::string>{"Cash@0 | 11.00@4000 | -@6000", "Bank@0 | 13.00@4000 | -@6000"}));
}

} // namespace

namespace {

// Checks the listing of an instruction's settings, which PrintData writes, and not a printed
// statement. The record sets many options at once so that a single expected text covers them.
TEST(AmountListing, RangesCellsWithOverridesAndLinks) {
    LedgerJob ledger;
    // The key layout built here, prefix 2, base 4 and suffix 2, is the one the record's ranges are
    // written in. The listing itself is given neither the job nor the cursors.
    ledger.Build({2, 0, 0}, 2, kSuffixes);
    auto amount = amount_record(
        {{kBase, "100001", "199999"}, {kFull, "10100001", "20200099"}}, [](IOAmountInstrClass& a) {
            a.SetItemizationFlag(IOAmountInstrClass::Itemize);
            a.SetItemizationType(IOAmountInstrClass::ItemizeAtSuffix);
            a.SetSummarizationTitle("Current assets");
            a.SetTitleStartingPos(250);
            a.SetPrintTest(NotWhenZero);
            a.SetReverseSign(1);
            // Three cells of different kinds: the first overrides its column's field with an
            // accumulator and has a total link of its own, the second is left as constructed, and
            // the third has its own range, title and indent.
            for (int i = 0; i < 3; ++i) {
                a.m_amountCells.push_back(std::make_unique<IOAmountCellClass>());
            }
            IOAmountCellClass& accumulator = *a.m_amountCells[0];
            accumulator.SetOverrideColumnField(1);
            accumulator.SetOverridingType(IOAmountCellClass::AccumulatorOverride);
            accumulator.SetGenericOverrideField("Budget");
            accumulator.m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(11, 2, 1, 0.5));
            IOAmountCellClass& ranges = *a.m_amountCells[2];
            ranges.SetOverrideAcctRange(1);
            ranges.m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(kBase, "200001", "200001"));
            ranges.SetTitle("Bank only");
            ranges.SetIndent(500);
            // This link belongs to the instruction itself, while the one above belongs to a cell,
            // so the text covers links at both levels.
            a.m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(14, 0, 0, 1.0));
        });
    TotalRig rig(body(std::move(amount)), nullptr, true, 10000);
    rig.GetReport().InitReport(false, false, false, true, 1, false);
    // The body holds the Amount record alone, so it is instruction 0 here, where the printing
    // tests have the Column instruction in that place.
    rig.Design().GetInstructions()[0]->PrintData(&rig.GetReport(), &rig.Design(), nullptr, 3);
    const std::string text = rig.Finish();
    // The whole text is compared, so a change to any part of the listing's wording or layout
    // requires the stored text to change with it.
    EXPECT_EQ(text, golden_text("engine/data/amount_listing.txt", text));
}

} // namespace
