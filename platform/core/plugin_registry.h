#pragma once
// The framework's plug-in lookup. Modules are loaded by name only, from the install's own library
// folder (the folder that holds the platform library: <build>/lib in the build tree, lib/ after
// install), never from the current folder or a company folder. Tests may register a module's
// functions in-process instead.

#include <string>
#include <utility>
#include <vector>

// The handle of a loaded module (1..), 0 when no module of that name is loaded. Names compare
// without regard to case.
unsigned short xdll_dll_loaded(const std::string& module);
// The exported function `name` of a loaded module, or null.
void* xdll_get_function(unsigned short handle, const std::string& name);

namespace platform {

using PluginFunctionTable = std::vector<std::pair<std::string, void*>>;

// The folder modules are loaded from.
std::string install_library_folder();
// The file a module name maps to: "LEDGCORE" -> "libledgcore.so" in the install's library folder.
// Empty when the name is not a plain module name (letters, digits, '_').
std::string module_library_path(const std::string& module);
// Loads a module by name (once; later calls answer the same handle). 0 and a log line on failure.
unsigned short xdll_load_module(const std::string& module);
// Registers functions under a module name, as if a module exporting them were loaded. Replaces an
// earlier registration of that name (and unloads a module loaded under it).
unsigned short xdll_register_module(const std::string& module, PluginFunctionTable functions);
// Forgets a module (unloading it when it was loaded from a file).
void xdll_unregister_module(const std::string& module);

// A library already loaded in the process, found by its file name without loading anything, and
// one of its functions. `found` tells whether the library is loaded.
void* process_library_function(const std::string& library, const std::string& function, bool* found);

} // namespace platform
