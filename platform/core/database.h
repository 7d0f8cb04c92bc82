#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A small RAII layer over SQLite for the company's stores. Values reach SQL only as bound
// parameters: the SQL text given to exec() and prepare() is the program's own constant text, never
// built from data. Failures throw SqlError with SQLite's message.
namespace platform {

class SqlError : public std::runtime_error {
public:
    // what() is "<context>: <SQLite's message>".
    SqlError(const std::string& context, const std::string& message, int code)
        : std::runtime_error(context + ": " + message), m_message(message), m_code(code) {}
    int code() const { return m_code; }
    // SQLite's own message, without the context.
    const std::string& message() const { return m_message; }

private:
    std::string m_message;
    int m_code;
};

class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters are numbered from 1. Each bind returns the statement, so binds can be chained.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    Statement& bindBlob(int index, const void* data, std::size_t size);
    Statement& bindNull(int index);

    // Runs one step: true while a row is available, false when done.
    bool step();
    // Runs to the end (for statements that return no rows).
    void run();
    // Back to the start with the bound values cleared.
    void reset();
    // Back to the start, keeping the bound values.
    void rewind();

    // Columns are numbered from 0.
    bool isNull(int column) const;
    std::int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    std::string columnBlob(int column) const;
    // The blob's bytes as SQLite holds them, valid until the next step, reset or column call.
    std::string_view columnBlobView(int column) const;
    // The text as SQLite holds it, valid until the next step, reset or column call.
    std::string_view columnTextView(int column) const;

private:
    friend class Database;
    Statement(sqlite3_stmt* stmt, sqlite3* db) : m_stmt(stmt), m_db(db) {}
    void check(int rc) const;

    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
};

class Database {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    // Opens the database file; Create makes it when missing. Throws SqlError, also for a file that
    // is not a database (found out by reading its schema).
    static std::unique_ptr<Database> open(const std::string& path, Mode mode);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs constant SQL without parameters (schema, pragmas).
    void exec(const char* sql);
    Statement prepare(std::string_view sql);
    std::int64_t lastInsertRowId() const;
    // Rows changed by the last statement.
    int changes() const;
    // For the few things this wrapper does not cover; the handle stays owned by the Database.
    sqlite3* handle() const { return m_db; }
    const std::string& path() const { return m_path; }

    // The schema version of one component of the store (0 when it has none yet). The versions of
    // all components live in the one table schema_version.
    int schemaVersion(std::string_view component);
    // Brings a component's tables up to `version`: when the stored version is lower, `upgrade` runs
    // with the stored version inside one transaction, and the new version is recorded with it.
    // Each part of the system that keeps tables in the company store calls this with its own
    // component name before it first uses them ("core", "kvio", "ledger"). Stores written before
    // the versions were kept in one table also held a table kvio_schema (name, version) for "kvio"
    // and "ledger"; the first call on such a store moves those versions over and drops that table.
    void ensureSchema(std::string_view component, int version,
                      const std::function<void(Database&, int)>& upgrade);

private:
    Database(sqlite3* db, std::string path) : m_db(db), m_path(std::move(path)) {}
    sqlite3* m_db = nullptr;
    std::string m_path;
};

// Commits at commit(); rolls back when it goes out of scope without.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace platform
