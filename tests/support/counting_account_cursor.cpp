/*
 * Puts a counting wrapper in place of the ledger module's account cursor, so that a test can see
 * which accounts were read and can force failures. CountingGlModule registers the module's
 * function table with one factory swapped, and that factory hands out wrappers around real
 * cursors. Every fetch on a wrapper passes through Count, which records it in the single
 * AccountReads that account_reads() returns. All wrappers share that record, and constructing a
 * CountingGlModule clears it, so limits and failures must be set after the module is constructed.
 */
#include "tests/support/counting_account_cursor.h"

#include <stdexcept>

#include "ledgcore/module_objects.h"
#include "platform/core/plugin_registry.h"
#include "platform/core/text.h"
#include "platform/ledgcore_api.h"

namespace testsupport {

namespace {

// Wraps one of the module's account cursors and counts its fetches.
class CountingAccountCursor final : public glpoIAccountCursor {
public:
    // The real cursor comes straight from ledgcore, not through the plugin registry, where the
    // same factory name leads back to this wrapper. m_root is kept for the release and m_inner for
    // the cursor calls; both belong to one wrapped object.
    CountingAccountCursor() : m_root(ledgcore::new_account_cursor()) {
        void* out = nullptr;
        m_root->GetInterface(kvpoInterfaceID("GL", glpoInterface::kAccountCursor), &out);
        m_inner = static_cast<glpoIAccountCursor*>(out);
    }
    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        // Each branch casts to the exact interface before the pointer becomes void*, because the
        // caller casts it back from void* to that same type.
        if (id == kvpoInterfaceID("KV", 1)) {
            *out = static_cast<kvpoIObject*>(this);
            return true;
        }
        if (id == kvpoInterfaceID("GL", glpoInterface::kAccountCursor)) {
            *out = static_cast<glpoIAccountCursor*>(this);
            return true;
        }
        *out = nullptr;
        return false;
    }
    // No references are counted: a single Release ends both objects, however many interfaces were
    // asked for. Only m_root is released, as m_inner came from it.
    void Release() override {
        m_root->Release();
        delete this;
    }
    kvioStatus::Status Open(kvAlpha key, const kvioDataFile* file) override {
        return m_inner->Open(key, file);
    }
    // The inner fetch runs before Count, as its argument, so the cursor has already moved when
    // Count looks at the account.
    kvioStatus::Status FetchFirst(bool b) override { return Count(m_inner->FetchFirst(b)); }
    kvioStatus::Status FetchNext(bool b) override { return Count(m_inner->FetchNext(b)); }
    kvioStatus::Status FetchEQ(bool b) override { return Count(m_inner->FetchEQ(b)); }
    kvioStatus::Status FetchGE(bool b) override { return Count(m_inner->FetchGE(b)); }
    kvioStatus::Status FetchGT(bool b) override { return Count(m_inner->FetchGT(b)); }
    void SetAccount(const kvAlpha& account) override { m_inner->SetAccount(account); }
    bool IsCreditAcct() override { return m_inner->IsCreditAcct(); }
    kvAlpha GetAccount() override { return m_inner->GetAccount(); }
    unsigned short GetAccountType() override { return m_inner->GetAccountType(); }
    kvAlpha GetTitle() override { return m_inner->GetTitle(); }
    kvAlpha GetOwnerAcct() override { return m_inner->GetOwnerAcct(); }

// The amount getters forward without counting; only fetches count as reads.
#define COUNTING_AMOUNT(Name)                                                                                \
    kvCurrency Name() override {                                                                             \
        return m_inner->Name();                                                                              \
    }
#define COUNTING_AMOUNT_ARG(Name)                                                                            \
    kvCurrency Name(unsigned short n) override {                                                             \
        return m_inner->Name(n);                                                                             \
    }
    COUNTING_AMOUNT(GetAccrCurrentBalance)
    COUNTING_AMOUNT(GetAccrFutureBalance)
    COUNTING_AMOUNT(GetAccrBalance1YrAgo)
    COUNTING_AMOUNT_ARG(GetAccrEndBalanceXYrsAgo)
    COUNTING_AMOUNT(GetAccrPriorYrAdjustment)
    COUNTING_AMOUNT(GetAccrYTDNet)
    COUNTING_AMOUNT(GetAccrYTDNet1YrAgo)
    COUNTING_AMOUNT_ARG(GetAccrFutureAct)
    COUNTING_AMOUNT_ARG(GetAccrAct)
    COUNTING_AMOUNT(GetAccrDebitYTD)
    COUNTING_AMOUNT(GetAccrDebitYTD1YrAgo)
    COUNTING_AMOUNT(GetAccrDebitEnd1YrAgo)
    COUNTING_AMOUNT_ARG(GetAccrFutureDebitAct)
    COUNTING_AMOUNT_ARG(GetAccrDebitAct)
    COUNTING_AMOUNT(GetCashCurrentBalance)
    COUNTING_AMOUNT(GetCashFutureBalance)
    COUNTING_AMOUNT(GetCashBalance1YrAgo)
    COUNTING_AMOUNT_ARG(GetCashEndBalanceXYrsAgo)
    COUNTING_AMOUNT(GetCashPriorYrAdjustment)
    COUNTING_AMOUNT(GetCashYTDNet)
    COUNTING_AMOUNT(GetCashYTDNet1YrAgo)
    COUNTING_AMOUNT_ARG(GetCashFutureAct)
    COUNTING_AMOUNT_ARG(GetCashAct)
    COUNTING_AMOUNT(GetCashDebitYTD)
    COUNTING_AMOUNT(GetCashDebitYTD1YrAgo)
    COUNTING_AMOUNT(GetCashDebitEnd1YrAgo)
    COUNTING_AMOUNT_ARG(GetCashFutureDebitAct)
    COUNTING_AMOUNT_ARG(GetCashDebitAct)
#undef COUNTING_AMOUNT
#undef COUNTING_AMOUNT_ARG

private:
    // Turns the result of a fetch into the one the caller sees. With a cap of 3 the fourth fetch
    // throws, which ends a walk that would otherwise loop. Fetches that find nothing count towards
    // the cap too, but not towards any account.
    kvioStatus::Status Count(kvioStatus::Status status) {
        AccountReads& reads = account_reads();
        if (++reads.fetches > reads.cap) {
            throw std::runtime_error("the account walk exceeded its fetch cap");
        }
        if (status != kvioStatus::OK) {
            return status;
        }
        const std::string account = platform::toUpper(m_inner->GetAccount().Text());
        // An empty failAt turns the forced failure off. A match reports IO_ERROR although the
        // inner fetch succeeded, and the account is not counted as read.
        if (!reads.failAt.empty() && platform::equalsNoCase(account, reads.failAt)) {
            return kvioStatus::IO_ERROR;
        }
        ++reads.read[account];
        return status;
    }

