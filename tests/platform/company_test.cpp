/*
 * Exercises a company, which is a folder holding a company.sqlite store, and the free functions
 * that answer from whichever company is current. Several tests build a TempCompany, which is
 * already current once constructed, change rows through its database, and then check the folders
 * or names that come back. Others cover the database layer beneath it: a schema version for each
 * component, bound parameters and transactions. The current company and the miscellaneous folder
 * are process-wide state, so a test that touches them sets them afresh or puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/company.h"
#include "platform/core/database.h"
#include "platform/core/date.h"
#include "platform/core/terminology.h"
#include "platform/core/values.h"
#include "platform/kvio/kvio_data_file.h"
#include "tests/support/temp_company.h"

using testsupport::TempCompany;
using testsupport::TempDir;

TEST(Company, NewCompanyHasSchemaVersionAndFileTypeFolders) {
    TempCompany tc;
    EXPECT_EQ(tc.database().schemaVersion("core"), 1);
    // Comparing addresses shows that the current company is this very object, not a second opening
    // of the same folder.
    EXPECT_EQ(platform::currentCompany().get(), &tc.company());
    EXPECT_EQ(kvPath::DataFolder(), tc.folder());
    EXPECT_EQ(xdf_get_global_data_folder() + "/company", tc.folder());

    struct Case {
        std::string code, folder;
    };
    // The lower-case "zvd" must find the same row as "ZVD", so the lookup ignores case. "GLM" is a
    // known type that resolves to the company folder itself.
    const std::vector<Case> cases = {
        {"ZVD", tc.folder() + "/designs"},      {"ZVN", tc.folder() + "/groups"},
        {"ZVA", tc.folder() + "/accumulators"}, {"ZVP", tc.folder() + "/prefixes"},
        {"zvd", tc.folder() + "/designs"},      {"GLM", tc.folder()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        xc_file_def def;
        // The definition is both input and output: type_code is the key, and the call fills in
        // folder and returns 0 when the type is known.
        def.type_code = c.code;
        EXPECT_EQ(xc_get_file_control_def(def, false), 0);
        EXPECT_EQ(def.folder, c.folder);
        EXPECT_EQ(def.folder.front(), '/');
        EXPECT_TRUE(std::filesystem::is_directory(def.folder));
    }
    xc_file_def unknown;
    unknown.type_code = "XYZ";
    EXPECT_NE(xc_get_file_control_def(unknown, false), 0);
    EXPECT_TRUE(unknown.folder.empty());
}

TEST(Company, FileTypeFoldersAreConfigurableAndAlwaysAbsolute) {
    TempCompany tc;
    // A relative folder is placed under the company folder and tidied: in "stmts/./x/.." the "."
    // vanishes and "x/.." cancels out, leaving "stmts". The company is already open here, so the
    // lookup must not rely on folders read at opening.
    tc.database()
        .prepare("UPDATE file_control SET folder = ?1 WHERE type_code = 'ZVD'")
        .bind(1, "stmts/./x/..")
        .run();
    EXPECT_EQ(tc.typeFolder("ZVD"), tc.folder() + "/stmts");
    // An absolute folder is taken as it stands, outside the company folder, and loses only its
    // trailing slash.
    tc.database()
        .prepare("UPDATE file_control SET folder = ?1 WHERE type_code = 'ZVN'")
        .bind(1, "/srv/groups/")
        .run();
    EXPECT_EQ(tc.typeFolder("ZVN"), "/srv/groups");
    // '\' separators, as control data from elsewhere may write them, mean '/'.
    tc.database()
        .prepare("UPDATE file_control SET folder = ?1 WHERE type_code = 'ZVA'")
        .bind(1, "\\srv\\accumulators\\")
        .run();
    // The separators have to be converted before the path is judged absolute or relative. With its
    // backslashes, this one would count as relative on a POSIX system and end up under the company
    // folder.
    EXPECT_EQ(tc.typeFolder("ZVA"), "/srv/accumulators");
    tc.database()
        .prepare("UPDATE file_control SET folder = ?1 WHERE type_code = 'ZVP'")
        .bind(1, "shared\\prefixes")
        .run();
    EXPECT_EQ(tc.typeFolder("ZVP"), tc.folder() + "/shared/prefixes");
}

TEST(Company, NoCurrentCompanyAnswersNoFolder) {
    platform::setCurrentCompany(nullptr);
    xc_file_def def;
    def.type_code = "ZVD";
    // Filled beforehand to show that a failed lookup clears the folder, so a caller that ignores
    // the return code does not go on with an old path.
    def.folder = "stale";
    EXPECT_NE(xc_get_file_control_def(def, false), 0);
    EXPECT_TRUE(def.folder.empty());
    EXPECT_TRUE(kvPath::DataFolder().empty());
    EXPECT_TRUE(xdf_get_global_data_folder().empty());
}

TEST(Company, OpenRefusesAFolderWithoutStoreAndReopensAnExistingOne) {
    TempDir dir;
    std::string why;
    // Opening must not create anything: the reason names the store that was looked for, and the
    // folder is still empty afterwards.
    EXPECT_FALSE(platform::Company::open(dir.path(), &why));
    EXPECT_NE(why.find("company.sqlite"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    {
        // The enclosing block gives up this handle before the folder is opened again, so the
        // values checked below have to come from the store on disk.
        auto created = platform::Company::create(dir.file("acme"), &why);
        ASSERT_TRUE(created) << why;
        // Setting "2" puts the day first. It shows in formatted dates once the company is made
        // current, which is why 12/31/1999 is formatted as 31/12/1999 further down.
        created->setSetting("date_format", "2");
        created->database()
            .prepare("INSERT INTO terminology (code, text) VALUES (?1, ?2)")
            .bind(1, "<9.1>")
            .bind(2, "Division")
            .run();
    }
    auto reopened = platform::Company::open(dir.file("acme"), &why);
    ASSERT_TRUE(reopened) << why;
    EXPECT_EQ(reopened->setting("date_format"), "2");
    EXPECT_EQ(reopened->setting("missing", "fallback"), "fallback");

    // Making it current takes its terminology and date order; leaving it restores the defaults.
    platform::setCurrentCompany(reopened);
    EXPECT_EQ(kvString::ReplaceCustomDescriptions("each <9.1>"), "each Division");
    EXPECT_EQ(kvDate(12, 31, 1999).Format(0, 1, false), "31/12/1999");
    platform::setCurrentCompany(nullptr);
    EXPECT_EQ(kvString::ReplaceCustomDescriptions("each <9.1>"), "each Prefix A");
    EXPECT_EQ(kvDate(12, 31, 1999).Format(0, 1, false), "12/31/1999");
}

TEST(Company, OtherComponentsAddTablesThroughTheirOwnSchemaVersion) {
    TempCompany tc;
    platform::Database& db = tc.database();
    int runs = 0;
    // The callback gets the version already stored, 0 for a component not seen before, and runs
    // each step above it. From 0 both steps run, while from 1 only the ALTER would. A further step
    // needs its own "from < 3" test and a higher number in the ensureSchema call.
    auto upgrade = [&](platform::Database& d, int from) {
        ++runs;
        if (from < 1) {
            d.exec("CREATE TABLE ledger_note (id INTEGER PRIMARY KEY, text TEXT NOT NULL)");
        }
        if (from < 2) {
            d.exec("ALTER TABLE ledger_note ADD COLUMN extra BLOB");
        }
    };
    db.ensureSchema("ledger", 2, upgrade);
    // The stored version is now 2, so this call must not invoke the callback at all, and the
    // counter stays at 1.
    db.ensureSchema("ledger", 2, upgrade);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(db.schemaVersion("ledger"), 2);
    EXPECT_EQ(db.schemaVersion("core"), 1);

    // A failing upgrade leaves neither its tables nor a new version behind.
    EXPECT_THROW(db.ensureSchema("broken", 1,
                                 [](platform::Database& d, int) {
                                     // This statement succeeds by itself, so the missing table
                                     // below shows that the upgrade is rolled back as a whole when
                                     // a later statement throws.
                                     d.exec("CREATE TABLE half_made (x)");
                                     d.exec("THIS IS NOT SQL");
                                 }),
                 platform::SqlError);
    EXPECT_EQ(db.schemaVersion("broken"), 0);
    EXPECT_FALSE(db.prepare("SELECT 1 FROM sqlite_master WHERE name = 'half_made'").step());
}

TEST(Company, ValuesTravelAsBoundParameters) {
    TempCompany tc;
    platform::Database& db = tc.database();
    db.exec("CREATE TABLE t (name TEXT, data BLOB)");
    // Pasted into the SQL text, the quote would end the literal and the rest would run as
    // statements. As a bound value it must come back character for character.
    const std::string hostile = "x'); DROP TABLE t; --";
    // The length is given because the data begins with a zero byte; without it the string
    // constructor would stop there and the string would be empty.
    const std::string bytes("\0\1\xFF\0", 4);
    db.prepare("INSERT INTO t (name, data) VALUES (?1, ?2)")
        .bind(1, hostile)
        .bindBlob(2, bytes.data(), bytes.size())
        .run();
    platform::Statement q = db.prepare("SELECT name, data FROM t");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.columnText(0), hostile);
    EXPECT_EQ(q.columnBlob(1), bytes);
    EXPECT_FALSE(q.step());
}

TEST(Company, TransactionRollsBackWithoutCommit) {
    TempCompany tc;
    platform::Database& db = tc.database();
    db.exec("CREATE TABLE t (v INTEGER)");
    {
        // Leaves its scope without commit(), so the destructor has to undo the insert of 1.
        platform::Transaction tx(db);
        db.prepare("INSERT INTO t (v) VALUES (?1)").bind(1, 1).run();
    }
    {
        platform::Transaction tx(db);
        db.prepare("INSERT INTO t (v) VALUES (?1)").bind(1, 2).run();
        tx.commit();
    }
    // Joining every row into one text checks both transactions at once: "2" means that the first
    // row is gone and the second was kept.
    platform::Statement q = db.prepare("SELECT group_concat(v) FROM t");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.columnText(0), "2");
}

TEST(Company, MiscellaneousFolderSitsBesideTheProgram) {
    // Test programs are built into bin/ of the build tree, which holds share/zv as an install does.
    const std::string misc = kvPath::Miscellaneous();
    // The folder is found from the program's own location: a program in /x/build/bin gets
    // /x/build/share/zv.
    EXPECT_EQ(misc, std::filesystem::path(platform::programFolder()).parent_path().string() + "/share/zv");
    EXPECT_TRUE(std::filesystem::is_directory(misc));
    platform::setMiscellaneousFolder("/opt/templates");
    EXPECT_EQ(kvPath::Miscellaneous(), "/opt/templates");
    // Ends the override and brings back the computed folder. The override is process-wide, so
    // later tests would otherwise be given /opt/templates.
    platform::setMiscellaneousFolder("");
    EXPECT_EQ(kvPath::Miscellaneous(), misc);
}

TEST(Company, LevelNamesOfTheAccountKeyNameTheLevelTokens) {
    TempCompany tc;
    platform::Database& db = tc.database();
    // The GL's key definition names levels A and C; the terminology table renames C.
    db.exec("CREATE TABLE gl_key_section (section INTEGER PRIMARY KEY, width INTEGER, description TEXT)");
    db.exec("INSERT INTO gl_key_section VALUES (1, 2, 'Division'), (2, 0, ''), (3, 2, 'Dept'), (4, 6, "
            "'Account')");
    db.prepare("INSERT INTO terminology (code, text) VALUES (?1, ?2)")
        .bind(1, "<9.10>")
        .bind(2, "Department")
        .run();
    // Names are picked up when a company becomes current, and these rows were added after that.
    // Setting the same company again makes it read them.
    platform::setCurrentCompany(platform::currentCompany());
    // Sections 1, 2 and 3 of the key answer for <9.1>, <9.9> and <9.10>. Section 1 supplies
    // "Division", section 2 has no description and keeps the default "Prefix B", and for section 3
    // the terminology row "Department" wins over "Dept".
    EXPECT_EQ(kvString::ReplaceCustomDescriptions("<9.1>/<9.9>/<9.10>"), "Division/Prefix B/Department");
    EXPECT_EQ(platform::kvio_company_folder(), tc.folder());
}
