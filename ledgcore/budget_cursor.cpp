#include "ledgcore/ledger_access.h"
#include "ledgcore/module_objects.h"
#include "ledgcore/plugin_object.h"

#include "platform/core/text.h"
#include "platform/kvio/kvio_data_file.h"

#include <array>

namespace ledgcore {

namespace {

// Budget records keyed by (fiscal year, budget type, account); amounts per period and basis.
//
// A statement asks for the budget of every account it walks, in key order. An exact fetch therefore
// keeps its walk open on the first record at or after the key it asked for, and the next exact fetch
// of a key further on steps forward from there (a few steps at most, else it seeks again) instead of
// running a new query: one step per account where budgets and accounts go together.
class BudgetCursorObject final : public PluginObject<glpoIBudgetCursor> {
public:
    BudgetCursorObject()
        : PluginObject(glpoInterface::kBudgetCursor),
          m_walk("SELECT fiscal_year, budget_type, account, amounts, klen FROM budget WHERE 1",
                 "fiscal_year, budget_type, klen, account", 4) {}

    kvioStatus::Status Open(const kvioDataFile* file) override {
        m_has = false;
        Walking();
        m_store = store_of(file, "a budget cursor");
        m_verdicts.Open(m_store);
        m_walk.Attach(m_store);
        return m_walk.Attached() ? kvioStatus::OK : kvioStatus::IO_ERROR;
    }
    void SetBudgetRecordKey(kvNum<short> year, unsigned short budgetType, const kvAlpha& account) override {
        m_year = year.Value();
        m_type = budgetType;
        m_account = account.Text();
    }

    kvioStatus::Status FetchFirst(bool) override {
        Walking();
        return Take(m_walk.Fetch(IndexWalk::Seek::First, {}), false);
    }
    kvioStatus::Status FetchNext(bool) override {
        if (m_missed) {
            // An exact fetch that found nothing leaves nothing to continue from.
            m_has = false;
            return kvioStatus::AT_END;
        }
        Walking();
        return Take(m_walk.Next(), false);
    }
    kvioStatus::Status FetchEQ(bool) override {
        Key key = KeyOf();
        // Whether the walk left by the last exact fetch serves this key: it must not lie before it.
        const bool onward = m_place != Place::None && CompareKeys(key, m_asked) >= 0;
        kvioStatus::Status status = kvioStatus::OK;
        int order = 0; // the order of the walk's record against the key, once it is on a record
        auto seek = [&] {
            status = m_walk.Fetch(IndexWalk::Seek::GE, key);
            order = status == kvioStatus::OK ? CompareRow(key) : 0;
        };
        if (!onward) {
            seek();
        } else if (m_place == Place::AtEnd) {
            status = kvioStatus::AT_END;
        } else {
            for (int step = 0; status == kvioStatus::OK && (order = CompareRow(key)) < 0; ++step) {
                if (step == kMostSteps) {
                    seek();
                    break;
                }
                status = m_walk.Next();
            }
        }
        m_place = status == kvioStatus::OK       ? Place::OnRow
                  : status == kvioStatus::AT_END ? Place::AtEnd
                                                 : Place::None;
        m_has = false;
        m_missed = true;
        if (status == kvioStatus::AT_END) {
            m_asked = std::move(key);
            return kvioStatus::NOT_FOUND;
        }
        if (status != kvioStatus::OK) {
            return status;
        }
        const bool found = order == 0;
        m_asked = std::move(key);
        if (!found) {
            return kvioStatus::NOT_FOUND;
        }
        status = Take(status, true);
        m_missed = status != kvioStatus::OK;
        return status;
    }
    kvioStatus::Status FetchGE(bool) override {
        Walking();
        return Take(m_walk.Fetch(IndexWalk::Seek::GE, KeyOf()), false);
    }
    kvioStatus::Status FetchGT(bool) override {
        Walking();
        return Take(m_walk.Fetch(IndexWalk::Seek::GT, KeyOf()), false);
    }

