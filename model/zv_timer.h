#pragma once

#include <string>

#include "platform/core/clock.h"

// Opt-in timing log of a print run. When a marker file switches timing on, each ZVTimer writes its
// action's name, start, end and elapsed time to the log of the running command when it ends.
class ZVTimer {
public:
    ZVTimer(const std::string& action_name, bool start_now, bool log_at_start);
    virtual ~ZVTimer();

    ZVTimer(const ZVTimer&) = delete;
    ZVTimer& operator=(const ZVTimer&) = delete;

    // Longest log line, carriage return included, and the part of a name that the name line keeps.
    static constexpr std::size_t kLineLength = 50;
    static constexpr std::size_t kNameLength = 43;

private:
    void Start();
    void End();

    int m_run_mode = 0;
    bool m_background = false;
    bool m_enabled = false;
    bool m_log_at_start = false;
    platform::ClockReading m_start;
    platform::ClockReading m_end;
    unsigned short m_command_id = 0;
    int m_action_id = 0;
    std::string m_name_line;
    std::string m_start_line;
    std::string m_end_line;
    std::string m_time_line;
    bool m_started = false;
    bool m_ended = false;
};

// Decides at the start of a print run whether timing is on: it is when one of the marker files
// exists, looked for in the current directory and then in the designs folder, in a fixed order.
void init_performance_timings(unsigned short command_id);

// The process-wide timing switch and the run's ids, as init_performance_timings left them.
bool performance_timings_enabled();
int performance_timings_action_id();
