// The engine's golden suite: every folder of tests/engine/data that holds a design.txt is one case
// (README.txt there says what a case folder holds). A case imports its ledger through the data tool,
// builds its design, saves it and reads it back, prints it as the print run prints a design and
// compares the text rendering with its expected.txt.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/print_statements.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "gl/general_print_info.h"
#include "gl/glm_data_file.h"
#include "ledgcore/ledger_writer.h"
#include "ledgcore/module_objects.h"
#include "model/io_instr_class.h"
#include "model/io_stmt_des.h"
#include "platform/core/clock.h"
#include "platform/core/plugin_registry.h"
#include "platform/print/printer.h"
#include "platform/print/text_backend.h"
#include "tests/engine/golden.h"
#include "tests/engine/golden_design.h"
#include "tests/support/admin_tool.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

namespace {

namespace fs = std::filesystem;

const std::string kDataFolder = "engine/data";
constexpr short kGoldenFileNumber = 7090;

std::string data_path(const std::string& relative) {
    return std::string(ZV_TEST_SOURCE_DIR) + "/" + kDataFolder + "/" + relative;
}

std::vector<std::string> golden_cases() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(data_path(""))) {
        if (entry.is_directory() && fs::exists(entry.path() / "design.txt")) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Imports the case's ledger/<kind>.csv files into the company through the data tool, in the order
// of the tool's kinds (keys before the prefixes and accounts that use them).
void import_ledger(const std::string& caseName, const std::string& companyFolder) {
    const ledgcore::Result made = ledgcore::init_company_ledger(companyFolder, "Golden Company", 2025);
    ASSERT_TRUE(made.ok()) << made.error();
    const fs::path folder = data_path(caseName + "/ledger");
    if (!fs::exists(folder)) {
        return;
    }
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path().filename().string());
    }
    for (const std::string& file : files) {
        const std::string kind = fs::path(file).stem().string();
        const auto& kinds = ledgcore::import_kind_names();
        EXPECT_TRUE(fs::path(file).extension() == ".csv" &&
                    std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
            << file << " is not <kind>.csv of a kind the data tool imports";
    }
    for (const std::string& kind : ledgcore::import_kind_names()) {
        const fs::path csv = folder / (kind + ".csv");
        if (fs::exists(csv)) {
            const testsupport::ToolResult result =
                testsupport::run_admin_tool({"import", companyFolder, kind, csv.string()});
            ASSERT_EQ(result.status, 0) << result.output;
        }
    }
    ASSERT_NO_THROW(testsupport::open_ledger(companyFolder)) << "the imported ledger does not open";
}

// The print objects of a header or footer record list as the print run makes them: the last record
// is the closing line the editor keeps at the end of every list and prints nothing; an empty record
// list gives no list at all.
std::unique_ptr<Report::InstrList> header_footer_objects(IOStmtDes::InstrList& records) {
    if (records.empty()) {
        return nullptr;
    }
    auto objects = std::make_unique<Report::InstrList>();
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        ProcessObjectPtr object = records[i]->CreateProcessObject();
        if (object != nullptr) {
            object->SetIOInstr(records[i].get());
            // Every print object derives from InstrClass, whose destructor is virtual.
            objects->push_back(std::unique_ptr<InstrClass>(object.release()));
        }
    }
    return objects;
}

// Prints one design on a fresh job the way the print run prints a design of a run: the design's
// page options, starting page and default font, its header and footer, then every body
// instruction but the closing line.
std::string print_design(std::unique_ptr<IOStmtDes> record, const GoldenSettings& settings,
                         const GeneralPrintInfo* job) {
    std::ostringstream rendering;
    const short printer = platform::print::open_printer(
        std::make_unique<platform::print::TextBackend>(rendering), settings.page);
    {
        const bool headerOnFirstPage = record->GetPrintHeaderOn1stPg() == 1;
        const bool footerOnFirstPage = record->GetPrintFooterOn1stPg() == 1;
        const bool repeatHeadings = record->GetRepeatColHdgs() == 1;
        const short startingPage = record->GetStartingPageNum();
        const short font = record->m_defaultFont.GetFontNum();
        std::unique_ptr<Report::InstrList> header = header_footer_objects(record->m_header);
        std::unique_ptr<Report::InstrList> footer = header_footer_objects(record->m_footer);
        const std::unique_ptr<StmtDes> design = IOStmtDes::CreateProcessObject(std::move(record));

        Report report(printer);
        report.InitReport(headerOnFirstPage, footerOnFirstPage, repeatHeadings, true, startingPage, false);
        report.SetFont(font);
        report.SetDesignInfo(design.get(), nullptr, job);
        if (header != nullptr) {
            report.SetHeader(std::move(header));
        }
        if (footer != nullptr) {
            report.SetFooter(std::move(footer));
        }
        design->PreprocessStatement();
        auto& body = design->GetInstructions();
        for (std::size_t k = 0; k + 1 < body.size(); ++k) {
            design->SetCurrentInstruction(static_cast<int>(k));
            body[k]->Print(design.get(), nullptr, job, &report);
        }
        report.TerminateReport();
    }
    platform::print::close_printer(printer);
    return rendering.str();
}

