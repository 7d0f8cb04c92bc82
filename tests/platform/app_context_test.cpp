/*
 * Checks which application object KVGetApp answers as objects come and go, and where x_log lines
 * end up. Lines go to the log file of the current company, or to a RecordingLog while one exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/app_context.h"
#include "platform/core/clock.h"
#include "platform/core/command_log.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_company.h"

TEST(AppContext, TheLiveApplicationAnswersAndTheDefaultReturns) {
    // The address is kept, so the end of the test can show that the same default object answers
    // again.
    kvApplication* fallback = KVGetApp();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->Name(), "zv");
    EXPECT_FALSE(fallback->InBackground());
    {
        kvApplication app("Statements", "ZV", "13.1.24", "13.0");
        const char* argv[] = {"zv", "CreateDesigns"};
        app.SetArgs(2, argv);
        app.SetBackground(true);
        app.SetMacroStatus(kvMacroRun);
        EXPECT_EQ(KVGetApp(), &app);
        EXPECT_EQ(KVGetApp()->Name(), "Statements");
        EXPECT_TRUE(KVGetApp()->InBackground());
        EXPECT_EQ(KVGetApp()->MacroStatus(), kvMacroRun);
        EXPECT_EQ(KVGetApp()->ArgCount(), 2);
        EXPECT_EQ(KVGetApp()->ArgValue()[1], "CreateDesigns");
        EXPECT_EQ(KVGetApp()->MainWindow(), nullptr);
        {
            // Objects may end in any order; the newest live one answers.
            auto inner = std::make_unique<kvApplication>("inner");
            kvApplication outer("outer");
            // The older object ends first, which could not happen with two plain locals; the newer
            // one must go on answering.
            inner.reset();
            EXPECT_EQ(KVGetApp(), &outer);
        }
        EXPECT_EQ(KVGetApp(), &app);
    }
    EXPECT_EQ(KVGetApp(), fallback);
}

TEST(CommandLog, LinesGoToTheCompanyLogFileOneLineEach) {
    testsupport::TempCompany company;
    platform::setClock(
        std::make_shared<platform::FixedClock>(platform::ClockReading::at(2026, 3, 7, 9, 5, 1)));
    // The command number is right-aligned, so 6000 and 7 end in the same column. A closing
    // carriage return is dropped and a line break inside the text becomes a blank, so one call
    // makes one line in the file.
    x_log(6000, "Statement(s) were filtered when printing.");
    x_log(7, "EMPTY ACTION:00042\r");
    x_log(7, "first\nforged line");
    platform::setClock(nullptr);

    EXPECT_EQ(platform::commandLogPath(), company.folder() + "/zv.log");
    EXPECT_EQ(testsupport::readBytes(platform::commandLogPath()),
              "2026-03-07 09:05:01  6000 Statement(s) were filtered when printing.\n"
              "2026-03-07 09:05:01     7 EMPTY ACTION:00042\n"
              "2026-03-07 09:05:01     7 first forged line\n");
}

TEST(CommandLog, RecordingLogTakesTheLines) {
    testsupport::RecordingLog log;
    x_log(1104, "listing started");
    x_log(1105, "other");
    EXPECT_EQ(log.textsOf(1104), std::vector<std::string>{"listing started"});
    EXPECT_TRUE(log.contains("other"));
}
