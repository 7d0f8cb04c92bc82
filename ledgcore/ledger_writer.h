#pragma once
// Writes a company's ledger: the one way data gets into company.sqlite, used by the data tool, the
// demo and synthetic ledgers and the test fixtures. Every change is checked before it is written;
// Import() takes one file's rows in one transaction and keeps nothing of a file with a bad row.

#include "ledgcore/activity.h"
#include "ledgcore/csv.h"
#include "platform/core/account_key.h"
#include "platform/kvio/sqlite_db.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace ledgcore {

enum class ImportKind {
    Company,
    Keys,
    BudgetTypes,
    Prefixes,
    BaseAccounts,
    Accounts,
    Activity,
    Balances,
    Budgets,
    Entities,
    Calendars,
    Partners,
    Shares,
};
// "company", "keys", "budget-types", "prefixes", "base-accounts", "accounts", "activity",
// "balances", "budgets", "entities", "calendars", "partners", "shares".
std::optional<ImportKind> import_kind_from_name(const std::string& name);
const std::vector<std::string>& import_kind_names();

struct ImportError {
    std::string file;
    int line = 0;
    std::string reason;
    // "file, line 7: reason"
    std::string Text() const;
};

struct PrefixInfo {
    std::string description, address1, address2, city, state, zip;
    static PrefixInfo Described(std::string text) {
        PrefixInfo info;
        info.description = std::move(text);
        return info;
    }
};

struct PartnerInfo {
    long number = 0;
    std::string name, address1, address2, city, state, zip, federal_id;
};

class LedgerWriter {
public:
    // The store must hold the ledger schema (create_ledger_schema).
    explicit LedgerWriter(platform::SqliteDb& db);
    ~LedgerWriter();
    LedgerWriter(const LedgerWriter&) = delete;
    LedgerWriter& operator=(const LedgerWriter&) = delete;

    bool Begin(std::string& error);
    // Writes the buffered activity, carries the year-end results into retained earnings, commits.
    bool Commit(std::string& error);
    void Rollback();

    // Each answers false with the reason when the value is refused; nothing is written then.
    bool SetCompany(const std::string& name, int accountingMethod, int fiscalLevel, std::string& error);
    bool SetKeyDefinition(const platform::AccountKeyDefinition& definition, std::string& error);
    bool SetBudgetType(int type, const std::string& description, std::string& error);
    bool AddPrefix(const std::string& a, const std::string& b, const std::string& c, const PrefixInfo& info,
                   std::string& error);
    bool AddBaseAccount(const std::string& base, const std::string& suffix, const std::string& title,
                        int type, std::string& error);
    // `credit` defaults to the side of the account type.
    bool AddAccount(const std::string& a, const std::string& b, const std::string& c, const std::string& base,
                    const std::string& suffix, const std::string& title, const std::string& owner, int type,
                    std::optional<bool> credit, std::string& error);
    // Net (debit-positive) and debit hundredths of one period; basis 0 accrual, 1 cash.
    bool PostActivity(const std::string& account, int basis, int fiscalYear, int period, std::int64_t net,
                      std::int64_t debit, std::string& error);
    // The balance before `fiscalYear` (the first year kept for the account) and the prior-year
    // adjustment posted to `fiscalYear` after its close.
    bool SetBalance(const std::string& account, int basis, int fiscalYear, std::int64_t opening,
                    std::int64_t adjustment, std::string& error);
    bool SetBudget(int fiscalYear, int budgetType, const std::string& account, int basis,
                   const std::array<std::int64_t, 13>& periods, std::string& error);
    bool SetEntity(const std::string& entity, const std::string& federalId, const std::string& otherId,
                   bool period13, int currentYear, int currentPeriod, std::string& error);
    bool AddCalendarPeriod(const std::string& entity, int fiscalYear, int period, const std::string& beginIso,
                           const std::string& endIso, std::string& error);
    // Forgets the entity's calendar (before a new one is laid down).
    bool ClearCalendar(const std::string& entity, std::string& error);
    // Twelve monthly periods of fiscal years ending in `lastMonth` of each year, or thirteen 4-week
    // periods (the last taking what is left of the year) when `period13`.
    bool AddStandardCalendar(const std::string& entity, int firstYear, int years, int lastMonth,
                             bool period13, std::string& error);
    bool AddPartner(const PartnerInfo& partner, std::string& error);
    // Share in hundred-millionths: more than 0 and at most 100000000.
    bool AddShare(const std::string& entity, int entry, long partner, std::int64_t share,
                  const std::string& text, std::string& error);

    // Writes the buffered activity now (large ledgers write in steps); Commit does it anyway.
    bool FlushActivity(std::string& error) { return Flush(error); }

    // One file's rows, in one transaction of its own.
    bool Import(ImportKind kind, const CsvTable& table, const std::string& fileName, ImportError& error);

    // The unformatted key of an existing account as stored (found without regard to case).
    std::optional<std::string> FindAccount(const std::string& account);

private:
    bool CheckCalendars(const CsvTable& table, int& line, std::string& error);
    bool ImportRow(ImportKind kind, const std::map<std::string, std::string>& row, std::string& error);
    bool Flush(std::string& error);
    bool CarryYearEndResults(std::string& error);
    bool Fail(std::string& error, const std::string& why);
    AccountActivity* Activity(const std::string& key, std::string& error);

    platform::SqliteDb& m_db;
    bool m_open = false;
    struct Pending {
        AccountActivity activity;
    };
    std::map<std::string, Pending> m_activity;     // by stored key
    std::map<std::string, std::string> m_keyCache; // upper-cased key -> stored key
};

// Creates a company folder: company.sqlite with the ledger schema and the company's name, the
// record-security switch off, the folders of the file types and a 12-period calendar for `year`
// (and the years before and after it).
bool init_company(const std::string& folder, const std::string& name, int year, std::string& error);
// Adds the ledger to an existing company folder (made by the platform's company service): the
// schema, the company's name and a 12-period calendar for `year` and the years around it.
bool init_company_ledger(const std::string& folder, const std::string& name, int year, std::string& error);

} // namespace ledgcore
