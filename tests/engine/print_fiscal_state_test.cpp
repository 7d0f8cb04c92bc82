#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/print_statements.h"
#include "gl/glm_data_file.h"
#include "platform/core/plugin_registry.h"
#include "platform/ledgcore_api.h"

namespace {

// The company's fiscal-entity object of an in-process GL module: whether it opens, the level it
// answers, and what it was asked.
struct FakeEntity {
    bool opens = true;
    unsigned short level = 1;
    bool made = true; // false: the factory makes no object
    int releases = 0;
    std::vector<std::string> opened; // "<file number>:<key>"
};
FakeEntity g_entity;

class Entity : public glpoIFiscalEntityInfo {
public:
    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        *out = id == kvpoInterfaceID("GL", glpoInterface::kFiscalEntityInfo)
                   ? static_cast<glpoIFiscalEntityInfo*>(this)
                   : nullptr;
        return *out != nullptr;
    }
    void Release() override {
        ++g_entity.releases;
        delete this;
    }
    bool Open(unsigned short fileNumber, const std::string& key, int) override {
        g_entity.opened.push_back(std::to_string(fileNumber) + ":" + key);
        return g_entity.opens;
    }
    // Period 7 of a year ending 31 December 2025, thirteen periods.
    short GetPeriodOfDate(const kvDate& date, kvDate& end) override {
        end = date;
        return date == kvDate(7, 31, 2025) ? 7 : 0;
    }
    bool GetFiscalYearEnd(const kvDate&, kvDate&) override { return false; }
    bool GetFiscalYearBegin(const kvDate&, kvDate&) override { return false; }
    kvDate GetPeriodEndDate() override { return kvDate(7, 31, 2025); }
    kvDate GetFiscalYearDate() override { return kvDate(12, 31, 2025); }
    unsigned short GetLevel() override { return g_entity.level; }
    short HasPeriod13() override { return 1; }
    bool ShiftPeriodEndDate(const kvDate&, short, kvDate&) override { return false; }
};

extern "C" kvpoIObject* new_entity() {
    return g_entity.made ? new Entity : nullptr;
}

class FiscalState : public ::testing::Test {
protected:
    void SetUp() override {
        platform::xdll_register_module("LEDGCORE",
                                       {{"_gl_new_fiscal_entity", reinterpret_cast<void*>(&new_entity)}});
    }
    void TearDown() override { platform::xdll_unregister_module("LEDGCORE"); }
};

// The company's dates are kept only when the object opens at company level; otherwise the dates
// come per prefix (fiscal level 1), except for an object that neither opens nor knows a level.
TEST_F(FiscalState, FromTheCompanysFiscalEntity) {
    struct Case {
        const char* name;
        bool made;
        bool opens;
        unsigned short level;
        int fiscalLevel;
        bool companyDates;
        int releases;
    };
    const std::vector<Case> cases = {
        {"opened at company level", true, true, 1, 0, true, 0},
        {"opened at another level", true, true, 3, 1, false, 1},
        {"not opened, level 0", true, false, 0, 1, false, 1},
        {"not opened, another level", true, false, 2, 0, false, 1},
        {"no object", false, true, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_entity = FakeEntity{c.opens, c.level, c.made, 0, {}};
        {
            GeneralPrintInfo job;
            job.m_fiscal_level = 5;
            job.m_glm_file = std::make_unique<GlmDataFile>(short{77}, true);
            load_fiscal_state(job);
            EXPECT_EQ(job.m_fiscal_level, c.fiscalLevel);
            EXPECT_EQ(job.m_fiscal_entity != nullptr, c.companyDates);
            EXPECT_EQ(g_entity.releases, c.releases);
            EXPECT_EQ(g_entity.opened, c.made ? std::vector<std::string>{"77:"} : std::vector<std::string>{});
            if (c.companyDates) {
                EXPECT_EQ(job.m_period_end_date, kvDate(7, 31, 2025));
                EXPECT_EQ(job.m_current_period, 7);
                EXPECT_EQ(job.m_fiscal_year_date, kvDate(12, 31, 2025));
                EXPECT_TRUE(job.m_thirteen_periods);
            } else {
                EXPECT_TRUE(job.m_period_end_date.IsEmpty());
                EXPECT_EQ(job.m_current_period, 0);
                EXPECT_TRUE(job.m_fiscal_year_date.IsEmpty());
                EXPECT_FALSE(job.m_thirteen_periods);
            }
        }
        // The kept object goes with the job record, once.
        EXPECT_EQ(g_entity.releases, c.made ? 1 : 0);
    }
}

} // namespace
