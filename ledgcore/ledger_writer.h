#pragma once
// Writes a company's ledger: the one way data gets into company.sqlite, used by the data tool, the
// demo and synthetic ledgers and the test fixtures. Every change is checked before it is written;
// Import() takes one file's rows in one transaction and keeps nothing of a file with a bad row.

#include "ledgcore/activity.h"
#include "ledgcore/csv.h"
#include "ledgcore/result.h"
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
    // Kept in the company's rights store, not in its ledger (rights_io.h).
    Operators,
    Grants,
};
// "company", "keys", "budget-types", "prefixes", "base-accounts", "accounts", "activity",
// "balances", "budgets", "entities", "calendars", "partners", "shares", "operators", "grants".
std::optional<ImportKind> import_kind_from_name(const std::string& name);
const std::vector<std::string>& import_kind_names();

// The columns a file of the kind holds: those it must name and those it may.
struct ImportColumns {
    std::vector<std::string> required;
    std::vector<std::string> optional;
};
const ImportColumns& import_columns(ImportKind kind);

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

// Whether the header names only columns of the kind, each once, and all it must; else the reason,
// on line 1.
bool check_import_header(ImportKind kind, const CsvTable& table, const std::string& fileName,
                         ImportError& error);

class LedgerWriter {
public:
    // The store must hold the ledger schema (create_ledger_schema).
    explicit LedgerWriter(platform::SqliteDb& db);
    ~LedgerWriter();
    LedgerWriter(const LedgerWriter&) = delete;
    LedgerWriter& operator=(const LedgerWriter&) = delete;

    Result Begin();
    // Writes the buffered activity, carries the year-end results into retained earnings, commits.
    Result Commit();
    void Rollback();

    // Each answers the reason when the value is refused; nothing is written then.
    Result SetCompany(const std::string& name, int accountingMethod, int fiscalLevel);
    Result SetKeyDefinition(const platform::AccountKeyDefinition& definition);
    Result SetBudgetType(int type, const std::string& description);
    Result AddPrefix(const std::string& a, const std::string& b, const std::string& c,
                     const PrefixInfo& info);
    Result AddBaseAccount(const std::string& base, const std::string& suffix, const std::string& title,
                          int type);
    // `credit` defaults to the side of the account type.
    Result AddAccount(const std::string& a, const std::string& b, const std::string& c,
                      const std::string& base, const std::string& suffix, const std::string& title,
                      const std::string& owner, int type, std::optional<bool> credit);
    // Net (debit-positive) and debit hundredths of one period; basis 0 accrual, 1 cash.
    Result PostActivity(const std::string& account, int basis, int fiscalYear, int period, std::int64_t net,
                        std::int64_t debit);
    // The balance before `fiscalYear` (the first year kept for the account) and the prior-year
    // adjustment posted to `fiscalYear` after its close.
    Result SetBalance(const std::string& account, int basis, int fiscalYear, std::int64_t opening,
                      std::int64_t adjustment);
    Result SetBudget(int fiscalYear, int budgetType, const std::string& account, int basis,
                     const std::array<std::int64_t, 13>& periods);
    Result SetEntity(const std::string& entity, const std::string& federalId, const std::string& otherId,
                     bool period13, int currentYear, int currentPeriod);
    Result AddCalendarPeriod(const std::string& entity, int fiscalYear, int period,
                             const std::string& beginIso, const std::string& endIso);
    // Forgets the entity's calendar (before a new one is laid down).
    Result ClearCalendar(const std::string& entity);
    // Twelve monthly periods of fiscal years ending in `lastMonth` of each year, or thirteen 4-week
    // periods (the last taking what is left of the year) when `period13`.
    Result AddStandardCalendar(const std::string& entity, int firstYear, int years, int lastMonth,
                               bool period13);
    Result AddPartner(const PartnerInfo& partner);
    // Share in hundred-millionths: more than 0 and at most 100000000.
    Result AddShare(const std::string& entity, int entry, long partner, std::int64_t share,
                    const std::string& text);

    // Writes the buffered activity now (large ledgers write in steps); Commit does it anyway.
    Result FlushActivity() { return Flush(); }

    // One file's rows, in one transaction of its own. With `replace`, a row whose key exists
    // replaces that record (an account keeps its activity and budgets) with the checks of a first
    // import; without it an existing key is refused.
    bool Import(ImportKind kind, const CsvTable& table, const std::string& fileName, ImportError& error,
                bool replace = false);

    // The unformatted key of an existing account as stored (found without regard to case).
    std::optional<std::string> FindAccount(const std::string& account);

private:
    Result CheckCalendars(const CsvTable& table, int& line);
    // Changes the title, owner, type and side of an existing account; its activity stays.
    Result ReplaceAccount(const std::string& key, const std::string& title, const std::string& owner,
                          int type, int isCredit);
    // Refuses activity for a fiscal year or period the calendar of the account's fiscal entity
    // does not hold: the amounts could never be read.
    Result CheckInCalendar(const std::string& key, int fiscalYear, int period);
    Result ImportRow(ImportKind kind, const std::map<std::string, std::string>& row);
    Result Flush();
    Result CarryYearEndResults();
    // The buffered activity of an account, read from the store the first time.
    Result Activity(const std::string& key, AccountActivity*& activity);

    platform::SqliteDb& m_db;
    bool m_open = false;
    bool m_replace = false; // rows replace the records whose keys exist (an Import with replace)
    struct Pending {
        AccountActivity activity;
    };
    std::map<std::string, Pending> m_activity;     // by stored key
    std::map<std::string, std::string> m_keyCache; // upper-cased key -> stored key
};

// Creates a company folder: company.sqlite with the ledger schema and the company's name, the
// record-security switch off, the folders of the file types and a 12-period calendar for `year`
// (and the years before and after it).
Result init_company(const std::string& folder, const std::string& name, int year);
// Adds the ledger to an existing company folder (made by the platform's company service): the
// schema, the company's name and a 12-period calendar for `year` and the years around it.
Result init_company_ledger(const std::string& folder, const std::string& name, int year);

// Where a calendar breaks: the period that does not follow, and the one before it.
struct CalendarBreak {
    int year = 0;
    int period = 0;
    int yearBefore = 0;
    int periodBefore = 0;
};

// Whether the calendar of `entity` runs period after period, each beginning the day after the one
// before ends; the reason names the first period that does not, and `at` (when given) gets it.
Result check_calendar(platform::SqliteDb& db, const std::string& entity, CalendarBreak* at = nullptr);

} // namespace ledgcore
