#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/print_statements.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "engine/text_instr_class.h"
#include "gl/general_print_info.h"
#include "gl/glm_data_file.h"
#include "gl/prefix_selection.h"
#include "ledgcore/module_objects.h"
#include "model/io_stmt_des.h"
#include "model/io_text_chunk_class.h"
#include "platform/core/account_key.h"
#include "platform/core/clock.h"
#include "platform/core/company.h"
#include "platform/core/plugin_registry.h"
#include "platform/print/xpf_font.h"
#include "tests/engine/report_fixture.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

namespace {

constexpr short kFileNumber = 7071;

// A company ledger for the text fields, and a run over it on a recording printer, at 21:05:07 on
// 14 March 2026. Per prefix (fiscal level 2): prefix 01 "North" in period 2 of 2025 (12 periods),
// 02 "South" in period 11 of 2025 (13 four-week periods), 03 "West" in period 13 of 2025 (13
// periods) sharing North's IDs. At company level: the company in period 11 of 2025, 13 periods.
class TextFields : public testing::Test {
protected:
    void SetUp() override {
        platform::xdll_register_module(ledgcore::kModuleName, ledgcore::factory_table());
        platform::setClock(
            std::make_shared<platform::FixedClock>(platform::ClockReading::at(2026, 3, 14, 21, 5, 7)));
    }
    void TearDown() override {
        m_design.reset();
        m_job.reset();
        platform::setClock(nullptr);
        platform::xdll_unregister_module(ledgcore::kModuleName);
        platform::xk_use_definition(platform::AccountKeyDefinition{});
    }

    void Ledger(bool companyLevel) {
        testsupport::LedgerBuilder b(m_company.folder());
        b.Key({2, 0, 0}, 4).Company(companyLevel ? 1 : 2, 3, "Harbour Supplies");
        for (const auto& [prefix, name] : std::vector<std::pair<std::string, std::string>>{
                 {"01", "North"}, {"02", "South"}, {"03", "West"}}) {
            b.Prefix(prefix, "", "", name).Account(prefix, "", "", "1000", "", "Cash", 1);
        }
        if (companyLevel) {
            b.Entity("", 2025, 11, true, "99-9999999", "CO-OTHER").Calendar("", 2024, 3, true);
        } else {
            b.Entity("01", 2025, 2, false, "11-1111111", "N-OTHER").Calendar("01", 2024, 3);
            b.Entity("02", 2025, 11, true, "22-2222222", "S-OTHER").Calendar("02", 2024, 3, true);
            b.Entity("03", 2025, 13, true, "11-1111111", "N-OTHER").Calendar("03", 2024, 3, true);
        }
        b.Partner(12, "Twelve Holdings").Partner(15, "Fifteen Partners");
        b.Build();
        m_job = std::make_unique<GeneralPrintInfo>();
        m_job->m_glm_file = std::make_unique<GlmDataFile>(kFileNumber, kvioFile::ReadOnly, kvioFile::Shared);
        ASSERT_EQ(m_job->m_glm_file->getConstructorStatus(), GlmDataFile::kOpened);
        load_fiscal_state(*m_job);
        ASSERT_EQ(m_job->m_fiscal_level, companyLevel ? 0 : 1);
        Design(false);
    }

