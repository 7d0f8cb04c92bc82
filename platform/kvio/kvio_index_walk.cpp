/*
 * Turns seeks on an ordered key into SQL and steps through the rows. Attach supplies the store,
 * Fetch runs one kind of seek and makes its statement current, and Next steps that statement
 * further. m_current stays set only while there is a row, so Row() may be used only after an OK.
 */
#include "platform/kvio/kvio_index_walk.h"

#include "platform/kvio/kvio_log.h"

namespace platform {

namespace {
kvioStatus::Status walk_failure(const SqliteDb* db) {
    kvio_log("the company store cannot be read" +
             (db ? " from " + db->Path() + ": " + db->LastError() : std::string(": no store")));
    return kvioStatus::IO_ERROR;
}
} // namespace

void IndexWalk::Attach(std::shared_ptr<platform::SqliteDb> db) {
    // The statements go before the old connection is released, as each keeps a plain pointer to
    // its SqliteDb.
    m_statements.clear();
    m_current = nullptr;
    m_atEnd = false;
    m_db = std::move(db);
}

platform::SqliteStmt& IndexWalk::Statement(Seek seek) {
    auto it = m_statements.find(seek);
    if (it != m_statements.end()) {
        it->second.Reset();
        return it->second;
    }
    // Two key columns give "(?, ?)". Compared as a row value, (1, 5) > (1, 3) is decided by the
    // second column.
    std::string params = "(";
    for (int i = 0; i < m_keyCount; ++i) {
        params += i ? ", ?" : "?";
    }
    params += ")";
    std::string sql = m_select;
    switch (seek) {
    case Seek::First:
        break;
    case Seek::EQ:
        sql += " AND (" + m_order + ") = " + params;
        break;
    case Seek::GE:
        sql += " AND (" + m_order + ") >= " + params;
        break;
    case Seek::GT:
        sql += " AND (" + m_order + ") > " + params;
        break;
    }
    sql += " ORDER BY " + m_order;
    // A map does not move its elements on insertion, so m_current stays valid when another kind of
    // seek is added.
    return m_statements.emplace(seek, m_db->Prepare(sql)).first->second;
}

kvioStatus::Status IndexWalk::Fetch(Seek seek, const Key& key) {
    m_current = nullptr;
    m_atEnd = false;
    if (!m_db) {
        return walk_failure(nullptr);
    }
    platform::SqliteStmt& stmt = Statement(seek);
    if (!stmt.Valid()) {
        return walk_failure(m_db.get());
    }
    if (seek != Seek::First) {
        int index = 1;
        for (const KeyValue& value : key) {
            if (const auto* n = std::get_if<std::int64_t>(&value)) {
                stmt.Bind(index++, *n);
            } else {
                stmt.Bind(index++, std::get<std::string>(value));
            }
        }
    }
    m_current = &stmt;
    m_currentSeek = seek;
    m_rowKey = key;
    if (stmt.Row()) {
        return kvioStatus::OK;
    }
    m_current = nullptr;
    // Marking the end makes a Next after a miss answer AT_END instead of starting again at the
    // first row.
    m_atEnd = true;
    if (stmt.Failed()) {
        return walk_failure(m_db.get());
    }
    return seek == Seek::EQ ? kvioStatus::NOT_FOUND : kvioStatus::AT_END;
}

kvioStatus::Status IndexWalk::Next() {
    if (m_atEnd) {
        return kvioStatus::AT_END;
    }
    if (!m_current) {
        return Fetch(Seek::First, {});
    }
    if (m_currentSeek == Seek::EQ) {
        return Fetch(Seek::GT, m_rowKey); // an exact fetch has no walk to continue
    }
    if (m_current->Row()) {
        return kvioStatus::OK;
    }
    const bool failed = m_current->Failed();
    m_current = nullptr;
    m_atEnd = true;
    return failed ? walk_failure(m_db.get()) : kvioStatus::AT_END;
}

} // namespace platform
