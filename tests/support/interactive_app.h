#pragma once
// The program started interactively, as `zv --company <folder>` starts it, on a temporary company
// with the GL module's in-process factories: the main frame is up and shown (offscreen under
// ctest), message boxes are scripted. For the tests of the main frame, the design windows and the
// commands. Header-only: the program's code is linked by the test executables that use it.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include "app/main_frame.h"
#include "app/zv_app.h"
#include "ledgcore/module_objects.h"
#include "platform/core/plugin_registry.h"
#include "platform/ledgcore_api.h"
#include "platform/ui/doc_template.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace testsupport {

class InteractiveAppTest : public testing::Test {
protected:
    InteractiveAppTest() {
        ensureApplication();
        platform::xdll_register_module(ledgcore::kModuleName, ledgcore::factory_table());
    }
    ~InteractiveAppTest() override {
        m_app.reset();
        platform::xdll_unregister_module(ledgcore::kModuleName);
    }

    // Writes the company's ledger: prefix widths as given (none by default) and record security off.
    void BuildLedger(std::array<int, 3> prefixes = {0, 0, 0}, bool recordSecurity = false) {
        m_ledgerBuilt = true;
        LedgerBuilder(m_company.folder()).Key(prefixes, 4).Company(1).RecordSecurity(recordSecurity).Build();
    }

    // Makes the application object with `--company` and the words, and runs its start; the result of
    // InitInstance.
    int Start(std::vector<std::string> words = {}, MacroStatusType macro = kvMacroNone,
              bool withCompany = true) {
        if (!m_ledgerBuilt) {
            BuildLedger();
        }
        m_app = std::make_unique<CZVApp>();
        kvCommandLine line;
        line.program = "zv";
        if (withCompany) {
            line.company = m_company.folder();
        }
        line.words = std::move(words);
        m_app->SetCommandLine(line);
        m_app->SetMacroStatus(macro);
        return m_app->InitInstance();
    }

    CMainFrame* Frame() const { return m_app ? dynamic_cast<CMainFrame*>(m_app->MainWindow()) : nullptr; }
    static void ProcessEvents() { QApplication::processEvents(); }

    TempCompany m_company;
    ScriptedMessageBox m_boxes;
    std::unique_ptr<CZVApp> m_app;
    bool m_ledgerBuilt = false;
};

} // namespace testsupport
