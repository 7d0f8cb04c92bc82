#pragma once

#include <string>

#include "gl/zvgl_cursor.h"

// A cursor over the GL accounts, positioned by the key it is opened with or given by SetAccount.
// Amounts come in dollars: the GL's hundredths divided by 100, negated for credit accounts.
class AccountCursor : public ZVGLCursor {
public:
    AccountCursor(kvAlpha key, const kvioDataFile* file);
    ~AccountCursor() override;

    void SetAccount(const std::string& account);
    bool IsCreditAcct() const;
    std::string GetTitle() const;
    std::string GetOwnerAcct() const;
    std::string GetAccount() const;
    unsigned short GetAccountType() const;

    double GetAccrCurrentBalance() const;
    double GetAccrFutureBalance() const;
    double GetAccrBalance1YrAgo() const;
    double GetAccrEndBalanceXYrsAgo(unsigned short years) const;
    double GetAccrPriorYrAdjustment() const;
    double GetAccrYTDNet() const;
    double GetAccrYTDNet1YrAgo() const;
    double GetAccrFutureAct(unsigned short slot) const;
    double GetAccrAct(unsigned short slot) const;
    double GetAccrDebitYTD() const;
    double GetAccrDebitYTD1YrAgo() const;
    double GetAccrDebitEnd1YrAgo() const;
    double GetAccrFutureDebitAct(unsigned short slot) const;
    double GetAccrDebitAct(unsigned short slot) const;

    double GetCashCurrentBalance() const;
    double GetCashFutureBalance() const;
    double GetCashBalance1YrAgo() const;
    double GetCashEndBalanceXYrsAgo(unsigned short years) const;
    double GetCashPriorYrAdjustment() const;
    double GetCashYTDNet() const;
    double GetCashYTDNet1YrAgo() const;
    double GetCashFutureAct(unsigned short slot) const;
    double GetCashAct(unsigned short slot) const;
    double GetCashDebitYTD() const;
    double GetCashDebitYTD1YrAgo() const;
    double GetCashDebitEnd1YrAgo() const;
    double GetCashFutureDebitAct(unsigned short slot) const;
    double GetCashDebitAct(unsigned short slot) const;

private:
    // Hundredths from the GL to dollars, negated for a credit account.
    double FixSign(double hundredths) const;
    template <typename Get> double Amount(Get get) const;

    glpoIAccountCursor* m_account = nullptr;
};
