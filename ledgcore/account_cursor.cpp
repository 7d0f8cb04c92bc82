/*
 * Walks the account table and serves the found account's fields and its accrual and cash amounts.
 * Open must succeed first: it attaches the store, the record rights and the fiscal positions. The
 * fetches then pass through Take, which skips accounts the user may not see and lets Read decode
 * the row into members. The amount getters build an AmountReader over those members, and m_has
 * tells them whether there is a row to answer from.
 */
#include "ledgcore/ledger_access.h"
#include "ledgcore/ledger_schema.h"
#include "ledgcore/module_objects.h"
#include "ledgcore/plugin_object.h"

#include "platform/kvio/kvio_data_file.h"

namespace ledgcore {

namespace {

// GL accounts in key order; the record, its activity and its fiscal position are read once per
// fetch, so the amount getters read no store. The title and the owner are read from the found row
// when asked (most walks ask for neither), which stays put until the next fetch.
class AccountCursorObject final : public PluginObject<glpoIAccountCursor> {
public:
    // Read and the getters take the columns by position: 0 key, 1 title, 2 owner, 3 type, 4 credit
    // flag, 5 activity. A change to the SELECT must keep these in step.
    AccountCursorObject()
        : PluginObject(glpoInterface::kAccountCursor),
          m_walk("SELECT key, title, owner, account_type, is_credit, activity FROM account WHERE 1",
                 "klen, key", 2) {}

    kvioStatus::Status Open(kvAlpha key, const kvioDataFile* file) override {
        m_key = key.Text();
        Clear();
        m_store = store_of(file, "an account cursor");
        m_walk.Attach(m_store);
        m_verdicts.Open(m_store);
        // Checked before the positions are loaded, because that step dereferences m_store.
        if (!m_walk.Attached()) {
            return kvioStatus::IO_ERROR;
        }
        m_positionsLoaded = m_positions.Load(*m_store);
        return m_positionsLoaded ? kvioStatus::OK : kvioStatus::IO_ERROR;
    }
    void SetAccount(const kvAlpha& account) override { m_key = account.Text(); }

    // The lock flag is ignored by all five fetches.
    kvioStatus::Status FetchFirst(bool) override {
        return Take(m_walk.Fetch(IndexWalk::Seek::First, {}), false);
    }
    kvioStatus::Status FetchNext(bool) override { return Take(m_walk.Next(), false); }
    kvioStatus::Status FetchEQ(bool) override {
        // Passing true makes a refused account a miss; the other fetches move on to the next
        // account that may be seen.
        return Take(m_walk.Fetch(IndexWalk::Seek::EQ, KeyOf(m_key)), true);
    }
    kvioStatus::Status FetchGE(bool) override {
        return Take(m_walk.Fetch(IndexWalk::Seek::GE, KeyOf(m_key)), false);
    }
    kvioStatus::Status FetchGT(bool) override {
        return Take(m_walk.Fetch(IndexWalk::Seek::GT, KeyOf(m_key)), false);
    }

    bool IsCreditAcct() override { return m_has && m_credit; }
    kvAlpha GetAccount() override { return m_has ? m_account : std::string(); }
    unsigned short GetAccountType() override { return m_has ? m_type : 0; }
    kvAlpha GetTitle() override { return m_has ? m_walk.Row().Text(1) : std::string(); }
    kvAlpha GetOwnerAcct() override { return m_has ? m_walk.Row().Text(2) : std::string(); }

// Defines one getter that runs an AmountReader method on the given basis, 0 for accrual and 1 for
// cash. GetCashYTDNet, for example, becomes Amount(1, ...) calling YTDNet().
#define LEDGCORE_AMOUNT(Name, basis, call)                                                                   \
    kvCurrency Name() override {                                                                             \
        return Amount(basis, [](const AmountReader& r) { return r.call(); });                                \
    }
#define LEDGCORE_AMOUNT_ARG(Name, basis, call)                                                               \
    kvCurrency Name(unsigned short n) override {                                                             \
        return Amount(basis, [n](const AmountReader& r) { return r.call(n); });                              \
    }
    LEDGCORE_AMOUNT(GetAccrCurrentBalance, 0, CurrentBalance)
    LEDGCORE_AMOUNT(GetAccrFutureBalance, 0, FutureBalance)
    LEDGCORE_AMOUNT(GetAccrBalance1YrAgo, 0, Balance1YrAgo)
    LEDGCORE_AMOUNT_ARG(GetAccrEndBalanceXYrsAgo, 0, EndBalanceXYrsAgo)
    LEDGCORE_AMOUNT(GetAccrPriorYrAdjustment, 0, PriorYrAdjustment)
    LEDGCORE_AMOUNT(GetAccrYTDNet, 0, YTDNet)
    LEDGCORE_AMOUNT(GetAccrYTDNet1YrAgo, 0, YTDNet1YrAgo)
    LEDGCORE_AMOUNT_ARG(GetAccrFutureAct, 0, FutureAct)
    LEDGCORE_AMOUNT_ARG(GetAccrAct, 0, Act)
    LEDGCORE_AMOUNT(GetAccrDebitYTD, 0, DebitYTD)
    LEDGCORE_AMOUNT(GetAccrDebitYTD1YrAgo, 0, DebitYTD1YrAgo)
    LEDGCORE_AMOUNT(GetAccrDebitEnd1YrAgo, 0, DebitEnd1YrAgo)
    LEDGCORE_AMOUNT_ARG(GetAccrFutureDebitAct, 0, FutureDebitAct)
    LEDGCORE_AMOUNT_ARG(GetAccrDebitAct, 0, DebitAct)
    LEDGCORE_AMOUNT(GetCashCurrentBalance, 1, CurrentBalance)
    LEDGCORE_AMOUNT(GetCashFutureBalance, 1, FutureBalance)
    LEDGCORE_AMOUNT(GetCashBalance1YrAgo, 1, Balance1YrAgo)
    LEDGCORE_AMOUNT_ARG(GetCashEndBalanceXYrsAgo, 1, EndBalanceXYrsAgo)
    LEDGCORE_AMOUNT(GetCashPriorYrAdjustment, 1, PriorYrAdjustment)
    LEDGCORE_AMOUNT(GetCashYTDNet, 1, YTDNet)
    LEDGCORE_AMOUNT(GetCashYTDNet1YrAgo, 1, YTDNet1YrAgo)
    LEDGCORE_AMOUNT_ARG(GetCashFutureAct, 1, FutureAct)
    LEDGCORE_AMOUNT_ARG(GetCashAct, 1, Act)
    LEDGCORE_AMOUNT(GetCashDebitYTD, 1, DebitYTD)
    LEDGCORE_AMOUNT(GetCashDebitYTD1YrAgo, 1, DebitYTD1YrAgo)
    LEDGCORE_AMOUNT(GetCashDebitEnd1YrAgo, 1, DebitEnd1YrAgo)
    LEDGCORE_AMOUNT_ARG(GetCashFutureDebitAct, 1, FutureDebitAct)
    LEDGCORE_AMOUNT_ARG(GetCashDebitAct, 1, DebitAct)
#undef LEDGCORE_AMOUNT
#undef LEDGCORE_AMOUNT_ARG

private:
    // Mirrors the index order, length before text, so "9" (1, "9") comes before "10" (2, "10"). A
    // key built otherwise would seek to the wrong place.
    static Key KeyOf(const std::string& account) {
        return {static_cast<std::int64_t>(account.size()), account};
    }

