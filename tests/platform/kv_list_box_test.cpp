/*
 * Checks kvListBox twice: alone, for its entry, search and selection calls, and inside a dialog,
 * for when the selection handler runs. The dialog's handler appends the entry it finds selected to
 * a trace, so the trace gives both the number of notifications and the state each one saw. The
 * trace grows through the whole test, and each step starts from the selection the step before it
 * left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QTest>

#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_dialog.h"
#include "platform/ui/kv_list_box.h"
#include "tests/support/qt_application.h"

namespace {

using Trace = std::vector<std::string>;

// List box 1060 whose selection handler writes the entry it finds selected to `trace`.
class ListDialog : public kvDialog {
public:
    ListDialog() : kvDialog(740, nullptr) {
        m_list = AddControl(1060, new kvListBox(this));
        // Without a layout the box needs a size of its own, so that clickEntry has entries to hit.
        m_list->setGeometry(10, 10, 200, 150);
        for (const char* entry : {"Cash", "Payroll", "Rent", "Sales"}) {
            m_list->AddString(entry);
        }
        MapSelChange(1060, [this] {
            const int at = m_list->GetCurSel();
            // "none" would show up in the trace if a notification came while nothing was selected.
            trace.push_back(at == LB_ERR ? "none" : m_list->GetText(at));
        });
    }

    kvListBox* List() const { return m_list; }
    Trace trace;

private:
    kvListBox* m_list;
};

class KvListBoxTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureApplication(); }
};

// Item rectangles are in viewport coordinates, so the click goes to the viewport and not to the
// list itself.
void clickEntry(kvListBox& list, int index) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(index)).center());
}

TEST_F(KvListBoxTest, EntriesAndSelection) {
    kvListBox list(nullptr);
    EXPECT_EQ(list.AddString("one"), 0);
    EXPECT_EQ(list.AddString("Caf\xe9"), 1);
    EXPECT_EQ(list.GetCurSel(), LB_ERR) << "adding selects nothing";
    EXPECT_EQ(list.GetText(1), "Caf\xe9");
    EXPECT_EQ(list.GetText(2), "");
    // The search ignores case and includes the start index. It does not wrap: from 1 it misses
    // "one" at 0.
    EXPECT_EQ(list.FindStringExact(0, "ONE"), 0);
    EXPECT_EQ(list.FindStringExact(1, "one"), LB_ERR);
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_EQ(list.GetCurSel(), 1);
    // An index past the end returns LB_ERR and also clears the selection that was there.
    EXPECT_EQ(list.SetCurSel(7), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    list.SetCurSel(0);
    // -1 is the way to clear the selection, yet it returns LB_ERR as well, so the result does not
    // tell the two cases apart.
    EXPECT_EQ(list.SetCurSel(-1), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
}

// The selection handler runs when the user changes the selection, by mouse or keyboard, once the
// change is made (it reads the new entry); changes made in code, and a click on the entry already
// selected, send nothing.
TEST_F(KvListBoxTest, TheSelectionHandlerRunsOnTheUsersChangesOnly) {
    ListDialog dialog;
    dialog.show();
    kvListBox& list = *dialog.List();
    list.SetCurSel(1);
    list.setCurrentRow(2);
    list.clearSelection();
    // Leaves "Sales" selected, so the click on entry 0 that follows is a real change.
    list.item(3)->setSelected(true);
    EXPECT_EQ(dialog.trace, Trace{});

    clickEntry(list, 0);
    EXPECT_EQ(dialog.trace, Trace{"Cash"});
    clickEntry(list, 0);
    EXPECT_EQ(dialog.trace, Trace{"Cash"}) << "the selection did not change";
    // From "Cash", Down goes to "Payroll", End to "Sales", and typing R finds "Rent".
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_End);
    QTest::keyClick(&list, Qt::Key_R);
    EXPECT_EQ(dialog.trace, (Trace{"Cash", "Payroll", "Sales", "Rent"}));
    QTest::keyClick(&list, Qt::Key_End);
    // "Sales" is selected already, so the second End adds nothing to the trace.
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(dialog.trace, (Trace{"Cash", "Payroll", "Sales", "Rent", "Sales"}));
}

} // namespace
