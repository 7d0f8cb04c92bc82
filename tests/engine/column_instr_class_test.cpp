#include "engine/column_instr_class.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/expression_evaluator.h"
#include "gl/general_print_info.h"
#include "gl/glm_data_file.h"
#include "model/accumulator_collection.h"
#include "platform/core/plugin_registry.h"
#include "platform/ledgcore_api.h"
#include "tests/engine/column_fixture.h"

namespace {

using columntest::ColumnRig;
using columntest::ColumnSpec;
using columntest::describe;

// The printed lines of a rig's printer: each line's fields described and joined by " | ".
std::vector<std::string> printed_rows(ColumnRig& rig) {
    std::vector<std::string> rows;
    for (const platform::print::PrintEvent& e : rig.Printer().Backend().events()) {
        if (e.kind == platform::print::PrintEvent::Kind::NewPage) {
            rows.push_back("page " + std::to_string(e.page.number));
        }
        if (e.kind != platform::print::PrintEvent::Kind::Line) {
            continue;
        }
        std::string row = std::to_string(e.line.height) + ":";
        for (std::size_t i = 0; i < e.line.fields.size(); ++i) {
            row += (i == 0 ? " " : " | ") + describe(&e.line.fields[i].field);
        }
        rows.push_back(row);
    }
    return rows;
}

// Scaling changes the record: fonts through the report's font scaling, positions and widths
// multiplied and truncated.
TEST(ColumnInstrPrint, ScalingChangesTheRecordBeforeTheFieldsAreMade) {
    const short twelve = columntest::font_of_size(12);
    ColumnRig rig({{.start = 1001, .width = 999}, {.start = 2003, .width = 1001}});
    IOColumnDefClass& scaled = *rig.Record().m_columnDefs[0];
    scaled.SetHeadingFont(twelve);
    scaled.SetColumnFont(twelve);
    rig.GetReport().SetScale(true);
    rig.GetReport().SetScaleFactor(0.75f);
    rig.Print();

    EXPECT_EQ(scaled.GetStartingPos(), 750);
    EXPECT_EQ(scaled.GetWidth(), 749);
    EXPECT_EQ(scaled.GetHeadingFontNum(), columntest::font_of_size(9));
    EXPECT_EQ(scaled.GetColumnFontNum(), columntest::font_of_size(9));
    const IOColumnDefClass& plain = *rig.Record().m_columnDefs[1];
    EXPECT_EQ(plain.GetStartingPos(), 1502);
    EXPECT_EQ(plain.GetWidth(), 750);
    EXPECT_EQ(plain.GetHeadingFont(), nullptr);
    EXPECT_EQ(plain.GetColumnFont(), nullptr);
    // The amount field is made from the scaled record: 749 less the 9-point ")" of 90.
    EXPECT_EQ(describe(rig.Column(0).GetPrintField()), "\"\" @750/659 f8.2");
}

TEST(ColumnInstrPrint, HeadingsPrintAsOneBlockAndRepeatAfterABreak) {
    ColumnRig rig(
        {{.justification = JustifyRight, .headings = {"Current", "Month"}},
         {.type = ColumnUnits, .justification = JustifyLeft, .start = 2500, .headings = {"Year to date", ""}},
         {.type = ColumnUnits,
          .justification = JustifyCenter,
          .start = 4000,
          .headings = {"Notes", "", "", "End"}}});
    rig.Record().m_columnDefs[0]->SetDrawLine(true);
    rig.Record().m_columnDefs[1]->SetDrawLine(true);
    rig.Print();
    const std::vector<std::string> headings = {
        "160: \"Current\" @1000/900 f2.0 | \"Year to date\" @2500/1000 f1.0 b64 | \"Notes\" @4000/1000 f4.0",
        "160: \"Month\" @1000/900 f2.0 b64",
        "160: \"\" @0/0 f1.0",
        "160: \"End\" @4000/1000 f4.0",
    };
    std::vector<std::string> expected = {"page 1"};
    expected.insert(expected.end(), headings.begin(), headings.end());
    std::vector<std::string> rows = printed_rows(rig);
    EXPECT_EQ(rows, expected);
    // The right-aligned heading ends where the amounts end.
    EXPECT_EQ(describe(rig.Column(0).GetPrintField()), "\"\" @1000/900 f8.2");

    // The next page of an Amount line below opens with the same headings.
    rig.Design().SetCurrentInstruction(1);
    rig.GetReport().PageBreak(false);
    rig.GetReport().PrintLine(platform::print::makeLine({{"Cash", rig.GetReport().GetFont()}}).get());
    expected.insert(expected.end(), "page 2");
    expected.insert(expected.end(), headings.begin(), headings.end());
    expected.insert(expected.end(), "160: \"Cash\" @0/0 f0.0");
    EXPECT_EQ(printed_rows(rig), expected);
}

TEST(ColumnInstrPrint, HeadingsPrintOnlyWhenSomeColumnHasOne) {
    const struct {
        std::vector<std::vector<std::string>> headings;
        std::size_t lines;
    } cases[] = {
        {{{}, {}}, 0},
        {{{""}, {}}, 0},
        {{{""}, {"Balance"}}, 1},
        {{{"", ""}, {}}, 2}, // two heading lines, both empty, still take their room
        {{{}, {"A", "B", "C"}}, 3},
    };
    for (const auto& c : cases) {
        std::vector<ColumnSpec> specs;
        for (const auto& lines : c.headings) {
            specs.push_back(
                {.start = static_cast<unsigned short>(1000 + 1500 * specs.size()), .headings = lines});
        }
        ColumnRig rig(specs);
        rig.Print();
        const std::vector<std::string> rows = printed_rows(rig);
        EXPECT_EQ(rows.size(), c.lines == 0 ? 0 : c.lines + 1) << testing::PrintToString(rows);
    }
}

TEST(ColumnInstrMonthOffset, PeriodsBackToTheMonth) {
    const struct {
        short month, period, rollback;
        bool thirteen, priorYear;
        short offset;
    } cases[] = {
        {3, 5, 0, false, false, 2},   {5, 5, 0, false, false, 0},  {7, 5, 0, false, false, -2},
        {3, 5, 4, false, false, 2},   {3, 5, 5, false, false, 14}, {3, 5, 16, false, false, 14},
        {3, 5, 17, false, false, 26}, {3, 5, 0, false, true, 14},  {3, 5, 5, false, true, 26},
        {3, 5, 5, true, false, 15},   {13, 5, 0, true, true, 5},   {3, 5, 18, true, false, 28},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            ColumnInstrClass::CalculateMonthOffset(c.month, c.period, c.rollback, c.thirteen, c.priorYear),
            c.offset)
            << c.month << " " << c.period << " " << c.rollback << " " << c.thirteen << " " << c.priorYear;
    }
}

