/*
 * Walks accounts or base accounts in index order and keeps a copy of the current record as field
 * codes and texts. Each fetch positions the index walk and hands its status to Take, which applies
 * record security and fills the record that Get reads. EQ, GE and GT use the key last given to
 * SetKey, so it must be set before them.
 */
#include "platform/kvio/kvio_cursor.h"

#include "platform/kvio/kvio_data_file.h"
#include "platform/kvio/kvio_log.h"
#include "platform/kvio/kvio_record_guard.h"

namespace {

// Take reads these columns by position, so their order must match the fields it fills. An empty
// text marks an unknown key number.
const char* select_of(short keyNumber) {
    switch (keyNumber) {
    case kvioCursor::kAccountKey:
        return "SELECT key, title, owner, base_key FROM account WHERE 1";
    case kvioCursor::kBaseAccountKey:
        return "SELECT key, title FROM base_account WHERE 1";
    default:
        return "";
    }
}

} // namespace

// The order is length before text, so "99" comes before "100"; KeyOf builds its seek value as the
// same pair, such as {3, "100"}.
kvioCursor::kvioCursor(const kvioDataFile& file, short keyNumber)
    : m_keyNumber(keyNumber), m_walk(select_of(keyNumber), "klen, key", 2) {
    if (*select_of(keyNumber) == '\0') {
        platform::kvio_log("data file " + std::to_string(file.FileNum()) + " has no key " +
                           std::to_string(keyNumber));
        return;
    }
    if (file.IsOpen()) {
        m_store = file.Store();
        m_walk.Attach(m_store);
    }
}

kvioStatus::Status kvioCursor::FetchFirst(bool) {
    return Take(m_walk.Fetch(platform::IndexWalk::Seek::First, {}), false);
}

kvioStatus::Status kvioCursor::FetchNext(bool) {
    return Take(m_walk.Next(), false);
}

kvioStatus::Status kvioCursor::FetchEQ(bool) {
    return Take(m_walk.Fetch(platform::IndexWalk::Seek::EQ, KeyOf()), true);
}

kvioStatus::Status kvioCursor::FetchGE(bool) {
    return Take(m_walk.Fetch(platform::IndexWalk::Seek::GE, KeyOf()), false);
}

kvioStatus::Status kvioCursor::FetchGT(bool) {
    return Take(m_walk.Fetch(platform::IndexWalk::Seek::GT, KeyOf()), false);
}

// `exact` decides what a refused account does: an EQ fetch must not slide to a neighbour, while
// the other fetches step on to the next account that may be seen.
kvioStatus::Status kvioCursor::Take(kvioStatus::Status status, bool exact) {
    // Cleared before the status is looked at, so Get returns empty texts after a failed or
    // finished fetch.
    m_record.clear();
    while (status == kvioStatus::OK) {
        const auto& row = m_walk.Row();
        const std::string key = row.Text(0);
        // Only account rows are checked; base accounts count as seen.
        const platform::RecordVerdict verdict = m_keyNumber == kAccountKey && m_store
                                                    ? platform::account_verdict(*m_store, key)
                                                    : platform::RecordVerdict::Seen;
        // Rights that cannot be read stop the fetch, so the account is not shown.
        if (verdict == platform::RecordVerdict::Unreadable) {
            platform::kvio_log("the record-security rights of " + m_store->Path() + " cannot be read");
            return kvioStatus::IO_ERROR;
        }
        if (verdict == platform::RecordVerdict::Refused) {
            if (exact) {
                // The same answer as for an absent account, so the caller cannot tell the two
                // apart.
                return kvioStatus::NOT_FOUND;
            }
            status = m_walk.Next();
            continue;
        }
        if (m_keyNumber == kAccountKey) {
            m_record = {
                {"AACCT", key}, {"ATITLE", row.Text(1)}, {"AOWNACT", row.Text(2)}, {"BSBASE", row.Text(3)}};
        } else {
            m_record = {{"BSBASE", key}, {"ATITLE", row.Text(1)}};
        }
        return kvioStatus::OK;
    }
    return status;
}

std::string kvioCursor::Get(const std::string& code) const {
    auto it = m_record.find(code);
    return it == m_record.end() ? std::string() : it->second;
}
