// Record security as the GL module enforces it, from the rights of the company's operator: refused
// prefixes answer 23 with their key only; accounts and budgets under them are passed over, never
// ending a walk; every policy value is enforced alike.

#include "platform/core/account_key.h"
#include "platform/core/company.h"
#include "platform/core/database.h"
#include "platform/core/file_names.h"
#include "platform/kvio/kvio_cursor.h"
#include "platform/security/record_security.h"
#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/admin_tool.h"
#include "tests/support/damaged_store.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/operator_override.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What a prefix walk saw. The three lists run in parallel, one entry per record in each, and the
// defaulted comparison covers them all, so one check settles order, status and text.
struct Walked {
    std::vector<std::string> keys;
    std::vector<int> statuses;
    std::vector<std::string> descriptions;
    bool operator==(const Walked&) const = default;
};

// Three levels of two characters: 01 has two C prefixes under 01-10, 02 one, 03 one, 04 none.
class ModuleRecordSecurity : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::LedgerBuilder b(m_dir.path());
        // Keys have three prefix parts of two characters and a base of four: 0110201000 is 01, 10,
        // 20 and 1000.
        b.Key({2, 2, 2}, 4).Company(1);
        b.Prefix("01", "", "", "North")
            .Prefix("01", "10", "", "North sales")
            .Prefix("01", "10", "20", "Shop 20");
        b.Prefix("01", "10", "30", "Shop 30")
            .Prefix("02", "", "", "South")
            .Prefix("02", "10", "", "South sales");
        b.Prefix("02", "10", "20", "Shop S20")
            .Prefix("03", "", "", "East")
            .Prefix("03", "40", "", "East works");
        b.Prefix("03", "40", "50", "Plant 50").Prefix("04", "", "", "West");
        for (const char* c : {"20", "30"}) {
            b.Account("01", "10", c, "1000", "", "Cash", 1);
        }
        b.Account("01", "10", "20", "2000", "", "Bank", 1);
        b.Account("02", "10", "20", "1000", "", "Cash", 1);
        b.Account("03", "40", "50", "1000", "", "Cash", 1);
        // All thirteen amounts start at zero and only the first is set.
        std::array<std::int64_t, 13> budget{};
        budget[0] = 100;
        // Account 0110202000 gets no budget, so a full look at the budgets finds four where a full
        // walk finds five accounts.
        for (const char* account : {"0110201000", "0110301000", "0210201000", "0340501000"}) {
            b.Budget(2025, 1, account, 0, budget);
        }
        // Alice holds two kinds of grant: definition 3 names the single full prefix 011020,
        // definition 1 names the top prefix 03 and so covers everything below it. Nothing is
        // granted under 02, under 04 or for 011030.
        b.Operator("alice").Grant("alice", 3, "011020", "011020").Grant("alice", 1, "03", "03");
        b.Operator("boss", true);
        b.Build();
        m_file = testsupport::open_ledger(m_dir.path());
        // Rights are kept between reads, so whatever an earlier test left is dropped before this
        // company is used.
        platform::record_security_flush();
    }
    void TearDown() override {
        // The file is closed first; then the rights and the account key, which belong to the whole
        // process, are reset so that the next test does not inherit them.
        m_file.reset();
        platform::record_security_flush();
        platform::xk_use_definition(platform::AccountKeyDefinition{});
    }

    // Only writes the switch. A test that may have read the rights already must flush them itself
    // before it expects the change to show.
    void Switch(bool on) {
        std::string error;
        ASSERT_TRUE(platform::rls_set_enabled(m_dir.path(), "GLM", on, error)) << error;
    }

    // A refused prefix is part of the walk, so REFUSED goes on like OK and the key is still
    // recorded. Any other status ends it.
    Walked WalkPrefixes(int level) {
        Walked w;
        auto c = ledgtest::prefix_cursor(level, m_file.get());
        for (int s = c->FetchFirst(false); s == kvioStatus::OK || s == kvioStatus::REFUSED;
             s = c->FetchNext(false)) {
            w.keys.push_back(c->GetPrefix().Text());
            w.statuses.push_back(s);
            w.descriptions.push_back(c->GetDescription().Text());
        }
        return w;
    }
    // Only OK keeps this loop going. A refused account has to be passed over inside the cursor,
    // for a REFUSED status here would cut the list short.
    std::vector<std::string> WalkAccounts() {
        std::vector<std::string> keys;
        auto c = ledgtest::account_cursor(m_file.get());
        for (int s = c->FetchFirst(false); s == kvioStatus::OK; s = c->FetchNext(false)) {
            keys.push_back(c->GetAccount().Text());
        }
        return keys;
    }
    // Asks for the four budgets one at a time by exact key, setting the key anew before each
    // fetch. A refused budget is simply left out of the result.
    std::vector<std::string> WalkBudgets() {
        std::vector<std::string> found;
        auto c =
            ledgtest::make<glpoIBudgetCursor>(ledgcore::new_budget_cursor(), glpoInterface::kBudgetCursor);
        c->Open(m_file.get());
        for (const char* account : {"0110201000", "0110301000", "0210201000", "0340501000"}) {
            c->SetBudgetRecordKey(kvNum<short>(2025), 1, kvAlpha(account));
            if (c->FetchEQ(false) == kvioStatus::OK) {
                found.push_back(account);
            }
        }
        return found;
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<kvioDataFile> m_file;
};

