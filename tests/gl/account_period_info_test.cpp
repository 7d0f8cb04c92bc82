/*
 * Runs get_account_period_info against an in-process fiscal entity module and checks where each
 * answer comes from: the row's linked record, the job's date list, a newly opened entity or the
 * company fields of the job. The fixture installs a key definition, fills the module's entities
 * and registers a factory that the code under test reaches by name. The factory and the entity
 * objects note creations, opened keys and releases in g_log, so a test can prove that a second
 * lookup read nothing and that no entity was left unreleased.
 */
#include "gl/fiscal_periods.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gl/account_keys.h"
#include "gl/general_print_info.h"
#include "gl/glm_data_file.h"
#include "platform/core/account_key.h"
#include "platform/core/plugin_registry.h"
#include "platform/ledgcore_api.h"

namespace {

// The fiscal entities of an in-process GL module, by the key they open with.
struct EntityData {
    unsigned short level;
    short period;
    int year;
    bool thirteen;
};

struct ModuleLog {
    std::map<std::string, EntityData> entities;
    std::vector<std::string> opened; // keys asked for, opened or not
    int made = 0;
    int released = 0;
};
ModuleLog g_log;

// Lives on the heap and deletes itself in Release, so whoever obtains one must release it exactly
// once and not touch it afterwards. Period and year questions are answered from the data copied by
// the last successful Open.
class Entity : public glpoIFiscalEntityInfo {
public:
    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        *out = id == kvpoInterfaceID("GL", glpoInterface::kFiscalEntityInfo)
                   ? static_cast<glpoIFiscalEntityInfo*>(this)
                   : nullptr;
        return *out != nullptr;
    }
    void Release() override {
        ++g_log.released;
        delete this;
    }
    bool Open(unsigned short, const std::string& key, int) override {
        // Noted before the lookup, so that failed opens show up in the log as well.
        g_log.opened.push_back(key);
        // Entities are per A+B: the module reads the first two prefix sections of the key.
        auto it = g_log.entities.find(key.substr(0, 3));
        if (it == g_log.entities.end()) {
            return false;
        }
        m_data = it->second;
        return true;
    }
    short GetPeriodOfDate(const kvDate&, kvDate& end) override {
        end = GetPeriodEndDate();
        return m_data.period;
    }
    bool GetFiscalYearEnd(const kvDate&, kvDate&) override { return false; }
    bool GetFiscalYearBegin(const kvDate&, kvDate&) override { return false; }
    // The period number serves as the month: period 7 of 2024 ends on July 28, 2024.
    kvDate GetPeriodEndDate() override { return kvDate(m_data.period, 28, m_data.year); }
    kvDate GetFiscalYearDate() override { return kvDate(12, 31, m_data.year); }
    unsigned short GetLevel() override { return 3; }
    short HasPeriod13() override { return m_data.thirteen ? 1 : 0; }
    bool ShiftPeriodEndDate(const kvDate&, short, kvDate&) override { return false; }

private:
    EntityData m_data{0, 0, 0, false};
};

extern "C" kvpoIObject* new_entity() {
    ++g_log.made;
    return new Entity;
}

// Entities per A+B: prefix A of two characters, B and C of one, base of four.
class AccountPeriodInfo : public testing::Test {
protected:
    void SetUp() override {
        // The definition has to be in place before the build_acct_key calls below, which lay out
        // their text by it. Open looks entities up by the first three characters, so the keys
        // stored here must come out as exactly 01X and 01Y, without trailing blanks.
        platform::AccountKeyDefinition key;
        key.width = {0, 2, 1, 1, 4, 0};
        platform::xk_use_definition(key);
        g_log = ModuleLog{};
        g_log.entities[build_acct_key("01", "X", "", "", "")] = {3, 7, 2024, false};
        g_log.entities[build_acct_key("01", "Y", "", "", "")] = {3, 2, 2025, true};
        platform::xdll_register_module("LEDGCORE",
                                       {{"_gl_new_fiscal_entity", reinterpret_cast<void*>(&new_entity)}});
        // Any level other than zero would do for the per-entity path; zero would answer from the
        // company fields, as a later test shows.
        m_job.m_fiscal_level = 1;
        m_job.m_glm_file = std::make_unique<GlmDataFile>(short{77}, true);
    }
    void TearDown() override {
        platform::xdll_unregister_module("LEDGCORE");
        platform::xk_use_definition(platform::AccountKeyDefinition());
    }

    GeneralPrintInfo m_job;
};

