// The print half of the statement print run: the hub job and its print procedure, run end to end
// through zv_print_statements on designs and groups written with the model's writers. Text records
// print through a probe that notes what the report and the job record hold when it prints.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bfit_list_ctrl.h"
#include "engine/blank_instr_class.h"
#include "engine/chooser_dlg.h"
#include "engine/engine_process_object_factory.h"
#include "engine/image_instr_class.h"
#include "engine/instr_class.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "gl/zv_settings.h"
#include "model/io_acct_range_class.h"
#include "model/io_amount_instr_class.h"
#include "model/io_blank_instr_class.h"
#include "model/io_column_def_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_image_instr_class.h"
#include "model/io_page_break_class.h"
#include "model/io_text_instr_class.h"
#include "model/io_total_instr_class.h"
#include "platform/core/options.h"
#include "platform/core/text.h"
#include "platform/print/printer.h"
#include "platform/print/recording_backend.h"
#include "tests/engine/print_run_fixture.h"
#include "tests/support/modal_run.h"

namespace {

using printrun::kCommand;

// What the report and the job record held when a probe printed.
struct ProbeHit {
    std::string design;    // the design's file name without folder
    std::string statement; // the statement's prefix group, "-" for none
    short page = 0;
    int ecGroup = 0;
    bool scaled = false;
    float factor = 1.0f;
    bool landscape = false;
};

std::vector<ProbeHit>& probe_hits() {
    static std::vector<ProbeHit> hits;
    return hits;
}

// Stops the run once it has printed this many probes (0: never).
int& cancel_after_probes() {
    static int count = 0;
    return count;
}

std::string file_part(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

class ProbeInstr final : public InstrClass {
public:
    void Print(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
               Report* report) override {
        ProbeHit hit;
        hit.design = design->GetDesign() != nullptr ? file_part(design->GetDesign()->GetFilename()) : "";
        hit.statement = info != nullptr ? info->name : "-";
        hit.page = report->GetPageNum();
        hit.ecGroup = job != nullptr ? job->m_current_ec_group : -1;
        hit.scaled = report->GetScale();
        hit.factor = report->GetScaleFactor();
        hit.landscape = (xp_get_preferences(report->GetPrinterNum()) & kPrefLandscape) != 0;
        probe_hits().push_back(hit);
        report->PrintText("probe " + hit.design + " " + hit.statement, 0, 6000, 1);
        if (cancel_after_probes() != 0 && static_cast<int>(probe_hits().size()) == cancel_after_probes()) {
            platform::print::cancel_printer(report->GetPrinterNum());
        }
    }
};

class ProbeTextBuilder final : public TextInstrBuilder {
public:
    void AddTextChunk(IOTextChunkClass& /*chunk*/) override {}
    ProcessObjectPtr Finish() override { return adopt_process_object(std::make_unique<ProbeInstr>()); }
};

// The engine's print objects, but a probe for every Text record.
class ProbeFactory final : public ProcessObjectFactory {
public:
    ProcessObjectPtr MakePageBreakClass() override { return engine().MakePageBreakClass(); }
    ProcessObjectPtr MakeImageInstrClass() override { return engine().MakeImageInstrClass(); }
    ProcessObjectPtr MakeBlankInstrClass() override { return engine().MakeBlankInstrClass(); }
    std::unique_ptr<TextInstrBuilder> BeginTextInstrClass() override {
        return std::make_unique<ProbeTextBuilder>();
    }
    std::unique_ptr<TotalInstrBuilder> BeginTotalInstrClass() override {
        return engine().BeginTotalInstrClass();
    }
    std::unique_ptr<ColumnInstrBuilder> BeginColumnInstrClass() override {
        return engine().BeginColumnInstrClass();
    }
    std::unique_ptr<AmountInstrBuilder> BeginAmountInstrClass() override {
        return engine().BeginAmountInstrClass();
    }
    void SetIOInstr(InstrClass& object, IOInstrClass* record) override {
        engine().SetIOInstr(object, record);
    }

private:
    static EngineProcessObjectFactory& engine() { return engine_process_object_factory(); }
};

// A design of the print tests: `probes` Text records in the body (then the closing line), pictures
// where asked.
struct Design {
    bool entityComparison = false;
    bool landscape = false;
    bool shrinkToFit = false;
    int probes = 1;
    int pictureWidth = 0; // a left-aligned body picture of this width before the probes
    short startingPage = 1;
    bool baseAccounts = false; // an Amount line over base accounts before the probes
};

class PrintHubTest : public printrun::PrintRunTest {
protected:
    void SetUp() override {
        PrintRunTest::SetUp();
        m_previousFactory = set_process_object_factory(&m_probes);
        probe_hits().clear();
        cancel_after_probes() = 0;
    }
    void TearDown() override {
        set_process_object_factory(m_previousFactory);
        PrintRunTest::TearDown();
    }

    void Write(const std::string& name, const Design& d) {
        IOStmtDes design;
        design.SetStmtDesDesc(name);
        design.SetEntityCompStmtFlag(d.entityComparison ? 1 : 0);
        design.SetLandscape(d.landscape);
        design.SetShrinkToFit(d.shrinkToFit ? 1 : 0);
        design.SetStartingPageNum(d.startingPage);
        if (d.pictureWidth > 0) {
            auto picture = std::make_unique<IOImageInstrClass>();
            picture->SetSize(CSize{d.pictureWidth, 160});
            picture->SetJust(ImageLeft);
            design.m_body.push_back(std::move(picture));
        }
        if (d.baseAccounts) {
            auto amounts = std::make_unique<IOAmountInstrClass>();
            amounts->m_acctRanges.push_back(
                std::make_unique<IOAcctRangeClass>(IOAcctRangeClass::BaseAccounts, "1000", "1999"));
            design.m_body.push_back(std::move(amounts));
        }
        for (int k = 0; k < d.probes; ++k) {
            design.m_body.push_back(std::make_unique<IOTextInstrClass>());
        }
        design.m_body.push_back(std::make_unique<IOBlankInstrClass>());
        ASSERT_EQ(design.WriteStmtDes(name, nullptr), IOStmtDes::kDesOk);
    }

    void WriteGroupWith(const std::string& name, const std::vector<std::string>& designs, short startingPage,
                        bool restartPages) {
        StmtGrp group;
        group.SetStmtGrpDesc(name);
        group.SetStartingPageNum(startingPage);
        group.SetRestartPageNums(restartPages ? 1 : 0);
        for (const std::string& design : designs) {
            group.m_designs.emplace_back(design);
        }
        ASSERT_EQ(group.WriteStmtGrp(name), StmtGrp::kGrpOk);
    }

    // An unattended run of stored choices.
    void RunStored(const std::vector<std::string>& runNames,
                   const std::vector<std::string>& prefixGroups = {}) {
        StoreRun(runNames, prefixGroups, 0, prefixGroups.empty());
        Mode(true, kvMacroNone);
        m_task.emplace(kCommand);
        probe_hits().clear();
        Run();
    }

    std::vector<std::string> Printed() const {
        std::vector<std::string> printed;
        for (const ProbeHit& hit : probe_hits()) {
            printed.push_back(hit.design + " " + hit.statement);
        }
        return printed;
    }

    // The lines of the last job's text rendering that start a page.
    std::vector<std::string> PageMarkers() const {
        std::vector<std::string> markers;
        std::istringstream in(JobText());
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("=== page", 0) == 0) {
                markers.push_back(line);
            }
        }
        return markers;
    }

