#pragma once
// The program on a temporary company, with a main frame whose status bar has the message pane and
// the line pane, for the tests of the design editor. Designs are written by the design builder and
// opened with CZVApp::OpenDesignWindow.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "app/zv_app.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/instr.h"
#include "model/io_stmt_des.h"
#include "model/io_total_id_class.h"
#include "platform/ui/kv_app_frame.h"
#include "tests/support/design_builder.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace editortest {

inline constexpr unsigned short kOpenTask = 1020;
inline constexpr unsigned short kLinePane = 518;

// The total assignments of a line or cell as "instruction,cell,subtract,percent" texts, in order.
inline std::vector<std::string> TotalIdTexts(const std::vector<std::unique_ptr<IOTotalIDClass>>& list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const auto& id : list) {
        out.push_back(
            std::to_string(id->GetTotalInstructionID()) + "," + std::to_string(id->GetTotalCellID()) + "," +
            std::to_string(id->GetSubtractFromTotalFlag()) + "," + std::to_string(id->GetPercent()));
    }
    return out;
}

class EditorTest : public testing::Test {
protected:
    EditorTest() {
        testsupport::ensureApplication();
        testsupport::LedgerBuilder(m_company.folder()).Key({0, 0, 0}, 4).Company(1).Build();
        m_frame = std::make_unique<kvAppFrame>();
        auto* bar = new kvStatusBar(1);
        bar->AddItem(std::make_unique<kvStatusItem>(1, "line", kLinePane, 1, 0), "0000 page break");
        m_frame->SetStatusBar(bar);
        m_app.SetMainWindow(m_frame.get());
    }
    ~EditorTest() override { m_app.SetMainWindow(nullptr); }

    DesignWindow* Open(const std::string& name, bool isNew = false) {
        DesignWindow* window = m_app.OpenDesignWindow(kOpenTask, name, isNew);
        EXPECT_NE(window, nullptr);
        return window;
    }
    void Close(DesignWindow* window) { m_app.CloseDesignWindow(window); }
    // Writes `design` as `name`, opens it and shows its view at `width` x `height`, drawn.
    DesignWindow* WriteAndShow(testsupport::DesignBuilder& design, const std::string& name, int width,
                               int height) {
        EXPECT_EQ(design.Write(name), IOStmtDes::kDesOk);
        DesignWindow* window = Open(name);
        if (window != nullptr && window->GetView() != nullptr) {
            window->GetView()->window()->resize(width, height);
            window->GetView()->window()->show();
            QCoreApplication::processEvents();
            window->GetView()->UpdateWindow();
        }
        return window;
    }
    // The design's line at `index`, counted from 0.
    static Instr* LineAt(DesignWindow* window, int index) {
        auto it = window->GetModel()->GetLines().begin();
        std::advance(it, index);
        return it->get();
    }
    std::string Pane(unsigned short id) const { return m_frame->StatusBar()->GetPaneText(id); }
    std::string DesignPath(const std::string& name) const { return m_company.typeFile("ZVD", name + ".ZVD"); }

    testsupport::TempCompany m_company;
    testsupport::ScriptedMessageBox m_boxes;
    CZVApp m_app;
    std::unique_ptr<kvAppFrame> m_frame;
};

} // namespace editortest
