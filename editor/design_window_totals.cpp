/*
 * Redraws the nearest total line below the current line, and nothing when an amount line or the
 * end of the model comes first.
 */
#include <iterator>

#include "editor/design_window.h"
#include "editor/instr.h"

void DesignWindow::RedrawNextTotal() {
    if (!m_model || m_current == m_model->GetLines().end()) {
        return;
    }
    for (auto it = std::next(m_current); it != m_model->GetLines().end(); ++it) {
        const int kind = (*it)->Kind();
        if (kind == Instr::kAmount) {
            return;
        }
        if (kind == Instr::kTotal) {
            (*it)->Redraw(*this);
            return;
        }
    }
}
