#pragma once
// The makers of the module's objects, behind the exported factories.

#include "platform/core/plugin_registry.h"
#include "platform/ledgcore_api.h"

namespace ledgcore {

kvpoIObject* new_account_cursor();
kvpoIObject* new_base_account_cursor();
kvpoIObject* new_budget_cursor();
kvpoIObject* new_prefix_cursor(int level); // 1 A, 2 B (AB keys), 3 C (ABC keys)
kvpoIObject* new_partner_cursor();
kvpoIObject* new_fiscal_entity();
kvpoIObject* new_account_lister();

// The exported factories by name, for registering the module in-process (tests, the data tool).
platform::PluginFunctionTable factory_table();

} // namespace ledgcore
