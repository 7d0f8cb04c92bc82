// The GL module loaded by name from the install's library folder, as the program loads it, and
// nothing loaded from anywhere else.

#include "platform/core/company.h"
#include "platform/core/plugin_registry.h"
#include "platform/ledgcore_api.h"
#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One row of the table below: the exported name of a factory and the interfaces that a single
// object from it must answer.
struct Made {
    const char* factory;
    std::vector<short> interfaces; // GL interface numbers the object answers
};

const Made kMade[] = {
    {ledgcore::kNewFiscalEntity, {glpoInterface::kFiscalEntityInfo, glpoInterface::kFiscalEntity}},
    {ledgcore::kNewAccountCursor, {glpoInterface::kAccountCursor}},
    {ledgcore::kNewBaseAccountCursor, {glpoInterface::kBaseAccountCursor}},
    {ledgcore::kNewPrefixACursor, {glpoInterface::kPrefixACursor}},
    {ledgcore::kNewPrefixBCursor, {glpoInterface::kPrefixBCursor}},
    {ledgcore::kNewPrefixCCursor, {glpoInterface::kPrefixCCursor}},
    {ledgcore::kNewPartnerCursor, {glpoInterface::kPartnerCursor}},
    {ledgcore::kNewBudgetCursor, {glpoInterface::kBudgetCursor}},
    {ledgcore::kNewAccountLister, {glpoInterface::kAccountLister}},
};

TEST(ModuleLoading, TheBuiltModuleLoadsByNameAndMakesEveryObjectKind) {
    // A handle of 0 means that nothing was loaded; the other tests here rely on the same rule.
    const unsigned short handle = platform::xdll_load_module("LEDGCORE");
    ASSERT_NE(handle, 0);
    EXPECT_EQ(xdll_dll_loaded("ledgcore"), handle) << "module names ignore case";
    EXPECT_EQ(platform::xdll_load_module("LEDGCORE"), handle) << "loaded once";
    EXPECT_EQ(platform::module_library_path("LEDGCORE"),
              platform::install_library_folder() + "/libledgcore.so");

    for (const Made& m : kMade) {
        SCOPED_TRACE(m.factory);
        // The module hands out plain addresses, so the cast has to name the factory's true
        // signature.
        auto factory = reinterpret_cast<kvpoFactory>(xdll_get_function(handle, m.factory));
        ASSERT_NE(factory, nullptr);
        kvpoIObject* object = factory();
        ASSERT_NE(object, nullptr);
        void* out = nullptr;
        // Interface KV 1 is the object itself: the pointer that comes back must equal the one the
        // factory returned.
        EXPECT_TRUE(object->GetInterface(kvpoInterfaceID("KV", 1), &out));
        EXPECT_EQ(out, static_cast<void*>(object));
        for (short number : m.interfaces) {
            // Cleared each time, so a pointer left from the previous interface cannot pass for an
            // answer to this one. The lower-case "gl" also shows that the letters of an interface
            // id match in either case.
            out = nullptr;
            EXPECT_TRUE(object->GetInterface(kvpoInterfaceID("gl", number), &out)) << number;
            EXPECT_NE(out, nullptr);
        }
        // Starts from a non-null value, so the null found afterwards proves that a refused request
        // clears the caller's pointer.
        out = reinterpret_cast<void*>(1);
        EXPECT_FALSE(object->GetInterface(kvpoInterfaceID("GL", 99), &out));
        EXPECT_EQ(out, nullptr);
        // One Release for the one object made; the interface pointers fetched above are not
        // released separately, just as Owned does it.
        object->Release();
    }
    // These names are declared for the module but it exports no such functions; looking them up
    // gives null and leaves the handle usable.
    for (const char* absent :
         {ledgcore::kNewJournalCursor, ledgcore::kNewPrefixLister, ledgcore::kNewGlmHeader}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(xdll_get_function(handle, absent), nullptr);
    }
}