    // A statement of the run, one row per prefix with its partner (0: none).
    const one_stmt_prefix_info* Statement(const std::string& name,
                                          const std::vector<std::pair<std::string, long>>& rows) {
        auto stmt = new_stmt_prefix_info(name, name + " description");
        for (const auto& [prefix, partner] : rows) {
            add_prefix_row(stmt->rows, prefix, "", "", partner, partner != 0 ? 0.5 : 0, 4);
        }
        m_job->m_stmt_prefix_lists.push_back(std::move(stmt));
        LinkDates();
        return m_job->m_stmt_prefix_lists.back().get();
    }
    // The current entity-comparison group's statements.
    void ECGroup(const std::vector<std::pair<std::string, std::string>>& statements) {
        auto entry = std::make_unique<ZVECGroupEntry>();
        entry->design_name = "COMPARE";
        for (const auto& [name, prefix] : statements) {
            auto stmt = new_stmt_prefix_info(name, "");
            add_prefix_row(stmt->rows, prefix, "", "", 0, 0, 4);
            entry->stmt_prefix_lists.push_back(std::move(stmt));
        }
        m_job->m_ec_groups.push_back(std::move(entry));
        m_job->m_current_ec_group = 0;
        LinkDates();
    }
    void LinkDates() {
        if (m_job->m_fiscal_level != 0) {
            m_job->m_prefix_dates = build_prefix_date_list(&m_job->m_stmt_prefix_lists,
                                                           m_job->m_glm_file.get(), &m_job->m_ec_groups);
        }
    }
    void Design(bool entityComparison, bool pageNumberOnFirstPage = true,
                const std::function<void(IOStmtDes&)>& options = {}) {
        auto record = std::make_unique<IOStmtDes>();
        if (options) {
            options(*record);
        }
        record->SetDateFormat(kDateNumericFullYear);
        record->SetEntityCompStmtFlag(entityComparison ? 1 : 0);
        record->SetPrintPageNumOn1stPg(pageNumberOnFirstPage ? 1 : 0);
        m_design = IOStmtDes::CreateProcessObject(std::move(record));
        m_report.InitReport(false, false, false, true, 1, false);
        m_report.SetFont(xpf_font_default(m_printer.Number()));
    }

    std::string Text(unsigned short id, const one_stmt_prefix_info* info, bool* pageNumber = nullptr) {
        IOTextChunkClass chunk;
        chunk.SetTextChunkType(IOTextChunkClass::TextField);
        chunk.SetTextFieldID(id);
        return Text(chunk, info, pageNumber);
    }
    std::string Text(const IOTextChunkClass& chunk, const one_stmt_prefix_info* info,
                     bool* pageNumber = nullptr) {
        bool flag = false;
        std::string text =
            TextInstrClass::BuildTextFieldUsingID(chunk, m_design.get(), info, m_job.get(), &m_report, flag);
        if (pageNumber != nullptr) {
            *pageNumber = flag;
        }
        return text;
    }

    // The texts of the date and period fields, in the order of `kDateIds`.
    std::vector<std::string> DateTexts(const one_stmt_prefix_info* info, short rollback) {
        m_job->m_rollback = rollback;
        std::vector<std::string> out;
        for (const unsigned short id : kDateIds) {
            out.push_back(std::to_string(id) + ": " + Text(id, info));
        }
        return out;
    }
    static constexpr unsigned short kDateIds[] = {1, 2, 3, 4, 5, 6, 101, 102, 104, 105, 106, 107, 108, 109};