    kvCurrency GetAccrAnnualAmount() override { return Annual(0); }
    kvCurrency GetAccrPeriodBudget(unsigned short period) override { return Period(0, period); }
    kvCurrency GetCashAnnualAmount() override { return Annual(1); }
    kvCurrency GetCashPeriodBudget(unsigned short period) override { return Period(1, period); }

private:
    // Past this many records between two exact fetches a new seek is cheaper than stepping.
    static constexpr int kMostSteps = 16;

    Key KeyOf() const {
        return {static_cast<std::int64_t>(m_year), static_cast<std::int64_t>(m_type),
                static_cast<std::int64_t>(m_account.size()), m_account};
    }

    // Keys in the order of the store's index: year, type, key length, then the key without regard
    // to case.
    static int Compare(std::int64_t year, std::int64_t type, std::int64_t length, std::string_view account,
                       const Key& key) {
        const std::int64_t numbers[] = {year, type, length};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::int64_t other = std::get<std::int64_t>(key[i]);
            if (numbers[i] != other) {
                return numbers[i] < other ? -1 : 1;
            }
        }
        return platform::compareNoCase(account, std::get<std::string>(key[3]));
    }
    static int CompareKeys(const Key& a, const Key& b) {
        return Compare(std::get<std::int64_t>(a[0]), std::get<std::int64_t>(a[1]),
                       std::get<std::int64_t>(a[2]), std::get<std::string>(a[3]), b);
    }
    // The walk's record against `key`.
    int CompareRow(const Key& key) const {
        const auto& row = m_walk.Row();
        return Compare(row.Int(0), row.Int(1), row.Int(4), row.TextView(2), key);
    }

    // Any other fetch than an exact one walks from where it seeks.
    void Walking() {
        m_place = Place::None;
        m_missed = false;
    }

    kvCurrency Period(int basis, unsigned short period) const {
        if (!m_has || period < 1 || period > 13) {
            return {};
        }
        return kvCurrency::FromHundredths(m_amounts[static_cast<std::size_t>(basis * 13 + period - 1)]);
    }
    kvCurrency Annual(int basis) const {
        std::int64_t total = 0;
        for (unsigned short p = 1; p <= 13; ++p) {
            total += Period(basis, p).Hundredths();
        }
        return kvCurrency::FromHundredths(total);
    }

    kvioStatus::Status Take(kvioStatus::Status status, bool exact) {
        m_has = false;
        while (status == kvioStatus::OK) {
            const auto& row = m_walk.Row();
            const std::string account = row.Text(2);
            const RecordVerdict verdict = m_verdicts.Of(account);
            if (verdict == RecordVerdict::Unreadable) {
                return rights_failure(m_store.get());
            }
            if (verdict == RecordVerdict::Seen) {
                return Read(row);
            }
            if (exact) {
                return kvioStatus::NOT_FOUND;
            }
            status = m_walk.Next();
        }
        return status;
    }

    kvioStatus::Status Read(const platform::SqliteStmt& row) {
        int size = 0;
        const void* data = row.Blob(3, &size);
        if (!decode_budget_amounts(data, size, m_amounts)) {
            return io_failure(nullptr, "a budget of account " + row.Text(2) + " (damaged value)");
        }
        m_has = true;
        return kvioStatus::OK;
    }

    std::shared_ptr<platform::SqliteDb> m_store;
    AccountVerdicts m_verdicts;
    IndexWalk m_walk;
    int m_year = 0;
    unsigned short m_type = 0;
    std::string m_account;
    bool m_has = false;
    // Where the last exact fetch left the walk: on the first record at or after m_asked, past the
    // last record, or nowhere an exact fetch can continue from.
    enum class Place { None, OnRow, AtEnd };
    Place m_place = Place::None;
    Key m_asked;
    bool m_missed = false; // the last fetch was an exact one that found nothing
    std::array<std::int64_t, 26> m_amounts{};
};

} // namespace

kvpoIObject* new_budget_cursor() {
    return static_cast<glpoIBudgetCursor*>(new BudgetCursorObject);
}

} // namespace ledgcore
