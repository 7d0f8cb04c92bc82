/*
 * Resolves an application code to a module through one process-wide table, then loads or
 * unregisters that module through the plug-in registry. Both entry points copy their table entry
 * out under the mutex and do the registry work after releasing it, so a remapping made meanwhile
 * does not change a call already under way.
 */
#include "platform/core/dll_loader.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/core/plugin_registry.h"
#include "platform/kvio/kvio_log.h"
#include "platform/ledgcore_api.h"

namespace {

struct ApplicationModule {
    std::string module;
    std::string requiredFunction;
};

std::mutex g_mutex;

// A function-local static is built on the first call, so it does not depend on the initialization
// order of other files. Callers hold g_mutex for as long as they use the reference.
std::map<std::string, ApplicationModule>& applications() {
    static std::map<std::string, ApplicationModule> table{
        {"GL", {ledgcore::kModuleName, ledgcore::kNewAccountCursor}},
    };
    return table;
}

bool lookup(const std::string& app, ApplicationModule& out) {
    std::lock_guard lock(g_mutex);
    const auto found = applications().find(app);
    if (found == applications().end()) {
        return false;
    }
    out = found->second;
    return true;
}

} // namespace

short zd_load_dll(const std::string& app, const std::string& /*version*/, const std::string& /*path*/,
                  const std::string& /*options*/, long* status) {
    ApplicationModule entry;
    if (!lookup(app, entry)) {
        *status = 1;
        return 0;
    }
    const unsigned short handle = platform::xdll_load_module(entry.module);
    if (handle == 0) {
        *status = 2;
        return 0;
    }
    // An empty requiredFunction switches the export check off, so a module that loads is enough.
    if (!entry.requiredFunction.empty() && xdll_get_function(handle, entry.requiredFunction) == nullptr) {
        platform::kvio_log("module \"" + entry.module + "\" does not provide " + entry.requiredFunction +
                           " of " + app);
        *status = 3;
        return 0;
    }
    *status = 0;
    return 1;
}

short zd_release_dll(const std::string& app, short /*mode*/, long* status) {
    ApplicationModule entry;
    if (!lookup(app, entry)) {
        *status = 1;
        return 0;
    }
    platform::xdll_unregister_module(entry.module);
    *status = 0;
    return 1;
}

namespace platform {

std::string setApplicationModule(const std::string& app, const std::string& module,
                                 const std::string& requiredFunction) {
    std::lock_guard lock(g_mutex);
    // operator[] creates an empty entry for a new code, which is why the name returned for it is
    // empty.
    ApplicationModule& entry = applications()[app];
    return std::exchange(entry, ApplicationModule{module, requiredFunction}).module;
}

} // namespace platform
