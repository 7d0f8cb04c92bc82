#pragma once
// What the module's objects share: the store behind a data file, an index walk with one prepared
// statement per kind of seek, the fiscal positions of the entities, and the record-security check.

#include "ledgcore/activity.h"
#include "platform/kvio/kvio_index_walk.h"
#include "platform/kvio/kvio_record_guard.h"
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

// Record security comes from the data layer's check (platform/kvio/kvio_record_guard.h); without a
// store, only a test's guard decides.
using platform::RecordVerdict;
RecordVerdict account_check(const std::shared_ptr<platform::SqliteDb>& store, const std::string& account);
RecordVerdict prefix_check(const std::shared_ptr<platform::SqliteDb>& store, int level,
                           const std::string& key);
// Decides once per cursor Open whether every account is seen, so that a walk asks nothing per account
// when record security restricts nobody; decides again when the rights were flushed since.
class AccountVerdicts {
public:
    void Open(std::shared_ptr<platform::SqliteDb> store) {
        m_store = std::move(store);
        Decide();
    }
    RecordVerdict Of(const std::string& account) {
        if (m_generation != platform::record_verdict_generation()) {
            Decide();
        }
        return m_allSeen ? RecordVerdict::Seen : account_check(m_store, account);
    }

private:
    void Decide() {
        m_generation = platform::record_verdict_generation();
        m_allSeen = m_store != nullptr && platform::every_account_seen(*m_store);
    }
    std::shared_ptr<platform::SqliteDb> m_store;
    std::uint64_t m_generation = 0;
    bool m_allSeen = false;
};

// Logs that the record-security rights of the store cannot be read and answers the I/O status.
kvioStatus::Status rights_failure(const platform::SqliteDb* db);

// The store of an open data file, or null (with a log line naming `who`).
std::shared_ptr<platform::SqliteDb> store_of(const kvioFile* file, const char* who);
// Logs why the store could not be read and answers the I/O status.
kvioStatus::Status io_failure(const platform::SqliteDb* db, const std::string& what);

using platform::IndexWalk;
using platform::Key;
using platform::KeyValue;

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