    testsupport::TempCompany m_company;
    RecordingPrinter m_printer{8000, 2000};
    std::unique_ptr<GeneralPrintInfo> m_job;
    std::unique_ptr<StmtDes> m_design;
    Report m_report{m_printer.Number()};
};

using Texts = std::vector<std::string>;

TEST_F(TextFields, DatesAndPeriodsOfAPrefix) {
    Ledger(false);
    const one_stmt_prefix_info* north = Statement("NORTH", {{"01", 0}});
    // Period 2 of a 12-period year: the quarter began the day after the last period of 2024.
    EXPECT_EQ(DateTexts(north, 0),
              (Texts{"1: For the Month Ended 02/28/2025", "2: For the Period Ended 02/28/2025",
                     "3: For the Quarter Ended 03/31/2025", "4: For the 2 Months Ended 02/28/2025",
                     "5: For the 2 Periods Ended 02/28/2025", "6: For the 1 Quarter Ended 03/31/2025",
                     "101: 2", "102: 1", "104: 02/28/2025", "105: 02/01/2025", "106: 03/31/2025",
                     "107: 01/01/2025", "108: 12/31/2025", "109: 01/01/2025"}));
    // Three periods back is period 11 of 2024.
    EXPECT_EQ(DateTexts(north, 3),
              (Texts{"1: For the Month Ended 11/30/2024", "2: For the Period Ended 11/30/2024",
                     "3: For the Quarter Ended 12/31/2024", "4: For the 11 Months Ended 11/30/2024",
                     "5: For the 11 Periods Ended 11/30/2024", "6: For the 4 Quarters Ended 12/31/2024",
                     "101: 11", "102: 4", "104: 11/30/2024", "105: 11/01/2024", "106: 12/31/2024",
                     "107: 10/01/2024", "108: 12/31/2024", "109: 01/01/2024"}));
}

TEST_F(TextFields, DatesAndPeriodsOfTheCompany) {
    Ledger(true);
    // Period 11 of a 13-period year: its quarter ends with period 13. Periods end on 28-day steps
    // from 28 January (period 9 on 9 September, 10 on 7 October, 11 on 4 November).
    EXPECT_EQ(DateTexts(nullptr, 0),
              (Texts{"1: For the Month Ended 11/04/2025", "2: For the Period Ended 11/04/2025",
                     "3: For the Quarter Ended 12/31/2025", "4: For the 11 Months Ended 11/04/2025",
                     "5: For the 11 Periods Ended 11/04/2025", "6: For the 4 Quarters Ended 12/31/2025",
                     "101: 11", "102: 4", "104: 11/04/2025", "105: 10/08/2025", "106: 12/31/2025",
                     "107: 09/10/2025", "108: 12/31/2025", "109: 01/01/2025"}));
    // Three periods back is period 8 (12 August); its quarter runs from after period 6 (17 June) to
    // period 9.
    EXPECT_EQ(DateTexts(nullptr, 3),
              (Texts{"1: For the Month Ended 08/12/2025", "2: For the Period Ended 08/12/2025",
                     "3: For the Quarter Ended 09/09/2025", "4: For the 8 Months Ended 08/12/2025",
                     "5: For the 8 Periods Ended 08/12/2025", "6: For the 3 Quarters Ended 09/09/2025",
                     "101: 8", "102: 3", "104: 08/12/2025", "105: 07/16/2025", "106: 09/09/2025",
                     "107: 06/18/2025", "108: 12/31/2025", "109: 01/01/2025"}));
}

// Rows that disagree: North in period 2 (28 February) beside South in period 11 (4 November). Their
// fiscal years agree, both ending on 31 December 2025.
TEST_F(TextFields, RowsThatDisagreeLeaveDatesAndPeriodsUnsettled) {
    Ledger(false);
    const one_stmt_prefix_info* both = Statement("BOTH", {{"01", 0}, {"02", 0}});
    EXPECT_EQ(DateTexts(both, 0),
              (Texts{"1: For the Month Ended ", "2: For the Period Ended ", "3: For the Quarter Ended ",
                     "4: For the ** Months Ended ", "5: For the ** Periods Ended ",
                     "6: For the * Quarters Ended ", "101: **", "102: *",
                     "104: ", "105: ", "106: ", "107: ", "108: 12/31/2025", "109: 01/01/2025"}));
    // Period 13 is in the fourth quarter.
    EXPECT_EQ(Text(102, Statement("WEST", {{"03", 0}})), "4");
}

TEST_F(TextFields, EveryOtherField) {
    Ledger(false);
    const one_stmt_prefix_info* north = Statement("NORTH", {{"01", 12}, {"01", 12}});
    const one_stmt_prefix_info* mixed = Statement("MIXED", {{"01", 12}, {"02", 15}});
    std::string parent = m_company.folder();
    parent.erase(parent.find_last_of('/'));
    struct Case {
        unsigned short id;
        const one_stmt_prefix_info* info;
        std::string text;
    };
    const std::vector<Case> cases = {
        {100, north, "Harbour Supplies"},
        {103, north, "03/14/2026"},
        {111, north, "9:05:07 PM"},
        {112, north, parent},
        {2000, north, "1"},
        {200, north, "North"},
        {201, north, ""},
        {200, mixed, ""},
        {300, north, ""},
        {400, north, ""},
        {499, north, "12"},
        {500, north, "Twelve Holdings"},
        {506, north, ""},
        {499, mixed, ""},
        {500, mixed, ""},
        {3000, north, "NORTH"},
        {3001, north, "NORTH description"},
        {3000, nullptr, ""},
        {3002, north, "11-1111111"},
        {3003, north, "N-OTHER"},
        {3002, mixed, ""},
        {1000, nullptr, "*******"},
        {7, north, ""},
        {206, north, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.info != nullptr ? " " + c.info->name : std::string()));
        bool pageNumber = false;
        EXPECT_EQ(Text(c.id, c.info, &pageNumber), c.text);
        EXPECT_FALSE(pageNumber);
    }
}

