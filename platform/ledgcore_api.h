#pragma once
// The GL module's objects, as pure abstract interfaces. The module (libledgcore.so) implements them;
// the library reaches them only through the factories below, found by name at run time. Every
// object is made by a factory, handed out as its root interface, and released exactly once
// through `kvpoIObject::Release`. `GetInterface` hands out another view of the same object and
// takes no extra reference.
//
// Texts are `kvAlpha`; amounts are `kvCurrency` in hundredths (`Value(1)`), debit-positive.
// Fetches answer `kvioStatus::Status`: 0 found, 12 no more records, 13 no record equal to the key,
// 23 a prefix the operator may not see, 99 the store could not be read (logged). 11 is never
// answered. After a failed fetch there is no current record: getters answer empty texts and 0.

#include "platform/core/date.h"
#include "platform/core/values.h"
#include "platform/kvio/kvio_status.h"

#include <string>

class kvioDataFile;

// Names one interface of a plug-in object: a module code ("KV", "GL") and a number. Two ids are
// equal when their numbers are equal and their module codes are equal without regard to case.
class kvpoInterfaceID {
public:
    kvpoInterfaceID(std::string moduleCode, short number)
        : m_module(std::move(moduleCode)), m_number(number) {}
    virtual ~kvpoInterfaceID() = default;
    kvpoInterfaceID(const kvpoInterfaceID&) = default;
    kvpoInterfaceID& operator=(const kvpoInterfaceID&) = default;

    const std::string& ModuleCode() const { return m_module; }
    short Number() const { return m_number; }
    bool operator==(const kvpoInterfaceID& other) const {
        if (m_number != other.m_number || m_module.size() != other.m_module.size()) {
            return false;
        }
        for (std::size_t i = 0; i < m_module.size(); ++i) {
            auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
            if (fold(m_module[i]) != fold(other.m_module[i])) {
                return false;
            }
        }
        return true;
    }

private:
    std::string m_module;
    short m_number;
};

// Interface numbers of the GL module's objects (module code "GL"; the root is ("KV", 1)).
namespace glpoInterface {
inline constexpr short kFiscalEntityInfo = 2; // glpoIFiscalEntityInfo
inline constexpr short kFiscalEntity = 3;     // glpoIFiscalEntity
inline constexpr short kAccountCursor = 5;    // glpoIAccountCursor
inline constexpr short kBaseAccountCursor = 6;
inline constexpr short kPrefixACursor = 7; // glpoIPrefixCursor over level A
inline constexpr short kPrefixBCursor = 8; // ... over AB keys
inline constexpr short kPrefixCCursor = 9; // ... over ABC keys
inline constexpr short kPartnerCursor = 10;
inline constexpr short kBudgetCursor = 12;
inline constexpr short kAccountLister = 15; // glpoIAccountLister
} // namespace glpoInterface

// Root of every plug-in object.
class kvpoIObject {
public:
    // Stores the view of this object that `id` names in *out and answers true, or stores null and
    // answers false when the object has no such interface. The pointer stored is of the exact
    // interface type named (cast the void* straight back to it).
    virtual bool GetInterface(const kvpoInterfaceID& id, void** out) = 0;
    // Frees the object. Called once, by its one user.
    virtual void Release() = 0;

protected:
    virtual ~kvpoIObject() = default;
};

// The cursor facet: every cursor is one (an upcast takes the facet). The bool is passed through
// unchanged by the library; this module ignores it.
class glpoICursor : public kvpoIObject {
public:
    virtual kvioStatus::Status FetchFirst(bool lock) = 0;
    virtual kvioStatus::Status FetchNext(bool lock) = 0;
    virtual kvioStatus::Status FetchEQ(bool lock) = 0;
    virtual kvioStatus::Status FetchGE(bool lock) = 0;
    virtual kvioStatus::Status FetchGT(bool lock) = 0;
};

// GL accounts, in account-key order. `Open` takes the key of the first EQ/GE/GT fetch.
class glpoIAccountCursor : public glpoICursor {
public:
    virtual kvioStatus::Status Open(kvAlpha key, const kvioDataFile* file) = 0;
    virtual void SetAccount(const kvAlpha& account) = 0;
    virtual bool IsCreditAcct() = 0;
    virtual kvAlpha GetAccount() = 0;
    virtual unsigned short GetAccountType() = 0;
    virtual kvAlpha GetTitle() = 0;
    virtual kvAlpha GetOwnerAcct() = 0;

