#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/core/account_key.h"
#include "platform/core/company.h"
#include "platform/kvio/kvio_schema.h"
#include "platform/kvio/sqlite_db.h"
#include "platform/security/record_security.h"
#include "tests/support/operator_override.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_company.h"

namespace {

using platform::record_security_flush;
using platform::record_security_rights;

// A company with three prefix levels of two characters each and a ten-character base part.
class RecordSecurityRightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AccountKeyDefinition def;
        def.width = {0, 2, 2, 2, 10, 0};
        platform::xk_use_definition(def);
        // The rights cut keys with the company's own definition, so the store holds it too.
        platform::SqliteDb db;
        ASSERT_TRUE(db.Open(company.folder() + "/" + platform::Company::kDatabaseName,
                            platform::SqliteDb::Mode::ReadWrite));
        ASSERT_TRUE(platform::kvio_create_schema(db) && platform::xk_store_definition(db, def))
            << db.LastError();
        record_security_flush();
    }
    void TearDown() override {
        platform::xk_use_definition(platform::AccountKeyDefinition{});
        record_security_flush();
    }

    void SwitchOn() {
        std::string error;
        ASSERT_TRUE(platform::rls_set_enabled(company.folder(), "GLM", true, error)) << error;
    }
    void AddOperator(const std::string& login, bool privileged = false) {
        std::string error;
        ASSERT_TRUE(platform::rls_add_operator(company.folder(), login, login, privileged, error)) << error;
    }
    void Grant(const std::string& login, int def, const std::string& from, const std::string& to) {
        std::string error;
        ASSERT_TRUE(platform::rls_add_grant(company.folder(), login, def, from, to, error)) << error;
    }
    std::string SecurityStore() const { return platform::rights_store_path(company.folder()); }

    testsupport::TempCompany company;
    testsupport::ScopedOperator signedOn{"alice"};
};

TEST_F(RecordSecurityRightsTest, NewCompanyHasRecordSecurityOff) {
    testsupport::RecordingLog log;
    const auto rights = record_security_rights(company.folder());
    EXPECT_FALSE(rights->Enabled("GLM"));
    EXPECT_FALSE(rights->Restricts("GLM"));
    xio_rls_enabled_def def;
    def.file_type[0] = 'G';
    def.file_type[1] = 'L';
    def.file_type[2] = 'M';
    def.kind = 1;
    EXPECT_EQ(xio_rls_get_enabled_state(def, false), 0);
    EXPECT_TRUE(log.entries().empty());

    SwitchOn();
    EXPECT_NE(xio_rls_get_enabled_state(def, false), 0);
    std::string error;
    ASSERT_TRUE(platform::rls_set_enabled(company.folder(), "glm", false, error)) << error;
    EXPECT_EQ(xio_rls_get_enabled_state(def, false), 0) << "switch names ignore case";
}

// A company without a rights store has record security off. A file in its place that cannot be
// read as one makes nobody privileged and grants nothing; the rights say they are unreadable (the
// GL module answers its I/O status then) and the log says why.
TEST_F(RecordSecurityRightsTest, MissingRightsStoreIsOffAndAnUnreadableOneFailsClosed) {
    struct Case {
        const char* what;
        const char* bytes; // null: no file at all
        bool restricts;
    };
    const Case cases[] = {
        {"missing", nullptr, false},
        {"not a database", "this is not a database, just some text that is long enough to look like a header",
         true},
        {"empty file", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::remove(SecurityStore().c_str());
        SwitchOn();
        AddOperator("alice", true);
        Grant("alice", 1, "", "");
        ASSERT_EQ(::remove(SecurityStore().c_str()), 0);
        if (c.bytes != nullptr) {
            testsupport::writeBytes(SecurityStore(), c.bytes);
            ::chmod(SecurityStore().c_str(), 0644);
        }
        record_security_flush();
        testsupport::RecordingLog log;
        const auto rights = record_security_rights(company.folder());
        EXPECT_EQ(rights->Restricts("GLM"), c.restricts);
        EXPECT_EQ(rights->Unreadable(), c.restricts);
        EXPECT_FALSE(rights->Privileged());
        EXPECT_FALSE(rights->Granted(1, "01"));
        EXPECT_FALSE(rights->Granted(3, "011020"));
        EXPECT_EQ(log.contains("security/security.sqlite cannot be read"), c.restricts) << "the log says why";
        EXPECT_EQ(log.contains("nothing is granted"), c.restricts);
    }
}

// The switch, the operators and the grants are believed only from a store that the process's
// account can neither write nor replace; any other store grants nothing, whatever it says.
TEST_F(RecordSecurityRightsTest, RightsStoreTheAccountCouldChangeGrantsNothing) {
    AddOperator("alice", true);
    Grant("alice", 1, "", "");
    std::string error;
    ASSERT_TRUE(platform::rls_set_enabled(company.folder(), "GLM", false, error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(SecurityStore().c_str(), &st), 0);
    const std::string folder = company.folder() + "/" + platform::kSecurityFolderName;
    struct Case {
        const char* what;
        platform::ProcessAccount account;
        mode_t storeMode;
        mode_t folderMode;
        bool trusted;
    };
    const Case cases[] = {
        {"an ordinary account", testsupport::ordinary_account(), 0644, 0755, true},
        {"the store's owner (the account the test runs as)", {st.st_uid, {st.st_gid}}, 0644, 0755, false},
        {"root", {0, {0}}, 0644, 0755, false},
        {"writable by others", testsupport::ordinary_account(), 0666, 0755, false},
        {"folder writable by others", testsupport::ordinary_account(), 0644, 0777, false},
        {"sticky folder writable by others", testsupport::ordinary_account(), 0644, 01777, true},
    };
    for (const bool switchOn : {false, true}) {
        ASSERT_TRUE(platform::rls_set_enabled(company.folder(), "GLM", switchOn, error)) << error;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (switchOn ? ", switch on" : ", switch off"));
            ASSERT_EQ(::chmod(SecurityStore().c_str(), c.storeMode), 0);
            ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
            testsupport::ScopedProcessAccount as(c.account);
            record_security_flush();
            testsupport::RecordingLog log;
            const auto rights = record_security_rights(company.folder());
            // The store says alice is privileged; only a trusted store is believed, and an untrusted
            // one cannot switch record security off either.
            EXPECT_EQ(rights->Enabled("GLM"), switchOn || !c.trusted);
            EXPECT_EQ(rights->Privileged(), switchOn && c.trusted);
            EXPECT_EQ(rights->Restricts("GLM"), !c.trusted);
            EXPECT_FALSE(rights->Unreadable());
            EXPECT_EQ(log.contains("security.sqlite is not trusted"), !c.trusted);
        }
    }
    ::chmod(SecurityStore().c_str(), 0644);
    ::chmod(folder.c_str(), 0755);
}

