/*
 * Checks how a Column instruction prints. Most tests build a ColumnRig, adjust its record, call
 * Print and then read either the recording printer's events or the columns that are left, since
 * Print itself scales, removes and renumbers columns and binds expression trees. Any change to the
 * record must therefore come before Print. The run's data (period, prefix dates, groups,
 * accumulator values) is passed in a GeneralPrintInfo, and a null one leaves the columns unjudged.
 * Heading dates come from a stub calendar registered under the ledger module's name, while the
 * listing test at the end loads the module itself and compares one whole rendering.
 */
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
#include "tests/engine/golden.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"
#include "tests/support/text_report.h"

namespace {

using columntest::ColumnRig;
using columntest::ColumnSpec;
using columntest::describe;

// The printed lines of a rig's printer: each line's fields described and joined by " | ".
std::vector<std::string> printed_rows(ColumnRig& rig) {
    // Page starts and lines share one list in the order they happened, so a test can see on which
    // side of a page break a line fell. A line starts with its height, as in "160: ...", and
    // events of other kinds are dropped.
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
    // The positions and widths are chosen so that truncating and rounding differ: 1001 * 0.75 is
    // 750.75 and must give 750, not 751. In the same way 999 gives 749 and 2003 gives 1502. The
    // 12-point fonts become 12 * 0.75 = 9 points.
    const short twelve = columntest::font_of_size(12);
    ColumnRig rig({{.start = 1001, .width = 999}, {.start = 2003, .width = 1001}});
    // The reference is taken before Print and read after it, which works because scaling rewrites
    // this same record object instead of a copy.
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
    // A column without fonts of its own must still have none after scaling; only its position and
    // width change.
    EXPECT_EQ(plain.GetHeadingFont(), nullptr);
    EXPECT_EQ(plain.GetColumnFont(), nullptr);
    // The amount field is made from the scaled record: 749 less the 9-point ")" of 90.
    EXPECT_EQ(describe(rig.Column(0).GetPrintField()), "\"\" @750/659 f8.2");
}

// Three headings of two, two and four lines share one block as deep as the longest. A column with
// no text on a line adds no field to it, so "Month" stands alone on the second line. A line where
// no column has text still prints, with one empty field at position 0, and so keeps its height of
// 160.
TEST(ColumnInstrPrint, HeadingsPrintAsOneBlockAndRepeatAfterABreak) {
    ColumnRig rig(
        {{.justification = JustifyRight, .headings = {"Current", "Month"}},
         {.type = ColumnUnits, .justification = JustifyLeft, .start = 2500, .headings = {"Year to date", ""}},
         {.type = ColumnUnits,
          .justification = JustifyCenter,
          .start = 4000,
          .headings = {"Notes", "", "", "End"}}});
    // The ruled border (b64) belongs on a column's last heading line that has text, not on its
    // last line: "Month" carries it in the first column, but "Year to date" in the second, whose
    // second line is empty.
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
    // The recorder keeps the events of both pages, so the expected rows are extended, not started
    // afresh. The headings must come after "page 2" and before the line that was asked for.
    expected.insert(expected.end(), "page 2");
    expected.insert(expected.end(), headings.begin(), headings.end());
    expected.insert(expected.end(), "160: \"Cash\" @0/0 f0.0");
    EXPECT_EQ(printed_rows(rig), expected);
}

// A single heading line that is empty counts as no heading, but two empty lines count as two. A
// column without a heading does not stop the others from printing theirs, and the depth is that of
// the longest heading.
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
            // The size is read before the new spec is added, so columns start at 1000, 2500 and so
            // on. The cast is needed because a braced initializer does not accept a size_t
            // narrowed to unsigned short.
            specs.push_back(
                {.start = static_cast<unsigned short>(1000 + 1500 * specs.size()), .headings = lines});
        }
        ColumnRig rig(specs);
        rig.Print();
        const std::vector<std::string> rows = printed_rows(rig);
        // The extra row is the "page 1" entry. With no headings there is no row at all, so Print
        // must not even open a page then.
        EXPECT_EQ(rows.size(), c.lines == 0 ? 0 : c.lines + 1) << testing::PrintToString(rows);
    }
}

