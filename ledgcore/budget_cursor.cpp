#include "ledgcore/ledger_access.h"
#include "ledgcore/module_objects.h"
#include "ledgcore/plugin_object.h"

#include "platform/kvio/kvio_data_file.h"

#include <array>

namespace ledgcore {

namespace {

// Budget records keyed by (fiscal year, budget type, account); amounts per period and basis.
class BudgetCursorObject final : public PluginObject<glpoIBudgetCursor> {
public:
    BudgetCursorObject()
        : PluginObject(glpoInterface::kBudgetCursor),
          m_walk("SELECT fiscal_year, budget_type, account, amounts FROM budget WHERE 1",
                 "fiscal_year, budget_type, klen, account", 4) {}

    kvioStatus::Status Open(const kvioDataFile* file) override {
        m_has = false;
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
        return Take(m_walk.Fetch(IndexWalk::Seek::First, {}), false);
    }
    kvioStatus::Status FetchNext(bool) override { return Take(m_walk.Next(), false); }
    kvioStatus::Status FetchEQ(bool) override {
        return Take(m_walk.Fetch(IndexWalk::Seek::EQ, KeyOf()), true);
    }
    kvioStatus::Status FetchGE(bool) override {
        return Take(m_walk.Fetch(IndexWalk::Seek::GE, KeyOf()), false);
    }
    kvioStatus::Status FetchGT(bool) override {
        return Take(m_walk.Fetch(IndexWalk::Seek::GT, KeyOf()), false);
    }

    kvCurrency GetAccrAnnualAmount() override { return Annual(0); }
    kvCurrency GetAccrPeriodBudget(unsigned short period) override { return Period(0, period); }
    kvCurrency GetCashAnnualAmount() override { return Annual(1); }
    kvCurrency GetCashPeriodBudget(unsigned short period) override { return Period(1, period); }

private:
    Key KeyOf() const {
        return {static_cast<std::int64_t>(m_year), static_cast<std::int64_t>(m_type),
                static_cast<std::int64_t>(m_account.size()), m_account};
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
    std::array<std::int64_t, 26> m_amounts{};
};

} // namespace

kvpoIObject* new_budget_cursor() {
    return static_cast<glpoIBudgetCursor*>(new BudgetCursorObject);
}

} // namespace ledgcore
