/*
 * Implements a line that forces a page break: its size comes from the window, its drawing is left
 * to the view, and its options are edited by a modal dialog working directly on the record it
 * owns.
 */
#include "editor/page_instr.h"

#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/page_break_opts_dlg.h"
#include "editor/record_cast.h"

PageInstr::PageInstr() : m_record(std::make_unique<IOPageBreakClass>()) {}

// Copies the record itself, so the two lines can be edited independently; a line whose record was
// detached gives a copy without one.
PageInstr::PageInstr(const PageInstr& other)
    : Instr(other), m_record(other.m_record ? std::make_unique<IOPageBreakClass>(*other.m_record) : nullptr) {
}

PageInstr::~PageInstr() = default;

void PageInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    m_record = record_of_class<IOPageBreakClass>(std::move(record));
}

int PageInstr::Height(DesignWindow& window) {
    return window.GetLineHeight() + 2;
}

int PageInstr::RightEdgeX(DesignWindow& window) {
    return window.GetPageWidth() - 1;
}

void PageInstr::Draw(DesignWindow& window, int lineHeight) {
    if (DesignView* view = window.GetView()) {
        view->DrawPageBreak(0, window.GetPageWidth(), m_top, lineHeight);
    }
}

int PageInstr::Options(DesignView* view) {
    // Without a view the dialog gets no window, so a changed flag is stored but no design is
    // marked modified.
    PageBreakOptsDlg dialog(view, view != nullptr ? view->GetDesignWindow() : nullptr, this);
    return dialog.DoModal() == IDOK ? 0 : 1;
}
