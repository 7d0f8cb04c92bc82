#pragma once

#include <cstdint>
#include <memory>

#include "model/font_characteristics_class.h"
#include "model/io_font_class.h"
#include "model/record_io.h"

// The font slots of the records follow one rule: the font number is that of the record's own font,
// or 0 when it has none; setting a non-zero number makes the font when it is absent and sets its
// number, and setting 0 removes the font.
short font_slot_number(const std::unique_ptr<IOFontClass>& slot);
void set_font_slot(std::unique_ptr<IOFontClass>& slot, short fontNumber);
// A deep copy of the slot's font, or none.
std::unique_ptr<IOFontClass> copy_font_slot(const std::unique_ptr<IOFontClass>& slot);
// Toggles bold (1) or italic (4) of a record's own font; any other value toggles underline.
void toggle_font_char(IOFontClass& font, std::uint16_t c);
