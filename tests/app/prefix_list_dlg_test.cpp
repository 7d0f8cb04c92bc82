/*
 * Opens PrefixListDlg modally over small ledgers and checks the rows it lists, its texts and
 * layout, and the value it hands back. Each test builds a PrefixDlgLedger, passes its Glm() to the
 * dialog and gives run_with a script that inspects the open dialog and then closes it. GetValue is
 * read after DoModal has returned, so it reflects how the script ended the run. The ledger is
 * declared before the dialogs that use it and so outlives them. The last test puts the same record
 * security to PrefixesDlg as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/prefix_list_dlg.h"
#include "app/prefixes_dlg.h"
#include "engine/bfit_list_ctrl.h"
#include "platform/ui/kv_dialog_unit.h"
#include "tests/app/prefix_fixture.h"
#include "tests/support/modal_run.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"

namespace {

using prefixdlgtest::LedgerSpec;
using prefixdlgtest::PrefixDlgLedger;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Pairs each row's RowName with the text of its second column, in display order, so one comparison
// covers content, order and row count.
Rows rows_of(const BFitListCtrl& list) {
    Rows rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        rows.emplace_back(list.RowName(row), list.topLevelItem(row)->text(1).toStdString());
    }
    return rows;
}

// The ModalRun is set up before DoModal because DoModal blocks until the dialog closes; the script
// therefore has to end the dialog itself. The downcast holds because the only dialog run here is
// the PrefixListDlg passed in.
int run_with(PrefixListDlg& dialog, const std::function<void(PrefixListDlg&)>& script) {
    testsupport::ModalRun run([&](kvDialog& d) { script(static_cast<PrefixListDlg&>(d)); });
    return dialog.DoModal();
}

// Two A values with three B values each.
LedgerSpec two_levels(std::vector<LedgerSpec::Grant> grants = {}) {
    // Each prefix is two characters of A followed by two of B, so "0210" is listed as "02-10".
    // Partner 7 is added before partner 5, which lets a test tell order by number from order of
    // entry.
    LedgerSpec spec;
    spec.levels = 2;
    spec.prefixes = {"0110", "0120", "0130", "0210", "0220", "0230"};
    spec.more = [](testsupport::LedgerBuilder& b) { b.Partner(7, "Seven").Partner(5, "Five"); };
    spec.grants = std::move(grants);
    return spec;
}

class PrefixListDialog : public ::testing::Test {
protected:
    // Qt widgets can't be constructed without an application object, so it is ensured before each
    // test body creates its dialog.
    void SetUp() override { testsupport::ensureApplication(); }
};

TEST_F(PrefixListDialog, ListsOneLevelAndHandsBackItsPart) {
    PrefixDlgLedger ledger(two_levels());
    struct Case {
        const char* what;
        short level;
        const char* aFilter;
        int choose; // the row chosen before OK
        Rows rows;
        const char* value;
    };
    // The value is only the part belonging to the listed level. Choosing row 3 of "every B" picks
    // "02-10" and gives "10", without the "02"; choosing row 1 of the partners gives "7", as 5 is
    // listed first.
    const std::vector<Case> cases = {
        {"level A", 1, "", 1, {{"01", "Desc 01"}, {"02", "Desc 02"}}, "02"},
        {"B under 02",
         2,
         "02",
         1,
         {{"02-10", "Desc 0210"}, {"02-20", "Desc 0220"}, {"02-30", "Desc 0230"}},
         "20"},
        {"B under 02 in another case",
         2,
         "02",
         0,
         {{"02-10", "Desc 0210"}, {"02-20", "Desc 0220"}, {"02-30", "Desc 0230"}},
         "10"},
        {"every B",
         2,
         "",
         3,
         {{"01-10", "Desc 0110"},
          {"01-20", "Desc 0120"},
          {"01-30", "Desc 0130"},
          {"02-10", "Desc 0210"},
          {"02-20", "Desc 0220"},
          {"02-30", "Desc 0230"}},
         "10"},
        {"partners", 0, "", 1, {{"5", "Five"}, {"7", "Seven"}}, "7"},
    };
    for (const Case& c : cases) {
        PrefixListDlg dialog(nullptr, 1300, c.level, c.aFilter, "", ledger.Glm());
        EXPECT_EQ(run_with(dialog,
                           [&](PrefixListDlg& d) {
                               EXPECT_EQ(rows_of(*d.List()), c.rows) << c.what;
                               // Checked before the script selects anything: the dialog opens with
                               // its first row selected and OK enabled.
                               EXPECT_EQ(d.List()->SelectedRow(), 0) << c.what;
                               EXPECT_TRUE(d.GetDlgItem(IDOK)->isEnabled()) << c.what;
                               d.List()->SelectRow(c.choose);
                               QTest::mouseClick(d.GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
                           }),
                  IDOK)
            << c.what;
        EXPECT_EQ(dialog.GetValue(), c.value) << c.what;
    }
}

TEST_F(PrefixListDialog, LevelCUnderAFilter) {
    LedgerSpec spec;
    spec.levels = 3;
    spec.prefixes = {"011020", "011021", "012030", "013040", "021050"};
    PrefixDlgLedger ledger(spec);
    const Rows allUnder01 = {{"01-10-20", "Desc 011020"},
                             {"01-10-21", "Desc 011021"},
                             {"01-20-30", "Desc 012030"},
                             {"01-30-40", "Desc 013040"}};
    struct Case {
        const char* aFilter;
        const char* bFilter;
        Rows rows;
    };
    // A bFilter narrows the list when it is a B value such as "10"; the texts "consol" and "One
    // Each" give the same four rows as an empty filter. An A without prefixes, "03", gives a
    // single message row whose name is empty.
    const std::vector<Case> cases = {
        {"01", "consol", allUnder01},
        {"01", "One Each", allUnder01},
        {"01", "", allUnder01},
        {"01", "10", {{"01-10-20", "Desc 011020"}, {"01-10-21", "Desc 011021"}}},
        {"02", "consol", {{"02-10-50", "Desc 021050"}}},
        {"03", "", {{"", "No prefixes available"}}},
    };
    for (const Case& c : cases) {
        PrefixListDlg dialog(nullptr, 1300, 3, c.aFilter, c.bFilter, ledger.Glm());
        run_with(dialog, [&](PrefixListDlg& d) {
            EXPECT_EQ(rows_of(*d.List()), c.rows) << c.aFilter << "/" << c.bFilter;
            // Takes the last row, which for "03" is the message row at index 0. OnOK is called
            // directly, so this step does not depend on the state of the OK button.
            d.List()->SelectRow(static_cast<int>(c.rows.size()) - 1);
            d.OnOK();
        });
        const std::string last = c.rows.back().first;
        // Position 6 is where the C part starts: "01-30-40" gives "40". The empty name of the
        // message row is handled apart because substr(6) on an empty string throws.
        EXPECT_EQ(dialog.GetValue(), last.empty() ? "" : last.substr(6)) << c.aFilter << "/" << c.bFilter;
    }
}

TEST_F(PrefixListDialog, TextsLayoutAndColumns) {
    PrefixDlgLedger ledger(two_levels());
    // Level 0 lists partners and level 2 lists prefixes; the title, label and first column header
    // change with it, while the sizes follow the same rules.
    for (short level : {short{0}, short{2}}) {
        PrefixListDlg dialog(nullptr, 1300, level, "", "", ledger.Glm());
        run_with(dialog, [&](PrefixListDlg& d) {
            const bool partners = level == 0;
            EXPECT_EQ(d.GetWindowText(), partners ? "Select Partner" : "Select Prefix");
            EXPECT_EQ(d.GetDlgItemText(PrefixListDlg::kIdLabel),
                      partners ? "&Select a partner:" : "&Select a prefix:");
            QTreeWidgetItem* header = d.List()->headerItem();
            EXPECT_EQ(header->text(0).toStdString(), partners ? "Partner" : "Prefix");
            EXPECT_EQ(header->text(1).toStdString(), "Description");
            const int w = d.List()->contentsRect().width();
            // The first column gets 30 percent of the width less 14, with the fraction cut off,
            // and the second gets the rest less 16. For a width of 400 that is 386 * 0.3 = 115.8,
            // so 115, and then 400 - 115 - 16 = 269.
            const int first = static_cast<int>(std::trunc((w - 14) * 0.3));
            EXPECT_EQ(d.List()->columnWidth(0), first);
            EXPECT_EQ(d.List()->columnWidth(1), w - first - 16);
            const kvDialogUnit du(d);
            EXPECT_EQ(d.size(), du.Size(PrefixListDlg::kWidthUnits, PrefixListDlg::kHeightUnits));
            EXPECT_EQ(d.GetDlgItem(PrefixListDlg::kIdList), d.List());
            EXPECT_EQ(d.List()->selectionMode(), QAbstractItemView::SingleSelection);
            // Focus is accepted as absent too, since no widget of the application holds it while
            // its window is not active.
            EXPECT_TRUE(d.List()->hasFocus() || QApplication::focusWidget() == nullptr);
            d.OnCancel();
        });
        EXPECT_EQ(dialog.GetValue(), "");
    }
}

// A GL without partners: one row that says so, OK disabled (a double click on the row does
// nothing), and Cancel closes.
TEST_F(PrefixListDialog, NoPartners) {
    // No partners are added through spec.more, so level 0 has nothing to list even though the
    // ledger does have a prefix.
    LedgerSpec spec;
    spec.levels = 2;
    spec.prefixes = {"0110"};
    PrefixDlgLedger ledger(spec);
    PrefixListDlg dialog(nullptr, 1300, 0, "", "", ledger.Glm());
    EXPECT_EQ(run_with(dialog,
                       [](PrefixListDlg& d) {
                           EXPECT_EQ(rows_of(*d.List()), (Rows{{"", "No partners available"}}));
                           EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
                           // visualItemRect is in viewport coordinates, and item views take their
                           // mouse events on the viewport, so the double click is sent there and
                           // not to the list itself.
                           const QPoint centre = d.List()->visualItemRect(d.List()->topLevelItem(0)).center();
                           QTest::mouseDClick(d.List()->viewport(), Qt::LeftButton, {}, centre);
                           // Still running shows that the double click did not close the dialog;
                           // the Cancel click that follows is what ends the run.
                           EXPECT_TRUE(d.IsRunning());
                           QTest::mouseClick(d.GetDlgItemAs<QPushButton>(IDCANCEL), Qt::LeftButton);
                       }),
              IDCANCEL);
    EXPECT_EQ(dialog.GetValue(), "");
}

// A double click on a row chooses it; beside the rows it does nothing.
TEST_F(PrefixListDialog, DoubleClickActsAsOK) {
    PrefixDlgLedger ledger(two_levels());
    PrefixListDlg dialog(nullptr, 1300, 2, "01", "", ledger.Glm());
    EXPECT_EQ(run_with(dialog,
                       [](PrefixListDlg& d) {
                           BFitListCtrl& list = *d.List();
                           // Three pixels above the bottom edge lies below the three rows listed
                           // under 01, so no item is hit. This comes first because the second
                           // double click closes the dialog.
                           QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                                              QPoint(5, list.viewport()->height() - 3));
                           EXPECT_TRUE(d.IsRunning());
                           // Row 2 is "01-30", not the row selected at opening, so the result "30"
                           // shows that the double click also moved the selection.
                           const QPoint centre = list.visualItemRect(list.topLevelItem(2)).center();
                           QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
                       }),
              IDOK);
    EXPECT_EQ(dialog.GetValue(), "30");
}

// Record security withholds the first B under 01: the list and the checks go on to the others.
TEST_F(PrefixListDialog, RecordSecurityHidesOnlyWhatItWithholds) {
    // The grant runs from 0120 to 0230, which leaves 0110 outside it. A walk that stopped at the
    // first withheld prefix would find nothing under 01.
    PrefixDlgLedger ledger(two_levels({{2, "0120", "0230"}}));
    PrefixListDlg dialog(nullptr, 1300, 2, "01", "", ledger.Glm());
    run_with(dialog, [](PrefixListDlg& d) {
        EXPECT_EQ(rows_of(*d.List()), (Rows{{"01-20", "Desc 0120"}, {"01-30", "Desc 0130"}}));
        d.OnCancel();
    });

    // A withheld prefix is one the GL does not have for the operator; the walks pass over it.
    PrefixesDlg prefixes(nullptr, 1290, nullptr, ledger.Glm());
    EXPECT_TRUE(prefixes.HasPrefixesB("01"));
    testsupport::ScriptedMessageBox boxes;
    // Lets the message box raised below be answered without a scripted reply, while its text and
    // the number of boxes are still recorded.
    boxes.allowUnscripted();
    // ValidatePrefixB returns true when it rejects the value and false when it accepts it. The
    // withheld "10" brings up the message, "20" passes silently, and so the count of boxes stays
    // at one.
    EXPECT_TRUE(prefixes.ValidatePrefixB("01", "10"));
    EXPECT_EQ(boxes.lastText(), "Department 10 not found for Division 01.  Please enter a valid Department.");
    EXPECT_FALSE(prefixes.ValidatePrefixB("01", "20"));
    EXPECT_EQ(boxes.asked().size(), 1U);
}

} // namespace
