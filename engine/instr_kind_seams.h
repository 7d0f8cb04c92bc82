#pragma once

class InstrClass;

// Calls from the print-time design into the Amount and Total print objects.
//
// Seam: the Amount and Total print objects come with their own instructions; until then the print
// object of an Amount or Total record is the base InstrClass, which has no cells and no list of
// contributed cells, and these calls change nothing.

// Drops the cell of `column` from an Amount instruction and renumbers the total references of its
// remaining cells.
void amount_instr_remove_cell(InstrClass& amount, int column);
// The same for a Total instruction.
void total_instr_remove_cell(InstrClass& total, int column);
// Marks `cell` of a Total instruction as one that another line contributes to.
void total_instr_mark_contributed_cell(InstrClass& total, unsigned short cell);