constexpr int kOk = kvioStatus::OK;
constexpr int kRefused = kvioStatus::REFUSED;

TEST_F(ModuleRecordSecurity, GrantsDecideWhatEachLevelShows) {
    testsupport::ScopedOperator alice("alice");
    Switch(true);
    // A and A+B records show when some A+B+C prefix under them shows (or a grant covers them).
    EXPECT_EQ(WalkPrefixes(1),
              (Walked{{"01", "02", "03", "04"}, {kOk, kRefused, kOk, kRefused}, {"North", "", "East", ""}}));
    // 0110 shows through the grant on 011020 below it, 0340 through the grant on 03 above it; 0210
    // has neither.
    EXPECT_EQ(WalkPrefixes(2),
              (Walked{{"0110", "0210", "0340"}, {kOk, kRefused, kOk}, {"North sales", "", "East works"}}));
    // On the lowest level a sibling's grant does not help: 011030 is refused although 0110 above
    // it shows.
    EXPECT_EQ(WalkPrefixes(3), (Walked{{"011020", "011030", "021020", "034050"},
                                       {kOk, kRefused, kRefused, kOk},
                                       {"Shop 20", "", "", "Plant 50"}}));
    // The refused account between two authorised ones does not end the walk.
    EXPECT_EQ(WalkAccounts(), (std::vector<std::string>{"0110201000", "0110202000", "0340501000"}));
    // Asked for directly, a refused account looks like one that does not exist, and not even its
    // key is given back. The prefix cursor below differs: it answers REFUSED and keeps the key.
    auto exact = ledgtest::account_cursor(m_file.get(), "0110301000");
    EXPECT_EQ(exact->FetchEQ(false), kvioStatus::NOT_FOUND);
    EXPECT_EQ(exact->GetAccount().Text(), "");
    EXPECT_EQ(WalkBudgets(), (std::vector<std::string>{"0110201000", "0340501000"}));
    auto prefix = ledgtest::prefix_cursor(3, m_file.get(), "021020");
    EXPECT_EQ(prefix->FetchEQ(false), kvioStatus::REFUSED);
    EXPECT_EQ(prefix->GetPrefix().Text(), "021020");
}

