/*
 * Runs the library's start and end, and answers the exported version and upgrade queries. Init,
 * shutdown and the hook setter share one process-wide state, which holds the hook and a flag that
 * lets it run once per init. The hook is kept after it has run, so a later init and shutdown run
 * it again.
 */
#include "model/library_entry.h"

#include <utility>

#include "model/library_version.h"
#include "platform/core/text.h"

namespace {

struct LibraryState {
    std::function<void()> shutdown_hook;
    bool shut_down = false;
};

LibraryState& state() {
    static LibraryState s;
    return s;
}

void copy_bounded(const char* text, char* buffer, int size) {
    // A negative size must be stopped before the cast, which would turn it into a huge unsigned
    // one.
    if (buffer == nullptr || size <= 0) {
        return;
    }
    platform::copyTerminated(text, buffer, static_cast<std::size_t>(size));
}

} // namespace

bool zvcommon_library_init() {
    state().shut_down = false;
    return true;
}

void zvcommon_library_shutdown() {
    LibraryState& s = state();
    if (s.shut_down) {
        return;
    }
    // Set before the hook runs, so a hook that calls shutdown again returns at once.
    s.shut_down = true;
    if (s.shutdown_hook) {
        s.shutdown_hook();
    }
}

void zvcommon_set_shutdown_hook(std::function<void()> hook) {
    state().shutdown_hook = std::move(hook);
}

const char* zvcommon_module_description() {
    return "Financial statement design and printing library";
}

extern "C" void x_dll_version(char* description, int description_size, char* version, int version_size) {
    copy_bounded(zvcommon_module_description(), description, description_size);
    copy_bounded(zvcommon_version(), version, version_size);
}

extern "C" int x_upgrade_dllcall() {
    return 0;
}
