/*
 * Collects log entries in memory through a sink that captures this, and searches or formats them
 * for a test's checks.
 */
#include "tests/support/recording_log.h"

namespace testsupport {

RecordingLog::RecordingLog() {
    platform::setLogSink([this](const platform::LogEntry& e) { m_entries.push_back(e); });
}

RecordingLog::~RecordingLog() {
    // Clears the sink and does not bring back an earlier one, so only one RecordingLog should live
    // at a time.
    platform::setLogSink(nullptr);
}

std::vector<std::string> RecordingLog::textsOf(unsigned short commandId) const {
    std::vector<std::string> out;
    for (const auto& e : m_entries) {
        if (e.commandId == commandId) {
            out.push_back(e.text);
        }
    }
    return out;
}

bool RecordingLog::contains(const std::string& fragment) const {
    for (const auto& e : m_entries) {
        // An empty fragment matches as soon as one line was recorded.
        if (e.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string RecordingLog::text() const {
    std::string out;
    for (const auto& e : m_entries) {
        out += std::to_string(e.commandId) + " " + e.text + "\n";
    }
    return out;
}

} // namespace testsupport
