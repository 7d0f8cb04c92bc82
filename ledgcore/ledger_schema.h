#pragma once
// The ledger's tables in company.sqlite and their creation. The framework's own tables (control
// data, key definition, field definitions, header records) come with them.

#include "platform/kvio/sqlite_db.h"

#include <string>
#include <utility>
#include <vector>

namespace ledgcore {

// The ledger's component in the store's schema versions (platform::Database::ensureSchema).
inline constexpr const char* kLedgerSchemaComponent = "ledger";
inline constexpr int kLedgerSchemaVersion = 1;

// Account types.
enum AccountType : unsigned short {
    kCurrentAssets = 1,
    kOtherAssets = 2,
    kCurrentLiabilities = 3,
    kLongTermLiabilities = 4,
    kEquity = 5,
    kRetainedEarnings = 6,
    kRevenue = 7,
    kCostOfSales = 8,
    kExpenses = 9,
    kOtherIncomeAndExpenses = 10,
    kStatistical = 11,
    kClearing = 12,
};
// Income-statement accounts: their balances restart at each fiscal year.
inline bool is_income_statement_type(unsigned short type) {
    return type >= kRevenue && type <= kOtherIncomeAndExpenses;
}
// The side an account of the type normally carries its balance on.
inline bool is_credit_type(unsigned short type) {
    return (type >= kCurrentLiabilities && type <= kRevenue) || type == kOtherIncomeAndExpenses;
}

// Brings the framework's and the ledger's tables up to their schema versions: in a new store it
// creates them, the company fiscal entity and the field definitions. false with the reason in
// db.LastError().
bool create_ledger_schema(platform::SqliteDb& db);

// The GL master file's field definitions: every GL field code the statements use (history codes
// by their base, with "X" standing for the year), with descriptions unique across all of them.
struct FieldDefinition {
    std::string code;
    std::string description;
    short width;
};
const std::vector<FieldDefinition>& gl_field_definitions();

} // namespace ledgcore
