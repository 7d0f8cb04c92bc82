/*
 * Puts questions through three sources of answers: a script standing in for the user, a presenter
 * callback, and the default button when nobody can reply. Whether a run is attended depends on
 * flags of the application object. The presenter and the running command are set apart from it, so
 * the test that sets them also clears them before it ends. The recorded log shows that a
 * suppressed question still left a trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/app_context.h"
#include "platform/core/message_box.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_message_box.h"

using testsupport::RecordingLog;
using testsupport::ScriptedMessageBox;

TEST(MessageBox, ScriptedAnswerIsReturnedAndTheBoxRecorded) {
    kvApplication app("ZV Statements");
    ScriptedMessageBox boxes;
    // Answers are used up in the order given. Neither equals its box's default (IDNO, then IDYES),
    // so falling back to the default would fail the test.
    boxes.answer(IDYES).answer(IDCANCEL);

    EXPECT_EQ(
        platform::messageBox("Delete the design?", "Delete", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
        IDYES);
    EXPECT_EQ(AfxMessageBox("Save changes to Income?", MB_YESNOCANCEL | MB_ICONEXCLAMATION), IDCANCEL);

    ASSERT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(boxes.asked()[0].text, "Delete the design?");
    EXPECT_EQ(boxes.asked()[0].caption, "Delete");
    EXPECT_EQ(boxes.asked()[0].style, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(boxes.asked()[0].defaultAnswer, IDNO);
    // A box without caption carries the application's name.
    EXPECT_EQ(boxes.asked()[1].caption, "ZV Statements");
    EXPECT_EQ(boxes.asked()[1].defaultAnswer, IDYES);
    EXPECT_EQ(boxes.unansweredCount(), 0u);
}

TEST(MessageBox, UnattendedRunsLogAndTakeTheDefault) {
    RecordingLog log;
    kvApplication app("zv");
    platform::setMessageBoxPresenter([](const platform::MessageBoxRequest&) -> int {
        ADD_FAILURE() << "an unattended run showed a box";
        return IDCANCEL;
    });
    platform::setRunningCommand(6000);

    struct Case {
        bool background, batch;
        MacroStatusType macro;
    };
    // One flag is on in each run, which shows that each is enough by itself to suppress the box.
    const std::vector<Case> runs = {
        {true, false, kvMacroNone}, {false, true, kvMacroNone}, {false, false, kvMacroRun}};
    for (const Case& c : runs) {
        SCOPED_TRACE(std::to_string(c.background) + std::to_string(c.batch) + std::to_string(c.macro));
        app.SetBackground(c.background);
        app.SetBatchRun(c.batch);
        app.SetMacroStatus(c.macro);
        // The log keeps growing over the three runs, so each run is measured from its own starting
        // size.
        const std::size_t before = log.entries().size();
        EXPECT_EQ(platform::messageBox("Replace the existing design?", "Create", MB_YESNO | MB_DEFBUTTON2),
                  IDNO);
        // Stops the test on a mismatch, since back() needs at least one entry.
        ASSERT_EQ(log.entries().size(), before + 1);
        EXPECT_EQ(log.entries().back().commandId, 6000);
        EXPECT_EQ(log.entries().back().text, "Create: Replace the existing design?");
    }

    // An interactive run asks the presenter.
    app.SetBackground(false);
    app.SetBatchRun(false);
    // A macro status other than none does not by itself make a run unattended: this one still
    // reaches the presenter.
    app.SetMacroStatus(kvMacroChange);
    int presented = 0;
    platform::setMessageBoxPresenter([&](const platform::MessageBoxRequest& r) {
        ++presented;
        EXPECT_EQ(r.text, "Shown");
        return IDOK;
    });
    EXPECT_EQ(platform::messageBox("Shown", "", MB_OK), IDOK);
    EXPECT_EQ(presented, 1);

    // Without a presenter nobody could answer: logged, default taken.
    platform::setMessageBoxPresenter(nullptr);
    EXPECT_EQ(platform::messageBox("No screen", "", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_TRUE(log.contains("No screen"));
    platform::setRunningCommand(0);
}

TEST(MessageBox, DefaultAnswerOfEachStyle) {
    struct Case {
        unsigned style;
        int answer;
    };
    // The default bits pick a position in the style's button list: MB_YESNOCANCEL gives yes, no,
    // cancel, so MB_DEFBUTTON3 means IDCANCEL. Icon bits must not disturb this.
    const std::vector<Case> cases = {
        {MB_OK, IDOK},
        {MB_OK | MB_DEFBUTTON2, IDOK}, // beyond the buttons: the first
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(platform::defaultAnswer(c.style), c.answer);
    }
    EXPECT_EQ(platform::buttonIds(MB_YESNOCANCEL), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
}

TEST(MessageBox, BeepsAreCounted) {
    // Only the difference counts, as earlier code in the process may have beeped already.
    const int before = platform::beepCount();
    MessageBeep(0);
    platform::messageBeep();
    EXPECT_EQ(platform::beepCount(), before + 2);
}