// A fiscal calendar of month-end periods: a shift moves whole months and keeps the day. It notes the
// entities it opens.
class MonthCalendar final : public glpoIFiscalEntityInfo {
public:
    static std::vector<std::string>& Opened() {
        static std::vector<std::string> keys;
        return keys;
    }
    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        *out = id == kvpoInterfaceID("GL", glpoInterface::kFiscalEntityInfo)
                   ? static_cast<glpoIFiscalEntityInfo*>(this)
                   : nullptr;
        return *out != nullptr;
    }
    void Release() override { delete this; }
    bool Open(unsigned short /*file*/, const std::string& key, int /*reserved*/) override {
        Opened().push_back(key);
        return key != "CLOSED";
    }
    short GetPeriodOfDate(const kvDate& /*date*/, kvDate& /*end*/) override { return 0; }
    bool GetFiscalYearEnd(const kvDate& /*date*/, kvDate& /*out*/) override { return false; }
    bool GetFiscalYearBegin(const kvDate& /*date*/, kvDate& /*out*/) override { return false; }
    kvDate GetPeriodEndDate() override { return {}; }
    kvDate GetFiscalYearDate() override { return {}; }
    unsigned short GetLevel() override { return 1; }
    short HasPeriod13() override { return 0; }
    bool ShiftPeriodEndDate(const kvDate& end, short n, kvDate& out) override {
        const int months = end.Year() * 12 + end.Month() - 1 + n;
        out = kvDate(months % 12 + 1, end.Day(), months / 12);
        return true;
    }
};

extern "C" kvpoIObject* new_month_calendar() {
    return new MonthCalendar;
}

// A run for period 5 of 2025 whose calendar is MonthCalendar, at company level or per prefix.
class HeadingTokens : public testing::Test {
protected:
    void SetUp() override {
        platform::xdll_register_module(
            "LEDGCORE", {{"_gl_new_fiscal_entity", reinterpret_cast<void*>(&new_month_calendar)}});
        MonthCalendar::Opened().clear();
        m_job.m_current_period = 5;
        m_job.m_period_end_date = kvDate(5, 31, 2025);
        m_job.m_fiscal_entity = FiscalEntityPtr(new MonthCalendar);
        m_job.m_glm_file = std::make_unique<GlmDataFile>(7, true);
    }
    void TearDown() override { platform::xdll_unregister_module("LEDGCORE"); }

    // Fiscal dates per prefix: each prefix A with its period and period-end date.
    void PerPrefix(const std::vector<std::tuple<std::string, short, kvDate, bool>>& entities) {
        m_job.m_fiscal_level = 1;
        for (const auto& [a, period, end, thirteen] : entities) {
            auto dates = std::make_unique<PrefixDateInfo>();
            dates->m_prefix_a = a;
            dates->m_period = period;
            dates->m_period_end_date = end;
            dates->m_thirteen_periods = thirteen;
            m_job.m_prefix_dates.push_back(std::move(dates));
        }
    }

