/*
 * Creates the ledger's tables in a company store and fills in the rows a new ledger starts with.
 * create_ledger_schema first has the framework create its own tables, then lets ensureSchema call
 * upgrade with the version it found. The first step makes the tables, the field definitions and
 * the company entity, in that order. A failure of the ledger's own step arrives as a SqlError and
 * is left as text in the store's last error.
 */
#include "ledgcore/ledger_schema.h"

#include "platform/kvio/kvio_schema.h"

namespace ledgcore {

namespace {

// Keys compare without regard to case (COLLATE NOCASE) and are unique that way; klen keeps the
// order the library relies on: shorter keys first, equal lengths without regard to case.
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

// A field's number is its position in gl_field_definitions, counted from 1, and is stored with it.
// Moving or inserting an entry would thus give new stores other numbers than existing ones have.
// OR IGNORE leaves a row that is already there unchanged, so an edited description does not reach
// it.
void insert_field_definitions(platform::Database& db) {
    platform::Statement stmt = db.prepare(
        "INSERT OR IGNORE INTO gl_field_def(field_no, code, description, width) VALUES (?1, ?2, ?3, ?4)");
    int number = 1;
    for (const FieldDefinition& def : gl_field_definitions()) {
        stmt.bind(1, number++).bind(2, def.code).bind(3, def.description).bind(4, def.width).run();
        // SQLite refuses new bindings on a statement that has been run and not reset, so this must
        // come before the next round.
        stmt.reset();
    }
}

// Steps from the stored version up to kLedgerSchemaVersion, run inside ensureSchema's transaction.
void upgrade(platform::Database& db, int from) {
    // Each step tests for versions below its own, so an older store passes through all the steps
    // it lacks. A later change needs a further step and a higher kLedgerSchemaVersion; editing the
    // table text alone does not alter existing tables, because CREATE TABLE IF NOT EXISTS passes
    // over them.
    if (from < 1) {
        // Has to run first, as the company row below goes into fiscal_entity, one of these tables.
        // That row leaves has_period13 at its default of 0, so a new company has 12 periods.
        db.exec(kLedgerTables);
        insert_field_definitions(db);
        // The company is a fiscal entity in every company, so a new ledger is a readable, empty one.
        db.exec(
            "INSERT OR IGNORE INTO fiscal_entity (key, current_year, current_period) VALUES ('', 2000, 1)");
    }
}

} // namespace

// May be called on an existing store as well as a new one, since the creating statements skip what
// is already there.
bool create_ledger_schema(platform::SqliteDb& db) {
    // The ledger's tables refer to the framework's (the field definitions), which come first.
    if (!platform::kvio_create_schema(db)) {
        return false;
    }
    try {
        db.Connection().ensureSchema(kLedgerSchemaComponent, kLedgerSchemaVersion, upgrade);
    } catch (const platform::SqlError& e) {
        // Callers test a bool and read LastError(), so the exception's text is moved there.
        // Exceptions of other types pass through to the caller.
        db.SetError(e.message());
        return false;
    }
    return true;
}

} // namespace ledgcore
