/*
 * Keeps the state of one task run: Start resets it, End records how it finished, and progress goes
 * to the log or to a sink the whole process shares.
 */
#include "platform/core/kv_task.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/core/app_context.h"
#include "platform/core/command_log.h"

namespace {

std::mutex g_mutex;
platform::ProgressSink g_progressSink;

} // namespace

kvTask::kvTask(unsigned short id) : kvCommand(std::string(), id) {}

kvTask::kvTask(std::string name, unsigned short flags, unsigned short id, unsigned short image,
               std::string text1, std::string text2)
    : kvCommand(std::move(name), id, image), m_flags(flags), m_text1(std::move(text1)),
      m_text2(std::move(text2)) {}

kvTask::~kvTask() = default;

void kvTask::Start() {
    m_status = kvTaskStatusNone;
    m_endCode = 0;
    m_endCount = 0;
    m_logged = false;
    platform::setRunningCommand(ID());
}

// A code of 0 leaves the status alone: SetStatus(3) then End(0) gives status 3 with end code 0,
// while End(2) sets both to 2.
void kvTask::End(int code) {
    if (m_endCount > 0) {
        x_log(ID(), "The task was ended more than once in one run.");
    }
    m_endCode = code;
    if (code != 0) {
        m_status = static_cast<short>(code);
    }
    ++m_endCount;
}

void kvTask::UpdateBackgroundStatus(int percent, const std::string& text) {
    if (KVGetApp()->IsUnattended()) {
        // m_logged gets a run's first text logged even when it equals the last text of the run
        // before, which Start leaves in m_loggedText.
        if (!m_logged || text != m_loggedText) {
            m_loggedText = text;
            m_logged = true;
            x_log(ID(), text);
        }
        return;
    }
    platform::ProgressSink sink;
    {
        // The sink is copied under the lock and called after it, so it may call setProgressSink
        // itself without locking g_mutex twice.
        std::lock_guard lock(g_mutex);
        sink = g_progressSink;
    }
    if (sink) {
        sink(std::clamp(percent, 0, 100), text);
    }
}

namespace platform {

ProgressSink setProgressSink(ProgressSink sink) {
    std::lock_guard lock(g_mutex);
    return std::exchange(g_progressSink, std::move(sink));
}

} // namespace platform
