#pragma once
// Walks one index of the company store in key order, with one prepared statement per kind of seek:
// a seek prepares nothing after its first use, and the next record is one step.

#include "platform/kvio/kvio_status.h"
#include "platform/kvio/sqlite_db.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

using KeyValue = std::variant<std::int64_t, std::string>;
using Key = std::vector<KeyValue>;

// `select` is "SELECT <columns> FROM <table> WHERE <scope>"; the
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

} // namespace platform
