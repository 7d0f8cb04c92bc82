#pragma once

#include <string>

#include "model/record_io.h"

// Account order of account ranges: a longer account text is greater than a shorter one whatever its
// characters; texts of equal length compare without regard to (ASCII) case. Negative, zero or
// positive as `a` is below, equal to or above `b`.
int compare_accounts(const std::string& a, const std::string& b);

// A range of accounts, from one account to another, of base or of full accounts. Amount lines, their
// cells and accumulators hold them.
class IOAcctRangeClass {
public:
    enum BaseOrFullFlags : short { BaseAccounts = 0, FullAccounts = 1 };

    IOAcctRangeClass() = default;
    IOAcctRangeClass(short baseOrFull, const std::string& fromAcct, const std::string& toAcct);

    short GetBaseOrFullFlag() const { return m_baseOrFull; }
    void SetBaseOrFullFlag(short flag) { m_baseOrFull = flag; }
    const std::string& GetFromAcct() const { return m_fromAcct; }
    void SetFromAcct(const std::string& account) { m_fromAcct = account; }
    const std::string& GetToAcct() const { return m_toAcct; }
    void SetToAcct(const std::string& account) { m_toAcct = account; }
    bool IsBaseAccount() const { return m_baseOrFull == BaseAccounts; }

    // The account lies from the from account to the to account, in account order.
    bool AcctInRange(const std::string& account) const;
    // The account lies after the to account.
    bool AcctAboveRange(const std::string& account) const;
    // The account equals the to account, ignoring case.
    bool AcctAtEndOfRange(const std::string& account) const;

    // Equal when both accounts are equal (with case) and the flags are equal.
    bool operator==(const IOAcctRangeClass& other) const;
    bool operator!=(const IOAcctRangeClass& other) const { return !(*this == other); }

    void TranslateBaseOrFullFlag(std::string& text) const;

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);
    // The 4x fields without the class frame; accumulator ranges read them inside their own frame.
    void ReadBorlandBase(RecordStream& stream);

private:
    short m_baseOrFull = BaseAccounts;
    std::string m_fromAcct;
    std::string m_toAcct;
};
