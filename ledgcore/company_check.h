#pragma once
// What `ledgcore-admin check` examines in a company folder. SQLite keeps no checksum of its pages, so
// a damaged page can give other figures without any status: SQLite's own integrity check runs on
// the company store and the rights store, and then the ledger's own rules are checked: every
// account's activity and every budget reads back whole, within the amounts the ledger takes, with
// no period's debit below zero or below its net; and every entity's calendar runs day after day
// without a gap.

#include <string>
#include <vector>

namespace ledgcore {

// One line per problem found, naming the store, account, budget or entity; empty when none is.
std::vector<std::string> check_company(const std::string& folder);

} // namespace ledgcore
