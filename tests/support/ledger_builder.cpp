/*
 * Fills a test ledger through one LedgerWriter on one database connection. The constructor creates
 * the ledger, opens the database and begins the transaction; the chained calls then add to it, and
 * Build commits. Nearly every call hands its arguments to the writer and passes the result through
 * Check, which turns a refusal into an exception. FieldDescription instead runs its own SQL on the
 * same connection. Once built, open_ledger opens the folder's master file for reading.
 */
#include "tests/support/ledger_builder.h"

#include "platform/core/account_key.h"
#include "platform/core/company.h"

#include <sqlite3.h>
#include <stdexcept>
#include <sys/stat.h>

namespace testsupport {

LedgerBuilder::LedgerBuilder(const std::string& folder, int year) : m_folder(folder) {
    struct stat st {};
    const bool exists = ::stat((folder + "/" + platform::Company::kDatabaseName).c_str(), &st) == 0;
    // A folder that already has a database only gets the ledger added; otherwise the whole company
    // is made. Either way the file exists before it is opened below.
    const ledgcore::Result made = exists ? ledgcore::init_company_ledger(folder, "Test company", year)
                                         : ledgcore::init_company(folder, "Test company", year);
    if (!made) {
        throw std::runtime_error("test ledger: " + made.error());
    }
    m_db = std::make_unique<platform::SqliteDb>();
    if (!m_db->Open(folder + "/" + platform::Company::kDatabaseName, platform::SqliteDb::Mode::ReadWrite)) {
        throw std::runtime_error("test ledger: " + m_db->LastError());
    }
    // The writer works on the database that m_db owns. Since m_writer is declared after m_db, it
    // is also destroyed before it.
    m_writer = std::make_unique<ledgcore::LedgerWriter>(*m_db);
    Check(m_writer->Begin());
}

LedgerBuilder::~LedgerBuilder() = default;

// Returns the builder on success, so that a method can end with its check and still be chained.
LedgerBuilder& LedgerBuilder::Check(const ledgcore::Result& result) {
    if (!result) {
        throw std::runtime_error("test ledger refused: " + result.error());
    }
    return *this;
}

LedgerBuilder& LedgerBuilder::Key(std::array<int, 3> prefixWidths, int baseWidth, int suffixWidth) {
    platform::AccountKeyDefinition d;
    // Slot 0 is unused here and stays 0; then come prefixes A, B and C, the base and the suffix.
    // Key({2, 0, 0}, 4) gives {0, 2, 0, 0, 4, 0}. The descriptions below use the same slots, so
    // the two lists must stay in step.
    d.width = {0, prefixWidths[0], prefixWidths[1], prefixWidths[2], baseWidth, suffixWidth};
    d.description = {"", "Division", "Department", "Unit", "Account", "Suffix"};
    return Check(m_writer->SetKeyDefinition(d));
}

LedgerBuilder& LedgerBuilder::Company(int fiscalLevel, int accountingMethod, const std::string& name) {
    // The writer takes the accounting method before the fiscal level, the reverse of this method.
    // Both are int, so the compiler would not notice a swap.
    return Check(m_writer->SetCompany(name, accountingMethod, fiscalLevel));
}

LedgerBuilder& LedgerBuilder::BudgetType(int type, const std::string& description) {
    return Check(m_writer->SetBudgetType(type, description));
}

LedgerBuilder& LedgerBuilder::FieldDescription(const std::string& code, const std::string& description) {
    auto stmt = m_db->Prepare("UPDATE gl_field_def SET description = ? WHERE code = ?");
    if (!stmt.Valid() || !stmt.Bind(1, description).Bind(2, code).Run()) {
        throw std::runtime_error("test ledger: " + m_db->LastError());
    }
    // An UPDATE that matches no row still succeeds in SQLite, so the count of changed rows is what
    // catches a mistyped code.
    if (sqlite3_changes(m_db->Handle()) != 1) {
        throw std::runtime_error("test ledger: no field definition of " + code);
    }
    return *this;
}

LedgerBuilder& LedgerBuilder::Prefix(const std::string& a, const std::string& b, const std::string& c,
                                     const std::string& description) {
    return Check(m_writer->AddPrefix(a, b, c, ledgcore::PrefixInfo::Described(description)));
}

LedgerBuilder& LedgerBuilder::PrefixesOf(const std::string& a, const std::string& b, const std::string& c) {
    auto once = [&](const std::string& pa, const std::string& pb, const std::string& pc) {
        // emplace reports true only for a combination not seen before. After ("01", "10", ""), a
        // call with ("01", "20", "") adds just 01-20. The set knows only prefixes made through
        // this method, not those added by calling Prefix directly.
        if (m_prefixesMade.emplace(pa, pb, pc).second) {
            Prefix(pa, pb, pc);
        }
    };
    // Parents are made before their children: A, then A-B, then A-B-C.
    if (!a.empty()) {
        once(a, "", "");
    }
    if (!b.empty()) {
        once(a, b, "");
    }
    if (!c.empty()) {
        once(a, b, c);
    }
    return *this;
}

LedgerBuilder& LedgerBuilder::BaseAccount(const std::string& base, const std::string& suffix,
                                          const std::string& title, int type) {
    return Check(m_writer->AddBaseAccount(base, suffix, title, type));
}

LedgerBuilder& LedgerBuilder::Account(const std::string& a, const std::string& b, const std::string& c,
                                      const std::string& base, const std::string& suffix,
                                      const std::string& title, int type, const std::string& owner) {
    // The writer wants the owner ahead of the type, unlike this method's parameters.
    return Check(m_writer->AddAccount(a, b, c, base, suffix, title, owner, type, std::nullopt));
}

LedgerBuilder& LedgerBuilder::Activity(const std::string& account, int basis, int year, int period,
                                       std::int64_t net, std::int64_t debit) {
    // Without a debit of its own, a net of 500 is posted with debit 500 and a net of -500 with
    // debit 0. An explicit 0 is passed on as it is.
    if (debit < 0) {
        debit = net > 0 ? net : 0;
    }
    return Check(m_writer->PostActivity(account, basis, year, period, net, debit));
}

LedgerBuilder& LedgerBuilder::Balance(const std::string& account, int basis, int year, std::int64_t opening,
                                      std::int64_t adjustment) {
    return Check(m_writer->SetBalance(account, basis, year, opening, adjustment));
}

LedgerBuilder& LedgerBuilder::Budget(int year, int type, const std::string& account, int basis,
                                     const std::array<std::int64_t, 13>& periods) {
    return Check(m_writer->SetBudget(year, type, account, basis, periods));
}

LedgerBuilder& LedgerBuilder::Entity(const std::string& key, int currentYear, int currentPeriod,
                                     bool period13, const std::string& federalId,
                                     const std::string& otherId) {
    // The order differs from the parameters: the ids and the period 13 flag go before the current
    // year and period.
    return Check(m_writer->SetEntity(key, federalId, otherId, period13, currentYear, currentPeriod));
}

LedgerBuilder& LedgerBuilder::Calendar(const std::string& entity, int firstYear, int years, bool period13,
                                       int lastMonth) {
    // Clearing first makes this a replacement, so the years the entity had before, such as those
    // the constructor gave the company, do not remain beside the new ones.
    Check(m_writer->ClearCalendar(entity));
    return Check(m_writer->AddStandardCalendar(entity, firstYear, years, lastMonth, period13));
}

LedgerBuilder& LedgerBuilder::Partner(long number, const std::string& name) {
    ledgcore::PartnerInfo p;
    p.number = number;
    p.name = name;
    return Check(m_writer->AddPartner(p));
}

LedgerBuilder& LedgerBuilder::Share(const std::string& entity, int entry, long partner, std::int64_t share,
                                    const std::string& text) {
    return Check(m_writer->AddShare(entity, entry, partner, share, text));
}

void LedgerBuilder::Build() {
    // Ends the transaction begun in the constructor, and nothing here begins another, so this
    // belongs last in the chain. Until the commit, SQLite shows the new rows to this connection
    // only.
    Check(m_writer->Commit());
}

std::unique_ptr<kvioDataFile> open_ledger(const std::string& folder, short fileNumber) {
    auto file = std::make_unique<kvioDataFile>(kvioFile::ReadOnly, kvioFile::Shared, 0, 0);
    // Any status but OK throws, so the caller always receives an open file, which it then owns.
    if (file->PromptedOpen("GLM", fileNumber, folder, 0, false, false, false) != kvioStatus::OK) {
        throw std::runtime_error("test ledger: the GL master file of " + folder + " does not open");
    }
    return file;
}

} // namespace testsupport
