/*
 * Exercises create_plugin_object and the GL id tables without a real GL module. The fixture
 * registers two factories under "FAKEMOD" for each test, so a lookup by module and factory name
 * ends in make_fake or make_nothing. These functions and the object they make record their calls
 * in g_counters, and g_live tracks the object still alive. The table test compares result, output
 * pointer and counters for each case, then releases what is left. The remaining tests cover lookup
 * among the libraries of the process and the contents of the id tables.
 */
#include "gl/plugin_object.h"

#include <gtest/gtest.h>

#include "gl/account_cursor.h"
#include "gl/budget_cursor.h"
#include "platform/core/plugin_registry.h"

namespace {

// An in-process stand-in for a GL module's object: answers the interfaces it is told to, counts
// what is asked of it and how often it is released.
struct Counters {
    // Counts factory calls, including those that return null.
    int made = 0;
    int get_interface = 0;
    int released = 0;
};
Counters g_counters;
// When false, even the interface GL 5 is refused, which gives a refusal that does not depend on
// the id asked for.
bool g_accept_interface = true;

class FakeObject : public kvpoIObject {
public:
    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        ++g_counters.get_interface;
        // The id comparison ignores case, so a request for "gl" 5 is accepted here too. The
        // pointer handed out is that of a member, not of the object itself.
        if (g_accept_interface && id == kvpoInterfaceID("GL", 5)) {
            *out = &m_facet;
            return true;
        }
        *out = nullptr;
        return false;
    }
    void Release() override;
    int m_facet = 0;
};
FakeObject* g_live = nullptr; // the object made last, until it is released

// There is no reference count: one call ends the object, so it must have come from new and must
// not be released twice. Clearing g_live tells the test loop that nothing is left to release.
void FakeObject::Release() {
    ++g_counters.released;
    g_live = nullptr;
    delete this;
}

kvpoIObject* make_fake() {
    ++g_counters.made;
    g_live = new FakeObject;
    return g_live;
}

kvpoIObject* make_nothing() {
    ++g_counters.made;
    return nullptr;
}

class PluginObjectTest : public testing::Test {
protected:
    void SetUp() override {
        // The counters and the switch are globals that outlive a test, so each test starts by
        // resetting them.
        g_counters = {};
        g_accept_interface = true;
        platform::xdll_register_module("FAKEMOD", {{"_new_fake", reinterpret_cast<void*>(&make_fake)},
                                                   {"_new_nothing", reinterpret_cast<void*>(&make_nothing)}});
    }
    void TearDown() override { platform::xdll_unregister_module("FAKEMOD"); }
};

