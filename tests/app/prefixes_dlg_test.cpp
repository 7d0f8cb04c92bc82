/*
 * Runs the whole prefix dialog as a user would, with real clicks and keys, and checks its
 * controls, its grid, its boxes, the status line and what reaches the group. Run() opens the
 * dialog modally on a group and calls the test's script once the window is active; the script ends
 * with OK or Cancel, which lets DoModal return the answer. Groups come from make_group(), and
 * rows_of() reads the cells back while the dialog is open. The fixture supplies the main frame
 * whose status bar shows the row's sentence.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/prefix_list_dlg.h"
#include "app/prefixes_dlg.h"
#include "engine/bfit_list_ctrl.h"
#include "model/prefix_grp.h"
#include "platform/core/app_context.h"
#include "platform/core/message_box.h"
#include "platform/core/preferences.h"
#include "platform/grid/zere_grid_wnd.h"
#include "platform/ui/kv_app_frame.h"
#include "tests/app/prefix_fixture.h"
#include "tests/support/modal_run.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"

namespace {

using prefixdlgtest::LedgerSpec;
using prefixdlgtest::PrefixDlgLedger;
using Rows = std::vector<std::vector<std::string>>;

// Positions in the data source, which also index the cell texts in Rows. The grid may order its
// columns differently, so a grid column is always got through ViewColumn().
constexpr int kPartner = PrefixesDlg::kPartnerPos;
constexpr int kA = PrefixesDlg::kAPos;
constexpr int kB = PrefixesDlg::kBPos;
constexpr int kC = PrefixesDlg::kCPos;

const char* const kNoPrefix = "There must be at least one prefix.";
const char* const kPartnerInfo =
    "Partner information must be entered on each row when Partner statement is checked.";
const char* const kSingleQuestion =
    "Choosing \"single\" will change all \"one each\" entries to \"consol\".  Are you "
    "sure you want to change the consolidation option?";

// A ledger of `levels` prefix levels: A 01 with B 10 and 20 (C 20 under 01-10 with three levels),
// A 02 with B 10, and A 03 with nothing under it; with partners 5 and 7 sharing in the company
// when `partners` is set.
LedgerSpec ledger_spec(int levels, bool partners) {
    LedgerSpec spec;
    spec.levels = levels;
    if (levels == 1) {
        spec.prefixes = {"01", "02"};
    } else if (levels == 2) {
        spec.prefixes = {"0110", "0120", "0210"};
    } else {
        // Two characters per level: "012030" is A 01, B 20, C 30. Under A 02 there is only B 10,
        // so a row with 02 and 20 names a prefix the ledger does not have.
        spec.prefixes = {"011020", "012030", "021040"};
    }
    // Captured by value, because the function object is kept in the spec and runs after this
    // function has returned.
    spec.more = [partners](testsupport::LedgerBuilder& b) {
        b.Prefix("03", "", "", "Desc 03");
        if (partners) {
            b.Partner(5, "Five").Partner(7, "Seven");
            b.Share("", 1, 5, 50000000).Share("", 2, 7, 50000000);
        }
    };
    return spec;
}

// A custom group named "Branches" with the rows given as cell texts (partner, A, B, C).
PrefixGrp make_group(const Rows& rows, bool single, bool partnerStatement) {
    PrefixGrp group;
    group.SetPrefixGrpName("Branches");
    group.SetSelectionCriteria(PrefixGrp::CustomPrefixGroup);
    group.SetConsolidationOpt(single ? PrefixGrp::ConsolidateStatements : PrefixGrp::SeparateStatements);
    // Must come before the converter is made: the dialog reads the flag from the group when it is
    // constructed, and with the flag clear RowToPrefixItem would drop the partner texts.
    group.SetPartnershipFlag(partnerStatement);
    // This dialog is not shown. It serves only to turn cell texts into records by the same rules
    // that apply to typed rows.
    PrefixesDlg converter(nullptr, PrefixesDlg::kTemplateId, &group, nullptr);
    for (const auto& row : rows) {
        std::vector<std::string> cells = row;
        // Missing cells become "", so a row may be given short: {"", "10"} is no partner, A 10,
        // and empty B and C.
        cells.resize(4);
        group.m_prefixes.push_back(
            converter.RowToPrefixItem(cells[kA], cells[kB], cells[kC], cells[kPartner]));
    }
    return group;
}

// The data source's saved rows without the blank line for a new row.
Rows rows_of(const PrefixesDlg& dialog) {
    Rows rows;
    const zereStringMemDataSource& source = *dialog.DataSource();
    // The argument false leaves out the blank line, so a new group gives no rows here.
    for (long row = 0; row < source.TotalRows(false); ++row) {
        std::vector<std::string> cells;
        cells.reserve(static_cast<std::size_t>(source.ColumnCount()));
        // Goes over all columns of the source, shown or not. With the box clear a row still starts
        // with its partner cell, as in {"", "01", "10"}.
        for (int column = 0; column < source.ColumnCount(); ++column) {
            cells.push_back(source.CellValue(row, column));
        }
        rows.push_back(cells);
    }
    return rows;
}

// Sends a real mouse click, so the button takes the focus and the grid loses it, as it would for a
// user. Qt passes no mouse events to a disabled button.
void click(kvDialog& dialog, int id) {
    QTest::mouseClick(dialog.GetDlgItem(id), Qt::LeftButton);
}

// A mouse click on a cell of the grid (the data source's row and column).
void click_cell(PrefixesDlg& dialog, long row, int column) {
    zereGridWnd* grid = dialog.Grid();
    // visualRect() answers in coordinates of the viewport, which is why the click goes to the
    // viewport and not to the grid.
    const QRect cell =
        grid->visualRect(grid->model()->index(static_cast<int>(row), grid->ViewColumn(column)));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Types into the current cell of the grid, which has the focus.
void type(PrefixesDlg& dialog, const char* text) {
    QLineEdit* editor = dialog.Grid()->CurrentEditor();
    // A failed ASSERT leaves only this helper; the calling script goes on.
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text);
}

// Sends one key to the current cell's editor, for keys that stand for a movement and not for text.
void key(PrefixesDlg& dialog, Qt::Key k) {
    QLineEdit* editor = dialog.Grid()->CurrentEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, k);
}

// Gives each test an application with a main window and a one-pane status bar, the place where the
// dialog writes its sentence.
class PrefixesDialog : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureApplication();
        // Made here and not as a plain member, since a widget may be created only after
        // ensureApplication().
        frame = std::make_unique<kvAppFrame>();
        frame->SetStatusBar(new kvStatusBar(1, frame.get()));
        app.SetMainWindow(frame.get());
    }
    void TearDown() override {
        // The application is told first, so that it does not hold a pointer to a frame that is
        // already gone.
        app.SetMainWindow(nullptr);
        frame.reset();
    }

    // Can be read after the dialog has ended too, as the frame belongs to the fixture.
    std::string Pane() const { return frame->StatusBar()->GetPaneText(0); }

    // Runs the dialog on `group` with `script` (after the dialog is active); answers DoModal's answer.
    int Run(PrefixGrp& group, const PrefixDlgLedger& ledger, const std::function<void(PrefixesDlg&)>& script,
            bool* changed = nullptr) {
        PrefixesDlg dialog(nullptr, PrefixesDlg::kTemplateId, &group, ledger.Glm());
        // Set up before DoModal(), which blocks until the dialog ends; the script runs inside that
        // call.
        testsupport::ModalRun run([&](kvDialog& d) {
            d.activateWindow();
            // Without an active window the clicks of a script would not move the focus, and much
            // of the dialog's behaviour hangs on focus changes.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            script(static_cast<PrefixesDlg&>(d));
        });
        const int answer = dialog.DoModal();
        // Read here because the dialog is destroyed when this function returns.
        if (changed != nullptr) {
            *changed = dialog.GetChanged();
        }
        return answer;
    }

    // Declared before the frame, so it is destroyed after it.
    kvApplication app{"zv"};
    std::unique_ptr<kvAppFrame> frame;
};

TEST_F(PrefixesDialog, ANewGroupHasOneBlankRowAndOkWantsAPrefix) {
    PrefixDlgLedger ledger(ledger_spec(2, true));
    PrefixGrp group = make_group({}, true, false);
    const int answer = Run(group, ledger, [](PrefixesDlg& d) {
        EXPECT_EQ(d.GetWindowText(), "Enter Prefixes for Prefix Group Branches");
        // With true the blank line counts, with false only saved rows do: one line to type in, but
        // nothing stored yet.
        EXPECT_EQ(d.DataSource()->TotalRows(true), 1);
        EXPECT_EQ(d.DataSource()->TotalRows(false), 0);
        EXPECT_EQ(d.DataSource()->ColumnNames(),
                  (std::vector<std::string>{"Partner", "Division", "Department"}));
        testsupport::ScriptedMessageBox boxes;
        boxes.answer(IDOK);
        click(d, IDOK);
        ASSERT_EQ(boxes.asked().size(), 1U);
        EXPECT_EQ(boxes.lastText(), kNoPrefix);
        EXPECT_EQ(boxes.asked().front().style, MB_OK | MB_ICONINFORMATION);
        // The refusal leaves the dialog open, so the script still has to end it with Cancel.
        EXPECT_TRUE(d.IsRunning());
        click(d, IDCANCEL);
    });
    EXPECT_EQ(answer, IDCANCEL);
}

// What shows for each shape of ledger: the partner controls, the keyword buttons, the columns and
// their widths (244 shared by the levels and the partner column, less 1), the edit lines' ids.
TEST_F(PrefixesDialog, ControlsAndColumnsFollowTheLedger) {
    // The widths follow from 244 / columns - 1 in whole numbers: one level alone gives 243, one
    // level with partners or two without give 121, and three with partners give 244 / 4 - 1 = 60.
    // One level without partners has no keyword buttons, since a keyword in A needs a partner.
    struct Case {
        int levels;
        bool partners;
        bool partnerControls;
        bool keywordButtons;
        std::vector<std::string> live;
        int width;
    };
    const std::vector<Case> cases = {
        {1, false, false, false, {"Division"}, 243},
        {1, true, true, true, {"Division"}, 121},
        {2, false, false, true, {"Division", "Department"}, 121},
        {3, true, true, true, {"Division", "Department", "Location"}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + (c.partners ? " levels with partners" : " levels"));
        PrefixDlgLedger ledger(ledger_spec(c.levels, c.partners));
        // Partner statement is clear in this group. The Partner column is therefore not among the
        // live ones, even where the ledger has partners and the widths allow for it.
        PrefixGrp group = make_group({}, true, false);
        Run(group, ledger, [&](PrefixesDlg& d) {
            EXPECT_EQ(d.GetDlgItem(PrefixesDlg::kIdPartnerBox)->isVisible(), c.partnerControls);
            EXPECT_EQ(d.GetDlgItem(PrefixesDlg::kIdNotApplicable)->isVisible(), c.partnerControls);
            if (c.partners) {
                // The button is visible but waits for the Partner column to take the focus.
                EXPECT_FALSE(d.GetDlgItem(PrefixesDlg::kIdNotApplicable)->isEnabled());
            }
            EXPECT_EQ(d.GetDlgItem(PrefixesDlg::kIdConsolidate)->isVisible(), c.keywordButtons);
            EXPECT_EQ(d.GetDlgItem(PrefixesDlg::kIdOneEach)->isVisible(), c.keywordButtons);
            // No cell has had the focus yet, so neither keyword has a place to go.
            EXPECT_FALSE(d.GetDlgItem(PrefixesDlg::kIdConsolidate)->isEnabled());
            EXPECT_FALSE(d.GetDlgItem(PrefixesDlg::kIdOneEach)->isEnabled());
            EXPECT_FALSE(d.GetDlgItem(IDHELP)->isEnabled());
            std::vector<std::string> live;
            const zereStringMemDataSource& source = *d.DataSource();
            for (int column = 0; column < source.ColumnCount(); ++column) {
                if (source.IsLive(column)) {
                    live.push_back(source.ColumnNames()[static_cast<std::size_t>(column)]);
                }
            }
            EXPECT_EQ(live, c.live);
            zereGridWnd& grid = *d.Grid();
            // The grid has a column for the partner and for each level in every case; a column not
            // in use is hidden, not left out.
            ASSERT_EQ(grid.GetColumnCount(), 1 + std::max(c.levels, 1));
            for (int column = 0; column < grid.GetColumnCount(); ++column) {
                EXPECT_EQ(grid.ColumnAttribs(column).m_width, c.width);
                EXPECT_EQ(grid.ColumnAttribs(column).m_minimumWidth, 50);
                // The id goes with the data column, so it stays with its column when the grid
                // shows the columns in another order.
                EXPECT_EQ(grid.EditLineId(column), 1000 + grid.DataColumn(column));
            }
            click(d, IDCANCEL);
        });
    }
}

// The keyword buttons as the cell that takes the focus allows them: Consolidate and One each (never
// in Single) by the column and, in B and C, by whether the GL has prefixes under the row's values;
// N/A only in the Partner column.
TEST_F(PrefixesDialog, KeywordButtonsFollowTheCellThatTakesTheFocus) {
    PrefixDlgLedger ledger(ledger_spec(3, true));
    // a and b are the values of the row, and they decide only for B and C. The Partner cases all
    // have the box checked, because the column is hidden otherwise. With the box clear, A allows
    // no keyword at all, in line with the rule that a keyword there needs a partner.
    struct Case {
        int column;
        bool single;
        bool box;
        const char* a;
        const char* b;
        bool consolidate;
        bool oneEach;
        bool notApplicable;
    };
    const std::vector<Case> cases = {
        {kPartner, false, true, "01", "10", true, true, true},
        {kPartner, true, true, "01", "10", true, false, true},
        {kA, false, true, "01", "10", true, true, false},
        {kA, true, true, "01", "10", true, false, false},
        {kA, false, false, "01", "10", false, false, false},
        {kB, false, false, "01", "10", true, true, false},   // 01 has B prefixes
        {kB, true, false, "01", "10", true, false, false},   // Single
        {kB, false, false, "03", "", false, false, false},   // 03 has none
        {kB, false, true, "consol", "", true, true, false},  // a keyword, not a value
        {kC, false, false, "01", "10", true, true, false},   // 01-10 has C prefixes
        {kC, false, false, "02", "20", false, false, false}, // 02-20 has none
        {kC, false, false, "02", "one each", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column) + " A " + c.a + " B " + c.b +
                     (c.single ? " single" : "") + (c.box ? " box" : ""));
        PrefixGrp group = make_group({{"5", c.a, c.b, "20"}}, c.single, c.box);
        Run(group, ledger, [&](PrefixesDlg& d) {
            // Moves the focus out of the grid first, so that the click below makes the cell take
            // it afresh and the buttons are set for that cell.
            d.GetDlgItem(IDCANCEL)->setFocus();
            click_cell(d, 0, c.column);
            // Stops the case if the click landed elsewhere; the button states would then describe
            // another cell.
            ASSERT_EQ(d.DataSource()->FocusColumn(), c.column);
            EXPECT_EQ(d.GetDlgItem(PrefixesDlg::kIdConsolidate)->isEnabled(), c.consolidate);
            EXPECT_EQ(d.GetDlgItem(PrefixesDlg::kIdOneEach)->isEnabled(), c.oneEach);
            EXPECT_EQ(d.GetDlgItem(PrefixesDlg::kIdNotApplicable)->isEnabled(), c.notApplicable);
            click(d, IDCANCEL);
        });
    }
}

// Single while rows hold "one each": No keeps Separate and the cells, Yes makes every "one each"
// "consol". The Partner and A cells are searched only while the box is checked; with no "one
// each" Single is taken without a question.
TEST_F(PrefixesDialog, SingleAsksBeforeChangingOneEachToConsol) {
    PrefixDlgLedger ledger(ledger_spec(2, true));
    // The second row holds "one each" in all three columns and the third only in B, so the
    // conversion is checked cell by cell and the other values must survive it.
    const Rows rows = {{"5", "01", "10"}, {"one each", "one each", "one each"}, {"consol", "02", "one each"}};
    const Rows converted = {{"5", "01", "10"}, {"consol", "consol", "consol"}, {"consol", "02", "consol"}};
    struct Case {
        const char* what;
        Rows rows;
        bool box;
        int answer; // 0: no question
        Rows after;
        bool single;
    };
    // In the last case "one each" stands only in A while the box is clear. It is not searched
    // there, so no question comes and the text stays even though Single is taken.
    const std::vector<Case> cases = {
        {"answered No", rows, true, IDNO, rows, false},
        {"answered Yes", rows, true, IDYES, converted, true},
        {"no one each",
         {{"5", "01", "10"}, {"7", "consol", "consol"}},
         true,
         0,
         {{"5", "01", "10"}, {"7", "consol", "consol"}},
         true},
        {"one each only in A, box clear",
         {{"", "01", "10"}, {"", "one each", "10"}},
         false,
         0,
         {{"", "01", "10"}, {"", "one each", "10"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrefixGrp group = make_group(c.rows, false, c.box);
        Run(group, ledger, [&](PrefixesDlg& d) {
            testsupport::ScriptedMessageBox boxes;
            // An answer is queued only where a question is expected.
            if (c.answer != 0) {
                boxes.answer(c.answer);
            }
            click(d, PrefixesDlg::kIdSingle);
            if (c.answer != 0) {
                ASSERT_EQ(boxes.asked().size(), 1U);
                EXPECT_EQ(boxes.lastText(), kSingleQuestion);
                // MB_DEFBUTTON2 makes No the default, so pressing Enter by habit does not rewrite
                // the rows.
                EXPECT_EQ(boxes.asked().front().style, MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2);
            } else {
                EXPECT_TRUE(boxes.asked().empty());
            }
            std::vector<std::vector<std::string>> after = rows_of(d);
            EXPECT_EQ(after, c.after);
            // The click has already marked Single, so after No the dialog must move the mark back.
            // Buttons and stored mode are both checked, because they could come apart.
            EXPECT_EQ(d.IsDlgButtonChecked(PrefixesDlg::kIdSingle), c.single ? 1 : 0);
            EXPECT_EQ(d.IsDlgButtonChecked(PrefixesDlg::kIdSeparate), c.single ? 0 : 1);
            EXPECT_EQ(d.GetStatementMode(), c.single ? PrefixesDlg::kSingle : PrefixesDlg::kSeparate);
            click(d, IDCANCEL);
        });
    }
}

// An A keyword is allowed only with a partner, so the box cannot be cleared while the second row
// holds "consol" in A. The test then removes the keyword and clears the box.
TEST_F(PrefixesDialog, ThePartnerBoxStaysWhileAHoldsAKeyword) {
    PrefixDlgLedger ledger(ledger_spec(2, true));
    PrefixGrp group = make_group({{"5", "01", "10"}, {"7", "consol", "consol"}}, true, true);
    Run(group, ledger, [](PrefixesDlg& d) {
        testsupport::ScriptedMessageBox boxes;
        boxes.answer(IDOK);
        click(d, PrefixesDlg::kIdPartnerBox);
        EXPECT_EQ(boxes.lastText(),
                  "Division may not be \"consol\" or \"one each\" unless Partners are used.");
        // The click itself unchecks the box; finding it checked shows that the dialog put the mark
        // back after the refusal.
        EXPECT_EQ(d.IsDlgButtonChecked(PrefixesDlg::kIdPartnerBox), 1);
        EXPECT_TRUE(d.GetPartnerStatement());
        zereGridWnd& grid = *d.Grid();
        EXPECT_TRUE(d.DataSource()->IsLive(kPartner));
        EXPECT_FALSE(grid.isColumnHidden(grid.ViewColumn(kPartner)));
        // The column is not only visible but still stands in front of A.
        EXPECT_LT(grid.ViewColumn(kPartner), grid.ViewColumn(kA));

        // Without the keyword the box clears and the Partner column goes.
        d.GetDlgItem(IDCANCEL)->setFocus();
        click_cell(d, 1, kA);
        // Writes into the row made current by the click, the second one; the call names only the
        // column. B is replaced as well, since "consol" there would not be one of the prefixes
        // under 02.
        d.DataSource()->ObserverSetNewValue(kA, "02");
        d.DataSource()->ObserverSetNewValue(kB, "10");
        click(d, PrefixesDlg::kIdPartnerBox);
        // Still the one box from before: this time the click was accepted without a message.
        EXPECT_EQ(boxes.asked().size(), 1U);
        EXPECT_EQ(d.IsDlgButtonChecked(PrefixesDlg::kIdPartnerBox), 0);
        EXPECT_FALSE(d.DataSource()->IsLive(kPartner));
        EXPECT_TRUE(grid.isColumnHidden(grid.ViewColumn(kPartner)));
        click(d, IDCANCEL);
    });
}

// Rows at level A 10 and 9 (stored: a key of two characters cannot hold 9 as a GL prefix), then A1
// and 10 again typed: sorted without the duplicate when the preference asks for it, as entered
// otherwise.
TEST_F(PrefixesDialog, TheSortPreferenceOrdersTheStoredRows) {
    LedgerSpec spec = ledger_spec(1, false);
    spec.prefixes = {"10", "A1"};
    PrefixDlgLedger ledger(spec);
    struct Case {
        const char* preference;
        std::vector<std::string> stored;
    };
    // Numbers go before letters and 9 before 10, which a plain comparison of texts would reverse.
    // With "No" the rows stay as entered, the second 10 included.
    const std::vector<Case> cases = {{"Yes", {"9", "10", "A1"}}, {"No", {"10", "9", "A1", "10"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preference);
        // Written before the dialog is made, for each case anew, so the result does not depend on
        // what was set earlier.
        ASSERT_EQ(
            xpref_put_value(1, "zv\\Setup Prefix Groups", "Sort Prefix Groups", 0, std::string(c.preference)),
            0);
        PrefixGrp group = make_group({{"", "10"}, {"", "9"}}, true, false);
        bool changed = false;
        const int answer = Run(
            group, ledger,
            [](PrefixesDlg& d) {
                // Rows 0 and 1 are the stored 10 and 9, so row 2 is the blank line for a new row.
                d.DataSource()->SetFocus(2, kA);
                d.Grid()->SetFocus();
                type(d, "A1");
                // Leaves the finished row and goes on to the next blank line, where the second 10
                // is typed.
                key(d, Qt::Key_Down);
                type(d, "10");
                // The last 10 is still in its editor at this point. It must be taken over before
                // the rows are stored, or the "No" case would end with three rows.
                click(d, IDOK);
            },
            &changed);
        EXPECT_EQ(answer, IDOK);
        EXPECT_TRUE(changed);
        std::vector<std::string> stored;
        for (const PrefixIOItem& item : group.m_prefixes) {
            stored.push_back(item.GetPrefixA());
        }
        EXPECT_EQ(stored, c.stored);
    }
}

// OK stores the mode and the rows and tells whether anything changed; Cancel stores nothing.
TEST_F(PrefixesDialog, OkStoresAndTellsWhetherAnythingChanged) {
    PrefixDlgLedger ledger(ledger_spec(2, true));
    const Rows rows = {{"", "01", "10"}, {"", "02", "10"}};
    // edit is what the script does before it clicks end; changed and consolidation are what is
    // expected afterwards.
    struct Case {
        const char* what;
        bool single;
        std::function<void(PrefixesDlg&)> edit;
        int end;
        bool changed;
        short consolidation;
    };
    // Changing the mode alone counts as a change, with the rows untouched. The "Single" case needs
    // no scripted answer, as no row holds "one each". The last case both changes the mode and
    // deletes a row, so Cancel has two things to discard.
    const std::vector<Case> cases = {
        {"OK at once", true, [](PrefixesDlg&) {}, IDOK, false, PrefixGrp::ConsolidateStatements},
        {"Separate", true, [](PrefixesDlg& d) { click(d, PrefixesDlg::kIdSeparate); }, IDOK, true,
         PrefixGrp::SeparateStatements},
        {"Single", false, [](PrefixesDlg& d) { click(d, PrefixesDlg::kIdSingle); }, IDOK, true,
         PrefixGrp::ConsolidateStatements},
        {"Cancel after edits", true,
         [](PrefixesDlg& d) {
             click(d, PrefixesDlg::kIdSeparate);
             d.GetDlgItem(IDCANCEL)->setFocus();
             click_cell(d, 1, kB);
             click(d, PrefixesDlg::kIdDelete);
         },
         IDCANCEL, false, PrefixGrp::ConsolidateStatements},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrefixGrp group = make_group(rows, c.single, false);
        // A full copy to compare with, because the dialog works on the group itself through a
        // pointer.
        const PrefixGrp before = group;
        // Starts as true, so the expected false must really come from the dialog.
        bool changed = true;
        const int answer = Run(
            group, ledger,
            [&](PrefixesDlg& d) {
                c.edit(d);
                click(d, c.end);
            },
            &changed);
        EXPECT_EQ(answer, c.end);
        EXPECT_EQ(changed, c.changed);
        // Holds for all cases: the ones that end with OK leave the rows alone, and the deletion in
        // the last one must not get through.
        EXPECT_EQ(group.m_prefixes, before.m_prefixes);
        EXPECT_EQ(group.GetConsolidationOpt(),
                  c.end == IDOK ? c.consolidation : before.GetConsolidationOpt());
    }
}

TEST_F(PrefixesDialog, TheButtonsPutKeywordsListValuesAndDeleteRows) {
    PrefixDlgLedger ledger(ledger_spec(2, true));
    // Shared by all the runs below. Each of them ends with Cancel, so each starts again from these
    // two rows.
    PrefixGrp group = make_group({{"5", "01", "10"}, {"7", "02", "10"}}, false, true);

    // No cell has been current: Consolidate beeps and changes nothing.
    Run(group, ledger, [](PrefixesDlg& d) {
        ASSERT_FALSE(d.DataSource()->HasActiveCell());
        const Rows before = rows_of(d);
        // The button is disabled until a cell allows it. Enabling it by hand lets the click
        // through, to show that the handler copes without a current cell.
        d.EnableDlgItem(PrefixesDlg::kIdConsolidate, true);
        // The counter runs on for the whole process, so only the difference is compared.
        const int beeps = platform::beepCount();
        click(d, PrefixesDlg::kIdConsolidate);
        EXPECT_EQ(platform::beepCount(), beeps + 1);
        EXPECT_EQ(rows_of(d), before);
        click(d, IDCANCEL);
    });

    // Consolidate after the A cell was current; the click took the focus from the grid.
    Run(group, ledger, [](PrefixesDlg& d) {
        d.GetDlgItem(IDCANCEL)->setFocus();
        click_cell(d, 0, kA);
        QWidget* consolidate = d.GetDlgItem(PrefixesDlg::kIdConsolidate);
        ASSERT_TRUE(consolidate->isEnabled());
        // Press and release are sent apart so that the focus can be checked in between. By the
        // time the button acts the grid has lost the focus, and the keyword must still go to the
        // cell that was current last.
        QTest::mousePress(consolidate, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), consolidate);
        QTest::mouseRelease(consolidate, Qt::LeftButton);
        EXPECT_EQ(d.DataSource()->CellValue(0, kA), "consol");
        EXPECT_EQ(d.DataSource()->CellValue(1, kA), "02");
        click(d, IDCANCEL);
    });

    // List... in the B column lists the B prefixes under the row's A and puts the chosen one there.
    {
        // Built here and not through Run(), because two dialogs open in turn and each needs its
        // own script.
        PrefixesDlg dialog(nullptr, PrefixesDlg::kTemplateId, &group, ledger.Glm());
        std::vector<std::string> listed;
        testsupport::ModalRun run({
            [&](kvDialog& d) {
                auto& prefixes = static_cast<PrefixesDlg&>(d);
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                d.GetDlgItem(IDCANCEL)->setFocus();
                click_cell(prefixes, 0, kB);
                // Blocks until the chooser is closed: the second script runs inside this click,
                // and the next line sees what was chosen.
                click(d, PrefixesDlg::kIdList);
                EXPECT_EQ(prefixes.DataSource()->CellValue(0, kB), "20");
                click(d, IDCANCEL);
            },
            [&](kvDialog& d) {
                auto& chooser = static_cast<PrefixListDlg&>(d);
                for (int row = 0; row < chooser.List()->topLevelItemCount(); ++row) {
                    listed.push_back(chooser.List()->RowName(row));
                }
                // Row 1 is "01-20". The list shows whole prefixes, but the cell gets only its B
                // part, "20".
                chooser.List()->SelectRow(1);
                click(d, IDOK);
            },
        });
        dialog.DoModal();
        EXPECT_EQ(listed, (std::vector<std::string>{"01-10", "01-20"}));
        // Both scripts must have run; one left over would mean that the chooser did not open.
        EXPECT_EQ(run.scriptsLeft(), 0U);
    }

    // Delete removes the focus row.
    Run(group, ledger, [](PrefixesDlg& d) {
        d.GetDlgItem(IDCANCEL)->setFocus();
        click_cell(d, 1, kA);
        click(d, PrefixesDlg::kIdDelete);
        // The first row is also free of "consol" and "20" from the earlier runs, which were
        // cancelled.
        EXPECT_EQ(rows_of(d), (Rows{{"5", "01", "10"}}));
        click(d, IDCANCEL);
    });
}

// The message pane shows the focus row's sentence while every shown cell holds a value; it is
// empty otherwise, and once the dialog is gone.
TEST_F(PrefixesDialog, TheStatusLineDescribesTheFocusRow) {
    PrefixDlgLedger ledger(ledger_spec(2, true));
    // The first two rows are complete and the third lacks its B, so moving between them shows both
    // a sentence and an empty pane.
    PrefixGrp group = make_group({{"5", "01", "10"}, {"one each", "02", "10"}, {"5", "01", ""}}, false, true);
    Run(group, ledger, [this](PrefixesDlg& d) {
        d.GetDlgItem(IDCANCEL)->setFocus();
        click_cell(d, 0, kB);
        EXPECT_EQ(Pane(), "Print one statement for Partner 5, prefix 01-10");
        click_cell(d, 1, kA);
        EXPECT_EQ(Pane(), "Print one statement for each Partner for prefix 02-10");
        click_cell(d, 2, kA);
        EXPECT_EQ(Pane(), "") << "B is empty";
        click_cell(d, 2, kB);
        type(d, "20");
        // Going to another cell of the same row takes over the typed 20; the row is now complete
        // and its sentence appears.
        click_cell(d, 2, kA);
        EXPECT_EQ(Pane(), "Print one statement for Partner 5, prefix 01-20");
        click(d, IDCANCEL);
    });
    // The frame outlives the dialog, so a sentence left behind would still be visible here.
    EXPECT_EQ(Pane(), "");
}

TEST_F(PrefixesDialog, WithThePartnerBoxEveryRowNeedsItsPartner) {
    PrefixDlgLedger ledger(ledger_spec(2, true));
    // The first row has a partner and the second has none. One row without a partner is enough for
    // OK to be refused, even though its prefix 02-10 is valid.
    PrefixGrp group = make_group({{"5", "01", "10"}, {"", "02", "10"}}, false, true);
    const int answer = Run(group, ledger, [](PrefixesDlg& d) {
        testsupport::ScriptedMessageBox boxes;
        boxes.answer(IDOK);
        click(d, IDOK);
        EXPECT_EQ(boxes.lastText(), kPartnerInfo);
        // As with an empty group, the refused OK keeps the dialog open, and Cancel is what ends
        // it.
        EXPECT_TRUE(d.IsRunning());
        click(d, IDCANCEL);
    });
    EXPECT_EQ(answer, IDCANCEL);
}

} // namespace
