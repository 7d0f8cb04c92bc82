/*
 * Hands out the store behind a data file, logs read failures as IO_ERROR, and works out which
 * fiscal position applies to an account. EntityPositions has to be loaded before it is asked: Load
 * reads the fiscal level and the entities' positions into memory, then Of cuts the entity's key
 * from the front of the account key and looks it up. The company's own position answers for
 * accounts whose entity has no row.
 */
#include "ledgcore/ledger_access.h"

#include "platform/core/account_key.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_data_file.h"
#include "platform/kvio/kvio_log.h"

namespace ledgcore {

std::shared_ptr<platform::SqliteDb> store_of(const kvioFile* file, const char* who) {
    if (file && file->IsOpen()) {
        return file->Store();
    }
    platform::kvio_log(std::string("GL module: ") + who + " has no open GL master file to read");
    return nullptr;
}

kvioStatus::Status io_failure(const platform::SqliteDb* db, const std::string& what) {
    platform::kvio_log("GL module: " + what + " cannot be read" +
                       (db ? " from " + db->Path() + ": " + db->LastError() : std::string(": no store")));
    return kvioStatus::IO_ERROR;
}

RecordVerdict account_check(const std::shared_ptr<platform::SqliteDb>& store, const std::string& account) {
    if (store) {
        return platform::account_verdict(*store, account);
    }
    return platform::account_refused(account) ? RecordVerdict::Refused : RecordVerdict::Seen;
}

RecordVerdict prefix_check(const std::shared_ptr<platform::SqliteDb>& store, int level,
                           const std::string& key) {
    if (store) {
        return platform::prefix_verdict(*store, level, key);
    }
    return platform::prefix_refused(level, key) ? RecordVerdict::Refused : RecordVerdict::Seen;
}

kvioStatus::Status rights_failure(const platform::SqliteDb* db) {
    platform::kvio_log("GL module: the record-security rights" + (db ? " of " + db->Path() : std::string()) +
                       " cannot be read; nothing is answered");
    return kvioStatus::IO_ERROR;
}

bool EntityPositions::Load(platform::SqliteDb& db) {
    m_positions.clear();
    // This points into m_positions, whose entries clear() has just destroyed, so it must be
    // dropped before Of can use it again.
    m_last = nullptr;
    m_lastKey.clear();
    auto control = db.Prepare("SELECT fiscal_level FROM gl_control WHERE id = 1");
    if (!control.Valid()) {
        io_failure(&db, "the control data");
        return false;
    }
    // A store without a control row counts as level 1, where the company's position answers for
    // every account.
    m_level = control.Row() ? static_cast<int>(control.Int(0)) : 1;
    if (control.Failed()) {
        io_failure(&db, "the control data");
        return false;
    }
    const auto& def = platform::xk_definition();
    m_keyWidth = 0;
    // An entity's key covers the sections before the fiscal level. With widths 2, 3 and 2 for
    // sections 1 to 3, level 3 adds sections 1 and 2 and gives 5; level 1 gives 0.
    for (int s = 1; s < m_level && s <= 3; ++s) {
        m_keyWidth += static_cast<std::size_t>(def.width[static_cast<std::size_t>(s)]);
    }
    auto stmt = db.Prepare("SELECT key, current_year, current_period, has_period13 FROM fiscal_entity");
    if (!stmt.Valid()) {
        io_failure(&db, "the fiscal entities");
        return false;
    }
    while (stmt.Row()) {
        FiscalPosition pos{static_cast<int>(stmt.Int(1)), static_cast<int>(stmt.Int(2)),
                           stmt.Int(3) ? 13 : 12};
        m_positions[platform::toUpper(stmt.Text(0))] = pos;
    }
    // Row() returns false at the end and on an error alike, so only Failed() tells a complete list
    // from a broken one.
    if (stmt.Failed()) {
        io_failure(&db, "the fiscal entities");
        return false;
    }
    // The company is the entity with the empty key.
    auto company = m_positions.find("");
    m_company = company != m_positions.end() ? company->second : FiscalPosition{};
    return true;
}

const FiscalPosition& EntityPositions::Of(const std::string& accountKey) const {
    if (m_level <= 1 || m_keyWidth == 0) {
        return m_company;
    }
    std::string key = platform::toUpper(accountKey.substr(0, std::min(m_keyWidth, accountKey.size())));
    // Consecutive accounts of one entity repeat the key, so the last answer is kept, the fallback
    // included.
    if (m_last && key == m_lastKey) {
        return *m_last;
    }
    auto it = m_positions.find(key);
    m_last = it != m_positions.end() ? &it->second : &m_company;
    m_lastKey = std::move(key);
    return *m_last;
}

} // namespace ledgcore
