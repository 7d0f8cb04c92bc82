// The module's exported factories. Each returns a new object as its root interface; the caller
// releases it once through that interface.

#include "ledgcore/module_objects.h"

// C linkage keeps each function's name unmangled, so it can be looked up by that exact name, and
// default visibility exports it even where the build hides symbols.
#define LEDGCORE_EXPORT extern "C" __attribute__((visibility("default")))

LEDGCORE_EXPORT kvpoIObject* _gl_new_fiscal_entity() {
    return ledgcore::new_fiscal_entity();
}
LEDGCORE_EXPORT kvpoIObject* _gl_new_account_cursor() {
    return ledgcore::new_account_cursor();
}
LEDGCORE_EXPORT kvpoIObject* _gl_new_base_account_cursor() {
    return ledgcore::new_base_account_cursor();
}
LEDGCORE_EXPORT kvpoIObject* _gl_new_prefix_a_cursor() {
    // One maker serves the three prefix cursors. These factories take no arguments, so each fixes
    // its own number, from 1 to 3.
    return ledgcore::new_prefix_cursor(1);
}
LEDGCORE_EXPORT kvpoIObject* _gl_new_prefix_b_cursor() {
    return ledgcore::new_prefix_cursor(2);
}
LEDGCORE_EXPORT kvpoIObject* _gl_new_prefix_c_cursor() {
    return ledgcore::new_prefix_cursor(3);
}
LEDGCORE_EXPORT kvpoIObject* _gl_new_partner_cursor() {
    return ledgcore::new_partner_cursor();
}
LEDGCORE_EXPORT kvpoIObject* _gl_new_budget_cursor() {
    return ledgcore::new_budget_cursor();
}
LEDGCORE_EXPORT kvpoIObject* _gl_new_account_lister() {
    return ledgcore::new_account_lister();
}

namespace ledgcore {

// Pairs each factory's name constant with its address. The cast to void* drops the signature, so
// whoever calls an entry must first cast it back to a function that takes nothing and returns
// kvpoIObject*. A new factory needs both an exported function above and a row here.
platform::PluginFunctionTable factory_table() {
    return {
        {kNewFiscalEntity, reinterpret_cast<void*>(&_gl_new_fiscal_entity)},
        {kNewAccountCursor, reinterpret_cast<void*>(&_gl_new_account_cursor)},
        {kNewBaseAccountCursor, reinterpret_cast<void*>(&_gl_new_base_account_cursor)},
        {kNewPrefixACursor, reinterpret_cast<void*>(&_gl_new_prefix_a_cursor)},
        {kNewPrefixBCursor, reinterpret_cast<void*>(&_gl_new_prefix_b_cursor)},
        {kNewPrefixCCursor, reinterpret_cast<void*>(&_gl_new_prefix_c_cursor)},
        {kNewPartnerCursor, reinterpret_cast<void*>(&_gl_new_partner_cursor)},
        {kNewBudgetCursor, reinterpret_cast<void*>(&_gl_new_budget_cursor)},
        {kNewAccountLister, reinterpret_cast<void*>(&_gl_new_account_lister)},
    };
}

} // namespace ledgcore
