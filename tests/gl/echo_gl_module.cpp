/*
 * Stands in for the GL module with account and budget objects whose amounts encode the question
 * asked. Constructing a Module clears the shared state and registers two factories by name; code
 * under test then creates cursors through them. Amount getters go through single or slot_read,
 * which note the read in g_state and return a number built from a base and a position. Tests
 * compare the returned amounts and the noted reads, and can steer the account type and the budget
 * lookup through state().
 */
#include "echo_gl_module.h"

#include <iterator>

#include "platform/core/plugin_registry.h"
#include "platform/ledgcore_api.h"

namespace echo_gl {

namespace {

// Shared by every cursor and budget object, so reads from several objects end up in one list in
// the order they were made.
State g_state;

// Compares the text and not the pointers. A name that is not listed gives -1, which single_amount
// turns into 799999 or 899999, just below the range of the listed names.
int single_index(const char* name) {
    for (size_t i = 0; i < std::size(kSingleAmounts); ++i) {
        if (std::string(kSingleAmounts[i]) == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Amounts are held in hundredths: 10004 units become 1000400. The callers pass whole units, so the
// cast cuts nothing off.
kvCurrency units(double value) {
    return kvCurrency::FromHundredths(static_cast<std::int64_t>(value * 100));
}

// The note and the amount come from the same name: for cash and YTDNet, the fifth in the list, it
// notes CashYTDNet and returns 900004.
kvCurrency single(bool cash, const char* name) {
    g_state.reads.push_back(std::string(cash ? "Cash" : "Accr") + name);
    return units(single_amount(cash, name));
}

// The slot is not checked, so a wrong one shows up in both the note and the amount: AccrAct with
// slot 4 notes AccrAct(4) and returns 10004. The activity bases lie 10000 apart, which keeps the
// answers distinct for slots below that.
kvCurrency slot_read(const char* what, double base, unsigned short slot) {
    g_state.reads.push_back(std::string(what) + "(" + std::to_string(slot) + ")");
    return units(base + slot);
}

// Every fetch succeeds and no account is remembered, so amounts depend on the getter and its
// argument alone. It reports a debit account.
class Cursor : public glpoIAccountCursor {
public:
    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        *out = id == kvpoInterfaceID("GL", glpoInterface::kAccountCursor)
                   ? static_cast<glpoIAccountCursor*>(this)
                   : nullptr;
        return *out != nullptr;
    }
    // Requires an object made with new, as the factory below does.
    void Release() override { delete this; }
    kvioStatus::Status FetchFirst(bool) override { return kvioStatus::OK; }
    kvioStatus::Status FetchNext(bool) override { return kvioStatus::OK; }
    kvioStatus::Status FetchEQ(bool) override { return kvioStatus::OK; }
    kvioStatus::Status FetchGE(bool) override { return kvioStatus::OK; }
    kvioStatus::Status FetchGT(bool) override { return kvioStatus::OK; }
    kvioStatus::Status Open(kvAlpha, const kvioDataFile*) override { return kvioStatus::OK; }
    void SetAccount(const kvAlpha&) override {}
    bool IsCreditAcct() override { return false; }
    kvAlpha GetAccount() override { return kvAlpha("ACCOUNT"); }
    // Read from the shared state at each call, so a test can change the type even after the cursor
    // was created.
    unsigned short GetAccountType() override { return g_state.account_type; }
    kvAlpha GetTitle() override { return kvAlpha(""); }
    kvAlpha GetOwnerAcct() override { return kvAlpha(""); }

    kvCurrency GetAccrCurrentBalance() override { return single(false, "CurrentBalance"); }
    kvCurrency GetAccrFutureBalance() override { return single(false, "FutureBalance"); }
    kvCurrency GetAccrBalance1YrAgo() override { return single(false, "Balance1YrAgo"); }
    // Asked for one year ago this returns 600001, while GetAccrBalance1YrAgo returns 800002, so a
    // test can tell which of the two ways was taken.
    kvCurrency GetAccrEndBalanceXYrsAgo(unsigned short n) override {
        return slot_read("AccrEndBalance", 600000, n);
    }
    kvCurrency GetAccrPriorYrAdjustment() override { return single(false, "PriorYrAdjustment"); }
    kvCurrency GetAccrYTDNet() override { return single(false, "YTDNet"); }
    kvCurrency GetAccrYTDNet1YrAgo() override { return single(false, "YTDNet1YrAgo"); }
    kvCurrency GetAccrFutureAct(unsigned short n) override { return slot_read("AccrFutureAct", 50000, n); }
    kvCurrency GetAccrAct(unsigned short s) override { return slot_read("AccrAct", 10000, s); }
    kvCurrency GetAccrDebitYTD() override { return single(false, "DebitYTD"); }
    kvCurrency GetAccrDebitYTD1YrAgo() override { return single(false, "DebitYTD1YrAgo"); }
    kvCurrency GetAccrDebitEnd1YrAgo() override { return single(false, "DebitEnd1YrAgo"); }
    kvCurrency GetAccrFutureDebitAct(unsigned short n) override {
        return slot_read("AccrFutureDebitAct", 60000, n);
    }
    kvCurrency GetAccrDebitAct(unsigned short s) override { return slot_read("AccrDebitAct", 20000, s); }

    kvCurrency GetCashCurrentBalance() override { return single(true, "CurrentBalance"); }
    kvCurrency GetCashFutureBalance() override { return single(true, "FutureBalance"); }
    kvCurrency GetCashBalance1YrAgo() override { return single(true, "Balance1YrAgo"); }
    kvCurrency GetCashEndBalanceXYrsAgo(unsigned short n) override {
        return slot_read("CashEndBalance", 700000, n);
    }
    kvCurrency GetCashPriorYrAdjustment() override { return single(true, "PriorYrAdjustment"); }
    kvCurrency GetCashYTDNet() override { return single(true, "YTDNet"); }
    kvCurrency GetCashYTDNet1YrAgo() override { return single(true, "YTDNet1YrAgo"); }
    kvCurrency GetCashFutureAct(unsigned short n) override { return slot_read("CashFutureAct", 70000, n); }
    kvCurrency GetCashAct(unsigned short s) override { return slot_read("CashAct", 30000, s); }
    kvCurrency GetCashDebitYTD() override { return single(true, "DebitYTD"); }
    kvCurrency GetCashDebitYTD1YrAgo() override { return single(true, "DebitYTD1YrAgo"); }
    kvCurrency GetCashDebitEnd1YrAgo() override { return single(true, "DebitEnd1YrAgo"); }
    kvCurrency GetCashFutureDebitAct(unsigned short n) override {
        return slot_read("CashFutureDebitAct", 80000, n);
    }
    kvCurrency GetCashDebitAct(unsigned short s) override { return slot_read("CashDebitAct", 40000, s); }
};

// The counterpart for budgets. Amounts do not depend on the record key, which is just noted.
class Budget : public glpoIBudgetCursor {
public:
    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        *out = id == kvpoInterfaceID("GL", glpoInterface::kBudgetCursor)
                   ? static_cast<glpoIBudgetCursor*>(this)
                   : nullptr;
        return *out != nullptr;
    }
    void Release() override { delete this; }
    kvioStatus::Status FetchFirst(bool) override { return kvioStatus::OK; }
    kvioStatus::Status FetchNext(bool) override { return kvioStatus::OK; }
    kvioStatus::Status FetchEQ(bool) override {
        // The one fetch that can fail: clearing budget_found lets a test see what happens without
        // a budget record.
        return g_state.budget_found ? kvioStatus::OK : kvioStatus::NOT_FOUND;
    }
    kvioStatus::Status FetchGE(bool) override { return kvioStatus::OK; }
    kvioStatus::Status FetchGT(bool) override { return kvioStatus::OK; }
    kvioStatus::Status Open(const kvioDataFile*) override { return kvioStatus::OK; }
    // Unlike the period budgets, annual amounts are not noted; a test recognises them by the
    // value.
    kvCurrency GetAccrAnnualAmount() override { return units(1100); }
    kvCurrency GetAccrPeriodBudget(unsigned short p) override { return slot_read("AccrBudget", 1000, p); }
    kvCurrency GetCashAnnualAmount() override { return units(2100); }
    kvCurrency GetCashPeriodBudget(unsigned short p) override { return slot_read("CashBudget", 2000, p); }
    void SetBudgetRecordKey(kvNum<short> year, unsigned short type, const kvAlpha& account) override {
        g_state.reads.push_back("Budget(" + std::to_string(static_cast<short>(year)) + "," +
                                std::to_string(type) + "," + account.Text() + ")");
    }
};

extern "C" kvpoIObject* echo_new_account_cursor() {
    return new Cursor;
}
extern "C" kvpoIObject* echo_new_budget_cursor() {
    return new Budget;
}

} // namespace

// Public so that tests can work out the expected amount with the same formula the cursor uses.
double single_amount(bool cash, const char* name) {
    return (cash ? 900000 : 800000) + single_index(name);
}

State& state() {
    return g_state;
}

Module::Module() {
    // Done before registering, so each Module starts with no reads, account type 1 and budgets
    // found.
    g_state = State{};
    platform::xdll_register_module(
        "LEDGCORE", {{"_gl_new_account_cursor", reinterpret_cast<void*>(&echo_new_account_cursor)},
                     {"_gl_new_budget_cursor", reinterpret_cast<void*>(&echo_new_budget_cursor)}});
}

Module::~Module() {
    // The state is left alone, so the reads can still be examined until the next Module is built.
    platform::xdll_unregister_module("LEDGCORE");
}

} // namespace echo_gl
