#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/app_context.h"
#include "platform/core/kv_task.h"
#include "tests/support/recording_log.h"

TEST(KvTask, FoundUnderItsIdWhileItLives) {
    kvApplication app("zv");
    EXPECT_EQ(app.FindTask(6001), nullptr);
    {
        kvTask first(6001);
        kvTask other(6002);
        EXPECT_EQ(app.FindTask(6001), &first);
        EXPECT_EQ(app.FindTask(6002), &other);
        {
            // The newer of two tasks of one id answers; the older comes back when it ends.
            auto newer = std::make_unique<kvTask>(6001);
            EXPECT_EQ(app.FindTask(6001), newer.get());
            newer.reset();
            EXPECT_EQ(app.FindTask(6001), &first);
        }
        EXPECT_FALSE(first.AllowBackground());
    }
    EXPECT_EQ(app.FindTask(6001), nullptr);
    EXPECT_EQ(app.FindTask(6002), nullptr);
}

TEST(KvTask, StatusAndEnd) {
    kvTask task(6003);
    EXPECT_EQ(task.GetStatus(), kvTaskStatusNone);
    EXPECT_FALSE(task.Ended());
    task.SetStatus(kvTaskStatusCancelled);
    task.End(0);
    EXPECT_EQ(task.GetStatus(), kvTaskStatusCancelled);
    EXPECT_TRUE(task.Ended());
    EXPECT_EQ(task.EndCount(), 1);
}

// Unattended, the log takes one line per text; the percentage alone changes nothing. With somebody
// watching, every call reaches the progress window and nothing is logged.
TEST(KvTask, BackgroundStatus) {
    kvApplication app("zv");
    kvTask task(6004);
    testsupport::RecordingLog log;
    app.SetBackground(true);
    for (int i = 0; i < 100; ++i) {
        task.UpdateBackgroundStatus(i, i < 50 ? " copy 1 of 2" : " copy 2 of 2");
    }
    EXPECT_EQ(log.textsOf(6004), (std::vector<std::string>{" copy 1 of 2", " copy 2 of 2"}));

    std::vector<std::pair<int, std::string>> shown;
    const platform::ProgressSink previous = platform::setProgressSink(
        [&shown](int percent, const std::string& text) { shown.emplace_back(percent, text); });
    task.UpdateBackgroundStatus(10, " copy 2 of 2");
    EXPECT_TRUE(shown.empty()); // nobody watches a background run
    app.SetBackground(false);
    task.UpdateBackgroundStatus(10, " copy 1 of 2");
    task.UpdateBackgroundStatus(140, " copy 1 of 2");
    platform::setProgressSink(previous);
    EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{{10, " copy 1 of 2"}, {100, " copy 1 of 2"}}));
    EXPECT_EQ(log.textsOf(6004).size(), 2u);
}
