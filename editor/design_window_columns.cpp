/*
 * Carries a change to the current column line over to the lines that depend on it. Cell edits and
 * redraws walk from the line after it to the next column line, while link updates go on to the end
 * of the document.
 */
#include <iterator>

#include "editor/amount_instr.h"
#include "editor/column_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/total_instr.h"

void DesignWindow::RedrawColumnBlock() {
    Instr* line = CurrentLine();
    if (m_view == nullptr || line == nullptr) {
        return;
    }
    m_view->AcquireDrawDC();
    m_view->InvalidateBand(line->GetTop(), line->Height(*this));
    line->Redraw(*this);
    for (auto it = std::next(m_current); it != m_model->GetLines().end(); ++it) {
        if ((*it)->Kind() == Instr::kColumn) {
            break;
        }
        (*it)->Redraw(*this);
    }
    m_view->ReleaseDrawDC();
}

void DesignWindow::OnColumnRemoved(int index) {
    if (CurrentLine() == nullptr) {
        return;
    }
    // Links are shifted before the loop removes cells, the reverse of the order used when a column
    // is added.
    NotifyTotalsOfColumnChange(index, false);
    for (auto it = std::next(m_current); it != m_model->GetLines().end(); ++it) {
        Instr* line = it->get();
        // The next column line starts another block: with lines column, amount, total, column,
        // total, only the first amount and first total lose a cell.
        if (line->Kind() == Instr::kColumn) {
            break;
        }
        if (auto* amount = dynamic_cast<AmountInstr*>(line)) {
            amount->RemoveCell(index);
        } else if (auto* total = dynamic_cast<TotalInstr*>(line)) {
            total->RemoveCell(index);
        }
    }
}

void DesignWindow::OnColumnsAdded(int index, const IOColumnDefClass* column) {
    if (CurrentLine() == nullptr) {
        return;
    }
    for (auto it = std::next(m_current); it != m_model->GetLines().end(); ++it) {
        Instr* line = it->get();
        if (line->Kind() == Instr::kColumn) {
            break;
        }
        if (auto* amount = dynamic_cast<AmountInstr*>(line)) {
            amount->InsertCell(index, column);
        } else if (auto* total = dynamic_cast<TotalInstr*>(line)) {
            total->InsertCell(index, column);
        }
    }
    NotifyTotalsOfColumnChange(index, true);
}

void DesignWindow::NotifyTotalsOfColumnChange(int index, bool added) {
    const auto* column = dynamic_cast<const ColumnInstr*>(CurrentLine());
    if (column == nullptr) {
        return;
    }
    // No stop at the next column line here, so totals in later blocks also get to shift their
    // links to this column line.
    for (auto it = m_current; it != m_model->GetLines().end(); ++it) {
        if (auto* total = dynamic_cast<TotalInstr*>(it->get())) {
            total->ShiftCellLinks(column, index, added);
        }
    }
}