TEST_F(PluginObjectTest, ResultCodes) {
    struct Case {
        const char* what;
        int kind;
        const char* module;
        const char* factory;
        kvpoInterfaceID interface;
        bool accept;
        int result;
        bool object_out;
        Counters counters;
    };
    // The last column lists made, get_interface and released. A refused interface gives {1, 1, 1}:
    // the object was made, asked once and released by create_plugin_object itself. The root
    // interface gives {1, 0, 0}, because the object is returned without being asked.
    const Case cases[] = {
        {"made and interface taken", 0, "FAKEMOD", "_new_fake", {"GL", 5}, true, 0, true, {1, 1, 0}},
        {"module code without case", 0, "fakemod", "_new_fake", {"gl", 5}, true, 0, true, {1, 1, 0}},
        {"module not loaded", 0, "NOSUCHMOD", "_new_fake", {"GL", 5}, true, 1, false, {0, 0, 0}},
        {"lookup kind 2", 2, "FAKEMOD", "_new_fake", {"GL", 5}, true, 1, false, {0, 0, 0}},
        {"no such factory", 0, "FAKEMOD", "_new_missing", {"GL", 5}, true, 2, false, {0, 0, 0}},
        {"interface refused", 0, "FAKEMOD", "_new_fake", {"GL", 6}, true, 3, false, {1, 1, 1}},
        {"object refuses all", 0, "FAKEMOD", "_new_fake", {"GL", 5}, false, 3, false, {1, 1, 1}},
        {"factory gave nothing", 0, "FAKEMOD", "_new_nothing", {"GL", 5}, true, 4, false, {1, 0, 0}},
        {"root interface", 0, "FAKEMOD", "_new_fake", {"KV", 1}, true, 0, true, {1, 0, 0}},
        {"root interface without case", 0, "FAKEMOD", "_new_fake", {"kv", 1}, true, 0, true, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_counters = {};
        g_accept_interface = c.accept;
        // Starts as a non-null dummy so that a failing call passes only if it sets the pointer to
        // null.
        void* out = reinterpret_cast<void*>(0x1);
        const int result = create_plugin_object(kvpoObjectID(c.kind, c.module, c.factory), c.interface, &out);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(out != nullptr, c.object_out);
        EXPECT_EQ(g_counters.made, c.counters.made);
        EXPECT_EQ(g_counters.get_interface, c.counters.get_interface);
        EXPECT_EQ(g_counters.released, c.counters.released);
        // For the root interface the caller must get the object's own pointer. The comparison
        // ignores case, so the "kv" row is checked here as well.
        if (c.interface == kv_root_interface_id()) {
            EXPECT_EQ(out, g_live);
        }
        // After success the test owns the object and must free it before the next case. After a
        // refusal Release has already cleared g_live, so nothing is deleted twice.
        if (g_live != nullptr) {
            g_live->Release();
        }
    }
}

TEST_F(PluginObjectTest, ProcessModuleLookup) {
    void* out = nullptr;
    // A library of this process is found by its file name, but it has no such factory.
    EXPECT_EQ(create_plugin_object(kvpoObjectID(1, "libzvcommon.so", "_gl_new_nothing_here"),
                                   kvpoInterfaceID("GL", 5), &out),
              kPluginFactoryNotFound);
    EXPECT_EQ(out, nullptr);
    // Lookup kind 2 finds nothing, even a library that is loaded in the process.
    EXPECT_EQ(create_plugin_object(kvpoObjectID(2, "libzvcommon.so", "_gl_new_nothing_here"),
                                   kvpoInterfaceID("GL", 5), &out),
              kPluginModuleNotFound);
    // A library that is not loaded in the process is not found, whatever the factory.
    EXPECT_EQ(create_plugin_object(kvpoObjectID(1, "libzv_not_loaded_anywhere.so", "_gl_new_account_cursor"),
                                   kvpoInterfaceID("GL", 5), &out),
              kPluginModuleNotFound);
    EXPECT_EQ(out, nullptr);
}

TEST(PluginIds, InterfaceAndObjectTables) {
    EXPECT_EQ(kv_root_interface_id(), kvpoInterfaceID("KV", 1));
    for (short n = 1; n <= 22; ++n) {
        EXPECT_EQ(gl_interface_id(n), kvpoInterfaceID("gl", n));
        // The number must count as well as the name: for n = 5, the id must differ from GL 6.
        EXPECT_FALSE(gl_interface_id(n) == kvpoInterfaceID("GL", static_cast<short>(n + 1)));
    }
    const kvpoObjectID& account = gl_object_id(kGLAccountCursor);
    // Kind 0 is the same lookup that finds the registered "FAKEMOD" in the cases above.
    EXPECT_EQ(account.LookupKind(), 0);
    EXPECT_EQ(account.ModuleName(), "LEDGCORE");
    EXPECT_EQ(account.FactoryName(), "_gl_new_account_cursor");
    EXPECT_EQ(gl_object_id(kGLFiscalEntity).FactoryName(), "_gl_new_fiscal_entity");
    EXPECT_EQ(gl_object_id(kGLBudgetCursor).FactoryName(), "_gl_new_budget_cursor");
    EXPECT_EQ(gl_object_id(kGLActivityHistoryRoller).FactoryName(), "_gl_new_activity_history_roller");
}

} // namespace
