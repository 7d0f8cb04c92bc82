#pragma once
// A company to run the statement print run in: the GL module registered in-process (its prefix
// cursors note the record-security policy in force when a walk starts), a ledger with or without a
// prefix level and record security, designs, statement groups and prefix groups written with the
// model's writers, the application's run mode, the task of the run, the log and the boxes.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/print_statements.h"
#include "gl/glm_data_file.h"
#include "gl/rls_cache_manager.h"
#include "ledgcore/module_objects.h"
#include "model/io_amount_cell_class.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_def_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/prefix_grp_collection.h"
#include "model/stmt_grp.h"
#include "platform/core/account_key.h"
#include "platform/core/app_context.h"
#include "platform/core/kv_task.h"
#include "platform/core/plugin_registry.h"
#include "platform/print/report_hub.h"
#include "platform/print/text_backend.h"
#include "platform/security/record_security.h"
#include "platform/ui/kv_app_frame.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/operator_override.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace printrun {

constexpr unsigned short kCommand = 6001;

// The policy of the GL master file (opened under the command id) each time a prefix walk began.
inline std::vector<RLS_AUTH_POLICY>& walk_policies() {
    static std::vector<RLS_AUTH_POLICY> policies;
    return policies;
}

template <int Level> kvpoIObject* observed_prefix_cursor() {
    walk_policies().push_back(xio_rls_get_auth_policy(static_cast<short>(kCommand), 1));
    return ledgcore::new_prefix_cursor(Level);
}

struct DesignSpec {
    bool entityComparison = false;
    std::string prefixGroup; // named by a column of the design
    std::string accumulator; // named by an amount cell
};

class PrintRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureApplication();
        platform::PluginFunctionTable table = ledgcore::factory_table();
        for (auto& [name, function] : table) {
            if (name == ledgcore::kNewPrefixACursor) {
                function = reinterpret_cast<void*>(&observed_prefix_cursor<1>);
            }
        }
        platform::xdll_register_module(ledgcore::kModuleName, std::move(table));
        walk_policies().clear();
        m_frame = std::make_unique<kvAppFrame>();
        m_frame->SetStatusBar(new kvStatusBar(1));
        m_app.SetMainWindow(m_frame.get());
        m_boxes.allowUnscripted();
        m_task.emplace(kCommand);
        // Every hub job is rendered as text, one text per job.
        platform::print::set_hub_backend_factory([this](const platform::print::HubJobInfo& info) {
            m_jobTitles.push_back(info.title);
            m_jobTexts.push_back(std::make_unique<std::ostringstream>());
            return std::make_unique<platform::print::TextBackend>(*m_jobTexts.back());
        });
    }
    void TearDown() override {
        platform::print::set_hub_backend_factory({});
        platform::print::set_hub_printer_hook({});
        m_task.reset();
        m_app.SetMainWindow(nullptr);
        RLSCacheManager::Terminate();
        platform::xdll_unregister_module(ledgcore::kModuleName);
        platform::xk_use_definition(platform::AccountKeyDefinition{});
    }

    // A ledger with one prefix level ("10", and "20" when asked) or none; with record security on,
    // operator "alice" (signed on) sees prefix 10 only.
    void Ledger(bool prefixes, bool recordSecurity = false, bool secondPrefix = false) {
        testsupport::LedgerBuilder b(m_company.folder());
        if (prefixes) {
            b.Key({2, 0, 0}, 4).Company(1).Prefix("10", "", "", "Main");
            b.Account("10", "", "", "1000", "", "Cash", 1);
            if (secondPrefix) {
                b.Prefix("20", "", "", "Branch").Account("20", "", "", "1000", "", "Cash", 1);
            }
        } else {
            b.Key({0, 0, 0}, 4).Company(1).Account("", "", "", "1000", "", "Cash", 1);
        }
        if (recordSecurity) {
            b.RecordSecurity(true).Operator("alice").Grant("alice", 1, "10", "10");
        }
        b.Build();
        platform::record_security_flush();
    }

    void WriteDesign(const std::string& name, const DesignSpec& spec = {}) {
        IOStmtDes design;
        design.SetStmtDesDesc(name + " design");
        design.SetEntityCompStmtFlag(spec.entityComparison ? 1 : 0);
        if (!spec.prefixGroup.empty()) {
            auto columns = std::make_unique<IOColumnInstrClass>();
            auto column = std::make_unique<IOColumnDefClass>();
            column->SetPrefixGroup(spec.prefixGroup);
            columns->m_columnDefs.push_back(std::move(column));
            design.m_body.push_back(std::move(columns));
        }
        if (!spec.accumulator.empty()) {
            auto amounts = std::make_unique<IOAmountInstrClass>();
            auto cell = std::make_unique<IOAmountCellClass>();
            cell->SetOverrideColumnField(1);
            cell->SetOverridingType(IOAmountCellClass::AccumulatorOverride);
            cell->SetGenericOverrideField(spec.accumulator);
            amounts->m_amountCells.push_back(std::move(cell));
            design.m_body.push_back(std::move(amounts));
        }
        ASSERT_EQ(design.WriteStmtDes(name, nullptr), IOStmtDes::kDesOk);
    }

    void WriteGroup(const std::string& name, const std::vector<std::string>& designs) {
        StmtGrp group;
        group.SetStmtGrpDesc(name + " group");
        for (const std::string& design : designs) {
            group.m_designs.emplace_back(design);
        }
        ASSERT_EQ(group.WriteStmtGrp(name), StmtGrp::kGrpOk);
    }

    // Prefix groups of the company, each one statement of every prefix.
    void WritePrefixGroups(const std::vector<std::string>& names) {
        PrefixGrpCollection collection;
        for (const std::string& name : names) {
            PrefixGrp group(name, name + " prefixes");
            group.SetSelectionCriteria(PrefixGrp::SingleConsolidated);
            collection.m_prefixGrps.push_back(group);
        }
        ASSERT_EQ(collection.WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);
    }

    // The stored choices of an earlier run of the command.
    void StoreRun(const std::vector<std::string>& runNames, const std::vector<std::string>& prefixGroups = {},
                  short rollback = 0, bool noPrefixGroup = true) {
        GeneralPrintInfo job;
        job.m_run_names = runNames;
        if (!prefixGroups.empty()) {
            job.m_prefix_groups = std::make_unique<std::vector<std::string>>(prefixGroups);
        }
        job.m_rollback = rollback;
        job.m_no_prefix_group = noPrefixGroup;
        store_print_options(job, kCommand);
    }

    void Mode(bool background, MacroStatusType macro) {
        m_app.SetBackground(background);
        m_app.SetMacroStatus(macro);
    }

    void Run() { zv_print_statements(&*m_task); }

    kvTask& Task() { return *m_task; }

    // The run ended once: the task's end, with record security ended for the run.
    void ExpectEndedOnce() {
        EXPECT_EQ(m_task->EndCount(), 1);
        EXPECT_FALSE(GetCacheManager()->GetInitialized());
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.asked()) {
            texts.push_back(box.text);
        }
        return texts;
    }

    // The text rendering of the last hub job; empty when none ran.
    std::string JobText() const { return m_jobTexts.empty() ? std::string() : m_jobTexts.back()->str(); }

    std::vector<std::string> m_jobTitles;
    std::vector<std::unique_ptr<std::ostringstream>> m_jobTexts;
    testsupport::TempCompany m_company;
    kvApplication m_app{"zv"};
    std::unique_ptr<kvAppFrame> m_frame;
    testsupport::RecordingLog m_log;
    testsupport::ScriptedMessageBox m_boxes;
    testsupport::ScopedOperator m_operator{"alice"};
    std::optional<kvTask> m_task;
};

} // namespace printrun
