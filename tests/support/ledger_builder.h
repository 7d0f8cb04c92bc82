#pragma once
// Builds small company ledgers for tests, through the same writer the data tool imports with:
// key definition, prefixes, accounts, activity, balances, budgets, fiscal entities and calendars,
// partners and shares. Any refusal throws std::runtime_error with the writer's reason, so a test
// with a bad fixture fails loudly.

#include "ledgcore/ledger_writer.h"
#include "platform/kvio/kvio_data_file.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <tuple>

namespace testsupport {

class LedgerBuilder {
public:
    // Adds the ledger to the company folder (making the company when the folder holds none), with
    // the company as its one fiscal entity: current period 1 of `year`, a 12-period calendar for
    // `year` - 1 to `year` + 1.
    explicit LedgerBuilder(const std::string& folder, int year = 2025);
    ~LedgerBuilder();
    LedgerBuilder(const LedgerBuilder&) = delete;
    LedgerBuilder& operator=(const LedgerBuilder&) = delete;

    // Widths of prefixes A, B, C (0 = no such level), the base part and the suffix.
    LedgerBuilder& Key(std::array<int, 3> prefixWidths, int baseWidth, int suffixWidth = 0);
    LedgerBuilder& Company(int fiscalLevel, int accountingMethod = 3,
                           const std::string& name = "Test company");
    LedgerBuilder& BudgetType(int type, const std::string& description);
    // Gives a GL field code of the master file's field definitions another description.
    LedgerBuilder& FieldDescription(const std::string& code, const std::string& description);
    LedgerBuilder& Prefix(const std::string& a, const std::string& b = "", const std::string& c = "",
                          const std::string& description = "");
    // The prefixes an account of prefix parts `a`, `b` and `c` needs: A when `a` is given, A-B when
    // `b` is, A-B-C when `c` is. Each is made once, however many calls name it.
    LedgerBuilder& PrefixesOf(const std::string& a, const std::string& b, const std::string& c);
    LedgerBuilder& BaseAccount(const std::string& base, const std::string& suffix, const std::string& title,
                               int type);
    LedgerBuilder& Account(const std::string& a, const std::string& b, const std::string& c,
                           const std::string& base, const std::string& suffix, const std::string& title,
                           int type, const std::string& owner = "");
    // Amounts in hundredths; a negative debit means "the debit side of the net alone".
    LedgerBuilder& Activity(const std::string& account, int basis, int year, int period, std::int64_t net,
                            std::int64_t debit = -1);
    LedgerBuilder& Balance(const std::string& account, int basis, int year, std::int64_t opening,
                           std::int64_t adjustment = 0);
    LedgerBuilder& Budget(int year, int type, const std::string& account, int basis,
                          const std::array<std::int64_t, 13>& periods);
    LedgerBuilder& Entity(const std::string& key, int currentYear, int currentPeriod, bool period13 = false,
                          const std::string& federalId = "", const std::string& otherId = "");
    // The entity's whole calendar: `years` fiscal years from `firstYear`, ending in `lastMonth`.
    LedgerBuilder& Calendar(const std::string& entity, int firstYear, int years, bool period13 = false,
                            int lastMonth = 12);
    LedgerBuilder& Partner(long number, const std::string& name);
    LedgerBuilder& Share(const std::string& entity, int entry, long partner, std::int64_t share,
                         const std::string& text = "");

    // Record security: operators, their grants and the switch for the GL master file, all in the
    // rights store (security/security.sqlite), written at once.
    LedgerBuilder& Operator(const std::string& login, bool privileged = false);
    LedgerBuilder& Grant(const std::string& login, int definition, const std::string& from,
                         const std::string& to);
    LedgerBuilder& RecordSecurity(bool on);

    // Writes everything in one transaction; throws when the writer refuses the end.
    void Build();

    const std::string& Folder() const { return m_folder; }

private:
    LedgerBuilder& Check(const ledgcore::Result& result);

    std::string m_folder;
    std::unique_ptr<platform::SqliteDb> m_db;
    std::unique_ptr<ledgcore::LedgerWriter> m_writer;
    std::set<std::tuple<std::string, std::string, std::string>> m_prefixesMade;
};

// The GL master file of a company folder, opened to read under `fileNumber`.
std::unique_ptr<kvioDataFile> open_ledger(const std::string& folder, short fileNumber = 1);

} // namespace testsupport
