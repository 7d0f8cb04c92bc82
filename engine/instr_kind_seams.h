#pragma once

class InstrClass;
class StmtDes;

// Calls from the print-time design into the Amount print object.
//
// Seam: the Amount print object comes with its own instruction; until then the print object of an
// Amount record is the base InstrClass, which has no cells, and this call changes nothing.

// Drops the cell of `column` from an Amount instruction and, for the Totals the printing Column
// instruction of `design` governs, removes or renumbers the total references of its remaining cells.
void amount_instr_remove_cell(InstrClass& amount, StmtDes& design, int column);