    // Prefixes 10 and 20 under record security; operator "alice" sees 10 only. `errorPage` is the
    // folder's setting for the record-security error page.
    void SecuredLedger(bool errorPage) {
        testsupport::LedgerBuilder b(m_company.folder());
        b.Key({2, 0, 0}, 4).Company(1).Prefix("10", "", "", "Main").Prefix("20", "", "", "Branch");
        b.Account("10", "", "", "1000", "", "Cash", 1).Account("20", "", "", "1000", "", "Cash", 1);
        b.RecordSecurity(true).Operator("alice").Grant("alice", 1, "10", "10");
        b.Build();
        platform::record_security_flush();
        SetErrorPage(errorPage);
    }
    void SetErrorPage(bool errorPage) {
        GlmDataFile glm(static_cast<short>(kCommand + 1), kvioFile::Update, kvioFile::Shared);
        zvSettings settings(glm);
        settings.Get(false);
        settings.SetPrintErrorPage(errorPage);
        settings.SetPrintEnhancedErrorInfo(false);
        ASSERT_EQ(settings.Update(), kvioStatus::OK);
    }

    ProbeFactory m_probes;
    ProcessObjectFactory* m_previousFactory = nullptr;
};

// The print procedure in each run mode: whether it stores the run's choices (they are wiped just
// before it runs) and whether it prints. A task that may go to the background prints nothing.
TEST_F(PrintHubTest, RunModesStoreAndPrint) {
    Ledger(false);
    Write("Plain", {});
    platform::print::set_hub_printer_hook(
        [](short, platform::print::PrinterJob&) { xm_delete_options(kCommand); });
    struct Case {
        const char* name;
        bool background;
        MacroStatusType macro;
        bool stores;
        bool prints;
    };
    const std::vector<Case> cases = {
        {"background", true, kvMacroNone, false, true},
        {"background, macro 1", true, kvMacroRecord, false, false},
        {"macro 0", false, kvMacroNone, true, true},
        {"macro 1", false, kvMacroRecord, true, false},
        {"macro 2", false, kvMacroChange, true, false},
        {"macro 3", false, kvMacroRun, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRun({"Plain.ZVD"});
        Mode(c.background, c.macro);
        m_task.emplace(kCommand);
        probe_hits().clear();
        testsupport::ModalRun chooser([](kvDialog& d) {
            auto& list = *static_cast<ChooserDlg&>(d).List();
            for (int row = 0; row < list.topLevelItemCount(); ++row) {
                if (list.RowName(row) == "Plain") {
                    list.SelectRow(row);
                }
            }
            d.OnOK();
        });
        Run();
        GeneralPrintInfo stored;
        load_stored_print_options(stored, kCommand);
        EXPECT_EQ(stored.m_run_names,
                  c.stores ? std::vector<std::string>{"Plain.ZVD"} : std::vector<std::string>{});
        EXPECT_EQ(Printed(), c.prints ? std::vector<std::string>{"Plain.ZVD -"} : std::vector<std::string>{});
        EXPECT_EQ(platform::print::last_hub_result().pages, c.prints ? 1 : 0);
        ExpectEndedOnce();
    }
}

class BackgroundTask final : public kvTask {
public:
    BackgroundTask() : kvTask(kCommand) {}
    bool AllowBackground() const override { return true; }
};

TEST_F(PrintHubTest, TaskThatMayGoToTheBackgroundStoresTheChoicesAndPrintsNothing) {
    Ledger(false);
    Write("Plain", {});
    StoreRun({"Plain.ZVD"});
    Mode(false, kvMacroRun);
    platform::print::set_hub_printer_hook(
        [](short, platform::print::PrinterJob&) { xm_delete_options(kCommand); });
    m_task.reset();
    BackgroundTask task;
    zv_print_statements(&task);
    GeneralPrintInfo stored;
    load_stored_print_options(stored, kCommand);
    EXPECT_EQ(stored.m_run_names, std::vector<std::string>{"Plain.ZVD"});
    EXPECT_TRUE(probe_hits().empty());
    EXPECT_EQ(platform::print::last_hub_result().pages, 0);
    EXPECT_EQ(task.EndCount(), 1);
}

// A group whose entity-comparison design comes first: the ordinary design prints once for each
// statement, the entity-comparison design once after them all, as the design of its own entry.
TEST_F(PrintHubTest, EntityComparisonDesignsPrintOnceAfterTheStatements) {
    Ledger(true);
    WritePrefixGroups({"East", "North", "West"});
    Write("Compare", {true});
    Write("Plain", {});
    Write("Aside", {true});
    WriteGroupWith("Mixed", {"Compare", "Plain", "Aside"}, 1, true);
    RunStored({"Mixed.ZVN", "Compare.ZVD", "Plain.ZVD", "Aside.ZVD"}, {"East", "North", "West"});
    EXPECT_EQ(Printed(), (std::vector<std::string>{"Plain.ZVD East", "Plain.ZVD North", "Plain.ZVD West",
                                                   "Compare.ZVD -", "Aside.ZVD -"}));
    ASSERT_EQ(probe_hits().size(), 5u);
    // The entries are sorted by design name: Aside, then Compare.
    EXPECT_EQ(probe_hits()[3].ecGroup, 1);
    EXPECT_EQ(probe_hits()[4].ecGroup, 0);
    ExpectEndedOnce();
}

// In the entity-comparison pass the group starts its page numbering again only when no ordinary
// design printed before.
TEST_F(PrintHubTest, GroupPageSettingsInTheEntityComparisonPass) {
    Ledger(true);
    WritePrefixGroups({"East"});
    Write("Compare", {true});
    Write("Plain", {});
    WriteGroupWith("OnlyCompare", {"Compare"}, 7, false);
    WriteGroupWith("Both", {"Compare", "Plain"}, 7, false);

    RunStored({"OnlyCompare.ZVN", "Compare.ZVD"}, {"East"});
    ASSERT_EQ(Printed(), std::vector<std::string>{"Compare.ZVD -"});
    EXPECT_EQ(probe_hits()[0].page, 7);

    RunStored({"Both.ZVN", "Compare.ZVD", "Plain.ZVD"}, {"East"});
    ASSERT_EQ(Printed(), (std::vector<std::string>{"Plain.ZVD East", "Compare.ZVD -"}));
    EXPECT_EQ(probe_hits()[0].page, 7);
    EXPECT_EQ(probe_hits()[1].page, 8) << "the numbering goes on from the ordinary design's page";
}

// Progress: each statement's copy text, logged once per text in an unattended run however many
// instructions the design has.
TEST_F(PrintHubTest, ProgressTextsNameTheCopy) {
    Ledger(true);
    WritePrefixGroups({"East", "North", "West"});
    Write("Long", {false, false, false, 39});

    struct Case {
        std::vector<std::string> groups;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {{"East", "North", "West"}, {"Long.ZVD copy 1 of 3", "Long.ZVD copy 2 of 3", "Long.ZVD copy 3 of 3"}},
        {{"East"}, {"Long.ZVD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups.size());
        testsupport::RecordingLog log;
        RunStored({"Long.ZVD"}, c.groups);
        EXPECT_EQ(probe_hits().size(), 39u * c.groups.size());
        EXPECT_EQ(log.textsOf(kCommand), c.lines);
    }
}

// The widths that make a design shrink, over Column, Total and Image records.
TEST(ApplyShrinkToFit, NeededWidthAgainstThePageWidth) {
    struct Column {
        unsigned short start;
        unsigned short width;
    };
    struct Record {
        char kind; // 'C' column (its definitions), 'T' total (offset), 'I' image
        std::vector<Column> columns;
        unsigned short offset = 0;
        int just = 0;
        int width = 0;
        int position = 0;
    };
    struct Case {
        const char* name;
        std::vector<Record> body;
        long needed; // 0: no scaling
    };
    const std::vector<Case> cases = {
        {"empty body", {}, 0},
        {"column wider than the page", {{'C', {{100, 500}, {7000, 2000}}}}, 9000},
        {"only the last column definition counts", {{'C', {{7000, 2000}, {100, 500}}}}, 0},
        {"column that fits exactly", {{'C', {{6000, 2000}}}}, 0},
        {"total past the last column end", {{'C', {{6000, 1800}}}, {'T', {}, 500}}, 8300},
        {"total before any column", {{'T', {}, 8500}}, 8500},
        {"total after a later, narrower column",
         {{'C', {{7000, 900}}}, {'C', {{100, 100}}}, {'T', {}, 8000}},
         8200},
        {"image at the left", {{'I', {}, 0, 0, 9000}}, 9000},
        {"image centred", {{'I', {}, 0, 1, 8001}}, 8001},
        {"image at the right", {{'I', {}, 0, 2, 8000}}, 0},
        {"image centred at a position", {{'I', {}, 0, 3, 3001, 6600}}, 8100},
        {"image at a position", {{'I', {}, 0, 4, 2000, 6500}}, 8500},
        {"image of another placement", {{'I', {}, 0, 5, 20000, 20000}}, 0},
        {"the largest wins", {{'C', {{7000, 1200}}}, {'I', {}, 0, 4, 2000, 8000}, {'T', {}, 100}}, 10000},
    };
    testsupport::ensureApplication();
    const short printer = platform::print::open_printer(std::make_unique<platform::print::RecordingBackend>(),
                                                        platform::print::PageSetup::letter());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = std::make_unique<IOStmtDes>();
        for (const Record& r : c.body) {
            if (r.kind == 'C') {
                auto columns = std::make_unique<IOColumnInstrClass>();
                for (const Column& col : r.columns) {
                    auto def = std::make_unique<IOColumnDefClass>();
                    def->SetStartingPos(col.start);
                    def->SetWidth(col.width);
                    columns->m_columnDefs.push_back(std::move(def));
                }
                record->m_body.push_back(std::move(columns));
            } else if (r.kind == 'T') {
                auto total = std::make_unique<IOTotalInstrClass>();
                total->SetTotalOffset(r.offset);
                record->m_body.push_back(std::move(total));
            } else {
                auto image = std::make_unique<IOImageInstrClass>();
                image->SetJust(static_cast<IOImageJustification>(r.just));
                image->SetSize(CSize{r.width, 100});
                image->SetCenterPos(r.position);
                image->SetSpecificPos(r.position);
                record->m_body.push_back(std::move(image));
            }
        }
        const std::unique_ptr<StmtDes> design = IOStmtDes::CreateProcessObject(std::move(record));
        Report report(printer);
        report.SetScale(true);
        report.SetScaleFactor(0.5f);
        const bool scaled = apply_shrink_to_fit(*design, report);
        EXPECT_EQ(scaled, c.needed != 0);
        EXPECT_EQ(report.GetScale(), c.needed != 0);
        EXPECT_FLOAT_EQ(report.GetScaleFactor(),
                        c.needed != 0 ? 8000.0f / static_cast<float>(c.needed) : 1.0f);
    }
    platform::print::close_printer(printer);
}

// A design that does not ask to shrink prints unscaled, also after one that shrank.
TEST_F(PrintHubTest, ShrinkToFitIsTheDesignsOwn) {
    Ledger(false);
    Write("Wide", {false, false, true, 1, 16000});
    Write("Narrow", {false, false, false, 1, 16000});
    WriteGroupWith("Both", {"Wide", "Narrow"}, 1, true);
    RunStored({"Both.ZVN", "Wide.ZVD", "Narrow.ZVD"});
    ASSERT_EQ(probe_hits().size(), 2u);
    EXPECT_TRUE(probe_hits()[0].scaled);
    EXPECT_FLOAT_EQ(probe_hits()[0].factor, 0.5f);
    EXPECT_FALSE(probe_hits()[1].scaled);
}

// Under record security, a run whose only design needs the prefix group that the operator may not
// see is left empty: it prints the error page alone, and only when the folder's settings ask.
TEST_F(PrintHubTest, EmptiedRunPrintsOnlyTheErrorPageWhenAsked) {
    SecuredLedger(true);
    WritePrefixGroups({"All"});
    Design base;
    base.baseAccounts = true;
    Write("Plain", base);
    for (const bool errorPage : {true, false}) {
        SCOPED_TRACE(errorPage);
        SetErrorPage(errorPage);
        RunStored({"Plain.ZVD"}, {"All"});
        EXPECT_TRUE(probe_hits().empty());
        const std::string text = JobText();
        EXPECT_EQ(text.find("failed record security validation") != std::string::npos, errorPage) << text;
        EXPECT_EQ(platform::print::last_hub_result().pages, errorPage ? 1 : 0);
        ExpectEndedOnce();
    }
}

// What a run prints when designs go between the set-up and the printing: when none of its designs
// is left it prints nothing, not even the error page; otherwise the missing design is passed over
// (with a log line) and the rest prints.
TEST_F(PrintHubTest, DesignsThatGoBeforeTheyPrint) {
    SecuredLedger(true);
    Write("First", {});
    Write("Second", {});
    WriteGroupWith("Both", {"First", "Second"}, 1, true);
    const std::string first = m_company.typeFile("ZVD", "First.ZVD");
    platform::print::set_hub_printer_hook(
        [first](short, platform::print::PrinterJob&) { std::remove(first.c_str()); });

    RunStored({"First.ZVD"});
    EXPECT_TRUE(probe_hits().empty());
    EXPECT_EQ(platform::print::last_hub_result().pages, 0);
    EXPECT_EQ(JobText(), "");
    ExpectEndedOnce();

    Write("First", {});
    testsupport::RecordingLog log;
    RunStored({"Both.ZVN", "First.ZVD", "Second.ZVD"});
    EXPECT_EQ(Printed(), std::vector<std::string>{"Second.ZVD -"});
    EXPECT_TRUE(log.contains("The statement design First.ZVD could not be read; it was not printed."));
    ExpectEndedOnce();
}

// An error page that cannot be printed does not fail the run: the statements printed stay, the
// hub finishes its document, the clean-up runs once.
TEST_F(PrintHubTest, FailingErrorPageEndsTheRunNormally) {
    // Throws at the first page begun after the statement's page, which is the error page's.
    class FailingSecondPage final : public platform::print::PrintBackend {
    public:
        explicit FailingSecondPage(std::ostringstream& out) : m_text(out) {}
        platform::print::FontMetrics& metrics() override { return m_text.metrics(); }
        void beginPage(const platform::print::PageInfo& page) override {
            if (page.number == 2 && !m_thrown) {
                m_thrown = true;
                throw std::runtime_error("no paper");
            }
            m_text.beginPage(page);
        }
        void endPage() override { m_text.endPage(); }
        void line(const platform::print::PlacedLine& line) override { m_text.line(line); }
        void skip(int top, int height) override { m_text.skip(top, height); }
        void bitmap(const QImage& image, int left, int top, int right, int bottom) override {
            m_text.bitmap(image, left, top, right, bottom);
        }
        bool finish() override { return m_text.finish(); }

    private:
        platform::print::TextBackend m_text;
        bool m_thrown = false;
    };
    SecuredLedger(true);
    WritePrefixGroups({"All"});
    Write("Plain", {});
    Write("Compare", {true});
    WriteGroupWith("Mixed", {"Plain", "Compare"}, 1, true);
    std::ostringstream out;
    platform::print::set_hub_backend_factory(
        [&out](const platform::print::HubJobInfo&) { return std::make_unique<FailingSecondPage>(out); });
    testsupport::RecordingLog log;
    RunStored({"Mixed.ZVN", "Plain.ZVD", "Compare.ZVD"}, {"All"});
    EXPECT_EQ(Printed(), std::vector<std::string>{"Compare.ZVD -"});
    EXPECT_EQ(platform::print::last_hub_result().status, kHubDone);
    EXPECT_TRUE(log.contains("The record-security error page could not be printed: no paper"));
    EXPECT_NE(out.str().find("probe Compare.ZVD"), std::string::npos);
    ExpectEndedOnce();
}

// Record security filters the chosen prefix groups and run names for the printing only: when the
// print procedure returns, a foreground run has its choices back; a background run keeps what the
// filter left.
TEST_F(PrintHubTest, FilteredChoicesComeBackInTheForeground) {
    SecuredLedger(false);
    WritePrefixGroups({"All"});
    Design base;
    base.baseAccounts = true;
    Write("Plain", base);
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background);
        Mode(background, kvMacroNone);
        auto context = std::make_unique<ZVPrintJobContext>();
        context->task = &Task();
        context->job = std::make_unique<GeneralPrintInfo>();
        GeneralPrintInfo& job = *context->job;
        job.m_glm_file =
            std::make_unique<GlmDataFile>(static_cast<short>(kCommand), kvioFile::ReadOnly, kvioFile::Shared);
        ASSERT_TRUE(GetCacheManager()->Initialize(job.m_glm_file.get()));
        ASSERT_TRUE(GetCacheManager()->GetRLSPreprocessingNecessary());
        job.m_run_names = {"Plain.ZVD"};
        build_design_items(job);
        bool accumulators = false;
        examine_run_designs(job.m_design_items, job, accumulators);
        job.m_prefix_groups = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"All"});
        job.m_no_prefix_group = false;
        job.m_stmt_prefix_lists = evaluate_prefix_groups(*job.m_prefix_groups, job.m_glm_file.get());

        const short printer =
            platform::print::open_printer(std::make_unique<platform::print::RecordingBackend>());
        _hub_job hubJob{printer, context.get()};
        EXPECT_EQ(zv_hub_proc(&hubJob), 1);
        platform::print::close_printer(printer);
        EXPECT_TRUE(probe_hits().empty()) << "the filter left nothing to print";
        if (background) {
            EXPECT_TRUE(job.m_run_names.empty());
        } else {
            EXPECT_EQ(job.m_run_names, std::vector<std::string>{"Plain.ZVD"});
            ASSERT_NE(job.m_prefix_groups, nullptr);
            EXPECT_EQ(*job.m_prefix_groups, std::vector<std::string>{"All"});
        }
        context.reset();
        GetCacheManager()->Uninitialize();
    }
}

