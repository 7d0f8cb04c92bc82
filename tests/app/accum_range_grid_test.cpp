/*
 * Drives the grid that edits an accumulator's account ranges through its data source, as typing
 * and clicking would, and checks the cells, messages and ranges that result. The fixture builds a
 * small company and one accumulator; a test puts ranges into that accumulator, then builds the
 * grid, which loads them as rows. CommitRanges writes the rows back, GetRanges reads them into a
 * separate list, and IsChanged compares rows with storage. Account checks and choosers go to a
 * fake that records its calls. A derived fixture puts the same grid on a real dialog to test
 * placement, focus and the [List] button.
 */
#include "app/accum_range_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "app/budget_type_dlg.h"
#include "gl/account_keys.h"
#include "gl/glm_data_file.h"
#include "model/accumulator_collection.h"
#include "platform/core/account_key.h"
#include "platform/core/message_box.h"
#include "platform/grid/zere_grid_wnd.h"
#include "platform/ui/kv_dialog.h"
#include "tests/app/fake_accum_checks.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/modal_run.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

constexpr const char* kCurrentBalance = "Current balance"; // ACRBAL, no budget
constexpr const char* kPeriodBudget = "Period 3 budget";   // BAPER3, a budget field
// One text answers both an offset out of range, such as 100, and one that is no whole number, such
// as 1.5 or --1.
constexpr const char* kOffsetText = "The budget year offset must be between -99 and 99.";
constexpr const char* kSignText = "Enter a + or - in the +/- column.";
using accum_test::kEntryRequired;

using C = AccumRangeGrid::Column;

using FakeChecks = accum_test::FakeAccumChecks;

// A company whose accounts are "AA-BBBB" (prefix A of 2, base of 4), with budget types 1 and 3
// (sections 117 and 119) of the ten defined, and one accumulator "NI".
class AccumGridTest : public testing::Test {
protected:
    // The order matters: the company's data is built first, then opened read-only, and the
    // collection is made last, so that the grid finds all of them ready.
    void SetUp() override {
        testsupport::ensureApplication();
        testsupport::LedgerBuilder(company.folder())
            .Key({2, 0, 0}, 4)
            .BudgetType(1, "Original")
            .BudgetType(3, "Revised")
            .FieldDescription("ACRBAL", kCurrentBalance)
            .FieldDescription("BAPER3", kPeriodBudget)
            .Prefix("10", "", "", "Head office")
            .Prefix("20", "", "", "Branch")
            .Account("10", "", "", "1000", "", "Cash", 1)
            .Account("20", "", "", "4000", "", "Sales", 7)
            .Build();
        glm = std::make_unique<GlmDataFile>(short{61}, kvioFile::ReadOnly, kvioFile::Shared);
        ASSERT_EQ(glm->getConstructorStatus(), GlmDataFile::kOpened);
        accums = std::make_unique<AccumulatorCollection>();
        // The new company has no accumulator file, so this status is the expected one and the
        // accumulator is added by hand.
        ASSERT_EQ(accums->GetConstructorStatus(), AccumulatorCollection::kAccumNoFile);
        accums->m_accumulators.push_back(std::make_unique<Accumulator>("NI", "Net income"));
        // Taken after the push_back, because Stored() dereferences this iterator and begin() of an
        // empty collection cannot be dereferenced.
        accums->SetCurrentAccumIter(accums->m_accumulators.begin());
    }

    // The grid goes before the dialog it was built on, and while the data file, the collection and
    // the checks it was given as plain pointers still exist.
    void TearDown() override {
        grid.reset();
        dialog.reset();
    }

    // Ranges must be stored before this call, since the new grid loads its rows from the
    // accumulator. Without an owner the tests work through the data source alone. A failed ASSERT
    // here leaves this helper but not the test that called it.
    void MakeGrid(kvDialog* owner = nullptr) {
        grid = std::make_unique<AccumRangeGrid>(owner, glm.get(), accums.get(), &checks);
        ASSERT_TRUE(grid->IsBuilt());
        source = grid->DataSource();
    }

    // A reference into the current accumulator, not a copy, so tests can both seed the ranges and
    // look at what a commit wrote. It needs a valid current accumulator.
    AccumRangeList& Stored() { return (*accums->GetCurrentAccumIter())->m_acctRanges; }

    // Accounts are given without separators. A flag of 1 goes with full accounts and 0 with base
    // accounts; op 0 is shown as + and 1 as -. For example (1, "101000", "204000", 1, "BAPER3", 3,
    // -2) becomes the row 10-1000, 20-4000, -, Period 3 budget, Revised, -2.
    void Store(short flag, const std::string& from, const std::string& to, short op, const std::string& field,
               short type = 0, short offset = 0) {
        Stored().push_back(std::make_unique<IOAccumAcctRangeClass>(flag, from, to, op, field, type, offset));
    }

