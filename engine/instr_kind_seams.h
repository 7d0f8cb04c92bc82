#pragma once

class InstrClass;
class StmtDes;

// Calls from the print-time design into the Amount print object.

// Drops the cell of `column` from an Amount instruction and, for the Totals the printing Column
// instruction of `design` governs, removes or renumbers the total references of its remaining cells.
// Any other print object is left alone.
void amount_instr_remove_cell(InstrClass& amount, StmtDes& design, int column);
