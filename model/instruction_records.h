#pragma once

#include <cstdint>
#include <memory>

#include "model/io_amount_instr_class.h"
#include "model/io_blank_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_image_instr_class.h"
#include "model/io_instr_class.h"
#include "model/io_page_break_class.h"
#include "model/io_text_instr_class.h"
#include "model/io_total_instr_class.h"

// A new, empty instruction record of kind `code` (1 amount to 7 image); a Blank record for any other
// code, as instruction lists read an unknown kind.
std::unique_ptr<IOInstrClass> make_instruction_record(std::uint16_t code);
