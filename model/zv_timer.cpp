/*
 * Measures how long an action takes and logs it as short lines ending in a carriage return.
 * init_performance_timings fills one process-wide state with the switch, the command id and an
 * action number. Each ZVTimer copies that state when constructed, so the call must come first; a
 * timer built while timing is off stays silent for its whole life. Start takes the first clock
 * reading, and End, run by the destructor, takes the second and logs the result.
 */
#include "model/zv_timer.h"

#include <cstdint>

#include "model/file_exists_in_data_folder.h"
#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/core/text.h"

namespace {

struct TimingState {
    bool enabled = false;
    unsigned short command_id = 0;
    int action_id = 0;
};

TimingState& timing() {
    static TimingState s;
    return s;
}

// The run's action number stays within 0..32767 so that "%.5d" never needs more than five digits
// and the name line keeps within its 50 characters.
constexpr int kActionIdRange = 32768;

std::string name_line(const std::string& name, int action_id) {
    if (name.empty()) {
        return platform::formatBounded(ZVTimer::kLineLength, "EMPTY ACTION:%.5d\r", action_id);
    }
    // The longest line fills the limit exactly: 43 characters of the name, a colon, five digits
    // and the carriage return make 50.
    return name.substr(0, ZVTimer::kNameLength) +
           platform::formatBounded(ZVTimer::kLineLength, ":%.5d\r", action_id);
}

// Gives the second character of a line's lead, after 'B' or 'F' for background or foreground: a
// background run with status 2 starts its lines with "BC".
char mode_character(int macro_status) {
    switch (macro_status) {
    case 0:
        return 'N';
    case 2:
        return 'C';
    case 3:
        return 'R';
    default:
        return 'B';
    }
}

std::string stamp_line(const std::string& lead, const char* format, const platform::ClockReading& at) {
    char when[ZVTimer::kLineLength + 1];
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so the
    // string is built from the count and not from a terminator.
    const std::size_t n = std::strftime(when, sizeof when, format, &at.local);
    std::string line = lead + std::string(when, n);
    line += platform::formatBounded(ZVTimer::kLineLength, ".%03u\r",
                                    static_cast<unsigned>(at.milliseconds) % 1000u);
    return line.substr(0, ZVTimer::kLineLength);
}

std::string time_line(const std::string& lead, const platform::ClockReading& start,
                      const platform::ClockReading& end) {
    // Borrows a second when the milliseconds run backwards: from 10 s 900 ms to 12 s 100 ms, -800
    // becomes 200 and the end second 11, which gives 1 s 200 ms.
    long long millis = end.milliseconds - start.milliseconds;
    long long end_seconds = end.seconds;
    if (millis < 0) {
        millis += 1000;
        end_seconds -= 1;
    }
    long long seconds = end_seconds - start.seconds;
    if (seconds < 0) {
        // A clock set back during the action: report no time rather than a negative one.
        seconds = 0;
        millis = 0;
    }
    // For example, 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds, printed as
    // 01:02:03:04. From 100 days on, the two day digits are replaced by "**".
    const long long days = seconds / 86400;
    const int hours = static_cast<int>(seconds % 86400 / 3600);
    const int minutes = static_cast<int>(seconds % 3600 / 60);
    const int secs = static_cast<int>(seconds % 60);
    const std::string day_text =
        days >= 100 ? std::string("**")
                    : platform::formatBounded(ZVTimer::kLineLength, "%.2d", static_cast<int>(days));
    return lead + "   **Action Time[d:h:m:s.ms]: " + day_text +
           platform::formatBounded(ZVTimer::kLineLength, ":%.2d:%.2d:%.2d.%03d\r", hours, minutes, secs,
                                   static_cast<int>(millis));
}

} // namespace

ZVTimer::ZVTimer(const std::string& action_name, bool start_now, bool log_at_start)
    : m_enabled(timing().enabled), m_log_at_start(log_at_start) {
    if (!m_enabled) {
        return;
    }
    m_command_id = timing().command_id;
    m_action_id = timing().action_id;
    // The run state is read once, so the start and end lines carry the same lead even if it
    // changes during the action.
    m_background = KVGetApp()->InBackground();
    m_run_mode = KVGetApp()->MacroStatus();
    m_name_line = name_line(action_name, m_action_id);
    if (start_now) {
        Start();
    }
}

ZVTimer::~ZVTimer() {
    End();
}

void ZVTimer::Start() {
    m_started = true;
    m_start = platform::clock().now();
    const std::string lead{m_background ? 'B' : 'F', mode_character(m_run_mode)};
    m_start_line = stamp_line(lead, "   Action Start: %m-%d-%y %H:%M:%S", m_start);
    if (m_log_at_start) {
        x_log(m_command_id, m_name_line);
        x_log(m_command_id, m_start_line);
    }
}

void ZVTimer::End() {
    // A timer that never started has no first reading to measure from, so it logs nothing.
    if (!m_enabled || !m_started || m_ended) {
        return;
    }
    m_ended = true;
    // Read before any line is built or logged, so that work is not counted in the action's time.
    m_end = platform::clock().now();
    const std::string lead{m_background ? 'B' : 'F', mode_character(m_run_mode)};
    m_end_line = stamp_line(lead, "   Action End  : %m-%d-%y %H:%M:%S", m_end);
    m_time_line = time_line(lead, m_start, m_end);

    // With m_log_at_start the name is written a second time, since lines of other actions may have
    // come after the first; the start line is not repeated.
    x_log(m_command_id, m_name_line);
    if (!m_log_at_start) {
        x_log(m_command_id, m_start_line);
    }
    x_log(m_command_id, m_end_line);
    x_log(m_command_id, m_time_line);
    if (m_log_at_start) {
        x_log(m_command_id, " \r");
        x_log(m_command_id, " \r");
    }
}

void init_performance_timings(unsigned short command_id) {
    static const char* const kMarkers[] = {"EnablePerformanceTimings.txt", "EnablePerformanceTimings.ZVD",
                                           "EnablePerformanceTimings"};
    TimingState& s = timing();
    for (const char* marker : kMarkers) {
        // The first marker found decides and ends the search.
        if (file_exists_in_data_folder(marker, "") || file_exists_in_data_folder(marker, "ZVD")) {
            s.enabled = true;
            s.command_id = command_id;
            platform::RandomSource& random = platform::randomSource();
            random.seed(static_cast<std::uint32_t>(platform::clock().now().seconds));
            // The remainder keeps the number in range: a draw of 40000 would give 7232.
            s.action_id = random.next() % kActionIdRange;
            return;
        }
    }
    // Only the switch is cleared; the ids of an earlier run stay in place.
    s.enabled = false;
}

bool performance_timings_enabled() {
    return timing().enabled;
}

int performance_timings_action_id() {
    return timing().action_id;
}
