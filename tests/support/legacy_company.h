#pragma once
// A company folder as the schema code wrote it before all schema versions were kept in the one
// table schema_version: the framework and the ledger then recorded theirs in a table kvio_schema of
// their own. Built from that code's SQL, kept here unchanged, so that opening it tests the upgrade.

#include <string>

namespace testsupport {

// Writes `folder`/company.sqlite with the old tables and one ledger in them: an account key of a
// 4-character base part, the account 1000 "Cash" (current assets) with 500.00 of accrual net
// activity in period 1 of 2025, the company fiscal entity in 2025 period 1 and the company name
// "Old company". The folder is made when missing.
void write_legacy_company(const std::string& folder);

// Writes the rights as the data tool kept them before the switch moved into the rights store:
// `folder`/security.sqlite with the operator "alice" (not privileged) granted prefix A "01", and
// the switch for "GLM" on in a table rls_file of `folder`/company.sqlite.
void write_legacy_rights(const std::string& folder);

} // namespace testsupport
