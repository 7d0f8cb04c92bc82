#include "platform/core/app_context.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/core/kv_task.h"

namespace {

std::mutex g_mutex;
// Live application objects, the newest last; the newest is the one KVGetApp() answers.
std::vector<kvApplication*> g_apps;
std::atomic<unsigned short> g_runningCommand{0};

} // namespace

kvApplication::kvApplication(std::string name, std::string appCode, std::string version,
                             std::string minDataVersion)
    : m_name(std::move(name)), m_appCode(std::move(appCode)), m_version(std::move(version)),
      m_minDataVersion(std::move(minDataVersion)) {
    std::lock_guard lock(g_mutex);
    g_apps.push_back(this);
}

kvApplication::~kvApplication() {
    std::lock_guard lock(g_mutex);
    g_apps.erase(std::remove(g_apps.begin(), g_apps.end(), this), g_apps.end());
}

void kvApplication::SetArgs(int argc, const char* const* argv) {
    m_args.clear();
    for (int i = 0; i < argc; ++i) {
        m_args.emplace_back(argv[i] ? argv[i] : "");
    }
}

kvTask* kvApplication::FindTask(unsigned short id) const {
    return platform::findTask(id);
}

kvApplication* KVGetApp() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_apps.empty()) {
            return g_apps.back();
        }
    }
    // Built on first use and registered like any other; a later application object takes over and
    // the default comes back when that one ends.
    static kvApplication fallback("zv");
    std::lock_guard lock(g_mutex);
    return g_apps.empty() ? &fallback : g_apps.back();
}

namespace platform {

void setRunningCommand(unsigned short commandId) {
    g_runningCommand.store(commandId);
}

unsigned short runningCommand() {
    return g_runningCommand.load();
}

} // namespace platform