    kvpoIObject* m_root;
    glpoIAccountCursor* m_inner = nullptr;
};

// Stored in the table as an untyped pointer, so the compiler cannot check that its signature
// matches the factory it replaces.
kvpoIObject* counting_account_cursor() {
    return static_cast<glpoIAccountCursor*>(new CountingAccountCursor());
}

} // namespace

// Keys are stored in upper case, so "10a" finds the count of "10A"; an account never read gives 0
// and adds no entry.
int AccountReads::Reads(const std::string& account) const {
    auto it = read.find(platform::toUpper(account));
    return it == read.end() ? 0 : it->second;
}

AccountReads& account_reads() {
    static AccountReads reads;
    return reads;
}

// Works on a copy of the table, and the other factories stay the module's own.
CountingGlModule::CountingGlModule() {
    platform::PluginFunctionTable table = ledgcore::factory_table();
    for (auto& [name, function] : table) {
        if (name == ledgcore::kNewAccountCursor) {
            function = reinterpret_cast<void*>(&counting_account_cursor);
        }
    }
    platform::xdll_register_module(ledgcore::kModuleName, std::move(table));
    account_reads() = AccountReads{};
}

// The counts are left alone, so they can still be read after the module is gone.
CountingGlModule::~CountingGlModule() {
    platform::xdll_unregister_module(ledgcore::kModuleName);
}

} // namespace testsupport