    // Lowering the flag is enough: the other members keep old values, but the getters test m_has
    // first.
    void Clear() {
        m_has = false;
    }

    // Without a row the result is a default kvCurrency. Otherwise m_position is set, because Read
    // assigns it before it raises m_has.
    template <class F> kvCurrency Amount(int basis, F f) const {
        if (!m_has) {
            return {};
        }
        return kvCurrency::FromHundredths(f(AmountReader(m_activity, basis, m_nominal, *m_position)));
    }

    // Reads the row found; refused accounts are passed over (an exact fetch of one is a miss).
    kvioStatus::Status Take(kvioStatus::Status status, bool exact) {
        // Done before the status is looked at, so a failed or finished fetch leaves no earlier
        // account readable.
        Clear();
        if (status == kvioStatus::OK && !m_positionsLoaded) {
            return kvioStatus::IO_ERROR;
        }
        while (status == kvioStatus::OK) {
            const auto& row = m_walk.Row();
            // Into the same buffer every row: a walk makes no new string per account.
            m_account.assign(row.TextView(0));
            const RecordVerdict verdict = m_verdicts.Of(m_account);
            // A verdict that cannot be read ends the walk with an error; passing over the account
            // would make a short list look complete.
            if (verdict == RecordVerdict::Unreadable) {
                return rights_failure(m_store.get());
            }
            if (verdict == RecordVerdict::Seen) {
                return Read(row);
            }
            if (exact) {
                return kvioStatus::NOT_FOUND;
            }
            // At the end of the walk the loop stops, and that status goes back to the caller with
            // m_has still false.
            status = m_walk.Next();
        }
        return status;
    }

    kvioStatus::Status Read(const platform::SqliteStmt& row) {
        m_type = static_cast<unsigned short>(row.Int(3));
        m_credit = row.Int(4) != 0;
        // Decides whether balances start afresh each year or carry the earlier years forward.
        m_nominal = is_income_statement_type(m_type);
        int size = 0;
        const void* blob = row.Blob(5, &size);
        // A null blob of size 0 decodes as an empty activity, so such an account is still found
        // and its amounts are zero.
        if (!m_activity.Decode(blob, size)) {
            return io_failure(nullptr, "the activity of account " + m_account + " (damaged value)");
        }
        m_position = &m_positions.Of(m_account);
        // Raised last, so an account with a damaged activity does not appear as a found row.
        m_has = true;
        return kvioStatus::OK;
    }

    // Members are destroyed in reverse order, so the walk and the verdicts attached to the store
    // go before this reference to it.
    std::shared_ptr<platform::SqliteDb> m_store;
    AccountVerdicts m_verdicts;
    IndexWalk m_walk;
    EntityPositions m_positions;
    bool m_positionsLoaded = false;
    // The key for FetchEQ, FetchGE and FetchGT. Fetching does not change it, and FetchNext goes on
    // from the walk's row, not from here.
    std::string m_key;

    bool m_has = false;
    std::string m_account;
    unsigned short m_type = 0;
    bool m_credit = false;
    bool m_nominal = false;
    AccountActivity m_activity;
    const FiscalPosition* m_position = nullptr;
};

} // namespace

kvpoIObject* new_account_cursor() {
    return static_cast<glpoIAccountCursor*>(new AccountCursorObject);
}

} // namespace ledgcore
