/*
 * Drives the statement group dialog as a user would and checks what it shows, which boxes it asks
 * and which group files are on disk afterwards. A test builds a company folder, queues answers for
 * the message boxes, and hands over scripts that run when dialogs open: the first belongs to the
 * set-up dialog, the later ones to the dialogs its buttons or a typed name open. Those later
 * scripts run inside the click or key that opened their dialog, so the lines after that click
 * already see the result. The scripts must therefore stand in the order in which the dialogs open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/copy_stmt_grp_dlg.h"
#include "app/edit_stmt_grp_dlg.h"
#include "app/set_up_stmt_grps_dlg.h"
#include "app/setup_stmt_grps_task.h"
#include "app/stmt_grp_design_list.h"
#include "platform/core/kv_main_app.h"
#include "platform/core/shared_file.h"
#include "platform/ui/kv_app_frame.h"
#include "tests/app/stmt_grp_fixture.h"

namespace {

using namespace stmtgrptest;
using Dlg = SetUpStmtGrpsDlg;

// The box text ends with the name that could not be written, so the tests append the name they
// tried.
constexpr const char* kWriteFailed = "Unable to open the file to write out the statement group ";

// The texts of the boxes shown.
Names texts(const testsupport::ScriptedMessageBox& boxes) {
    Names shown;
    for (const platform::MessageBoxRequest& request : boxes.asked()) {
        shown.push_back(request.text);
    }
    return shown;
}

// Runs "Set Up Statement Groups" (parentless) through the scripts: the first for the dialog itself,
// the others for the dialogs it opens, in order.
int run_set_up(std::vector<Script> scripts) {
    // The run has to exist before DoModal, which returns only once a script has closed the dialog.
    // A script left over afterwards means that a click opened fewer dialogs than the test planned
    // for.
    Dlg dialog(nullptr, 1000);
    testsupport::ModalRun run(std::move(scripts));
    const int result = dialog.DoModal();
    EXPECT_EQ(run.scriptsLeft(), 0U) << "a dialog that was to open did not";
    return result;
}

// A row of a design list: the design and its description.
std::pair<std::string, std::string> design_row(const std::string& name) {
    // Names other than these two get an empty description, which is also how the "<end>" row of
    // the edit dialog is shown, so one helper builds the expected rows for both.
    if (name == "IncS") {
        return {name, "Income Statement"};
    }
    if (name == "BalS") {
        return {name, "Balance Sheet"};
    }
    return {name, ""};
}

Script cancel() {
    return [](kvDialog& d) { click(d, IDCANCEL); };
}

// The name is taken by value and moved into the script, because the script runs long after this
// function has returned, when the Copy dialog opens.
Script copy_as(std::string name) {
    return [name = std::move(name)](kvDialog& d) {
        d.SetDlgItemText(CopyStmtGrpDlg::kIdName, name);
        click(d, IDOK);
    };
}

TEST(StmtGrpColumnWidths, ThirtyPercentOfTheClientLessFourteenThenTheRest) {
    struct Case {
        int width;
        int first;
        int second;
    };
    // For a width of 300, 30% of 300 - 14 = 286 is 85.8, cut to 85, and the second column is 199,
    // so both together are 16 less than the width. The width 214 tells the two margins apart: 30%
    // of 200 is exactly 60, while 30% of 198 would be cut to 59.
    for (const Case& c : {Case{300, 85, 199}, Case{100, 25, 59}, Case{214, 60, 138}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(stmt_grp_column_widths(c.width), std::make_pair(c.first, c.second));
    }
}

class StmtGrpSetUp : public ::testing::Test {
protected:
    // Qt cannot construct a widget without an application object, so it has to be there before a
    // test body builds its dialog.
    void SetUp() override { testsupport::ensureApplication(); }
};

// The second script runs in the middle of the first: leaving the combo box with Q1 asks the
// question, writes the file and opens the edit dialog, and type_and_leave returns only after that
// dialog's OK. The checks that follow it therefore already see the design chosen there.
TEST_F(StmtGrpSetUp, WithNoGroupsNothingActsAndATypedNameIsCreatedAndEdited) {
    StmtGrpCompany fixture(false);
    testsupport::ScriptedMessageBox boxes;
    int result = run_set_up({
        [&](kvDialog& d) {
            Dlg& s = set_up(d);
            activate(d);
            EXPECT_EQ(s.GroupCombo()->GetCount(), 0);
            EXPECT_EQ(s.GroupCombo()->GetCurSel(), CB_ERR);
            EXPECT_EQ(s.DesignList()->topLevelItemCount(), 0);
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdDescription), "");
            EXPECT_FALSE(d.GetDlgItem(Dlg::kIdPrevious)->isEnabled());
            EXPECT_FALSE(d.GetDlgItem(Dlg::kIdNext)->isEnabled());
            // No dialog opens and nothing is asked (the run fails on an unscripted dialog or box).
            for (const int id : {Dlg::kIdOptions, Dlg::kIdEditGroup, Dlg::kIdCopy, Dlg::kIdDelete}) {
                click(d, id);
            }
            EXPECT_TRUE(boxes.asked().empty());

            // The answer is queued before the name is typed, because the box is asked and answered
            // inside type_and_leave.
            boxes.answer(IDYES);
            type_and_leave(s, "Q1");
            ASSERT_EQ(boxes.asked().size(), 1U);
            EXPECT_EQ(boxes.asked()[0].text,
                      "The statement group Q1 cannot be found.  Do you want to create a "
                      "new statement group using this name?");
            EXPECT_EQ(boxes.asked()[0].style, MB_YESNO | MB_ICONEXCLAMATION);
            EXPECT_EQ(fixture.GroupFiles(), Names{"Q1.ZVN"});
            EXPECT_EQ(combo_entries(*s.GroupCombo()), Names{"Q1"});
            EXPECT_EQ(s.GroupCombo()->GetWindowText(), "Q1");
            EXPECT_EQ(rows_of(*s.DesignList()), (Rows{{"IncS", "Income Statement"}}));
            click(d, Dlg::kIdClose);
        },
        [&](kvDialog& d) {
            EXPECT_EQ(d.GetTemplateId(), 1230U);
            EXPECT_EQ(d.GetDlgItemText(EditStmtGrpDlg::kIdName), "Q1");
            // A newly created group holds no designs, so its list has only the end row.
            EXPECT_EQ(rows_of(*edit(d).InGroup()), (Rows{{"<end>", ""}}));
            click_row(*edit(d).Available(), 1);
            click(d, EditStmtGrpDlg::kIdAdd);
            click(d, IDOK);
        },
    });
    EXPECT_EQ(result, Dlg::kClosed);
    // Reads the group again from its file, so the check covers what was saved and not just what
    // the dialog shows. The assertion guards the dereference below it.
    const auto q1 = StmtGrpCompany::Read("Q1");
    ASSERT_TRUE(q1);
    EXPECT_EQ(design_names(*q1), Names{"IncS"});
}

// A name that could leave the groups folder is refused by the write: no file is made anywhere, and
// the name does not join the groups.
TEST_F(StmtGrpSetUp, ANameThatIsNoFileNameCreatesNothing) {
    StmtGrpCompany fixture;
    const std::filesystem::path folder(fixture.company.typeFolder("ZVN"));
    // Lists the whole company folder with its subfolders, so a file that lands outside the groups
    // folder but still inside the company is noticed too. The paths are sorted because directory
    // iteration has no fixed order, and the two lists are compared as they stand.
    const auto everything = [&] {
        Names all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(fixture.company.folder())) {
            all.push_back(entry.path().string());
        }
        std::sort(all.begin(), all.end());
        return all;
    };
    const Names before = everything();
    testsupport::ScriptedMessageBox boxes;
    // Two boxes come up for a name: the question, which takes the queued IDYES, and the report of
    // the failed write, which has no queued answer and may take its OK.
    boxes.allowUnscripted();
    run_set_up({[&](kvDialog& d) {
        Dlg& s = set_up(d);
        activate(d);
        for (const char* name : {"a/b", "..", "../Escaped"}) {
            SCOPED_TRACE(name);
            boxes.answer(IDYES);
            type_and_leave(s, name);
            EXPECT_EQ(texts(boxes).back(), std::string(kWriteFailed) + name);
            EXPECT_EQ(s.Collection().m_grpFiles, (Names{"Annual", "Budget", "Monthly"}));
            // The buttons do not act on a name that was not settled.
            click(d, Dlg::kIdEditGroup);
        }
        click(d, Dlg::kIdClose);
    }});
    EXPECT_EQ(everything(), before);
    // This is where "../Escaped" would lead from the groups folder, so it is looked for by name as
    // well.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "Escaped.ZVN"));
}

TEST_F(StmtGrpSetUp, SelectsByTheArrowsTheListAndATypedNameInAnyCase) {
    StmtGrpCompany fixture;
    testsupport::ScriptedMessageBox boxes;
    // Boxes that only tell take their OK; the test reads what they said.
    boxes.allowUnscripted();
    run_set_up({[&](kvDialog& d) {
        Dlg& s = set_up(d);
        activate(d);
        // Checks everything that depends on the selection at once. The combo box's text and
        // CurrentName are compared separately because they can differ while a typed name has not
        // been settled.
        const auto shows = [&](const char* name, const char* description, const Rows& rows, bool previous,
                               bool next) {
            SCOPED_TRACE(name);
            EXPECT_EQ(s.GroupCombo()->GetWindowText(), name);
            EXPECT_EQ(s.CurrentName(), name);
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdDescription), description);
            EXPECT_EQ(rows_of(*s.DesignList()), rows);
            EXPECT_EQ(d.GetDlgItem(Dlg::kIdPrevious)->isEnabled(), previous);
            EXPECT_EQ(d.GetDlgItem(Dlg::kIdNext)->isEnabled(), next);
        };
        const Rows annual{{"IncS", "Income Statement"}, {"BalS", "Balance Sheet"}};
        const Rows budget{{"IncS", "Income Statement"}};
        // Monthly names a design whose description cannot be read. The row stays in the list, with
        // the message in the place of the description.
        const Rows monthly{{"BalS", "Balance Sheet"}, {"Gone", "Unable to get the description."}};
        EXPECT_EQ(combo_entries(*s.GroupCombo()), (Names{"Annual", "Budget", "Monthly"}));
        shows("Annual", "Annual report", annual, false, true);
        // The expected widths are worked out from the list's real client width, so the check does
        // not depend on the size the list is given on a platform.
        const auto [first, second] = stmt_grp_column_widths(s.DesignList()->contentsRect().width());
        EXPECT_EQ(s.DesignList()->header()->sectionSize(0), first);
        EXPECT_EQ(s.DesignList()->header()->sectionSize(1), second);

        click(d, Dlg::kIdNext);
        click(d, Dlg::kIdNext);
        // Two steps lead from Annual over Budget to Monthly, the last group, where Next is
        // disabled. The further click on it must neither wrap round to Annual nor change anything
        // shown.
        shows("Monthly", "Month end", monthly, true, false);
        click(d, Dlg::kIdNext);
        shows("Monthly", "Month end", monthly, true, false);
        click(d, Dlg::kIdPrevious);
        shows("Budget", "Budget figures", budget, true, true);

        type_and_leave(s, "annual");
        shows("Annual", "Annual report", annual, false, true);
        // Only the address is kept, to be compared later. The name typed next equals the current
        // one once its blanks are trimmed, so the dialog must still hold the same group object.
        const StmtGrp* read = s.CurrentGroup();
        type_and_leave(s, "  Annual ");
        EXPECT_EQ(s.CurrentGroup(), read) << "the current name again reads nothing";

        // Choosing from the combo box's list.
        s.GroupCombo()->setFocus();
        // The key goes to whichever widget really has the focus, since an editable combo box can
        // hand it on to its line edit. One step down from Annual selects Budget at once, without
        // leaving the combo box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        shows("Budget", "Budget figures", budget, true, true);
        EXPECT_TRUE(boxes.asked().empty());

        type_and_leave(s, "   ");
        EXPECT_EQ(texts(boxes), Names{"A blank statement group filename is not allowed."});
        EXPECT_EQ(boxes.asked().back().style, MB_OK | MB_ICONINFORMATION);
        // After the refusal the focus is back in the edit field, so that the user can type another
        // name.
        EXPECT_TRUE(s.GroupCombo()->lineEdit()->hasFocus());

        // Leaving for Close settles nothing.
        type_name(s, "Other");
        click(d, Dlg::kIdClose);
        // The one box is still that of the blank name: closing did not ask whether to create
        // Other.
        EXPECT_EQ(boxes.asked().size(), 1U);
    }});
}

// A box that is up takes the focus from the combo box, which tells the dialog the focus went; the
// handler that showed the box does not run again from it.
TEST_F(StmtGrpSetUp, TheBoxesOfSelectGroupDoNotRunItAgain) {
    StmtGrpCompany fixture;
    std::vector<std::string> asked;
    // The script sets this before it types the name, because the hook below uses it as soon as the
    // first box is asked.
    Dlg* running = nullptr;
    // The test installs a hook of its own instead of scripted answers, because the focus has to
    // move while the box is being answered. The earlier hook is put back at the end, since this
    // one refers to locals of the test.
    const platform::MessageBoxAnswerer previous =
        platform::setMessageBoxHook([&](const platform::MessageBoxRequest& request) {
            asked.push_back(request.text);
            // Only the first box acts out the loss of focus. If the handler did run again from it,
            // the second question would be answered at once and counted in the list, and the test
            // would fail instead of recursing without end.
            if (asked.size() == 1) {
                activate(*running);
                running->GroupCombo()->setFocus();
                // A real window is shown and activated, so that the combo box loses the focus just
                // as it would to a box on the screen.
                QWidget box;
                box.show();
                activate(box);
            }
            // Declining leaves the selection on Annual and creates no Q1 file, which the checks at
            // the end rely on.
            return IDNO;
        });
    run_set_up({[&](kvDialog& d) {
        running = &set_up(d);
        activate(d);
        type_and_leave(*running, "Q1");
        EXPECT_EQ(asked.size(), 1U);
        EXPECT_EQ(running->CurrentName(), "Annual");
        activate(d);
        click(d, Dlg::kIdClose);
    }});
    platform::setMessageBoxHook(previous);
    EXPECT_EQ(fixture.GroupFiles(), (Names{"Annual.ZVN", "Budget.ZVN", "Monthly.ZVN"}));
}

TEST_F(StmtGrpSetUp, AGroupThatCannotBeReadShowsAnEmptyList) {
    StmtGrpCompany fixture;
    // Annual is the first group of the list and so the one read when the dialog opens. Its bytes
    // have to be spoiled before that.
    testsupport::writeBytes(fixture.GroupFile("Annual"), "not a group");
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    run_set_up({[&](kvDialog& d) {
        Dlg& s = set_up(d);
        // The box was shown while the dialog was opening, so it is already recorded when the
        // script starts.
        EXPECT_EQ(texts(boxes).back(), "Unable to read in the current statement group.");
        EXPECT_EQ(s.CurrentGroup(), nullptr);
        EXPECT_EQ(s.DesignList()->topLevelItemCount(), 0);
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdDescription), "");
        const std::size_t shown = boxes.asked().size();
        // There is a group in the list but none was read, so Delete must return without asking.
        click(d, Dlg::kIdDelete);
        EXPECT_EQ(boxes.asked().size(), shown) << "nothing to act on";
        click(d, Dlg::kIdClose);
    }});
}

// Designs in Group always ends with "<end>": it cannot be removed, adding before it appends, and
// Clear All leaves it alone. The group changes on OK only.
TEST_F(StmtGrpSetUp, EditGroupChoosesTheDesignsAndTheirOrder) {
    StmtGrpCompany fixture;
    testsupport::ScriptedMessageBox boxes;
    // Boxes that only tell take their OK; the test reads what they said.
    boxes.allowUnscripted();
    const auto row = design_row;
    run_set_up({
        [&](kvDialog& d) {
            // The edit dialog's whole script runs within this click. When it returns, the group
            // has been written and the set-up dialog shows the new description and designs.
            click(d, Dlg::kIdEditGroup);
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdDescription), "Year end");
            EXPECT_EQ(rows_of(*set_up(d).DesignList()), (Rows{row("IncS")}));
            click(d, Dlg::kIdClose);
        },
        [&](kvDialog& d) {
            EditStmtGrpDlg& e = edit(d);
            BFitListCtrl& available = *e.Available();
            BFitListCtrl& group = *e.InGroup();
            EXPECT_EQ(d.GetDlgItemText(EditStmtGrpDlg::kIdName), "Annual");
            EXPECT_EQ(d.GetDlgItemText(EditStmtGrpDlg::kIdDescription), "Annual report");
            EXPECT_EQ(rows_of(available), (Rows{row("BalS"), row("IncS")}));
            // The edit dialog opens with the first available design and the end row selected, so
            // Add works without any choice: it puts BalS just before "<end>".
            EXPECT_EQ(selected_rows(available), std::vector<int>{0});
            EXPECT_EQ(rows_of(group), (Rows{row("IncS"), row("BalS"), row("<end>")}));
            EXPECT_EQ(selected_rows(group), std::vector<int>{2});

            // "<end>" selected: the design is appended, and may be there twice.
            click(d, EditStmtGrpDlg::kIdAdd);
            EXPECT_EQ(rows_of(group), (Rows{row("IncS"), row("BalS"), row("BalS"), row("<end>")}));
            // Several designs go before the selected row in their own order.
            click_row(group, 0);
            click_row(available, 0);
            click_row(available, 1, Qt::ControlModifier);
            click(d, EditStmtGrpDlg::kIdAdd);
            // Both chosen designs go in front of row 0. Three designs become five, the order BalS,
            // IncS is kept, and "<end>" moves to row 5, the row the next clicks aim at.
            EXPECT_EQ(rows_of(group),
                      (Rows{row("BalS"), row("IncS"), row("IncS"), row("BalS"), row("BalS"), row("<end>")}));
            // "<end>" stays, by the button or by a double click.
            click_row(group, 5);
            click(d, EditStmtGrpDlg::kIdRemove);
            double_click_row(group, 5);
            // The button and the double click have both been refused, so all six rows are still
            // there.
            EXPECT_EQ(group.topLevelItemCount(), 6);
            click_row(group, 1);
            click(d, EditStmtGrpDlg::kIdRemove);
            EXPECT_EQ(rows_of(group),
                      (Rows{row("BalS"), row("IncS"), row("BalS"), row("BalS"), row("<end>")}));
            // Row 1, the first IncS, is gone and the selection stays at index 1, now the row that
            // moved up. Repeated clicks on Remove therefore take out consecutive designs.
            EXPECT_EQ(selected_rows(group), std::vector<int>{1});
            // A double click in the group's list removes the row; one in the available list adds
            // it, as the later double click on IncS shows.
            double_click_row(group, 0);
            EXPECT_EQ(rows_of(group), (Rows{row("IncS"), row("BalS"), row("BalS"), row("<end>")}));

            click(d, EditStmtGrpDlg::kIdClearAll);
            EXPECT_EQ(rows_of(group), (Rows{row("<end>")}));
            EXPECT_EQ(selected_rows(group), std::vector<int>{0});

            // Add needs at least one selected design, and the dialog opened with one selected, so
            // the selection has to be cleared to reach the message.
            available.clearSelection();
            click(d, EditStmtGrpDlg::kIdAdd);
            EXPECT_EQ(texts(boxes), Names{"No designs are selected."});
            EXPECT_EQ(boxes.asked().back().style, MB_OK);
            EXPECT_EQ(rows_of(group), (Rows{row("<end>")}));
            double_click_row(available, 1);
            EXPECT_EQ(rows_of(group), (Rows{row("IncS"), row("<end>")}));

            // A blank name keeps the dialog open.
            d.SetDlgItemText(EditStmtGrpDlg::kIdDescription, "Year end");
            d.SetDlgItemText(EditStmtGrpDlg::kIdName, "   ");
            click(d, IDOK);
            EXPECT_EQ(texts(boxes).back(), "Statement group must have a name.");
            EXPECT_EQ(boxes.asked().back().style, MB_OK | MB_ICONEXCLAMATION);
            EXPECT_TRUE(d.IsRunning());
            // The blanks are trimmed, which makes this the old name again: the group is saved in
            // place and not renamed.
            d.SetDlgItemText(EditStmtGrpDlg::kIdName, " Annual ");
            click(d, IDOK);
        },
    });
    const auto annual = StmtGrpCompany::Read("Annual");
    ASSERT_TRUE(annual);
    EXPECT_EQ(design_names(*annual), Names{"IncS"});
    EXPECT_EQ(annual->GetStmtGrpDesc(), "Year end");
    // The script never touched the starting page or the currency override, so both must come
    // through the rewrite with the values the group had before.
    EXPECT_EQ(annual->GetStartingPageNum(), 3);
    EXPECT_EQ(annual->GetCurrencySymbolOverride(), 1);
}

TEST_F(StmtGrpSetUp, ChangingOnlyTheLetterCaseWritesUnderTheOldName) {
    StmtGrpCompany fixture;
    testsupport::ScriptedMessageBox boxes;
    run_set_up({
        [&](kvDialog& d) {
            click(d, Dlg::kIdEditGroup);
            // The edit dialog returned "ANNUAL", yet the current name keeps the letter case of the
            // existing group.
            EXPECT_EQ(set_up(d).CurrentName(), "Annual");
            click(d, Dlg::kIdClose);
        },
        edit_and_ok("ANNUAL", "Changed"),
    });
    // The new name matches an existing group when case is ignored, but that group is the one being
    // edited, so there must be no refusal that the name already exists.
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(fixture.GroupFiles(), (Names{"Annual.ZVN", "Budget.ZVN", "Monthly.ZVN"}));
    EXPECT_EQ(StmtGrpCompany::Read("Annual")->GetStmtGrpDesc(), "Changed");
}

// The mnemonic clicks Edit Group without moving the focus; the button takes it first, so the typed
// name is settled (created after the question, and edited as a new group is) before the button edits
// the group.
TEST_F(StmtGrpSetUp, AButtonPressedByItsMnemonicSettlesTheTypedNameFirst) {
    StmtGrpCompany fixture;
    testsupport::ScriptedMessageBox boxes;
    boxes.answer(IDYES);
    // Records the edit dialogs in the order they open, along with the number of boxes asked by the
    // time of the first. The order of question, first edit and second edit is checked from this.
    std::vector<std::string> trace;
    run_set_up({
        [&](kvDialog& d) {
            Dlg& s = set_up(d);
            activate(d);
            // Unlike type_and_leave, this leaves the focus in the combo box with the name still
            // unsettled, which is the state the key press has to start from.
            type_name(s, "Q1");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
            // Waits with the event loop running, for at most five seconds, until both edit dialogs
            // have opened: first the one for the new group, then the one the button itself opens.
            EXPECT_TRUE(QTest::qWaitFor([&] { return trace.size() >= 2; }, 5000));
            EXPECT_EQ(s.CurrentName(), "Q1");
            click(d, Dlg::kIdClose);
        },
        [&](kvDialog& d) {
            trace.push_back("edit " + d.GetDlgItemText(EditStmtGrpDlg::kIdName) + " after " +
                            std::to_string(boxes.asked().size()) + " box");
            click_row(*edit(d).Available(), 0);
            click(d, EditStmtGrpDlg::kIdAdd);
            click(d, IDOK);
        },
        [&](kvDialog& d) {
            trace.push_back("edit " + d.GetDlgItemText(EditStmtGrpDlg::kIdName) + " again");
            // Cancelling the second dialog changes nothing, so the file must still hold the BalS
            // that the first one saved.
            click(d, IDCANCEL);
        },
    });
    EXPECT_EQ(trace, (Names{"edit Q1 after 1 box", "edit Q1 again"}));
    EXPECT_EQ(texts(boxes), Names{"The statement group Q1 cannot be found.  Do you want to create a new "
                                  "statement group using this name?"});
    EXPECT_EQ(design_names(*StmtGrpCompany::Read("Q1")), Names{"BalS"});
}

TEST_F(StmtGrpSetUp, RenameKeepsOneCopyOfTheGroupWhateverFails) {
    StmtGrpCompany fixture;
    testsupport::ScriptedMessageBox boxes;
    // Boxes that only tell take their OK; the test reads what they said.
    boxes.allowUnscripted();
    // Whole files are kept as bytes, so a refused or failed rename that altered anything in either
    // group would show.
    const std::string annual = fixture.Bytes("Annual");
    const std::string budget = fixture.Bytes("Budget");
    std::optional<platform::SharedFile> held;
    run_set_up({
        [&](kvDialog& d) {
            Dlg& s = set_up(d);
            // To a name that exists, in other letter case: refused, and the edits are dropped.
            click(d, Dlg::kIdEditGroup);
            EXPECT_EQ(texts(boxes), Names{"Unable to rename the statement group Annual because the statement "
                                          "group budget already exists."});
            EXPECT_EQ(boxes.asked().back().style, MB_OK | MB_ICONEXCLAMATION);
            EXPECT_EQ(fixture.Bytes("Annual"), annual);
            EXPECT_EQ(fixture.Bytes("Budget"), budget);
            // The edit dialog had returned the description "Lost". The old text here shows that
            // the edits were dropped together with the new name.
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdDescription), "Annual report");

            // The new name's file is held by another writer: the write fails and the group stays.
            held = platform::SharedFile::openWrite(fixture.GroupFile("Held"));
            ASSERT_TRUE(held);
            click(d, Dlg::kIdEditGroup);
            EXPECT_EQ(texts(boxes).back(), std::string(kWriteFailed) + "Held");
            EXPECT_EQ(fixture.Bytes("Annual"), annual);
            EXPECT_EQ(s.CurrentName(), "Annual");
            // Held has a file by now, but the failed write must not add its name to the groups.
            EXPECT_EQ(s.Collection().m_grpFiles, (Names{"Annual", "Budget", "Monthly"}));
            held.reset();

            // To a new name: the new file has everything, the old one is gone.
            click(d, Dlg::kIdEditGroup);
            // Still only the refusal and the failed write: the rename that succeeds asks nothing.
            EXPECT_EQ(boxes.asked().size(), 2U);
            EXPECT_EQ(s.CurrentName(), "Yearly");
            // The list stays sorted after a rename, so the group moves from the first place to the
            // last and remains the current one.
            EXPECT_EQ(combo_entries(*s.GroupCombo()), (Names{"Budget", "Monthly", "Yearly"}));
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdDescription), "Year end");
            click(d, Dlg::kIdClose);
        },
        edit_and_ok("budget", "Lost"),
        edit_and_ok("Held", "Lost"),
        edit_and_ok(" Yearly ", "Year end"),
    });
    // Held.ZVN exists because opening it for the other writer made it. Annual.ZVN is gone, so the
    // group is there once, under its new name.
    EXPECT_EQ(fixture.GroupFiles(), (Names{"Budget.ZVN", "Held.ZVN", "Monthly.ZVN", "Yearly.ZVN"}));
    const auto yearly = StmtGrpCompany::Read("Yearly");
    ASSERT_TRUE(yearly);
    // The edit changed only the name and the description, so the designs, page number and currency
    // settings must have been carried over to the new file.
    EXPECT_EQ(design_names(*yearly), (Names{"IncS", "BalS"}));
    EXPECT_EQ(yearly->GetStmtGrpDesc(), "Year end");
    EXPECT_EQ(yearly->GetStartingPageNum(), 3);
    EXPECT_EQ(yearly->GetCurrencySymbol(), "$");
    EXPECT_EQ(yearly->GetCurrencySymbolOverride(), 1);
}

TEST_F(StmtGrpSetUp, CopyWritesTheGroupUnderTheNewNameAndAsksBeforeReplacing) {
    StmtGrpCompany fixture;
    testsupport::ScriptedMessageBox boxes;
    // Boxes that only tell take their OK; the test reads what they said.
    boxes.allowUnscripted();
    const std::string annual = fixture.Bytes("Annual");
    const std::string budget = fixture.Bytes("Budget");
    const std::string monthly = fixture.Bytes("Monthly");
    const std::string replaceBudget =
        "The statement group budget already exists.  Do you wish to replace it?";
    // The six scripts after the first are used up one for each click on Copy, so adding or
    // removing a click means changing the list at the end as well.
    run_set_up({
        [&](kvDialog& d) {
            Dlg& s = set_up(d);
            click(d, Dlg::kIdCopy);
            EXPECT_EQ(s.CurrentName(), "Copy1");
            EXPECT_EQ(combo_entries(*s.GroupCombo()), (Names{"Annual", "Budget", "Copy1", "Monthly"}));
            EXPECT_EQ(fixture.Bytes("Annual"), annual) << "the source stays as it was";

            // The copy became current and sorts between Budget and Monthly, so two steps back,
            // over Budget, reach Annual again.
            click(d, Dlg::kIdPrevious);
            click(d, Dlg::kIdPrevious);
            ASSERT_EQ(s.CurrentName(), "Annual");
            boxes.answer(IDNO);
            click(d, Dlg::kIdCopy);
            EXPECT_EQ(texts(boxes), Names{replaceBudget});
            // The second button, No, is the default, so pressing Enter without reading does not
            // replace a group.
            EXPECT_EQ(boxes.asked().back().style, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
            EXPECT_EQ(fixture.Bytes("Budget"), budget);
            EXPECT_EQ(s.CurrentName(), "Annual");

            boxes.answer(IDYES);
            click(d, Dlg::kIdCopy);
            // The name was typed as "budget", but the replaced group keeps its own letter case in
            // the list and on disk.
            EXPECT_EQ(s.CurrentName(), "Budget");
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdDescription), "Annual report");

            // The group to be replaced is held by a reader: the write fails and it stays.
            click(d, Dlg::kIdPrevious);
            // The open reader has to last until the copy has been tried, and is released before
            // the bytes of Monthly are compared.
            std::optional<platform::SharedFile> reader =
                platform::SharedFile::openRead(fixture.GroupFile("Monthly"));
            ASSERT_TRUE(reader);
            boxes.answer(IDYES);
            click(d, Dlg::kIdCopy);
            EXPECT_EQ(texts(boxes).back(), std::string(kWriteFailed) + "Monthly");
            EXPECT_EQ(s.CurrentName(), "Annual");
            reader.reset();
            EXPECT_EQ(fixture.Bytes("Monthly"), monthly);

            // Remembers the number of boxes so far, so that the blank name is shown to cause
            // exactly one more, with no question about replacing.
            const std::size_t shown = boxes.asked().size();
            click(d, Dlg::kIdCopy);
            ASSERT_EQ(boxes.asked().size(), shown + 1);
            EXPECT_EQ(texts(boxes).back(), "Statement group must have a name.");
            EXPECT_EQ(boxes.asked().back().style, MB_OK | MB_ICONEXCLAMATION);
            // This Copy dialog is cancelled. The file list below shows that it created nothing, as
            // Copy1 is the only file added.
            click(d, Dlg::kIdCopy);
            click(d, Dlg::kIdClose);
        },
        copy_as("Copy1"),
        copy_as("budget"),
        copy_as("budget"),
        copy_as("Monthly"),
        copy_as("   "),
        cancel(),
    });
    EXPECT_EQ(fixture.GroupFiles(), (Names{"Annual.ZVN", "Budget.ZVN", "Copy1.ZVN", "Monthly.ZVN"}));
    // Both the new file and the replaced one must hold what Annual holds. For Budget this also
    // shows that nothing of its old content is left.
    for (const char* name : {"Copy1", "Budget"}) {
        SCOPED_TRACE(name);
        const auto copy = StmtGrpCompany::Read(name);
        ASSERT_TRUE(copy);
        EXPECT_EQ(design_names(*copy), (Names{"IncS", "BalS"}));
        EXPECT_EQ(copy->GetStmtGrpDesc(), "Annual report");
        EXPECT_EQ(copy->GetStartingPageNum(), 3);
    }
    EXPECT_EQ(fixture.Bytes("Annual"), annual);
}

// The deletion is of the file in the groups folder: a file of the same name in the working
// directory is left alone.
TEST_F(StmtGrpSetUp, DeleteRemovesTheGroupFileFromTheGroupsFolder) {
    StmtGrpCompany fixture;
    testsupport::TempDir elsewhere;
    testsupport::writeBytes(elsewhere.file("Budget.ZVN"), "bystander");
    testsupport::writeBytes(elsewhere.file("Monthly.ZVN"), "bystander");
    const std::filesystem::path previous = std::filesystem::current_path();
    // A deletion by bare file name would be resolved against the working directory and hit the
    // bystanders. The directory is process-wide, so it is set back before the temporary folder
    // goes and before other tests run.
    std::filesystem::current_path(elsewhere.path());
    testsupport::ScriptedMessageBox boxes;
    const std::string budget = fixture.Bytes("Budget");
    run_set_up({[&](kvDialog& d) {
        Dlg& s = set_up(d);
        click(d, Dlg::kIdNext);
        boxes.answer(IDNO);
        click(d, Dlg::kIdDelete);
        EXPECT_EQ(texts(boxes), Names{"The statement group Budget will be deleted.  Are you sure?"});
        EXPECT_EQ(boxes.asked().back().style, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
        EXPECT_EQ(fixture.Bytes("Budget"), budget);
        EXPECT_EQ(s.CurrentName(), "Budget");

        boxes.answer(IDYES);
        click(d, Dlg::kIdDelete);
        EXPECT_EQ(fixture.GroupFiles(), (Names{"Annual.ZVN", "Monthly.ZVN"}));
        // Budget was at index 1 of Annual, Budget, Monthly. With it gone, index 1 is Monthly; once
        // that is deleted too, index 1 is past the end and the selection falls back to Annual.
        EXPECT_EQ(s.CurrentName(), "Monthly") << "the index stays";
        // The last of the list: the new last one becomes current.
        boxes.answer(IDYES);
        click(d, Dlg::kIdDelete);
        EXPECT_EQ(s.CurrentName(), "Annual");
        EXPECT_FALSE(d.GetDlgItem(Dlg::kIdNext)->isEnabled());
        // The only one: the dialog is empty.
        boxes.answer(IDYES);
        click(d, Dlg::kIdDelete);
        EXPECT_EQ(s.GroupCombo()->GetCount(), 0);
        EXPECT_EQ(s.CurrentName(), "");
        EXPECT_EQ(s.DesignList()->topLevelItemCount(), 0);
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdDescription), "");
        EXPECT_FALSE(d.GetDlgItem(Dlg::kIdPrevious)->isEnabled());
        click(d, Dlg::kIdClose);
    }});
    std::filesystem::current_path(previous);
    // One question was declined and three were confirmed, which makes four; another box would have
    // to be an error message.
    EXPECT_EQ(boxes.asked().size(), 4U) << "no deletion failed";
    EXPECT_TRUE(fixture.GroupFiles().empty());
    EXPECT_EQ(testsupport::readBytes(elsewhere.file("Budget.ZVN")), "bystander");
    EXPECT_EQ(testsupport::readBytes(elsewhere.file("Monthly.ZVN")), "bystander");
}

TEST_F(StmtGrpSetUp, ASaveAfterAnotherWriterChangedTheGroupIsRefused) {
    StmtGrpCompany fixture;
    testsupport::ScriptedMessageBox boxes;
    // Boxes that only tell take their OK; the test reads what they said.
    boxes.allowUnscripted();
    std::string theirs;
    run_set_up({
        [&](kvDialog& d) {
            // The other writer comes in after the dialog has read Annual and before its own save.
            // Changing the file before the dialog opened would give it the new content and no
            // conflict.
            auto other = StmtGrpCompany::Read("Annual");
            other->SetStmtGrpDesc("Theirs");
            ASSERT_EQ(other->WriteStmtGrp("Annual"), StmtGrp::kGrpOk);
            // Keeps the other writer's exact bytes, to show at the end that the refused save left
            // the file alone.
            theirs = fixture.Bytes("Annual");
            click(d, Dlg::kIdEditGroup);
            EXPECT_EQ(texts(boxes),
                      Names{"Another process has modified this statement group. In order not to "
                            "lose information, you will have to reenter your changes."});
            EXPECT_EQ(boxes.asked().back().style, MB_OK | MB_ICONINFORMATION);
            // After the refusal the dialog reads the group again, so a second attempt would start
            // from the other writer's version and not from the outdated one.
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdDescription), "Theirs") << "read again";
            click(d, Dlg::kIdClose);
        },
        edit_and_ok("Annual", "Mine"),
    });
    EXPECT_EQ(fixture.Bytes("Annual"), theirs);
}

// The options sheet comes with its own dialog; here a stand-in changes the starting page.
class OptionsChangingSetUp : public SetUpStmtGrpsDlg {
public:
    OptionsChangingSetUp() : SetUpStmtGrpsDlg(nullptr, 1000) {}
    // Both makes the change and reports it. The test switches it off in the middle of the run to
    // get a sheet closed without a change.
    bool changes = true;
    // The description of the group handed to the sheet, added on every call, so the test can tell
    // which group was opened and how often.
    std::vector<std::string> seen;

protected:
    // The result decides whether the group is written: after true the new starting page is
    // expected in the file, after false the file must be the same byte for byte.
    bool RunOptionsSheet(StmtGrp& group) override {
        seen.push_back(group.GetStmtGrpDesc());
        if (changes) {
            group.SetStartingPageNum(9);
        }
        return changes;
    }
};

TEST_F(StmtGrpSetUp, OptionsWritesTheGroupOnlyWhenTheSheetChangedIt) {
    StmtGrpCompany fixture;
    testsupport::ScriptedMessageBox boxes;
    const std::string monthly = fixture.Bytes("Monthly");
    OptionsChangingSetUp dialog;
    testsupport::ModalRun run([&](kvDialog& d) {
        activate(d);
        // The mnemonic does not move the focus; the button takes it first, so the typed name is
        // settled and the sheet shows Budget.
        type_name(set_up(d), "budget");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        // Waits until the sheet has really been opened. Clicking Next any earlier could move on to
        // Monthly before the key press has taken effect.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.seen.empty(); }, 5000));
        click(d, Dlg::kIdNext);
        dialog.changes = false;
        click(d, Dlg::kIdOptions);
        click(d, Dlg::kIdClose);
    });
    dialog.DoModal();
    // The first entry shows that the typed "budget" was settled before the sheet opened, since
    // Annual was current until then. The second is Monthly, reached with Next.
    EXPECT_EQ(dialog.seen, (Names{"Budget figures", "Month end"}));
    EXPECT_EQ(StmtGrpCompany::Read("Budget")->GetStartingPageNum(), 9);
    EXPECT_EQ(fixture.Bytes("Monthly"), monthly);
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(StmtGrpSetUp, ToolsStatementGroupsRunsTheDialogOverTheMainWindowAndEndsOnce) {
    StmtGrpCompany fixture;
    kvMainApp app("zv", "ZV", "1", "");
    kvAppFrame frame;
    // The task's dialog takes its parent from the application's main window, so the frame has to
    // be set before the task starts.
    app.SetMainWindow(&frame);
    SetupStmtGrpsTask* task = register_setup_stmt_grps_task(app);
    // The registration returns the same task that the application finds by its id; the checks
    // below then work on that one.
    ASSERT_EQ(KVGetApp()->FindTask(SetupStmtGrpsTask::kId), task);
    EXPECT_EQ(task->Name(), "Set Up Statement Groups");
    testsupport::ModalRun run([&](kvDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), 1000U);
        EXPECT_EQ(d.parentWidget(), &frame);
        EXPECT_EQ(d.GetWindowText(), "Set Up Statement Groups");
        click(d, Dlg::kIdClose);
    });
    // Start returns only after the script has closed the dialog, so the end count and the status
    // can be checked straight away.
    task->Start();
    EXPECT_EQ(run.runs(), 1);
    EXPECT_EQ(task->EndCount(), 1);
    EXPECT_EQ(task->GetStatus(), 0);
    // The frame is destroyed before the application, as locals go in reverse order, so the
    // application must let go of it first.
    app.SetMainWindow(nullptr);
}

} // namespace