    virtual kvCurrency GetAccrCurrentBalance() = 0;
    virtual kvCurrency GetAccrFutureBalance() = 0;
    virtual kvCurrency GetAccrBalance1YrAgo() = 0;
    virtual kvCurrency GetAccrEndBalanceXYrsAgo(unsigned short years) = 0;
    virtual kvCurrency GetAccrPriorYrAdjustment() = 0;
    virtual kvCurrency GetAccrYTDNet() = 0;
    virtual kvCurrency GetAccrYTDNet1YrAgo() = 0;
    // Act(slot): the net activity of period slot 13 y + k, the period y years (of the entity's
    // length) and k periods before the current one; in a year of 12 periods k = 12 answers 0. The
    // library asks for slots 0 to 142. Example, current period 4 of a 12-period year 2026: slot 0 is
    // 2026/4, slot 3 is 2026/1, slot 4 is 2025/12, slot 12 answers 0, slot 13 is 2025/4 and slot 14
    // 2025/3. FutureAct(n), n = 1 to 6: the period n periods after the current one. The debit and
    // cash reads count their slots the same way.
    virtual kvCurrency GetAccrFutureAct(unsigned short slot) = 0;
    virtual kvCurrency GetAccrAct(unsigned short slot) = 0;
    virtual kvCurrency GetAccrDebitYTD() = 0;
    virtual kvCurrency GetAccrDebitYTD1YrAgo() = 0;
    virtual kvCurrency GetAccrDebitEnd1YrAgo() = 0;
    virtual kvCurrency GetAccrFutureDebitAct(unsigned short slot) = 0;
    virtual kvCurrency GetAccrDebitAct(unsigned short slot) = 0;

    virtual kvCurrency GetCashCurrentBalance() = 0;
    virtual kvCurrency GetCashFutureBalance() = 0;
    virtual kvCurrency GetCashBalance1YrAgo() = 0;
    virtual kvCurrency GetCashEndBalanceXYrsAgo(unsigned short years) = 0;
    virtual kvCurrency GetCashPriorYrAdjustment() = 0;
    virtual kvCurrency GetCashYTDNet() = 0;
    virtual kvCurrency GetCashYTDNet1YrAgo() = 0;
    virtual kvCurrency GetCashFutureAct(unsigned short slot) = 0;
    virtual kvCurrency GetCashAct(unsigned short slot) = 0;
    virtual kvCurrency GetCashDebitYTD() = 0;
    virtual kvCurrency GetCashDebitYTD1YrAgo() = 0;
    virtual kvCurrency GetCashDebitEnd1YrAgo() = 0;
    virtual kvCurrency GetCashFutureDebitAct(unsigned short slot) = 0;
    virtual kvCurrency GetCashDebitAct(unsigned short slot) = 0;
};

// Base accounts (base part and suffix), in key order.
class glpoIBaseAccountCursor : public glpoICursor {
public:
    virtual kvioStatus::Status Open(kvAlpha key, const kvioDataFile* file) = 0;
    virtual kvAlpha GetAccount() = 0;
    virtual unsigned short GetAccountType() = 0;
    virtual kvAlpha GetTitle() = 0;
};

// Budget records keyed by (fiscal year, budget type 1-10, account).
class glpoIBudgetCursor : public glpoICursor {
public:
    virtual kvioStatus::Status Open(const kvioDataFile* file) = 0;
    virtual kvCurrency GetAccrAnnualAmount() = 0;
    virtual kvCurrency GetAccrPeriodBudget(unsigned short period) = 0;
    virtual kvCurrency GetCashAnnualAmount() = 0;
    virtual kvCurrency GetCashPeriodBudget(unsigned short period) = 0;
    virtual void SetBudgetRecordKey(kvNum<short> year, unsigned short budgetType, const kvAlpha& account) = 0;
};

// The record of a prefix cursor; the cursor facet hangs on it.
class glpoIPrefixRecord : public glpoICursor {
public:
    // The unformatted key of the record's level: A, AB or ABC.
    virtual kvAlpha GetPrefix() = 0;
    virtual kvAlpha GetDescription() = 0;
    virtual kvAlpha GetAddress1() = 0;
    virtual kvAlpha GetAddress2() = 0;
    virtual kvAlpha GetCity() = 0;
    virtual kvAlpha GetState() = 0;
    virtual kvAlpha GetZip() = 0;
    virtual void SetPrefix(const kvAlpha& prefix) = 0;
};

// Prefixes of one level (interfaces 7, 8, 9 for A, B, C); an upcast takes the record facet.
class glpoIPrefixCursor : public glpoIPrefixRecord {
public:
    // `file` is the GL master file (a GlmDataFile).
    virtual kvioStatus::Status Open(kvAlpha key, const kvioDataFile* file) = 0;
};

// GL partners, in number order.
class glpoIPartnerCursor : public glpoICursor {
public:
    virtual kvioStatus::Status Open(kvNum<long> partner, const kvioDataFile* file) = 0;
    virtual kvNum<long> GetPartnerNumber() = 0;
    virtual kvAlpha GetName() = 0;
    virtual kvAlpha GetAddress1() = 0;
    virtual kvAlpha GetAddress2() = 0;
    virtual kvAlpha GetCity() = 0;
    virtual kvAlpha GetState() = 0;
    virtual kvAlpha GetZip() = 0;
    virtual kvAlpha GetFederalID() = 0;
};

