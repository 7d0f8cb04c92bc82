/*
 * Runs the creation of default statements as a batch task, with no menu or dialog, and compares
 * the designs and accumulators it leaves on disk with expected values. A test first sets up a
 * ledger and the templates, usually through Prepare, then calls Run, then reads the results back
 * through Design, Bytes or a fresh AccumulatorCollection. Setup has to come before Run, because
 * the task works from the files it finds. The fixture's recording log and scripted message box
 * show what the task said on the way. One test needs none of this and calls the replacement of
 * quoted operands directly on strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/file_create_designs_task.h"
#include "gl/gl_field_descriptions.h"
#include "gl/glm_data_file.h"
#include "model/accumulator_collection.h"
#include "platform/core/app_context.h"
#include "platform/core/company.h"
#include "platform/core/file_names.h"
#include "platform/core/plugin_registry.h"
#include "tests/app/default_designs_fixture.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

using defaults::kTemplateFrom;
using defaults::kTemplateTo;
using Ranges = std::vector<std::string>;

// "F 4000-4100" for a full-account range, "B ..." for a base-account one.
Ranges texts(const std::vector<std::unique_ptr<IOAcctRangeClass>>& ranges) {
    Ranges out;
    for (const auto& range : ranges) {
        // The letter in front makes a comparison fail when the account numbers are right but the
        // range is of the wrong kind.
        out.push_back(std::string(range->IsBaseAccount() ? "B " : "F ") + range->GetFromAcct() + "-" +
                      range->GetToAcct());
    }
    return out;
}

// The range a template line carries before creation. Finding it in a created design means that the
// line was left alone.
const Ranges kTemplateRanges{std::string("F ") + kTemplateFrom + "-" + kTemplateTo};

// The Amount instructions of the body in statement order, so that index 0 is the first Amount line
// whatever other instructions stand between. The pointers belong to the design, which must outlive
// the returned vector.
std::vector<IOAmountInstrClass*> amounts(IOStmtDes& design) {
    std::vector<IOAmountInstrClass*> out;
    for (const auto& instr : design.m_body) {
        if (auto* amount = dynamic_cast<IOAmountInstrClass*>(instr.get())) {
            out.push_back(amount);
        }
    }
    return out;
}

// Precondition: the first body instruction is the column instruction, since the result of the cast
// is dereferenced at once. An empty body throws from at(). The reference is valid as long as the
// design lives.
IOColumnInstrClass& columns(IOStmtDes& design) {
    return *dynamic_cast<IOColumnInstrClass*>(design.m_body.at(0).get());
}

// A batch creation run in-process over a temporary company, with the templates in a temporary
// miscellaneous folder and the GL module loaded from the build.
class CreateDesigns : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on without the GL
    // module; TearDown still runs.
    void SetUp() override {
        m_app.SetBatchRun(true);
        platform::setMiscellaneousFolder(m_templates.path());
        ASSERT_NE(platform::xdll_load_module("LEDGCORE"), 0);
    }
    // The folder and the module are set through free functions and not held by the fixture, so
    // they have to be undone by hand. This happens before the members are destroyed, while the
    // template folder still exists.
    void TearDown() override {
        platform::setMiscellaneousFolder("");
        platform::xdll_unregister_module("LEDGCORE");
    }

    // The method is 1 for accrual, 2 for cash and 3 for both. The chart pairs an account number
    // with its account type, as in {"4000", 7}.
    void Prepare(int method, const std::vector<std::pair<std::string, int>>& chart) {
        defaults::build_ledger(m_company.folder(), method, chart);
        defaults::write_templates(m_company, m_templates.path());
    }

    // Runs task 1011 once; its status.
    short Run() {
        FileCreateDesignsTask task(true);
        task.Start();
        // The end is counted right after Start returns, so the task has to finish inside that call
        // and end exactly once.
        EXPECT_EQ(task.EndCount(), 1);
        return task.GetStatus();
    }

    // A failed read is recorded without stopping the test, so callers check the pointer before
    // they use it.
    std::unique_ptr<IOStmtDes> Design(const std::string& name) {
        short status = -1;
        auto design = IOStmtDes::ReadStmtDes(name, false, &status);
        EXPECT_EQ(status, IOStmtDes::kDesOk) << name;
        return design;
    }
    // Looks in the fixture's own company, not in one that a test creates for itself.
    std::vector<std::string> DesignFiles() const {
        return platform::listFiles(m_company.typeFolder("ZVD"), "*");
    }
    // The raw file content. Comparing it shows a rewrite that would go unnoticed if just the
    // description or the ranges were compared.
    std::string Bytes(const std::string& name) const {
        return testsupport::readBytes(m_company.typeFile("ZVD", name + ".ZVD"));
    }
    // Null when no accumulator has the name. The pointer is borrowed from the collection, which
    // must stay alive while it is used.
    const Accumulator* Accum(const AccumulatorCollection& accums, const std::string& name) const {
        for (const auto& accum : accums.m_accumulators) {
            if (accum->GetAccumName() == name) {
                return accum.get();
            }
        }
        return nullptr;
    }

    kvApplication m_app{"zv"};
    testsupport::TempCompany m_company;
    testsupport::TempDir m_templates;
    testsupport::RecordingLog m_log;
    testsupport::ScriptedMessageBox m_boxes; // a box shown without a script fails the test
};

TEST_F(CreateDesigns, TheCompanysMethodDecidesTheDesignsAndAccumulators) {
    struct Case {
        int method;
        std::vector<std::string> files;
        std::vector<std::pair<std::string, std::string>> descriptions;
        std::vector<std::string> accumulators;
    };
    const std::vector<std::pair<std::string, std::string>> accrual{
        {"IncSAccr", "Default accrual income statement"},
        {"BalSAccr", "Default accrual balance sheet"},
        {"TBalAccr", "Default accrual trial balance"},
        {"CompAccr", "Default accrual monthly comparison statement"}};
    const std::vector<std::pair<std::string, std::string>> cash{
        {"IncSCash", "Default cash income statement"},
        {"BalSCash", "Default cash balance sheet"},
        {"TBalCash", "Default cash trial balance"},
        {"CompCash", "Default cash monthly comparison statement"}};
    std::vector<std::pair<std::string, std::string>> both = accrual;
    both.insert(both.end(), cash.begin(), cash.end());
    // The file names stand in alphabetical order because the listing is sorted before the
    // comparison. The accumulators are expected in the order the collection's names are returned,
    // accrual before cash.
    const Case cases[] = {
        {1,
         {"BalSAccr.ZVD", "CompAccr.ZVD", "IncSAccr.ZVD", "TBalAccr.ZVD"},
         accrual,
         {"Default Net Income - Accrual"}},
        {2,
         {"BalSCash.ZVD", "CompCash.ZVD", "IncSCash.ZVD", "TBalCash.ZVD"},
         cash,
         {"Default Net Income - Cash"}},
        {3,
         {"BalSAccr.ZVD", "BalSCash.ZVD", "CompAccr.ZVD", "CompCash.ZVD", "IncSAccr.ZVD", "IncSCash.ZVD",
          "TBalAccr.ZVD", "TBalCash.ZVD"},
         both,
         {"Default Net Income - Accrual", "Default Net Income - Cash"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // A new company for each case keeps the designs of one method from being counted under the
        // next. Run and Design take no company, so the case relies on this one being current while
        // it lives.
        testsupport::TempCompany company;
        defaults::build_ledger(company.folder(), c.method, defaults::chart_of_every_type());
        defaults::write_templates(company, m_templates.path());
        EXPECT_EQ(Run(), kvTaskStatusNone);
        std::vector<std::string> files = platform::listFiles(company.typeFolder("ZVD"), "*");
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.files);
        for (const auto& [name, description] : c.descriptions) {
            auto design = Design(name);
            ASSERT_TRUE(design);
            EXPECT_EQ(design->GetStmtDesDesc(), description);
        }
        // The collection loads the company's accumulator file when constructed, so this sees what
        // the run wrote and nothing held in memory.
        AccumulatorCollection accums;
        EXPECT_EQ(accumulator_collection_names(accums), c.accumulators);
    }
    EXPECT_TRUE(m_boxes.asked().empty()); // method 3 asks nothing in a batch run
}

// Each run of consecutive accounts of one type is one range; a type without accounts leaves the
// template's range; the fifth Amount line of the income statement is not touched.
TEST_F(CreateDesigns, RunsOfOneTypeBecomeOneRangeEach) {
    // 4000 and 4100 are neighbours of type 7 and join into 4000-4100. 5000 is of type 8 and breaks
    // the run, so 6000, of type 7 again, starts a second range on the first line. A single account
    // gives a range with equal ends, as in 5000-5000.
    Prepare(1, {{"4000", 7}, {"4100", 7}, {"5000", 8}, {"6000", 7}});
    ASSERT_EQ(Run(), kvTaskStatusNone);
    auto design = Design("IncSAccr");
    ASSERT_TRUE(design);
    const auto lines = amounts(*design);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(texts(lines[0]->m_acctRanges), (Ranges{"F 4000-4100", "F 6000-6000"}));
    EXPECT_EQ(texts(lines[1]->m_acctRanges), (Ranges{"F 5000-5000"}));
    EXPECT_EQ(texts(lines[2]->m_acctRanges), kTemplateRanges); // no account of type 9
    EXPECT_EQ(texts(lines[3]->m_acctRanges), kTemplateRanges); // nor of type 10
    EXPECT_EQ(texts(lines[4]->m_acctRanges), kTemplateRanges);
}

TEST_F(CreateDesigns, StatementsTakeTheirTypesLineByLine) {
    // Type 12 sorts first in account order, so the trial balance's sort shows.
    std::vector<std::pair<std::string, int>> chart = defaults::chart_of_every_type();
    // Goes in at the front to keep the chart in account order.
    chart.insert(chart.begin(), {"0100", 12});
    Prepare(1, chart);
    ASSERT_EQ(Run(), kvTaskStatusNone);
    struct Case {
        const char* design;
        std::vector<Ranges> lines;
    };
    // The lists follow the Amount lines from top to bottom. A trial balance line gathers several
    // types: 0100 of type 12 shares the fourth line with 5000-5100 of type 8 and comes first
    // there, where gathering type by type without a sort would put it later. The empty last list
    // means no range at all, which differs from kTemplateRanges.
    const Case cases[] = {
        {"IncSAccr", {{"F 4000-4100"}, {"F 5000-5100"}, {"F 6000-6100"}, {"F 7000-7100"}, kTemplateRanges}},
        {"BalSAccr",
         {{"F 1000-1000"},
          {"F 1500-1500"},
          {"F 2000-2000"},
          {"F 2500-2500"},
          {"F 3000-3000"},
          {"F 3500-3500"}}},
        {"TBalAccr",
         {{"F 1000-1000", "F 1500-1500"},
          {"F 2000-2000", "F 2500-2500", "F 3000-3000", "F 3500-3500"},
          {"F 4000-4100"},
          {"F 0100-0100", "F 5000-5100", "F 6000-6100", "F 8500-8500"},
          {"F 7000-7100"},
          {}}},
        {"CompAccr", {{"F 4000-4100"}, {"F 5000-5100"}, {"F 6000-6100"}, {"F 7000-7100"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design);
        auto design = Design(c.design);
        ASSERT_TRUE(design);
        const auto lines = amounts(*design);
        // Stops here on a different line count, because the loop indexes both lists with the same
        // i.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(texts(lines[i]->m_acctRanges), c.lines[i]) << "line " << i + 1;
        }
    }
}

// Builds its ledger by hand because Prepare takes a chart of plain accounts and has no place for a
// prefix.
TEST_F(CreateDesigns, WithPrefixesTheBaseAccountsMakeTheRanges) {
    testsupport::LedgerBuilder builder(m_company.folder(), 2025);
    builder.Key({2, 0, 0}, 4).Company(1, 1).Prefix("01", "", "", "North");
    for (const auto& [base, type] :
         std::vector<std::pair<std::string, int>>{{"4000", 7}, {"4100", 7}, {"5000", 8}}) {
        // The account is entered twice with the same type, once as a base account and once in full
        // under prefix 01. The expected ranges are marked B and leave the prefix out, which shows
        // that they come from the base accounts.
        builder.BaseAccount(base, "", "Account " + base, type);
        builder.Account("01", "", "", base, "", "Account " + base, type);
    }
    builder.Build();
    defaults::write_templates(m_company, m_templates.path());
    ASSERT_EQ(Run(), kvTaskStatusNone);
    auto design = Design("IncSAccr");
    ASSERT_TRUE(design);
    const auto lines = amounts(*design);
    // The number of lines is not asserted in this test, so at() turns a missing line into a
    // failure instead of an invalid access.
    EXPECT_EQ(texts(lines.at(0)->m_acctRanges), (Ranges{"B 4000-4100"}));
    EXPECT_EQ(texts(lines.at(1)->m_acctRanges), (Ranges{"B 5000-5000"}));
}

TEST_F(CreateDesigns, TheNetIncomeAccumulatorSumsTheIncomeTypes) {
    // The type-10 account comes first in account order, so the sort shows.
    Prepare(3, {{"0500", 10}, {"4000", 7}, {"4100", 7}, {"5000", 8}, {"6000", 9}, {"8000", 11}});
    ASSERT_EQ(Run(), kvTaskStatusNone);
    AccumulatorCollection accums;
    struct Case {
        const char* name;
        const char* field;
    };
    // Both sums cover the same accounts with the same signs; they differ in the GL field they
    // read.
    for (const Case& c :
         {Case{"Default Net Income - Accrual", "ACRBAL"}, Case{"Default Net Income - Cash", "ACCRBAL"}}) {
        SCOPED_TRACE(c.name);
        const Accumulator* accum = Accum(accums, c.name);
        ASSERT_NE(accum, nullptr);
        EXPECT_EQ(accum->GetAccumDesc(), "Net income accounts");
        std::vector<std::string> ranges;
        for (const auto& range : accum->m_acctRanges) {
            // GetOperator is true for a range that is subtracted. Sign, field and kind go into one
            // string, so an error in any of them shows in the comparison.
            ranges.push_back(range->GetFromAcct() + "-" + range->GetToAcct() +
                             (range->GetOperator() ? " -" : " +") + " " + range->GetGLField() +
                             (range->IsBaseAccount() ? " base" : " full"));
        }
        const std::string f = c.field;
        EXPECT_EQ(ranges,
                  (std::vector<std::string>{"0500-0500 + " + f + " full", "4000-4100 + " + f + " full",
                                            "5000-5000 - " + f + " full", "6000-6000 - " + f + " full"}));
    }
}

TEST_F(CreateDesigns, CashDesignsReadCashFields) {
    Prepare(3, defaults::chart_of_every_type());
    ASSERT_EQ(Run(), kvTaskStatusNone);
    // Opened after the run, read-only and shared, to supply the expected headings and to turn the
    // stored expressions back into text.
    GlmDataFile glm(41, kvioFile::ReadOnly, kvioFile::Shared);
    ASSERT_EQ(glm.getConstructorStatus(), GlmDataFile::kOpened);
    // The expected headings come from the same GL file the run used, so the test does not depend
    // on their wording.
    const auto headings = [&glm](const std::string& code) {
        std::string line1;
        std::string line2;
        get_field_headings(code, &glm, line1, line2);
        return std::vector<std::string>{line1, line2};
    };
    const std::vector<std::string> templateHeadings{"Template", "heading"};
    // Guards the cases below: if the real headings equalled the template's, a heading that was
    // replaced could not be told from one that was kept.
    ASSERT_NE(headings("ACCRBAL"), templateHeadings);
    ASSERT_NE(headings("ACCRACT"), templateHeadings);
    struct Case {
        const char* design;
        std::vector<std::string> fields;
        std::vector<std::vector<std::string>> headings;
        std::string expression;
    };
    // Both operands have to change, so a switch that stopped after the first match would fail. The
    // constant 2 stays.
    const std::string cashExpression = "\"ACCRBAL\" - \"ACCRBAL\" * 2";
    const std::string accrualExpression = "\"ACRBAL\" - \"ACRBAL\" * 2";
    // The third column changes its field from ZVP3 to ZVP3C in the cash designs, yet its heading
    // is expected to stay the same for both bases.
    const std::vector<std::string> month{"Month", "three"};
    // Fields and headings cover the first three columns in order. The accrual rows are the
    // counterpart: they show that the switch does not reach designs of the other basis.
    const Case cases[] = {
        {"IncSCash",
         {"ACCRBAL", "ACCRACT", "ZVP3C"},
         {headings("ACCRBAL"), headings("ACCRACT"), month},
         cashExpression},
        {"TBalCash",
         {"ACCRBAL", "ACCRACT", "ZVP3C"},
         {headings("ACCRBAL"), headings("ACCRACT"), month},
         cashExpression},
        {"CompCash",
         {"ACCRBAL", "ACCRACT", "ZVP3C"},
         {headings("ACCRBAL"), headings("ACCRACT"), month},
         cashExpression},
        // the balance sheet switches its fields but keeps its headings
        {"BalSCash",
         {"ACCRBAL", "ACCRACT", "ZVP3C"},
         {templateHeadings, templateHeadings, month},
         cashExpression},
        {"IncSAccr",
         {"ACRBAL", "ACRACT", "ZVP3"},
         {templateHeadings, templateHeadings, month},
         accrualExpression},
        {"BalSAccr",
         {"ACRBAL", "ACRACT", "ZVP3"},
         {templateHeadings, templateHeadings, month},
         accrualExpression},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design);
        auto design = Design(c.design);
        ASSERT_TRUE(design);
        auto& defs = columns(*design).m_columnDefs;
        // Three field columns and one expression column. The count is asserted because the columns
        // are indexed directly below.
        ASSERT_EQ(defs.size(), 4u);
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(defs[i]->GetGLField(), c.fields[i]);
            EXPECT_EQ(defs[i]->m_headingLines, c.headings[i]);
        }
        // The fourth column holds an expression instead of a field, so it is compared as text. Its
        // heading stays the template's, even in the cash designs whose field headings are
        // replaced.
        EXPECT_EQ(defs[3]->GetExpression(&glm), c.expression);
        EXPECT_EQ(defs[3]->m_headingLines, templateHeadings);
    }
    // Only the balance sheet's net-income cell names an accumulator; the cash one names the cash sum.
    for (const auto& [name, accum] : std::vector<std::pair<std::string, std::string>>{
             {"BalSCash", "Default Net Income - Cash"}, {"BalSAccr", "Default Net Income - Accrual"}}) {
        auto design = Design(name);
        ASSERT_TRUE(design);
        const auto lines = amounts(*design);
        // Makes sure the first Amount line has its single cell before that cell is read.
        ASSERT_EQ(lines.at(0)->m_amountCells.size(), 1u);
        EXPECT_EQ(lines[0]->m_amountCells[0]->GetGenericOverrideField(), accum) << name;
    }
}

// A match needs the whole text between two quotes to equal the operand. Finding the bare name is
// not enough, as it also occurs inside longer names.
TEST(DefaultDesigns, CashSwitchReplacesWholeQuotedOperandsOnly) {
    struct Case {
        const char* expression;
        const char* expected;
    };
    // In the second case "ACRBAL2" and "XACRBAL" both contain the name but stay, and just the last
    // operand changes. In the third the quoted "1" inside the brackets is passed over, and the
    // brackets and the division come through unchanged.
    const Case cases[] = {
        {R"("ACRBAL" + "ACRBAL")", R"("ACCRBAL" + "ACCRBAL")"},
        {R"("ACRBAL2" - "XACRBAL" + "ACRBAL")", R"("ACRBAL2" - "XACRBAL" + "ACCRBAL")"},
        {R"(("ACRBAL"["1", -1]) / 2)", R"(("ACCRBAL"["1", -1]) / 2)"},
        {R"("ACRACT")", R"("ACRACT")"},
        {R"("ACRBAL)", R"("ACRBAL)"}, // an unclosed quote is left as it is
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replace_quoted_operand(c.expression, "ACRBAL", "ACCRBAL"), c.expected) << c.expression;
    }
}

// A second run keeps every design byte for byte and the accumulator as it is (even as edited since),
// writing the accumulator file once more; it asks nothing.
TEST_F(CreateDesigns, ASecondRunKeepsWhatExists) {
    Prepare(1, defaults::chart_of_every_type());
    ASSERT_EQ(Run(), kvTaskStatusNone);
    std::vector<std::string> before;
    for (const char* name : {"IncSAccr", "BalSAccr", "TBalAccr", "CompAccr"}) {
        before.push_back(Bytes(name));
        // Two empty reads would compare equal later and prove nothing, so the first ones must have
        // content.
        ASSERT_FALSE(before.back().empty());
    }
    std::uint16_t level = 0;
    {
        // The scope ends this collection before the second run, which then meets the edited file
        // on disk.
        AccumulatorCollection accums;
        ASSERT_EQ(accums.m_accumulators.size(), 1u);
        // These edits tell a kept accumulator from a recreated one. The chart gives four ranges,
        // 4000-4100 to 7000-7100, so dropping the last leaves three; a recreated one would have
        // four again and the description "Net income accounts".
        accums.m_accumulators[0]->SetAccumDesc("Edited");
        accums.m_accumulators[0]->m_acctRanges.pop_back();
        ASSERT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumOk);
        // Read through a new collection after the edit was written, so the level already includes
        // that write and the second run may add exactly one.
        level = AccumulatorCollection().GetGenerationLevel();
    }
    ASSERT_EQ(Run(), kvTaskStatusNone);
    std::vector<std::string> after;
    for (const char* name : {"IncSAccr", "BalSAccr", "TBalAccr", "CompAccr"}) {
        after.push_back(Bytes(name));
    }
    EXPECT_EQ(after, before);
    AccumulatorCollection accums;
    EXPECT_EQ(accums.GetGenerationLevel(), level + 1);
    ASSERT_EQ(accums.m_accumulators.size(), 1u);
    EXPECT_EQ(accums.m_accumulators[0]->GetAccumDesc(), "Edited");
    EXPECT_EQ(accums.m_accumulators[0]->m_acctRanges.size(), 3u);
    EXPECT_TRUE(m_boxes.asked().empty());
    // The box check alone would miss a question that went to the log instead.
    EXPECT_FALSE(m_log.contains("overwrite"));
}

TEST_F(CreateDesigns, AMissingTemplateEndsTheBasisAfterTheAccumulator) {
    Prepare(1, defaults::chart_of_every_type());
    // Removes just the income statement's template. The other three remain, yet no design is
    // expected, so the failure has to stop the whole set.
    std::filesystem::remove(m_templates.file("DefIncS.ZVL"));
    EXPECT_EQ(Run(), kvTaskStatusEnded);
    // Comparing the full list of the task's messages also proves that nothing else was reported.
    EXPECT_EQ(m_log.textsOf(1011),
              (std::vector<std::string>{"Unable to read the default income statement template."}));
    EXPECT_TRUE(DesignFiles().empty());
    // The accumulator is written before the first template is read, so it outlasts the failure.
    AccumulatorCollection accums;
    EXPECT_EQ(accumulator_collection_names(accums),
              (std::vector<std::string>{"Default Net Income - Accrual"}));
}

// With both bases the cash set is not tried once the accrual set failed: one message, one basis.
TEST_F(CreateDesigns, AFailedAccrualSetEndsARunOfBothBases) {
    Prepare(3, defaults::chart_of_every_type());
    std::filesystem::remove(m_templates.file("DefIncS.ZVL"));
    EXPECT_EQ(Run(), kvTaskStatusEnded);
    EXPECT_EQ(m_log.textsOf(1011),
              (std::vector<std::string>{"Unable to read the default income statement template."}));
    EXPECT_TRUE(DesignFiles().empty());
    AccumulatorCollection accums;
    // An attempt at the cash basis would have left its own accumulator here before failing on the
    // template, so the single name shows that it never began.
    EXPECT_EQ(accumulator_collection_names(accums),
              (std::vector<std::string>{"Default Net Income - Accrual"}));
}

TEST_F(CreateDesigns, AGLMasterFileThatDoesNotOpenCreatesNothing) {
    // The company has no ledger at all.
    EXPECT_EQ(Run(), kvTaskStatusEnded);
    // The GL module logs why the file did not open, then the run tells its own message.
    const std::vector<std::string> logged = m_log.textsOf(1011);
    // back() needs at least one message, so an empty log has to stop the test here.
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), "Could not open GL master file.  Designs not created.");
    EXPECT_TRUE(DesignFiles().empty());
    // Looks for the file itself, so that even an accumulator file with nothing in it would fail
    // the test.
    EXPECT_FALSE(std::filesystem::exists(m_company.typeFile("ZVA", AccumulatorCollection::kFileName)));
}

// A design that exists but cannot be read is neither taken for absent nor replaced.
TEST_F(CreateDesigns, AnUnreadableDesignIsLeftAndTheRunFails) {
    Prepare(1, defaults::chart_of_every_type());
    const std::string damaged = "5xZV not a design at all";
    // Written after Prepare and before Run, so the task finds a file under the first design's name
    // that it cannot read.
    testsupport::writeBytes(m_company.typeFile("ZVD", "IncSAccr.ZVD"), damaged);
    m_boxes.allowUnscripted(); // the design reader tells what it could not read
    EXPECT_EQ(Run(), kvTaskStatusEnded);
    EXPECT_EQ(Bytes("IncSAccr"), damaged);
    EXPECT_TRUE(m_log.contains("IncSAccr exists but could not be read"));
    // The failed first design does not stop the ones after it: the run ends with a failure status,
    // but the other three are still created. A missing template, by contrast, ends the set.
    for (const char* name : {"BalSAccr", "TBalAccr", "CompAccr"}) {
        EXPECT_TRUE(Design(name)) << name;
    }
}

} // namespace
