/*
 * Changes the design's default font and brings the document and its open header and footer windows
 * into line with it. The user picks a font, then decides whether positions are rescaled; after
 * that, lines are scaled, laid out and repainted, the main window first.
 */
#include <memory>

#include "editor/design_fonts.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "editor/instr.h"
#include "model/io_font_class.h"
#include "platform/core/message_box.h"
#include "platform/print/font_chooser.h"
#include "platform/print/xpf_font.h"

void DesignWindow::ChangeDesignFont() {
    IOFontClass* designFont = DesignDefaultFont();
    if (designFont == nullptr || !m_model) {
        return;
    }
    const short current = designFont->GetFontNum();
    const short chosen = xpf_font_user_select(nullptr, current);
    // Zero or the font already in use ends the command before the question is asked.
    if (chosen == 0 || chosen == current) {
        return;
    }
    const int answer = AfxMessageBox("Do you want to adjust all design positions based on the new font?",
                                     MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    // Cancel leaves everything as it was, since the font is only set further down.
    if (answer == IDCANCEL) {
        return;
    }
    // Answering No still changes the font, but the factor of 1.0 is passed to each line's scaling.
    const double factor = answer == IDYES ? font_width_ratio(chosen, current, xpf_font_default(0)) : 1.0;

    designFont->SetFont(chosen);
    SelectDefaultFont();
    for (const std::unique_ptr<Instr>& line : m_model->GetLines()) {
        line->Scale(factor, *this);
    }
    // The header and footer records of windows that are not open keep their positions: they are
    // scaled only while a window shows them as lines.
    for (DesignWindow* child : {m_headerWindow, m_footerWindow}) {
        if (child != nullptr && child->GetModel() != nullptr) {
            for (const std::unique_ptr<Instr>& line : child->GetModel()->GetLines()) {
                line->Scale(factor, *child);
            }
        }
    }

    RelayoutFrom(m_model->GetLines().begin());
    if (m_view != nullptr) {
        m_view->ResetCaretHeight();
    }
    RefreshCaret();
    Layout();
    if (m_view != nullptr) {
        m_view->Invalidate();
        if (Instr* line = CurrentLine()) {
            // Scrolling comes after the relayout because it uses the current line's new top and
            // height.
            m_view->ScrollToY(line->GetTop() + line->Height(*this), false);
        }
    }
    SetModified();

    for (DesignWindow* child : {m_headerWindow, m_footerWindow}) {
        if (child != nullptr) {
            child->SelectDefaultFont();
            child->Layout();
            if (DesignView* view = child->GetView()) {
                view->Invalidate();
            }
        }
    }
}