// The fiscal calendar and state of one fiscal entity (the company or a prefix combination).
class glpoIFiscalEntityInfo : public kvpoIObject {
public:
    // Opens the entity named by `key` (build_acct_key(A, B, C, "", ""), or "" for the company) in
    // the company of the data file opened under `fileNumber`. May be called again to reopen.
    virtual bool Open(unsigned short fileNumber, const std::string& key, int reserved) = 0;
    // The period (1-13) that holds `date`, its end date in `periodEnd`; 0 when the calendar has none.
    virtual short GetPeriodOfDate(const kvDate& date, kvDate& periodEnd) = 0;
    virtual bool GetFiscalYearEnd(const kvDate& date, kvDate& out) = 0;
    virtual bool GetFiscalYearBegin(const kvDate& date, kvDate& out) = 0;
    // The end date of the current period.
    virtual kvDate GetPeriodEndDate() = 0;
    // The last day of the current fiscal year.
    virtual kvDate GetFiscalYearDate() = 0;
    // The company's fiscal level: 1 company, 2 prefix A, 3 A and B, 4 A, B and C; 0 before Open.
    virtual unsigned short GetLevel() = 0;
    // 1 when the entity's years have 13 periods, else 0.
    virtual short HasPeriod13() = 0;
    // The period end `n` periods after `periodEnd` (before it when n < 0).
    virtual bool ShiftPeriodEndDate(const kvDate& periodEnd, short n, kvDate& out) = 0;
};

// The fiscal entity's identification and partner shares (shares in hundred-millionths).
class glpoIFiscalEntity : public glpoIFiscalEntityInfo {
public:
    virtual std::string GetFederalID() = 0;
    virtual std::string GetOtherID() = 0;
    virtual unsigned short GetPartnerCount() = 0;
    // Entry `index` (1..count): partner number, share, and the entry's text; false outside.
    virtual bool GetPartnerShare(unsigned short index, long& partner, double& share, std::string& text) = 0;
};

// ("GL", 15): the account lister, which lets the user pick an account of the company.
class glpoIAccountLister : public kvpoIObject {
public:
    // Lists the accounts of the company of the data file opened under `fileNumber` (its base
    // accounts unless `full`) from the account in `account` (unformatted) and writes the pick back
    // into it, unformatted. True when an account was picked. `owner`, `reserved1`, `reserved2` and
    // `reserved3` are kept for the callers' form of the call (0).
    virtual bool ListAccounts(long owner, unsigned short fileNumber, std::string& account, long reserved1,
                              long reserved2, bool full, long reserved3) = 0;
};

// A factory: takes nothing, returns a new object as its root interface (or null).
using kvpoFactory = kvpoIObject* (*)();

// The exported factory names of the GL module (module name "LEDGCORE"). The module exports the
// ones marked; the others exist as names only and are not provided.
namespace ledgcore {
inline constexpr const char* kModuleName = "LEDGCORE";
inline constexpr const char* kNewFiscalEntity = "_gl_new_fiscal_entity"; // provided
inline constexpr const char* kNewAccountBuilder = "_gl_new_account_builder";
inline constexpr const char* kNewAccountCursor = "_gl_new_account_cursor";          // provided
inline constexpr const char* kNewBaseAccountCursor = "_gl_new_base_account_cursor"; // provided
inline constexpr const char* kNewPrefixACursor = "_gl_new_prefix_a_cursor";         // provided
inline constexpr const char* kNewPrefixBCursor = "_gl_new_prefix_b_cursor";         // provided
inline constexpr const char* kNewPrefixCCursor = "_gl_new_prefix_c_cursor";         // provided
inline constexpr const char* kNewPartnerCursor = "_gl_new_partner_cursor";          // provided
inline constexpr const char* kNewJournalCursor = "_gl_new_journal_cursor";
inline constexpr const char* kNewBudgetCursor = "_gl_new_budget_cursor"; // provided
inline constexpr const char* kNewGlmHeader = "_gl_new_glm_header";
inline constexpr const char* kNewIcBaseAccountValidator = "_gl_new_ic_base_account_validator";
inline constexpr const char* kNewAccountLister = "_gl_new_account_lister"; // provided
inline constexpr const char* kNewJournalLister = "_gl_new_journal_lister";
inline constexpr const char* kNewPrefixLister = "_gl_new_prefix_lister";
inline constexpr const char* kNewTransactionLock = "_gl_new_transaction_lock";
inline constexpr const char* kNewActivityHistoryRoller = "_gl_new_activity_history_roller";
} // namespace ledgcore
