/*
 * Flattens a message to one line and passes it to the installed sink, or without one to the
 * company's log file, with standard error as the last resort. The sink and the echo flag share a
 * mutex that is held only while they are read or set, so a sink may call setLogSink without
 * deadlock.
 */
#include "platform/core/command_log.h"

#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "platform/core/clock.h"
#include "platform/core/company.h"
#include "platform/core/text.h"

namespace platform {

namespace {

std::mutex g_mutex;
LogSink g_sink;
bool g_echo = false;

std::string oneLine(const std::string& text) {
    std::string out = text;
    // Trailing breaks go first so that they leave no blanks: "done\r\n" becomes "done", while
    // "a\r\nb" keeps two blanks between the letters.
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n')) {
        out.pop_back();
    }
    for (char& c : out) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return out;
}

void writeToFile(const LogEntry& entry) {
    const ClockReading now = clock().now();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &now.local);
    const std::string line =
        format("%s %5u %s\n", stamp, static_cast<unsigned>(entry.commandId), entry.text.c_str());
    const std::string path = commandLogPath();
    if (!path.empty()) {
        // One write of the whole line with O_APPEND, so lines of several processes do not mix.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const ssize_t written = ::write(fd, line.data(), line.size());
            ::close(fd);
            // A short write counts as a failure, and the whole line then goes to standard error
            // even if part of it reached the file. The return after a full write keeps an echoed
            // line from being printed twice.
            if (written == static_cast<ssize_t>(line.size())) {
                bool echo = false;
                {
                    std::lock_guard lock(g_mutex);
                    echo = g_echo;
                }
                if (echo) {
                    std::fputs(line.c_str(), stderr);
                }
                return;
            }
        }
    }
    std::fputs(line.c_str(), stderr);
}

} // namespace

void setLogSink(LogSink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void setLogEchoToStandardError(bool on) {
    std::lock_guard lock(g_mutex);
    g_echo = on;
}

std::string commandLogPath() {
    const std::shared_ptr<Company> company = currentCompany();
    return company ? company->folder() + "/zv.log" : std::string();
}

} // namespace platform

void x_log(unsigned short commandId, const std::string& text) {
    const platform::LogEntry entry{commandId, platform::oneLine(text)};
    platform::LogSink sink;
    {
        std::lock_guard lock(platform::g_mutex);
        sink = platform::g_sink;
    }
    if (sink) {
        sink(entry);
    } else {
        platform::writeToFile(entry);
    }
}
