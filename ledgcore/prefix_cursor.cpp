/*
 * Walks the prefix rows of one level and checks for each row whether it may be shown. A fetch
 * first asks LevelExists, then moves the index walk, then lets Take call prefix_check and fill the
 * fields that the getters read. The store is kept beside the walk because that check needs it for
 * each row. Open must come before the first fetch; SetPrefix can then change the key without
 * reopening.
 */
#include "ledgcore/ledger_access.h"
#include "ledgcore/module_objects.h"
#include "ledgcore/plugin_object.h"

#include "platform/core/account_key.h"
#include "platform/kvio/kvio_data_file.h"

#include <array>

namespace ledgcore {

namespace {

// The prefixes of one level: A keys, AB keys or ABC keys. A level the company's key lacks is an
// empty walk. A prefix the operator may not see answers 23 and shows its key only.
class PrefixCursorObject final : public PluginObject<glpoIPrefixCursor> {
public:
    // The levels have consecutive interface numbers, so level 2 answers to kPrefixACursor + 1, and
    // the SQL condition limits the walk to rows of the same level.
    explicit PrefixCursorObject(int level)
        : PluginObject(static_cast<short>(glpoInterface::kPrefixACursor + level - 1)), m_level(level),
          m_walk("SELECT key, description, address1, address2, city, state, zip FROM prefix WHERE level = " +
                     std::to_string(level),
                 "klen, key", 2) {}

    kvioStatus::Status Open(kvAlpha key, const kvioDataFile* file) override {
        m_key = key.Text();
        m_has = false;
        m_store = store_of(file, "a prefix cursor");
        m_walk.Attach(m_store);
        return m_walk.Attached() ? kvioStatus::OK : kvioStatus::IO_ERROR;
    }
    // Changes only the key for later keyed fetches; the current row and what the getters answer
    // stay as they are.
    void SetPrefix(const kvAlpha& prefix) override { m_key = prefix.Text(); }

    kvioStatus::Status FetchFirst(bool) override { return Fetch(IndexWalk::Seek::First); }
    kvioStatus::Status FetchNext(bool) override {
        if (!LevelExists()) {
            return Empty();
        }
        return Take(m_walk.Next());
    }
    kvioStatus::Status FetchEQ(bool) override { return Fetch(IndexWalk::Seek::EQ); }
    kvioStatus::Status FetchGE(bool) override { return Fetch(IndexWalk::Seek::GE); }
    kvioStatus::Status FetchGT(bool) override { return Fetch(IndexWalk::Seek::GT); }

    kvAlpha GetPrefix() override { return m_has ? m_prefix : std::string(); }
    kvAlpha GetDescription() override { return Field(0); }
    kvAlpha GetAddress1() override { return Field(1); }
    kvAlpha GetAddress2() override { return Field(2); }
    kvAlpha GetCity() override { return Field(3); }
    kvAlpha GetState() override { return Field(4); }
    kvAlpha GetZip() override { return Field(5); }

private:
    bool LevelExists() const { return xk_num_sections(kGLAccountKey) >= m_level; }

    // An unattached walk is reported as an I/O failure, so that a cursor without a store is not
    // taken for an empty level.
    kvioStatus::Status Empty() {
        m_has = false;
        return m_walk.Attached() ? kvioStatus::AT_END : io_failure(nullptr, "the prefixes");
    }

    kvioStatus::Status Fetch(IndexWalk::Seek seek) {
        if (!LevelExists()) {
            // An exact lookup on a missing level is NOT_FOUND, while First, GE and GT answer
            // AT_END through Empty.
            if (seek == IndexWalk::Seek::EQ && m_walk.Attached()) {
                m_has = false;
                return kvioStatus::NOT_FOUND;
            }
            return Empty();
        }
        // The size goes first to match the walk's order "klen, key": a shorter key comes before a
        // longer one, so "9" precedes "10".
        return Take(m_walk.Fetch(seek, {static_cast<std::int64_t>(m_key.size()), m_key}));
    }

    kvAlpha Field(int index) const {
        return m_has && !m_refused ? m_fields[static_cast<std::size_t>(index)] : std::string();
    }

    kvioStatus::Status Take(kvioStatus::Status status) {
        m_has = status == kvioStatus::OK;
        if (!m_has) {
            return status;
        }
        const auto& row = m_walk.Row();
        m_prefix = row.Text(0);
        const RecordVerdict verdict = prefix_check(m_store, m_level, m_prefix);
        // When the rights can't be read the row is dropped, key included. A refused row keeps
        // m_has true instead, so GetPrefix still answers while Field returns empty text.
        if (verdict == RecordVerdict::Unreadable) {
            m_has = false;
            return rights_failure(m_store.get());
        }
        m_refused = verdict == RecordVerdict::Refused;
        for (int i = 0; i < 6; ++i) {
            m_fields[static_cast<std::size_t>(i)] = m_refused ? std::string() : row.Text(i + 1);
        }
        return m_refused ? kvioStatus::REFUSED : kvioStatus::OK;
    }

    int m_level;
    std::shared_ptr<platform::SqliteDb> m_store;
    IndexWalk m_walk;
    std::string m_key;
    bool m_has = false;
    bool m_refused = false;
    std::string m_prefix;
    std::array<std::string, 6> m_fields;
};

} // namespace

kvpoIObject* new_prefix_cursor(int level) {
    return static_cast<glpoIPrefixCursor*>(new PrefixCursorObject(level));
}

} // namespace ledgcore