    // The heading lines that a column of `field` with `headings` prints.
    std::vector<std::string> Headings(const std::vector<std::string>& headings, const std::string& field,
                                      const one_stmt_prefix_info* info = nullptr,
                                      ColDateFormatOpts format = kColDateNumericFullYear) {
        ColumnRig rig({{.justification = JustifyLeft, .field = field, .headings = headings}},
                      [format](IOStmtDes& d) { d.SetColumnDateFormat(format); });
        rig.Print(info, &m_job);
        std::vector<std::string> texts;
        for (const platform::print::PrintEvent& e : rig.Printer().Backend().events()) {
            if (e.kind == platform::print::PrintEvent::Kind::Line) {
                texts.push_back(e.line.fields.front().field.text);
            }
        }
        return texts;
    }

    GeneralPrintInfo m_job;
};

TEST_F(HeadingTokens, MonthTokensAtCompanyLevel) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<Month3>", "03/31/2025"},
        {"<Month5> to <Month1>", "05/31/2025 to 01/31/2025"},
        {"<Month3> and <Month3>", "03/31/2025 and 03/31/2025"},
        {"<Month12>", "12/31/2025"},
        {"<Month13>", ""}, // a 12-period year: no date
        {"<Month0>|<Month14>|<Month1", "<Month0>|<Month14>|<Month1"},
        {"<Month1 to <Month10>", "<Month1 to 10/31/2025"},
        {"Month <Month", "Month <Month"},
        {"a < b", "a < b"},
    };
    for (const auto& [heading, text] : cases) {
        const std::vector<std::string> expected =
            text.empty() ? std::vector<std::string>{""} : std::vector<std::string>{text};
        EXPECT_EQ(Headings({heading, "x"}, "ACRBAL").front(), expected.front()) << heading;
    }
    // A prior-year field goes back a year; the month name follows the design's column date format.
    EXPECT_EQ(Headings({"<Month3>"}, "ZVP3Y"), std::vector<std::string>{"03/31/2024"});
    EXPECT_EQ(Headings({"<Month3>"}, "ACRBAL", nullptr, kColDateMonth), std::vector<std::string>{"March"});
    // In a 13-period year period 13 lies 8 periods after period 5: the calendar's answer.
    m_job.m_thirteen_periods = true;
    EXPECT_EQ(Headings({"<Month13>"}, "ACRBAL"), std::vector<std::string>{"01/31/2026"});
}

TEST_F(HeadingTokens, MonthTokensPerPrefix) {
    PerPrefix({{"01", 5, kvDate(5, 28, 2025), false},
               {"02", 5, kvDate(5, 28, 2025), false},
               {"03", 5, kvDate(5, 20, 2025), false},
               {"04", 6, kvDate(6, 28, 2025), true}});
    auto statement = [](const std::vector<std::string>& prefixes) {
        auto stmt = new_stmt_prefix_info("GROUP", "");
        for (const std::string& a : prefixes) {
            add_prefix_row(stmt->rows, a, "", "", 0, 0, 4);
        }
        return stmt;
    };
    const auto agree = statement({"01", "02"});
    EXPECT_EQ(Headings({"<Month3>"}, "ACRBAL", agree.get()), std::vector<std::string>{"03/28/2025"});
    EXPECT_EQ(MonthCalendar::Opened().size(), 2u);
    // Prefixes that disagree on the day leave it out.
    const auto days = statement({"01", "03"});
    EXPECT_EQ(Headings({"<Month3>"}, "ACRBAL", days.get()), std::vector<std::string>{"03/2025"});
    // Another period number gives another offset: period 6 back to 3 is the same month.
    const auto periods = statement({"01", "04"});
    EXPECT_EQ(Headings({"<Month3>"}, "ACRBAL", periods.get()), std::vector<std::string>{"03/28/2025"});
    // Month 13 of a prefix without a 13th period: no date.
    EXPECT_EQ(Headings({"<Month13>"}, "ACRBAL", agree.get()), std::vector<std::string>{""});
    // A prefix without fiscal dates is passed over; a statement with none gives no date.
    const auto unknown = statement({"09", "01"});
    EXPECT_EQ(Headings({"<Month3>"}, "ACRBAL", unknown.get()), std::vector<std::string>{"03/28/2025"});
    const auto none = statement({"09"});
    EXPECT_EQ(Headings({"<Month3>"}, "ACRBAL", none.get()), std::vector<std::string>{""});
}

TEST_F(HeadingTokens, ActualOrBudget) {
    const struct {
        const char* field;
        short rollback;
        const char* text;
    } cases[] = {
        {"ZVP7F", 0, "Budget figures"},  {"ZVP5F", 0, "Actual figures"},
        {"ZVP3FC", 0, "Actual figures"}, {"ZVP5F", 1, "Budget figures"}, // rolled back to period 4
        {"ZVP3", 0, " figures"}, // not a forecast field: the token goes
        {"ACRBAL", 0, " figures"},
    };
    for (const auto& c : cases) {
        m_job.m_rollback = c.rollback;
        EXPECT_EQ(Headings({"<Actual/Budget> figures"}, c.field), std::vector<std::string>{c.text})
            << c.field;
    }
    m_job.m_rollback = 0;
    EXPECT_EQ(Headings({"<Actual/Budget>/<Actual/Budget>"}, "ZVP7F"),
              std::vector<std::string>{"Budget/Budget"});
}

} // namespace
