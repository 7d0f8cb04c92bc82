#pragma once

#include <functional>

// Start and end of the statement library in a process. The program calls zvcommon_library_init()
// once after loading the library and zvcommon_library_shutdown() before it exits; shutdown ends the
// record-security cache manager, which registers itself through zvcommon_set_shutdown_hook().

// Always succeeds here: the library has no resources to register with the toolkit.
bool zvcommon_library_init();

// Runs the registered shutdown hook, once per init; further calls do nothing.
void zvcommon_library_shutdown();

// The record-security cache manager installs the code that ends it (when it exists) at shutdown.
// An empty function removes the hook.
void zvcommon_set_shutdown_hook(std::function<void()> hook);

// The module description that x_dll_version reports.
const char* zvcommon_module_description();

extern "C" {

// Copies the module description and the library's version into the caller's buffers, each cut to its
// size and always terminated; a buffer that is null or has a size of 0 or less is left untouched.
__attribute__((visibility("default"))) void x_dll_version(char* description, int description_size,
                                                          char* version, int version_size);

// Upgrade query of the framework: nothing to upgrade.
__attribute__((visibility("default"))) int x_upgrade_dllcall();
}