TEST(ModuleLoading, TheLoadedModuleWalksAnAccountRange) {
    testsupport::TempDir dir;
    testsupport::LedgerBuilder b(dir.file("company"));
    // One prefix of two characters and a base of four, so prefix 01 with base 1000 makes the key
    // 011000. Two prefixes with three bases each give six accounts.
    b.Key({2, 0, 0}, 4).Prefix("01").Prefix("02");
    for (const char* base : {"1000", "2000", "3000"}) {
        b.Account("01", "", "", base, "", "Title", 1).Account("02", "", "", base, "", "Title", 1);
    }
    b.Build();
    auto file = testsupport::open_ledger(b.Folder());

    const unsigned short handle = platform::xdll_load_module("LEDGCORE");
    ASSERT_NE(handle, 0);
    auto factory = reinterpret_cast<kvpoFactory>(xdll_get_function(handle, ledgcore::kNewAccountCursor));
    ASSERT_NE(factory, nullptr);
    // Unlike account_cursor, this takes the object from the loaded library's factory, so the walk
    // runs through the module as loaded.
    auto cursor = ledgtest::make<glpoIAccountCursor>(factory(), glpoInterface::kAccountCursor);
    ASSERT_NE(cursor.get(), nullptr);
    // No account has the key 011500. FetchGE therefore starts at the next one, 012000, and passes
    // over 011000. The loop reads 013000, 021000 and 022000 as well and stops there, since no key
    // up to the bound is left. Comparing as text works because all keys are equally long.
    cursor->Open("011500", file.get());
    std::vector<std::string> seen;
    for (int s = cursor->FetchGE(false); s == kvioStatus::OK && cursor->GetAccount().Text() <= "022000";
         s = cursor->FetchNext(false)) {
        seen.push_back(cursor->GetAccount().Text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"012000", "013000", "021000", "022000"}));
}

// A copy of the module in the current folder or in the company folder is never loaded.
TEST(ModuleLoading, AModuleInTheCurrentOrCompanyFolderIsNotLoaded) {
    testsupport::TempDir dir;
    const std::string real = platform::module_library_path("LEDGCORE");
    ASSERT_TRUE(fs::exists(real));
    // The copy is a complete module under a name of its own, so a refusal to load it comes from
    // where it lies and not from a broken file or from a module loaded earlier.
    fs::copy_file(real, dir.file("libledgstray.so"));
    // The company is built in the temporary folder itself, next to the copy. Once the current
    // folder is changed below, both places hold it.
    testsupport::LedgerBuilder b(dir.path());
    b.Build();
    auto company = platform::Company::open(dir.path());
    ASSERT_NE(company, nullptr);
    auto previous = platform::currentCompany();
    platform::setCurrentCompany(company);

    const fs::path before = fs::current_path();
    // From here to the restoring lines only EXPECT checks are used: they let the test go on after
    // a failure, so the current folder and company are put back for the tests that follow.
    fs::current_path(dir.path());
    EXPECT_EQ(platform::xdll_load_module("LEDGSTRAY"), 0);
    EXPECT_EQ(xdll_dll_loaded("LEDGSTRAY"), 0);
    // Names with a path in them, an empty one and one with a space give no library path at all, so
    // nothing is tried for them.
    for (const char* name : {"../ledgcore", "./libledgstray", "a/b", "", "LEDG CORE"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::module_library_path(name), "");
        EXPECT_EQ(platform::xdll_load_module(name), 0);
    }
    fs::current_path(before);
    platform::setCurrentCompany(previous);
}

TEST(ModuleLoading, ModulesRegisteredInProcessAndLibrariesAlreadyLoaded) {
    // Static because a member function of a local class cannot use the ordinary local variables
    // around it.
    static int called = 0;
    struct Local {
        static kvpoIObject* make() {
            ++called;
            return nullptr;
        }
    };
    // A module can also be a table of functions in the program. It gets a handle and is looked up
    // as a library is, in any case: registered as TestModule, found as TESTMODULE, dropped as
    // testmodule.
    const unsigned short handle =
        platform::xdll_register_module("TestModule", {{"_make", reinterpret_cast<void*>(&Local::make)}});
    ASSERT_NE(handle, 0);
    EXPECT_EQ(xdll_dll_loaded("TESTMODULE"), handle);
    auto make = reinterpret_cast<kvpoFactory>(xdll_get_function(handle, "_make"));
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(make(), nullptr);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(xdll_get_function(handle, "_other"), nullptr);
    platform::xdll_unregister_module("testmodule");
    EXPECT_EQ(xdll_dll_loaded("TestModule"), 0);
    EXPECT_EQ(xdll_get_function(handle, "_make"), nullptr) << "a forgotten handle finds nothing";

    // Two answers come back: found tells whether the library is in the process, the returned
    // pointer whether it has the function.
    bool found = false;
    EXPECT_NE(platform::process_library_function("libsqlite3.so.0", "sqlite3_libversion", &found), nullptr);
    EXPECT_TRUE(found);
    // Since found is still true from the call above, false afterwards shows that a miss writes it
    // too.
    EXPECT_EQ(platform::process_library_function("libnot-loaded-here.so", "f", &found), nullptr);
    EXPECT_FALSE(found);
}

} // namespace
