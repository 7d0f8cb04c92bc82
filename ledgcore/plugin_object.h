#pragma once
// The root-interface plumbing every object of the module shares.

#include "platform/ledgcore_api.h"

namespace ledgcore {

inline const kvpoInterfaceID& root_interface() {
    static const kvpoInterfaceID id("KV", 1);
    return id;
}

// An object that answers the root and one GL interface, and frees itself on Release.
template <class Interface> class PluginObject : public Interface {
public:
    explicit PluginObject(short interfaceNumber) : m_interface("GL", interfaceNumber) {}

    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        if (!out) {
            return false;
        }
        if (id == root_interface()) {
            *out = static_cast<kvpoIObject*>(this);
            return true;
        }
        if (id == m_interface) {
            *out = static_cast<Interface*>(this);
            return true;
        }
        *out = nullptr;
        return false;
    }
    void Release() override { delete this; }

private:
    kvpoInterfaceID m_interface;
};

} // namespace ledgcore