// The offset is the period less the month, plus one year's length for each year boundary the
// rollback crosses and one more for a prior-year field. From period 5, a rollback of 4 still ends
// in period 1 and gives 5 - 3 = 2; a rollback of 5 crosses into the year before and gives 2 + 12 =
// 14; 17 crosses twice and gives 26. With 13 periods a year counts 13, so a rollback of 18 gives 2
// + 26 = 28. A negative offset means the month lies ahead of the period.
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
    // The list is static because the engine makes its calendars through the module's factory, and
    // the test never holds those objects. It outlives a single test, so SetUp has to empty it.
    static std::vector<std::string>& Opened() {
        static std::vector<std::string> keys;
        return keys;
    }
    // The output pointer is written in both cases, null for an unknown interface, and the return
    // value says the same thing. No reference is counted: the caller gets this very object.
    bool GetInterface(const kvpoInterfaceID& id, void** out) override {
        *out = id == kvpoInterfaceID("GL", glpoInterface::kFiscalEntityInfo)
                   ? static_cast<glpoIFiscalEntityInfo*>(this)
                   : nullptr;
        return *out != nullptr;
    }
    // With no reference count, the one Release ends the object's life, so a calendar must be made
    // with new and released once.
    void Release() override { delete this; }
    bool Open(unsigned short /*file*/, const std::string& key, int /*reserved*/) override {
        // The key is noted before the answer is given, so an entity that refuses to open is listed
        // as well.
        Opened().push_back(key);
        return key != "CLOSED";
    }
    // From here to HasPeriod13 the answers are fixed. The tests set a 13th period through the
    // run's or the prefix's own flag, not through this calendar.
    short GetPeriodOfDate(const kvDate& /*date*/, kvDate& /*end*/) override { return 0; }
    bool GetFiscalYearEnd(const kvDate& /*date*/, kvDate& /*out*/) override { return false; }
    bool GetFiscalYearBegin(const kvDate& /*date*/, kvDate& /*out*/) override { return false; }
    kvDate GetPeriodEndDate() override { return {}; }
    kvDate GetFiscalYearDate() override { return {}; }
    unsigned short GetLevel() override { return 1; }
    short HasPeriod13() override { return 0; }
    bool ShiftPeriodEndDate(const kvDate& end, short n, kvDate& out) override {
        // Counting months from zero lets one division split the sum into year and month. May 2025
        // shifted by 8 is 2025 * 12 + 4 + 8 = 24312, which is month 0 of 2026, so January 2026.
        // The day is carried over as it is, so tests that start from May 31 ask for months with 31
        // days.
        const int months = end.Year() * 12 + end.Month() - 1 + n;
        out = kvDate(months % 12 + 1, end.Day(), months / 12);
        return true;
    }
};

// The caller receives a raw pointer and gives it back through Release.
extern "C" kvpoIObject* new_month_calendar() {
    return new MonthCalendar;
}

