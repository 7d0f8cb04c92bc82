#include "editor/design_window.h"

#include <iterator>

#include "app/status_pane.h"
#include "editor/blank_instr.h"
#include "editor/instr.h"
#include "gl/glm_data_file.h"
#include "model/io_font_class.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"

namespace {

constexpr unsigned short kMessagePane = 0;
constexpr unsigned short kLinePane = 518;

} // namespace

DesignWindow::DesignWindow() = default;

DesignWindow::~DesignWindow() {
    // The header and footer windows hand their lines back into the model's design record before the
    // model goes; the GL master file they share goes last.
    m_model.reset();
    m_glm.reset();
}

void DesignWindow::Init(DesignFrame* frame, GlmDataFile* glm, const std::string& name, bool isNew) {
    m_frame = frame;
    m_view = nullptr;
    m_glm.reset(glm);
    if (!isNew) {
        m_designName = name;
    }
    m_model = std::make_unique<DesignModel>(this);
    m_model->GetLines().push_back(std::make_unique<BlankInstr>());
    m_current = m_anchor = m_model->GetLines().begin();
    if (isNew) {
        m_model->GetLines().push_back(std::make_unique<BlankInstr>());
    } else if (!ReadDesign(name)) {
        // The file may only be held by another process: a save of the blank line under its name
        // would replace the real design.
        m_designName.clear();
    }
    if (m_model->GetLines().empty()) {
        m_model->GetLines().push_back(std::make_unique<BlankInstr>());
    }
    StartAtFirstLine();
    UpdateStatusLine();
    SetTitle(name);
}

void DesignWindow::StartAtFirstLine() {
    m_current = m_anchor = m_model->GetLines().begin();
    m_lineNumber = 1;
    m_caretPosition = 0;
}

bool DesignWindow::ReadDesign(const std::string& name) {
    std::unique_ptr<IOStmtDes> read = IOStmtDes::ReadStmtDes(name, false, nullptr, false);
    if (!read) {
        AfxMessageBox("An error occurred while reading the design.", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    m_model.reset();
    m_model = std::make_unique<DesignModel>(std::move(read), this);
    StartAtFirstLine();
    return true;
}

std::uint16_t DesignWindow::WriteDesign(const std::string& name) {
    IOStmtDes* design = GetStmtDes();
    if (design == nullptr) {
        return 0;
    }
    if (IsModified() || m_model->GetLines().size() == 1) {
        m_model->FlushToStmtDes();
        if (m_headerWindow != nullptr && m_headerWindow->GetModel() != nullptr) {
            m_headerWindow->GetModel()->FlushInto(design->m_header);
        }
        if (m_footerWindow != nullptr && m_footerWindow->GetModel() != nullptr) {
            m_footerWindow->GetModel()->FlushInto(design->m_footer);
        }
    }
    const short status = design->WriteStmtDes(name, m_glm.get());
    if (status != IOStmtDes::kDesOk) {
        return static_cast<std::uint16_t>(status);
    }
    m_designName = name;
    SetTitle(name);
    return 0;
}

void DesignWindow::SetModified() {
    if (!IsModified()) {
        MarkTitleModified();
    }
    SetModifiedFlag(true);
}

void DesignWindow::MarkTitleModified() {
    SetTitle(GetTitle() + "*");
}

short DesignWindow::DesignFontNumber() const {
    const IOFontClass* font = DesignDefaultFont();
    return font ? font->GetFontNum() : 0;
}

IOFontClass* DesignWindow::DesignDefaultFont() const {
    IOStmtDes* design = GetStmtDes();
    return design ? &design->m_defaultFont : nullptr;
}

bool DesignWindow::IsEntityComparison() const {
    const IOStmtDes* design = GetStmtDes();
    return design != nullptr && design->GetEntityCompStmtFlag() != 0;
}

Instr* DesignWindow::CurrentLine() const {
    if (!m_model || m_current == m_model->GetLines().end()) {
        return nullptr;
    }
    return m_current->get();
}

void DesignWindow::SetCurrentLine(DesignModel::Lines::iterator current, DesignModel::Lines::iterator anchor) {
    m_current = current;
    m_anchor = anchor;
    m_lineNumber = 1 + static_cast<int>(std::distance(m_model->GetLines().begin(), current));
}

void DesignWindow::UpdateStatusLine() {
    const Instr* line = CurrentLine();
    set_status_pane_text(kLinePane,
                         platform::format("%d %s", m_lineNumber, line ? line->TypeWord().c_str() : ""));
}

void DesignWindow::ClearStatusMessage() {
    if (m_mode != kAssignTotals) {
        show_status_message("");
    }
}

void DesignWindow::MoveToLine(int /*code*/) {}

void show_status_message(const std::string& text) {
    set_status_pane_text(kMessagePane, text);
}
