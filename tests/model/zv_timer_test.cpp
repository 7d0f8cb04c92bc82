/*
 * Pins down the exact lines ZVTimer writes to the command log and the marker files that switch
 * timing on. The fixture replaces the clock, the random source, the log and the current directory,
 * so the expected texts can be written out in full. A typical test enables timing, sets the clock,
 * opens a scope with a timer in it, moves the clock and reads the entries once the scope has
 * closed. Whether timing is on is kept outside the fixture and would carry over into the next
 * test, so TearDown runs the marker check again.
 */
#include "model/zv_timer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/file_exists_in_data_folder.h"
#include "platform/core/app_context.h"
#include "platform/core/clock.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_company.h"

namespace {

namespace fs = std::filesystem;
using platform::ClockReading;

// A random source that always answers the same number, whatever it is seeded with.
class FixedRandom : public platform::RandomSource {
public:
    explicit FixedRandom(int value) : m_value(value) {}
    void seed(std::uint32_t) override {}
    int next() override { return m_value; }

private:
    int m_value;
};

// Runs each test in an empty current directory, with a fixed clock, a fixed action number, an
// application object of its own and the command log recorded. The log keeps each line without its
// closing carriage return, which ends the line in the log file.
class TimerTest : public testing::Test {
protected:
    void SetUp() override {
        m_old_dir = fs::current_path();
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder.
        m_dir = fs::temp_directory_path() / ("zv_timer_test_" + std::to_string(::getpid()));
        // A folder left by an aborted run with the same process id could still hold a marker file.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
        // The last argument is the milliseconds: this reading appears in the expected lines as
        // 03-05-24 14:07:09.042.
        m_clock = std::make_shared<platform::FixedClock>(ClockReading::at(2024, 3, 5, 14, 7, 9, 42));
        platform::setClock(m_clock);
        platform::setRandomSource(std::make_shared<FixedRandom>(321));
        m_app = std::make_unique<kvApplication>("zv");
        ClearLog();
    }

    void TearDown() override {
        // The process leaves the folder before it is removed, so it does not stay in a deleted
        // current directory.
        fs::current_path(m_old_dir);
        fs::remove_all(m_dir);
        platform::setClock(nullptr);
        platform::setRandomSource(nullptr);
        m_log.reset();
        m_app.reset();
        init_performance_timings(0); // no marker in the build folder: timing off again
    }

    void SetRunState(bool background, int macro_status) {
        m_app->SetBackground(background);
        m_app->SetMacroStatus(static_cast<MacroStatusType>(macro_status));
    }

    void ClearLog() {
        // The old log goes first; a plain assignment would build the new one while the old one
        // still existed, and the old one's destructor would run last.
        m_log.reset();
        m_log = std::make_unique<testsupport::RecordingLog>();
    }

    const std::vector<platform::LogEntry>& Entries() const { return m_log->entries(); }

    void TouchMarker(const std::string& name) { std::ofstream(m_dir / name) << "on"; }

    void EnableTiming(unsigned short command_id = 4711) {
        // The marker is looked for during the init call, so the file has to be there beforehand.
        TouchMarker("EnablePerformanceTimings");
        init_performance_timings(command_id);
        ASSERT_TRUE(performance_timings_enabled());
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const platform::LogEntry& e : Entries()) {
            lines.push_back(e.text);
        }
        return lines;
    }

    fs::path m_old_dir;
    fs::path m_dir;
    std::shared_ptr<platform::FixedClock> m_clock;
    std::unique_ptr<kvApplication> m_app;
    std::unique_ptr<testsupport::RecordingLog> m_log;
};

TEST_F(TimerTest, NoMarkerFileMeansNoLines) {
    init_performance_timings(12);
    EXPECT_FALSE(performance_timings_enabled());
    { ZVTimer timer("Print statements", true, true); }
    EXPECT_TRUE(Entries().empty());
}

TEST_F(TimerTest, EachMarkerNameInTheCurrentFolderSwitchesTimingOn) {
    for (const char* name :
         {"EnablePerformanceTimings.txt", "EnablePerformanceTimings.ZVD", "EnablePerformanceTimings"}) {
        SCOPED_TRACE(name);
        // With the previous marker removed, this call has to switch timing off again; otherwise
        // the second name would pass on the strength of the first.
        init_performance_timings(1);
        EXPECT_FALSE(performance_timings_enabled());
        TouchMarker(name);
        init_performance_timings(1);
        EXPECT_TRUE(performance_timings_enabled());
        EXPECT_EQ(performance_timings_action_id(), 321);
        fs::remove(m_dir / name);
    }
    // Similar names do not count.
    TouchMarker("EnablePerformanceTimings.doc");
    init_performance_timings(1);
    EXPECT_FALSE(performance_timings_enabled());
}

