// The whole statement print run on a synthetic ledger: the design "Bench" (six columns, three itemized
// Amount lines over three thirds of the base accounts, each with its Total, and a grand total,
// landscape) printed for the prefix group "EACH" (one statement per prefix A), started as the
// unattended background run starts it, from the print command's stored options. Once into the
// layout-only backend (the walk, the values, expressions and totals, and the layout) and once into a
// PDF (the real run); the PDF's own cost is the second less the first.
//
// Arguments: accounts under each prefix, prefixes. The ledger and the company's files are made once
// with ledgcore-admin synth in the build folder ("bench-data" beside the executable) and kept between
// runs. The 2,000 x 5 variant is small enough for the test suite, which runs it so that it keeps
// building and running; the large ones are run by hand.

#include "engine/print_statements.h"
#include "gl/general_print_info.h"
#include "gl/rls_cache_manager.h"
#include "ledgcore/module_objects.h"
#include "model/column_types.h"
#include "model/io_acct_range_class.h"
#include "model/io_amount_instr_class.h"
#include "model/io_blank_instr_class.h"
#include "model/io_column_def_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/io_total_id_class.h"
#include "model/io_total_instr_class.h"
#include "model/prefix_grp.h"
#include "model/prefix_grp_collection.h"
#include "platform/core/app_context.h"
#include "platform/core/company.h"
#include "platform/core/kv_task.h"
#include "platform/core/plugin_registry.h"
#include "platform/print/layout_backend.h"
#include "platform/print/paint_backend.h"
#include "platform/print/report_hub.h"
#include "platform/ui/kv_app_frame.h"
#include "tests/support/column_def.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

constexpr unsigned short kCommand = 6001;

void ensure_gui_application() {
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        static int argc = 1;
        static char name[] = "zv_bench";
        static char* argv[] = {name, nullptr};
        // Kept to the end of the process, as Qt's font and widget machinery expects (the run has
        // the program's main frame).
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
    }
}

using testsupport::column_def;

// The base accounts of the synthetic ledger are "000001" to the number of accounts.
std::string base(int n) {
    std::string s = std::to_string(n);
    return std::string(6 - s.size(), '0') + s;
}

void write_design(int accounts) {
    IOStmtDes design;
    design.SetStmtDesDesc("Bench");
    design.SetLandscape(true);
    auto columns = std::make_unique<IOColumnInstrClass>();
    columns->m_columnDefs.push_back(column_def("ATITLE", ColumnUnits, JustifyLeft, 0, 3000, "Account"));
    columns->m_columnDefs.push_back(column_def("ACRACT", ColumnCurrency, JustifyRight, 3200, 1300, "Period"));
    columns->m_columnDefs.push_back(
        column_def("ANTYTD", ColumnCurrency, JustifyRight, 4600, 1300, "Year to date"));
    columns->m_columnDefs.push_back(
        column_def("ACRBAL", ColumnCurrency, JustifyRight, 6000, 1300, "Balance"));
    auto budget = column_def("BAANN", ColumnCurrency, JustifyRight, 7400, 1300, "Budget");
    budget->SetBudgetType(1);
    budget->SetBudgetYearOffset(0);
    columns->m_columnDefs.push_back(std::move(budget));
    auto change = column_def("", ColumnCurrency, JustifyRight, 8800, 1300, "Change");
    change->SetColumnDefType(IOColumnDefClass::ExpressionColumn);
    change->SetExpression("\"ACRBAL\" - \"ABALYR\"");
    columns->m_columnDefs.push_back(std::move(change));
    design.m_body.push_back(std::move(columns));
    // Body lines: 0 the columns, then per third an Amount (1, 3, 5) and its Total (2, 4, 6), then the
    // grand total (7) and the closing line.
    const unsigned short grand = 7;
    for (int third = 0; third < 3; ++third) {
        const int from = 1 + third * accounts / 3;
        const int to = (third + 1) * accounts / 3;
        auto a = std::make_unique<IOAmountInstrClass>();
        a->SetItemizationFlag(IOAmountInstrClass::Itemize);
        a->SetItemizationType(IOAmountInstrClass::ItemizeAtSuffix);
        a->SetPrintTest(0);
        a->SetTitleStartingPos(200);
        a->m_acctRanges.push_back(
            std::make_unique<IOAcctRangeClass>(IOAcctRangeClass::BaseAccounts, base(from), base(to)));
        const auto total = static_cast<unsigned short>(2 + third * 2);
        a->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(total, 0, 0, 1.0));
        design.m_body.push_back(std::move(a));
        auto t = std::make_unique<IOTotalInstrClass>();
        t->SetTitle("Total of part " + std::to_string(third + 1));
        t->SetTitleStartingPos(200);
        t->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(grand, 0, 0, 1.0));
        design.m_body.push_back(std::move(t));
    }
    auto t = std::make_unique<IOTotalInstrClass>();
    t->SetTitle("Total");
    t->SetTitleStartingPos(200);
    design.m_body.push_back(std::move(t));
    design.m_body.push_back(std::make_unique<IOBlankInstrClass>());
    if (design.WriteStmtDes("Bench", nullptr) != IOStmtDes::kDesOk) {
        throw std::runtime_error("the design does not write");
    }
}