// The design's file name is the file the design was read from; the data folder (the folder that
// holds the company folders) is cut to its first 255 characters.
TEST_F(TextFields, TheDesignsFileNameAndALongDataFolder) {
    Ledger(false);
    const one_stmt_prefix_info* north = Statement("NORTH", {{"01", 0}});
    EXPECT_EQ(Text(110, north), ""); // a design that was never read or written
    {
        IOStmtDes stored;
        stored.SetStmtDesDesc("Stored");
        ASSERT_EQ(stored.WriteStmtDes("STORED", nullptr), IOStmtDes::kDesOk);
    }
    short status = 0;
    std::unique_ptr<IOStmtDes> read = IOStmtDes::ReadStmtDes("STORED", false, &status);
    ASSERT_NE(read, nullptr);
    m_design = IOStmtDes::CreateProcessObject(std::move(read));
    EXPECT_EQ(Text(110, north), m_company.typeFile("ZVD", "STORED.ZVD"));

    testsupport::TempDir deep;
    std::string folder = deep.path();
    for (char c : {'a', 'b', 'c', 'd', 'e'}) {
        folder += "/" + std::string(60, c);
    }
    std::filesystem::create_directories(folder);
    ASSERT_GT(folder.size(), 255u);
    const std::shared_ptr<platform::Company> previous = platform::currentCompany();
    std::shared_ptr<platform::Company> far = platform::Company::create(folder + "/company");
    ASSERT_NE(far, nullptr);
    platform::setCurrentCompany(far);
    const std::string text = Text(112, north);
    platform::setCurrentCompany(previous);
    EXPECT_EQ(text, folder.substr(0, 255));
}

// The page-number field is empty on the first page of a design that prints no page number there,
// and reports itself in any case; the other page-number field always prints.
TEST_F(TextFields, PageNumbers) {
    Ledger(false);
    for (const bool onFirstPage : {true, false}) {
        SCOPED_TRACE(onFirstPage);
        Design(false, onFirstPage);
        bool pageNumber = false;
        EXPECT_EQ(Text(113, nullptr, &pageNumber), onFirstPage ? "1" : "");
        EXPECT_TRUE(pageNumber);
        EXPECT_EQ(Text(2000, nullptr), "1");
        m_report.PageBreak(false);
        EXPECT_EQ(Text(113, nullptr), "2");
    }
}

TEST_F(TextFields, TheFederalIDOfACompanyLevelEntityIsTheCompanys) {
    Ledger(true);
    const one_stmt_prefix_info* stmt = Statement("NORTH", {{"01", 0}, {"02", 0}});
    EXPECT_EQ(Text(3002, stmt), "99-9999999");
    EXPECT_EQ(Text(3003, stmt), "CO-OTHER");
    EXPECT_EQ(Text(3002, nullptr), "99-9999999");
}

// On an entity-comparison design the prefix fields are empty, the statement's name is not shown,
// and the partner and fiscal-entity fields, the dates and the period follow the current group.
TEST_F(TextFields, EntityComparisonDesignsFollowTheCurrentGroup) {
    Ledger(false);
    const one_stmt_prefix_info* south = Statement("SOUTH", {{"02", 15}});
    ECGroup({{"NORTH", "01"}, {"WEST", "03"}});
    Design(true);
    EXPECT_EQ(Text(200, south), "");
    EXPECT_EQ(Text(3000, south), "");
    EXPECT_EQ(Text(3002, south), "11-1111111");
    EXPECT_EQ(Text(499, south), "");
    // The dates are those of the group's first statement (North); the periods disagree (2 and 13).
    EXPECT_EQ(Text(104, south), "02/28/2025");
    EXPECT_EQ(Text(101, south), "**");
}
IOTextChunkClass accumulator(const std::string& name, short columnType, unsigned short decimals = 0,
                             const std::string& group = "") {
    IOTextChunkClass chunk;
    chunk.SetTextChunkType(IOTextChunkClass::TextField);
    chunk.SetTextFieldID(kAccumulatorTextField);
    chunk.SetAccumName(name);
    chunk.SetAccumColumnType(columnType);
    chunk.SetUnitsDecimalPlaces(decimals);
    chunk.SetECPrefixGrpName(group);
    return chunk;
}