// A run for period 5 of 2025 whose calendar is MonthCalendar, at company level or per prefix.
class HeadingTokens : public testing::Test {
protected:
    // The module is registered before the run is filled and removed again in TearDown, so the stub
    // does not stay behind for a later test that loads a module of the same name. The run's own
    // calendar is made directly here; the ones for prefixes come from the registered factory.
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
        // Company-level tests leave this level alone and get their dates from the run's own
        // period-end date. Entries are appended, so a second call in one test would add to the
        // first.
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
                                      ColDateFormatOpts format = kColDateNumericFullYear,
                                      const char* ecGroup = nullptr) {
        // Each call builds a new rig but prints with the shared m_job, so a rollback or 13-period
        // flag set by a test holds for its later calls too. A non-null ecGroup makes the design an
        // entity-comparison one.
        ColumnRig rig({{.justification = JustifyLeft, .field = field, .headings = headings}},
                      [format, ecGroup](IOStmtDes& d) {
                          d.SetColumnDateFormat(format);
                          d.SetEntityCompStmtFlag(ecGroup != nullptr ? 1 : 0);
                      });
        if (ecGroup != nullptr) {
            // The group has to be on the record before Print, which looks up the statement by it
            // while it resolves the heading tokens.
            rig.Record().m_columnDefs.front()->SetPrefixGroup(ecGroup);
        }
        rig.Print(info, &m_job);
        std::vector<std::string> texts;
        for (const platform::print::PrintEvent& e : rig.Printer().Backend().events()) {
            if (e.kind == platform::print::PrintEvent::Kind::Line) {
                // With a single column, the first field of a line is that column's heading. Even a
                // line without text has one field, so front() is valid.
                texts.push_back(e.line.fields.front().field.text);
            }
        }
        return texts;
    }

    GeneralPrintInfo m_job;
};

// Only a closed token with a month from 1 to 13 is replaced. Month 0, month 14 and a token without
// its ">" stay in the heading as typed, and an unclosed one does not keep a later token on the
// same line from being replaced. Month 13 is a known token, so in a 12-period year it is removed
// and not left standing.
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
    // Each prefix of the statement has its own entity opened. The list keeps growing with later
    // headings, so the count is checked right after the first one.
    EXPECT_EQ(MonthCalendar::Opened().size(), 2u);
    // Prefixes that disagree on the day leave it out.
    const auto days = statement({"01", "03"});
    // The results are March 28 and March 20: month and year agree, so they are still printed.
    EXPECT_EQ(Headings({"<Month3>"}, "ACRBAL", days.get()), std::vector<std::string>{"03/2025"});
    // Another period number gives another offset: period 6 back to 3 is the same month.
    const auto periods = statement({"01", "04"});
    // May 28 goes back two months and June 28 goes back three; both reach March 28, so the full
    // date stays. What must agree is the resulting date, not the period or the offset.
    EXPECT_EQ(Headings({"<Month3>"}, "ACRBAL", periods.get()), std::vector<std::string>{"03/28/2025"});
    // Month 13 of a prefix without a 13th period: no date.
    EXPECT_EQ(Headings({"<Month13>"}, "ACRBAL", agree.get()), std::vector<std::string>{""});
    // A prefix without fiscal dates is passed over; a statement with none gives no date.
    const auto unknown = statement({"09", "01"});
    EXPECT_EQ(Headings({"<Month3>"}, "ACRBAL", unknown.get()), std::vector<std::string>{"03/28/2025"});
    const auto none = statement({"09"});
    // The line is still printed, with empty text. A heading whose token comes to nothing is thus
    // not the same as a heading written empty, which prints no line.
    EXPECT_EQ(Headings({"<Month3>"}, "ACRBAL", none.get()), std::vector<std::string>{""});
}