TEST_F(ModuleRecordSecurity, NoPolicyValueTurnsTheChecksOff) {
    testsupport::ScopedOperator alice("alice");
    Switch(true);
    for (RLS_AUTH_POLICY policy : {0, 1, 2, 3, 99, -1}) {
        SCOPED_TRACE(policy);
        // Sets the policy under definitions 1 to 3, which include both that Alice's grants use, so
        // the results below hold with the value in force for each of her grants.
        for (short def = 1; def <= 3; ++def) {
            xio_rls_set_auth_policy(m_file->FileNum(), def, policy);
        }
        EXPECT_EQ(WalkPrefixes(3).statuses, (std::vector<int>{kOk, kRefused, kRefused, kOk}));
        EXPECT_EQ(WalkAccounts(), (std::vector<std::string>{"0110201000", "0110202000", "0340501000"}));
    }
}

// Who sees everything: anyone with the switch off, a privileged operator, and anyone in a company
// without a rights store (record security is off there). An operator without grants sees nothing.
TEST_F(ModuleRecordSecurity, SwitchPrivilegeAndMissingRights) {
    const std::vector<std::string> allAccounts{"0110201000", "0110202000", "0110301000", "0210201000",
                                               "0340501000"};
    struct Case {
        const char* what;
        const char* login;
        bool on;
        bool removeRights;
        std::vector<int> cStatuses;
        std::vector<std::string> accounts;
    };
    // The rows share one company and run in order. The row that deletes the rights store has to be
    // last, because the others need the operators and grants in it.
    const Case cases[] = {
        {"switch off", "alice", false, false, {kOk, kOk, kOk, kOk}, allAccounts},
        {"privileged", "boss", true, false, {kOk, kOk, kOk, kOk}, allAccounts},
        {"no grants", "carol", true, false, {kRefused, kRefused, kRefused, kRefused}, {}},
        {"rights store missing", "carol", true, true, {kOk, kOk, kOk, kOk}, allAccounts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScopedOperator who(c.login);
        Switch(c.on);
        // Removed after the switch was turned on, so the row shows that the switch goes with the
        // store: Carol, who saw nothing in the row before, now sees everything.
        if (c.removeRights) {
            ASSERT_EQ(std::remove(platform::rights_store_path(m_dir.path()).c_str()), 0);
        }
        // Comes after both changes and before the walks, so the rights are read for this row's
        // operator and store.
        platform::record_security_flush();
        testsupport::RecordingLog log;
        EXPECT_EQ(WalkPrefixes(3).statuses, c.cStatuses);
        // Refused or not, all four top prefixes are met, so a refusal does not end the prefix
        // walk.
        EXPECT_EQ(WalkPrefixes(1).statuses.size(), 4u);
        EXPECT_EQ(WalkAccounts(), c.accounts);
        // None of the four situations is worth a message, not even the missing store.
        EXPECT_FALSE(log.contains("Record security"));
    }
}

// A cursor decides at Open whether the rights restrict anything; a change of rights flushed while it
// stays open is still seen at its next fetch, both ways.
TEST_F(ModuleRecordSecurity, AnOpenCursorSeesRightsChangedAndFlushed) {
    testsupport::ScopedOperator alice("alice");
    const std::vector<std::string> all{"0110201000", "0110202000", "0110301000", "0210201000", "0340501000"};
    const std::vector<std::string> granted{"0110201000", "0110202000", "0340501000"};
    // Both cursors are opened once, before any switching, and used for every step. WalkAccounts
    // would open a new cursor each time and so could not show what an open one does.
    auto c = ledgtest::account_cursor(m_file.get());
    auto b = ledgtest::make<glpoIBudgetCursor>(ledgcore::new_budget_cursor(), glpoInterface::kBudgetCursor);
    b->Open(m_file.get());
    auto walk = [&] {
        std::vector<std::string> keys;
        for (int s = c->FetchFirst(false); s == kvioStatus::OK; s = c->FetchNext(false)) {
            keys.push_back(c->GetAccount().Text());
        }
        return keys;
    };
    auto budgetSeen = [&](const char* account) {
        b->SetBudgetRecordKey(kvNum<short>(2025), 1, kvAlpha(account));
        return b->FetchEQ(false) == kvioStatus::OK;
    };
    struct Step {
        bool on;
        std::vector<std::string> accounts;
        bool refusedBudgetSeen;
    };
    // Off, on, off: the open cursors must pick up a restriction that appears and also one that
    // goes away.
    for (const Step& step : {Step{false, all, true}, Step{true, granted, false}, Step{false, all, true}}) {
        SCOPED_TRACE(step.on ? "switch on" : "switch off");
        Switch(step.on);
        platform::record_security_flush();
        EXPECT_EQ(walk(), step.accounts);
        // 0210201000 lies outside Alice's grants and follows the switch; 0110201000 is granted and
        // must be found in every step.
        EXPECT_EQ(budgetSeen("0210201000"), step.refusedBudgetSeen);
        EXPECT_TRUE(budgetSeen("0110201000"));
    }
}

// A rights store the operators could change grants nothing: refused prefixes, no accounts, no
// budgets. A damaged one (a page of the switch overwritten) is no empty ledger: every reader answers
// the I/O status. Both say why in the log.
TEST_F(ModuleRecordSecurity, UntrustedRightsRefuseAndDamagedRightsAnswerTheIoStatus) {
    testsupport::ScopedOperator alice("alice");
    Switch(true);
    const std::string rights = platform::rights_store_path(m_dir.path());
    {
        testsupport::RecordingLog log;
        // Mode 0666 lets everyone write the file. The grants in it are unchanged, yet even 011020
        // and 03 are refused below.
        ASSERT_EQ(::chmod(rights.c_str(), 0666), 0);
        platform::record_security_flush();
        EXPECT_EQ(WalkPrefixes(3).statuses, (std::vector<int>{kRefused, kRefused, kRefused, kRefused}));
        EXPECT_EQ(WalkAccounts(), std::vector<std::string>{});
        EXPECT_EQ(WalkBudgets(), std::vector<std::string>{});
        EXPECT_TRUE(
            log.contains("security.sqlite is not trusted (the account the program runs as may write it)"));
        // The mode is put back so that the second half meets the damage alone.
        ASSERT_EQ(::chmod(rights.c_str(), 0644), 0);
    }
    testsupport::damage_table_page(rights, "rls_switch");
    // The rights read in the first half would otherwise still answer, and the damaged page would
    // not be met.
    platform::record_security_flush();
    testsupport::RecordingLog log;
    // The cursor is a temporary that lives to the end of the statement, long enough for its one
    // fetch. Levels 3 and 1 are both tried, as the upper level decides by what lies below it.
    EXPECT_EQ(ledgtest::prefix_cursor(3, m_file.get())->FetchFirst(false), kvioStatus::IO_ERROR);
    EXPECT_EQ(ledgtest::prefix_cursor(1, m_file.get())->FetchFirst(false), kvioStatus::IO_ERROR);
    EXPECT_EQ(ledgtest::account_cursor(m_file.get())->FetchFirst(false), kvioStatus::IO_ERROR);
    auto budgets =
        ledgtest::make<glpoIBudgetCursor>(ledgcore::new_budget_cursor(), glpoInterface::kBudgetCursor);
    budgets->Open(m_file.get());
    budgets->SetBudgetRecordKey(kvNum<short>(2025), 1, kvAlpha("0110201000"));
    EXPECT_EQ(budgets->FetchEQ(false), kvioStatus::IO_ERROR);
    // The master file's own cursor is tried as well, so the status does not depend on going
    // through the module's objects.
    kvioCursor own(*m_file, kvioCursor::kAccountKey);
    EXPECT_EQ(own.FetchFirst(false), kvioStatus::IO_ERROR);
    EXPECT_TRUE(log.contains("the switch in " + rights + " cannot be read"));
}

// The switch is read from the rights store only: switch tables planted in company.sqlite, which
// every operator can write, change nothing, and a new company has none.
TEST_F(ModuleRecordSecurity, TheSwitchCannotBeChangedThroughTheCompanyStore) {
    testsupport::ScopedOperator alice("alice");
    Switch(true);
    auto db = platform::Database::open(m_dir.path() + "/" + platform::Company::kDatabaseName,
                                       platform::Database::Mode::ReadWrite);
    // Checked before the planting below, while the store is still as it was built.
    for (const char* table : {"rls_file", "record_security"}) {
        EXPECT_FALSE(db->prepare("SELECT 1 FROM sqlite_master WHERE name = ?1").bind(1, table).step())
            << table;
    }
    // Both planted tables say that the switch is off for GLM; if either were consulted, Alice
    // would see all five accounts.
    db->exec("CREATE TABLE rls_file (file_type TEXT PRIMARY KEY, enabled INTEGER);"
             "INSERT INTO rls_file VALUES ('GLM', 0);"
             "CREATE TABLE record_security (file_type TEXT PRIMARY KEY, enabled INTEGER);"
             "INSERT INTO record_security VALUES ('GLM', 0);");
    // The connection is closed and the rights are flushed, so the next read takes place with the
    // planted rows stored. Rights kept from earlier would hide a wrong source.
    db.reset();
    platform::record_security_flush();
    EXPECT_TRUE(platform::record_security_rights(m_dir.path())->Restricts("GLM"));
    EXPECT_EQ(WalkAccounts(), (std::vector<std::string>{"0110201000", "0110202000", "0340501000"}));
}

// Opening another company's GL master file puts its account key in use for the process; the
// checks of this company keep cutting keys with this company's own key, whether its rights were
// read before the other company opened or after.
TEST_F(ModuleRecordSecurity, ASecondCompanyLeavesTheFirstOnesRefusalsInPlace) {
    testsupport::ScopedOperator alice("alice");
    Switch(true);
    const std::vector<std::string> aliceSees{"0110201000", "0110202000", "0340501000"};
    // Also makes the process read this company's rights now, which the first round of the loop
    // below depends on.
    ASSERT_EQ(WalkAccounts(), aliceSees);
    testsupport::TempDir other;
    {
        testsupport::LedgerBuilder b(other.path());
        // No prefix parts and a base of six. Cut with this key, 0210201000 would have no prefix to
        // compare with a grant, so using the wrong company's key would change the result.
        b.Key({0, 0, 0}, 6).Company(1);
        b.Account("", "", "", "100000", "", "Cash", 1);
        b.Build();
    }
    auto otherFile = testsupport::open_ledger(other.path(), 2);
    ASSERT_EQ(xk_num_sections(kGLAccountKey), 0) << "the other company's key is the one in use";
    // The round without a flush must come first: after a flush, the rights read before the other
    // company opened are gone.
    for (const bool flushed : {false, true}) {
        SCOPED_TRACE(flushed ? "rights read again" : "rights read before");
        if (flushed) {
            platform::record_security_flush();
        }
        EXPECT_EQ(WalkAccounts(), aliceSees);
        EXPECT_EQ(WalkBudgets(), (std::vector<std::string>{"0110201000", "0340501000"}));
    }
}

// The GL master file's own cursor passes over refused accounts as the module's cursor does.
TEST_F(ModuleRecordSecurity, TheMasterFilesOwnCursorSkipsRefusedAccounts) {
    testsupport::ScopedOperator alice("alice");
    Switch(true);
    // Built straight on the data file, without a module object or an interface in between.
    kvioCursor cursor(*m_file, kvioCursor::kAccountKey);
    std::vector<std::string> keys;
    for (int s = cursor.FetchFirst(false); s == kvioStatus::OK; s = cursor.FetchNext(false)) {
        keys.push_back(cursor.Get("AACCT"));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"0110201000", "0110202000", "0340501000"}));
    // An exact fetch of a refused account answers as if it were absent, the same as through the
    // module.
    cursor.SetKey("0210201000");
    EXPECT_EQ(cursor.FetchEQ(false), kvioStatus::NOT_FOUND);
}

