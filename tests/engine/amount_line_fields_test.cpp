// The fields of an amount line: rounding and carry, the print test, the hand-over to totals, the
// accumulator cells, expressions, horizontal totals, titles and accounts, and cells that go with a
// dropped column. Column, Amount and Total instructions are built by the engine's print objects;
// accounts come from small test ledgers.

#include "engine/summarized_field_class.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/amount_instr_class.h"
#include "engine/column_def_class.h"
#include "gl/account_keys.h"
#include "model/io_amount_cell_class.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_def_class.h"
#include "model/io_horz_total_info.h"
#include "platform/core/text.h"
#include "platform/print/print_line.h"
#include "tests/engine/amount_fixture.h"
#include "tests/engine/total_fixture.h"

namespace {

using amounttest::LedgerJob;
using amounttest::Posting;
using columntest::ColumnSpec;
using totaltest::body;
using totaltest::column_record;
using totaltest::total_record;
using totaltest::TotalRig;

constexpr short kCurrency = ColumnCurrency;

// An Amount record linked as a whole line to cell 0 of the Total on body line 2, with `cells` cells.
std::unique_ptr<IOAmountInstrClass> amount_record(std::size_t cells = 0, bool link = true) {
    auto record = std::make_unique<IOAmountInstrClass>();
    for (std::size_t i = 0; i < cells; ++i) {
        record->m_amountCells.push_back(std::make_unique<IOAmountCellClass>());
    }
    if (link) {
        record->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(2, 0, 0, 1.0));
    }
    return record;
}

// Looks the instruction up by body line. A line past the end throws from at(), and an instruction
// of another kind throws here, so a wrongly built rig ends the test with a message instead of a
// null dereference.
AmountInstrClass& amount_at(TotalRig& rig, std::size_t line) {
    auto* amount = dynamic_cast<AmountInstrClass*>(rig.Design().GetInstructions().at(line).get());
    if (amount == nullptr) {
        throw std::logic_error("the body line is not an Amount instruction");
    }
    return *amount;
}

// Reads back what the print step left in the column's print field, so tests compare the formatted
// text and not the number behind it.
std::string text_of(const ColumnDefClass& column) {
    return xpf_fd_get_text(column.GetPrintField());
}

// ---------------------------------------------------------------------------------------------
// The print test

