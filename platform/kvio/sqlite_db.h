#pragma once
// The indexed-file layer's view of the company store: the platform's Database and Statement
// (platform/core/database.h) answering false and keeping the reason, where their callers test a
// status rather than catch. Nothing here talks to SQLite itself.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/database.h"

struct sqlite3;

namespace platform {

class SqliteStmt;

class SqliteDb {
public:
    using Mode = Database::Mode;

    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Opens the database file; false (and the reason in LastError) when it cannot be opened. A file
    // that is not a database is found out here.
    bool Open(const std::string& path, Mode mode);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    const std::string& Path() const { return m_path; }

    // Runs statements without parameters (schema text); false with LastError on failure.
    bool Exec(const char* sql);
    SqliteStmt Prepare(std::string_view sql);
    std::int64_t LastInsertRowId() const;
    const std::string& LastError() const { return m_error; }
    void SetError(std::string text) { m_error = std::move(text); }
    sqlite3* Handle() const;
    // The connection underneath, for the schema versions (Database::ensureSchema). Open only.
    Database& Connection() const { return *m_db; }

private:
    std::unique_ptr<Database> m_db;
    std::string m_path;
    std::string m_error;
};

// A prepared statement. Row() steps to the next row; Failed() tells a finished statement from a
// failed one. Parameters are numbered from 1.
class SqliteStmt {
public:
    SqliteStmt() = default;
    SqliteStmt(SqliteDb* db, Statement stmt) : m_db(db), m_stmt(std::move(stmt)) {}
    SqliteStmt(SqliteStmt&& other) noexcept = default;
    SqliteStmt& operator=(SqliteStmt&& other) noexcept = default;
    SqliteStmt(const SqliteStmt&) = delete;
    SqliteStmt& operator=(const SqliteStmt&) = delete;

    bool Valid() const { return m_stmt.has_value(); }
    SqliteStmt& Bind(int index, std::int64_t value);
    SqliteStmt& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    SqliteStmt& Bind(int index, std::string_view text);
    SqliteStmt& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    SqliteStmt& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    SqliteStmt& BindBlob(int index, const void* data, int size);
    SqliteStmt& BindNull(int index);
    void Reset();

    // Steps once: true when a row is there. Afterwards Failed() tells an error from the end. A value
    // that could not be bound fails the next step.
    bool Row();
    bool Failed() const { return m_failed; }
    // Steps a statement that returns no rows; false on error.
    bool Run();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    // The text without a copy, valid until the next step or reset.
    std::string_view TextView(int column) const;
    const void* Blob(int column, int* size) const;
    bool IsNull(int column) const;

private:
    template <typename F> SqliteStmt& Guard(F&& bind);
    void Failure(const SqlError& e);

    SqliteDb* m_db = nullptr;
    std::optional<Statement> m_stmt;
    bool m_failed = false;
    bool m_bindFailed = false;
};

} // namespace platform
