#include "platform/core/kv_task.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/app_context.h"
#include "platform/core/command_log.h"

namespace {

std::mutex g_mutex;
// Live tasks, the newest last.
std::vector<kvTask*> g_tasks;
platform::ProgressSink g_progressSink;

} // namespace

kvTask::kvTask(unsigned short id) : m_id(id) {
    std::lock_guard lock(g_mutex);
    g_tasks.push_back(this);
}

kvTask::~kvTask() {
    std::lock_guard lock(g_mutex);
    g_tasks.erase(std::remove(g_tasks.begin(), g_tasks.end(), this), g_tasks.end());
}

void kvTask::End(int code) {
    m_endCode = code;
    ++m_endCount;
}

void kvTask::UpdateBackgroundStatus(int percent, const std::string& text) {
    if (KVGetApp()->IsUnattended()) {
        if (!m_logged || text != m_loggedText) {
            m_loggedText = text;
            m_logged = true;
            x_log(m_id, text);
        }
        return;
    }
    platform::ProgressSink sink;
    {
        std::lock_guard lock(g_mutex);
        sink = g_progressSink;
    }
    if (sink) {
        sink(std::clamp(percent, 0, 100), text);
    }
}

namespace platform {

kvTask* findTask(unsigned short id) {
    std::lock_guard lock(g_mutex);
    const auto found =
        std::find_if(g_tasks.rbegin(), g_tasks.rend(), [id](const kvTask* task) { return task->ID() == id; });
    return found == g_tasks.rend() ? nullptr : *found;
}

ProgressSink setProgressSink(ProgressSink sink) {
    std::lock_guard lock(g_mutex);
    return std::exchange(g_progressSink, std::move(sink));
}

} // namespace platform
