#pragma once
// The framework's loader of application modules: an application code ("GL") names the module that
// implements it. Modules come through the plug-in lookup (platform/core/plugin_registry.h), by plain
// name from the install's library folder only.

#include <string>

// Loads the module of application `app`; 1 when it is loaded (also when it already was), 0 when it
// is not, with a non-zero `status` (1 unknown application, 2 the module did not load, 3 the module
// does not provide the application's functions). `version`, `path` and `options` are the caller's
// request as the framework records it; a module of this install is always the install's version.
// A module that loads but is not the application's stays loaded until zd_release_dll.
short zd_load_dll(const std::string& app, const std::string& version, const std::string& path,
                  const std::string& options, long* status);
// Releases the module of application `app`; 1 when the application is known (whether or not its
// module was loaded), 0 with status 1 otherwise. `mode` is the framework's and not looked at.
short zd_release_dll(const std::string& app, short mode, long* status);

namespace platform {

// Maps an application code to the module that implements it and to a function that module must
// export ("GL" -> "LEDGCORE" and its account-cursor factory). Returns the module name it replaces
// (empty for a new code). For tests that need a module that will not load.
std::string setApplicationModule(const std::string& app, const std::string& module,
                                 const std::string& requiredFunction);

} // namespace platform