// In an entity-comparison design a column's tokens take the dates and period of its prefix group's
// statement; a group the run does not have gives no date and no word.
TEST_F(HeadingTokens, EntityComparisonColumnsTakeTheirGroupsDates) {
    // The two groups differ in both period and day, so a column that took the wrong group's dates
    // would show it: March is two months back from May 28 for EAST and five back from August 20
    // for WEST.
    PerPrefix({{"01", 5, kvDate(5, 28, 2025), false}, {"02", 8, kvDate(8, 20, 2025), false}});
    auto entry = std::make_unique<ZVECGroupEntry>();
    for (const auto& [name, prefix] :
         std::vector<std::pair<std::string, std::string>>{{"EAST", "01"}, {"WEST", "02"}}) {
        auto stmt = new_stmt_prefix_info(name, "");
        add_prefix_row(stmt->rows, prefix, "", "", 0, 0, 4);
        entry->stmt_prefix_lists.push_back(std::move(stmt));
    }
    m_job.m_ec_groups.push_back(std::move(entry));
    const auto fmt = kColDateNumericFullYear;
    EXPECT_EQ(Headings({"<Month3>"}, "ACRBAL", nullptr, fmt, "EAST"), std::vector<std::string>{"03/28/2025"});
    EXPECT_EQ(Headings({"<Month3>"}, "ACRBAL", nullptr, fmt, "WEST"), std::vector<std::string>{"03/20/2025"});
    EXPECT_EQ(Headings({"<Month3>"}, "ACRBAL", nullptr, fmt, "NORTH"), std::vector<std::string>{""});
    // The field is for period 7. EAST stands at period 5, so the figure is still a budget; WEST at
    // period 8 is past it, so it is an actual one.
    EXPECT_EQ(Headings({"<Actual/Budget>"}, "ZVP7F", nullptr, fmt, "EAST"),
              std::vector<std::string>{"Budget"});
    EXPECT_EQ(Headings({"<Actual/Budget>"}, "ZVP7F", nullptr, fmt, "WEST"),
              std::vector<std::string>{"Actual"});
    EXPECT_EQ(Headings({"<Actual/Budget>"}, "ZVP7F", nullptr, fmt, "NORTH"), std::vector<std::string>{""});
}

// A forecast field is actual up to and including the statement's period and budget after it. At
// period 5 "ZVP5F" is actual, and a rollback of 1 makes it budget. For other fields the token is
// removed but the text around it stays, which is why the space before "figures" remains.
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
    // The run is shared by all calls in the test, so the last case's rollback is cleared before
    // the next heading.
    m_job.m_rollback = 0;
    EXPECT_EQ(Headings({"<Actual/Budget>/<Actual/Budget>"}, "ZVP7F"),
              std::vector<std::string>{"Budget/Budget"});
}

// Starting positions of the printed columns, and their GL fields.
std::vector<std::string> column_places(ColumnRig& rig) {
    // The places are read from the records after Print, so a removed column is missing here and a
    // moved one shows its new position.
    std::vector<std::string> places;
    for (const auto& column : rig.Instruction().GetColumns()) {
        places.push_back(column->GetRecord()->GetGLField() + "@" +
                         std::to_string(column->GetRecord()->GetStartingPos()));
    }
    return places;
}

