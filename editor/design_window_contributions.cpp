/*
 * Answers whether a line or cell contributes to the total on the current line; when that line is
 * not a total, each query returns false and leaves its out parameters untouched.
 */
#include "editor/design_window.h"
#include "editor/total_instr.h"

namespace {

const TotalInstr* current_total(const DesignWindow& window) {
    return dynamic_cast<const TotalInstr*>(window.CurrentLine());
}

} // namespace

bool DesignWindow::IsLineContributorOfCurrentTotal(const Instr* line, bool& add, double& percent) const {
    const TotalInstr* total = current_total(*this);
    return total != nullptr && total->IsLineContributor(line, add, percent);
}

bool DesignWindow::IsCellContributorOfCurrentTotal(const Instr* line, int cell, bool& add,
                                                   double& percent) const {
    const TotalInstr* total = current_total(*this);
    // The caret position serves as the total's cell index, which SelectTotalCellAtX keeps equal to
    // the chosen cell.
    return total != nullptr && total->IsCellContributor(line, cell, m_caretPosition, add, percent);
}

bool DesignWindow::CurrentTotalCellHasLinks(int cell) const {
    const TotalInstr* total = current_total(*this);
    return total != nullptr && total->CellHasLinks(cell);
}
