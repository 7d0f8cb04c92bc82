/*
 * Gives tests an owning handle on the reference-style objects the GL module makes. A raw object
 * goes into make, which takes it over, asks it for one interface and returns both together. The
 * cursor helpers build on make and also open the cursor on a data file, so a test can fetch at
 * once.
 */
#pragma once
// Helpers of the GL module's tests: objects made in-process and released once.

#include "ledgcore/module_objects.h"
#include "platform/ledgcore_api.h"

#include <memory>

namespace ledgtest {

struct Releaser {
    void operator()(kvpoIObject* object) const {
        if (object) {
            object->Release();
        }
    }
};

// The object is owned through root and only borrowed through ptr, so ptr is good for as long as
// this handle lives.
template <class Interface> struct Owned {
    std::unique_ptr<kvpoIObject, Releaser> root;
    Interface* get() const { return ptr; }
    Interface* operator->() const { return ptr; }
    Interface* ptr = nullptr;
};

// Asks the new object for interface ("GL", number) and keeps it.
template <class Interface> Owned<Interface> make(kvpoIObject* object, short number) {
    Owned<Interface> owned;
    // Ownership is taken before the interface is asked for, so an object that does not answer it
    // is still released; ptr then stays null.
    owned.root.reset(object);
    void* out = nullptr;
    if (object && object->GetInterface(kvpoInterfaceID("GL", number), &out)) {
        owned.ptr = static_cast<Interface*>(out);
    }
    return owned;
}

inline Owned<glpoIAccountCursor> account_cursor(const kvioDataFile* file, const std::string& key = "") {
    auto c = make<glpoIAccountCursor>(ledgcore::new_account_cursor(), glpoInterface::kAccountCursor);
    c->Open(key, file);
    return c;
}

inline Owned<glpoIPrefixCursor> prefix_cursor(int level, const kvioDataFile* file,
                                              const std::string& key = "") {
    // Prefix interfaces are numbered in a row: level 1 asks for kPrefixACursor itself, level 3 for
    // the number two above it.
    auto c = make<glpoIPrefixCursor>(ledgcore::new_prefix_cursor(level),
                                     static_cast<short>(glpoInterface::kPrefixACursor + level - 1));
    c->Open(key, file);
    return c;
}

inline Owned<glpoIFiscalEntity> fiscal_entity() {
    return make<glpoIFiscalEntity>(ledgcore::new_fiscal_entity(), glpoInterface::kFiscalEntity);
}

} // namespace ledgtest