    void Type(long row, int column, const std::string& text) {
        accum_test::type_cell(*source, row, column, text);
    }
    // Refused means that the cell check failed and the text is still being edited; the other
    // results mean that the value was accepted.
    zereMoveResult Enter(long row, int column, const std::string& text) {
        return accum_test::enter_cell(*source, row, column, text);
    }

    std::string Cell(long row, int column) const { return source->CellValue(row, column); }

    // Fills a whole row by typing, cell by cell.
    void FillRow(long row, const std::vector<std::string>& cells) {
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            // An empty string skips the cell, so it keeps what the grid put there itself:
            // {"101000", "", "+"} leaves To with the account copied from From.
            if (!cells[static_cast<std::size_t>(i)].empty()) {
                ASSERT_NE(Enter(row, i, cells[static_cast<std::size_t>(i)]), zereMoveResult::Refused)
                    << "column " << i;
            }
        }
    }

    // Members are destroyed in reverse order, so the company folder outlives the data file and the
    // collection, and these outlive the grid that points to them.
    testsupport::TempCompany company;
    std::unique_ptr<GlmDataFile> glm;
    std::unique_ptr<AccumulatorCollection> accums;
    FakeChecks checks;
    std::unique_ptr<kvDialog> dialog;
    std::unique_ptr<AccumRangeGrid> grid;
    // Set by MakeGrid from the grid it has just built, and null before that. After a grid.reset()
    // MakeGrid must run again before this is used.
    zereStringMemDataSource* source = nullptr;
};

