#pragma once
// The framework's own cursor on an indexed data file. On the GL master file the program walks and
// checks accounts through it: key 1 orders the accounts by account ("AACCT"), key 6 the base
// accounts ("BSBASE"). Accounts under a prefix the operator may not see are passed over.

#include "platform/kvio/kvio_index_walk.h"
#include "platform/kvio/kvio_status.h"

#include <map>
#include <memory>
#include <string>

class kvioDataFile;

class kvioCursor {
public:
    static constexpr short kAccountKey = 1;
    static constexpr short kBaseAccountKey = 6;

    // An unknown key number, or a file that is not open, answers 99 on every fetch (logged).
    kvioCursor(const kvioDataFile& file, short keyNumber);
    kvioCursor(const kvioCursor&) = delete;
    kvioCursor& operator=(const kvioCursor&) = delete;

    // The key value of the next EQ, GE or GT fetch.
    void SetKey(const std::string& value) { m_key = value; }
    kvioStatus::Status FetchFirst(bool lock);
    kvioStatus::Status FetchNext(bool lock);
    kvioStatus::Status FetchEQ(bool lock);
    kvioStatus::Status FetchGE(bool lock);
    kvioStatus::Status FetchGT(bool lock);

    // A column of the current record by field code: "AACCT", "ATITLE", "AOWNACT", "BSBASE" for key 1;
    // "BSBASE", "ATITLE" for key 6. Empty without a current record or for another code.
    std::string Get(const std::string& code) const;

private:
    kvioStatus::Status Take(kvioStatus::Status status, bool exact);
    platform::Key KeyOf() const { return {static_cast<std::int64_t>(m_key.size()), m_key}; }

    short m_keyNumber;
    std::shared_ptr<platform::SqliteDb> m_store;
    platform::IndexWalk m_walk;
    std::string m_key;
    std::map<std::string, std::string> m_record;
};
