// The engine's golden suite: every folder of tests/engine/data that holds a design.txt is one case
// (README.txt there says what a case folder holds). A case imports its ledger through the data tool,
// builds its design, saves it, prints it through the statement print run (which reads it back) and
// compares the text rendering with its expected.txt.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/print_statements.h"
#include "gl/rls_cache_manager.h"
#include "ledgcore/ledger_writer.h"
#include "ledgcore/module_objects.h"
#include "model/io_stmt_des.h"
#include "platform/core/app_context.h"
#include "platform/core/clock.h"
#include "platform/core/kv_task.h"
#include "platform/core/plugin_registry.h"
#include "platform/print/report_hub.h"
#include "platform/print/text_backend.h"
#include "tests/engine/golden.h"
#include "tests/engine/golden_design.h"
#include "tests/support/admin_tool.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_company.h"

namespace {

namespace fs = std::filesystem;

const std::string kDataFolder = "engine/data";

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

// Prints the design `name` through the print run, as an unattended run of the stored choice of
// that one design, on the case's page, and answers the text rendering of the run's job.
std::string print_through_run(const std::string& name, const GoldenSettings& settings) {
    constexpr unsigned short kCommand = 6001;
    kvApplication app("zv");
    app.SetBackground(true);
    platform::xdll_register_module(ledgcore::kModuleName, ledgcore::factory_table());
    // Progress and other notes of the run go here rather than to the log file.
    const testsupport::RecordingLog log;
    std::ostringstream rendering;
    int jobs = 0;
    platform::print::HubSettings hub;
    hub.page = settings.page;
    platform::print::set_hub_settings(hub);
    platform::print::set_hub_backend_factory([&](const platform::print::HubJobInfo&) {
        ++jobs;
        return std::make_unique<platform::print::TextBackend>(rendering);
    });

    GeneralPrintInfo choices;
    choices.m_run_names = {name + ".ZVD"};
    store_print_options(choices, kCommand);
    {
        kvTask task(kCommand);
        zv_print_statements(&task);
        EXPECT_EQ(task.EndCount(), 1);
        EXPECT_EQ(task.GetStatus(), kvTaskStatusNone) << "the run ended before it printed";
    }
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(platform::print::last_hub_result().status, kHubDone);

    platform::print::set_hub_backend_factory({});
    platform::print::set_hub_settings({});
    RLSCacheManager::Terminate();
    platform::xdll_unregister_module(ledgcore::kModuleName);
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

    // The report's date and time come from a fixed moment: 21:05:07 on 14 March 2026.
    platform::setClock(
        std::make_shared<platform::FixedClock>(platform::ClockReading::at(2026, 3, 14, 21, 5, 7)));
    const std::string actual = print_through_run(name, settings);
    platform::setClock(nullptr);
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
        "body total after=triple\n",
        "body total before=maybe\n",
    };
    for (const char* text : designs) {
        SCOPED_TRACE(text);
        EXPECT_THROW(build_golden_design(text), std::runtime_error);
    }
    EXPECT_THROW(read_golden_settings("paper letter\n"), std::runtime_error);
    EXPECT_THROW(read_golden_settings("page 8000\n"), std::runtime_error);
}

} // namespace