// A current-year column, accrual or cash, goes when its period is later than the statement's. In
// the first case "ZVP7" at 2200 goes, "ZVP5" moves from 3600 to 2200, and "ZVP3C" moves by the
// same 1400 from 5200 to 3800, which keeps the gap of 1600 between them. A removed last column
// moves nothing.
TEST(ColumnInstrRemoval, MonthlyColumnsAfterTheStatementsPeriodGo) {
    GeneralPrintInfo job;
    job.m_current_period = 5;
    const struct {
        const char* what;
        std::vector<std::string> fields;
        std::vector<std::string> printed;
    } cases[] = {
        {"a current-year column of period 7 goes; the next takes its place, the later ones keep their gaps",
         {"ACRBAL", "ZVP7", "ZVP5", "ZVP3C"},
         {"ACRBAL@1000", "ZVP5@2200", "ZVP3C@3800"}},
        {"two adjacent future columns, accrual and cash, both go",
         {"ACRBAL", "ZVP7", "ZVP6C", "ZVP5"},
         {"ACRBAL@1000", "ZVP5@2200"}},
        {"the last column goes", {"ACRBAL", "ZVP12"}, {"ACRBAL@1000"}},
        {"prior-year and forecast columns stay",
         {"ZVP7Y", "ZVP7F", "ZVP7YC"},
         {"ZVP7Y@1000", "ZVP7F@2200", "ZVP7YC@3600"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Columns at 1000, 2200, 3600, 5200: gaps of 1200, 1400, 1600.
        const unsigned short starts[] = {1000, 2200, 3600, 5200};
        // There are four starting positions, so a case may list at most four fields.
        std::vector<ColumnSpec> specs;
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            specs.push_back({.start = starts[i], .field = c.fields[i]});
        }
        ColumnRig rig(specs);
        rig.Print(nullptr, &job);
        EXPECT_EQ(column_places(rig), c.printed);
    }

    // Without a run nothing is judged.
    ColumnRig rig({{.field = "ZVP7"}});
    rig.Print();
    EXPECT_EQ(rig.Instruction().GetColumns().size(), 1u);
}

// Terms name columns by zero-based index, so removing a column must both drop its own term and
// lower the later ones. The total starts as +0 +1 -2; "ZVP9" at index 1 goes, "ZVP2" becomes index
// 1, and +0 -1 is left. The total itself moves from 4600 to 3400, by the 1200 that "ZVP2" moved.
TEST(ColumnInstrRemoval, HorizontalTotalTermsAreRenumbered) {
    GeneralPrintInfo job;
    job.m_current_period = 5;
    ColumnRig rig({{.field = "ACRBAL"}, {.start = 2200, .field = "ZVP9"}, {.start = 3400, .field = "ZVP2"}},
                  nullptr, false, [](IOColumnInstrClass& columns) {
                      // A ColumnSpec cannot describe a total column, so it is built by hand. The
                      // callback runs after the spec columns are in place, which makes this one
                      // index 3.
                      auto total = std::make_unique<IOColumnDefClass>();
                      total->SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
                      total->SetStartingPos(4600);
                      for (const auto& [column, add] :
                           std::vector<std::pair<short, bool>>{{0, true}, {1, true}, {2, false}}) {
                          IOHorzTotalInfo term;
                          term.SetColumn(column);
                          term.SetAdd(add);
                          total->m_horzTotals.push_back(term);
                      }
                      columns.m_columnDefs.push_back(std::move(total));
                  });
    rig.Print(nullptr, &job);
    // This one asserts because the next line reads the third column and must not run without it.
    ASSERT_EQ(rig.Instruction().GetColumns().size(), 3u);
    const IOColumnDefClass& total = *rig.Instruction().GetColumns()[2]->GetRecord();
    EXPECT_EQ(total.GetStartingPos(), 3400);
    std::vector<std::string> terms;
    for (const IOHorzTotalInfo& term : total.m_horzTotals) {
        terms.push_back((term.GetAdd() ? "+" : "-") + std::to_string(term.GetColumn()));
    }
    EXPECT_EQ(terms, (std::vector<std::string>{"+0", "-1"}));
}

// An entity-comparison run whose current design has the statements EAST (period 5) and WEST
// (period 8), each with fiscal dates of its own.
class EntityComparisonRun {
public:
    // A third statement, "east", differs from "EAST" only in case and has a prefix of its own, so
    // that a lookup ignoring case would be noticed.
    EntityComparisonRun() {
        m_job.m_fiscal_level = 1;
        auto entry = std::make_unique<ZVECGroupEntry>();
        entry->design_name = "COMPARE";
        for (const auto& [name, prefix, period] : std::vector<std::tuple<std::string, std::string, short>>{
                 {"EAST", "01", 5}, {"WEST", "02", 8}, {"east", "03", 5}}) {
            auto dates = std::make_unique<PrefixDateInfo>();
            dates->m_prefix_a = prefix;
            dates->m_period = period;
            m_job.m_prefix_dates.push_back(std::move(dates));
            auto stmt = new_stmt_prefix_info(name, "");
            add_prefix_row(stmt->rows, prefix, "", "", 0, 0, 4);
            // The value equals the group's period, so an evaluated tree shows which statement it
            // read: WEST holds 8.
            stmt->accum_values =
                std::make_unique<AccumValueList>(AccumValueList{{"SALES", period * 1.0, true}});
            entry->stmt_prefix_lists.push_back(std::move(stmt));
        }
        m_job.m_ec_groups.push_back(std::move(entry));
        // The single entry sits at index 0 and is made the current one.
        m_job.m_current_ec_group = 0;
    }
    GeneralPrintInfo& Job() { return m_job; }

private:
    GeneralPrintInfo m_job;
};

// A ColumnSpec has no group member, so the name travels as the only heading line and the tests
// copy it to the prefix group before printing. An empty group still gives one heading line, so
// reading the front line is valid.
ColumnSpec grouped(const std::string& field, const std::string& group, unsigned short start) {
    return {.start = start, .field = field, .headings = {group}};
}

// The same field stands in all four columns, so only the group decides. Once EAST's column is
// gone, the other three each move left by 1200 and start at 1000.
TEST(ColumnInstrRemoval, EntityComparisonColumnsTakeTheirGroupsPeriod) {
    EntityComparisonRun run;
    ColumnRig rig({grouped("ZVP7", "EAST", 1000), grouped("ZVP7", "WEST", 2200),
                   grouped("ZVP7", "NORTH", 3400), grouped("ZVP7", "", 4600)},
                  [](IOStmtDes& d) { d.SetEntityCompStmtFlag(1); });
    for (std::size_t i = 0; i < rig.Record().m_columnDefs.size(); ++i) {
        rig.Record().m_columnDefs[i]->SetPrefixGroup(rig.Record().m_columnDefs[i]->m_headingLines.front());
    }
    rig.Print(nullptr, &run.Job());
    // EAST's period 5 drops its period-7 column; WEST is at 8; NORTH and no group have no information.
    EXPECT_EQ(column_places(rig), (std::vector<std::string>{"ZVP7@1000", "ZVP7@2200", "ZVP7@3400"}));
}

// The columns name WEST before EAST, the reverse of the run's order, so the result shows that
// column order counts. The second WEST adds nothing, "east" is a group apart from "EAST", and a
// column with an unknown group or none leaves no entry, not even a null one.
TEST(ColumnInstrEntityComparison, PrefixListTakesEachGroupOnceInColumnOrder) {
    EntityComparisonRun run;
    ColumnRig rig({grouped("ACRBAL", "WEST", 1000), grouped("ACRBAL", "EAST", 2000),
                   grouped("ACRBAL", "WEST", 3000), grouped("ACRBAL", "east", 4000),
                   grouped("ATITLE", "NORTH", 5000), grouped("ACRBAL", "", 6000),
                   grouped("ACRBAL", "SOUTH", 7000)},
                  [](IOStmtDes& d) { d.SetEntityCompStmtFlag(1); });
    for (auto& column : rig.Record().m_columnDefs) {
        column->SetPrefixGroup(column->m_headingLines.front());
    }
    rig.Print(nullptr, &run.Job());
    const std::vector<const one_stmt_prefix_info*>* list = rig.Instruction().GetECPrefixList();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    // The list points at statements owned by the run, so the run has to outlive any use of it.
    for (const one_stmt_prefix_info* stmt : *list) {
        names.push_back(stmt->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"WEST", "EAST", "east"}));

    // Outside an entity-comparison design there is no list.
    ColumnRig plain({grouped("ACRBAL", "WEST", 1000)});
    plain.Print(nullptr, &run.Job());
    EXPECT_EQ(plain.Instruction().GetECPrefixList(), nullptr);
}

