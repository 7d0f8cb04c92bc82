/*
 * Edits a header or footer list as a window of its own that depends on its parent design.
 * InitFromParent loads the list into the window's model and registers with the parent; HandBack
 * writes the lines back, unregisters and empties the model. While the parent is set, commands and
 * settings that belong to the whole design are passed on to it.
 */
#include "editor/header_footer_window.h"

#include <memory>

#include "editor/blank_instr.h"
#include "editor/design_model.h"
#include "editor/instr.h"

HeaderFooterWindow::HeaderFooterWindow() = default;

HeaderFooterWindow::~HeaderFooterWindow() {
    // Covers a window destroyed without an earlier HandBack; after one, the parent is null and
    // this call returns at once.
    HandBack();
}

void HeaderFooterWindow::InitFromParent(DesignFrame* frame, const std::string& title, bool isFooter,
                                        IOStmtDes::InstrList* list, DesignWindow* parent, GlmDataFile* glm) {
    // The parent comes first: the window's font and page width are the parent's.
    m_isFooter = isFooter;
    m_list = list;
    m_parent = parent;
    m_parentGlm = glm;
    Init(frame, nullptr, title, true);
    m_openedEmpty = list == nullptr || list->empty();
    DesignModel::Lines& lines = GetModel()->GetLines();
    if (!m_openedEmpty) {
        // Init's starting lines give way to those of the list; when the list is empty they stay.
        lines.clear();
        GetModel()->LoadHeaderFooter(*list);
        if (lines.empty()) {
            // A loaded list may yield no lines, and the current line set below needs one to point
            // to.
            lines.push_back(std::make_unique<BlankInstr>());
        }
    }
    SetCurrentLine(lines.begin(), lines.begin());
    SetCaretPosition(0);
    UpdateStatusLine();
    if (parent != nullptr) {
        const IOStmtDes* parentDesign = parent->GetStmtDes();
        if (parentDesign != nullptr) {
            GetStmtDes()->SetEntityCompStmtFlag(parentDesign->GetEntityCompStmtFlag());
        }
        // The base version is called by name because this class's override would send the width to
        // the parent instead of setting it here.
        DesignWindow::SetPageWidth(parent->GetPageWidth());
        parent->AdoptHeaderFooterWindow(this, isFooter);
    }
}

void HeaderFooterWindow::UpdateTitle(const std::string& name) {
    SetTitle(name + (m_isFooter ? " -- Footer" : " -- Header"));
}

void HeaderFooterWindow::FlushIntoParent() {
    if (m_parent != nullptr && m_list != nullptr && GetModel() != nullptr && HandsLinesBack()) {
        GetModel()->FlushInto(*m_list);
    }
}

void HeaderFooterWindow::HandBack() {
    if (m_parent == nullptr) {
        return;
    }
    // Noted before the flush and used after it: the cleanup below must know whether the list now
    // holds the records.
    const bool handsBack = HandsLinesBack() && m_list != nullptr;
    FlushIntoParent();
    DesignWindow* parent = m_parent;
    // Cleared only after FlushIntoParent, which needs it, and it is what makes a second call do
    // nothing.
    m_parent = nullptr;
    parent->ForgetHeaderFooterWindow(this);
    if (DesignModel* model = GetModel()) {
        // The records now in the parent's list survive the lines; lines that handed nothing back
        // free their records with them.
        if (handsBack) {
            for (const std::unique_ptr<Instr>& line : model->GetLines()) {
                line->DetachIOInstr();
            }
        }
        model->GetLines().clear();
    }
}

void HeaderFooterWindow::ShowDesign() {
    if (m_parent != nullptr) {
        m_parent->ActivateWindow();
    }
}

bool HeaderFooterWindow::IsKindAllowed(const Instr* line) const {
    if (line == nullptr) {
        return false;
    }
    const int kind = line->Kind();
    return kind == Instr::kBlank || kind == Instr::kText || kind == Instr::kImage;
}

void HeaderFooterWindow::SetModified() {
    // An edit counts as content to hand back, even when the window was opened on an empty list.
    // The base version is not called, so the change is recorded on the parent alone.
    m_edited = true;
    if (m_parent != nullptr) {
        m_parent->SetModified();
    }
}

void HeaderFooterWindow::SetPageWidth(int width) {
    if (m_parent != nullptr) {
        m_parent->SetPageWidth(width);
    } else {
        DesignWindow::SetPageWidth(width);
    }
}

short HeaderFooterWindow::DesignFontNumber() const {
    return m_parent != nullptr ? m_parent->DesignFontNumber() : DesignWindow::DesignFontNumber();
}

IOFontClass* HeaderFooterWindow::DesignDefaultFont() const {
    return m_parent != nullptr ? m_parent->DesignDefaultFont() : DesignWindow::DesignDefaultFont();
}

void HeaderFooterWindow::OpenHeader() {
    if (m_parent != nullptr) {
        m_parent->OpenHeader();
    }
}

void HeaderFooterWindow::OpenFooter() {
    if (m_parent != nullptr) {
        m_parent->OpenFooter();
    }
}

void HeaderFooterWindow::ToggleEntityComparison() {
    if (m_parent != nullptr) {
        m_parent->ToggleEntityComparison();
    }
}

void HeaderFooterWindow::ChangeDesignFont() {
    if (m_parent != nullptr) {
        m_parent->ChangeDesignFont();
    }
}

void HeaderFooterWindow::DesignOptions() {
    if (m_parent != nullptr) {
        m_parent->DesignOptions();
    }
}
