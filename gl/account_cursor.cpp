/*
 * Reads the title, type and balances of a ledger account through a plug-in object. The constructor
 * creates and opens that object, SetAccount hands it the account to work on, and the destructor
 * releases it. The balance getters each pass a small lambda to Amount, which runs it on the object
 * and sends the figure through FixSign for scaling and sign. If the object could not be created,
 * every getter returns a fixed default, so callers need no check of their own.
 */
#include "gl/account_cursor.h"

#include <utility>

#include "gl/plugin_object.h"

AccountCursor::AccountCursor(kvAlpha key, const kvioDataFile* file) {
    m_account = create_gl_object<glpoIAccountCursor>(kGLAccountCursor, glpoInterface::kAccountCursor);
    // Creation can yield null; then nothing is opened and the other methods fall back on their own
    // null checks.
    if (m_account != nullptr) {
        m_account->Open(std::move(key), file);
        // Refers to the same object as m_account, and is set only once Open has been called.
        m_cursor = m_account;
    }
}

// The object is given back through Release, not delete, and m_cursor must not be used for it
// afterwards.
AccountCursor::~AccountCursor() {
    if (m_account != nullptr) {
        m_account->Release();
    }
}

// The getters take no account argument, so call this before reading figures for another account.
// Without an object the call does nothing.
void AccountCursor::SetAccount(const std::string& account) {
    if (m_account != nullptr) {
        m_account->SetAccount(kvAlpha(account));
    }
}

// FixSign asks this on every conversion, so the sign follows the object's present account.
bool AccountCursor::IsCreditAcct() const {
    return m_account != nullptr && m_account->IsCreditAcct();
}

std::string AccountCursor::GetTitle() const {
    return m_account ? m_account->GetTitle().Text() : std::string();
}

std::string AccountCursor::GetOwnerAcct() const {
    return m_account ? m_account->GetOwnerAcct().Text() : std::string();
}

std::string AccountCursor::GetAccount() const {
    return m_account ? m_account->GetAccount().Text() : std::string();
}

// Returns 1 when there is no object, unlike the text getters, which return an empty string.
unsigned short AccountCursor::GetAccountType() const {
    return m_account ? m_account->GetAccountType() : static_cast<unsigned short>(1);
}

double AccountCursor::FixSign(double hundredths) const {
    const double amount = hundredths / 100.0;
    // A zero stays +0 so that it never prints as a negative zero.
    return IsCreditAcct() && amount != 0.0 ? -amount : amount;
}

// Shared path of the balance getters. The null check comes first, so `get` may dereference the
// object freely. The lambda runs before this returns, and a missing object gives 0.0.
template <typename Get> double AccountCursor::Amount(Get get) const {
    return m_account ? FixSign(get(*m_account).Value(1)) : 0.0;
}

double AccountCursor::GetAccrCurrentBalance() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetAccrCurrentBalance(); });
}

double AccountCursor::GetAccrFutureBalance() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetAccrFutureBalance(); });
}

double AccountCursor::GetAccrBalance1YrAgo() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetAccrBalance1YrAgo(); });
}

// `years` is captured by value and handed on unchanged, with no range check here.
double AccountCursor::GetAccrEndBalanceXYrsAgo(unsigned short years) const {
    return Amount([years](glpoIAccountCursor& gl) { return gl.GetAccrEndBalanceXYrsAgo(years); });
}

double AccountCursor::GetAccrPriorYrAdjustment() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetAccrPriorYrAdjustment(); });
}

double AccountCursor::GetAccrYTDNet() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetAccrYTDNet(); });
}

double AccountCursor::GetAccrYTDNet1YrAgo() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetAccrYTDNet1YrAgo(); });
}

// `slot` also goes to the object as given, so the caller must keep it within what the object
// accepts.
double AccountCursor::GetAccrFutureAct(unsigned short slot) const {
    return Amount([slot](glpoIAccountCursor& gl) { return gl.GetAccrFutureAct(slot); });
}

double AccountCursor::GetAccrAct(unsigned short slot) const {
    return Amount([slot](glpoIAccountCursor& gl) { return gl.GetAccrAct(slot); });
}

// Debit figures take the same sign rule as balances: on a credit account a raw 50000 comes back as
// -500.00.
double AccountCursor::GetAccrDebitYTD() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetAccrDebitYTD(); });
}

double AccountCursor::GetAccrDebitYTD1YrAgo() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetAccrDebitYTD1YrAgo(); });
}

double AccountCursor::GetAccrDebitEnd1YrAgo() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetAccrDebitEnd1YrAgo(); });
}

double AccountCursor::GetAccrFutureDebitAct(unsigned short slot) const {
    return Amount([slot](glpoIAccountCursor& gl) { return gl.GetAccrFutureDebitAct(slot); });
}

double AccountCursor::GetAccrDebitAct(unsigned short slot) const {
    return Amount([slot](glpoIAccountCursor& gl) { return gl.GetAccrDebitAct(slot); });
}

// The cash getters mirror the accrual ones above, differing only in the object method they call,
// so a change in Amount or FixSign affects both sets.
double AccountCursor::GetCashCurrentBalance() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetCashCurrentBalance(); });
}

double AccountCursor::GetCashFutureBalance() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetCashFutureBalance(); });
}

double AccountCursor::GetCashBalance1YrAgo() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetCashBalance1YrAgo(); });
}

double AccountCursor::GetCashEndBalanceXYrsAgo(unsigned short years) const {
    return Amount([years](glpoIAccountCursor& gl) { return gl.GetCashEndBalanceXYrsAgo(years); });
}

double AccountCursor::GetCashPriorYrAdjustment() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetCashPriorYrAdjustment(); });
}

double AccountCursor::GetCashYTDNet() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetCashYTDNet(); });
}

double AccountCursor::GetCashYTDNet1YrAgo() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetCashYTDNet1YrAgo(); });
}

double AccountCursor::GetCashFutureAct(unsigned short slot) const {
    return Amount([slot](glpoIAccountCursor& gl) { return gl.GetCashFutureAct(slot); });
}

double AccountCursor::GetCashAct(unsigned short slot) const {
    return Amount([slot](glpoIAccountCursor& gl) { return gl.GetCashAct(slot); });
}

double AccountCursor::GetCashDebitYTD() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetCashDebitYTD(); });
}

double AccountCursor::GetCashDebitYTD1YrAgo() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetCashDebitYTD1YrAgo(); });
}

double AccountCursor::GetCashDebitEnd1YrAgo() const {
    return Amount([](glpoIAccountCursor& gl) { return gl.GetCashDebitEnd1YrAgo(); });
}

double AccountCursor::GetCashFutureDebitAct(unsigned short slot) const {
    return Amount([slot](glpoIAccountCursor& gl) { return gl.GetCashFutureDebitAct(slot); });
}

double AccountCursor::GetCashDebitAct(unsigned short slot) const {
    return Amount([slot](glpoIAccountCursor& gl) { return gl.GetCashDebitAct(slot); });
}