// The value of a column's expression tree: "absent" without a tree, else the value it evaluates to
// once the column bound its accumulators.
std::string tree_value(ColumnDefClass& column) {
    // Call this after Print, which binds the accumulators. The cast to int gives "42" instead of
    // "42.000000", and a tree without values to read shows up as "0".
    const ExprNode* tree = column.GetExpressionTree();
    if (tree == nullptr) {
        return "absent";
    }
    bool valid = false;
    return std::to_string(static_cast<int>(tree->GetValue(valid)));
}

TEST(ColumnInstrExpressions, TreesBindTheRunsStatementsOrGroupsValues) {
    // The returned function is called later, inside the rig's constructor, so it holds copies of
    // the expression and the group.
    auto expressionColumn = [](const std::string& expression, const std::string& group) {
        return [expression, group](IOColumnInstrClass& columns) {
            auto column = std::make_unique<IOColumnDefClass>();
            column->SetColumnDefType(IOColumnDefClass::ExpressionColumn);
            column->SetExpression(expression);
            column->SetPrefixGroup(group);
            columns.m_columnDefs.push_back(std::move(column));
        };
    };
    auto accumulators = [] {
        auto accums = std::make_unique<AccumulatorCollection>();
        accums->m_accumulators.push_back(std::make_unique<Accumulator>("SALES", ""));
        return accums;
    };
    // Each source has its own value, so the doubled result names it: 21 from the run gives 42, 100
    // from this statement gives 200, and 8 from the group WEST gives 16.
    auto statement = new_stmt_prefix_info("GROUP", "");
    statement->accum_values = std::make_unique<AccumValueList>(AccumValueList{{"SALES", 100, true}});

    {
        SCOPED_TRACE("the run's own values");
        GeneralPrintInfo job;
        job.m_accumulators = accumulators();
        job.m_accum_values = {{"SALES", 21, true}};
        ColumnRig rig({}, nullptr, false, expressionColumn("\"SALES\" * 2", ""));
        rig.Print(statement.get(), &job);
        EXPECT_EQ(tree_value(rig.Column(0)), "42");
    }
    {
        SCOPED_TRACE("the statement's values when the run holds none");
        // Accumulators are defined here, but the run's value list stays empty, and that is what
        // sends the tree to the statement's values.
        GeneralPrintInfo job;
        job.m_accumulators = accumulators();
        ColumnRig rig({}, nullptr, false, expressionColumn("\"SALES\" * 2", ""));
        rig.Print(statement.get(), &job);
        EXPECT_EQ(tree_value(rig.Column(0)), "200");
    }
    {
        SCOPED_TRACE("an entity-comparison column takes its group's values, or none");
        EntityComparisonRun run;
        run.Job().m_accumulators = accumulators();
        run.Job().m_accum_values = {{"SALES", 21, true}};
        ColumnRig rig(
            {}, [](IOStmtDes& d) { d.SetEntityCompStmtFlag(1); }, false,
            [&](IOColumnInstrClass& columns) {
                expressionColumn("\"SALES\" * 2", "WEST")(columns);
                expressionColumn("\"SALES\" * 2", "NORTH")(columns);
            });
        rig.Print(statement.get(), &run.Job());
        EXPECT_EQ(tree_value(rig.Column(0)), "16");
        // The result must be 0, not 42 or 200: a column whose group is unknown does not fall back
        // on the run's or the statement's values.
        EXPECT_EQ(tree_value(rig.Column(1)), "0");
    }
    {
        SCOPED_TRACE("an expression that does not check has no tree");
        // The accumulator "SALES" is defined, so both expressions fail on their form alone: one
        // lacks an operand, the other a closing parenthesis. The default spec comes first, so they
        // are columns 1 and 2.
        GeneralPrintInfo job;
        job.m_accumulators = accumulators();
        ColumnRig rig({{}}, nullptr, false, [&](IOColumnInstrClass& columns) {
            expressionColumn("\"SALES\" *", "")(columns);
            expressionColumn("(\"SALES\"", "")(columns);
        });
        rig.Print(statement.get(), &job);
        EXPECT_EQ(tree_value(rig.Column(0)), "absent"); // a GL-field column
        EXPECT_EQ(tree_value(rig.Column(1)), "absent");
        EXPECT_EQ(tree_value(rig.Column(2)), "absent");
    }
}

