/*
 * Exercises the fiscal period helpers: rolling a period back, keeping the sorted list of entity
 * dates, finding the dates that apply to a prefix row, and reducing a whole statement to one
 * period. Fake entities with fixed positions are fed into a job's list through
 * add_prefix_date_info, so no GL module is needed. The key definition set by the fixture comes
 * first, and a job without entities keeps answering from its company fields. Partner and share
 * bookkeeping of a prefix row is tested as well.
 */
#include "gl/fiscal_periods.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gl/general_print_info.h"
#include "platform/core/account_key.h"
#include "platform/ledgcore_api.h"

namespace {

// A fiscal entity with a settled position, for the date-list operations.
class FakeEntity : public glpoIFiscalEntityInfo {
public:
    FakeEntity(unsigned short level, short period, int fiscal_year, bool thirteen)
        : m_level(level), m_period(period), m_fiscal_year(fiscal_year), m_thirteen(thirteen) {}

    // Offers no other interface: the list operations get the entity by reference and use it
    // directly.
    bool GetInterface(const kvpoInterfaceID&, void** out) override {
        *out = nullptr;
        return false;
    }
    // Does nothing because these fakes live on the stack, where deleting them would be an error.
    void Release() override {}
    bool Open(unsigned short, const std::string&, int) override { return true; }
    short GetPeriodOfDate(const kvDate&, kvDate& end) override {
        end = GetPeriodEndDate();
        return m_period;
    }
    bool GetFiscalYearEnd(const kvDate&, kvDate&) override { return false; }
    bool GetFiscalYearBegin(const kvDate&, kvDate&) override { return false; }
    // The period doubles as the month, so the test data keeps to periods 1 to 12.
    kvDate GetPeriodEndDate() override { return kvDate(m_period, 28, m_fiscal_year); }
    kvDate GetFiscalYearDate() override { return kvDate(12, 31, m_fiscal_year); }
    unsigned short GetLevel() override { return m_level; }
    short HasPeriod13() override { return m_thirteen ? 1 : 0; }
    bool ShiftPeriodEndDate(const kvDate&, short, kvDate&) override { return false; }

private:
    unsigned short m_level;
    short m_period;
    int m_fiscal_year;
    bool m_thirteen;
};

struct Entity {
    const char* a;
    const char* b;
    const char* c;
    unsigned short level;
    short period;
    int year;
    bool thirteen;
};

// Setting the fiscal level switches the job from company dates to entity dates. Each fake is gone
// at the end of its turn, so the records in the list must hold copies of its position. The final
// nullptr means that no row gets linked.
void add_entities(GeneralPrintInfo& job, const std::vector<Entity>& entities) {
    job.m_fiscal_level = 1;
    for (const auto& e : entities) {
        FakeEntity entity(e.level, e.period, e.year, e.thirteen);
        add_prefix_date_info(job.m_prefix_dates, entity, e.a, e.b, e.c, nullptr);
    }
}

// Three prefix levels: A of two characters, B and C of one.
class FiscalPeriods : public testing::Test {
protected:
    void SetUp() override {
        platform::AccountKeyDefinition key;
        key.width = {0, 2, 1, 1, 4, 0};
        platform::xk_use_definition(key);
    }
    void TearDown() override { platform::xk_use_definition(platform::AccountKeyDefinition()); }
};

// Each row needs three texts, empty ones included, since all three are read by index. No rows at
// all still gives a statement, which the callers treat differently from a null one.
std::unique_ptr<one_stmt_prefix_info> statement(const std::vector<std::vector<std::string>>& rows) {
    auto stmt = new_stmt_prefix_info("GROUP", "A group");
    for (const auto& r : rows) {
        add_prefix_row(stmt->rows, r[0], r[1], r[2], 0, 0, 4);
    }
    return stmt;
}

TEST_F(FiscalPeriods, RollBackPeriod) {
    struct Case {
        std::uint16_t period;
        bool thirteen;
        std::int16_t rollback;
        std::int16_t expected;
    };
    // Counting back wraps from period 1 to the last period, 12 or 13, and whole years cancel out.
    // From 2 back by 3 in a 12-period year the steps are 1, 12, 11. From 1 back by 25 with 13
    // periods, one full year falls away and the remaining 12 steps end at 2.
    const Case cases[] = {
        {2, false, 3, 11},   {2, true, 3, 12}, {1, false, 25, 12}, {1, true, 25, 2},  {5, false, 0, 5},
        {12, false, 12, 12}, {6, false, 1, 5}, {13, true, 13, 13}, {4, false, 6, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << " " << c.thirteen << " " << c.rollback);
        PeriodInfo info;
        info.period = c.period;
        info.thirteen_periods = c.thirteen;
        EXPECT_EQ(roll_back_period(info, c.rollback), c.expected);
    }
}

TEST_F(FiscalPeriods, DateListStaysSortedWithOneRecordPerEntity) {
    GeneralPrintInfo job;
    // Entities per A+B: C is dropped, and "02"/"X" comes back as the same entity.
    add_entities(job, {{"02", "X", "1", 3, 4, 2024, false},
                       {"01", "Y", "", 3, 5, 2024, false},
                       {"01", "X", "", 3, 6, 2024, false},
                       {"02", "X", "9", 3, 7, 2024, false},
                       {"a1", "", "", 3, 8, 2024, false},
                       {"B1", "", "", 3, 9, 2024, false}});
    // Six entities went in but five keys come out, because 02/X with C 9 counts as the 02/X
    // already listed once C is dropped.
    std::vector<std::string> keys;
    for (const auto& record : job.m_prefix_dates) {
        EXPECT_TRUE(record->m_prefix_c.empty());
        keys.push_back(record->m_prefix_a + "/" + record->m_prefix_b);
    }
    // Ordinal: digits, then upper case, then lower case.
    ASSERT_EQ(keys, (std::vector<std::string>{"01/X", "01/Y", "02/X", "B1/", "a1/"}));
    EXPECT_EQ(job.m_prefix_dates[2]->m_period, 4); // the first one read is kept

    // A row handed in is linked to the record, new or found.
    PrefixPartner row("02", "X", "5", 0, 0, 4);
    // Its period 11 differs from the stored 4, yet the row must be linked to the existing record
    // and the list must not grow.
    FakeEntity entity(3, 11, 2024, false);
    add_prefix_date_info(job.m_prefix_dates, entity, "02", "X", "5", &row);
    EXPECT_EQ(row.m_fiscal_dates, job.m_prefix_dates[2].get());
    EXPECT_EQ(job.m_prefix_dates.size(), 5u);
}

TEST_F(FiscalPeriods, DateRecordHoldsTheEntityPosition) {
    GeneralPrintInfo job;
    // Level 2 means entities per prefix A, so the B and C passed in are dropped; level 3 keeps B
    // as well.
    add_entities(job, {{"01", "02", "03", 2, 7, 2025, true}});
    ASSERT_EQ(job.m_prefix_dates.size(), 1u);
    const auto& record = *job.m_prefix_dates[0];
    EXPECT_EQ(record.m_prefix_a, "01");
    EXPECT_EQ(record.m_prefix_b, "");
    EXPECT_EQ(record.m_prefix_c, "");
    EXPECT_EQ(record.m_period, 7);
    EXPECT_EQ(record.m_period_end_date, kvDate(7, 28, 2025));
    EXPECT_EQ(record.m_fiscal_year_date, kvDate(12, 31, 2025));
    EXPECT_TRUE(record.m_thirteen_periods);
}

TEST_F(FiscalPeriods, RolledBackPeriodOfStatements) {
    struct Case {
        const char* what;
        std::vector<Entity> entities; // empty: fiscal level 0 (company at period 4 of a 12-period year)
        std::vector<std::vector<std::string>> rows;
        bool no_statement;
        std::int16_t rollback;
        std::int16_t expected;
    };
    const std::vector<Entity> per_a = {{"01", "", "", 2, 5, 2024, false}, {"02", "", "", 2, 9, 2024, false}};
    const std::vector<Entity> per_ab_agree = {{"01", "X", "", 3, 6, 2024, false},
                                              {"01", "Y", "", 3, 6, 2024, false}};
    const std::vector<Entity> per_ab_differ = {{"01", "X", "", 3, 6, 2024, false},
                                               {"01", "Y", "", 3, 7, 2024, false}};
    const std::vector<Entity> thirteen = {{"01", "", "", 2, 2, 2024, true}};
    // A result of 0 means that the statement has no single period: it has no rows, or its rows or
    // the entities under them stand at different periods. Otherwise the common period is rolled
    // back, so 6 and 6 back by 1 give 5. With entities but nothing to look up, the count starts
    // from period 1, which back by 2 gives 11.
    const Case cases[] = {
        {"company, no statement", {}, {}, true, 6, 10},
        {"company, statement with rows", {}, {{"01", "", ""}, {"02", "", ""}}, false, 3, 1},
        {"company, statement without rows", {}, {}, false, 3, 0},
        {"entities per A, one row", per_a, {{"01", "", ""}}, false, 2, 3},
        {"entities per A, rows at different periods", per_a, {{"01", "", ""}, {"02", "", ""}}, false, 2, 0},
        {"entities per A, row under A with B and C", per_a, {{"02", "B", "C"}}, false, 0, 9},
        {"entities per A, no statement: period 1 rolled back", per_a, {}, true, 2, 11},
        {"entities per A, row of an unknown entity: period 1", per_a, {{"03", "", ""}}, false, 1, 12},
        {"a 13-period year", thirteen, {{"01", "", ""}}, false, 3, 12},
        {"row for all of A, entities under it agree", per_ab_agree, {{"01", "", ""}}, false, 1, 5},
        {"row for all of A, entities under it differ", per_ab_differ, {{"01", "", ""}}, false, 1, 0},
        {"row for one entity among differing ones", per_ab_differ, {{"01", "Y", ""}}, false, 1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GeneralPrintInfo job;
        job.m_current_period = 4;
        job.m_fiscal_year_date = kvDate(12, 31, 2024);
        job.m_rollback = c.rollback;
        // Without entities the fiscal level must stay untouched, as add_entities would set it even
        // for an empty list.
        if (!c.entities.empty()) {
            add_entities(job, c.entities);
        }
        const auto stmt = statement(c.rows);
        EXPECT_EQ(get_rolled_back_period(c.no_statement ? nullptr : stmt.get(), job), c.expected);
    }
}

TEST_F(FiscalPeriods, RowPeriodInfo) {
    GeneralPrintInfo job;
    job.m_current_period = 3;
    job.m_thirteen_periods = true;
    job.m_fiscal_year_date = kvDate(6, 30, 2025);
    PrefixPartner row("01", "X", "", 0, 0, 4);

    PeriodInfo out;
    row_period_info(&row, job, out);
    EXPECT_EQ(out.period, 3);
    EXPECT_TRUE(out.thirteen_periods);
    EXPECT_EQ(out.fiscal_year, 2025);

    // The same row now gets the dates of entity 01, which covers every B below it, instead of the
    // company's.
    add_entities(job, {{"01", "", "", 2, 8, 2023, false}});
    row_period_info(&row, job, out);
    EXPECT_EQ(out.period, 8);
    EXPECT_FALSE(out.thirteen_periods);
    EXPECT_EQ(out.fiscal_year, 2023);

    // The output still holds the values of the previous call, so this also proves that a missing
    // row resets all three fields.
    row_period_info(nullptr, job, out);
    EXPECT_EQ(out.period, 1);
    EXPECT_FALSE(out.thirteen_periods);
    EXPECT_EQ(out.fiscal_year, 0);
}

TEST_F(FiscalPeriods, PartnersAndShares) {
    PrefixPartner row("01", "02", "", 7, 0.25, 3);
    // Partner 0 stands for no partner: its share is added but no number enters the list. The
    // shares sum to 0.25 + 0.125 + 0.5 = 0.875.
    row.AddPartner(0, 0.125);
    row.AddPartner(9, 0.5);
    EXPECT_EQ(row.m_partners, (std::list<std::int32_t>{7, 9}));
    EXPECT_DOUBLE_EQ(row.m_share, 0.875);
    EXPECT_EQ(row.m_authorisation, 3);
    // Stays null until a lookup or add_prefix_date_info links the row to a record.
    EXPECT_EQ(row.m_fiscal_dates, nullptr);

    PrefixPartner plain("01", "", "", 0, 0, 4);
    EXPECT_TRUE(plain.m_partners.empty());
}

TEST_F(FiscalPeriods, FindPrefixDatesOfARow) {
    GeneralPrintInfo job;
    add_entities(job, {{"01", "", "", 2, 5, 2024, false}, {"02", "X", "", 3, 6, 2024, false}});
    struct Case {
        const char *a, *b, *c;
        int found; // index into the date list, -1 none
    };
    // A record applies to a row at its own level or below: entity 01 answers for 01/X/Z. It does
    // not work upwards, so the row 02 with an empty B finds nothing although entity 02/X exists.
    const Case cases[] = {
        {"01", "", "", 0},   {"01", "X", "Z", 0}, {"02", "X", "Z", 1},
        {"02", "Y", "", -1}, {"02", "", "", -1},  {"03", "", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b << "/" << c.c);
        PrefixPartner row(c.a, c.b, c.c, 0, 0, 4);
        PrefixDateInfo* out = nullptr;
        EXPECT_EQ(find_prefix_dates(job, row, out), c.found >= 0);
        if (c.found >= 0) {
            // Compares addresses: the caller gets the list's own record and not a copy, so the
            // pointer is good only as long as the job keeps that record.
            EXPECT_EQ(out, job.m_prefix_dates[static_cast<size_t>(c.found)].get());
        }
    }
}

} // namespace