// An operator the rights store does not know, or one without grants, sees nothing; a privileged
// operator is exempt.
TEST_F(RecordSecurityRightsTest, DenyByDefaultAndPrivilegedOperators) {
    SwitchOn();
    AddOperator("bob");
    AddOperator("root-admin", true);
    Grant("bob", 1, "01", "99");
    struct Case {
        const char* login;
        bool privileged;
        bool seesPrefix01;
    };
    const Case cases[] = {{"alice", false, false}, {"bob", false, true}, {"root-admin", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        testsupport::ScopedOperator who(c.login);
        record_security_flush();
        const auto rights = record_security_rights(company.folder());
        EXPECT_EQ(rights->Operator(), c.login);
        EXPECT_EQ(rights->Privileged(), c.privileged);
        EXPECT_EQ(rights->Restricts("GLM"), !c.privileged);
        EXPECT_EQ(rights->Granted(1, "01"), c.seesPrefix01);
        EXPECT_EQ(xs_privileged_operator(), c.privileged);
    }
}

// A grant of definition d covers the keys of level d in its range, and every deeper key whose first
// d parts lie in it. Keys compare shorter first, then without regard to case.
TEST_F(RecordSecurityRightsTest, GrantsCoverKeyRangesByDefinition) {
    SwitchOn();
    AddOperator("alice");
    Grant("alice", 1, "01", "02");
    Grant("alice", 2, "0310", "0310");
    Grant("alice", 3, "04AB20", "04ab30");
    Grant("alice", 3, "9999ZZ", "");
    struct Case {
        int level;
        const char* key;
        bool granted;
    };
    const Case cases[] = {
        {1, "01", true},      {1, "02", true},      {1, "03", false},    {1, "1", false},
        {2, "0199", true},    {3, "029999", true},  {2, "0310", true},   {3, "031050", true},
        {2, "0311", false},   {3, "031150", false}, {1, "04", false},    {2, "04AB", false},
        {3, "04ab20", true},  {3, "04Ab25", true},  {3, "04AB30", true}, {3, "04AB31", false},
        {3, "04AB1Z", false}, {3, "9999ZZ", true},  {3, "ZZZZZZ", true}, {3, "0000ZZ", false},
        {0, "01", false},     {1, "", false},
    };
    const auto rights = record_security_rights(company.folder());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " at level " + std::to_string(c.level));
        EXPECT_EQ(rights->Granted(c.level, c.key), c.granted);
    }
}

TEST_F(RecordSecurityRightsTest, RightsStoreRefusesBadGrantsAndIsNotWritableByOthers) {
    std::string error;
    EXPECT_FALSE(platform::rls_add_grant(company.folder(), "nobody", 1, "01", "02", error));
    EXPECT_NE(error.find("no operator nobody"), std::string::npos) << error;
    AddOperator("alice");
    EXPECT_FALSE(platform::rls_add_grant(company.folder(), "alice", 4, "01", "02", error));
    EXPECT_FALSE(platform::rls_add_grant(company.folder(), "alice", 1, "05", "02", error));
    EXPECT_FALSE(platform::rls_add_operator(company.folder(), "", "", false, error));
    struct stat st {};
    ASSERT_EQ(::stat(SecurityStore().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "group and others cannot write the rights";
    ASSERT_EQ(::stat((company.folder() + "/" + platform::kSecurityFolderName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u) << "nor put another store in its place";
}

// Policies and cache levels are recorded per (file, definition) and answered back; a flush forgets
// them.
TEST_F(RecordSecurityRightsTest, PoliciesAndCacheLevelsPerFileAndDefinition) {
    EXPECT_EQ(xio_rls_get_auth_policy(7010, 3), 0);
    xio_rls_set_auth_policy(7010, 3, 2);
    xio_rls_set_auth_policy(7010, 2, 5);
    xio_rls_cache_set_level(7010, 3, 1);
    EXPECT_EQ(xio_rls_get_auth_policy(7010, 3), 2);
    EXPECT_EQ(xio_rls_get_auth_policy(7010, 2), 5);
    EXPECT_EQ(xio_rls_get_auth_policy(12, 3), 0);
    EXPECT_EQ(xio_rls_get_cache_level(7010, 3), 1);
    record_security_flush();
    EXPECT_EQ(xio_rls_get_auth_policy(7010, 3), 0);
    EXPECT_EQ(xio_rls_get_cache_level(7010, 3), 0);
}

} // namespace
