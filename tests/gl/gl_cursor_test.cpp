/*
 * Exercises the ledger cursors twice: with no LEDGCORE module registered, where they must answer
 * neutral values, and with a module whose factories make fake objects. A cursor obtains its object
 * from a named factory while it is being constructed, asks it for an interface and forwards calls
 * to it, so the module has to be registered first. The fakes take their amounts and credit flag
 * from globals and count their releases in another, and the fixture resets these before each of
 * its tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gl/account_cursor.h"
#include "gl/account_keys.h"
#include "gl/base_account_cursor.h"
#include "gl/budget_cursor.h"
#include "gl/gl_partner_cursor.h"
#include "gl/prefix_cursor.h"
#include "platform/core/account_key.h"
#include "platform/core/plugin_registry.h"

namespace {

// With no GL module loaded every cursor reads as an empty ledger.
TEST(GLCursorsWithoutModule, AnswerEmptyValues) {
    // Registrations outlive the objects of a single test, so this one clears the module itself
    // instead of relying on what ran before.
    platform::xdll_unregister_module("LEDGCORE");
    ASSERT_EQ(xdll_dll_loaded("LEDGCORE"), 0);

    AccountCursor account(kvAlpha("1000"), nullptr);
    // There is no object to keep this key, so GetAccount below answers an empty text and not 1000.
    account.SetAccount("1000");
    EXPECT_EQ(account.GetAccount(), "");
    EXPECT_EQ(account.GetTitle(), "");
    EXPECT_EQ(account.GetOwnerAcct(), "");
    // The account type falls back to 1, not to 0 like the amounts.
    EXPECT_EQ(account.GetAccountType(), 1);
    EXPECT_FALSE(account.IsCreditAcct());
    // The getters run while the array is being built; the loop below only compares the results.
    // The arguments are arbitrary, since without an object no period or year may change the
    // answer.
    const double amounts[] = {account.GetAccrCurrentBalance(),
                              account.GetAccrFutureBalance(),
                              account.GetAccrBalance1YrAgo(),
                              account.GetAccrEndBalanceXYrsAgo(2),
                              account.GetAccrPriorYrAdjustment(),
                              account.GetAccrYTDNet(),
                              account.GetAccrYTDNet1YrAgo(),
                              account.GetAccrFutureAct(1),
                              account.GetAccrAct(3),
                              account.GetAccrDebitYTD(),
                              account.GetAccrDebitYTD1YrAgo(),
                              account.GetAccrDebitEnd1YrAgo(),
                              account.GetAccrFutureDebitAct(1),
                              account.GetAccrDebitAct(0),
                              account.GetCashCurrentBalance(),
                              account.GetCashFutureBalance(),
                              account.GetCashBalance1YrAgo(),
                              account.GetCashEndBalanceXYrsAgo(1),
                              account.GetCashPriorYrAdjustment(),
                              account.GetCashYTDNet(),
                              account.GetCashYTDNet1YrAgo(),
                              account.GetCashFutureAct(2),
                              account.GetCashAct(4),
                              account.GetCashDebitYTD(),
                              account.GetCashDebitYTD1YrAgo(),
                              account.GetCashDebitEnd1YrAgo(),
                              account.GetCashFutureDebitAct(2),
                              account.GetCashDebitAct(5)};
    for (double amount : amounts) {
        EXPECT_EQ(amount, 0.0);
    }

    BaseAccountCursor base(kvAlpha(""), nullptr);
    EXPECT_EQ(base.GetAccountType(), 1);
    EXPECT_EQ(base.GetAccount(), "");
    EXPECT_EQ(base.GetTitle(), "");

    BudgetCursor budget(nullptr);
    // The last argument is the credit flag. It is set here so that the zeros below also cover the
    // path that negates amounts.
    budget.SetBudgetRecordKey(kvNum<short>(0), 1, kvAlpha("1000"), true);
    EXPECT_EQ(budget.GetAccrAnnualAmount(), 0.0);
    EXPECT_EQ(budget.GetCashAnnualAmount(), 0.0);
    EXPECT_EQ(budget.GetAccrPeriodBudget(1), 0.0);
    EXPECT_EQ(budget.GetCashPeriodBudget(13), 0.0);

    PrefixACursor a(kvAlpha(""), nullptr);
    PrefixBCursor b(kvAlpha(""), nullptr);
    PrefixCCursor c(kvAlpha(""), nullptr);
    // The casts give the braced list a single element type, which the range-based loop needs to
    // deduce it.
    for (PrefixCursor* prefix :
         {static_cast<PrefixCursor*>(&a), static_cast<PrefixCursor*>(&b), static_cast<PrefixCursor*>(&c)}) {
        prefix->SetPrefix(kvAlpha("01"));
        EXPECT_EQ(prefix->GetPrefix(), "");
        EXPECT_EQ(prefix->GetDescription(), "");
        // The joined text is empty only if all five parts are, so one comparison covers them.
        EXPECT_EQ(prefix->GetAddress1() + prefix->GetAddress2() + prefix->GetCity() + prefix->GetState() +
                      prefix->GetZip(),
                  "");
    }

    // The key 7 must not come back as the partner number; without an object the number reads 0.
    GLPartnerCursor partner(kvNum<long>(7), nullptr);
    EXPECT_EQ(partner.GetPartnerNumber().Value(), 0);
    EXPECT_EQ(partner.GetName().Text(), "");
    EXPECT_EQ(partner.GetFederalID().Text(), "");

    // The fetch calls are made through the common base pointer, so one loop covers six cursors.
    // The partner cursor is checked separately below.
    ZVGLCursor* cursors[] = {&account, &base, &budget, &a, &b, &c};
    for (ZVGLCursor* cursor : cursors) {
        EXPECT_EQ(cursor->FetchFirst(false), kvioStatus::NO_OBJECT);
        EXPECT_EQ(cursor->FetchNext(false), kvioStatus::NO_OBJECT);
        EXPECT_EQ(cursor->FetchEQ(false), kvioStatus::NO_OBJECT);
        EXPECT_EQ(cursor->FetchGE(false), kvioStatus::NO_OBJECT);
        EXPECT_EQ(cursor->FetchGT(false), kvioStatus::NO_OBJECT);
    }
    EXPECT_EQ(partner.FetchFirst(false), kvioStatus::NO_OBJECT);
    EXPECT_EQ(partner.FetchNext(false), kvioStatus::NO_OBJECT);
    EXPECT_EQ(partner.FetchEQ(false), kvioStatus::NO_OBJECT);
    EXPECT_EQ(partner.FetchGE(false), kvioStatus::NO_OBJECT);

    // Even with prefixes defined, no module means no partners.
    platform::AccountKeyDefinition two_levels;
    two_levels.width = {0, 2, 2, 0, 4, 0};
    xk_use_definition(two_levels);
    EXPECT_FALSE(partners_available(nullptr));
    // The definition is installed globally and not passed to partners_available, so the default
    // one is put back for later tests. The check above is an EXPECT, which lets this line run even
    // after a failure.
    xk_use_definition(platform::AccountKeyDefinition());
}

// Fake GL objects: an account cursor whose every amount is the hundredths it is told, and a budget
// cursor likewise; each counts its releases.
int g_releases = 0;
// The factories take no arguments, so a test cannot hand values to the fake it causes to be made;
// it sets this global instead. The fakes read it at each call, so a change also reaches a cursor
// that already exists.
std::int64_t g_hundredths = 0;
// Answered by the account fake only; budget cursors get their credit flag through
// SetBudgetRecordKey.
bool g_credit = false;

// Defines one getter that returns the shared amount, for example 12345 hundredths for 123.45. The
// override keyword makes the compiler reject a name that is not in the interface.
#define FAKE_AMOUNT(name)                                                                                    \
    kvCurrency name() override {                                                                             \
        return kvCurrency::FromHundredths(g_hundredths);                                                     \
    }
// The same for getters that take a period or year count. The argument is ignored, so tests built
// on this check the conversion and sign of an amount, not which period was asked for.
#define FAKE_AMOUNT_ARG(name)                                                                                \
    kvCurrency name(unsigned short) override {                                                               \
        return kvCurrency::FromHundredths(g_hundredths);                                                     \
    }

// Stands in for the module's account object. It never negates anything itself, so a changed sign
// seen by a test comes from the AccountCursor around it.
class FakeAccountCursor : public glpoIAccountCursor {
public:
    // Accepts a single interface id and otherwise answers null and false. The cast comes before
    // the conversion to void* because the receiver can only cast back to the exact pointer type
    // that was stored.
    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        *out = id == kvpoInterfaceID("GL", 5) ? static_cast<glpoIAccountCursor*>(this) : nullptr;
        return *out != nullptr;
    }
    void Release() override {
        ++g_releases;
        // The object comes from new in the factory and ends here, so the holder must release it
        // exactly once and not touch it afterwards. The count is a global and therefore survives
        // the object.
        delete this;
    }
    kvioStatus::Status FetchFirst(bool) override { return kvioStatus::OK; }
    kvioStatus::Status FetchNext(bool) override { return kvioStatus::AT_END; }
    kvioStatus::Status FetchEQ(bool) override {
        // Only key 1000 exists, which lets a test see from the status whether its key arrived.
        return m_key == kvAlpha("1000") ? kvioStatus::OK : kvioStatus::NOT_FOUND;
    }
    kvioStatus::Status FetchGE(bool) override { return kvioStatus::OK; }
    kvioStatus::Status FetchGT(bool) override { return kvioStatus::AT_END; }
    // Keeps the key for FetchEQ and GetAccount. The data file is ignored, which is why the tests
    // can pass a null one.
    kvioStatus::Status Open(kvAlpha key, const kvioDataFile*) override {
        m_key = key;
        return kvioStatus::OK;
    }
    void SetAccount(const kvAlpha& account) override { m_key = account; }
    bool IsCreditAcct() override { return g_credit; }
    kvAlpha GetAccount() override { return m_key; }
    unsigned short GetAccountType() override { return 7; }
    kvAlpha GetTitle() override { return kvAlpha("Sales"); }
    kvAlpha GetOwnerAcct() override { return kvAlpha("4000"); }
    FAKE_AMOUNT(GetAccrCurrentBalance)
    FAKE_AMOUNT(GetAccrFutureBalance)
    FAKE_AMOUNT(GetAccrBalance1YrAgo)
    FAKE_AMOUNT_ARG(GetAccrEndBalanceXYrsAgo)
    FAKE_AMOUNT(GetAccrPriorYrAdjustment)
    FAKE_AMOUNT(GetAccrYTDNet)
    FAKE_AMOUNT(GetAccrYTDNet1YrAgo)
    FAKE_AMOUNT_ARG(GetAccrFutureAct)
    FAKE_AMOUNT_ARG(GetAccrAct)
    FAKE_AMOUNT(GetAccrDebitYTD)
    FAKE_AMOUNT(GetAccrDebitYTD1YrAgo)
    FAKE_AMOUNT(GetAccrDebitEnd1YrAgo)
    FAKE_AMOUNT_ARG(GetAccrFutureDebitAct)
    FAKE_AMOUNT_ARG(GetAccrDebitAct)
    FAKE_AMOUNT(GetCashCurrentBalance)
    FAKE_AMOUNT(GetCashFutureBalance)
    FAKE_AMOUNT(GetCashBalance1YrAgo)
    FAKE_AMOUNT_ARG(GetCashEndBalanceXYrsAgo)
    FAKE_AMOUNT(GetCashPriorYrAdjustment)
    FAKE_AMOUNT(GetCashYTDNet)
    FAKE_AMOUNT(GetCashYTDNet1YrAgo)
    FAKE_AMOUNT_ARG(GetCashFutureAct)
    FAKE_AMOUNT_ARG(GetCashAct)
    FAKE_AMOUNT(GetCashDebitYTD)
    FAKE_AMOUNT(GetCashDebitYTD1YrAgo)
    FAKE_AMOUNT(GetCashDebitEnd1YrAgo)
    FAKE_AMOUNT_ARG(GetCashFutureDebitAct)
    FAKE_AMOUNT_ARG(GetCashDebitAct)

private:
    kvAlpha m_key;
};

// Stands in for the module's budget object. Its SetBudgetRecordKey has no credit parameter, so the
// flag given to BudgetCursor stays in that wrapper and the sign must be applied there.
class FakeBudgetCursor : public glpoIBudgetCursor {
public:
    // Answers a different id from the account fake, which the refused-interface test relies on.
    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        *out = id == kvpoInterfaceID("GL", 12) ? static_cast<glpoIBudgetCursor*>(this) : nullptr;
        return *out != nullptr;
    }
    void Release() override {
        ++g_releases;
        delete this;
    }
    kvioStatus::Status FetchFirst(bool) override { return kvioStatus::OK; }
    kvioStatus::Status FetchNext(bool) override { return kvioStatus::OK; }
    kvioStatus::Status FetchEQ(bool) override { return kvioStatus::OK; }
    kvioStatus::Status FetchGE(bool) override { return kvioStatus::OK; }
    kvioStatus::Status FetchGT(bool) override { return kvioStatus::OK; }
    kvioStatus::Status Open(const kvioDataFile*) override { return kvioStatus::OK; }
    FAKE_AMOUNT(GetAccrAnnualAmount)
    FAKE_AMOUNT_ARG(GetAccrPeriodBudget)
    FAKE_AMOUNT(GetCashAnnualAmount)
    FAKE_AMOUNT_ARG(GetCashPeriodBudget)
    void SetBudgetRecordKey(kvNum<short>, unsigned short, const kvAlpha&) override {}
};

// A plain function without parameters, so that its address can be stored in the module table. The
// caller owns the result and gives it up through Release.
kvpoIObject* new_fake_account() {
    return new FakeAccountCursor;
}
kvpoIObject* new_fake_budget() {
    return new FakeBudgetCursor;
}

class FakeModuleTest : public testing::Test {
protected:
    // The globals keep their values between tests, so they are cleared here, before a test body
    // constructs its first cursor.
    void SetUp() override {
        g_releases = 0;
        g_hundredths = 0;
        g_credit = false;
        // The names are the keys under which the cursors look up their factories. The cast to
        // void* drops the signature, so a changed factory signature would not be caught by the
        // compiler here.
        platform::xdll_register_module(
            "LEDGCORE", {{"_gl_new_account_cursor", reinterpret_cast<void*>(&new_fake_account)},
                         {"_gl_new_budget_cursor", reinterpret_cast<void*>(&new_fake_budget)}});
    }
    // Leaves no factories behind for tests that expect an empty ledger.
    void TearDown() override { platform::xdll_unregister_module("LEDGCORE"); }
};

TEST_F(FakeModuleTest, AmountsAreDollarsNegatedForCreditAccounts) {
    struct Case {
        std::int64_t hundredths;
        bool credit;
        double amount;
    };
    // 12345 hundredths become 123.45, and -123.45 for a credit account; -500 on a credit account
    // turns into 5.0. The zero row matters because negating 0.0 gives -0.0, which compares equal
    // to 0.0 and shows up only in the signbit check below.
    const Case cases[] = {{12345, true, -123.45}, {12345, false, 123.45}, {-500, true, 5.0},
                          {-500, false, -5.0},    {0, true, 0.0},         {1, false, 0.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hundredths << (c.credit ? " credit" : " debit"));
        g_hundredths = c.hundredths;
        g_credit = c.credit;
        // Made anew in each pass, after the globals are set, and destroyed at its end. The key
        // reaches the fake from the constructor alone, as the successful FetchEQ shows.
        AccountCursor account(kvAlpha("1000"), nullptr);
        EXPECT_EQ(account.FetchEQ(false), kvioStatus::OK);
        EXPECT_EQ(account.IsCreditAcct(), c.credit);
        EXPECT_DOUBLE_EQ(account.GetAccrCurrentBalance(), c.amount);
        EXPECT_DOUBLE_EQ(account.GetCashAct(14), c.amount);
        EXPECT_DOUBLE_EQ(account.GetAccrEndBalanceXYrsAgo(3), c.amount);
        EXPECT_DOUBLE_EQ(account.GetCashDebitEnd1YrAgo(), c.amount);
        // A credit account's zero is a plain zero, never a negative one.
        EXPECT_FALSE(std::signbit(account.GetAccrYTDNet()) && c.amount == 0.0);
    }
    // Six cases made six cursors, and each released its object once when it went out of scope.
    EXPECT_EQ(g_releases, 6);
}

TEST_F(FakeModuleTest, AccountCursorForwardsKeysAndTexts) {
    AccountCursor account(kvAlpha("2000"), nullptr);
    EXPECT_EQ(account.FetchEQ(false), kvioStatus::NOT_FOUND);
    // Replaces the constructor's key on the living cursor, so the same FetchEQ now succeeds.
    account.SetAccount("1000");
    EXPECT_EQ(account.FetchEQ(false), kvioStatus::OK);
    EXPECT_EQ(account.GetAccount(), "1000");
    EXPECT_EQ(account.GetTitle(), "Sales");
    EXPECT_EQ(account.GetOwnerAcct(), "4000");
    EXPECT_EQ(account.GetAccountType(), 7);
    // The fake's status comes back unchanged and is not turned into NO_OBJECT or an error.
    EXPECT_EQ(account.FetchNext(false), kvioStatus::AT_END);
}

TEST_F(FakeModuleTest, BudgetSignFollowsTheCreditFlagOfTheKey) {
    // 250000 hundredths are 2500.00; the amount stays the same through the test, so only the flag
    // can change the sign.
    g_hundredths = 250000;
    BudgetCursor budget(nullptr);
    // Read before any key: the credit flag is still clear.
    EXPECT_DOUBLE_EQ(budget.GetAccrAnnualAmount(), 2500.0);
    budget.SetBudgetRecordKey(kvNum<short>(2024), 1, kvAlpha("4000"), true);
    EXPECT_DOUBLE_EQ(budget.GetAccrAnnualAmount(), -2500.0);
    EXPECT_DOUBLE_EQ(budget.GetCashPeriodBudget(13), -2500.0);
    // A later key replaces the flag instead of adding to it: the amounts turn positive again.
    budget.SetBudgetRecordKey(kvNum<short>(2024), 1, kvAlpha("1000"), false);
    EXPECT_DOUBLE_EQ(budget.GetAccrPeriodBudget(1), 2500.0);
}

TEST_F(FakeModuleTest, RefusedInterfaceLeavesAnEmptyCursorAndReleasesOnce) {
    // The fake budget object answers only ("GL", 12); made as the account factory it refuses ("GL", 5).
    platform::xdll_register_module("LEDGCORE",
                                   {{"_gl_new_account_cursor", reinterpret_cast<void*>(&new_fake_budget)}});
    // A non-zero amount, so the 0.0 expected below cannot have come from a fake object.
    g_hundredths = 100;
    {
        AccountCursor account(kvAlpha("1000"), nullptr);
        // The refused object is released during construction, not kept until the cursor is
        // destroyed.
        EXPECT_EQ(g_releases, 1);
        EXPECT_EQ(account.GetAccrCurrentBalance(), 0.0);
        EXPECT_EQ(account.FetchFirst(false), kvioStatus::NO_OBJECT);
    }
    // Leaving the scope must not release again, because the fake has already deleted itself.
    EXPECT_EQ(g_releases, 1);
}

} // namespace
