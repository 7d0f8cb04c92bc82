/*
 * Wraps the throwing Database and Statement calls so that failures come back as false or an empty
 * statement, with the message kept in SqliteDb. A statement is prepared, bound, stepped with Row
 * or Run, and Reset before it is bound again. It reports errors through a plain pointer to its
 * SqliteDb, which must therefore outlive it and stay in place.
 */
#include "platform/kvio/sqlite_db.h"

namespace platform {

SqliteDb::~SqliteDb() {
    Close();
}

bool SqliteDb::Open(const std::string& path, Mode mode) {
    Close();
    try {
        m_db = Database::open(path, mode);
    } catch (const SqlError& e) {
        m_error = e.message();
        return false;
    }
    // The path is stored only on success, and Close leaves it, so messages can still name the
    // store.
    m_path = path;
    return true;
}

void SqliteDb::Close() {
    m_db.reset();
}

// A success does not clear m_error, so LastError has meaning only right after a failure.
bool SqliteDb::Exec(const char* sql) {
    if (!m_db) {
        m_error = "database not open";
        return false;
    }
    try {
        m_db->exec(sql);
    } catch (const SqlError& e) {
        m_error = e.message();
        return false;
    }
    return true;
}

SqliteStmt SqliteDb::Prepare(std::string_view sql) {
    if (!m_db) {
        m_error = "database not open";
        return {};
    }
    try {
        return SqliteStmt(this, m_db->prepare(sql));
    } catch (const SqlError& e) {
        m_error = e.message();
        // The empty statement answers false to Valid(); binding to it does nothing and stepping it
        // fails.
        return {};
    }
}

std::int64_t SqliteDb::LastInsertRowId() const {
    return m_db ? m_db->lastInsertRowId() : 0;
}

sqlite3* SqliteDb::Handle() const {
    return m_db ? m_db->handle() : nullptr;
}

void SqliteStmt::Failure(const SqlError& e) {
    m_failed = true;
    if (m_db) {
        m_db->SetError(e.message());
    }
}

// A chain of Bind calls carries on after an error. m_bindFailed then makes Row refuse to step
// until Reset, so the statement never runs with a missing value.
template <typename F> SqliteStmt& SqliteStmt::Guard(F&& bind) {
    if (m_stmt) {
        try {
            bind(*m_stmt);
        } catch (const SqlError& e) {
            Failure(e);
            m_bindFailed = true;
        }
    }
    return *this;
}

SqliteStmt& SqliteStmt::Bind(int index, std::int64_t value) {
    return Guard([&](Statement& s) { s.bind(index, value); });
}

SqliteStmt& SqliteStmt::Bind(int index, std::string_view text) {
    return Guard([&](Statement& s) { s.bind(index, text); });
}

SqliteStmt& SqliteStmt::BindBlob(int index, const void* data, int size) {
    // A size of zero or less binds a blob of length 0.
    return Guard(
        [&](Statement& s) { s.bindBlob(index, data, size > 0 ? static_cast<std::size_t>(size) : 0); });
}

SqliteStmt& SqliteStmt::BindNull(int index) {
    return Guard([&](Statement& s) { s.bindNull(index); });
}

void SqliteStmt::Reset() {
    if (m_stmt) {
        m_stmt->reset();
    }
    m_failed = false;
    m_bindFailed = false;
}

bool SqliteStmt::Row() {
    if (!m_stmt || m_bindFailed) {
        m_failed = true;
        return false;
    }
    try {
        if (m_stmt->step()) {
            return true;
        }
        m_failed = false;
    } catch (const SqlError& e) {
        Failure(e);
    }
    return false;
}

bool SqliteStmt::Run() {
    // Row answers false both when the statement finishes and when it fails, so m_failed decides
    // the result.
    Row();
    const bool ok = !m_failed;
    if (m_stmt) {
        m_stmt->rewind();
    }
    return ok;
}

// The column getters do not check for a statement: call them only after Row() has returned true.
std::int64_t SqliteStmt::Int(int column) const {
    return m_stmt->columnInt(column);
}

std::string SqliteStmt::Text(int column) const {
    return m_stmt->columnText(column);
}

std::string_view SqliteStmt::TextView(int column) const {
    return m_stmt->columnTextView(column);
}

const void* SqliteStmt::Blob(int column, int* size) const {
    const std::string_view data = m_stmt->columnBlobView(column);
    *size = static_cast<int>(data.size());
    // The bytes are not copied; the pointer refers to data held by the statement.
    return data.data();
}

bool SqliteStmt::IsNull(int column) const {
    return m_stmt->isNull(column);
}

} // namespace platform
