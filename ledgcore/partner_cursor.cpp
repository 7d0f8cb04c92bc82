/*
 * Walks the partner table in number order and gives out one row at a time. Open stores the key and
 * attaches the store but reads no row, so a fetch must follow before the getters have data. Each
 * fetch passes its status through Take, which copies the row into the object, and the getters
 * answer from that copy.
 */
#include "ledgcore/ledger_access.h"
#include "ledgcore/module_objects.h"
#include "ledgcore/plugin_object.h"

#include "platform/kvio/kvio_data_file.h"

#include <array>

namespace ledgcore {

namespace {

// GL partners in number order.
class PartnerCursorObject final : public PluginObject<glpoIPartnerCursor> {
public:
    PartnerCursorObject()
        : PluginObject(glpoInterface::kPartnerCursor),
          m_walk("SELECT number, name, address1, address2, city, state, zip, federal_id FROM partner WHERE 1",
                 "number", 1) {}

    // The key given here serves FetchEQ, FetchGE and FetchGT until the next Open; FetchFirst and
    // FetchNext don't use it. Clearing m_has hides a row left from an earlier Open.
    kvioStatus::Status Open(kvNum<long> partner, const kvioDataFile* file) override {
        m_key = partner.Value();
        m_has = false;
        m_walk.Attach(store_of(file, "a partner cursor"));
        return m_walk.Attached() ? kvioStatus::OK : kvioStatus::IO_ERROR;
    }

    kvioStatus::Status FetchFirst(bool) override { return Take(m_walk.Fetch(IndexWalk::Seek::First, {})); }
    kvioStatus::Status FetchNext(bool) override { return Take(m_walk.Next()); }
    kvioStatus::Status FetchEQ(bool) override { return Take(m_walk.Fetch(IndexWalk::Seek::EQ, {m_key})); }
    kvioStatus::Status FetchGE(bool) override { return Take(m_walk.Fetch(IndexWalk::Seek::GE, {m_key})); }
    kvioStatus::Status FetchGT(bool) override { return Take(m_walk.Fetch(IndexWalk::Seek::GT, {m_key})); }

    kvNum<long> GetPartnerNumber() override { return m_has ? m_number : 0L; }
    kvAlpha GetName() override { return Field(0); }
    kvAlpha GetAddress1() override { return Field(1); }
    kvAlpha GetAddress2() override { return Field(2); }
    kvAlpha GetCity() override { return Field(3); }
    kvAlpha GetState() override { return Field(4); }
    kvAlpha GetZip() override { return Field(5); }
    kvAlpha GetFederalID() override { return Field(6); }

private:
    kvAlpha Field(int index) const {
        return m_has ? m_fields[static_cast<std::size_t>(index)] : std::string();
    }

    // After a failed fetch the old text stays in m_fields, but with m_has false the getters answer
    // 0 or an empty string.
    kvioStatus::Status Take(kvioStatus::Status status) {
        m_has = status == kvioStatus::OK;
        if (m_has) {
            const auto& row = m_walk.Row();
            m_number = static_cast<long>(row.Int(0));
            for (int i = 0; i < 7; ++i) {
                // Column 0 is the number, so text field i comes from column i + 1: the city is
                // field 3, column 4.
                m_fields[static_cast<std::size_t>(i)] = row.Text(i + 1);
            }
        }
        return status;
    }

    IndexWalk m_walk;
    std::int64_t m_key = 0;
    bool m_has = false;
    long m_number = 0;
    std::array<std::string, 7> m_fields;
};

} // namespace

kvpoIObject* new_partner_cursor() {
    return static_cast<glpoIPartnerCursor*>(new PartnerCursorObject);
}

} // namespace ledgcore