// The design listing of a Column instruction in an entity-comparison design, in a company with a
// prefix level, a budget type "Actual" and the GL's own field descriptions. 57 lines of 160 leave
// 880 of the page's 10000: the fifth column's block of 9 lines is kept together on the next page.
TEST(ColumnInstrListing, EveryKindOfColumn) {
    testsupport::TempCompany company;
    testsupport::LedgerBuilder(company.folder(), 2025).Key({2, 0, 0}, 4).BudgetType(1, "Actual").Build();
    ASSERT_NE(platform::xdll_load_module("LEDGCORE"), 0);
    {
        // The inner block closes the file and destroys the design before the module is
        // unregistered below.
        const GlmDataFile glm(31, kvioFile::ReadOnly, kvioFile::Shared);
        ASSERT_EQ(glm.getConstructorStatus(), GlmDataFile::kOpened);

        auto record = std::make_unique<IOStmtDes>();
        record->SetEntityCompStmtFlag(1);
        auto instruction = std::make_unique<IOColumnInstrClass>();
        // The reference points at the column itself, not at its slot in the vector, so it stays
        // valid when later columns make the vector grow.
        auto add = [&](const ColumnSpec& spec, const std::string& group) -> IOColumnDefClass& {
            instruction->m_columnDefs.push_back(columntest::make_column(spec));
            instruction->m_columnDefs.back()->SetPrefixGroup(group);
            return *instruction->m_columnDefs.back();
        };
        IOColumnDefClass& balance = add({.start = 1000,
                                         .width = 1200,
                                         .symbols = IOColumnDefClass::FirstLineTotalsAndAfterTotal,
                                         .headings = {"Current", "Balance"}},
                                        "EAST");
        balance.SetDrawLine(true);
        balance.m_headingCharacteristics = FontCharacteristicsClass(ZVFontBold);
        IOColumnDefClass& margin = add({.type = ColumnPercent,
                                        .justification = JustifyLeft,
                                        .start = 2500,
                                        .symbols = IOColumnDefClass::EveryLine,
                                        .field = ""},
                                       "WEST");
        margin.SetColumnDefType(IOColumnDefClass::ExpressionColumn);
        margin.SetExpressionName("Margin");
        margin.SetExpression("\"SALES\" * 2");
        IOColumnDefClass& both =
            add({.type = ColumnUnits, .justification = JustifyCenter, .start = 4000, .field = ""}, "");
        both.SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
        // The two terms refer to the first and second column by index: column 0 is left at the
        // default sign and column 1 is subtracted.
        IOHorzTotalInfo plus;
        plus.SetColumn(0);
        IOHorzTotalInfo minus;
        minus.SetColumn(1);
        minus.SetAdd(false);
        both.m_horzTotals = {plus, minus};
        IOColumnDefClass& budget = add({.start = 5500,
                                        .symbols = IOColumnDefClass::TotalsOnly,
                                        .field = "BAANN",
                                        .headings = {"Budget <Month3>"}},
                                       "EAST");
        budget.SetBudgetType(1);
        budget.SetBudgetYearOffset(-1);
        budget.m_columnCharacteristics = FontCharacteristicsClass(ZVFontItalic);
        add({.justification = JustifyLeft,
             .start = 0,
             .width = 900,
             .field = "ATITLE",
             .headings = {"Account"}},
            "NORTH");
        // A total column with no terms at all is the edge case of the listing.
        IOColumnDefClass& empty = add({.start = 6700, .field = ""}, "");
        empty.SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
        // From here the record owns the instruction, and the next line hands the record on to the
        // design, so the columns must be complete by now.
        record->m_body.push_back(std::move(instruction));
        const std::unique_ptr<StmtDes> design = IOStmtDes::CreateProcessObject(std::move(record));

        // The page height of 10000 decides where the break falls: 57 lines take 9120 and leave
        // 880, room for five lines, while the fifth column's nine need 1440. Another height, or
        // another line in the first four columns, moves the break and changes the stored text.
        const std::string rendering = testsupport::render_report(8000, 10000, [&](Report& report) {
            design->GetInstructions().front()->PrintData(&report, design.get(), &glm, 4);
        });
        EXPECT_EQ(rendering, golden_text("engine/data/column_listing.txt", rendering));
    }
    platform::xdll_unregister_module("LEDGCORE");
}

} // namespace