TEST(PrintTest, EveryTestOverNegativeZeroAndPositiveForDebitAndCredit) {
    // Columns: -1, 0, 1 for a debit account, then the same for a credit account.
    struct Row {
        short test;
        // Indexed by the two loops below: the account side is the outer loop and the amount the
        // inner one, so indexes 0 to 2 are debit and 3 to 5 credit.
        std::array<bool, 6> passes;
    };
    // The rows are related, which helps when checking an edit. Test 1 passes whatever is not zero.
    // Tests 2 and 3 look at opposite sides and both reject zero; 4 is the exact opposite of 2's
    // partner 3, and 5 the exact opposite of 2. Test 3, for example, passes +1 on a debit account
    // and -1 on a credit account. Tests 6 and 7 pass nothing.
    const Row rows[] = {
        {0, {true, true, true, true, true, true}},       {1, {true, false, true, true, false, true}},
        {2, {true, false, false, false, false, true}},   {3, {false, false, true, true, false, false}},
        {4, {true, true, false, false, true, true}},     {5, {false, true, true, true, true, false}},
        {6, {false, false, false, false, false, false}}, {7, {false, false, false, false, false, false}},
    };
    for (const Row& row : rows) {
        // Restarts for each row and advances once per expectation, so the nesting of the loops
        // must keep the order of the columns in the table.
        int i = 0;
        for (bool credit : {false, true}) {
            for (double amount : {-1.0, 0.0, 1.0}) {
                EXPECT_EQ(print_test_passes(row.test, amount, credit),
                          row.passes[static_cast<std::size_t>(i)])
                    << "test " << row.test << " amount " << amount << (credit ? " credit" : " debit");
                ++i;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The shared print step

TEST(PrintValue, RoundingMethodsPrintTestsAndReverseSign) {
    // One amount sent through PrintValue, with the effects expected on the printed text, the total
    // and the carry. Failing the print test does not settle the other two, which is why each has
    // its own expectation.
    struct Line {
        double value;
        std::string text; // the amount field's text afterwards ("-" is the zero string; the mask's
                          // ")" is a field of its own)
        double toTotal;   // what the total's bucket grew by
        double carry;     // the carry stored in the total's cell afterwards
        bool prints;
    };
    // The statement options, column type and account side for a run of lines. The lines of one
    // case share a rig and a total cell, so the carry one line leaves is what the next one starts
    // from.
    struct Case {
        const char* name;
        RoundingMethodOpts method;
        RoundToNearestOpts round;
        short type;
        short test;
        bool reverse;
        bool credit;
        double carryBefore;
        std::vector<Line> lines;
    };
    // In the first case 0.4 rounds to 0 and leaves 0.4; 0.4 + 0.4 = 0.8 rounds to 1 and leaves
    // -0.2; 0.4 - 0.2 = 0.2 rounds to 0 and leaves 0.2. With reverse sign, 0.6 becomes -0.6,
    // rounds to -1 and leaves 0.4. A line that fails tests 1 or 2 adds nothing to the total, while
    // test 6 hides 2.4 yet still adds 2 and carries 0.4.
    const Case cases[] = {
        {"round and carry over three lines of 0.4",
         kRoundAndCarry,
         kRoundToOne,
         kCurrency,
         0,
         false,
         false,
         0,
         {{0.4, "-", 0, 0.4, true}, {0.4, "1", 1, -0.2, true}, {0.4, "-", 0, 0.2, true}}},
        {"test 1 keeps the carry of a line of nothing",
         kRoundAndCarry,
         kRoundToOne,
         kCurrency,
         1,
         false,
         false,
         0.5,
         {{0, "-", 0, 0.5, false}}},
        {"test 0 runs the carry step on the same line",
         kRoundAndCarry,
         kRoundToOne,
         kCurrency,
         0,
         false,
         false,
         0.5,
         {{1e-13, "1", 1, -0.5, true}}},
        {"reverse sign negates the amount, the total and the carry's base",
         kRoundAndCarry,
         kRoundToOne,
         kCurrency,
         0,
         true,
         false,
         0,
         {{0.6, "(1", -1, 0.4, true}}},
        {"without reverse",
         kRoundAndCarry,
         kRoundToOne,
         kCurrency,
         0,
         false,
         false,
         0,
         {{0.6, "1", 1, -0.4, true}}},
        {"add, then round prints the rounded amount; the total gets the two-decimal amount",
         kAddThenRound,
         kRoundToOne,
         kCurrency,
         0,
         false,
         false,
         0,
         {{2.456, "2", 2.46, 0, true}}},
        {"add, then round tests the rounded amount",
         kAddThenRound,
         kRoundToOne,
         kCurrency,
         1,
         false,
         false,
         0,
         {{0.4, "-", 0, 0, false}}},
        {"round each line",
         kRoundEachLine,
         kRoundToTen,
         kCurrency,
         0,
         false,
         false,
         0,
         {{14, "1", 10, 0, true}, {16, "2", 20, 0, true}}},
        {"never print reaches the totals and moves the carry",
         kRoundAndCarry,
         kRoundToOne,
         kCurrency,
         6,
         false,
         false,
         0,
         {{2.4, "-", 2, 0.4, false}}},
        {"only when credit: a credit account's positive amount passes",
         kRoundEachLine,
         kRoundToOne,
         kCurrency,
         2,
         false,
         true,
         0,
         {{5, "5", 5, 0, true}}},
        {"only when credit: a debit account's positive amount fails",
         kRoundEachLine,
         kRoundToOne,
         kCurrency,
         2,
         false,
         false,
         0,
         {{5, "-", 0, 0, false}}},
        {"a Units column rounds to its decimals only",
         kRoundAndCarry,
         kRoundToOne,
         ColumnUnits,
         0,
         false,
         false,
         0,
         {{0.456, "0.46", 0.46, 0, true}}},
    };
    // Each case gets a new rig, so neither buckets nor carries pass from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TotalRig rig(body(column_record({{.type = c.type, .start = 4000, .width = 1000}}), amount_record(),
                          total_record(1)),
                     [&](IOStmtDes& d) {
                         d.SetRoundToNearestOpt(c.round);
                         d.SetRoundingMethodOpt(c.method);
                         // Drops the zeros that rounding leaves from the text only: rounded to
                         // ten, 14 prints as "1" while the total still grows by 10.
                         d.SetTruncZerosAfterRound(1);
                         d.SetUnitsDecPlaces(2);
                         d.SetZeroPrintString("-");
                     });
        rig.PrintAt(0);
        AmountInstrClass& amount = amount_at(rig, 1);
        TotalInstrClass& total = rig.Total(2);
        // Comes before any use of the buckets, because GetBucket(0) is dereferenced below. A
        // failure here leaves the whole test, not just this case.
        ASSERT_TRUE(total.CheckBuckets(&rig.Design(), 2));
        // Plays the part of an earlier line that left a remainder. A carry of 0.5 lets the tiny
        // amount 1e-13 round up to 1 and leave -0.5, whereas a line of nothing under test 1 leaves
        // the 0.5 alone.
        total.StoreCarry(0, c.carryBefore);
        ColumnDefClass& column = *rig.Columns(0).GetColumns()[0];
        SummarizedFieldClass field(&column, 0);
        for (const Line& line : c.lines) {
            // Puts the zero string back before each line. A line that does not print must
            // therefore show "-", and not the text of the line before it.
            column.ClearPrintField("-", &rig.Design());
            // The bucket keeps growing over the lines of a case, so the expectation is on the
            // difference and not on the bucket itself.
            const double before = total.GetBucket(0)->amount;
            bool prints = false;
            // Only the whole-line links are passed, with no cell links, so the total and the carry
            // are those of cell 0, which the checks below read.
            field.PrintValue(&prints, c.test, &rig.Design(), &rig.GetReport(), line.value, true, c.credit,
                             c.reverse, &column, 0, &amount.GetLinks(), nullptr, nullptr);
            EXPECT_EQ(text_of(column), line.text) << line.value;
            // Amounts such as 0.4 and 2.46 have no exact binary form, so sums and carries are
            // compared with a tolerance far below a cent.
            EXPECT_NEAR(total.GetBucket(0)->amount - before, line.toTotal, 1e-9) << line.value;
            EXPECT_NEAR(total.GetCarry(0), line.carry, 1e-9) << line.value;
            EXPECT_EQ(prints, line.prints) << line.value;
        }
    }
}

// Passes both kinds of link at once and finds the carry through the cell link. If the whole-line
// link were used instead, the remainder would land in cell 0, where other columns linked to that
// cell would pick it up.
TEST(PrintValue, TheCarryLivesInTheFirstCellLinksOwnCell) {
    // A cell link to cell 1 wins over the whole-line link to cell 0.
    TotalRig rig(body(column_record({{.type = kCurrency, .start = 4000, .width = 1000},
                                     {.type = kCurrency, .start = 5000, .width = 1000}}),
                      amount_record(2), total_record(2)),
                 [](IOStmtDes& d) {
                     d.SetRoundToNearestOpt(kRoundToOne);
                     d.SetRoundingMethodOpt(kRoundAndCarry);
                 });
    rig.PrintAt(0);
    TotalInstrClass& total = rig.Total(2);
    ASSERT_TRUE(total.CheckBuckets(&rig.Design(), 2));
    ColumnDefClass& column = *rig.Columns(0).GetColumns()[0];
    // Built by hand and passed to PrintValue directly; the amount record's own cells carry no
    // links in this test.
    const TotalLinkList cellLinks = rig.Links({IOTotalIDClass(2, 1, 0, 1.0)});
    SummarizedFieldClass field(&column, 0);
    bool prints = false;
    field.PrintValue(&prints, 0, &rig.Design(), &rig.GetReport(), 0.3, true, false, false, &column, 0,
                     &amount_at(rig, 1).GetLinks(), &cellLinks, nullptr);
    // 0.3 rounds to 0, so the whole amount stays behind as carry.
    EXPECT_NEAR(total.GetCarry(1), 0.3, 1e-12);
    // An exact comparison is right here: nothing may have been stored in cell 0, not even a
    // rounding remainder.
    EXPECT_EQ(total.GetCarry(0), 0);
}

// ---------------------------------------------------------------------------------------------
// Gathering accounts

class AmountFields : public testing::Test {
protected:
    // A rig whose Column instruction has the given columns and whose Amount has one cell per column
    // (set up by `cells`) and the settings of `amount`; the Column instruction has printed.
    void Rig(const std::vector<ColumnSpec>& specs,
             const std::function<void(IOAmountInstrClass&)>& amount = nullptr,
             const std::function<void(IOColumnInstrClass&)>& columns = nullptr) {
        // The callbacks change the plain records before these are moved into the rig. Once the
        // instructions have been built from them, tests go through the accessors below instead.
        auto columnRecord = column_record(specs);
        if (columns) {
            columns(*columnRecord);
        }
        // One cell per column, so that a test can set the override of column i through
        // m_amountCells[i]. The whole-line link to the Total is present too.
        auto amountRecord = amount_record(specs.size());
        if (amount) {
            amount(*amountRecord);
        }
        // Replaces the rig of an earlier call and destroys it. Tests that call Rig in a loop must
        // fetch columns, print fields and summarized fields again after each call, since the old
        // ones belong to the previous rig.
        m_rig = std::make_unique<TotalRig>(
            body(std::move(columnRecord), std::move(amountRecord), total_record(specs.size())),
            [](IOStmtDes& d) {
                d.SetZeroPrintString("-");
                d.SetUnitsDecPlaces(2);
            });
        // The Column instruction prints with the ledger's job before the Amount is tied to it, so
        // the Amount's fields are set up on a column line that is already in place.
        m_rig->PrintAt(0, &m_ledger.job);
        Amount().SetColumn(&m_rig->Columns(0));
    }
    // The accessors look the object up in the current rig on every call, so they stay right after
    // Rig has replaced it.
    AmountInstrClass& Amount() { return amount_at(*m_rig, 1); }
    StmtDes* Design() { return &m_rig->Design(); }
    ColumnDefClass& Column(std::size_t i) { return *m_rig->Columns(0).GetColumns()[i]; }

    // Call it after Rig, as the fields are made from the current Amount and its columns. The flag
    // must agree with the record's itemization flag; tests that set that flag pass the matching
    // value.
    SummarizedFieldList Fields(bool summarize) {
        SummarizedFieldList fields;
        Amount().InitSummarizedFields(summarize, fields, &m_rig->GetReport());
        return fields;
    }
    // Hands one account to the fields. The key is the account's parts run together: "101000" is
    // prefix "10" and base "1000", and a suffix "01" makes it "10100001". Set `several` to feed
    // the account as one of several prefix rows.
    void Feed(SummarizedFieldList& fields, const std::string& key, bool several = false) {
        m_ledger.Feed(fields, Amount(), key, Design(), several);
    }
    // Prints the line's fields; answers whether the line prints.
    bool PrintLine(SummarizedFieldList& fields) {
        // Clearing first gives the fields the zero string, so nothing of an earlier line can be
        // taken for output of this one.
        m_rig->Columns(0).ClearPrintLine("-", Design());
        // Starts as false and is handed on by pointer, so the answer is true only if the print
        // step sets it.
        bool prints = false;
        print_line_fields(fields, &prints, Amount().GetPrintTest(), Design(), &m_rig->GetReport(), &Amount());
        return prints;
    }

    // Declared before the rig on purpose: members are destroyed in reverse order, so the job whose
    // address PrintAt received outlives the rig.
    LedgerJob m_ledger;
    std::unique_ptr<TotalRig> m_rig;
};

// Sales is a credit account, so its posting of -4 shows as +4. A sum over both accounts is 14, not
// 6, which tells whether the sign was turned.
const std::vector<Posting> kDebitAndCredit = {
    {"10", "", "", "1000", "", "Cash", 1, 10},
    {"10", "", "", "4000", "", "Sales", 7, -4},
};

// Feeds the same three accounts under both testing options. Only the moment of the test differs:
// before each account is added, or once on the finished sum.
TEST_F(AmountFields, TestThenAddTakesOnlyPassingAccountsAddThenTestTestsTheSum) {
    // Print test 3 passes a debit account's positive amount and a credit account's negative one.
    // Sales is a credit account whose credit of 4 shows as +4; Overdraft a debit account at -15.
    m_ledger.Build({2, 0, 0}, 0,
                   {{"10", "", "", "1000", "", "Cash", 1, 10},
                    {"10", "", "", "2000", "", "Overdraft", 1, -15},
                    {"10", "", "", "4000", "", "Sales", 7, -4}});
    // `sum` is what the field has gathered before printing, and `prints` is the answer for the
    // whole line.
    struct Case {
        short option;
        double sum;
        bool prints;
    };
    // Test, then Add keeps only Cash; Add, then Test sums all three (4 - 15 + 10) and tests that.
    const Case cases[] = {{IOAmountInstrClass::TestThenAdd, 10, true},
                          {IOAmountInstrClass::AddThenTest, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Rig({{.type = kCurrency, .field = "ACRACT"}}, [&](IOAmountInstrClass& a) {
            // The option decides where the same print test applies. With Test, then Add, Sales at
            // +4 on the credit side and Overdraft at -15 on the debit side are both turned away,
            // which leaves 10.
            a.SetTestingOpt(c.option);
            a.SetPrintTest(OnlyWhenDebit);
        });
        SummarizedFieldList fields = Fields(true);
        // Stops before fields[0] is used if the line did not yield exactly one field.
        ASSERT_EQ(fields.size(), 1u);
        for (const char* key : {"104000", "102000", "101000"}) {
            Feed(fields, key);
        }
        // Read before the line prints, so this checks the gathering alone. The cast is to a
        // reference and throws if the field is of another class.
        EXPECT_EQ(dynamic_cast<SummarizedAmountClass&>(*fields[0]).GetSum(), c.sum);
        // The sum of -1 fails test 3 as a debit amount; on a credit account -1 would pass, as the
        // print test table shows.
        EXPECT_EQ(PrintLine(fields), c.prints);
    }
}

// Pairs a normal amount with an accumulator override over the same accounts. The amount grows with
// each account fed, while the accumulator's value belongs to the line as a whole.
TEST_F(AmountFields, AnAccumulatorCellCountsOncePerLineAndFindsItsNameInAnyCase) {
    m_ledger.Build({2, 0, 0}, 0, kDebitAndCredit);
    // "Other" stands first with the value 1, so a lookup that merely took the first entry would
    // not give 42. The cell asks for "SALES", in another case than the entry.
    m_ledger.job.m_accum_values = {{"Other", 1, true}, {"Sales", 42, true}};
    Rig({{.type = kCurrency, .start = 1000, .field = "ACRACT"},
         {.type = kCurrency, .start = 3000, .field = "ACRACT"}},
        [](IOAmountInstrClass& a) {
            // Only cell 1 is overridden. Cell 0 keeps the column's own field, so both behaviours
            // show on one line.
            IOAmountCellClass& cell = *a.m_amountCells[1];
            cell.SetOverrideColumnField(1);
            cell.SetOverridingType(IOAmountCellClass::AccumulatorOverride);
            cell.SetGenericOverrideField("SALES");
        });
    SummarizedFieldList fields = Fields(true);
    ASSERT_EQ(fields.size(), 2u);
    // Cash is fed twice. Adding the accumulator once per account would print 126.00 instead of
    // 42.00.
    for (const char* key : {"101000", "104000", "101000"}) {
        Feed(fields, key);
    }
    EXPECT_TRUE(PrintLine(fields));
    EXPECT_EQ(text_of(Column(0)), "24.00"); // 10 + 4 + 10
    EXPECT_EQ(text_of(Column(1)), "42.00");
}

// The two orders differ as soon as there is more than one account, because a ratio of sums is not
// the sum of the ratios.
TEST_F(AmountFields, ExpressionsAddThenCalculateOrCalculateThenAdd) {
    // ACRACT / ADACT: 10 / 20 and 30 / 40. The ratio of the sums is 40 / 60; the sum of the
    // ratios 0.5 + 0.75.
    m_ledger.Build(
        {2, 0, 0}, 2,
        {{"10", "", "", "1000", "01", "Cash", 1, 10, 20}, {"20", "", "", "1000", "01", "Cash", 1, 30, 40}});
    struct Case {
        const char* name;
        short calculation;
        short itemization;
        bool itemizeAtBase;
        bool several;
        std::string printed;
    };
    // Only an itemized line at suffix level with a single prefix row really adds the ratios, 0.5 +
    // 0.75 = 1.25. In the other three cases that ask for calculate, then add, the result is still
    // 40 / 60, printed as 0.67 with two decimals.
    const Case cases[] = {
        {"add, then calculate", kAddThenCalculate, IOAmountInstrClass::Itemize, false, false, "0.67"},
        {"calculate, then add at suffix", kCalculateThenAdd, IOAmountInstrClass::Itemize, false, false,
         "1.25"},
        {"calculate, then add with several prefix rows", kCalculateThenAdd, IOAmountInstrClass::Itemize,
         false, true, "0.67"},
        {"calculate, then add at base with suffixes", kCalculateThenAdd, IOAmountInstrClass::Itemize, true,
         false, "0.67"},
        {"calculate, then add on a summarized line", kCalculateThenAdd, IOAmountInstrClass::Summarize, false,
         false, "0.67"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig(
            {{.type = ColumnUnits, .field = ""}},
            [&](IOAmountInstrClass& a) {
                a.SetItemizationFlag(c.itemization);
                a.SetItemizationType(c.itemizeAtBase ? IOAmountInstrClass::ItemizeAtBaseAccount
                                                     : IOAmountInstrClass::ItemizeAtSuffix);
            },
            [&](IOColumnInstrClass& columns) {
                IOColumnDefClass& column = *columns.m_columnDefs[0];
                column.SetColumnDefType(IOColumnDefClass::ExpressionColumn);
                // The quoted names are the fields to gather. The division needs both, so each
                // account brings an amount of its own for either side.
                column.SetExpression("\"ACRACT\" / \"ADACT\"");
                column.SetCalculationOpt(c.calculation);
            });
        // Keeps the summarize argument in step with the itemization flag just set on the record.
        SummarizedFieldList fields = Fields(c.itemization == IOAmountInstrClass::Summarize);
        ASSERT_EQ(fields.size(), 1u);
        Feed(fields, "10100001", c.several);
        Feed(fields, "20100001", c.several);
        EXPECT_TRUE(PrintLine(fields));
        EXPECT_EQ(text_of(Column(0)), c.printed);
    }
}

// Follows one set of fields over two lines to show which terms a horizontal total may use: values
// of the current line on either side of it, but not another horizontal total to its right.
TEST_F(AmountFields, HorizontalTotalsSumThePrintedValuesOfTheSameLine) {
    // Columns: 0 ACRACT, 1 ADACT, 2 = 0 + 1 - 3 + 4, 3 ADACT, 4 = 0. Column 3 lies right of the
    // total and counts with this line's value; column 4 is a horizontal total to the right and
    // counts nothing, although it printed a value on the line before.
    m_ledger.Build(
        {2, 0, 0}, 0,
        {{"10", "", "", "1000", "", "Cash", 1, 10, 25}, {"10", "", "", "2000", "", "Bank", 1, 3, 5}});
    Rig(
        {{.type = kCurrency, .start = 1000, .field = "ACRACT"},
         {.type = kCurrency, .start = 2000, .field = "ADACT"},
         {.type = kCurrency, .start = 3000, .field = ""},
         {.type = kCurrency, .start = 4000, .field = "ADACT"},
         {.type = kCurrency, .start = 5000, .field = ""}},
        [](IOAmountInstrClass& a) { a.SetItemizationFlag(IOAmountInstrClass::Itemize); },
        [](IOColumnInstrClass& columns) {
            // A term names a column by its index and says whether it is added or subtracted.
            auto term = [](short column, bool add) {
                IOHorzTotalInfo info;
                info.SetColumn(column);
                info.SetAdd(add);
                return info;
            };
            IOColumnDefClass& total = *columns.m_columnDefs[2];
            total.SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
            // Cash gives 10 + 25 - 25 = 10 and Bank 3 + 5 - 5 = 3. Were column 4's value from the
            // Cash line counted, Bank would show 13; were column 3 still at 25, it would show -17.
            total.m_horzTotals = {term(0, true), term(1, true), term(3, false), term(4, true)};
            IOColumnDefClass& right = *columns.m_columnDefs[4];
            right.SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
            right.m_horzTotals = {term(0, true)};
        });
    SummarizedFieldList fields = Fields(false);
    ASSERT_EQ(fields.size(), 5u);
    struct Line {
        const char* key;
        std::string total;
        std::string right;
    };
    // The second line matters most: only there can values left over from an earlier line spoil the
    // result.
    for (const Line& line : {Line{"101000", "10.00", "10.00"}, Line{"102000", "3.00", "3.00"}}) {
        Feed(fields, line.key);
        EXPECT_TRUE(PrintLine(fields));
        EXPECT_EQ(text_of(Column(2)), line.total) << line.key;
        EXPECT_EQ(text_of(Column(4)), line.right) << line.key;
        for (const auto& field : fields) {
            // The same fields serve both lines. They are emptied here so that the 10 of Cash is
            // not still in the sum when Bank is printed.
            field->Clear();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Titles and accounts of itemized lines

TEST_F(AmountFields, TheAccountTitleFieldTakesItsTitleFromTheRightAccount) {
    // Every posted account and every base account has a title of its own, so the printed text
    // tells which record it was taken from.
    m_ledger.Build(
        {2, 0, 0}, 2,
        {{"10", "", "", "1000", "01", "Cash one", 1, 1},
         {"10", "", "", "1000", "02", "Cash two", 1, 1},
         {"20", "", "", "1000", "01", "Branch cash", 1, 1},
         {"20", "", "", "1000", "02", "Branch cash two", 1, 1}},
        [](testsupport::LedgerBuilder& b) {
            b.BaseAccount("1000", "01", "Base cash one", 1).BaseAccount("1000", "02", "Base cash two", 1);
        });
    // `accounts` is in feeding order, which matters: the title depends on which account comes
    // first and on whether a later one has a different title.
    struct Case {
        const char* name;
        bool several;
        bool atBase;
        std::vector<std::string> accounts;
        std::string title;
    };
    // At base level the fed account 1000/01 or 1000/02 does not matter: feeding only "10100002"
    // still gives the title of suffix 01. In the case replaced once, "Cash two" meets "Branch
    // cash" and becomes "Base cash one"; the third account's "Cash one" differs again but changes
    // nothing.
    const Case cases[] = {
        {"one row, at base: the first account of the base part", false, true, {"10100002"}, "Cash one"},
        {"one row, at suffix: the first account's title is kept",
         false,
         false,
         {"10100002", "10100001"},
         "Cash two"},
        {"several rows, at base: the first base account of the base part",
         true,
         true,
         {"10100002"},
         "Base cash one"},
        {"several rows: another title is replaced once by the base account's",
         true,
         false,
         {"10100002", "20100001", "10100001"},
         "Base cash one"},
        {"several rows: the same title stays", true, false, {"10100001", "10100001"}, "Cash one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig({{.type = kCurrency, .start = 1000, .width = 3000, .field = "ATITLE"}},
            [&](IOAmountInstrClass& a) {
                a.SetItemizationFlag(IOAmountInstrClass::Itemize);
                a.SetItemizationType(c.atBase ? IOAmountInstrClass::ItemizeAtBaseAccount
                                              : IOAmountInstrClass::ItemizeAtSuffix);
            });
        SummarizedFieldList fields = Fields(false);
        ASSERT_EQ(fields.size(), 1u);
        for (const std::string& key : c.accounts) {
            Feed(fields, key, c.several);
            // The lookups put the cursor back on the account fed.
            EXPECT_EQ(m_ledger.account->GetAccount(), key);
        }
        // The answer is left unused because the line has only a title column; the text is what
        // counts.
        PrintLine(fields);
        EXPECT_EQ(text_of(Column(0)), c.title);
    }
}

// Feeds accounts that differ in one part and checks what is left of the printed key. A part the
// accounts do not share is blanked or shown as zeros, and the shared parts stay.
TEST_F(AmountFields, AccountFieldsMergeTheirParts) {
    m_ledger.Build({2, 0, 0}, 2,
                   {{"10", "", "", "1000", "01", "Cash one", 1, 1},
                    {"20", "", "", "1000", "01", "Cash", 1, 1},
                    {"20", "", "", "1000", "02", "Cash two", 1, 1}});
    struct Case {
        const char* name;
        bool several;
        bool atBase;
        std::string field;
        std::vector<std::string> accounts;
        std::string text;
    };
    // Feeding 10-1000-01 and then 20-1000-01 leaves base 1000 and suffix 01. The expected texts
    // come from the same formatting functions with the lost part empty, trimmed on the left
    // because an empty leading part would otherwise leave blanks.
    const Case cases[] = {
        {"one account",
         false,
         false,
         "AACCT",
         {"10100001"},
         build_formatted_acct_key("10", "", "", "1000", "01")},
        {"another prefix A empties it",
         false,
         false,
         "AACCT",
         {"10100001", "20100001"},
         platform::trimLeft(build_formatted_acct_key("", "", "", "1000", "01"))},
        {"several rows at base show the suffix as zeros",
         true,
         true,
         "AACCT",
         {"10100001", "20100002"},
         format_base_account("1000", "00")},
        {"several rows at suffix",
         true,
         false,
         "AACCT",
         {"10100001", "20100001"},
         format_base_account("1000", "01")},
        {"the base account",
         false,
         false,
         "BSBASE",
         {"10100001", "20100001"},
         format_base_account("1000", "01")},
        {"the base account, another suffix empties it",
         false,
         false,
         "BSBASE",
         {"10100001", "20100002"},
         platform::trimLeft(format_base_account("1000", ""))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig({{.type = kCurrency, .start = 1000, .width = 3000, .field = c.field}},
            [&](IOAmountInstrClass& a) {
                a.SetItemizationFlag(IOAmountInstrClass::Itemize);
                a.SetItemizationType(c.atBase ? IOAmountInstrClass::ItemizeAtBaseAccount
                                              : IOAmountInstrClass::ItemizeAtSuffix);
            });
        SummarizedFieldList fields = Fields(false);
        ASSERT_EQ(fields.size(), 1u);
        for (const std::string& key : c.accounts) {
            Feed(fields, key, c.several);
        }
        PrintLine(fields);
        EXPECT_EQ(text_of(Column(0)), c.text);
        // Checked separately from the text, so that a leading blank is reported even if the
        // expected value were built with one.
        EXPECT_NE(text_of(Column(0)).front(), ' ');
    }
}

// An owner is shown only while the accounts fed so far agree on it. Cash and Bank share 10900 and
// keep it; adding Stock with 10800 leaves nothing to show.
TEST_F(AmountFields, TheOwnerAccountFieldKeepsOneOwnerAndIsEmptiedByAnother) {
    // The last value of each posting is the owner account. Base accounts 1000 and 1500 share one
    // on purpose, so that agreement is tested on two different accounts.
    m_ledger.Build({2, 0, 0}, 0,
                   {{"10", "", "", "1000", "", "Cash", 1, 1, -1, "10900"},
                    {"10", "", "", "1500", "", "Bank", 1, 1, -1, "10900"},
                    {"10", "", "", "2000", "", "Stock", 1, 1, -1, "10800"}});
    struct Case {
        std::vector<std::string> accounts;
        std::string owner;
    };
    const Case cases[] = {
        {{"101000"}, "10900"},
        {{"101000", "101500"}, "10900"},
        {{"101000", "102000"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accounts.back());
        Rig({{.type = ColumnUnits, .start = 1000, .width = 3000, .field = "AOWNACT"}},
            [](IOAmountInstrClass& a) { a.SetItemizationFlag(IOAmountInstrClass::Itemize); });
        SummarizedFieldList fields = Fields(false);
        ASSERT_EQ(fields.size(), 1u);
        for (const std::string& key : c.accounts) {
            Feed(fields, key);
        }
        PrintLine(fields);
        EXPECT_EQ(text_of(Column(0)), c.owner);
    }
}

// Calls SetAccountTitleText directly, with no accounts fed, so that only the fitting of the title
// to its field is at work.
TEST_F(AmountFields, ATitleTooWideIsCutFromItsEnd) {
    m_ledger.Build({2, 0, 0}, 0, kDebitAndCredit);
    // Synthetic metrics: every character of the report font is 100 wide, so the field of 1000 less
    // the indent of 200 holds 8 characters.
    struct Case {
        unsigned short indent;
        std::string title;
        std::string shown;
    };
    // With an indent of 200, "Accounts receivable" keeps its first 8 characters and "Short" with 5
    // is left whole.
    const Case cases[] = {
        {200, "Accounts receivable", "Accounts"},
        {200, "Short", "Short"},
        // An indent wider than the field leaves no room: one character stays.
        {1500, "Accounts receivable", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " " + std::to_string(c.indent));
        Rig({{.type = kCurrency, .start = 1000, .width = 1000, .field = "ATITLE"}},
            [&](IOAmountInstrClass& a) { a.SetTitleStartingPos(c.indent); });
        // Fetched after Rig, since each case has a new rig and with it a new print field.
        _field_desc* field = Column(0).GetPrintField();
        Amount().SetAccountTitleText(c.title, field, &m_rig->GetReport());
        EXPECT_EQ(xpf_fd_get_text(field), c.shown);
    }
    // A font that measures nothing, with no room at all: the first character stays.
    Rig({{.type = kCurrency, .start = 1000, .width = 100, .field = "ATITLE"}},
        [](IOAmountInstrClass& a) { a.SetTitleStartingPos(500); });
    _field_desc* field = Column(0).GetPrintField();
    // With characters of no width the text measures 0 at any length, but the room is 100 - 500,
    // below zero. Cutting can never make it fit, so it has to stop at the first character.
    xpf_fd_set_font(field, columntest::font_of_size(0));
    Amount().SetAccountTitleText("Receivables", field, &m_rig->GetReport());
    EXPECT_EQ(xpf_fd_get_text(field), "R");
}

// A summarized line stands for several accounts, so its title comes from the record and its
// account column stays empty, while the amount column still gathers and prints.
TEST_F(AmountFields, ASummarizedLineShowsItsTitleAtTheIndentAndNoAccount) {
    m_ledger.Build({2, 0, 0}, 0, kDebitAndCredit);
    Rig({{.type = kCurrency, .start = 1000, .width = 3000, .field = "ATITLE"},
         {.type = kCurrency, .start = 4000, .width = 1000, .field = "AACCT"},
         {.type = kCurrency, .start = 5000, .width = 1000, .field = "ACRACT"}},
        [](IOAmountInstrClass& a) {
            a.SetItemizationFlag(IOAmountInstrClass::Summarize);
            a.SetSummarizationTitle("Total cash");
            a.SetTitleStartingPos(300);
        });
    m_rig->Columns(0).ClearPrintLine("-", Design());
    SummarizedFieldList fields = Fields(true);
    ASSERT_EQ(fields.size(), 1u); // only the amount column has a field
    Feed(fields, "101000");
    bool prints = false;
    // Passes print test 0, which lets every amount through, so the outcome rests on the title and
    // the fields alone.
    print_line_fields(fields, &prints, 0, Design(), &m_rig->GetReport(), &Amount());
    EXPECT_EQ(text_of(Column(0)), "Total cash");
    // The column starts at 1000 and the title is indented by 300.
    EXPECT_EQ(xpf_fd_get_pos(Column(0).GetPrintField()), 1300);
    EXPECT_EQ(text_of(Column(1)), "");
    EXPECT_EQ(text_of(Column(2)), "10.00");
}

// ---------------------------------------------------------------------------------------------
// A dropped column

TEST(AmountCells, ADroppedColumnTakesTheAmountsCellAndTheTotalsCell) {
    // Cell 0 links to cell 1 of the Total on line 2, cell 2 to its cell 2: the first link goes with
    // the dropped column 1, the second moves to cell 1.
    auto amount = amount_record(3, false);
    amount->m_amountCells[0]->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(2, 1, 0, 1.0));
    amount->m_amountCells[2]->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(2, 2, 0, 1.0));
    // Marks the last cell, so the test can tell that the middle cell went and not the last one.
    amount->m_amountCells[2]->SetTitle("third");
    TotalRig rig(body(column_record({{.start = 1000}, {.start = 2000}, {.start = 3000}}), std::move(amount),
                      total_record(3)));
    rig.PrintAt(0);
    rig.Design().SetCurrentInstruction(0);
    rig.Design().FixCellsAfterColumnDelete(1);
    AmountInstrClass& object = amount_at(rig, 1);
    const auto* record = object.GetIOInstr();
    // The record's cells and the instruction's cell objects are two parallel lists and must shrink
    // together; both sizes are asserted before either list is indexed.
    ASSERT_EQ(record->m_amountCells.size(), 2u);
    ASSERT_EQ(object.GetCells().size(), 2u);
    // Compares addresses: after the removal the object at index 1 must still refer to the record
    // at index 1, or later changes would go to the wrong cell.
    EXPECT_EQ(object.GetCells()[1]->GetRecord(), record->m_amountCells[1].get());
    EXPECT_EQ(record->m_amountCells[1]->GetTitle(), "third");
    EXPECT_TRUE(object.GetCells()[0]->GetLinks().empty());
    ASSERT_EQ(object.GetCells()[1]->GetLinks().size(), 1u);
    // The link named cell 2; with cell 1 gone from the Total, the same cell is now number 1.
    EXPECT_EQ(object.GetCells()[1]->GetLinks()[0]->GetRecord()->GetTotalCellID(), 1);
    EXPECT_EQ(rig.Total(2).GetCells().size(), 2u);
}

} // namespace
