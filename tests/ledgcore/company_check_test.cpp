// `ledgcore-admin check` finds what SQLite's own reading would not report: damaged pages of the
// company's stores, and a ledger whose figures break its own rules.

#include "ledgcore/activity.h"
#include "platform/core/company.h"
#include "platform/core/database.h"
#include "platform/security/record_security.h"
#include "tests/support/admin_tool.h"
#include "tests/support/damaged_store.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testsupport::run_admin_tool;
using testsupport::ToolResult;

// Runs raw SQL straight on a store, so that a case can leave rows which break the ledger's rules.
void exec(const std::string& path, const char* sql) {
    platform::Database::open(path, platform::Database::Mode::ReadWrite)->exec(sql);
}

// Each case builds a fresh demo company, harms it in one way and expects the check to name that
// harm. Exit status 0 means no problem, 1 means problems were found and 2 answers a call without a
// folder.
TEST(AdminCheck, FindsDamagedPagesAndBrokenLedgerRules) {
    struct Case {
        const char* what;
        std::function<void(const std::string& folder)> harm;
        const char* finding; // nullptr: no problem
    };
    const Case cases[] = {
        {"the demo company as built", [](const std::string&) {}, nullptr},
        {"a damaged page of the accounts",
         [](const std::string& folder) {
             testsupport::damage_table_page(folder + "/company.sqlite", "account");
         },
         "company.sqlite: "},
        {"a damaged page of the rights store",
         [](const std::string& folder) {
             // The security command runs before the damage to its store. A failed ASSERT in here
             // leaves just this lambda, and the case still goes on to the check.
             ASSERT_EQ(run_admin_tool({"security", folder, "off"}).status, 0);
             testsupport::damage_table_page(platform::rights_store_path(folder), "rls_switch");
         },
         "security/security.sqlite: "},
        {"a period missing from a calendar",
         [](const std::string& folder) {
             // OFFSET 5 picks the sixth period in calendar order. Its neighbours stay on both
             // sides, so a hole opens; deleting the last period would only shorten the calendar.
             exec(folder + "/company.sqlite",
                  "DELETE FROM fiscal_period WHERE rowid = (SELECT rowid FROM fiscal_period "
                  "ORDER BY entity, fiscal_year, period LIMIT 1 OFFSET 5)");
         },
         "has a gap or is out of order"},
        {"a debit below the net",
         [](const std::string& folder) {
             ledgcore::AccountActivity activity;
             // Net 500 with debits of 100 cannot be: credits are debits less net, which would make
             // them -400.
             activity.Year(0, 2025).periods[0] = {500, 100};
             // The blob is encoded by the ledger's own code, so it reads back well and the check
             // has to object to the figures, not to the format.
             const std::string blob = activity.Encode();
             auto db =
                 platform::Database::open(folder + "/company.sqlite", platform::Database::Mode::ReadWrite);
             // The whole activity of the first account is replaced, not just the one period.
             db->prepare("UPDATE account SET activity = ?1 WHERE rowid = (SELECT min(rowid) FROM account)")
                 .bindBlob(1, blob.data(), blob.size())
                 .run();
         },
         "accrual period 1 of 2025 is below zero or below the net"},
        {"a budget of the wrong size",
         [](const std::string& folder) {
             // A single zero byte stands in for the budget's amounts.
             exec(folder + "/company.sqlite",
                  "UPDATE budget SET amounts = x'00' WHERE rowid = (SELECT min(rowid) FROM budget)");
         },
         "its amounts do not read back whole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case keeps one case's damage out of the next.
        testsupport::TempDir dir;
        const std::string folder = dir.file("demo");
        ASSERT_EQ(run_admin_tool({"demo", folder}).status, 0);
        c.harm(folder);
        const ToolResult r = run_admin_tool({"check", folder});
        // The undamaged company proves that the findings below come from the harm and not from the
        // demo data itself.
        if (c.finding == nullptr) {
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_NE(r.output.find("no problem found"), std::string::npos) << r.output;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.finding), std::string::npos) << r.output;
        // The closing summary must name the folder as well as the finding.
        EXPECT_NE(r.output.find("found in " + folder), std::string::npos) << r.output;
    }
    EXPECT_EQ(run_admin_tool({"check"}).status, 2);
}

} // namespace
