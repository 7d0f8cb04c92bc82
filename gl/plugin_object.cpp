/*
 * Makes objects from factories that plug-in modules export, and keeps the tables of ids that name
 * them. create_plugin_object has find_factory resolve the factory, calls it, and then asks the new
 * object for the wanted interface, so each failing stage has its own result code. The id tables
 * are function-local statics, built on first use and handed out by reference. A GL request starts
 * in the header's create_gl_object, which takes both ids from here and passes them on.
 */
#include "gl/plugin_object.h"

#include <array>

#include "platform/core/plugin_registry.h"

namespace {

// Answers the factory, or null with the reason in `result`. An unknown lookup kind counts as a
// module that was not found.
kvpoFactory find_factory(const kvpoObjectID& object, int& result) {
    result = kPluginObjectMade;
    void* function = nullptr;
    switch (object.LookupKind()) {
    case kvpoObjectID::kFrameworkModule: {
        const unsigned short handle = xdll_dll_loaded(object.ModuleName());
        if (handle == 0) {
            result = kPluginModuleNotFound;
            return nullptr;
        }
        function = xdll_get_function(handle, object.FactoryName());
        break;
    }
    case kvpoObjectID::kProcessModule: {
        bool found = false;
        function = platform::process_library_function(object.ModuleName(), object.FactoryName(), &found);
        // A missing module and a missing export are told apart here: `found` false ends the
        // search, while a null function in a module that was found goes on to the check below the
        // switch.
        if (!found) {
            result = kPluginModuleNotFound;
            return nullptr;
        }
        break;
    }
    default:
        result = kPluginModuleNotFound;
        return nullptr;
    }
    if (function == nullptr) {
        result = kPluginFactoryNotFound;
    }
    return reinterpret_cast<kvpoFactory>(function);
}

} // namespace

int create_plugin_object(const kvpoObjectID& object, const kvpoInterfaceID& interface, void** out) {
    *out = nullptr;
    int result = kPluginObjectMade;
    const kvpoFactory factory = find_factory(object, result);
    if (factory == nullptr) {
        return result;
    }
    kvpoIObject* made = factory();
    if (made == nullptr) {
        return kPluginNoObject;
    }
    // The factory's pointer already is the root interface, so it goes out without GetInterface and
    // is left unreleased for the caller.
    if (interface == kv_root_interface_id()) {
        *out = made;
        return kPluginObjectMade;
    }
    if (made->GetInterface(interface, out)) {
        return kPluginObjectMade;
    }
    *out = nullptr;
    // The caller gets no pointer after a refusal, so the object has to be released here or it
    // would leak.
    made->Release();
    return kPluginInterfaceRefused;
}

const kvpoInterfaceID& kv_root_interface_id() {
    static const kvpoInterfaceID root("KV", 1);
    return root;
}

const kvpoInterfaceID& gl_interface_id(short number) {
    static const std::array<kvpoInterfaceID, 22> ids = [] {
        auto id = [](short n) { return kvpoInterfaceID("GL", n); };
        return std::array<kvpoInterfaceID, 22>{id(1),  id(2),  id(3),  id(4),  id(5),  id(6),  id(7),  id(8),
                                               id(9),  id(10), id(11), id(12), id(13), id(14), id(15), id(16),
                                               id(17), id(18), id(19), id(20), id(21), id(22)};
    }();
    // The range is tested before the subtraction: 22 reads element 21, while 0 and 23 answer the
    // root id.
    if (number < 1 || number > static_cast<short>(ids.size())) {
        return kv_root_interface_id();
    }
    return ids[static_cast<std::size_t>(number - 1)];
}

const kvpoObjectID& gl_object_id(GLObjects object) {
    static const std::array<kvpoObjectID, 17> ids = [] {
        auto id = [](const char* factory) {
            return kvpoObjectID(kvpoObjectID::kFrameworkModule, ledgcore::kModuleName, factory);
        };
        using namespace ledgcore;
        return std::array<kvpoObjectID, 17>{id(kNewFiscalEntity),
                                            id(kNewAccountBuilder),
                                            id(kNewAccountCursor),
                                            id(kNewBaseAccountCursor),
                                            id(kNewPrefixACursor),
                                            id(kNewPrefixBCursor),
                                            id(kNewPrefixCCursor),
                                            id(kNewPartnerCursor),
                                            id(kNewJournalCursor),
                                            id(kNewBudgetCursor),
                                            id(kNewGlmHeader),
                                            id(kNewIcBaseAccountValidator),
                                            id(kNewAccountLister),
                                            id(kNewJournalLister),
                                            id(kNewPrefixLister),
                                            id(kNewTransactionLock),
                                            id(kNewActivityHistoryRoller)};
    }();
    // Enumerators start at 1 and the table at 0, so kGLFiscalEntity (1) reads element 0 and
    // kGLActivityHistoryRoller (17) element 16. The table must keep the enumerators' order. A
    // value outside 1 to 17 answers the fiscal entity's id.
    const int index = static_cast<int>(object) - 1;
    return ids[static_cast<std::size_t>(index < 0 || index >= 17 ? 0 : index)];
}
