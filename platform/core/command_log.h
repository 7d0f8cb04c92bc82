#pragma once

#include <functional>
#include <string>

// The per-command log: diagnostics of the running command, one line each, under the command's id.
// Unattended runs leave their messages here instead of showing them.
namespace platform {

struct LogEntry {
    unsigned short commandId = 0;
    std::string text;
};

using LogSink = std::function<void(const LogEntry&)>;

// Replaces where log lines go (tests record them); an empty sink goes back to the log file.
void setLogSink(LogSink sink);

// The log file: "zv.log" in the current company's folder; the empty text when no company is
// current (lines then go to standard error).
std::string commandLogPath();

// While on, every line that goes to the log file goes to standard error too, so that whoever started
// an unattended run reads there why it failed. Off at the start.
void setLogEchoToStandardError(bool on);

} // namespace platform

// Writes one line to the log of command `commandId`. Line breaks inside the text become blanks, so
// that a text cannot forge further lines; trailing ones are dropped.
void x_log(unsigned short commandId, const std::string& text);
