#pragma once

#include <string>

#include "platform/ledgcore_api.h"

// Names a factory of a plug-in module: how the module is looked up, the module's name and the
// exported name of a function that takes nothing and returns a new object (its root interface).
class kvpoObjectID {
public:
    enum LookupKinds : int {
        kFrameworkModule = 0, // a module the framework has loaded (xdll_dll_loaded, xdll_get_function)
        kProcessModule = 1,   // a module already loaded in the process, found by its name
    };

    kvpoObjectID(int lookup_kind, std::string module_name, std::string factory_name)
        : m_lookup_kind(lookup_kind), m_module_name(std::move(module_name)),
          m_factory_name(std::move(factory_name)) {}
    virtual ~kvpoObjectID() = default;
    kvpoObjectID(const kvpoObjectID&) = default;
    kvpoObjectID& operator=(const kvpoObjectID&) = default;

    int LookupKind() const { return m_lookup_kind; }
    const std::string& ModuleName() const { return m_module_name; }
    const std::string& FactoryName() const { return m_factory_name; }

private:
    int m_lookup_kind;
    std::string m_module_name;
    std::string m_factory_name;
};

// Results of create_plugin_object. Callers in the library test only whether an object came.
enum PluginObjectResults : int {
    kPluginObjectMade = 0,
    kPluginModuleNotFound = 1,
    kPluginFactoryNotFound = 2,
    kPluginInterfaceRefused = 3, // the object has been released
    kPluginNoObject = 4,
};

// Makes an object with the factory that `object` names and asks it for `interface`. *out is the
// interface on result 0 and null otherwise. The root interface ("KV", 1) is the factory's object
// itself; any other is asked of the object, which is released when it refuses.
int create_plugin_object(const kvpoObjectID& object, const kvpoInterfaceID& interface, void** out);

// The interface ids the library knows: the root ("KV", 1) and ("GL", 1) to ("GL", 22).
const kvpoInterfaceID& kv_root_interface_id();
// ("GL", number) for 1 to 22; numbers outside that range answer the root id.
const kvpoInterfaceID& gl_interface_id(short number);

// The factories of the GL module "LEDGCORE" (all looked up through the framework), in table order.
enum GLObjects : int {
    kGLFiscalEntity = 1,
    kGLAccountBuilder,
    kGLAccountCursor,
    kGLBaseAccountCursor,
    kGLPrefixACursor,
    kGLPrefixBCursor,
    kGLPrefixCCursor,
    kGLPartnerCursor,
    kGLJournalCursor,
    kGLBudgetCursor,
    kGLGlmHeader,
    kGLIcBaseAccountValidator,
    kGLAccountLister,
    kGLJournalLister,
    kGLPrefixLister,
    kGLTransactionLock,
    kGLActivityHistoryRoller,
};
const kvpoObjectID& gl_object_id(GLObjects object);

// Makes a GL object and asks it for an interface of type I; null when no object could be had.
template <typename I> I* create_gl_object(GLObjects object, short interface_number) {
    void* out = nullptr;
    create_plugin_object(gl_object_id(object), gl_interface_id(interface_number), &out);
    return static_cast<I*>(out);
}