// Typed digits are split by the account key of 2 and 4: 101000 becomes prefix 10 and base 1000,
// shown as 10-1000. An empty To takes the accepted From at once, but the sign waits until To
// itself is left with a changed value.
TEST_F(AccumGridTest, FromFillsToAndLeavingToFillsTheSign) {
    MakeGrid();
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    ASSERT_EQ(Enter(0, C::kFrom, "101000"), zereMoveResult::Moved);
    EXPECT_EQ(Cell(0, C::kFrom), "10-1000") << "the accepted account is shown formatted";
    EXPECT_EQ(Cell(0, C::kTo), "10-1000");
    EXPECT_EQ(Cell(0, C::kSign), "");

    // Leaving To with a changed value fills the empty sign.
    ASSERT_EQ(Enter(0, C::kTo, "201000"), zereMoveResult::Moved);
    EXPECT_EQ(Cell(0, C::kTo), "20-1000");
    EXPECT_EQ(Cell(0, C::kSign), "+");

    // A From typed when To holds a value leaves To alone.
    ASSERT_EQ(Enter(0, C::kFrom, "100000"), zereMoveResult::Moved);
    EXPECT_EQ(Cell(0, C::kTo), "20-1000");
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(AccumGridTest, EnteringAnEmptySignOfARowWithAnAccountMakesItPlus) {
    Store(1, "101000", "101000", 0, "ACRBAL");
    MakeGrid();
    // Op 0 was loaded as +, so the sign has to be emptied by code first. ObserverSetNewValue takes
    // no row; it sets the cell of the focus row.
    source->ObserverSetNewValue(C::kSign, "", nullptr, true);
    source->OnClickCell(0, C::kSign);
    EXPECT_EQ(source->EditText(), "+");
    // On the blank row there is no account, and the sign stays empty.
    source->OnClickCell(1, C::kSign);
    EXPECT_EQ(source->EditText(), "");
}

// 109999 is no account of the test company. The refused text must stay as typed, without the
// separator, and To must stay empty because an account is copied there after it was accepted.
TEST_F(AccumGridTest, AnAccountTheCheckRefusesStaysTyped) {
    MakeGrid();
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    EXPECT_EQ(Enter(0, C::kFrom, "109999"), zereMoveResult::Refused);
    EXPECT_EQ(boxes.lastText(), "bad account");
    EXPECT_EQ(source->EditText(), "109999");
    EXPECT_EQ(source->FocusColumn(), C::kFrom);
    EXPECT_EQ(Cell(0, C::kTo), "");
}

TEST_F(AccumGridTest, SignKeysAndValues) {
    MakeGrid();
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    source->OnClickCell(0, C::kSign);
    // The beep counter runs on across tests, so the difference from this starting value is what
    // counts.
    const int beeps = platform::beepCount();
    struct Key {
        char key;
        bool passes;
    };
    // Passing the key filter does not make a valid sign: '.' passes here, yet the value "." is
    // refused further down. The last three keys are dropped, which gives three beeps.
    const Key keys[] = {{'+', true},  {'-', true},  {' ', true},  {'.', true}, {'\b', true},
                        {'\t', true}, {'1', false}, {'a', false}, {'*', false}};
    int dropped = 0;
    for (const Key& k : keys) {
        SCOPED_TRACE(static_cast<int>(k.key));
        EXPECT_EQ(source->OnChar(k.key), k.passes);
        dropped += k.passes ? 0 : 1;
    }
    EXPECT_EQ(platform::beepCount() - beeps, dropped);
    EXPECT_TRUE(boxes.asked().empty()) << "the key filter only beeps";

    struct Value {
        const char* typed;
        bool accepted;
        const char* saved;
    };
    // Surrounding spaces are trimmed, so " - " is saved as "-" and two spaces as an empty sign.
    // The row has no account here, so the empty sign is not turned into a +.
    const Value values[] = {
        {" - ", true, "-"}, {"+", true, "+"}, {"  ", true, ""}, {".", false, ""}, {"+-", false, ""}};
    for (const Value& v : values) {
        SCOPED_TRACE(v.typed);
        // Starting from "x" makes each typed value a real change, and shows that an accepted value
        // was saved and not just left over from the round before.
        source->ObserverSetNewValue(C::kSign, "x", nullptr, true);
        const std::size_t before = boxes.asked().size();
        const zereMoveResult result = Enter(0, C::kSign, v.typed);
        if (v.accepted) {
            EXPECT_NE(result, zereMoveResult::Refused);
            EXPECT_EQ(Cell(0, C::kSign), v.saved);
            EXPECT_EQ(boxes.asked().size(), before);
        } else {
            EXPECT_EQ(result, zereMoveResult::Refused);
            EXPECT_EQ(boxes.lastText(), kSignText);
            // The mask picks the icon bits out of the style, so the buttons of the box do not
            // affect the comparison.
            EXPECT_EQ(boxes.asked().back().style & MB_ICONMASK, MB_ICONINFORMATION);
            EXPECT_EQ(source->EditText(), v.typed) << "the refused value stays in the cell";
        }
        // Leaves the sign cell, which may still hold a refused text, so that the next round starts
        // from a cell that is not being edited.
        source->SetFocus(0, C::kFrom, true);
    }
}

TEST_F(AccumGridTest, ARowIsCompleteOnlyWithPlusOrMinus) {
    Store(1, "101000", "101000", 0, "ACRBAL");
    MakeGrid();
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    source->ObserverSetNewValue(C::kSign, "", nullptr, true);
    // The focus is put on Field so that finding it on the sign afterwards proves that ValidateRow
    // moved it to the cell at fault.
    source->SetFocus(0, C::kField, true);
    EXPECT_FALSE(source->ValidateRow());
    EXPECT_EQ(boxes.lastText(), kSignText);
    EXPECT_EQ(source->FocusColumn(), C::kSign);
    source->ObserverSetNewValue(C::kSign, "-", nullptr, true);
    EXPECT_TRUE(source->ValidateRow());
}

TEST_F(AccumGridTest, TheFieldDecidesWhetherTheBudgetColumnsAreEditable) {
    MakeGrid();
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    FillRow(0, {"101000", "", "+"});
    // The name is matched without regard to case, and the cell then takes the spelling of the
    // field description, so later lookups see one form.
    ASSERT_EQ(Enter(0, C::kField, "current BALANCE"), zereMoveResult::Moved);
    EXPECT_EQ(Cell(0, C::kField), kCurrentBalance) << "the cell takes the field's own description";
    EXPECT_TRUE(source->IsReadOnly(C::kBudgetType));
    EXPECT_TRUE(source->IsReadOnly(C::kOffset));

    // A budget field opens them again.
    ASSERT_EQ(Enter(0, C::kField, kPeriodBudget), zereMoveResult::Moved);
    EXPECT_FALSE(source->IsReadOnly(C::kBudgetType));
    EXPECT_FALSE(source->IsReadOnly(C::kOffset));
    ASSERT_EQ(Enter(0, C::kField, kCurrentBalance), zereMoveResult::Moved);
    ASSERT_TRUE(source->IsReadOnly(C::kOffset));

    // Moving to the blank row, whose Field is empty, makes them editable.
    source->OnClickCell(0, C::kFrom);
    ASSERT_NE(source->OnMove(zereMove::RowDown), zereMoveResult::Refused);
    EXPECT_EQ(source->FocusRow(), 1);
    // IsReadOnly takes a column and no row: the state belongs to the whole column and has to be
    // set again each time the focus row changes. Without that, the blank row would keep the
    // read-only cells of the row above.
    EXPECT_FALSE(source->IsReadOnly(C::kBudgetType));
    EXPECT_FALSE(source->IsReadOnly(C::kOffset));
    // And back on the first row they are read-only again.
    ASSERT_NE(source->OnMove(zereMove::RowUp), zereMoveResult::Refused);
    EXPECT_TRUE(source->IsReadOnly(C::kOffset));
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(AccumGridTest, FieldChecks) {
    MakeGrid();
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    FillRow(0, {"101000", "", "+"});
    EXPECT_EQ(Enter(0, C::kField, "Nothing such"), zereMoveResult::Refused);
    EXPECT_EQ(boxes.lastText(), "The GL field \"Nothing such\" does not exist.  Enter a valid GL field.");
    EXPECT_EQ(boxes.asked().back().style & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(source->EditText(), "Nothing such");

    // Moving the focus away drops the refused text, as the empty Field cell shows. ValidateRow
    // therefore meets a missing field here, not an unknown one, and gives the other message.
    source->SetFocus(0, C::kFrom, true);
    ASSERT_EQ(Cell(0, C::kField), "");
    EXPECT_FALSE(source->ValidateRow());
    EXPECT_EQ(boxes.lastText(), "Enter a GL field.");
}

TEST_F(AccumGridTest, BudgetTypeChecks) {
    MakeGrid();
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    FillRow(0, {"101000", "", "+", kPeriodBudget});
    EXPECT_EQ(Enter(0, C::kBudgetType, "Forecast"), zereMoveResult::Refused);
    EXPECT_EQ(boxes.lastText(), "The budget type \"Forecast\" does not exist.  Enter a valid budget type.");
    EXPECT_EQ(Enter(0, C::kBudgetType, ""), zereMoveResult::Moved) << "blank passes the cell check";
    // With the offset filled in, the missing budget type is the one thing left for the row check
    // to refuse.
    ASSERT_EQ(Enter(0, C::kOffset, "1"), zereMoveResult::Moved);
    EXPECT_FALSE(source->ValidateRow());
    EXPECT_EQ(boxes.lastText(), "Budget type is required.  Enter a budget type.");
    // Budget types, like fields, are matched without regard to case: "revised" finds the type
    // Revised.
    ASSERT_EQ(Enter(0, C::kBudgetType, "revised"), zereMoveResult::Moved);
    EXPECT_TRUE(source->ValidateRow());
}

TEST_F(AccumGridTest, OffsetKeysOnlyBeep) {
    MakeGrid();
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    source->OnClickCell(0, C::kOffset);
    // Building a std::string keeps the literal's terminating zero out of the loop, which would
    // otherwise be sent as one more key.
    for (char c : std::string("-0123456789 .\b\t")) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_TRUE(source->OnChar(c));
    }
    const int beeps = platform::beepCount();
    // A plus is dropped as well, in line with the parser, which refuses "+5". All four keys are
    // dropped, hence four beeps.
    for (char c : std::string("+ae,")) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(source->OnChar(c));
    }
    EXPECT_EQ(platform::beepCount() - beeps, 4);
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(AccumGridTest, OffsetCellCheckAndWhatIsStored) {
    struct Case {
        const char* typed;
        bool accepted;
        short stored;
    };
    // The value decides, not the number of digits: 007 is stored as 7. The two long runs of nines
    // exceed 32 and 64 bits, so a conversion that wrapped or cut them off could turn them into an
    // offset within range; they must be refused like 100.
    const Case cases[] = {
        {"99", true, 99},
        {"-99", true, -99},
        {" -5 ", true, -5},
        {"007", true, 7},
        {"-100", false, 0},
        {"100", false, 0},
        {"1.5", false, 0},
        {"99999999999", false, 0},
        {"--1", false, 0},
        {"1-", false, 0},
        {"-", false, 0},
        {"1 2", false, 0},
        {"999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // An accepted case leaves its committed range in the accumulator. Without clearing it and
        // building a new grid, the next case would find that range loaded in row 0.
        Stored().clear();
        grid.reset();
        MakeGrid();
        testsupport::ScriptedMessageBox boxes;
        boxes.allowUnscripted();
        FillRow(0, {"101000", "", "+", kPeriodBudget, "Original"});
        const zereMoveResult result = Enter(0, C::kOffset, c.typed);
        if (!c.accepted) {
            EXPECT_EQ(result, zereMoveResult::Refused);
            EXPECT_EQ(boxes.lastText(), kOffsetText);
            EXPECT_EQ(source->EditText(), c.typed);
            continue;
        }
        EXPECT_NE(result, zereMoveResult::Refused);
        EXPECT_TRUE(boxes.asked().empty());
        // The cell holds text; the commit turns it into the stored number, so " -5 " has to arrive
        // as -5.
        grid->CommitRanges();
        ASSERT_EQ(Stored().size(), 1U);
        EXPECT_EQ(Stored()[0]->GetBudgetYearOffset(), c.stored);
    }
}

TEST_F(AccumGridTest, ABlankOffsetPassesTheCellButNotTheRowOfABudgetField) {
    MakeGrid();
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    // The row starts out complete, so typing blanks over the 3 is a real change and leaves the
    // offset as the one thing the row check can refuse.
    FillRow(0, {"101000", "", "+", kPeriodBudget, "Original", "3"});
    EXPECT_EQ(Enter(0, C::kOffset, "  "), zereMoveResult::Moved);
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_FALSE(source->ValidateRow());
    EXPECT_EQ(boxes.lastText(), "Budget year offset is required.  Enter a budget year offset.");

    // A field without a budget needs neither budget cell.
    ASSERT_EQ(Enter(0, C::kField, kCurrentBalance), zereMoveResult::Moved);
    EXPECT_TRUE(source->ValidateRow());
}

TEST(BudgetYearOffset, Parsing) {
    struct Case {
        const char* text;
        bool ok;
        short value;
    };
    // Blank text counts as a valid 0. Leading zeros do not matter, so 0099 is 99 while 00100 is
    // 100 and out of range. A minus must stand directly before the digits, which rules out "- 5"
    // and a lone "-".
    const Case cases[] = {{"", true, 0},     {"   ", true, 0},   {"0", true, 0},      {"-0", true, 0},
                          {" 42", true, 42}, {"-99", true, -99}, {"+5", false, 0},    {"1e2", false, 0},
                          {"- 5", false, 0}, {"0099", true, 99}, {"00100", false, 0}, {"-", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 1234 lies outside -99 to 99, so a parser that reported success without setting the value
        // would be caught.
        short value = 1234;
        EXPECT_EQ(parse_budget_year_offset(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST_F(AccumGridTest, RangesRoundTripThroughTheRows) {
    Store(1, "101000", "204000", 1, "BAPER3", 3, -2);
    Store(1, "201000", "201000", 0, "ACRBAL", 3, 4); // budget values of a non-budget field are not shown
    Store(0, "1000", "4000", 0, "ACRBAL");
    MakeGrid();
    const std::vector<std::vector<std::string>> shown = {
        {"10-1000", "20-4000", "-", kPeriodBudget, "Revised", "-2"},
        {"20-1000", "20-1000", "+", kCurrentBalance, "", ""},
        {"1000", "4000", "+", kCurrentBalance, "", ""},
    };
    // The count leaves out the blank row that the grid keeps at the end for new input.
    ASSERT_EQ(source->TotalRows(false), 3);
    for (long row = 0; row < 3; ++row) {
        for (int column = 0; column < C::kColumnCount; ++column) {
            EXPECT_EQ(Cell(row, column),
                      shown[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])
                << row << "," << column;
        }
    }

    AccumRangeList ranges;
    // The ranges are rebuilt from the cell texts: separators are removed, the field description is
    // turned back into its code, the budget type name into its number, and the flag comes from
    // whether the account has a prefix. These three rows are already in range order, so each index
    // matches its row.
    grid->GetRanges(ranges);
    ASSERT_EQ(ranges.size(), 3U);
    EXPECT_EQ(*ranges[0], IOAccumAcctRangeClass(1, "101000", "204000", 1, "BAPER3", 3, -2));
    EXPECT_EQ(*ranges[1], IOAccumAcctRangeClass(1, "201000", "201000", 0, "ACRBAL", 0, 0));
    EXPECT_EQ(*ranges[2], IOAccumAcctRangeClass(0, "1000", "4000", 0, "ACRBAL", 0, 0));

    // The stored budget values of the non-budget field were not shown, so the grid differs.
    EXPECT_TRUE(grid->IsChanged());
    grid->CommitRanges();
    EXPECT_FALSE(grid->IsChanged());
    EXPECT_EQ(*Stored()[1], IOAccumAcctRangeClass(1, "201000", "201000", 0, "ACRBAL", 0, 0));
}

TEST_F(AccumGridTest, TypedRowsBecomeRanges) {
    MakeGrid();
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    FillRow(0, {"101000", "204000", "-", kPeriodBudget, "original", " 7 "});
    // The skipped sign is still filled: From puts 1000 into To, and typing 4000 over it is a
    // change, so leaving To sets +. Accounts without a prefix give flag 0.
    FillRow(1, {"1000", "4000", "", kCurrentBalance});
    EXPECT_TRUE(grid->ValidateRows());
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_TRUE(grid->IsChanged());
    grid->CommitRanges();
    ASSERT_EQ(Stored().size(), 2U);
    EXPECT_EQ(*Stored()[0], IOAccumAcctRangeClass(1, "101000", "204000", 1, "BAPER3", 1, 7));
    EXPECT_EQ(*Stored()[1], IOAccumAcctRangeClass(0, "1000", "4000", 0, "ACRBAL", 0, 0));
    EXPECT_FALSE(grid->IsChanged());
}

TEST_F(AccumGridTest, RangesComeBackInRangeOrder) {
    // Full ranges before base ones; the same From by field code; other Froms (of one length in this
    // key) in text order; ranges equal in all of these in the order they were entered (their budget
    // types tell them apart here).
    struct Stored {
        short flag;
        const char* from;
        const char* to;
        const char* field;
        short type;
    };
    const Stored grid_order[] = {
        {0, "1000", "1000", "ACRBAL", 0},     {1, "201000", "201000", "BAPER3", 1},
        {1, "201000", "201000", "ACRBAL", 0}, {1, "200500", "200500", "ACRBAL", 0},
        {1, "101000", "109999", "ACRBAL", 0}, {1, "201000", "201000", "BAPER3", 3},
        {1, "101000", "101000", "ACRBAL", 0}, {0, "0999", "0999", "ACRBAL", 0},
    };
    // Indexes into grid_order. Rows 4 and 6 share From 101000 and the field, and 4 stays first
    // although its To is the larger, so To plays no part in the order. Then come 200500 (3) and
    // 201000 with ACRBAL (2) before BAPER3 (1, then 5 as entered), and last the base accounts 0999
    // (7) and 1000 (0).
    const int expected[] = {4, 6, 3, 2, 1, 5, 7, 0};
    // Storing in this order makes each row number equal to its index in grid_order, which is what
    // the expected list relies on.
    for (const Stored& s : grid_order) {
        Store(s.flag, s.from, s.to, 0, s.field, s.type, 0);
    }
    MakeGrid();
    AccumRangeList ranges;
    grid->GetRanges(ranges);
    ASSERT_EQ(ranges.size(), std::size(expected));
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const Stored& s = grid_order[expected[i]];
        SCOPED_TRACE(i);
        EXPECT_EQ(ranges[i]->GetFromAcct(), s.from);
        EXPECT_EQ(ranges[i]->GetToAcct(), s.to);
        EXPECT_EQ(ranges[i]->GetGLField(), s.field);
        EXPECT_EQ(ranges[i]->GetBudgetType(), s.type);
    }
}

TEST_F(AccumGridTest, EqualRangesAreNoChangeAfterAReload) {
    // Three ranges equal in the order but different: a sort that moved them would report a change.
    Store(1, "101000", "101000", 0, "ACRBAL");
    // Differs from the first range in To and in sign, neither of which takes part in the order, so
    // it has to keep its second place.
    Store(1, "101000", "109999", 1, "ACRBAL");
    Store(1, "101000", "104000", 0, "ACRBAL");
    MakeGrid();
    EXPECT_FALSE(grid->IsChanged());
    grid->Reload();
    EXPECT_FALSE(grid->IsChanged());
    // Setting the cell of the focus row by code is enough to count as a change; no commit or move
    // to another row is needed.
    source->ObserverSetNewValue(C::kSign, "-", nullptr, true);
    EXPECT_TRUE(grid->IsChanged());
}

TEST_F(AccumGridTest, ValidateRowsWalksTheRowsUntilTheFirstRefusal) {
    Store(1, "101000", "101000", 0, "ACRBAL");
    Store(1, "201000", "201000", 0, "ACRBAL");
    Store(1, "204000", "204000", 0, "ACRBAL");
    MakeGrid();
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    EXPECT_TRUE(grid->ValidateRows()) << "the blank last row is not checked";
    ASSERT_EQ(checks.rows.size(), 3U);
    EXPECT_EQ(checks.rows[0].fieldCode, "ACRBAL") << "the row check is given the field's code";
    // The row check is given the account as displayed, 10-1000, not the stored form 101000.
    EXPECT_EQ(checks.rows[0].from, "10-1000");

    // A middle row emptied by code stays a row and is refused by the row check.
    checks.rows.clear();
    source->SetFocus(1, C::kFrom, true);
    for (int column = 0; column < C::kColumnCount; ++column) {
        source->ObserverSetNewValue(column, "", nullptr, true);
    }
    // The focus leaves the emptied row so that the refusal comes from the row check during the
    // walk, not from the grid's own check of the focus row. Row 0 passes, row 1 is refused and row
    // 2 is not reached, which makes two calls.
    source->SetFocus(0, C::kFrom, true);
    EXPECT_FALSE(grid->ValidateRows());
    EXPECT_EQ(boxes.lastText(), kEntryRequired);
    EXPECT_EQ(checks.rows.size(), 2U) << "the walk ends at the refused row";
}

TEST_F(AccumGridTest, AFieldNamingNoGLFieldFailsValidation) {
    Store(1, "101000", "101000", 0, "ACRBAL");
    Store(1, "201000", "201000", 0, "ACRBAL");
    MakeGrid();
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    // A text that names no field can reach a cell from code (a chooser), not by typing.
    source->SetFocus(1, C::kFrom, true);
    source->ObserverSetNewValue(C::kField, "No such field", nullptr, true);

    // On the focus row the grid's own check refuses it, and no row check runs.
    EXPECT_FALSE(grid->ValidateRows());
    EXPECT_EQ(boxes.lastText(), "The GL field \"No such field\" does not exist.  Enter a valid GL field.");
    EXPECT_TRUE(checks.rows.empty());

    // On another row the row check is given an empty field code, and refuses it.
    source->SetFocus(0, C::kFrom, true);
    EXPECT_FALSE(grid->ValidateRows());
    // Both calls belong to this walk, since the refused one before recorded none: row 0 passes,
    // then row 1 arrives with a text that has no field code.
    ASSERT_EQ(checks.rows.size(), 2U);
    EXPECT_EQ(checks.rows[1].fieldCode, "");
    EXPECT_EQ(boxes.lastText(), kEntryRequired);
}

TEST_F(AccumGridTest, EmptinessAndDeletingARange) {
    MakeGrid();
    EXPECT_TRUE(grid->IsEmpty());
    // The text is typed but the cell is not left, so IsEmpty has to take unfinished input into
    // account as well as saved cells.
    Type(0, C::kFrom, "10");
    EXPECT_FALSE(grid->IsEmpty()) << "something typed into the blank row";
    source->SetFocus(0, C::kFrom, true);
    grid.reset();

    Store(1, "101000", "101000", 0, "ACRBAL");
    Store(1, "201000", "201000", 0, "BAPER3", 1, 0);
    MakeGrid();
    EXPECT_FALSE(grid->IsEmpty());
    source->SetFocus(1, C::kFrom, true);
    grid->SetBudgetColumnsReadOnly();
    grid->DeleteRange();
    EXPECT_EQ(source->TotalRows(false), 1);
    source->SetFocus(0, C::kFrom, true);
    // Sets the column state for the row the test has just moved to: row 0 holds ACRBAL, which has
    // no budget, so the columns become read-only. The deletion that follows must open them again
    // by itself.
    grid->SetBudgetColumnsReadOnly();
    ASSERT_TRUE(source->IsReadOnly(C::kOffset));
    grid->DeleteRange();
    EXPECT_TRUE(grid->IsEmpty());
    EXPECT_FALSE(source->IsReadOnly(C::kOffset)) << "the blank row now has the focus";
}

TEST_F(AccumGridTest, ACollectionWithoutAccumulatorsShowsNoRows) {
    Store(1, "101000", "101000", 0, "ACRBAL");
    MakeGrid();
    ASSERT_EQ(source->TotalRows(false), 1);
    // Clearing also invalidates the current iterator set in SetUp, so Stored() must not be called
    // from here on, and the reload cannot rely on a current accumulator.
    accums->m_accumulators.clear();
    grid->Reload();
    EXPECT_EQ(source->TotalRows(false), 0);
    EXPECT_TRUE(grid->IsEmpty());

    // A second grid shows that construction copes with the empty collection just as Reload does.
    AccumRangeGrid other(nullptr, glm.get(), accums.get(), &checks);
    ASSERT_TRUE(other.IsBuilt());
    EXPECT_EQ(other.DataSource()->TotalRows(false), 0);
}

// The grid on a small dialog: the grid's placeholder first, then a name edit, the Description edit
// and a [List] button.
class RangeDialog : public kvDialog {
public:
    RangeDialog() : kvDialog(1070, nullptr) {
        auto* layout = new QVBoxLayout(this);
        // Created before the edits but placed below them in the layout. Qt chains focus in order
        // of creation, so the grid follows the Description in the tab order just because it is put
        // there explicitly.
        auto* placeholder = AddControl(AccumRangeGrid::kControlId, new QWidget(this));
        layout->addWidget(AddControl(1010, new QLineEdit(this)));
        layout->addWidget(AddControl(AccumRangeGrid::kDescriptionId, new QLineEdit(this)));
        layout->addWidget(placeholder);
        layout->addWidget(AddControl(1050, new QPushButton("&List", this)));
        resize(640, 320);
    }
};

// Keeps the data of the base fixture and adds a shown dialog. Ranges have to be stored before
// Open(), which builds the grid.
class AccumGridWindowTest : public AccumGridTest {
protected:
    // The dialog must exist before the grid, which takes the place of its placeholder. The wait is
    // needed because Qt reports no focus widget while none of the program's windows is active.
    void Open() {
        dialog = std::make_unique<RangeDialog>();
        MakeGrid(dialog.get());
        ASSERT_NE(grid->Grid(), nullptr);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        // With the focus on the [List] button, a later GridHasFocus() that holds proves that
        // OnList moved the focus into the grid.
        dialog->GetDlgItem(1050)->setFocus();
    }

    // The focus may sit on a child of the grid, such as a cell editor, so descendants count too.
    // Without any focus widget the answer is false.
    bool GridHasFocus() const {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && (focus == grid->Grid() || grid->Grid()->isAncestorOf(focus));
    }
};

TEST_F(AccumGridWindowTest, TheGridTakesThePlaceholdersPlaceAfterTheDescription) {
    Open();
    zereGridWnd* window = grid->Grid();
    // Looking up the control id must now give the grid window, so dialog code that knows just the
    // id reaches the grid and not the placeholder.
    EXPECT_EQ(dialog->GetDlgItem(AccumRangeGrid::kControlId), window);
    EXPECT_EQ(dialog->GetDlgItem(AccumRangeGrid::kDescriptionId)->nextInFocusChain(), window);
    ASSERT_EQ(window->GetColumnCount(), AccumRangeGrid::kColumnCount);
    const char* const captions[] = {"From Account", "To Account", "+/-", "Field", "Budget Type", "Offset"};
    for (int i = 0; i < AccumRangeGrid::kColumnCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window->ColumnAttribs(i).m_name, captions[i]);
        EXPECT_EQ(window->EditLineId(i), 1000 + i);
    }
}

TEST_F(AccumGridWindowTest, ListOpensTheChooserOfTheCurrentColumn) {
    Store(1, "101000", "201000", 0, "BAPER3", 1, 0);
    Open();
    checks.pickedAccount = "20-4000";
    checks.pickedField = kCurrentBalance;

    // No cell has been current: From, starting from nothing.
    grid->OnList();
    ASSERT_EQ(checks.listerStarts.size(), 1U);
    // The From cell holds 10-1000, but it has not been current yet, so the lister is given an
    // empty start and not that account.
    EXPECT_EQ(checks.listerStarts[0], "");
    EXPECT_EQ(Cell(0, C::kFrom), "20-4000");
    EXPECT_TRUE(GridHasFocus());

    source->OnClickCell(0, C::kTo);
    // Clicking the button would take the focus from the grid in the same way. OnList therefore has
    // to go by the last current column, not by the focus.
    dialog->GetDlgItem(1050)->setFocus();
    checks.pickedAccount = "10-1000";
    grid->OnList();
    ASSERT_EQ(checks.listerStarts.size(), 2U);
    EXPECT_EQ(checks.listerStarts[1], "20-1000") << "the lister starts at the cell's account";
    EXPECT_EQ(Cell(0, C::kTo), "10-1000");
    EXPECT_TRUE(GridHasFocus());

    source->OnClickCell(0, C::kBudgetType);
    dialog->GetDlgItem(1050)->setFocus();
    std::vector<std::string> listed;
    // Installed before OnList, which does not return until the modal dialog is closed; the
    // callback has to make the choice and close it.
    testsupport::ModalRun run([&listed](kvDialog& d) {
        auto* list = d.GetDlgItemAs<QListWidget>(BudgetTypeDlg::kIdList);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) {
            listed.push_back(list->item(i)->text().toStdString());
        }
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(d.GetWindowText(), "Select Budget Type");
        // Row 1 is Revised, while the cell still shows Original from stored type 1, so the check
        // after OnList proves that the choice was written.
        list->setCurrentRow(1);
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    grid->OnList();
    EXPECT_EQ(run.runs(), 1);
    EXPECT_EQ(listed, (std::vector<std::string>{"Original", "Revised"})) << "defined sections only, in order";
    EXPECT_EQ(Cell(0, C::kBudgetType), "Revised");
    EXPECT_TRUE(GridHasFocus());

    source->OnClickCell(0, C::kField);
    dialog->GetDlgItem(1050)->setFocus();
    grid->OnList();
    EXPECT_EQ(checks.fieldChooserRuns, 1);
    EXPECT_EQ(Cell(0, C::kField), kCurrentBalance);
    EXPECT_TRUE(GridHasFocus());
}

TEST_F(AccumGridWindowTest, ListOnTheSignOrTheOffsetOnlyBeeps) {
    Store(1, "101000", "201000", 0, "BAPER3", 1, 0);
    Open();
    // Gives an account chooser opened by mistake something to return; it would replace the 10-1000
    // in From, which the last check looks at.
    checks.pickedAccount = "20-4000";
    for (int column : {static_cast<int>(C::kSign), static_cast<int>(C::kOffset)}) {
        SCOPED_TRACE(column);
        source->OnClickCell(0, column);
        dialog->GetDlgItem(1050)->setFocus();
        const int beeps = platform::beepCount();
        grid->OnList();
        EXPECT_EQ(platform::beepCount(), beeps + 1);
        EXPECT_FALSE(GridHasFocus());
    }
    EXPECT_TRUE(checks.listerStarts.empty());
    EXPECT_EQ(checks.fieldChooserRuns, 0);
    EXPECT_EQ(Cell(0, C::kFrom), "10-1000");
}

TEST_F(AccumGridWindowTest, BudgetTypesWithNoneDefined) {
    company.database().prepare("DELETE FROM gl_budget_section").run();
    Store(1, "101000", "201000", 0, "BAPER3", 1, 0);
    Open();
    source->OnClickCell(0, C::kBudgetType);
    // Set by code to a text that no budget type supplies, so that a chooser which cleared or
    // rewrote the cell on Cancel would be noticed.
    source->ObserverSetNewValue(C::kBudgetType, "Kept", nullptr, true);
    testsupport::ModalRun run([](kvDialog& d) {
        auto* list = d.GetDlgItemAs<QListWidget>(BudgetTypeDlg::kIdList);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 0);
        EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
        // Called directly because click() does nothing on a disabled button. The dialog must guard
        // OnOK itself and not rely on the button state.
        d.OnOK(); // OK cannot choose nothing: the dialog stays open
        EXPECT_TRUE(d.IsRunning());
        // Ends the modal loop; without it OnList would not return.
        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    grid->OnList();
    EXPECT_EQ(run.runs(), 1);
    EXPECT_EQ(Cell(0, C::kBudgetType), "Kept") << "Cancel leaves the cell as it was";
}

} // namespace
