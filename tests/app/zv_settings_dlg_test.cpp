/*
 * Runs the ZV Settings command from its menu entry and checks what its dialog shows, allows and
 * saves. A test stores a pair of settings, sets up a ModalRun whose script acts on the dialog, and
 * then triggers the menu entry; the script runs while that call is waiting. Afterwards the
 * settings are read back through a separate file object and the task's status and end count are
 * checked. The last two tests cover a store that cannot be read and one that cannot be written for
 * a while.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QMenu>

#include "app/file_settings_task.h"
#include "app/main_frame.h"
#include "app/zv_settings_dlg.h"
#include "gl/glm_data_file.h"
#include "gl/zv_settings.h"
#include "platform/core/company.h"
#include "platform/core/kv_command.h"
#include "platform/kvio/sqlite_db.h"
#include "platform/ui/kv_menu_modifier.h"
#include "platform/ui/kv_tab_notebook.h"
#include "tests/support/interactive_app.h"
#include "tests/support/modal_run.h"
#include "tests/support/recording_log.h"

namespace {

using Page = zvSettingsRLSTabDlg;

// The two settings as one pair, so a case can be stored, compared and printed as a whole.
struct Values {
    bool printErrorPage;
    bool enhanced;
    bool operator==(const Values&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Values. It serves failure messages and the trace text alike: {true, false} prints as {1, 0}.
void PrintTo(const Values& v, std::ostream* os) {
    *os << "{" << v.printErrorPage << ", " << v.enhanced << "}";
}

// The program started on a company with record security switched on, so that File > Company
// Settings holds ZV Settings.
class ZVSettingsTest : public testsupport::InteractiveAppTest {
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on a started
    // program and its frame.
    void SetUp() override {
        BuildLedger({2, 0, 0}, true);
        ASSERT_EQ(Start(), 1);
    }

    // Writes the pair past the dialog, so even a combination the dialog would not let a user
    // choose can be stored. The settings are read before they are changed and updated, and the
    // file object ends with the function, before a dialog opens.
    static void Store(Values values) {
        GlmDataFile glm(900, kvioFile::Update, kvioFile::Shared);
        zvSettings settings(glm);
        ASSERT_EQ(settings.Get(true), kvioStatus::OK);
        settings.SetPrintErrorPage(values.printErrorPage);
        settings.SetPrintEnhancedErrorInfo(values.enhanced);
        ASSERT_EQ(settings.Update(), kvioStatus::OK);
    }
    // Reads with a new file object, so the answer comes from the store and not from what a dialog
    // still holds. It uses EXPECT because GoogleTest's ASSERT macros need a function returning
    // void.
    static Values Stored() {
        GlmDataFile glm(901, kvioFile::ReadOnly, kvioFile::Shared);
        zvSettings settings(glm);
        EXPECT_EQ(settings.Get(false), kvioStatus::OK);
        return {static_cast<bool>(settings.GetPrintErrorPage()),
                static_cast<bool>(settings.GetPrintEnhancedErrorInfo())};
    }

    // Finds the entry by the command id kept in the action's data, so a changed caption does not
    // hide it. The result is null when the menu or the entry is missing, which Choose reports as a
    // failure.
    QAction* SettingsEntry() const {
        QMenu* menu = Frame()->MenuModifier().FindMenu("File\\Company Settings");
        if (menu == nullptr) {
            return nullptr;
        }
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->data().toUInt() == FileSettingsTask::kId) {
                return action;
            }
        }
        return nullptr;
    }

    // Chooses File > Company Settings > ZV Settings.
    void Choose() {
        QAction* entry = SettingsEntry();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text().toStdString(), "ZV &Settings...");
        // Returns after the modal dialog has closed, so the ModalRun with its script must exist
        // before Choose is called.
        entry->trigger();
    }

    // The tests read this after the command has ended. They expect an end count of 1 after each
    // choice, also inside loops, so the count does not add up over several choices.
    static kvTask* Task() { return platform::findTask(FileSettingsTask::kId); }

    // The check boxes belong to the tab page, so they are looked up there, while OK and Cancel are
    // looked up on the dialog itself. The cast holds only for a ZVSettingsDialog.
    static QCheckBox* Box(kvDialog& d, int id) {
        return static_cast<ZVSettingsDialog&>(d).Page()->GetDlgItemAs<QCheckBox>(id);
    }
    static void Click(kvDialog& d, int id) { d.GetDlgItemAs<QAbstractButton>(id)->click(); }
};

// The dialog as it opens over each stored state, and the rule that Enable Enhanced Processing can
// only be checked while Print Error Page is.
TEST_F(ZVSettingsTest, TheRecordSecurityPageFollowsPrintErrorPage) {
    // The last pair, enhanced without the error page, cannot be reached by clicking. It is stored
    // directly to show that the dialog opens with the second box disabled and that Cancel leaves
    // the odd pair as it was.
    const Values cases[] = {{false, false}, {true, false}, {true, true}, {false, true}};
    for (const Values& stored : cases) {
        SCOPED_TRACE(testing::PrintToString(stored));
        Store(stored);
        testsupport::ModalRun run([&](kvDialog& d) {
            auto& dialog = static_cast<ZVSettingsDialog&>(d);
            EXPECT_EQ(d.GetTemplateId(), ZVSettingsDialog::kTemplateId);
            EXPECT_EQ(d.GetWindowText(), "ZV Settings");
            EXPECT_EQ(d.parentWidget(), Frame());
            kvTabNotebook* notebook = dialog.Notebook();
            ASSERT_NE(notebook, nullptr);
            EXPECT_EQ(d.GetDlgItem(ZVSettingsDialog::kIdNotebook), notebook);
            ASSERT_EQ(notebook->GetPageCount(), 1);
            EXPECT_EQ(notebook->GetTabText(0), "Record Security");
            EXPECT_EQ(notebook->GetCurPage(), dialog.Page());
            EXPECT_EQ(dialog.Page()->parentWidget(), &d);
            EXPECT_TRUE(dialog.Page()->isVisible());
            EXPECT_EQ(dialog.Page()->GetTemplateId(), Page::kTemplateId);

            QCheckBox* print = Box(d, Page::kIdPrintErrorPage);
            QCheckBox* enhanced = Box(d, Page::kIdEnableEnhanced);
            ASSERT_NE(print, nullptr);
            ASSERT_NE(enhanced, nullptr);
            EXPECT_EQ(print->text().toStdString(), "Print Error Page");
            EXPECT_EQ(enhanced->text().toStdString(), "Enable Enhanced Processing");
            EXPECT_EQ(print->isChecked(), stored.printErrorPage);
            EXPECT_EQ(enhanced->isEnabled(), stored.printErrorPage);
            // With Print Error Page off, only the disabled state is checked; whether the disabled
            // box shows a mark is left open.
            if (stored.printErrorPage) {
                EXPECT_EQ(enhanced->isChecked(), stored.enhanced);
            }
            // Clearing Print Error Page clears and disables Enable Enhanced Processing; checking it
            // again enables it and leaves it clear.
            for (int round = 0; round < 2; ++round) {
                if (!print->isChecked()) {
                    print->click();
                    EXPECT_TRUE(enhanced->isEnabled());
                }
                // Starting from {true, false} there would be nothing to clear, so the box is
                // checked first. Clicking Print Error Page then takes the mark away, and a second
                // click enables the box without bringing it back. The second round repeats this
                // from a clear box.
                if (round == 0 && stored.printErrorPage && !stored.enhanced) {
                    enhanced->click();
                }
                print->click();
                EXPECT_FALSE(print->isChecked());
                EXPECT_FALSE(enhanced->isEnabled());
                EXPECT_FALSE(enhanced->isChecked());
                print->click();
                EXPECT_TRUE(enhanced->isEnabled());
                EXPECT_FALSE(enhanced->isChecked());
            }
            // By now the dialog stands at {true, false} in each case. That differs from three of
            // the four stored pairs, so a Cancel that saved would show up in the comparison below.
            Click(d, IDCANCEL);
        });
        Choose();
        EXPECT_EQ(run.runs(), 1);
        EXPECT_EQ(Stored(), stored) << "Cancel writes nothing";
        EXPECT_EQ(Task()->GetStatus(), 0);
        EXPECT_EQ(Task()->EndCount(), 1);
    }
    EXPECT_TRUE(m_boxes.asked().empty());
}

// OK writes the page's choices, changed or not.
TEST_F(ZVSettingsTest, OkWritesTheChoices) {
    struct Case {
        const char* what;
        Values stored;
        std::vector<int> clicks;
        Values expected;
    };
    // The clicks are made in the order given. In the last row Print Error Page must come first,
    // because a click on a disabled button does nothing in Qt. Switching the error page off from
    // {true, true} gives {false, false}, as the second box is cleared with it.
    const Case cases[] = {
        {"no change, both on", {true, true}, {}, {true, true}},
        {"no change, error page only", {true, false}, {}, {true, false}},
        {"no change, both off", {false, false}, {}, {false, false}},
        {"enhanced switched on", {true, false}, {Page::kIdEnableEnhanced}, {true, true}},
        {"enhanced switched off", {true, true}, {Page::kIdEnableEnhanced}, {true, false}},
        {"error page switched off", {true, true}, {Page::kIdPrintErrorPage}, {false, false}},
        {"error page switched on", {false, false}, {Page::kIdPrintErrorPage}, {true, false}},
        {"both switched on",
         {false, false},
         {Page::kIdPrintErrorPage, Page::kIdEnableEnhanced},
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(c.stored);
        testsupport::ModalRun run([&](kvDialog& d) {
            for (int id : c.clicks) {
                Box(d, id)->click();
            }
            Click(d, IDOK);
            // A successful save ends the dialog within the click on OK, so this can be checked at
            // once.
            EXPECT_FALSE(d.IsRunning());
        });
        Choose();
        EXPECT_EQ(run.runs(), 1);
        EXPECT_EQ(Stored(), c.expected);
        EXPECT_EQ(Task()->GetStatus(), 0);
        EXPECT_EQ(Task()->EndCount(), 1);
    }
    EXPECT_TRUE(m_boxes.asked().empty());
}

// Settings that cannot be read: no dialog, the why in a box, the status in the command's log, the
// task ended with 3 once.
TEST_F(ZVSettingsTest, UnreadableSettingsShowNoDialog) {
    // The program is already running on a good database; overwriting it now makes only the later
    // read of the settings fail. A block of the letter Z lacks the header SQLite requires.
    testsupport::writeBytes(m_company.folder() + "/" + platform::Company::kDatabaseName,
                            std::string(4096, 'Z'));
    testsupport::RecordingLog log;
    m_boxes.answer(IDOK);
    // An empty list of scripts, since no dialog may open; the run count of 0 below confirms it.
    testsupport::ModalRun run(std::vector<testsupport::ModalRun::Script>{});
    Choose();
    EXPECT_EQ(run.runs(), 0);
    ASSERT_EQ(m_boxes.asked().size(), 1U);
    EXPECT_EQ(m_boxes.asked()[0].text, "ZV Settings Could not be read.");
    // The store's own complaint comes first; the command's line names the status once.
    const std::vector<std::string> logged = log.textsOf(FileSettingsTask::kId);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(),
              "ZVSettings::_GetValuesFromDisk, kvioStatus: " + std::to_string(zvSettings::kFileNotOpened));
    EXPECT_EQ(std::count(logged.begin(), logged.end(), logged.back()), 1);
    EXPECT_EQ(Task()->GetStatus(), kvTaskStatusEnded);
    EXPECT_EQ(Task()->EndCount(), 1);
}

// Another process holding the store for writing: the save fails, the dialog stays open with the
// user's choices, and OK saves them once the store is free.
TEST_F(ZVSettingsTest, ASaveThatCannotWriteKeepsTheDialogOpen) {
    Store({true, true});
    platform::SqliteDb other;
    ASSERT_TRUE(other.Open(m_company.folder() + "/" + platform::Company::kDatabaseName,
                           platform::SqliteDb::Mode::ReadWrite));
    // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write. The dialog
    // can still read its settings and open, but its save is refused.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    m_boxes.answer(IDOK);
    testsupport::ModalRun run([&](kvDialog& d) {
        // Turns {true, true} into {true, false}, so the pair on disk tells whether a save went
        // through.
        Box(d, Page::kIdEnableEnhanced)->click();
        Click(d, IDOK);
        EXPECT_TRUE(d.IsRunning());
        ASSERT_EQ(m_boxes.asked().size(), 1U);
        EXPECT_EQ(m_boxes.asked()[0].text, "Settings could not be saved to disk.");
        EXPECT_TRUE(Box(d, Page::kIdPrintErrorPage)->isChecked());
        EXPECT_FALSE(Box(d, Page::kIdEnableEnhanced)->isChecked());
        // Gives up the lock without changing anything, so the second OK meets a free store and can
        // save the choices still on the page.
        EXPECT_TRUE(other.Exec("ROLLBACK"));
        Click(d, IDOK);
        EXPECT_FALSE(d.IsRunning());
    });
    Choose();
    EXPECT_EQ(run.runs(), 1);
    // Still one box, so the second OK saved without a complaint.
    EXPECT_EQ(m_boxes.asked().size(), 1U);
    other.Close();
    EXPECT_EQ(Stored(), (Values{true, false}));
    EXPECT_EQ(Task()->GetStatus(), 0);
    EXPECT_EQ(Task()->EndCount(), 1);
}

} // namespace