TEST_F(AccountPeriodInfo, ReadsEachEntityOnceAndLinksTheRow) {
    PrefixPartner row("01", "X", "", 0, 0, 4);
    PeriodInfo out;
    get_account_period_info("01X11000", m_job, out, &row);
    EXPECT_EQ(out.period, 7);
    EXPECT_FALSE(out.thirteen_periods);
    EXPECT_EQ(out.fiscal_year, 2024);
    ASSERT_EQ(m_job.m_prefix_dates.size(), 1u);
    EXPECT_EQ(row.m_fiscal_dates, m_job.m_prefix_dates[0].get());
    EXPECT_EQ(m_job.m_prefix_dates[0]->m_prefix_c, ""); // the entity is an A+B
    EXPECT_EQ(g_log.made, 1);
    EXPECT_EQ(g_log.released, 1);

    // Another account of the same entity: from the row's record, nothing read.
    get_account_period_info("01X25000", m_job, out, &row);
    // The period alone would not tell a cached answer from a fresh read; the unchanged count of
    // created entities below does.
    EXPECT_EQ(out.period, 7);
    // Without the row: from the list, nothing read.
    get_account_period_info("01X32000", m_job, out, nullptr);
    EXPECT_EQ(out.period, 7);
    EXPECT_EQ(g_log.made, 1);

    // A second entity is read and sorted into the list.
    get_account_period_info("01Y11000", m_job, out, nullptr);
    EXPECT_EQ(out.period, 2);
    EXPECT_TRUE(out.thirteen_periods);
    EXPECT_EQ(out.fiscal_year, 2025);
    ASSERT_EQ(m_job.m_prefix_dates.size(), 2u);
    EXPECT_EQ(m_job.m_prefix_dates[1]->m_prefix_b, "Y");
    EXPECT_EQ(g_log.made, 2);
    EXPECT_EQ(g_log.released, 2);
    // The key handed to the module still carries the account's prefix C, although the stored
    // record drops it.
    EXPECT_EQ(g_log.opened, (std::vector<std::string>{build_acct_key("01", "X", "1", "", ""),
                                                      build_acct_key("01", "Y", "1", "", "")}));
}

TEST_F(AccountPeriodInfo, RowOfAnotherEntityIsNotUsed) {
    PrefixPartner row("01", "X", "", 0, 0, 4);
    PeriodInfo out;
    get_account_period_info("01X11000", m_job, out, &row);
    // The row is still linked to the record of 01X from the call before. That link must be
    // compared with the account's own prefixes, or this would answer period 7 instead of 2.
    get_account_period_info("01Y11000", m_job, out, &row);
    EXPECT_EQ(out.period, 2);
}

TEST_F(AccountPeriodInfo, AnEntityThatCannotBeOpenedAddsNothing) {
    PeriodInfo out;
    get_account_period_info("02Z11000", m_job, out, nullptr);
    EXPECT_EQ(out.period, 1);
    EXPECT_FALSE(out.thirteen_periods);
    EXPECT_EQ(out.fiscal_year, 0);
    EXPECT_TRUE(m_job.m_prefix_dates.empty());
    // An entity whose Open failed was still created, so it has to be released too.
    EXPECT_EQ(g_log.released, 1);

    // Now the factory itself is gone, which must give the same defaults as a failed open: period 1
    // and nothing added to the list.
    platform::xdll_unregister_module("LEDGCORE");
    get_account_period_info("01X11000", m_job, out, nullptr);
    EXPECT_EQ(out.period, 1);
    EXPECT_TRUE(m_job.m_prefix_dates.empty());
}

TEST_F(AccountPeriodInfo, FiscalLevelZeroAnswersTheCompany) {
    m_job.m_fiscal_level = 0;
    m_job.m_current_period = 11;
    m_job.m_thirteen_periods = true;
    // The fiscal year is the year of this date, hence 2026 below.
    m_job.m_fiscal_year_date = kvDate(3, 31, 2026);
    PeriodInfo out;
    get_account_period_info("01X11000", m_job, out, nullptr);
    EXPECT_EQ(out.period, 11);
    EXPECT_TRUE(out.thirteen_periods);
    EXPECT_EQ(out.fiscal_year, 2026);
    EXPECT_EQ(g_log.made, 0);
}

TEST_F(AccountPeriodInfo, JobRecordReleasesTheCompanyEntityOnce) {
    {
        GeneralPrintInfo job;
        // Created directly and not through the factory, so the job's pointer is its sole owner and
        // must release it when the inner scope ends.
        job.m_fiscal_entity = FiscalEntityPtr(new Entity);
    }
    EXPECT_EQ(g_log.released, 1);
}

} // namespace
