/*
 * Walks the base accounts of a company in key order and hands out the title and type of the one it
 * stands on. Open comes first: it keeps the search key and attaches the walk to the file's store.
 * Each fetch passes its status through Take, which copies the row on success; after any other
 * status the getters answer empty text or 0.
 */
#include "ledgcore/ledger_access.h"
#include "ledgcore/module_objects.h"
#include "ledgcore/plugin_object.h"

#include "platform/kvio/kvio_data_file.h"

namespace ledgcore {

namespace {

class BaseAccountCursorObject final : public PluginObject<glpoIBaseAccountCursor> {
public:
    BaseAccountCursorObject()
        : PluginObject(glpoInterface::kBaseAccountCursor),
          m_walk("SELECT key, title, account_type FROM base_account WHERE 1", "klen, key", 2) {}

    kvioStatus::Status Open(kvAlpha key, const kvioDataFile* file) override {
        m_key = key.Text();
        // Drops the account of an earlier walk, so the getters answer nothing until a fetch
        // succeeds.
        m_has = false;
        m_walk.Attach(store_of(file, "a base-account cursor"));
        return m_walk.Attached() ? kvioStatus::OK : kvioStatus::IO_ERROR;
    }

    kvioStatus::Status FetchFirst(bool) override { return Take(m_walk.Fetch(IndexWalk::Seek::First, {})); }
    kvioStatus::Status FetchNext(bool) override { return Take(m_walk.Next()); }
    kvioStatus::Status FetchEQ(bool) override { return Take(m_walk.Fetch(IndexWalk::Seek::EQ, KeyOf())); }
    kvioStatus::Status FetchGE(bool) override { return Take(m_walk.Fetch(IndexWalk::Seek::GE, KeyOf())); }
    kvioStatus::Status FetchGT(bool) override { return Take(m_walk.Fetch(IndexWalk::Seek::GT, KeyOf())); }

    kvAlpha GetAccount() override { return m_has ? m_account : std::string(); }
    unsigned short GetAccountType() override { return m_has ? m_type : 0; }
    kvAlpha GetTitle() override { return m_has ? m_title : std::string(); }

private:
    // Length goes before text to match the walk's order "klen, key": 99 becomes {2, "99"} and
    // sorts before 100.
    Key KeyOf() const { return {static_cast<std::int64_t>(m_key.size()), m_key}; }

    kvioStatus::Status Take(kvioStatus::Status status) {
        m_has = status == kvioStatus::OK;
        if (m_has) {
            const auto& row = m_walk.Row();
            m_account = row.Text(0);
            m_title = row.Text(1);
            m_type = static_cast<unsigned short>(row.Int(2));
        }
        return status;
    }

    IndexWalk m_walk;
    std::string m_key;
    bool m_has = false;
    std::string m_account, m_title;
    unsigned short m_type = 0;
};

} // namespace

kvpoIObject* new_base_account_cursor() {
    return static_cast<glpoIBaseAccountCursor*>(new BaseAccountCursorObject);
}

} // namespace ledgcore