// Accumulator values in the design's formats: currency rounded to the design's place (here units)
// with two decimals, units at the element's decimals, negative values inside the abnormal-sign mask,
// zero as the zero string; names are found in any case.
TEST_F(TextFields, AccumulatorValues) {
    Ledger(false);
    auto stmt = new_stmt_prefix_info("NORTH", "");
    stmt->accum_values = std::make_unique<AccumValueList>(AccumValueList{{"Sales", -1234.5, true},
                                                                         {"Units", 12.345, true},
                                                                         {"Broken", 5, false},
                                                                         {"Nil", 0, true},
                                                                         {"Tiny", 0.4, true}});
    Design(false, true, [](IOStmtDes& d) {
        d.SetRoundToNearestOpt(kRoundToOne);
        d.SetZeroPrintString("-");
    });
    const struct {
        IOTextChunkClass chunk;
        std::string text;
    } cases[] = {
        {accumulator("Sales", ColumnCurrency), "(1,235.00)"},
        {accumulator("SALES", ColumnCurrency), "(1,235.00)"},
        {accumulator("sales", ColumnUnits, 1), "(1,234.5)"},
        {accumulator("Units", ColumnUnits, 2), "12.35"},
        {accumulator("Units", ColumnUnits, 0), "12"},
        {accumulator("Nil", ColumnCurrency), "-"},
        {accumulator("Tiny", ColumnCurrency), "-"},
        {accumulator("Tiny", ColumnUnits, 1), "0.4"},
        {accumulator("Broken", ColumnCurrency), "*******"},
        {accumulator("Missing", ColumnCurrency), "*******"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunk.GetAccumName() + " " + std::to_string(c.chunk.GetAccumColumnType()));
        EXPECT_EQ(Text(c.chunk, stmt.get()), c.text);
    }
    // Without a statement the run's own values count; without any value list there is no value.
    m_job->m_accum_values = {{"Sales", 2500, true}};
    EXPECT_EQ(Text(accumulator("sales", ColumnCurrency), nullptr), "2,500.00");
    auto bare = new_stmt_prefix_info("BARE", "");
    EXPECT_EQ(Text(accumulator("Sales", ColumnCurrency), bare.get()), "*******");
}

// On an entity-comparison design the value is that of the group's statement the element names.
TEST_F(TextFields, AccumulatorOfAnEntityComparisonGroup) {
    Ledger(false);
    ECGroup({{"NORTH", "01"}, {"WEST", "03"}});
    double value = 100;
    for (auto& stmt : m_job->m_ec_groups.front()->stmt_prefix_lists) {
        stmt->accum_values = std::make_unique<AccumValueList>(AccumValueList{{"Sales", value, true}});
        value += 100;
    }
    Design(true);
    EXPECT_EQ(Text(accumulator("Sales", ColumnCurrency, 0, "WEST"), nullptr), "200.00");
    EXPECT_EQ(Text(accumulator("Sales", ColumnCurrency, 0, "NORTH"), nullptr), "100.00");
    // Group names are matched with case.
    EXPECT_EQ(Text(accumulator("Sales", ColumnCurrency, 0, "west"), nullptr), "*******");
}

TEST(QuarterArithmetic, QuarterEndAndBeginPeriods) {
    // p: quarter end and the period before the quarter, in years of 12 and of 13 periods.
    const struct {
        short p, end12, begin12, end13, begin13;
    } cases[] = {
        {1, 3, 12, 3, 13},  {2, 3, 12, 3, 13},  {3, 3, 12, 3, 13},  {4, 6, 3, 6, 3}, {5, 6, 3, 6, 3},
        {6, 6, 3, 6, 3},    {7, 9, 6, 9, 6},    {8, 9, 6, 9, 6},    {9, 9, 6, 9, 6}, {10, 12, 9, 13, 9},
        {11, 12, 9, 13, 9}, {12, 12, 9, 13, 9}, {13, 15, 9, 13, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(quarter_end_period(c.p, false), c.end12);
        EXPECT_EQ(quarter_begin_period(c.p, false), c.begin12);
        EXPECT_EQ(quarter_end_period(c.p, true), c.end13);
        EXPECT_EQ(quarter_begin_period(c.p, true), c.begin13);
    }
}

} // namespace
