/*
 * Answers questions about one fiscal entity's periods, identification and partner shares from
 * memory. Open finds the store, works out the entity's key from the account key and the company's
 * fiscal level, and has Load read everything at once; the getters then need no database. The date
 * methods scan a calendar held in year and period order and depend on that order. A failed Open
 * leaves the object empty, as it was before its first Open.
 */
#include "ledgcore/ledger_access.h"
#include "ledgcore/module_objects.h"
#include "ledgcore/plugin_object.h"

#include "platform/core/account_key.h"
#include "platform/kvio/kvio_data_file.h"

#include <vector>

namespace ledgcore {

namespace {

struct CalendarPeriod {
    int year = 0;
    int period = 0;
    kvDate begin;
    kvDate end;
};

// The share keeps the stored integer; GetPartnerShare converts it to double without scaling.
struct PartnerEntry {
    long partner = 0;
    std::int64_t share = 0;
    std::string text;
};

// One fiscal entity (the company, or a prefix combination at the company's fiscal level): its
// calendar, current position, identification and partner shares, read in full by Open.
class FiscalEntityObject final : public glpoIFiscalEntity {
public:
    // The result travels as void*, so each cast must pick the very base the id asks for; a pointer
    // to another base could have a different address. An unknown id gives null and false.
    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        if (!out) {
            return false;
        }
        if (id == root_interface()) {
            *out = static_cast<kvpoIObject*>(this);
        } else if (id == kvpoInterfaceID("GL", glpoInterface::kFiscalEntityInfo)) {
            *out = static_cast<glpoIFiscalEntityInfo*>(this);
        } else if (id == kvpoInterfaceID("GL", glpoInterface::kFiscalEntity)) {
            *out = static_cast<glpoIFiscalEntity*>(this);
        } else {
            *out = nullptr;
            return false;
        }
        return true;
    }
    // No references are counted: all interfaces obtained from the object end with this one call.
    // The object must have been created with new.
    void Release() override { delete this; }

    bool Open(unsigned short fileNumber, const std::string& key, int) override {
        // Clearing first means that a failed second Open cannot leave the previous entity's
        // figures behind.
        Reset();
        auto db = store_of(xio_find_file(static_cast<short>(fileNumber)), "a fiscal entity");
        if (!db) {
            return false;
        }
        // Stays 1 when gl_control has no row with id 1. A query that could not be prepared or
        // broke off is a failure instead, reported below.
        int level = 1;
        auto control = db->Prepare("SELECT fiscal_level FROM gl_control WHERE id = 1");
        if (control.Valid() && control.Row()) {
            level = static_cast<int>(control.Int(0));
        }
        if (!control.Valid() || control.Failed()) {
            io_failure(db.get(), "the control data");
            return false;
        }
        // Stays empty at level 1 or for an empty key, and Load then looks for the row with an
        // empty key.
        std::string entity;
        if (level > 1 && !key.empty()) {
            // The first level-1 prefix sections of the key name the entity; all must be there.
            const std::string unformatted = xk_unformat_field(kGLAccountKey, 0, key);
            // At level 3, sections "01" and "200" join to "01200". No more than three sections are
            // used, however high the level.
            for (short section = 1; section < level && section <= 3; ++section) {
                const std::string part = xk_get_section(kGLAccountKey, section, unformatted);
                if (part.empty()) {
                    return false;
                }
                entity += part;
            }
        }
        if (!Load(*db, entity)) {
            return false;
        }
        // Set only once Load has succeeded, so GetLevel answers 0 while nothing is open.
        m_level = static_cast<unsigned short>(level);
        return true;
    }

    // Answers 0 with an empty end date when no period holds the date.
    short GetPeriodOfDate(const kvDate& date, kvDate& periodEnd) override {
        periodEnd = kvDate();
        const CalendarPeriod* p = Containing(date);
        if (!p) {
            return 0;
        }
        periodEnd = p->end;
        return static_cast<short>(p->period);
    }
    bool GetFiscalYearEnd(const kvDate& date, kvDate& out) override { return YearBound(date, out, true); }
    bool GetFiscalYearBegin(const kvDate& date, kvDate& out) override { return YearBound(date, out, false); }
    kvDate GetPeriodEndDate() override {
        const CalendarPeriod* p = Find(m_currentYear, m_currentPeriod);
        return p ? p->end : kvDate();
    }
    // Keeps the last match, which is the year's final period because the calendar is in order; in
    // a year with a period 13 that is period 13.
    kvDate GetFiscalYearDate() override {
        const CalendarPeriod* last = nullptr;
        for (const CalendarPeriod& p : m_calendar) {
            if (p.year == m_currentYear) {
                last = &p;
            }
        }
        return last ? last->end : kvDate();
    }
    unsigned short GetLevel() override { return m_level; }
    short HasPeriod13() override { return m_opened && m_period13 ? 1 : 0; }
    // The date may be any day of a period, not just its last. The shift counts calendar entries
    // and crosses years: from index 11, n = 1 gives index 12, the next year's first period if
    // years have twelve. Leaving the calendar at either end answers false with an empty date.
    bool ShiftPeriodEndDate(const kvDate& periodEnd, short n, kvDate& out) override {
        out = kvDate();
        const CalendarPeriod* p = Containing(periodEnd);
        if (!p) {
            return false;
        }
        // Signed arithmetic lets a backward shift go below zero, where the next test catches it.
        // The pointer difference is valid because Containing points into this same vector.
        const long index = static_cast<long>(p - m_calendar.data()) + n;
        if (index < 0 || index >= static_cast<long>(m_calendar.size())) {
            return false;
        }
        out = m_calendar[static_cast<std::size_t>(index)].end;
        return true;
    }

