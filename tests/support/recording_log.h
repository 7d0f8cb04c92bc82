#pragma once

#include <string>
#include <vector>

#include "platform/core/command_log.h"

namespace testsupport {

// Takes the lines of the per-command log while it lives, instead of the log file.
class RecordingLog {
public:
    RecordingLog();
    ~RecordingLog();
    RecordingLog(const RecordingLog&) = delete;
    RecordingLog& operator=(const RecordingLog&) = delete;

    const std::vector<platform::LogEntry>& entries() const { return m_entries; }
    // The texts logged under one command id, in order.
    std::vector<std::string> textsOf(unsigned short commandId) const;
    bool contains(const std::string& fragment) const;
    // Every line so far, one a line, each after its command id (for failure messages).
    std::string text() const;
    void clear() { m_entries.clear(); }

private:
    std::vector<platform::LogEntry> m_entries;
};

} // namespace testsupport