class GoldenSuite : public testing::TestWithParam<std::string> {};

TEST_P(GoldenSuite, PrintsItsExpectedText) {
    const std::string& name = GetParam();
    testsupport::TempCompany company;
    import_ledger(name, company.folder());
    if (HasFatalFailure()) {
        return;
    }
    const GoldenSettings settings =
        read_golden_settings(testsupport::readBytes(data_path(name + "/settings.txt")));
    // The design goes through its file, so what prints is only what the file keeps.
    std::unique_ptr<IOStmtDes> built =
        build_golden_design(testsupport::readBytes(data_path(name + "/design.txt")));
    ASSERT_EQ(built->WriteStmtDes(name, nullptr), IOStmtDes::kDesOk);
    built.reset();
    short status = -1;
    std::unique_ptr<IOStmtDes> stored = IOStmtDes::ReadStmtDes(name, false, &status);
    ASSERT_EQ(status, IOStmtDes::kDesOk);
    ASSERT_NE(stored, nullptr);

    // The run's job: the company's fiscal state from its ledger, at a fixed moment (21:05:07 on 14
    // March 2026) for the report's date and time.
    platform::xdll_register_module(ledgcore::kModuleName, ledgcore::factory_table());
    platform::setClock(
        std::make_shared<platform::FixedClock>(platform::ClockReading::at(2026, 3, 14, 21, 5, 7)));
    std::string actual;
    {
        GeneralPrintInfo job;
        job.m_glm_file =
            std::make_unique<GlmDataFile>(kGoldenFileNumber, kvioFile::ReadOnly, kvioFile::Shared);
        load_fiscal_state(job);
        actual = print_design(std::move(stored), settings, &job);
    }
    platform::setClock(nullptr);
    platform::xdll_unregister_module(ledgcore::kModuleName);
    const std::string expected = golden_text(kDataFolder + "/" + name + "/expected.txt", actual);
    EXPECT_FALSE(expected.empty()) << name << "/expected.txt is missing or empty";
    EXPECT_EQ(actual, expected) << "the actual text is in " << name << "/expected.txt.actual";
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenSuite, testing::ValuesIn(golden_cases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The suite finds its folders: a moved data folder must not leave it silently empty.
TEST(GoldenSuiteCases, AreFoundInTheDataFolder) {
    EXPECT_FALSE(golden_cases().empty()) << "no case folder with a design.txt under " << data_path("");
}

// A typing error in a case fails loudly instead of printing less.
TEST(GoldenSuiteCases, UnknownWordsInACaseAreRefused) {
    const char* const designs[] = {
        "body blank colour=red\n",
        "body paragraph\n",
        "sidebar blank\n",
        "option shrink yes\n",
        "body image just=middle\n",
        "body page-break footer=maybe\n",
        "body blank size=ten\n",
        "column start=0\n",
        "body column\ncolumn type=money\n",
        "body column\ncolumn just=middle\n",
        "body column\ncolumn colour=red\n",
    };
    for (const char* text : designs) {
        SCOPED_TRACE(text);
        EXPECT_THROW(build_golden_design(text), std::runtime_error);
    }
    EXPECT_THROW(read_golden_settings("paper letter\n"), std::runtime_error);
    EXPECT_THROW(read_golden_settings("page 8000\n"), std::runtime_error);
}

} // namespace
