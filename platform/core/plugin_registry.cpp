/*
 * Keeps a table of modules and hands out handles through which their functions are looked up by
 * name. A module is either a shared library opened from the folder this code was loaded from, or a
 * table of addresses registered by the process itself. Both kinds share one list, and a handle is
 * the position in it plus 1, leaving 0 for "none". Callers load or register first, then pass the
 * handle to xdll_get_function. The list has no lock of its own.
 */
#include "platform/core/plugin_registry.h"

#include "platform/kvio/kvio_log.h"

#include <cstdlib>
#include <dlfcn.h>
#include <limits.h>
#include <memory>

namespace platform {

namespace {

struct Module {
    std::string name; // upper-cased
    // Null for a module registered with a function table; xdll_get_function picks the way of
    // lookup by this.
    void* library = nullptr;
    PluginFunctionTable functions;
};

std::vector<Module>& modules() {
    // A local static is built at first use, so modules can be registered even while other files'
    // static objects are being set up.
    static std::vector<Module> list;
    return list;
}

// Only ASCII letters change, whatever the locale, so the same name gives the same key everywhere.
std::string upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Without slashes and dots a name cannot lead out of the library folder when module_library_path
// builds a path from it.
bool plain_name(const std::string& name) {
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (char c : name) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

int find(const std::string& module) {
    // Freed slots have an empty name, so an empty module name must be turned away here or it would
    // match one of them.
    if (module.empty()) {
        return -1;
    }
    const std::string key = upper(module);
    auto& list = modules();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Closing the library gives up this table's reference, so addresses taken from the module must not
// be used afterwards.
void forget(int index) {
    auto& list = modules();
    if (list[static_cast<std::size_t>(index)].library) {
        dlclose(list[static_cast<std::size_t>(index)].library);
    }
    // Handles are positions + 1: keep the slot so other handles stay valid.
    list[static_cast<std::size_t>(index)] = Module{};
}

unsigned short add(Module module) {
    auto& list = modules();
    // The first freed slot is reused before the list grows. With slots 1 and 3 taken and 2 free,
    // the new module gets handle 2, so a handle counts only while its module stays registered.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name.empty()) {
            list[i] = std::move(module);
            return static_cast<unsigned short>(i + 1);
        }
    }
    list.push_back(std::move(module));
    return static_cast<unsigned short>(list.size());
}

} // namespace

std::string install_library_folder() {
    // Asks the loader which file holds this very function, so the folder follows the installed
    // library and not the working directory. Symbolic links are resolved; an empty result means
    // the file could not be determined.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&install_library_folder), &info) == 0 || !info.dli_fname) {
        return {};
    }
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved)) {
        return {};
    }
    std::string path = resolved;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string module_library_path(const std::string& module) {
    if (!plain_name(module)) {
        return {};
    }
    const std::string folder = install_library_folder();
    if (folder.empty()) {
        return {};
    }
    // The file name is lower case while the key in the list is upper case: "Ab1" is listed as
    // "AB1" and opened as "libab1.so".
    return folder + "/lib" + lower(module) + ".so";
}

unsigned short xdll_load_module(const std::string& module) {
    // A module already listed, whether loaded or registered, answers its present handle and is not
    // opened again.
    const int existing = find(module);
    if (existing >= 0) {
        return static_cast<unsigned short>(existing + 1);
    }
    const std::string path = module_library_path(module);
    if (path.empty()) {
        kvio_log("module \"" + module + "\" not loaded: not a module name");
        return 0;
    }
    // An absolute path: dlopen searches nothing else.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror reports the latest failure and may answer null, so it is read once, right after
        // dlopen, and checked.
        const char* why = dlerror();
        kvio_log("module \"" + module + "\" not loaded from " + path + ": " + (why ? why : "unknown error"));
        return 0;
    }
    return add(Module{upper(module), library, {}});
}

// Replaces a module of the same name. Use the returned handle: if slot 1 is free and the old
// module had handle 2, the new one gets 1.
unsigned short xdll_register_module(const std::string& module, PluginFunctionTable functions) {
    const int existing = find(module);
    if (existing >= 0) {
        forget(existing);
    }
    return add(Module{upper(module), nullptr, std::move(functions)});
}

void xdll_unregister_module(const std::string& module) {
    const int existing = find(module);
    if (existing >= 0) {
        forget(existing);
    }
}

void* process_library_function(const std::string& library, const std::string& function, bool* found) {
    *found = false;
    // A name with a slash would be taken by dlopen as a path; only bare library names are looked
    // up.
    if (library.empty() || library.find('/') != std::string::npos) {
        return nullptr;
    }
    // RTLD_NOLOAD finds a library only when it is loaded already; the reference it takes is
    // given back at once.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) {
        return nullptr;
    }
    *found = true;
    // `found` is already true here, so a null result with `found` set means the library is loaded
    // but lacks the function.
    void* fn = dlsym(handle, function.c_str());
    dlclose(handle);
    return fn;
}

} // namespace platform

unsigned short xdll_dll_loaded(const std::string& module) {
    const int index = platform::find(module);
    return index < 0 ? 0 : static_cast<unsigned short>(index + 1);
}

void* xdll_get_function(unsigned short handle, const std::string& name) {
    auto& list = platform::modules();
    // Handles run from 1 to the list's size; the size test must come before the list is indexed
    // with handle - 1.
    if (handle == 0 || handle > list.size()) {
        return nullptr;
    }
    const platform::Module& module = list[handle - 1u];
    // An empty name marks a slot whose module was removed, so its old handle finds nothing.
    if (module.name.empty()) {
        return nullptr;
    }
    if (module.library) {
        return dlsym(module.library, name.c_str());
    }
    // Function names must match exactly, including case, unlike module names.
    for (const auto& [fn, address] : module.functions) {
        if (fn == name) {
            return address;
        }
    }
    return nullptr;
}