using testsupport::run_admin_tool;
using testsupport::ToolResult;

// The data tool sets up operators, grants and the switch; what it refuses it names and leaves out.
TEST(AdminToolRecordSecurity, OperatorsGrantsAndTheSwitch) {
    testsupport::TempDir dir;
    const std::string company = dir.file("co");
    ASSERT_EQ(run_admin_tool({"init", company}).status, 0);
    struct Step {
        std::vector<std::string> args;
        int status;
        const char* output;
    };
    // The steps run in order on one company and build on each other: the grant refused in the
    // first row succeeds in the fourth, once dave has been added. Status 0 is done, 1 a request
    // refused with its reason, 2 a wrong command line.
    const Step steps[] = {
        {{"grant", company, "dave", "1", "01", "02"}, 1, "no operator dave"},
        {{"operator", "add", company, "dave", "--name", "Dave"}, 0, "operator dave added"},
        {{"operator", "add", company, "erin", "--privileged", "yes"}, 0, "added, privileged"},
        {{"grant", company, "dave", "1", "01", "02"}, 0, "may see 01 to 02"},
        {{"grant", company, "dave", "4", "01", "02"}, 1, "authorisation definition"},
        {{"grant", company, "dave", "1", "09", "02"}, 1, "lies after"},
        {{"security", company, "maybe"}, 2, "usage"},
        {{"security", company, "on"}, 0, "record security on"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.args[0] + " " + step.args.back());
        const ToolResult r = run_admin_tool(step.args);
        EXPECT_EQ(r.status, step.status) << r.output;
        // Only a part of the output is compared, so the tool may print more around it.
        EXPECT_NE(r.output.find(step.output), std::string::npos) << r.output;
    }
    // The store and its folder are the tool's account's, readable by everyone, writable by it only.
    const std::string rights = platform::rights_store_path(company);
    // Repeats the last step, because the loop keeps no output; turning the switch on again leaves
    // it on and names the store and its owner.
    EXPECT_NE(run_admin_tool({"security", company, "on"}).output.find(rights + ", owned by "),
              std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(rights.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions, together with the
    // set-id and sticky bits, which must be clear.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // The store belongs to the account this test runs as, which is also the one it runs the tool
    // under.
    EXPECT_EQ(st.st_uid, ::geteuid());
    ASSERT_EQ(::stat(platform::folderOf(rights).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    // Sets a key with a part of two characters and one of four, and puts it in use before the
    // rights are read; the grants below are asked about with two-character values.
    platform::AccountKeyDefinition keys;
    keys.width = {0, 2, 0, 0, 4, 0};
    platform::xk_use_definition(keys);
    platform::record_security_flush();
    {
        testsupport::ScopedOperator dave("dave");
        const auto rights = platform::record_security_rights(company);
        EXPECT_TRUE(rights->Restricts("GLM"));
        // The range 01 to 02 includes its upper end, and 03 lies just past it.
        EXPECT_TRUE(rights->Granted(1, "02"));
        EXPECT_FALSE(rights->Granted(1, "03"));
        // Of the four grant commands only the accepted one left a grant behind.
        ASSERT_EQ(rights->Grants().size(), 1u);
    }
    // Dave's rights are dropped before erin's are asked for.
    platform::record_security_flush();
    {
        testsupport::ScopedOperator erin("erin");
        // The switch is still on; erin is not restricted because she was added as privileged.
        EXPECT_FALSE(platform::record_security_rights(company)->Restricts("GLM"));
    }
    ASSERT_EQ(run_admin_tool({"security", company, "off"}).status, 0);
    platform::record_security_flush();
    // Enabled tells the state of the switch itself. Restricts would not do here, since it is also
    // false for a privileged operator while the switch is on.
    EXPECT_FALSE(platform::record_security_rights(company)->Enabled("GLM"));
    platform::record_security_flush();
    // Puts back an empty key definition, as the fixture's TearDown does, because the definition is
    // shared by the whole process.
    platform::xk_use_definition(platform::AccountKeyDefinition{});
}

} // namespace
