#include "platform/kvio/sqlite_db.h"

#include <sqlite3.h>

namespace platform {

SqliteDb::~SqliteDb() {
    Close();
}

bool SqliteDb::Open(const std::string& path, Mode mode) {
    Close();
    sqlite3* db = open_sqlite_connection(path, mode, false, m_error);
    if (!db) {
        return false;
    }
    m_db = db;
    m_path = path;
    sqlite3_busy_timeout(m_db, 2000);
    // Reading the schema is what tells a damaged or foreign file from a database.
    if (!Exec("SELECT count(*) FROM sqlite_master")) {
        std::string why = m_error;
        Close();
        m_error = why;
        return false;
    }
    Exec("PRAGMA foreign_keys = ON");
    return true;
}

void SqliteDb::Close() {
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool SqliteDb::Exec(const char* sql) {
    if (!m_db) {
        m_error = "database not open";
        return false;
    }
    char* msg = nullptr;
    int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        m_error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

SqliteStmt SqliteDb::Prepare(std::string_view sql) {
    if (!m_db) {
        m_error = "database not open";
        return {};
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        m_error = sqlite3_errmsg(m_db);
        sqlite3_finalize(stmt);
        return {};
    }
    return SqliteStmt(this, stmt);
}

std::int64_t SqliteDb::LastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

SqliteStmt::~SqliteStmt() {
    sqlite3_finalize(m_stmt);
}

SqliteStmt::SqliteStmt(SqliteStmt&& other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_failed(other.m_failed) {
    other.m_stmt = nullptr;
}

SqliteStmt& SqliteStmt::operator=(SqliteStmt&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_failed = other.m_failed;
        other.m_stmt = nullptr;
    }
    return *this;
}

SqliteStmt& SqliteStmt::Bind(int index, std::int64_t value) {
    if (m_stmt)
        sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

SqliteStmt& SqliteStmt::Bind(int index, std::string_view text) {
    if (m_stmt)
        sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStmt& SqliteStmt::BindBlob(int index, const void* data, int size) {
    if (m_stmt)
        sqlite3_bind_blob(m_stmt, index, data, size, SQLITE_TRANSIENT);
    return *this;
}

SqliteStmt& SqliteStmt::BindNull(int index) {
    if (m_stmt)
        sqlite3_bind_null(m_stmt, index);
    return *this;
}

void SqliteStmt::Reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    m_failed = false;
}

bool SqliteStmt::Row() {
    if (!m_stmt) {
        m_failed = true;
        return false;
    }
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_failed = rc != SQLITE_DONE;
    if (m_failed && m_db)
        m_db->SetError(sqlite3_errmsg(m_db->Handle()));
    return false;
}

bool SqliteStmt::Run() {
    Row();
    bool ok = !m_failed;
    if (m_stmt)
        sqlite3_reset(m_stmt);
    return ok;
}

std::int64_t SqliteStmt::Int(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

std::string SqliteStmt::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(m_stmt, column);
    int size = sqlite3_column_bytes(m_stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

const void* SqliteStmt::Blob(int column, int* size) const {
    const void* data = sqlite3_column_blob(m_stmt, column);
    *size = sqlite3_column_bytes(m_stmt, column);
    return data;
}

bool SqliteStmt::IsNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

} // namespace platform
