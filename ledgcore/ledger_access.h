#pragma once
// What the module's objects share: the store behind a data file, an index walk with one prepared
// statement per kind of seek, the fiscal positions of the entities, and the record-security check.

#include "ledgcore/activity.h"
#include "platform/kvio/kvio_status.h"
#include "platform/kvio/sqlite_db.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class kvioDataFile;
class kvioFile;

namespace ledgcore {

// Record security: whether the operator may not see the prefix key of a level (1 A, 2 AB, 3 ABC).
// Seam: the record-security service installs the real check; until then nothing is refused.
using PrefixGuard = std::function<bool(int level, const std::string& key)>;
void set_prefix_guard(PrefixGuard guard);
bool prefix_refused(int level, const std::string& key);
// An account is refused when the deepest-level prefix of its prefix part is.
bool account_refused(const std::string& accountKey);

// The store of an open data file, or null (with a log line naming `who`).
std::shared_ptr<platform::SqliteDb> store_of(const kvioFile* file, const char* who);
// Logs why the store could not be read and answers the I/O status.
kvioStatus::Status io_failure(const platform::SqliteDb* db, const std::string& what);

using KeyValue = std::variant<std::int64_t, std::string>;
using Key = std::vector<KeyValue>;

// Walks one index in key order. `select` is "SELECT <columns> FROM <table> WHERE <scope>"; the
// key columns are given in order (the key is compared as one row value). A seek prepares nothing
// after its first use; Next only steps.
class IndexWalk {
public:
    IndexWalk(std::string select, std::string keyColumns, int keyCount)
        : m_select(std::move(select)), m_order(std::move(keyColumns)), m_keyCount(keyCount) {}

    void Attach(std::shared_ptr<platform::SqliteDb> db);
    bool Attached() const { return m_db != nullptr; }

    enum class Seek { First, EQ, GE, GT };
    // 0 on a row, 12 at the end (13 for EQ), 99 when the store cannot be read.
    kvioStatus::Status Fetch(Seek seek, const Key& key);
    kvioStatus::Status Next();
    const platform::SqliteStmt& Row() const { return *m_current; }
    // The key of the row last found, for continuing after an exact fetch.
    void SetRowKey(Key key) { m_rowKey = std::move(key); }

private:
    platform::SqliteStmt& Statement(Seek seek);

    std::shared_ptr<platform::SqliteDb> m_db;
    std::string m_select;
    std::string m_order;
    int m_keyCount;
    std::map<Seek, platform::SqliteStmt> m_statements;
    platform::SqliteStmt* m_current = nullptr;
    Seek m_currentSeek = Seek::First;
    bool m_atEnd = false;
    Key m_rowKey;
};

// The fiscal positions of the company's entities, and which entity an account belongs to.
class EntityPositions {
public:
    // False (logged) when the store cannot be read.
    bool Load(platform::SqliteDb& db);
    const FiscalPosition& Of(const std::string& accountKey) const;

private:
    int m_level = 1;
    std::size_t m_keyWidth = 0;
    std::map<std::string, FiscalPosition> m_positions; // upper-cased keys
    FiscalPosition m_company;
    mutable std::string m_lastKey;
    mutable const FiscalPosition* m_last = nullptr;
};

} // namespace ledgcore
