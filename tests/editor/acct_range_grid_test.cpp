/*
 * Runs the account range grid, its row and account validators and its message helpers against
 * small companies written to a temporary folder. Make writes the ledger, sets up the main frame
 * and opens a design window; MakeGrid then builds a grid on that window and keeps its data source,
 * through which the tests type, move and read cells. Make therefore has to run before MakeGrid and
 * before a validator that needs the window's GL. Results show up in three places: the cell text,
 * the first status bar pane and the message boxes that ScriptedMessageBox records.
 */
#include "editor/acct_range_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "app/zv_app.h"
#include "editor/acct_validators.h"
#include "editor/design_window.h"
#include "gl/account_keys.h"
#include "platform/core/account_key.h"
#include "platform/grid/zere_grid_wnd.h"
#include "platform/grid/zere_string_mem_data_source.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/kv_dialog.h"
#include "platform/ui/message_box_qt.h"
#include "tests/support/grid_typing.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

using G = AcctRangeGrid::Column;

// Selects the ledger that Make writes. With Prefixed an account can be full (10-1000) or base
// (1000), so tests that mix the two forms need it; with Plain there is one form.
enum class Kind {
    Prefixed, // "AA-BBBB": prefix A of 2, a base part of 4; base accounts
    Plain,    // one section of 4: no prefixes, no suffixes
};

// Lines are parted by a bare carriage return, which is turned into a line feed for display. XXXX
// is the mask of the four-digit Plain key.
constexpr const char* kTooManyDigits =
    "Incorrect account format.\rToo many digits entered.\rCorrect format is XXXX.\rReenter account.";

// A design window on a company of the kind, in a program whose main frame has the message pane.
class AcctRangeTest : public testing::Test {
protected:
    // The order matters: the ledger must be on disk before the design window opens on it, and the
    // frame with its pane is made the main window first, so that notes have a place to go.
    void Make(Kind kind) {
        testsupport::ensureApplication();
        testsupport::LedgerBuilder builder(company.folder());
        if (kind == Kind::Prefixed) {
            // Accounts 10-1000 and 20-4000 exist as full accounts, and 1000 and 4000 as base
            // accounts. Prefix 30 and base 9999 are left out, which gives the tests well-formed
            // accounts that are not found.
            builder.Key({2, 0, 0}, 4)
                .Company(1)
                .Prefix("10", "", "", "Head office")
                .Prefix("20", "", "", "Branch")
                .BaseAccount("1000", "", "Cash", 1)
                .BaseAccount("4000", "", "Sales", 7)
                .Account("10", "", "", "1000", "", "Cash", 1)
                .Account("20", "", "", "4000", "", "Sales", 7);
        } else {
            builder.Key({0, 0, 0}, 4)
                .Company(1)
                .Account("", "", "", "1000", "", "Cash", 1)
                .Account("", "", "", "2000", "", "Bank", 1)
                .Account("", "", "", "4000", "", "Sales", 7);
        }
        builder.Build();
        frame = std::make_unique<kvAppFrame>();
        frame->SetStatusBar(new kvStatusBar(1));
        app.SetMainWindow(frame.get());
        window = app.OpenDesignWindow(1020, "T", true);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->GetGlm(), nullptr);
    }
    // Goes from the user to the used: the grid first, then the dialog and the window it was built
    // on. The main window pointer is cleared last, before the frame itself is destroyed with the
    // fixture.
    void TearDown() override {
        grid.reset();
        dialog.reset();
        if (window != nullptr) {
            app.CloseDesignWindow(window);
        }
        app.SetMainWindow(nullptr);
    }

    // The dialog is null unless the test made one first. The source is fetched again on every
    // call, so Enter and Cell work on the newest grid; before the first call it is null and
    // neither may be used.
    void MakeGrid(const AcctRangeList& ranges = {}) {
        grid = std::make_unique<AcctRangeGrid>(dialog.get(), 1350, window, 1170, 1180, 1040);
        grid->Build(ranges);
        source = grid->DataSource();
    }

    // Clicks a cell, types `text` over it and leaves it with Tab.
    zereMoveResult Enter(long row, int column, const std::string& text) {
        // The result tells whether the final Tab was let through (Moved) or held back by a check
        // (Refused).
        return testsupport::type_into_cell(*source, row, column, text);
    }
    std::string Cell(long row, int column) const { return source->CellValue(row, column); }
    std::string Pane() const { return frame->StatusBar()->GetPaneText(0); }

    // Members are destroyed in reverse order, so the folder outlives the grid, the frame and the
    // app that work on its ledger.
    testsupport::TempCompany company;
    testsupport::ScriptedMessageBox boxes;
    CZVApp app;
    std::unique_ptr<kvAppFrame> frame;
    // Opened and closed by the app, not owned here. A test that closes it must set it to null, or
    // TearDown would close it again.
    DesignWindow* window = nullptr;
    std::unique_ptr<kvDialog> dialog;
    std::unique_ptr<AcctRangeGrid> grid;
    zereStringMemDataSource* source = nullptr;
};

