/*
 * Exercises the plugin factory and the GL cursors end to end on a small ledger written to a
 * temporary company folder. SetUp builds the files, loads the module and opens the data file, in
 * that order; each test then makes its own cursors on that file, positions them by key or by
 * walking, and checks status and content. TearDown closes the data file before it unregisters the
 * module. Fetches report a missing key and the end of a walk with different statuses, and the
 * tests hold them apart.
 */
#include <gtest/gtest.h>

#include "gl/account_cursor.h"
#include "gl/account_keys.h"
#include "gl/base_account_cursor.h"
#include "gl/budget_cursor.h"
#include "gl/gl_partner_cursor.h"
#include "gl/glm_data_file.h"
#include "gl/plugin_object.h"
#include "gl/prefix_cursor.h"
#include "platform/core/plugin_registry.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

namespace {

// A small ledger read through the real GL module, loaded from the build's library folder: one prefix
// level with two divisions, a debit and a credit account under the first, a budget and a partner.
class GLModuleTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::LedgerBuilder builder(m_company.folder(), 2025);
        // A prefix part of 2 characters and a base of 4 make the full key, so base 4000 under
        // prefix 01 is account "014000". Amounts are in cents, and Sales, a credit account, is
        // stored negative in both activity and budget.
        builder.Key({2, 0, 0}, 4)
            .Company(1)
            .BudgetType(1, "Original budget")
            .Prefix("01", "", "", "North")
            .Prefix("02", "", "", "South")
            .Account("01", "", "", "1000", "", "Cash", 1)
            .Account("01", "", "", "4000", "", "Sales", 7)
            .Activity("011000", 0, 2025, 1, 12345)
            .Activity("014000", 0, 2025, 1, -12345)
            .Budget(2025, 1, "014000", 0,
                    {-1000, -1000, -1000, -1000, -1000, -1000, -1000, -1000, -1000, -1000, -1000, -1000, 0})
            .Partner(5, "Ann Partner")
            .Build();
        // A failed assertion in SetUp keeps the test body from running, so no test meets a
        // half-opened ledger.
        ASSERT_NE(platform::xdll_load_module("LEDGCORE"), 0);
        m_glm = std::make_unique<GlmDataFile>(41, kvioFile::ReadOnly, kvioFile::Shared);
        ASSERT_EQ(m_glm->getConstructorStatus(), GlmDataFile::kOpened);
    }
    void TearDown() override {
        // The file is released while the module is still registered; the cursors, local to each
        // test, are gone by now.
        m_glm.reset();
        platform::xdll_unregister_module("LEDGCORE");
    }

    testsupport::TempCompany m_company;
    std::unique_ptr<GlmDataFile> m_glm;
};