    std::string GetFederalID() override { return m_federalId; }
    std::string GetOtherID() override { return m_otherId; }
    unsigned short GetPartnerCount() override { return static_cast<unsigned short>(m_partners.size()); }
    bool GetPartnerShare(unsigned short index, long& partner, double& share, std::string& text) override {
        // Partners count from 1 to GetPartnerCount. Index 0 must be refused before the subtraction
        // below, which would wrap around.
        if (index < 1 || index > m_partners.size()) {
            partner = 0;
            share = 0;
            text.clear();
            return false;
        }
        const PartnerEntry& entry = m_partners[index - 1u];
        partner = entry.partner;
        share = static_cast<double>(entry.share);
        text = entry.text;
        return true;
    }

private:
    void Reset() {
        m_opened = false;
        m_level = 0;
        m_calendar.clear();
        m_partners.clear();
        m_federalId.clear();
        m_otherId.clear();
        m_period13 = false;
        m_currentYear = 0;
        m_currentPeriod = 0;
    }

    // Reads the entity row, its periods and its partners, in that order. m_opened is set last, so
    // it is true only when all three were read whole.
    bool Load(platform::SqliteDb& db, const std::string& entity) {
        auto row = db.Prepare("SELECT federal_id, other_id, has_period13, current_year, current_period "
                              "FROM fiscal_entity WHERE key = ?");
        if (!row.Valid()) {
            return Fail(db, "the fiscal entities");
        }
        row.Bind(1, entity);
        if (!row.Row()) {
            // An entity that is not there answers false without a report; only a failed read goes
            // through Fail. No member has been filled yet, so nothing needs clearing.
            return row.Failed() ? Fail(db, "the fiscal entities") : false;
        }
        m_federalId = row.Text(0);
        m_otherId = row.Text(1);
        m_period13 = row.Int(2) != 0;
        m_currentYear = static_cast<int>(row.Int(3));
        m_currentPeriod = static_cast<int>(row.Int(4));

        // The order matters: YearBound, GetFiscalYearDate and ShiftPeriodEndDate take neighbouring
        // entries to be consecutive periods.
        auto periods = db.Prepare("SELECT fiscal_year, period, begin_date, end_date FROM fiscal_period "
                                  "WHERE entity = ? ORDER BY fiscal_year, period");
        if (!periods.Valid()) {
            return Fail(db, "the fiscal calendar");
        }
        periods.Bind(1, entity);
        while (periods.Row()) {
            auto begin = kvDate::FromIso(periods.Text(2));
            auto end = kvDate::FromIso(periods.Text(3));
            // One bad date refuses the whole entity, since a calendar lacking that period would
            // make shifts land on the wrong one.
            if (!begin || !end) {
                return Fail(db, "the fiscal calendar (a date that is not a date)");
            }
            m_calendar.push_back(CalendarPeriod{static_cast<int>(periods.Int(0)),
                                                static_cast<int>(periods.Int(1)), *begin, *end});
        }
        if (periods.Failed()) {
            return Fail(db, "the fiscal calendar");
        }

        // entry_no decides the index under which GetPartnerShare finds each partner.
        auto partners =
            db.Prepare("SELECT partner, share, text FROM entity_partner WHERE entity = ? ORDER BY entry_no");
        if (!partners.Valid()) {
            return Fail(db, "the partner shares");
        }
        partners.Bind(1, entity);
        while (partners.Row()) {
            m_partners.push_back(
                PartnerEntry{static_cast<long>(partners.Int(0)), partners.Int(1), partners.Text(2)});
        }
        if (partners.Failed()) {
            return Fail(db, "the partner shares");
        }
        m_opened = true;
        return true;
    }

    // Reports the failure, then drops whatever was half loaded. It answers false so that Load can
    // return it directly.
    bool Fail(platform::SqliteDb& db, const char* what) {
        io_failure(&db, what);
        Reset();
        return false;
    }

    const CalendarPeriod* Find(int year, int period) const {
        for (const CalendarPeriod& p : m_calendar) {
            if (p.year == year && p.period == period) {
                return &p;
            }
        }
        return nullptr;
    }

    // Both ends belong to the period, so a period's own end date finds that period. The pointer is
    // valid only until Reset clears the calendar.
    const CalendarPeriod* Containing(const kvDate& date) const {
        for (const CalendarPeriod& p : m_calendar) {
            if (!(date < p.begin) && !(p.end < date)) {
                return &p;
            }
        }
        return nullptr;
    }

    // The year is the one the period carries, not the date's own: if 15 November 2023 lies in a
    // period of fiscal year 2024, the bounds are those of 2024. The begin is the first matching
    // entry; for the end, the loop overwrites out until the year's last entry remains.
    bool YearBound(const kvDate& date, kvDate& out, bool end) const {
        out = kvDate();
        const CalendarPeriod* p = Containing(date);
        if (!p) {
            return false;
        }
        for (const CalendarPeriod& each : m_calendar) {
            if (each.year != p->year) {
                continue;
            }
            if (!end) {
                out = each.begin;
                return true;
            }
            out = each.end;
        }
        return true;
    }

    bool m_opened = false;
    unsigned short m_level = 0;
    std::vector<CalendarPeriod> m_calendar;
    std::vector<PartnerEntry> m_partners;
    std::string m_federalId, m_otherId;
    bool m_period13 = false;
    int m_currentYear = 0;
    int m_currentPeriod = 0;
};

} // namespace

// The new object is still empty; Open must succeed before its getters have anything to give.
kvpoIObject* new_fiscal_entity() {
    return static_cast<glpoIFiscalEntity*>(new FiscalEntityObject);
}

} // namespace ledgcore
