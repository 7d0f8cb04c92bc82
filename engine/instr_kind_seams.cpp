#include "engine/instr_kind_seams.h"

// Seam, see the header: the base print object has no cells to drop or mark.

void amount_instr_remove_cell(InstrClass& /*amount*/, int /*column*/) {}

void total_instr_remove_cell(InstrClass& /*total*/, int /*column*/) {}

void total_instr_mark_contributed_cell(InstrClass& /*total*/, unsigned short /*cell*/) {}
