/*
 * Gathers every problem it can find in a company folder as lines of text, in the order the checks
 * run. check_company runs check_store on the database files, then opens the company store once
 * more and hands that one read-only connection to the activity, budget and calendar checks. All of
 * them append to the same vector and go on after a bad record, so one fault does not hide the
 * next. The run ends early only when the company file is missing or cannot be opened for the
 * ledger checks.
 */
#include "ledgcore/company_check.h"

#include <array>
#include <cstdint>
#include <filesystem>

#include "ledgcore/activity.h"
#include "ledgcore/ledger_writer.h"
#include "platform/core/company.h"
#include "platform/core/database.h"
#include "platform/kvio/sqlite_db.h"
#include "platform/security/record_security.h"

namespace ledgcore {

namespace {

// SQLite's integrity check of the store at `path`: its answer is one row "ok", or rows that each
// name a fault.
void check_store(const std::string& path, std::vector<std::string>& problems) {
    // This database class reports failure by throwing SqlError, unlike SqliteDb below, whose
    // callers test Valid and Failed. Catching it here turns an unreadable store into one more
    // line, and the remaining checks still run.
    try {
        auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        platform::Statement check = db->prepare("PRAGMA integrity_check");
        while (check.step()) {
            std::string row = check.columnText(0);
            if (row != "ok") {
                problems.push_back(path + ": ");
                problems.back() += row;
            }
        }
    } catch (const platform::SqlError& e) {
        problems.push_back(path + ": " + e.what());
    }
}

// Decodes the activity of each account and tests every period of both bases. An account that does
// not decode gets one line and no period tests.
void check_activity(platform::SqliteDb& db, std::vector<std::string>& problems) {
    auto stmt = db.Prepare("SELECT key, activity FROM account ORDER BY klen, key");
    if (!stmt.Valid()) {
        problems.push_back("the accounts cannot be read: " + db.LastError());
        return;
    }
    // One object serves all rows. After a failed Decode its content is not looked at, because the
    // loop moves on to the next account.
    AccountActivity activity;
    while (stmt.Row()) {
        const std::string account = stmt.Text(0);
        int size = 0;
        const void* data = stmt.Blob(1, &size);
        if (!activity.Decode(data, size)) {
            problems.push_back("account " + account +
                               ": its activity does not read back whole within the amounts the ledger takes");
            continue;
        }
        for (int b = 0; b < 2; ++b) {
            const auto& years = activity.basis[static_cast<std::size_t>(b)].years;
            for (std::size_t y = 0; y < years.size(); ++y) {
                for (std::size_t p = 0; p < years[y].periods.size(); ++p) {
                    const PeriodAmounts& amounts = years[y].periods[p];
                    // With net read as debits less credits, the debit less the net is the credit,
                    // which may not be negative. Debit 100 with net -50 passes (credit 150); debit
                    // 100 with net 120 is reported (credit -20).
                    if (amounts.debit < 0 || amounts.debit < amounts.net) {
                        // Both indexes count from zero: with first_year 2020, y = 2 and p = 0 read
                        // as "period 1 of 2022".
                        problems.push_back("account " + account + ": the debit of " +
                                           (b == 0 ? "accrual" : "cash") + " period " +
                                           std::to_string(p + 1) + " of " +
                                           std::to_string(activity.first_year + static_cast<int>(y)) +
                                           " is below zero or below the net");
                    }
                }
            }
        }
    }
    // Row answers false at the end of the rows and on an error alike; Failed tells them apart.
    // Without this test a read that broke off would pass for a complete one.
    if (stmt.Failed()) {
        problems.push_back("the accounts cannot be read: " + db.LastError());
    }
}

void check_budgets(platform::SqliteDb& db, std::vector<std::string>& problems) {
    auto stmt = db.Prepare("SELECT fiscal_year, budget_type, account, amounts FROM budget");
    if (!stmt.Valid()) {
        problems.push_back("the budgets cannot be read: " + db.LastError());
        return;
    }
    // Decoding needs somewhere to write; the figures themselves are not examined here, only
    // whether decoding succeeds.
    std::array<std::int64_t, 26> amounts{};
    while (stmt.Row()) {
        int size = 0;
        const void* data = stmt.Blob(3, &size);
        if (!decode_budget_amounts(data, size, amounts)) {
            problems.push_back("budget " + std::to_string(stmt.Int(1)) + " of " +
                               std::to_string(stmt.Int(0)) + " for account " + stmt.Text(2) +
                               ": its amounts do not read back whole within the amounts the ledger takes");
        }
    }
    if (stmt.Failed()) {
        problems.push_back("the budgets cannot be read: " + db.LastError());
    }
}

// Visits the entities that have at least one fiscal_period row and adds at most one line for each,
// the error check_calendar answers with.
void check_calendars(platform::SqliteDb& db, std::vector<std::string>& problems) {
    auto stmt = db.Prepare("SELECT DISTINCT entity FROM fiscal_period ORDER BY entity");
    if (!stmt.Valid()) {
        problems.push_back("the calendars cannot be read: " + db.LastError());
        return;
    }
    // The names are collected first, so the query has run to its end before check_calendar works
    // on the same connection.
    std::vector<std::string> entities;
    while (stmt.Row()) {
        entities.push_back(stmt.Text(0));
    }
    if (stmt.Failed()) {
        problems.push_back("the calendars cannot be read: " + db.LastError());
        return;
    }
    for (const std::string& entity : entities) {
        if (const Result checked = check_calendar(db, entity); !checked) {
            problems.push_back(checked.error());
        }
    }
}

} // namespace

std::vector<std::string> check_company(const std::string& folder) {
    std::vector<std::string> problems;
    const std::string company = folder + "/" + platform::Company::kDatabaseName;
    if (!std::filesystem::is_regular_file(company)) {
        return {folder + " holds no company (" + company + " is missing)"};
    }
    check_store(company, problems);
    const std::string rights = platform::rights_store_path(folder);
    // The rights store is optional: a folder without one is no problem and adds no line.
    if (std::filesystem::exists(rights)) {
        check_store(rights, problems);
    }
    platform::SqliteDb db;
    // The ledger checks run even when check_store has reported faults, so one run shows both
    // kinds. If this open fails, the lines gathered so far are still returned.
    if (!db.Open(company, platform::SqliteDb::Mode::ReadOnly)) {
        problems.push_back(company + " cannot be read: " + db.LastError());
        return problems;
    }
    check_activity(db, problems);
    check_budgets(db, problems);
    check_calendars(db, problems);
    return problems;
}

} // namespace ledgcore