TEST_F(TimerTest, MarkerInTheDesignsFolderOnly) {
    testsupport::TempCompany company;
    // The current directory is empty and the new company has no marker yet, so timing is off until
    // one is written to the ZVD folder.
    init_performance_timings(1);
    EXPECT_FALSE(performance_timings_enabled());
    for (const char* name :
         {"EnablePerformanceTimings.txt", "EnablePerformanceTimings.ZVD", "EnablePerformanceTimings"}) {
        SCOPED_TRACE(name);
        testsupport::writeBytes(company.typeFile("ZVD", name), "on");
        init_performance_timings(1);
        EXPECT_TRUE(performance_timings_enabled());
        fs::remove(company.typeFile("ZVD", name));
    }
    // The other file types' folders are not looked at.
    testsupport::writeBytes(company.typeFile("ZVN", "EnablePerformanceTimings"), "on");
    init_performance_timings(1);
    EXPECT_FALSE(performance_timings_enabled());
}

TEST_F(TimerTest, FileExistsInDataFolder) {
    testsupport::TempCompany company;
    testsupport::writeBytes(company.typeFile("ZVA", "ACCUM.ZVA"), "x");
    TouchMarker("here.txt");
    struct Case {
        const char* name;
        const char* type;
        bool exists;
    };
    // The type picks the folder regardless of case: zva finds the file in the ZVA folder, while
    // ZVD does not. A type that names no data folder, such as XYZ, falls back to the current
    // directory, but a known type does not, so here.txt with ZVA is not found.
    const Case cases[] = {{"ACCUM.ZVA", "ZVA", true},  {"ACCUM.ZVA", "zva", true},
                          {"ACCUM.ZVA", "ZVD", false}, {"ACCUM.ZVA", "", false},
                          {"here.txt", "", true},      {"here.txt", "XYZ", true},
                          {"here.txt", "ZVA", false},  {"", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.type);
        EXPECT_EQ(file_exists_in_data_folder(c.name, c.type), c.exists);
    }
}

TEST_F(TimerTest, LinesAtTheEndWithTheirCommandId) {
    EnableTiming(4711);
    {
        // The second argument starts the timer and the third logs at the start; without the latter
        // the log stays empty until the destructor runs.
        ZVTimer timer("Read designs", true, false);
        EXPECT_TRUE(Entries().empty());
        m_clock->set(ClockReading::at(2024, 3, 5, 14, 7, 10, 100));
    }
    // From 9.042 to 10.100 seconds is 1.058 seconds. The name line ends in the action number
    // padded to five digits, 321 becoming 00321.
    const std::vector<std::string> expected = {
        "Read designs:00321",
        "FN   Action Start: 03-05-24 14:07:09.042",
        "FN   Action End  : 03-05-24 14:07:10.100",
        "FN   **Action Time[d:h:m:s.ms]: 00:00:00:01.058",
    };
    EXPECT_EQ(Lines(), expected);
    for (const platform::LogEntry& e : Entries()) {
        EXPECT_EQ(e.commandId, 4711);
        EXPECT_LT(e.text.size(), ZVTimer::kLineLength);
    }
}