void write_prefix_group() {
    PrefixGrpCollection collection;
    PrefixGrp each("EACH", "Each prefix");
    each.SetSelectionCriteria(PrefixGrp::SeparateForEachA);
    each.SetConsolidationOpt(PrefixGrp::SeparateStatements);
    collection.m_prefixGrps.push_back(each);
    if (collection.WritePrefixGrpCollection("PREFIXES") != PrefixGrpCollection::kPrefixOk) {
        throw std::runtime_error("the prefix group does not write");
    }
}

// A synthetic company with its design, prefix group and stored options, made once per size and kept
// in the build folder; the program's application, frame and GL module around it.
class BenchCompany {
public:
    BenchCompany(int accounts, int prefixes) {
        const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path();
        const fs::path folder =
            exe / "bench-data" / ("synth-" + std::to_string(accounts) + "x" + std::to_string(prefixes));
        const bool made = fs::exists(folder / "ready");
        if (!made) {
            std::error_code ec;
            fs::remove_all(folder, ec);
            fs::create_directories(folder.parent_path());
            const std::string command = "'" + (exe / "ledgcore-admin").string() + "' synth '" +
                                        folder.string() + "' --accounts " + std::to_string(accounts) +
                                        " --prefixes " + std::to_string(prefixes) +
                                        " --years 2 --seed 7 --budget 1 > /dev/null";
            if (std::system(command.c_str()) != 0) {
                throw std::runtime_error("ledgcore-admin synth failed");
            }
        }
        std::string why;
        m_company = platform::Company::open(folder.string(), &why);
        if (!m_company) {
            throw std::runtime_error("the synthetic company does not open: " + why);
        }
        platform::setCurrentCompany(m_company);
        if (platform::xdll_load_module(ledgcore::kModuleName) == 0) {
            throw std::runtime_error("the GL module does not load");
        }
        m_frame.SetStatusBar(new kvStatusBar(1));
        m_app.SetMainWindow(&m_frame);
        if (!made) {
            write_design(accounts);
            write_prefix_group();
            std::ofstream(folder / "ready") << "made by zv_bench\n";
        }
        // The choices as an earlier interactive run stores them.
        GeneralPrintInfo job;
        job.m_run_names = {"Bench.ZVD"};
        job.m_prefix_groups = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"EACH"});
        job.m_rollback = 0;
        job.m_no_prefix_group = false;
        store_print_options(job, kCommand);
        m_pdf = (folder / "Bench.pdf").string();
    }
    ~BenchCompany() { m_app.SetMainWindow(nullptr); }

    // One run as the background start makes it: the stored options, no user.
    void Run() {
        m_app.SetBackground(true);
        m_app.SetMacroStatus(kvMacroNone);
        kvTask task(kCommand);
        zv_print_statements(&task);
        m_app.SetBackground(false);
        if (task.GetStatus() != kvTaskStatusNone) {
            throw std::runtime_error("the print run ended with status " + std::to_string(task.GetStatus()));
        }
    }
    const std::string& PdfPath() const { return m_pdf; }