// Which record kinds of a header or footer print, and that the list's closing Blank does not.
TEST_F(PrintHubTest, HeaderAndFooterObjects) {
    struct Case {
        std::string records; // B blank, I image, T text, P page break, C column
        std::string objects; // the kinds of the print objects made; "none" for no list
    };
    const std::vector<Case> cases = {
        {"", "none"}, {"B", ""}, {"TB", "T"}, {"IBTB", "IBT"}, {"BBB", "BB"}, {"PCBT", "BT"}, {"T", "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        std::vector<std::unique_ptr<IOInstrClass>> records;
        for (const char kind : c.records) {
            if (kind == 'B') {
                records.push_back(std::make_unique<IOBlankInstrClass>());
            } else if (kind == 'I') {
                records.push_back(std::make_unique<IOImageInstrClass>());
            } else if (kind == 'T') {
                records.push_back(std::make_unique<IOTextInstrClass>());
            } else if (kind == 'P') {
                records.push_back(std::make_unique<IOPageBreakClass>());
            } else {
                records.push_back(std::make_unique<IOColumnInstrClass>());
            }
        }
        const auto objects = build_header_footer_objects(records);
        std::string kinds = objects == nullptr ? "none" : "";
        if (objects != nullptr) {
            for (const auto& object : *objects) {
                kinds += dynamic_cast<BlankInstrClass*>(object.get()) != nullptr   ? 'B'
                         : dynamic_cast<ImageInstrClass*>(object.get()) != nullptr ? 'I'
                         : dynamic_cast<ProbeInstr*>(object.get()) != nullptr      ? 'T'
                                                                                   : '?';
            }
        }
        EXPECT_EQ(kinds, c.objects);
    }
}

// The design's closing line is never printed, whatever its kind.
TEST_F(PrintHubTest, ClosingLineOfTheBodyNeverPrints) {
    Ledger(false);
    IOStmtDes design;
    design.m_header.push_back(std::make_unique<IOTextInstrClass>());
    design.m_body.push_back(std::make_unique<IOTextInstrClass>());
    design.m_body.push_back(std::make_unique<IOTextInstrClass>());
    ASSERT_EQ(design.WriteStmtDes("Closing", nullptr), IOStmtDes::kDesOk);
    RunStored({"Closing.ZVD"});
    // The header's probe, then the first body probe.
    EXPECT_EQ(Printed(), (std::vector<std::string>{"Closing.ZVD -", "Closing.ZVD -"}));
}

TEST_F(PrintHubTest, FirstDesignLandscape) {
    Ledger(false);
    Write("Port", {});
    Write("Land", {false, true});
    Write("CompPort", {true, false});
    Write("CompLand", {true, true});
    struct Case {
        std::vector<std::string> runNames;
        bool landscape;
    };
    const std::vector<Case> cases = {
        {{}, false},
        {{"Land.ZVD"}, true},
        {{"CompPort.ZVD", "Land.ZVD"}, true},
        {{"CompLand.ZVD", "Port.ZVD"}, false},
        {{"CompLand.ZVD", "CompPort.ZVD"}, true},
        {{"Missing.ZVD", "Land.ZVD"}, true},
        {{"Group.ZVN", "Port.ZVD", "Land.ZVD"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runNames.empty() ? "none" : c.runNames.front());
        GeneralPrintInfo job;
        job.m_run_names = c.runNames;
        EXPECT_EQ(first_design_landscape(job), c.landscape);
    }
}

// Pages take a design's orientation inside a statement group only; outside one the printer keeps
// the orientation it was set up with.
TEST_F(PrintHubTest, OrientationOfThePages) {
    Ledger(false);
    Write("Port", {});
    Write("Land", {false, true});
    WriteGroupWith("Mixed", {"Port", "Land", "Port"}, 1, true);
    RunStored({"Mixed.ZVN", "Port.ZVD", "Land.ZVD", "Port.ZVD"});
    EXPECT_EQ(PageMarkers(), (std::vector<std::string>{"=== page 1 (portrait 8000x10500) ===",
                                                       "=== page 2 (landscape 10500x8000) ===",
                                                       "=== page 3 (portrait 8000x10500) ==="}));
    // Two designs stored without their group.
    RunStored({"Port.ZVD", "Land.ZVD"});
    EXPECT_EQ(PageMarkers(), (std::vector<std::string>{"=== page 1 (portrait 8000x10500) ===",
                                                       "=== page 2 (portrait 8000x10500) ==="}));
    RunStored({"Land.ZVD"});
    EXPECT_EQ(PageMarkers(), std::vector<std::string>{"=== page 1 (landscape 10500x8000) ==="});
}

// A printer status that turns non-zero stops the run before the next instruction or design; the
// run still ends once.
TEST_F(PrintHubTest, CancelStopsTheRun) {
    Ledger(false);
    Write("Two", {false, false, false, 2});
    Write("Other", {});
    WriteGroupWith("Both", {"Two", "Other"}, 1, true);
    struct Case {
        int cancelAfter;
        std::vector<std::string> printed;
    };
    const std::vector<Case> cases = {
        {1, {"Two.ZVD -"}},
        {2, {"Two.ZVD -", "Two.ZVD -"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelAfter);
        cancel_after_probes() = c.cancelAfter;
        RunStored({"Both.ZVN", "Two.ZVD", "Other.ZVD"});
        EXPECT_EQ(Printed(), c.printed);
        EXPECT_TRUE(platform::print::last_hub_result().cancelled);
        ExpectEndedOnce();
    }
}

// The hub's title names the run, and through the hub's naming its output file: a second run of
// the same title writes a second file.
TEST_F(PrintHubTest, TitleNamesTheOutput) {
    Ledger(false);
    Write("IncS", {});
    WriteGroupWith("Q1", {"IncS"}, 1, true);
    RunStored({"Q1.ZVN", "IncS.ZVD"});
    RunStored({"IncS.ZVD"});
    EXPECT_EQ(m_jobTitles, (std::vector<std::string>{"Statement group Q1", "Statement IncS"}));

    testsupport::TempDir out;
    platform::print::set_hub_backend_factory({});
    platform::print::HubSettings settings;
    settings.output = platform::print::HubOutput::Text;
    settings.folder = out.path();
    platform::print::set_hub_settings(settings);
    std::vector<std::string> written;
    for (int run = 0; run < 2; ++run) {
        RunStored({"IncS.ZVD"});
        written.push_back(platform::print::last_hub_result().outputPath);
    }
    platform::print::set_hub_settings({});
    ASSERT_EQ(written.size(), 2u);
    EXPECT_NE(written[0], written[1]);
    for (const std::string& path : written) {
        EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("Statement IncS-", 0), 0u) << path;
        EXPECT_NE(testsupport::readBytes(path).find("probe IncS.ZVD"), std::string::npos) << path;
    }
}

} // namespace