TEST_F(TimerTest, LogAtStartWritesTheStartFirstAndClosesWithTwoBlankLines) {
    EnableTiming();
    {
        ZVTimer timer("", true, true);
        const std::vector<std::string> at_start = {"EMPTY ACTION:00321",
                                                   "FN   Action Start: 03-05-24 14:07:09.042"};
        EXPECT_EQ(Lines(), at_start);
        // Setting the same reading again keeps the elapsed time at zero.
        m_clock->set(ClockReading::at(2024, 3, 5, 14, 7, 9, 42));
    }
    // The first two lines were written by the constructor. The destructor repeats the name line
    // before the end line and adds the two blank lines.
    const std::vector<std::string> expected = {
        "EMPTY ACTION:00321",
        "FN   Action Start: 03-05-24 14:07:09.042",
        "EMPTY ACTION:00321",
        "FN   Action End  : 03-05-24 14:07:09.042",
        "FN   **Action Time[d:h:m:s.ms]: 00:00:00:00.000",
        " ",
        " ",
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(TimerTest, ElapsedTimeAndNameLines) {
    struct Case {
        const char* what;
        std::string name;
        ClockReading start;
        ClockReading end;
        std::string name_line;
        std::string time_line;
    };
    const std::string sixty(60, 'n');
    // The day field has two digits: 1 January to 30 April 2024 is 30 + 29 + 31 + 30 = 120 days,
    // which does not fit and shows as two asterisks. From 10.900 to 12.100 seconds, the
    // milliseconds borrow one second and give 1.200. An end before the start counts as zero rather
    // than as a negative time.
    const Case cases[] = {
        {"days, hours, minutes, seconds", "Run", ClockReading::at(2024, 1, 1, 0, 0, 0, 0),
         ClockReading::at(2024, 1, 2, 2, 3, 4, 5), "Run:00321",
         "FN   **Action Time[d:h:m:s.ms]: 01:02:03:04.005"},
        {"100 days and more", "Run", ClockReading::at(2024, 1, 1, 0, 0, 0, 0),
         ClockReading::at(2024, 4, 30, 0, 0, 0, 0), "Run:00321",
         "FN   **Action Time[d:h:m:s.ms]: **:00:00:00.000"},
        {"milliseconds borrow a second", "Run", ClockReading::at(2024, 1, 1, 0, 0, 10, 900),
         ClockReading::at(2024, 1, 1, 0, 0, 12, 100), "Run:00321",
         "FN   **Action Time[d:h:m:s.ms]: 00:00:00:01.200"},
        {"long name cut to 43", sixty, ClockReading::at(2024, 1, 1, 0, 0, 0, 0),
         ClockReading::at(2024, 1, 1, 0, 0, 0, 0), std::string(43, 'n') + ":00321",
         "FN   **Action Time[d:h:m:s.ms]: 00:00:00:00.000"},
        {"clock set back", "Run", ClockReading::at(2024, 1, 1, 0, 0, 5, 0),
         ClockReading::at(2024, 1, 1, 0, 0, 1, 0), "Run:00321",
         "FN   **Action Time[d:h:m:s.ms]: 00:00:00:00.000"},
    };
    EnableTiming();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh log for each case lets entries 0 and 3 be this case's name line and time line.
        ClearLog();
        // The timer takes its start reading when it is made, so the clock is set first.
        m_clock->set(c.start);
        {
            ZVTimer timer(c.name, true, false);
            m_clock->set(c.end);
        }
        ASSERT_EQ(Entries().size(), 4u);
        EXPECT_EQ(Entries()[0].text, c.name_line);
        EXPECT_EQ(Entries()[3].text, c.time_line);
        // The 6 is the colon and the five digits: Run gives 3 + 6 = 9 characters, the sixty-letter
        // name 43 + 6 = 49.
        EXPECT_EQ(Entries()[0].text.size(), std::min<std::size_t>(c.name.size(), 43) + 6);
    }
}

TEST_F(TimerTest, RunStateCharacters) {
    struct Case {
        bool background;
        int macro_status;
        const char* lead;
    };
    // The first character is F in the foreground and B in the background. The second follows the
    // macro status: 0 gives N, 1 gives B, 2 gives C and 3 gives R, and 7 gives B as well.
    const Case cases[] = {{false, 0, "FN"}, {true, 0, "BN"},  {false, 2, "FC"},
                          {true, 3, "BR"},  {false, 1, "FB"}, {false, 7, "FB"}};
    EnableTiming();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lead);
        ClearLog();
        SetRunState(c.background, c.macro_status);
        { ZVTimer timer("x", true, false); }
        ASSERT_EQ(Entries().size(), 4u);
        // Entry 0 is the name line, which carries no run state, so the check begins at 1.
        for (std::size_t i = 1; i < 4; ++i) {
            EXPECT_EQ(Entries()[i].text.substr(0, 2), c.lead);
        }
    }
}

TEST_F(TimerTest, TimerNotStartedOrMadeBeforeTimingWritesNothing) {
    {
        // This timer is made while timing is off and ends while it is on; its end must not log a
        // start that was not taken.
        ZVTimer before("Before the run", true, false);
        EnableTiming();
    }
    { ZVTimer not_started("Never started", false, false); }
    EXPECT_TRUE(Entries().empty());
}

TEST_F(TimerTest, LargeRandomNumbersKeepTheNameLineWithinItsLength) {
    // Ten digits would overrun the name line. The action number stays below 32768 and so fits its
    // five digits, which makes 43 + 1 + 5 = 49 characters with the cut name.
    platform::setRandomSource(std::make_shared<FixedRandom>(2147483647));
    EnableTiming();
    EXPECT_LT(performance_timings_action_id(), 32768);
    { ZVTimer timer(std::string(60, 'n'), true, false); }
    ASSERT_FALSE(Entries().empty());
    // 50 characters with the carriage return that the log drops.
    EXPECT_EQ(Entries()[0].text.size(), ZVTimer::kLineLength - 1);
}

} // namespace
