/*
 * Checks how a kvDialog runs modally and exchanges data with its controls, then the help button,
 * dialog units, wait cursor and status bar around it. In most modal tests a ModalRun or a bare
 * hook is in place before DoModal, which hands it the running dialog; the script plays the user,
 * and the answer, members and handler counts are checked once DoModal has returned. Other tests
 * work on a dialog that was just built and call UpdateData or the lookups directly. The modal hook
 * and the running command outlast a test's own dialog, so a test that sets one puts it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/kv_button.h"
#include "platform/ui/kv_dialog.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/kv_help.h"
#include "platform/ui/wait_cursor.h"
#include "tests/support/modal_run.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_message_box.h"

namespace {

// A small dialog: a label, a group box, an edit, a drop-down list exchanged with a member, and an
// OK button that is the default; it records what its handlers saw.
class SampleDialog : public kvDialog {
public:
    // OK is wired through Qt's clicked signal; the lambda makes a virtual call, so a click reaches
    // the counting OnOK below before the base class.
    explicit SampleDialog(QWidget* parent = nullptr) : kvDialog(700, parent) {
        AddControl(10, new QLabel(this));
        AddControl(11, new QGroupBox(this));
        AddControl(12, new QLineEdit(this));
        auto* combo = AddControl(13, new QComboBox(this));
        combo->addItems({"zero", "one", "two"});
        auto* ok = AddControl(IDOK, new QPushButton("&OK", this));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
        SetWindowText("Sample");
    }

    // Counted before the base call, so a count of 0 after DoModal means that the run stopped short
    // of initialising.
    bool OnInitDialog() override {
        ++inits;
        return kvDialog::OnInitDialog();
    }
    void OnOK() override {
        ++oks;
        kvDialog::OnOK();
    }
    void OnCancel() override {
        ++cancels;
        kvDialog::OnCancel();
    }

    // Registers a control the test built and placed itself, so that ReplaceDlgItem can find it by
    // id.
    void AddDlgItemForTest(int id, QWidget* control) { RegisterControl(id, control); }

    // Starts at 1, whereas a QComboBox filled from empty shows entry 0, so member and control
    // differ until an exchange has run.
    int index = 1;
    int inits = 0;
    int oks = 0;
    int cancels = 0;

protected:
    // One line serves both directions: UpdateData(false) copies the member to the list,
    // UpdateData(true) the list to the member.
    void DoDataExchange(kvDataExchange& dx) override { DDX_CBIndex(dx, 13, index); }
};

class KvDialogTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is built, and the tests build theirs
    // in the test body.
    void SetUp() override { testsupport::ensureApplication(); }
};

// The hook sees the dialog initialised (members in the controls) and shown; OK brings the
// controls' values back into the members.
TEST_F(KvDialogTest, HookRunsTheInitialisedDialogAndOkExchangesData) {
    SampleDialog dialog;
    // 2 is neither the member's default 1 nor the combo's own 0, so finding 2 in the script shows
    // that the exchange ran before the hook.
    dialog.index = 2;
    testsupport::ModalRun run([](kvDialog& d) {
        auto& sample = static_cast<SampleDialog&>(d);
        EXPECT_EQ(sample.inits, 1);
        EXPECT_TRUE(sample.isVisible());
        EXPECT_TRUE(sample.IsRunning());
        auto* combo = sample.GetDlgItemAs<QComboBox>(13);
        // ASSERT leaves just this lambda when it fails; the checks after DoModal still run.
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentIndex(), 2);
        // Changes the control alone. The member is still 2 here and becomes 0 through the exchange
        // that the OK click sets off.
        combo->setCurrentIndex(0);
        QTest::mouseClick(sample.GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.index, 0);
    EXPECT_EQ(dialog.oks, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsRunning());
    EXPECT_EQ(run.runs(), 1);
}

// However the user ends the dialog, the dialog's own handlers run and give the answer.
TEST_F(KvDialogTest, KeysAndClosingGoThroughTheHandlers) {
    // The two counts tell which handler gave the answer, since an answer alone could also come
    // from a direct EndDialog.
    struct Case {
        const char* what;
        std::function<void(kvDialog&)> end;
        int answer;
        int oks;
        int cancels;
    };
    // Return goes to the edit, not to the button, so it has to find the default button by way of
    // the dialog. EndDialog(7) passes by both handlers, hence 7 with counts 0 and 0.
    const std::vector<Case> cases = {
        {"Escape", [](kvDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, IDCANCEL, 0, 1},
        {"Enter presses the default button",
         [](kvDialog& d) { QTest::keyClick(d.GetDlgItem(12), Qt::Key_Return); }, IDOK, 1, 0},
        {"closing the window", [](kvDialog& d) { d.close(); }, IDCANCEL, 0, 1},
        {"an answer of its own", [](kvDialog& d) { d.EndDialog(7); }, 7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case starts the counts at 0 again.
        SampleDialog dialog;
        testsupport::ModalRun run(c.end);
        EXPECT_EQ(dialog.DoModal(), c.answer);
        EXPECT_EQ(dialog.oks, c.oks);
        EXPECT_EQ(dialog.cancels, c.cancels);
    }
}

TEST_F(KvDialogTest, AHookThatLeavesTheDialogRunningCancelsIt) {
    SampleDialog dialog;
    // The hook returns without ending the dialog, so DoModal has to close it and answer by itself.
    // The hook set before is kept, because later runs would otherwise still meet this empty one.
    const platform::ModalRunHook previous = platform::setModalRunHook([](kvDialog&) {});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialog.isVisible());
    platform::setModalRunHook(previous);
}

// With nobody there to answer, a dialog is not even initialised: the log says so, the answer is
// Cancel.
TEST_F(KvDialogTest, UnattendedRunsAnswerCancelAndLog) {
    kvApplication app("zv");
    app.SetBackground(true);
    // The log entry is filed under the running command, which is why textsOf is asked for 6000
    // below.
    platform::setRunningCommand(6000);
    testsupport::RecordingLog log;
    SampleDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.inits, 0);
    // The whole list is compared, so a second message under 6000 would fail too. "Sample" is the
    // dialog's window text.
    EXPECT_EQ(log.textsOf(6000),
              std::vector<std::string>{
                  "Sample: the dialog was not shown in an unattended run and answers Cancel."});
    // Back to no command, so that what later tests log is not filed under 6000.
    platform::setRunningCommand(0);
}

// Controls are found by id, under their id as objectName too, and carry text of 8-bit bytes.
TEST_F(KvDialogTest, ControlsByIdAndTheirTexts) {
    SampleDialog dialog;
    // Byte E9 is é in the 8-bit text and must reach Qt as U+00E9. The ampersand has to come back
    // unchanged as well, though buttons and labels can read it as a mnemonic mark.
    const std::string text = "Caf\xe9 &Name";
    for (int id : {10, 11, 12, IDOK}) {
        SCOPED_TRACE(id);
        QWidget* control = dialog.GetDlgItem(id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(dialog.findChild<QWidget*>(QString::number(id)), control);
        dialog.SetDlgItemText(id, text);
        EXPECT_EQ(dialog.GetDlgItemText(id), text);
    }
    EXPECT_EQ(dialog.GetDlgItemAs<QLabel>(10)->text(), QString::fromUtf8("Caf\u00e9 &Name"));
    // An unknown id and a control of another type both give null: 99 is not registered, and 13 is
    // a combo box, not a label.
    EXPECT_EQ(dialog.GetDlgItem(99), nullptr);
    EXPECT_EQ(dialog.GetDlgItemAs<QLabel>(13), nullptr);
    // Writing to an unknown id is ignored and reading it gives an empty text, so neither needs a
    // check by the caller.
    dialog.SetDlgItemText(99, "ignored");
    EXPECT_EQ(dialog.GetDlgItemText(99), "");
}

// No help topics are installed: the Help button is shown disabled, whether or not the dialog makes
// a help object, and F1 does nothing (no box, the dialog goes on).
TEST_F(KvDialogTest, HelpIsShownDisabledAndF1DoesNothing) {
    struct HelpDialog : kvDialog {
        explicit HelpDialog(bool withHelpObject) : kvDialog(740, nullptr), withHelp(withHelpObject) {
            AddControl(12, new QLineEdit(this));
            AddControl(IDHELP, new kvButton("&Help", this));
        }
        bool OnInitDialog() override {
            kvDialog::OnInitDialog();
            if (withHelp) {
                // Made once the base class has initialised the dialog, to show that a help object
                // arriving this late does not enable the button.
                help = std::make_unique<kvHelp>(*this, 1280);
            }
            return true;
        }
        bool withHelp;
        std::unique_ptr<kvHelp> help;
    };
    for (const bool withHelpObject : {false, true}) {
        SCOPED_TRACE(withHelpObject);
        HelpDialog dialog(withHelpObject);
        // No answer is queued; the box script is there to record a box that F1 might open.
        testsupport::ScriptedMessageBox boxes;
        testsupport::ModalRun run([&](kvDialog& d) {
            QWidget* help = d.GetDlgItem(IDHELP);
            EXPECT_FALSE(help->isEnabled());
            EXPECT_EQ(d.GetDlgItemText(IDHELP), "&Help");
            EXPECT_FALSE(help->isHidden());
            QTest::keyClick(d.GetDlgItem(12), Qt::Key_F1);
            EXPECT_TRUE(d.IsRunning());
            // This dialog has no OK button, so the script ends it directly.
            d.EndDialog(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(boxes.asked().empty());
        // Without the flag the pointer is still null and must not be followed.
        if (withHelpObject) {
            EXPECT_EQ(dialog.help->GetHelpId(), 1280U);
        }
    }
}

TEST_F(KvDialogTest, DropDownIndexBothWays) {
    SampleDialog dialog;
    auto* combo = dialog.GetDlgItemAs<QComboBox>(13);
    struct Case {
        int member;
        int shown;
    };
    // The list has entries 0 to 2. Index 3, one past the end, and -5 both show no selection, which
    // reads back as -1, so an invalid member does not survive the round trip.
    for (const Case& c : std::vector<Case>{{0, 0}, {2, 2}, {3, -1}, {-1, -1}, {-5, -1}}) {
        SCOPED_TRACE(c.member);
        dialog.index = c.member;
        dialog.UpdateData(false);
        EXPECT_EQ(combo->currentIndex(), c.shown);
        // 42 is no expected result, so a read that left the member alone would fail here.
        dialog.index = 42;
        dialog.UpdateData(true);
        EXPECT_EQ(dialog.index, c.shown);
    }
}

// Dialog units follow the dialog's font: four across make one average character width, eight down
// one character height, rounded to the nearest pixel.
TEST_F(KvDialogTest, DialogUnitsScaleWithTheFont) {
    SampleDialog dialog;
    QFont big = dialog.font();
    big.setPointSize(big.pointSize() * 2);
    const kvDialogUnit small(dialog);
    const kvDialogUnit large(big);
    EXPECT_GT(large.BaseX(), small.BaseX());
    EXPECT_GT(large.BaseY(), small.BaseY());
    for (const kvDialogUnit& du : {small, large}) {
        EXPECT_GT(du.BaseX(), 0);
        EXPECT_EQ(du.X(4), du.BaseX());
        EXPECT_EQ(du.X(300), 75 * du.BaseX());
        EXPECT_EQ(du.Y(8), du.BaseY());
        // 150 * BaseY / 8 with both sides doubled, plus half the divisor to round. With a BaseY of
        // 13 that is (3900 + 8) / 16 = 244, for an exact 243.75.
        EXPECT_EQ(du.Y(150), (150 * du.BaseY() * 2 + 8) / 16);
        // The same rounding over four: with a BaseX of 7 it is (14 + 4) / 8 = 2, for an exact
        // 1.75.
        EXPECT_EQ(du.X(1), (du.BaseX() * 2 + 4) / 8);
        EXPECT_EQ(du.Size(47, 21), QSize(du.X(47), du.Y(21)));
    }
}

TEST_F(KvDialogTest, WaitCursorScopesNestAndRestore) {
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const kvWaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            const kvWaitCursor inner;
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // The inner scope takes back just its own cursor; the outer one still holds.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(KvDialogTest, StatusBarPanes) {
    kvAppFrame frame;
    EXPECT_EQ(frame.StatusBar(), nullptr);
    auto* bar = new kvStatusBar(2);
    frame.SetStatusBar(bar);
    ASSERT_EQ(frame.StatusBar(), bar);
    bar->SetPaneText(0, "Find: CA\xc9");
    bar->SetPaneText(1, "NUM");
    // Two panes have the indexes 0 and 1. Text for pane 2 is dropped, and reading 2 or -1 gives an
    // empty text.
    bar->SetPaneText(2, "beyond the panes");
    EXPECT_EQ(bar->GetPaneText(0), "Find: CA\xc9");
    EXPECT_EQ(bar->GetPaneText(1), "NUM");
    EXPECT_EQ(bar->GetPaneText(2), "");
    EXPECT_EQ(bar->GetPaneText(-1), "");
    frame.SetStatusBar(nullptr);
    EXPECT_EQ(frame.StatusBar(), nullptr);
}

// A custom control's placeholder gives way to the window that implements it: the same place (here
// a geometry, without a layout), the same id and the same place in the tab order.
TEST_F(KvDialogTest, AWindowTakesThePlaceOfAPlaceholder) {
    SampleDialog dialog;
    // QPointer turns null when its widget is deleted, which shows below that the replacement
    // deletes the placeholder before it returns.
    QPointer<QWidget> placeholder = new QWidget(&dialog);
    placeholder->setGeometry(10, 20, 100, 50);
    placeholder->setFocusPolicy(Qt::StrongFocus);
    // Puts the placeholder between edit 12 and combo 13, so the window that takes over must follow
    // 12 in the focus chain.
    QWidget::setTabOrder(dialog.GetDlgItem(12), placeholder);
    QWidget::setTabOrder(placeholder, dialog.GetDlgItem(13));
    dialog.AddDlgItemForTest(1360, placeholder);

    // Built without a parent; ReplaceDlgItem makes it a child of the dialog.
    auto* window = new QLineEdit;
    EXPECT_TRUE(dialog.ReplaceDlgItem(1360, window));
    EXPECT_TRUE(placeholder.isNull());
    EXPECT_EQ(dialog.GetDlgItem(1360), window);
    EXPECT_EQ(window->objectName(), "1360");
    EXPECT_EQ(window->parentWidget(), &dialog);
    EXPECT_EQ(window->geometry(), QRect(10, 20, 100, 50));
    EXPECT_EQ(dialog.GetDlgItem(12)->nextInFocusChain(), window);
    // No control is registered under 1361, so there is nothing to replace and the call reports
    // failure.
    EXPECT_FALSE(dialog.ReplaceDlgItem(1361, window));
}

} // namespace
