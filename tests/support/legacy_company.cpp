/*
 * Builds SQLite fixtures in an older table layout by running fixed SQL scripts, then adding the
 * rows that need computed values. write_legacy_company fills company.sqlite in one transaction:
 * tables first, then the rows that depend on them, then an encoded activity blob and twelve fiscal
 * periods. The folders its file_control table names are made last. write_legacy_rights creates
 * security.sqlite and adds one more table to the company.sqlite that is already there, so it runs
 * second. The scripts' values depend on each other, so a change to a key or a width has to be
 * carried through all of them.
 */
#include "tests/support/legacy_company.h"

#include <filesystem>
#include <sys/stat.h>

#include "ledgcore/activity.h"
#include "platform/core/database.h"

namespace testsupport {

namespace {

// The company service's tables and its version row.
const char* const kCoreTables = R"sql(
CREATE TABLE file_control (type_code TEXT PRIMARY KEY, folder TEXT NOT NULL);
CREATE TABLE setting (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE terminology (code TEXT PRIMARY KEY, text TEXT NOT NULL);
CREATE TABLE command_option (command_id INTEGER NOT NULL, option_no INTEGER NOT NULL,
 flag INTEGER NOT NULL, bytes BLOB NOT NULL, PRIMARY KEY (command_id, option_no));
CREATE TABLE command_option_desc (command_id INTEGER PRIMARY KEY, description TEXT NOT NULL);
INSERT INTO file_control (type_code, folder) VALUES
    ('ZVD', 'designs'), ('ZVN', 'groups'), ('ZVA', 'accumulators'), ('ZVP', 'prefixes');
CREATE TABLE schema_version (component TEXT PRIMARY KEY, version INTEGER NOT NULL);
INSERT INTO schema_version (component, version) VALUES ('core', 1);
)sql";

// The framework's tables with their version table, as they were.
const char* const kKvioTables = R"sql(
CREATE TABLE IF NOT EXISTS kvio_schema (
    name TEXT PRIMARY KEY,
    version INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS gl_control (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    company_name TEXT NOT NULL DEFAULT '',
    accounting_method INTEGER NOT NULL DEFAULT 3 CHECK (accounting_method BETWEEN 1 AND 3),
    fiscal_level INTEGER NOT NULL DEFAULT 1 CHECK (fiscal_level BETWEEN 1 AND 4)
);
INSERT OR IGNORE INTO gl_control (id) VALUES (1);
CREATE TABLE IF NOT EXISTS gl_key_section (
    section INTEGER PRIMARY KEY CHECK (section BETWEEN 1 AND 5),
    width INTEGER NOT NULL CHECK (width BETWEEN 0 AND 20),
    description TEXT NOT NULL DEFAULT ''
);
INSERT OR IGNORE INTO gl_key_section (section, width, description) VALUES
    (1, 0, ''), (2, 0, ''), (3, 0, ''), (4, 10, 'Account'), (5, 0, '');
CREATE TABLE IF NOT EXISTS gl_budget_section (
    section INTEGER PRIMARY KEY CHECK (section BETWEEN 117 AND 126),
    description TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS gl_field_def (
    field_no INTEGER PRIMARY KEY,
    code TEXT NOT NULL UNIQUE,
    description TEXT NOT NULL,
    width INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS record_security (
    file_type TEXT PRIMARY KEY COLLATE NOCASE,
    enabled INTEGER NOT NULL DEFAULT 0 CHECK (enabled IN (0, 1))
);
INSERT OR IGNORE INTO record_security (file_type, enabled) VALUES ('GLM', 0);
CREATE TABLE IF NOT EXISTS gl_header (
    record_no INTEGER NOT NULL,
    column_name TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (record_no, column_name)
);
)sql";

// The ledger's tables, as they were.
const char* const kLedgerTables = R"sql(
CREATE TABLE IF NOT EXISTS prefix (
    level INTEGER NOT NULL CHECK (level BETWEEN 1 AND 3),
    key TEXT NOT NULL COLLATE NOCASE,
    klen INTEGER NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    address1 TEXT NOT NULL DEFAULT '',
    address2 TEXT NOT NULL DEFAULT '',
    city TEXT NOT NULL DEFAULT '',
    state TEXT NOT NULL DEFAULT '',
    zip TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (level, key)
);
CREATE INDEX IF NOT EXISTS prefix_order ON prefix (level, klen, key);
CREATE TABLE IF NOT EXISTS base_account (
    key TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    klen INTEGER NOT NULL,
    title TEXT NOT NULL DEFAULT '',
    account_type INTEGER NOT NULL CHECK (account_type BETWEEN 1 AND 12)
);
CREATE INDEX IF NOT EXISTS base_account_order ON base_account (klen, key);
CREATE TABLE IF NOT EXISTS account (
    key TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    klen INTEGER NOT NULL,
    prefix_key TEXT NOT NULL COLLATE NOCASE,
    base_key TEXT NOT NULL COLLATE NOCASE,
    title TEXT NOT NULL DEFAULT '',
    owner TEXT NOT NULL DEFAULT '',
    account_type INTEGER NOT NULL CHECK (account_type BETWEEN 1 AND 12),
    is_credit INTEGER NOT NULL CHECK (is_credit IN (0, 1)),
    activity BLOB
);
CREATE INDEX IF NOT EXISTS account_order ON account (klen, key);
CREATE TABLE IF NOT EXISTS budget (
    fiscal_year INTEGER NOT NULL,
    budget_type INTEGER NOT NULL CHECK (budget_type BETWEEN 1 AND 10),
    account TEXT NOT NULL COLLATE NOCASE REFERENCES account (key) ON DELETE CASCADE,
    klen INTEGER NOT NULL,
    amounts BLOB NOT NULL,
    PRIMARY KEY (fiscal_year, budget_type, account)
);
CREATE INDEX IF NOT EXISTS budget_order ON budget (fiscal_year, budget_type, klen, account);
CREATE TABLE IF NOT EXISTS fiscal_entity (
    key TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    federal_id TEXT NOT NULL DEFAULT '',
    other_id TEXT NOT NULL DEFAULT '',
    has_period13 INTEGER NOT NULL DEFAULT 0 CHECK (has_period13 IN (0, 1)),
    current_year INTEGER NOT NULL,
    current_period INTEGER NOT NULL CHECK (current_period BETWEEN 1 AND 13)
);
CREATE TABLE IF NOT EXISTS fiscal_period (
    entity TEXT NOT NULL COLLATE NOCASE REFERENCES fiscal_entity (key) ON DELETE CASCADE,
    fiscal_year INTEGER NOT NULL,
    period INTEGER NOT NULL CHECK (period BETWEEN 1 AND 13),
    begin_date TEXT NOT NULL,
    end_date TEXT NOT NULL,
    PRIMARY KEY (entity, fiscal_year, period)
);
CREATE TABLE IF NOT EXISTS partner (
    number INTEGER PRIMARY KEY CHECK (number > 0),
    name TEXT NOT NULL DEFAULT '',
    address1 TEXT NOT NULL DEFAULT '',
    address2 TEXT NOT NULL DEFAULT '',
    city TEXT NOT NULL DEFAULT '',
    state TEXT NOT NULL DEFAULT '',
    zip TEXT NOT NULL DEFAULT '',
    federal_id TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS entity_partner (
    entity TEXT NOT NULL COLLATE NOCASE REFERENCES fiscal_entity (key) ON DELETE CASCADE,
    entry_no INTEGER NOT NULL CHECK (entry_no > 0),
    partner INTEGER NOT NULL REFERENCES partner (number),
    share INTEGER NOT NULL CHECK (share > 0 AND share <= 100000000),
    text TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (entity, entry_no)
);
)sql";

// The rows the old schema code and the old data tool wrote.
const char* const kRows = R"sql(
INSERT INTO kvio_schema (name, version) VALUES ('kvio', 1), ('ledger', 1);
INSERT INTO gl_field_def (field_no, code, description, width) VALUES (1, 'AC', 'Account', 20);
UPDATE gl_control SET company_name = 'Old company' WHERE id = 1;
INSERT INTO fiscal_entity (key, current_year, current_period) VALUES ('', 2025, 1);
INSERT INTO base_account (key, klen, title, account_type) VALUES ('1000', 4, 'Cash', 1);
)sql";

// The rights store's tables and the company store's switch table, as they were.
const char* const kRightsTables = R"sql(
CREATE TABLE IF NOT EXISTS operator (
    login TEXT NOT NULL PRIMARY KEY,
    display_name TEXT NOT NULL DEFAULT '',
    privileged INTEGER NOT NULL DEFAULT 0 CHECK (privileged IN (0, 1))
);
CREATE TABLE IF NOT EXISTS rls_grant (
    login TEXT NOT NULL REFERENCES operator (login) ON DELETE CASCADE,
    auth_def INTEGER NOT NULL CHECK (auth_def BETWEEN 1 AND 3),
    key_from TEXT NOT NULL,
    key_to TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS rls_grant_login ON rls_grant (login);
INSERT INTO operator (login, display_name, privileged) VALUES ('alice', 'Alice', 0);
INSERT INTO rls_grant (login, auth_def, key_from, key_to) VALUES ('alice', 1, '01', '01');
)sql";
// Kept apart from kRightsTables because it goes into company.sqlite, not security.sqlite. It holds
// 1 for GLM while the record_security row from kKvioTables, in the same database, holds 0, so a
// test can tell which of the two was read.
const char* const kSwitchTable = R"sql(
CREATE TABLE IF NOT EXISTS rls_file (
    file_type TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    enabled INTEGER NOT NULL CHECK (enabled IN (0, 1))
);
INSERT INTO rls_file (file_type, enabled) VALUES ('GLM', 1);
)sql";

} // namespace

// Meant to run once per folder: the tables are made only if missing, but the plain INSERT of
// 'alice' breaks the primary key of operator on a second run.
void write_legacy_rights(const std::string& folder) {
    // The file has to exist before chmod can act on it. Mode 0644 gives a fixed result whatever
    // the umask of the test process: the owner may write, group and others may only read.
    platform::Database::open(folder + "/security.sqlite", platform::Database::Mode::Create)
        ->exec(kRightsTables);
    ::chmod((folder + "/security.sqlite").c_str(), 0644);
    // Opened in ReadWrite mode, not Create, because this adds to the database that
    // write_legacy_company made.
    platform::Database::open(folder + "/company.sqlite", platform::Database::Mode::ReadWrite)
        ->exec(kSwitchTable);
}

// Expects a folder without a filled company.sqlite: kCoreTables uses CREATE TABLE without IF NOT
// EXISTS, which SQLite rejects when the table is already there.
void write_legacy_company(const std::string& folder) {
    std::filesystem::create_directories(folder);
    auto db = platform::Database::open(folder + "/company.sqlite", platform::Database::Mode::Create);
    // One transaction covers the tables and the rows. If a step throws before COMMIT, SQLite rolls
    // the work back when the connection closes, so no half-built ledger is left to be opened.
    db->exec("BEGIN");
    db->exec(kCoreTables);
    db->exec(kKvioTables);
    // kKvioTables gives section 4 a width of 10. It becomes 4 here to fit the key '1000'. Sections
    // 1 to 3 and 5 keep width 0, so the whole key is the base part and the account's prefix_key is
    // empty.
    db->exec("UPDATE gl_key_section SET width = 4, description = 'Account' WHERE section = 4");
    db->exec(kLedgerTables);
    // Needs both table scripts before it: the UPDATE of gl_control changes the row with id 1 that
    // kKvioTables inserted. The fiscal_entity row with the empty key must in turn come before the
    // fiscal_period rows below, which refer to it.
    db->exec(kRows);
    ledgcore::AccountActivity activity;
    // Amounts are in hundredths, so 50000 is 500.00, and periods counts from 0, so periods[0] is
    // period 1. Net and debit are set to the same amount because the period has no credit
    // activity.
    activity.Year(0, 2025).periods[0].net = 50000;
    activity.Year(0, 2025).periods[0].debit = 50000;
    // Held in a named variable so that the bytes behind data() stay valid until run() has
    // finished.
    const std::string blob = activity.Encode();
    // klen is the length of key and must agree with it, here 4 for '1000'. The account_order index
    // sorts by klen before key, which puts '999' before '1000', where comparing the text alone
    // would put it after. base_key matches the base_account row from kRows, and is_credit is 0 to
    // suit the debit balance.
    db->prepare(
          "INSERT INTO account (key, klen, prefix_key, base_key, title, owner, account_type, is_credit, "
          "activity) VALUES ('1000', 4, '', '1000', 'Cash', '', 1, 0, ?1)")
        .bindBlob(1, blob.data(), blob.size())
        .run();
    // Stops at 12 because the entity row leaves has_period13 at its default of 0.
    for (int period = 1; period <= 12; ++period) {
        // Padded to two digits so that the dates sort correctly as text: period 3 gives "03",
        // period 12 stays "12".
        const std::string month = (period < 10 ? "0" : "") + std::to_string(period);
        // Indexed by period - 1. February has 28 days because 2025 is not a leap year, so another
        // year in this fixture may need another table.
        static const int kLastDay[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // Period 2, for example, is stored as 2025-02-01 to 2025-02-28. The periods follow each
        // other without a gap and cover the calendar year.
        db->prepare("INSERT INTO fiscal_period (entity, fiscal_year, period, begin_date, end_date) "
                    "VALUES ('', 2025, ?1, ?2, ?3)")
            .bind(1, period)
            .bind(2, "2025-" + month + "-01")
            .bind(3, "2025-" + month + "-" + std::to_string(kLastDay[period - 1]))
            .run();
    }
    db->exec("COMMIT");
    // These names must match the folder column that kCoreTables writes to file_control, such as
    // 'designs' for ZVD. They are made after COMMIT because a rollback would not remove them.
    for (const char* sub : {"designs", "groups", "accumulators", "prefixes"}) {
        std::filesystem::create_directories(std::filesystem::path(folder) / sub);
    }
}

} // namespace testsupport
