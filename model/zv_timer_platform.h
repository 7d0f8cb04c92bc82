#pragma once

#include <functional>
#include <string>

// What the timing log takes from the application: its run state and the log of the running command.
namespace zv_timer_platform {

bool in_background();
int macro_status();
void log(unsigned short command_id, const std::string& line);

// Replaces the application's side (tests, and the program until its command log exists); empty
// functions go back to the defaults: in the foreground, macro status 0, lines to standard error.
struct Environment {
    std::function<bool()> in_background;
    std::function<int()> macro_status;
    std::function<void(unsigned short command_id, const std::string& line)> log;
};
void set_environment(Environment environment);

} // namespace zv_timer_platform
