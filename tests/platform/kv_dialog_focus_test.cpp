#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_dialog.h"
#include "tests/support/modal_run.h"
#include "tests/support/qt_application.h"

namespace {

// An editable name combo 1010 that settles its text when it loses the focus, a Next button 1030, a
// Save button 1040 that takes the focus first, an edit 1020 and OK, the default button; every handler writes
// to `trace`.
class NameDialog : public kvDialog {
public:
    NameDialog() : kvDialog(720, nullptr) {
        m_names = AddControl(1010, new kvComboBox(kvComboBox::Style::DropDown, true, this));
        m_names->AddString("Cash");
        m_names->AddString("Sales");
        AddControl(1030, new QPushButton("Ne&xt", this));
        AddControl(1040, new QPushButton("&Save", this));
        AddControl(1020, new QLineEdit(this));
        AddControl(IDOK, new QPushButton("OK", this))->setDefault(true);
        MapKillFocus(1010, [this](int to) {
            trace.push_back("settle " + m_names->GetWindowText() + " for " + std::to_string(to));
        });
        MapClicked(1030, [this] { trace.emplace_back("next"); });
        MapClicked(1040, [this] {
            TakeFocus(1040);
            trace.emplace_back("save");
        });
        MapClicked(IDOK, [this] { OnOK(); });
        MapSelChange(1010, [this] { trace.push_back("chose " + m_names->GetWindowText()); });
        MapEditChange(1020, [this] { trace.emplace_back("edited"); });
    }

    kvComboBox* Names() const { return m_names; }
    std::vector<std::string> trace;

private:
    kvComboBox* m_names;
};

class KvDialogFocusTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureApplication(); }
};

using Trace = std::vector<std::string>;

// Focus events reach only the active window, so the script activates the dialog first.
void activate(kvDialog& dialog) {
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

void typeName(NameDialog& dialog, const char* name) {
    dialog.Names()->setFocus();
    dialog.Names()->SetWindowText(name);
    dialog.trace.clear();
}

TEST_F(KvDialogFocusTest, TheComboHearsWhereTheFocusWentBeforeTheButtonActs) {
    NameDialog dialog;
    testsupport::ModalRun run([](kvDialog& d) {
        auto& names = static_cast<NameDialog&>(d);
        activate(d);
        typeName(names, "Rent");
        ASSERT_TRUE(names.Names()->lineEdit()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(names.trace, (Trace{"settle Rent for 1030"}));

        typeName(names, "Wages");
        QTest::mouseClick(d.GetDlgItem(1040), Qt::LeftButton);
        EXPECT_EQ(names.trace, (Trace{"settle Wages for 1040", "save"}));

        // The mnemonic clicks Save without moving the focus; Save takes it first.
        typeName(names, "Tax");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return names.trace.size() >= 2; }, 2000));
        EXPECT_EQ(names.trace, (Trace{"settle Tax for 1040", "save"}));
        EXPECT_TRUE(d.GetDlgItem(1040)->hasFocus());

        // Moving inside the combo box (to its list and back) is no loss of focus.
        typeName(names, "Cash");
        names.Names()->SetCurSel(0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(names.trace, (Trace{"chose Sales"}));

        // Another window takes the focus: it left the dialog.
        typeName(names, "Fees");
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_EQ(names.trace, (Trace{"settle Fees for 0"}));
        other.close();
        activate(d);

        // Ending the dialog with the focus in the combo settles nothing.
        typeName(names, "Late");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d.IsRunning());
        EXPECT_EQ(names.trace, Trace{});
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// A window that is not active moves its focus without focus events; taking the focus still hands
// over first.
TEST_F(KvDialogFocusTest, TakingTheFocusHandsOverInAnInactiveDialog) {
    NameDialog dialog;
    dialog.Names()->setFocus();
    dialog.Names()->SetWindowText("Rent");
    dialog.GetDlgItemAs<QPushButton>(1040)->click();
    EXPECT_EQ(dialog.trace, (Trace{"settle Rent for 1040", "save"}));
    dialog.trace.clear();
    dialog.GetDlgItemAs<QPushButton>(1040)->click();
    EXPECT_EQ(dialog.trace, Trace{"save"}) << "the button had the focus already";
}

// Notifications come from the user's actions; the same changes made in code send none.
TEST_F(KvDialogFocusTest, NotificationsOnUserActionOnly) {
    NameDialog dialog;
    auto* edit = dialog.GetDlgItemAs<QLineEdit>(1020);
    dialog.Names()->SetCurSel(1);
    dialog.Names()->setCurrentIndex(0);
    dialog.SetDlgItemText(1020, "set in code");
    edit->setText("again");
    EXPECT_EQ(dialog.trace, Trace{});
    QTest::keyClick(dialog.Names(), Qt::Key_Down);
    QTest::keyClicks(edit, "ab");
    QTest::mouseClick(dialog.GetDlgItem(1030), Qt::LeftButton);
    EXPECT_EQ(dialog.trace, (Trace{"chose Sales", "edited", "edited", "next"}));
}

// Dialog A's button opens dialog B from its handler: B takes the next script, which ends it through
// its OK button; A's script then goes on and sees what B answered.
TEST_F(KvDialogFocusTest, ADialogOpenedFromAScriptedDialogTakesTheNextScript) {
    struct Inner : kvDialog {
        Inner() : kvDialog(731, nullptr) {
            AddControl(1010, new QLineEdit(this));
            AddControl(IDOK, new QPushButton("OK", this));
            MapClicked(IDOK, [this] { OnOK(); });
        }
        bool OnInitDialog() override {
            SetDlgItemText(1010, "set up");
            return kvDialog::OnInitDialog();
        }
    };
    struct Outer : kvDialog {
        Outer() : kvDialog(730, nullptr) {
            AddControl(1050, new QPushButton("&Open", this));
            AddControl(IDOK, new QPushButton("OK", this));
            MapClicked(1050, [this] {
                Inner inner;
                innerAnswer = inner.DoModal();
            });
            MapClicked(IDOK, [this] { OnOK(); });
        }
        int innerAnswer = 0;
    };
    std::vector<std::string> order;
    Outer outer;
    testsupport::ModalRun run({
        [&](kvDialog& d) {
            order.push_back("A " + std::to_string(d.GetTemplateId()));
            QTest::mouseClick(d.GetDlgItem(1050), Qt::LeftButton);
            order.push_back("A sees " + std::to_string(static_cast<Outer&>(d).innerAnswer));
            QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
        },
        [&](kvDialog& d) {
            order.push_back("B " + std::to_string(d.GetTemplateId()) + " " + d.GetDlgItemText(1010));
            EXPECT_TRUE(d.isVisible());
            QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
        },
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(order, (std::vector<std::string>{"A 730", "B 731 set up", "A sees 1"}));
    EXPECT_EQ(run.runs(), 2);
    EXPECT_EQ(run.scriptsLeft(), 0U);
}

} // namespace
