/*
 * Forwards run-state queries and log lines to the functions of one process-wide Environment, using
 * a default wherever a function is empty.
 */
#include "model/zv_timer_platform.h"

#include <cstdio>
#include <utility>

namespace zv_timer_platform {

namespace {
Environment& current() {
    static Environment environment;
    return environment;
}
} // namespace

bool in_background() {
    return current().in_background ? current().in_background() : false;
}

int macro_status() {
    return current().macro_status ? current().macro_status() : 0;
}

void log(unsigned short command_id, const std::string& line) {
    if (current().log) {
        current().log(command_id, line);
        return;
    }
    std::fprintf(stderr, "[%u] %s\n", static_cast<unsigned>(command_id), line.c_str());
}

void set_environment(Environment environment) {
    // Replaces the whole set: a function left empty by the caller removes the earlier one instead
    // of keeping it.
    current() = std::move(environment);
}

} // namespace zv_timer_platform
