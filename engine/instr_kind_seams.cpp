#include "engine/instr_kind_seams.h"

// Seam, see the header: the base print object has no cells to drop.

void amount_instr_remove_cell(InstrClass& /*amount*/, StmtDes& /*design*/, int /*column*/) {}