private:
    bool m_gui = (ensure_gui_application(), true); // before the frame
    kvApplication m_app{"zv"};
    kvAppFrame m_frame;
    std::shared_ptr<platform::Company> m_company;
    std::string m_pdf;
};

BenchCompany& company(int accounts, int prefixes) {
    // Kept to the end of the process like the application it lives in: its frame must not be torn
    // down by exit handlers.
    static BenchCompany* instance = nullptr;
    static std::pair<int, int> size;
    if (instance == nullptr || size != std::pair(accounts, prefixes)) {
        delete instance;
        instance = nullptr;
        instance = new BenchCompany(accounts, prefixes);
        size = {accounts, prefixes};
    }
    return *instance;
}

// Forwards to a layout-only backend and keeps its counts once the job ends.
struct LayoutCounts {
    int pages = 0;
    long long lines = 0;
};
class CountingLayout final : public platform::print::PrintBackend {
public:
    explicit CountingLayout(LayoutCounts& out) : m_out(out) {}
    platform::print::FontMetrics& metrics() override { return m_layout.metrics(); }
    void beginPage(const platform::print::PageInfo& page) override { m_layout.beginPage(page); }
    void endPage() override {}
    void line(const platform::print::PlacedLine& line) override { m_layout.line(line); }
    void skip(int, int) override {}
    void bitmap(const QImage&, int, int, int, int) override {}
    bool finish() override {
        m_out.pages += m_layout.pages();
        m_out.lines += m_layout.lines();
        return m_layout.finish();
    }

private:
    platform::print::LayoutOnlyBackend m_layout;
    LayoutCounts& m_out;
};

double peak_resident_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void report(benchmark::State& state, const LayoutCounts& counts, int accounts, int prefixes) {
    const auto runs = static_cast<double>(state.iterations());
    state.counters["accounts"] = static_cast<double>(accounts) * prefixes;
    state.counters["pages"] = counts.pages / runs;
    state.counters["lines"] = static_cast<double>(counts.lines) / runs;
    state.counters["pages/s"] = benchmark::Counter(counts.pages, benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = peak_resident_mib();
}

// The walk, values, expressions, totals and layout: the run into the layout-only backend.
void BM_StatementRunArithmetic(benchmark::State& state) {
    const int accounts = static_cast<int>(state.range(0));
    const int prefixes = static_cast<int>(state.range(1));
    BenchCompany& c = company(accounts, prefixes);
    LayoutCounts counts;
    platform::print::set_hub_backend_factory(
        [&counts](const platform::print::HubJobInfo&) { return std::make_unique<CountingLayout>(counts); });
    for (auto _ : state) {
        c.Run();
    }
    platform::print::set_hub_backend_factory({});
    report(state, counts, accounts, prefixes);
}

// The real run into a PDF file.
void BM_StatementRunPdf(benchmark::State& state) {
    const int accounts = static_cast<int>(state.range(0));
    const int prefixes = static_cast<int>(state.range(1));
    BenchCompany& c = company(accounts, prefixes);
    LayoutCounts counts;
    // The pages and lines are the layout's: the PDF backend lays out with the same metrics.
    platform::print::set_hub_backend_factory(
        [&counts](const platform::print::HubJobInfo&) { return std::make_unique<CountingLayout>(counts); });
    c.Run();
    platform::print::set_hub_backend_factory([&c](const platform::print::HubJobInfo&) {
        return std::make_unique<platform::print::PdfBackend>(c.PdfPath(), "Bench");
    });
    LayoutCounts perRun;
    for (auto _ : state) {
        c.Run();
        perRun.pages += counts.pages;
        perRun.lines += counts.lines;
    }
    platform::print::set_hub_backend_factory({});
    if (!std::filesystem::exists(c.PdfPath())) {
        state.SkipWithError("no PDF was written");
    }
    report(state, perRun, accounts, prefixes);
}

// 2,000 x 5 is the variant the test suite runs; 100,000 x 5 the measured one, 100,000 x 10 the one
// whose peak memory is compared with it.
BENCHMARK(BM_StatementRunArithmetic)
    ->Args({2000, 5})
    ->Args({100000, 5})
    ->Args({100000, 10})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StatementRunPdf)
    ->Args({2000, 5})
    ->Args({100000, 5})
    ->Args({100000, 10})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