// Status 0 accepts a row, 1 is a blank field, 2 a From above To and 3 a base account mixed with a
// full one. The accumulator validator adds 4. Both validators have to agree on the accounts, so
// each account case runs through both.
TEST_F(AcctRangeTest, RowValidatorsAsOneTable) {
    Make(Kind::Prefixed);
    // 999 to 1000 passes although 999 sorts after 1000 as plain text, so the order is not a bare
    // string comparison. AB10 and ab10 pass in both directions, so letter case does not count.
    struct Case {
        const char* from;
        const char* to;
        int status;
    };
    // "1000" is a base account here, "10-1000" a full one.
    const Case cases[] = {
        {"", "", 1},         {"10-1000", "", 1},  {"999", "1000", 0},     {"20", "10", 2},
        {"ab10", "AB10", 0}, {"AB10", "ab10", 0}, {"1000", "10-1000", 3}, {"10-1000", "20-4000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        AmountAcctRangeRowValidator amount;
        EXPECT_EQ(amount.Validate(c.from, c.to), c.status);
        AcctRangeRowValidatorClass accum;
        // The operator and field are ones that pass by themselves, so the status can come from the
        // accounts alone.
        EXPECT_EQ(accum.Validate(c.from, c.to, "+", "ACRBAL", "", ""), c.status);
    }
    struct AccumCase {
        const char* op;
        const char* field;
        const char* type;
        const char* offset;
        int status;
    };
    // ACRBAL passes with type and offset both blank. BAPER3 needs both: leaving out either one
    // gives 4. A blank operator or field gives 1.
    const AccumCase accumCases[] = {
        {"", "ACRBAL", "", "", 1},           {"+", "", "", "", 1},
        {"+", "BAPER3", "", "0", 4},         {"+", "BAPER3", "Original", "", 4},
        {"+", "BAPER3", "Original", "0", 0}, {"-", "ACRBAL", "", "", 0},
    };
    for (const AccumCase& c : accumCases) {
        SCOPED_TRACE(std::string(c.op) + "/" + c.field + "/" + c.type + "/" + c.offset);
        AcctRangeRowValidatorClass accum;
        EXPECT_EQ(accum.Validate("10-1000", "20-4000", c.op, c.field, c.type, c.offset), c.status);
    }
}

// Six calls must give five boxes. Status 3 of an account stays silent here because the account
// check shows its own format message for it, and a second box would repeat that. Status 9 is
// unknown and brings the general text.
TEST_F(AcctRangeTest, RangeMessagesKeepTheirTexts) {
    Make(Kind::Plain);
    boxes.allowUnscripted();
    show_account_error(1);
    show_account_error(3);
    show_amount_range_error(1);
    show_accum_range_error(1);
    show_accum_range_error(4);
    show_amount_range_error(9);
    ASSERT_EQ(boxes.asked().size(), 5u) << "status 3 of an account shows no box";
    EXPECT_EQ(boxes.asked()[0].text, kBlankAccountText);
    // The two blank texts differ in the spaces after the period, two for an account and one for a
    // range. Both are pinned, so the constants can't be merged.
    EXPECT_NE(std::string(kBlankAccountText).find("entry.  Click"), std::string::npos);
    EXPECT_EQ(boxes.asked()[1].text, kBlankRangeAccountText);
    EXPECT_NE(std::string(kBlankRangeAccountText).find("entry. Click"), std::string::npos);
    EXPECT_EQ(boxes.asked()[2].text, "An entry is required in this field.");
    EXPECT_EQ(boxes.asked()[3].text, kBudgetKeysText);
    EXPECT_EQ(boxes.asked()[4].text, "Unexpected error when validating acct range row.");
    for (const auto& box : boxes.asked()) {
        EXPECT_EQ(box.style & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
}

struct AccountCase {
    Kind kind;
    std::string typed;
    // 0 is found in the GL, 1 is blank, 2 is well formed but not found and 3 is badly formed. Of
    // these, 3 alone brings a box.
    int status;
    std::string after; // the text as the check leaves it
    std::string box;   // the box shown, "" for none
};

class AccountCheckTest : public AcctRangeTest, public testing::WithParamInterface<AccountCase> {};

TEST_P(AccountCheckTest, ChecksOneAccount) {
    const AccountCase& c = GetParam();
    Make(c.kind);
    boxes.allowUnscripted();
    FullOrBaseAcctValidatorClass validator(window->GetGlm());
    // Validate rewrites its argument in place, so it gets a copy and the text is compared
    // afterwards.
    std::string text = c.typed;
    EXPECT_EQ(validator.Validate(text), c.status);
    EXPECT_EQ(text, c.after);
    if (c.box.empty()) {
        EXPECT_TRUE(boxes.asked().empty()) << boxes.lastText();
    } else {
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, c.box);
        // Format messages carry the information icon, unlike the row messages, which carry the
        // exclamation icon.
        EXPECT_EQ(boxes.asked()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
    }
}

const std::string kBadFormatPrefixed =
    "Incorrect account format.\rCorrect format is XX-XXXX.\rReenter account.";
const std::string kBadFormatPlain = "Incorrect account format.\rCorrect format is XXXX.\rReenter account.";

// 101000 is split by the key into 2 and 4 digits and comes back as 10-1000; refused text comes
// back as typed. In the plain company 12345, one digit too long, gets the text about too many
// digits, while 200 digits get the general format text.
INSTANTIATE_TEST_SUITE_P(
    Companies, AccountCheckTest,
    testing::Values(
        AccountCase{Kind::Prefixed, "101000", 0, "10-1000", ""},
        AccountCase{Kind::Prefixed, "10-1000", 0, "10-1000", ""},
        AccountCase{Kind::Prefixed, "4000", 0, "4000", ""}, // a base account, through BSBASE
        AccountCase{Kind::Prefixed, "30-1000", 2, "30-1000", ""},
        AccountCase{Kind::Prefixed, "9999", 2, "9999", ""},
        AccountCase{Kind::Prefixed, "10-10000", 3, "10-10000", kBadFormatPrefixed},
        AccountCase{Kind::Prefixed, "10*1000", 3, "10*1000", kBadFormatPrefixed},
        AccountCase{Kind::Prefixed, std::string(200, '1'), 3, std::string(200, '1'), kBadFormatPrefixed},
        AccountCase{Kind::Prefixed, "", 1, "", ""}, AccountCase{Kind::Plain, "1000", 0, "1000", ""},
        AccountCase{Kind::Plain, "3000", 2, "3000", ""},
        AccountCase{Kind::Plain, "12345", 3, "12345", kTooManyDigits},
        AccountCase{Kind::Plain, "1-000", 3, "1-000", kBadFormatPlain},
        AccountCase{Kind::Plain, std::string(200, '7'), 3, std::string(200, '7'), kBadFormatPlain},
        AccountCase{Kind::Plain, "", 1, "", ""}));

TEST_F(AcctRangeTest, MessageBoxTextsBreakAtCarriageReturns) {
    Make(Kind::Plain);
    EXPECT_EQ(
        platform::messageBoxDisplayText(kTooManyDigits).toStdString(),
        "Incorrect account format.\nToo many digits entered.\nCorrect format is XXXX.\nReenter account.");
    // A carriage return followed by a line feed is one break, not two.
    EXPECT_EQ(platform::messageBoxDisplayText("a\r\nb").toStdString(), "a\nb");
}

TEST_F(AcctRangeTest, TypedAccountsAreCheckedInTheGrid) {
    Make(Kind::Prefixed);
    MakeGrid();
    boxes.allowUnscripted();
    // From of an empty row fills To.
    ASSERT_EQ(Enter(0, G::kFrom, "101000"), zereMoveResult::Moved);
    // Leaving the cell formats it, and To receives the formatted text, not the typed digits.
    EXPECT_EQ(Cell(0, G::kFrom), "10-1000");
    EXPECT_EQ(Cell(0, G::kTo), "10-1000");
    EXPECT_EQ(Pane(), "");
    // A valid account not in the GL is accepted with the note in the pane.
    ASSERT_EQ(Enter(0, G::kTo, "301000"), zereMoveResult::Moved);
    EXPECT_EQ(Cell(0, G::kTo), "30-1000");
    EXPECT_EQ(Pane(), "The To account 30-1000 does not exist. However, it is valid as an account range.");
    EXPECT_TRUE(boxes.asked().empty());
    // A bad format is refused and stays in the cell for correction.
    source->OnClickCell(1, G::kFrom);
    // No move follows, so the bad state is read while the cell is still being edited. Emptying the
    // text ends that state, as a blank cell is not a bad account.
    source->OnEditText("1*1");
    EXPECT_TRUE(grid->HasBadActiveCell());
    EXPECT_EQ(source->EditText(), "1*1");
    source->OnEditText("");
    EXPECT_FALSE(grid->HasBadActiveCell());
}

// A well-formed account missing from the GL is no reason to refuse the move, since a range may end
// on it. The note goes to the pane of the main frame, which outlives the grid, so the grid has to
// clear it.
TEST_F(AcctRangeTest, FromNotInTheGLNamesItsLabel) {
    Make(Kind::Plain);
    MakeGrid();
    boxes.allowUnscripted();
    ASSERT_EQ(Enter(0, G::kFrom, "3000"), zereMoveResult::Moved);
    EXPECT_EQ(Pane(), "The From account 3000 does not exist. However, it is valid as an account range.");
    grid.reset();
    EXPECT_EQ(Pane(), "") << "the grid clears the pane when it goes";
}

TEST_F(AcctRangeTest, ValidateRowsRefusesHalfAndBadRanges) {
    Make(Kind::Prefixed);
    struct Case {
        const char* from;
        const char* to;
        const char* box;
    };
    const Case cases[] = {
        {"10-1000", "", kBlankRangeAccountText},
        {"20", "10", kFromGreaterText},
        {"1000", "10-1000", kMixedAccountsText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        AcctRangeList ranges;
        // Flag 1 marks a range of full accounts, whose stored text has no dash: 101000 shows as
        // 10-1000. This good range fills row 0, and the case under test goes into row 1.
        ranges.push_back(std::make_unique<IOAcctRangeClass>(1, "101000", "204000"));
        MakeGrid(ranges);
        // The row is set in the data source as it stands after the user typed and moved away.
        source->SetFocus(1, G::kFrom, true);
        source->ObserverSetNewValue(G::kFrom, c.from, nullptr, true);
        source->ObserverSetNewValue(G::kTo, c.to, nullptr, true);
        source->SetFocus(0, G::kFrom, true);
        // Created after the row is set, so it records what ValidateRows shows and nothing from the
        // focus changes.
        testsupport::ScriptedMessageBox local;
        local.allowUnscripted();
        EXPECT_FALSE(grid->ValidateRows());
        ASSERT_FALSE(local.asked().empty());
        EXPECT_EQ(local.asked().back().text, c.box);
        AcctRangeList out;
        grid->GetRanges(out);
        // GetRanges leaves out a range with one blank end, and the good row must survive that. The
        // other two cases have both ends filled, and their count is not checked.
        if (std::string(c.to).empty()) {
            ASSERT_EQ(out.size(), 1u) << "the half-filled row is dropped";
            EXPECT_EQ(out[0]->GetFromAcct(), "101000");
        }
        grid.reset();
    }
}

// Typing 4000 in From also fills To, and 1000 then turns the row into 4000..1000. Both accounts
// exist, so the row check alone can refuse the move, and the focus has to stay in row 0.
TEST_F(AcctRangeTest, LeavingARowChecksItsRange) {
    Make(Kind::Plain);
    MakeGrid();
    boxes.allowUnscripted();
    ASSERT_EQ(Enter(0, G::kFrom, "4000"), zereMoveResult::Moved);
    // Tab from To leaves the row, whose range is checked.
    EXPECT_EQ(Enter(0, G::kTo, "1000"), zereMoveResult::Refused);
    EXPECT_EQ(boxes.lastText(), kFromGreaterText);
    EXPECT_EQ(source->FocusRow(), 0);
}

TEST_F(AcctRangeTest, GetRangesSortsAndIsUnchangedComparesPlaceByPlace) {
    Make(Kind::Prefixed);
    MakeGrid();
    const std::vector<std::pair<std::string, std::string>> shuffled = {{"4000", "4000"},
                                                                       {"20-4000", "20-4000"},
                                                                       {"1000", "4000"},
                                                                       {"10-1000", "20-4000"},
                                                                       {"10-100", "10-100"}};
    for (std::size_t i = 0; i < shuffled.size(); ++i) {
        source->SetFocus(static_cast<long>(i), G::kFrom, true);
        source->ObserverSetNewValue(G::kFrom, shuffled[i].first, nullptr, true);
        source->ObserverSetNewValue(G::kTo, shuffled[i].second, nullptr, true);
    }
    AcctRangeList ranges;
    grid->GetRanges(ranges);
    std::vector<std::string> got;
    for (const auto& r : ranges) {
        got.push_back(std::to_string(r->GetBaseOrFullFlag()) + ":" + r->GetFromAcct() + ".." +
                      r->GetToAcct());
    }
    // Full ranges (flag 1) come before base ranges (flag 0), and each group is ordered by From.
    // The dash is gone from the stored text, so 10-100 becomes 10100 and comes ahead of 101000.
    EXPECT_EQ(got, (std::vector<std::string>{"1:10100..10100", "1:101000..204000", "1:204000..204000",
                                             "0:1000..4000", "0:4000..4000"}));

    grid->Reload(ranges);
    EXPECT_EQ(Cell(0, G::kFrom), "10-100");
    EXPECT_EQ(Cell(3, G::kFrom), "1000") << "a base range shows as a base account";
    EXPECT_TRUE(grid->IsUnchanged(ranges));
    // After Reload row 2 holds 20-4000..20-4000. Changing one end of it to 20-4001 keeps the
    // number of ranges, so the comparison has to look at the values.
    source->SetFocus(2, G::kTo, true);
    source->ObserverSetNewValue(G::kTo, "20-4001", nullptr, true);
    EXPECT_FALSE(grid->IsUnchanged(ranges));
}

TEST_F(AcctRangeTest, IsEmptyAsOneTable) {
    Make(Kind::Plain);
    boxes.allowUnscripted();
    // Only the blank last row.
    MakeGrid();
    EXPECT_TRUE(grid->IsEmpty());
    // A filled row cleared by hand, with the blank last row below it.
    ASSERT_EQ(Enter(0, G::kFrom, "1000"), zereMoveResult::Moved);
    EXPECT_FALSE(grid->IsEmpty()) << "one filled row";
    // Both cells must be cleared, because From filled To. Going back with PreviousCell takes over
    // the empty To without leaving the row, which would start the row check.
    source->OnClickCell(0, G::kFrom);
    source->OnEditText("");
    source->OnMove(zereMove::NextCell);
    source->OnEditText("");
    source->OnMove(zereMove::PreviousCell);
    EXPECT_TRUE(source->IsRowBlank(0));
    EXPECT_TRUE(grid->IsEmpty());
    // An emptied row still counts as a row, so IsEmpty can't go by the number of rows.
    EXPECT_EQ(source->TotalRows(true), 2) << "the emptied row and the blank last row";
    AcctRangeList ranges;
    grid->GetRanges(ranges);
    EXPECT_TRUE(ranges.empty());
}

// The form of the start text decides the mode. An empty start has no form, so the account key
// decides: base accounts with prefixes, full accounts without.
TEST_F(AcctRangeTest, ListModeFollowsTheStartOrThePrefixes) {
    Make(Kind::Prefixed);
    EXPECT_EQ(AcctListDlg::ModeFor("1000"), AcctListDlg::kBaseAccounts);
    EXPECT_EQ(AcctListDlg::ModeFor("10-1000"), AcctListDlg::kFullAccounts);
    EXPECT_EQ(AcctListDlg::ModeFor(""), AcctListDlg::kBaseAccounts) << "a company with prefixes";
    app.CloseDesignWindow(window);
    window = nullptr;
}

TEST_F(AcctRangeTest, ListModeOfAnEmptyStartWithoutPrefixesIsFull) {
    Make(Kind::Plain);
    EXPECT_EQ(AcctListDlg::ModeFor(""), AcctListDlg::kFullAccounts);
}

// A list request that brings back nothing must leave both cells alone. To holds 1000 because From
// filled it.
TEST_F(AcctRangeTest, WithoutTheListerTheListButtonDoesNothing) {
    Make(Kind::Plain);
    MakeGrid();
    boxes.allowUnscripted();
    ASSERT_EQ(Enter(0, G::kFrom, "1000"), zereMoveResult::Moved);
    grid->OnList();
    EXPECT_EQ(Cell(0, G::kFrom), "1000");
    EXPECT_EQ(Cell(0, G::kTo), "1000");
    EXPECT_TRUE(boxes.asked().empty());
}

// A small dialog with the grid's custom control, 300 pixels wide.
class GridDialog : public kvDialog {
public:
    GridDialog() : kvDialog(1040, nullptr) {
        resize(400, 200);
        // The id is the one MakeGrid passes to the grid. The dialog is the widget's Qt parent and
        // deletes it.
        AddControl(1350, new QWidget(this))->setGeometry(10, 10, 300, 120);
    }
};

TEST_F(AcctRangeTest, ColumnWidthsFollowTheControl) {
    Make(Kind::Plain);
    // Has to be set before MakeGrid, which hands the dialog to the grid's constructor.
    dialog = std::make_unique<GridDialog>();
    MakeGrid();
    ASSERT_NE(grid->Grid(), nullptr);
    ASSERT_EQ(grid->Grid()->GetColumnCount(), 2);
    EXPECT_EQ(grid->Grid()->ColumnAttribs(0).m_name, kFromAccountColumn);
    EXPECT_EQ(grid->Grid()->ColumnAttribs(1).m_name, kToAccountColumn);
    EXPECT_EQ(grid->Grid()->ColumnAttribs(0).m_width, 88);
    EXPECT_EQ(grid->Grid()->ColumnAttribs(1).m_width, 88);
    // With no control to measure, the width falls back to a fixed 85.
    EXPECT_EQ(AcctRangeGrid::ColumnWidth(nullptr), 85);
}

} // namespace
