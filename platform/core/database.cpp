/*
 * Puts SQLite's C calls behind owning objects and reports failures as SqlError. A Database
 * prepares Statements; each is bound, stepped and read column by column, with reset or rewind
 * before it runs again. Statements hold a raw pointer to the connection to fetch error text, but
 * do not own it. ensureSchema runs upgrades inside one write transaction, and Transaction gives
 * callers the same commit-or-roll-back rule by scope. Destructors and rollbacks ignore SQLite's
 * result so that they do not throw.
 */
#include "platform/core/database.h"

#include <sqlite3.h>

namespace platform {

namespace {

// sqlite3_errmsg describes the latest call on the connection, so this must run before another call
// replaces the text. Without a connection there is only the general wording for the code.
[[noreturn]] void fail(sqlite3* db, int rc, const std::string& context) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw SqlError(context, message ? message : "unknown error", rc);
}

} // namespace

Statement::Statement(Statement&& other) noexcept : m_stmt(other.m_stmt), m_db(other.m_db) {
    other.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = other.m_stmt;
        m_db = other.m_db;
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK) {
        fail(m_db, rc, "binding a value");
    }
}

Statement& Statement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    check(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's text may go
    // away before step(). A view whose data pointer is null binds NULL, not empty text.
    check(sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement& Statement::bindBlob(int index, const void* data, std::size_t size) {
    // A zero-length blob is still a blob, not NULL.
    static const char kEmpty = 0;
    check(sqlite3_bind_blob64(m_stmt, index, size ? data : &kEmpty, size, SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index) {
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    fail(m_db, rc, "running a statement");
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    // The result is ignored because it repeats the error of the last step, which step() has
    // already thrown. SQLite refuses new binds on a stepped statement until it is reset.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void Statement::rewind() {
    sqlite3_reset(m_stmt);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::int64_t Statement::columnInt(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::columnDouble(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

std::string Statement::columnText(int column) const {
    // The text call comes first because it may convert the value to UTF-8, and
    // sqlite3_column_bytes then counts the converted form. The explicit size keeps embedded zero
    // bytes; NULL reads as empty text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::string_view Statement::columnTextView(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

std::string Statement::columnBlob(int column) const {
    // SQLite gives a null pointer for a zero-length blob as well as for NULL, so both come back
    // empty and only isNull() tells them apart.
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

std::string_view Statement::columnBlobView(int column) const {
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string_view();
}

namespace {

// A connection with the access of `mode` and SQLite's full mutex (threads may share it); nullptr,
// with the reason in `error`, when it cannot be made.
sqlite3* open_connection(const std::string& path, Database::Mode mode, std::string& error) {
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
    case Database::Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Database::Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Database::Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

bool has_table(Database& db, const char* name) {
    // The statement is finalized on return, so no read stays open to block the DROP TABLE in
    // ensureSchema().
    Statement q = db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    q.bind(1, name);
    return q.step();
}

} // namespace

std::unique_ptr<Database> Database::open(const std::string& path, Mode mode) {
    std::string error;
    sqlite3* db = open_connection(path, mode, error);
    if (!db) {
        throw SqlError("opening " + path, error, SQLITE_CANTOPEN);
    }
    // Ownership is taken before the first exec(), so a throw from there on closes the connection.
    std::unique_ptr<Database> out(new Database(db, path));
    // Another process may hold the store for a moment; wait a little rather than fail at once.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
    // Reading the schema is what tells a damaged or foreign file from a database.
    out->exec("SELECT count(*) FROM sqlite_master");
    if (mode != Mode::ReadOnly) {
        out->exec("PRAGMA foreign_keys = ON");
    }
    return out;
}

Database::~Database() {
    // If Statements are still alive, sqlite3_close_v2 puts off the actual close until the last one
    // is finalized.
    sqlite3_close_v2(m_db);
}

void Database::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw SqlError("running SQL", text, rc);
    }
}

Statement Database::prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        fail(m_db, rc, "preparing SQL");
    }
    return Statement(stmt, m_db);
}

std::int64_t Database::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const {
    return sqlite3_changes(m_db);
}

int Database::schemaVersion(std::string_view component) {
    if (!has_table(*this, "schema_version")) {
        return 0;
    }
    Statement q = prepare("SELECT version FROM schema_version WHERE component = ?1");
    q.bind(1, component);
    return q.step() ? static_cast<int>(q.columnInt(0)) : 0;
}

// With version 3 wanted and 1 stored, `upgrade` receives 1 and 3 is recorded; if it throws, its
// table changes and the record are undone together. It runs inside an open transaction, so it must
// not begin or commit one itself.
void Database::ensureSchema(std::string_view component, int version,
                            const std::function<void(Database&, int)>& upgrade) {
    // The usual call ends here without taking the write lock. A leftover kvio_schema forces the
    // long way even when the version is current.
    if (schemaVersion(component) >= version && !has_table(*this, "kvio_schema")) {
        return;
    }
    // An immediate transaction keeps two processes from upgrading at once; the version is read
    // again inside it.
    exec("BEGIN IMMEDIATE");
    try {
        exec("CREATE TABLE IF NOT EXISTS schema_version (component TEXT PRIMARY KEY, version INTEGER NOT "
             "NULL)");
        // The old versions must be moved before schemaVersion() is read, or a component recorded
        // only there would look like version 0 and be upgraded from scratch. OR IGNORE keeps a
        // version already in schema_version.
        if (has_table(*this, "kvio_schema")) {
            exec("INSERT OR IGNORE INTO schema_version (component, version) SELECT name, version FROM "
                 "kvio_schema;"
                 "DROP TABLE kvio_schema");
        }
        const int stored = schemaVersion(component);
        if (stored < version) {
            upgrade(*this, stored);
            Statement w = prepare("INSERT INTO schema_version (component, version) VALUES (?1, ?2) "
                                  "ON CONFLICT(component) DO UPDATE SET version = excluded.version");
            w.bind(1, component).bind(2, version).run();
        }
        exec("COMMIT");
    } catch (...) {
        // Called directly because exec() could throw and replace the error being passed on.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

Transaction::Transaction(Database& db) : m_db(db) {
    m_db.exec("BEGIN");
}

Transaction::~Transaction() {
    if (!m_done) {
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit() {
    m_db.exec("COMMIT");
    // Set only after COMMIT succeeds, so when it throws the destructor still rolls back.
    m_done = true;
}

} // namespace platform
