/*
 * Removes the cell first and then adjusts the links of the cells that are left, so the deleted
 * cell's own links are not visited.
 */
#include "engine/instr_kind_seams.h"

#include "engine/amount_instr_class.h"
#include "engine/stmt_des.h"

void amount_instr_remove_cell(InstrClass& amount, StmtDes& design, int column) {
    auto* instr = dynamic_cast<AmountInstrClass*>(&amount);
    if (instr == nullptr || column < 0) {
        return;
    }
    instr->RemoveCell(column);
    for (const auto& cell : instr->GetCells()) {
        remove_links_to_deleted_cell(&cell->GetLinks(), &design, static_cast<short>(column));
    }
}