// Each row goes wrong at a different step, and the result tells which one: finding the module,
// finding the factory in it, or asking the new object for the interface.
TEST_F(GLModuleTest, CreatePluginObjectResultCodes) {
    struct Case {
        const char* what;
        kvpoObjectID object;
        kvpoInterfaceID interface;
        int result;
    };
    const Case cases[] = {
        {"account cursor", gl_object_id(kGLAccountCursor), gl_interface_id(5), kPluginObjectMade},
        {"root of a fiscal entity", gl_object_id(kGLFiscalEntity), kv_root_interface_id(), kPluginObjectMade},
        {"fiscal entity details", gl_object_id(kGLFiscalEntity), gl_interface_id(3), kPluginObjectMade},
        {"module of another name", kvpoObjectID(0, "NOSUCH", "_gl_new_account_cursor"), gl_interface_id(5),
         kPluginModuleNotFound},
        {"lookup kind 2", kvpoObjectID(2, "LEDGCORE", "_gl_new_account_cursor"), gl_interface_id(5),
         kPluginModuleNotFound},
        {"factory the module lacks", gl_object_id(kGLJournalCursor), gl_interface_id(5),
         kPluginFactoryNotFound},
        {"interface refused", gl_object_id(kGLAccountCursor), gl_interface_id(6), kPluginInterfaceRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each row, so a pointer left from an earlier success cannot hide a failure.
        void* out = nullptr;
        EXPECT_EQ(create_plugin_object(c.object, c.interface, &out), c.result);
        EXPECT_EQ(out != nullptr, c.result == kPluginObjectMade);
        // The object must be released through the interface it was asked for, as a void pointer
        // carries no type to convert from. The last branch takes anything else to be a fiscal
        // entity, so a row with a further interface needs a branch of its own.
        if (c.result == kPluginObjectMade && c.interface == kv_root_interface_id()) {
            static_cast<kvpoIObject*>(out)->Release();
        } else if (c.result == kPluginObjectMade && c.interface == gl_interface_id(5)) {
            static_cast<glpoIAccountCursor*>(out)->Release();
        } else if (c.result == kPluginObjectMade) {
            static_cast<glpoIFiscalEntity*>(out)->Release();
        }
    }
}

// Both accounts read as 123.45 although 014000 is stored as -12345 cents: the cursor turns the
// sign for credit accounts. Cash reads 0 because only accrual activity was written.
TEST_F(GLModuleTest, AccountAmountsFollowTheCreditSignRule) {
    struct Case {
        const char* account;
        bool credit;
        double act;
    };
    const Case cases[] = {{"011000", false, 123.45}, {"014000", true, 123.45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        AccountCursor account(kvAlpha(c.account), m_glm.get());
        ASSERT_EQ(account.FetchEQ(false), kvioStatus::OK);
        EXPECT_EQ(account.GetAccount(), c.account);
        EXPECT_EQ(account.IsCreditAcct(), c.credit);
        EXPECT_DOUBLE_EQ(account.GetAccrAct(0), c.act);
        EXPECT_DOUBLE_EQ(account.GetAccrYTDNet(), c.act);
        EXPECT_EQ(account.GetCashAct(0), 0.0);
    }
    AccountCursor walk(kvAlpha(""), m_glm.get());
    // The walk follows key order, 011000 before 014000.
    ASSERT_EQ(walk.FetchFirst(false), kvioStatus::OK);
    EXPECT_EQ(walk.GetTitle(), "Cash");
    ASSERT_EQ(walk.FetchNext(false), kvioStatus::OK);
    EXPECT_EQ(walk.GetTitle(), "Sales");
    EXPECT_EQ(walk.GetAccountType(), 7);
    EXPECT_EQ(walk.FetchNext(false), kvioStatus::AT_END);
    // A cursor that has run off the end can be given a new key and used again.
    walk.SetAccount("019999");
    EXPECT_EQ(walk.FetchEQ(false), kvioStatus::NOT_FOUND);
}

// The last key argument decides whether amounts are negated. Twelve periods of -1000 cents are
// -120.00 as stored and 120.00 when negated.
TEST_F(GLModuleTest, BudgetBeforeAndAfterItsKey) {
    BudgetCursor budget(m_glm.get());
    // Before any key: nothing is current and nothing is negated.
    EXPECT_EQ(budget.GetAccrAnnualAmount(), 0.0);
    budget.SetBudgetRecordKey(kvNum<short>(2025), 1, kvAlpha("014000"), true);
    ASSERT_EQ(budget.FetchEQ(false), kvioStatus::OK);
    EXPECT_DOUBLE_EQ(budget.GetAccrAnnualAmount(), 120.0);
    EXPECT_DOUBLE_EQ(budget.GetAccrPeriodBudget(1), 10.0);
    // The sign is part of setting the key, so the record is fetched again after the change.
    budget.SetBudgetRecordKey(kvNum<short>(2025), 1, kvAlpha("014000"), false);
    ASSERT_EQ(budget.FetchEQ(false), kvioStatus::OK);
    EXPECT_DOUBLE_EQ(budget.GetAccrAnnualAmount(), -120.0);
}

TEST_F(GLModuleTest, PrefixesBaseAccountsAndPartners) {
    PrefixACursor prefixes(kvAlpha(""), m_glm.get());
    ASSERT_EQ(prefixes.FetchFirst(false), kvioStatus::OK);
    EXPECT_EQ(prefixes.GetPrefix(), "01");
    EXPECT_EQ(prefixes.GetDescription(), "North");
    ASSERT_EQ(prefixes.FetchNext(false), kvioStatus::OK);
    EXPECT_EQ(prefixes.GetPrefix(), "02");
    EXPECT_EQ(prefixes.FetchNext(false), kvioStatus::AT_END);
    // Fetching by key works after the walk has ended, as it does for accounts.
    prefixes.SetPrefix(kvAlpha("02"));
    ASSERT_EQ(prefixes.FetchEQ(false), kvioStatus::OK);
    EXPECT_EQ(prefixes.GetDescription(), "South");

    // A level the key does not have reads as empty.
    PrefixBCursor none(kvAlpha(""), m_glm.get());
    EXPECT_EQ(none.FetchFirst(false), kvioStatus::AT_END);

    // Base accounts are keyed without the prefix, so "4000" finds what "014000" is built on.
    BaseAccountCursor base(kvAlpha("4000"), m_glm.get());
    ASSERT_EQ(base.FetchEQ(false), kvioStatus::OK);
    EXPECT_EQ(base.GetAccount(), "4000");

    EXPECT_TRUE(partners_available(m_glm.get()));
    GLPartnerCursor partner(kvNum<long>(5), m_glm.get());
    ASSERT_EQ(partner.FetchEQ(false), kvioStatus::OK);
    EXPECT_EQ(partner.GetName().Text(), "Ann Partner");
    EXPECT_EQ(partner.GetPartnerNumber().Value(), 5);
    // The walk goes on from the record found by key; partner 5 is the only one, so it ends here.
    EXPECT_EQ(partner.FetchNext(false), kvioStatus::AT_END);
}

} // namespace
