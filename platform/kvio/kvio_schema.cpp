#include "platform/kvio/kvio_schema.h"

#include "platform/core/company.h"
#include "platform/kvio/kvio_data_file.h"
#include "platform/kvio/kvio_log.h"

namespace platform {

namespace {
// Version 1. "IF NOT EXISTS" and "OR IGNORE" keep a store that holds the tables already (one whose
// version was kept elsewhere) as it is.
const char* const kTablesV1 = R"sql(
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
CREATE TABLE IF NOT EXISTS gl_header (
    record_no INTEGER NOT NULL,
    column_name TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (record_no, column_name)
);
)sql";
// Version 2. The record-security switch moved into the rights store, which operators cannot write:
// the switch tables a company store held go (record_security, which nothing read, and rls_file).
const char* const kChangesV2 = R"sql(
DROP TABLE IF EXISTS record_security;
DROP TABLE IF EXISTS rls_file;
)sql";

void upgrade(Database& db, int from) {
    if (from < 1) {
        db.exec(kTablesV1);
    }
    if (from < 2) {
        db.exec(kChangesV2);
    }
}

} // namespace

bool kvio_create_schema(SqliteDb& db) {
    if (!db.IsOpen()) {
        db.SetError("database not open");
        return false;
    }
    try {
        db.Connection().ensureSchema(kKvioSchemaComponent, kKvioSchemaVersion, upgrade);
    } catch (const SqlError& e) {
        db.SetError(e.message());
        return false;
    }
    return true;
}

std::shared_ptr<SqliteDb> kvio_company_store() {
    const std::string& folder = kvio_company_folder();
    if (folder.empty()) {
        return nullptr;
    }
    // Prefer the store of a data file already open on the folder.
    if (const kvioFile* file = kvio_find_open_file(folder)) {
        return file->Store();
    }
    // No data file is open on it: a connection of its own, for this question only, so that a
    // company folder made again under the same name is never read through a stale connection.
    auto db = std::make_shared<SqliteDb>();
    if (!db->Open(folder + "/" + Company::kDatabaseName, SqliteDb::Mode::ReadOnly)) {
        kvio_log("company store in " + folder + " cannot be read: " + db->LastError());
        return nullptr;
    }
    return db;
}

} // namespace platform
