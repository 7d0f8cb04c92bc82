/*
 * Reads, sets, copies and toggles optional fonts held by unique_ptr, where an empty slot means no
 * font of its own and number 0.
 */
#include "model/font_slot.h"

short font_slot_number(const std::unique_ptr<IOFontClass>& slot) {
    return slot ? slot->GetFontNum() : 0;
}

void set_font_slot(std::unique_ptr<IOFontClass>& slot, short fontNumber) {
    if (fontNumber == 0) {
        slot.reset();
        return;
    }
    // An existing font object is reused, so only its number is set; a new one is made just for an
    // empty slot.
    if (!slot) {
        slot = std::make_unique<IOFontClass>();
    }
    slot->SetFont(fontNumber);
}

std::unique_ptr<IOFontClass> copy_font_slot(const std::unique_ptr<IOFontClass>& slot) {
    return slot ? std::make_unique<IOFontClass>(*slot) : nullptr;
}

void toggle_font_char(IOFontClass& font, std::uint16_t c) {
    switch (c) {
    case ZVFontBold:
        font.ToggleBold();
        break;
    case ZVFontItalic:
        font.ToggleItalic();
        break;
    default:
        font.ToggleUnderline();
        break;
    }
}
