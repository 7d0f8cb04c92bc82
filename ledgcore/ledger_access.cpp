#include "ledgcore/ledger_access.h"

#include "platform/core/account_key.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_data_file.h"
#include "platform/kvio/kvio_log.h"

namespace ledgcore {

namespace {
PrefixGuard& guard() {
    static PrefixGuard g;
    return g;
}
} // namespace

void set_prefix_guard(PrefixGuard g) {
    guard() = std::move(g);
}

bool prefix_refused(int level, const std::string& key) {
    return guard() && guard()(level, key);
}

bool account_refused(const std::string& accountKey) {
    if (!guard())
        return false;
    const int levels = xk_num_sections(kGLAccountKey);
    if (levels == 0)
        return false;
    const std::string prefix = levels == 1 ? xk_get_section(kGLAccountKey, 1, accountKey)
                               : levels == 2 ? xk_get_section(kGLAccountKey, 9, accountKey)
                                             : xk_get_section(kGLAccountKey, 10, accountKey);
    return guard()(levels, prefix);
}

std::shared_ptr<platform::SqliteDb> store_of(const kvioFile* file, const char* who) {
    if (file && file->IsOpen())
        return file->Store();
    platform::kvio_log(std::string("GL module: ") + who + " has no open GL master file to read");
    return nullptr;
}

kvioStatus::Status io_failure(const platform::SqliteDb* db, const std::string& what) {
    platform::kvio_log("GL module: " + what + " cannot be read" +
                       (db ? " from " + db->Path() + ": " + db->LastError() : std::string(": no store")));
    return kvioStatus::IO_ERROR;
}

void IndexWalk::Attach(std::shared_ptr<platform::SqliteDb> db) {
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
    std::string params = "(";
    for (int i = 0; i < m_keyCount; ++i)
        params += i ? ", ?" : "?";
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
    return m_statements.emplace(seek, m_db->Prepare(sql)).first->second;
}

kvioStatus::Status IndexWalk::Fetch(Seek seek, const Key& key) {
    m_current = nullptr;
    m_atEnd = false;
    if (!m_db)
        return io_failure(nullptr, "the ledger");
    platform::SqliteStmt& stmt = Statement(seek);
    if (!stmt.Valid())
        return io_failure(m_db.get(), "the ledger");
    if (seek != Seek::First) {
        int index = 1;
        for (const KeyValue& value : key) {
            if (const auto* n = std::get_if<std::int64_t>(&value))
                stmt.Bind(index++, *n);
            else
                stmt.Bind(index++, std::get<std::string>(value));
        }
    }
    m_current = &stmt;
    m_currentSeek = seek;
    m_rowKey = key;
    if (stmt.Row())
        return kvioStatus::OK;
    m_current = nullptr;
    m_atEnd = true;
    if (stmt.Failed())
        return io_failure(m_db.get(), "the ledger");
    return seek == Seek::EQ ? kvioStatus::NOT_FOUND : kvioStatus::AT_END;
}

kvioStatus::Status IndexWalk::Next() {
    if (m_atEnd)
        return kvioStatus::AT_END;
    if (!m_current)
        return Fetch(Seek::First, {});
    if (m_currentSeek == Seek::EQ)
        return Fetch(Seek::GT, m_rowKey); // an exact fetch has no walk to continue
    if (m_current->Row())
        return kvioStatus::OK;
    const bool failed = m_current->Failed();
    m_current = nullptr;
    m_atEnd = true;
    return failed ? io_failure(m_db.get(), "the ledger") : kvioStatus::AT_END;
}

bool EntityPositions::Load(platform::SqliteDb& db) {
    m_positions.clear();
    m_last = nullptr;
    m_lastKey.clear();
    auto control = db.Prepare("SELECT fiscal_level FROM gl_control WHERE id = 1");
    if (!control.Valid()) {
        io_failure(&db, "the control data");
        return false;
    }
    m_level = control.Row() ? static_cast<int>(control.Int(0)) : 1;
    if (control.Failed()) {
        io_failure(&db, "the control data");
        return false;
    }
    const auto& def = platform::xk_definition();
    m_keyWidth = 0;
    for (int s = 1; s < m_level && s <= 3; ++s)
        m_keyWidth += static_cast<std::size_t>(def.width[static_cast<std::size_t>(s)]);
    auto stmt = db.Prepare("SELECT key, current_year, current_period, has_period13 FROM fiscal_entity");
    if (!stmt.Valid()) {
        io_failure(&db, "the fiscal entities");
        return false;
    }
    while (stmt.Row()) {
        FiscalPosition pos{static_cast<int>(stmt.Int(1)), static_cast<int>(stmt.Int(2)), stmt.Int(3) ? 13 : 12};
        m_positions[platform::toUpper(stmt.Text(0))] = pos;
    }
    if (stmt.Failed()) {
        io_failure(&db, "the fiscal entities");
        return false;
    }
    auto company = m_positions.find("");
    m_company = company != m_positions.end() ? company->second : FiscalPosition{};
    return true;
}

const FiscalPosition& EntityPositions::Of(const std::string& accountKey) const {
    if (m_level <= 1 || m_keyWidth == 0)
        return m_company;
    std::string key = platform::toUpper(accountKey.substr(0, std::min(m_keyWidth, accountKey.size())));
    if (m_last && key == m_lastKey)
        return *m_last;
    auto it = m_positions.find(key);
    m_last = it != m_positions.end() ? &it->second : &m_company;
    m_lastKey = std::move(key);
    return *m_last;
}

} // namespace ledgcore
