/*
 * Keeps a set of font style bits, stores them in records and applies them to a registry font
 * number.
 */
#include "model/font_characteristics_class.h"

#include "model/record_io.h"
#include "platform/print/xpf_font.h"

void FontCharacteristicsClass::ToggleFontChar(std::uint16_t c) {
    // A combined value is never toggled off: with bits 3 set, toggling 3 leaves 3, while toggling
    // 1 leaves 2.
    const bool single = c == ZVFontBold || c == ZVFontUnderline || c == ZVFontItalic;
    if (single && (m_characteristics & c) != 0) {
        UnsetFontCharacteristic(c);
    } else {
        SetFontCharacteristic(c);
    }
}

short FontCharacteristicsClass::ModifyFont(short font) const {
    // Other bits may be held and are written back by Write, but they are masked out here so that
    // only the three styles reach the registry.
    const auto bits =
        static_cast<std::uint16_t>(m_characteristics & (ZVFontBold | ZVFontUnderline | ZVFontItalic));
    if (bits == 0) {
        return font;
    }
    const short modified = xpf_font_modify(font, bits, 0);
    return modified != 0 ? modified : font;
}

void FontCharacteristicsClass::Read(RecordStream& stream) {
    std::uint32_t version = 0;
    read_long(version, stream, "font characteristic version number");
    read_short(m_characteristics, stream, "font characteristic");
}

void FontCharacteristicsClass::Write(RecordStream& stream) const {
    write_long(std::uint32_t{1}, stream, "font characteristic version number");
    write_short(m_characteristics, stream, "font characteristic");
}

void FontCharacteristicsClass::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "FontCharacteristicsClass");
    std::uint32_t version = 0;
    read_long(version, stream, "font characteristics version number");
    // The older form is accepted up to version 1; a later one throws before the bits are read,
    // leaving the held value unchanged.
    if (version > 1) {
        throw ZVIOException("font characteristics version number");
    }
    read_short(m_characteristics, stream, "font characteristic");
    read_class_suffix(stream, "FontCharacteristicsClass");
}
