/*
 * Keeps a font as a complete record and changes its style by asking the font registry for a
 * related font. The style setters all end in Toggle, which turns the record into a font number,
 * has the registry modify it and loads the answer back through SetFont. Read and Write move the
 * record as one unit, while ReadBorland gathers it field by field from the old format.
 */
#include "model/io_font_class.h"

#include <algorithm>

#include "model/font_characteristics_class.h"
#include "model/record_io.h"

IOFontClass::IOFontClass() {
    SetFont(xpf_font_default(0));
}

IOFontClass::IOFontClass(const IOFontClass& other) {
    SetFont(&other.m_spec);
}

std::string IOFontClass::GetFontName() const {
    return platform::font_pretty_name(m_spec);
}

void IOFontClass::SetFont(const xpf_font_spec* spec) {
    // A null record leaves the font unchanged, which also covers a font number for which
    // SetFont(short) obtains no record.
    if (spec == nullptr) {
        return;
    }
    m_spec.origin_os = spec->origin_os;
    m_spec.os_version = spec->os_version;
    m_spec.SetFaceName(spec->FaceName());
    m_spec.point_size = spec->point_size;
    m_spec.point_width = spec->point_width;
    m_spec.baseline = spec->baseline;
    m_spec.char_set = spec->char_set;
    m_spec.ave_width = spec->ave_width;
    m_spec.attributes = spec->attributes;
    m_spec.modifiers = spec->modifiers;
    m_spec.user_data = spec->user_data;
    m_spec.filler = spec->filler;
}

void IOFontClass::SetFont(short font) {
    auto spec = xpf_fs_construct(font);
    SetFont(spec.get());
    // The constructed record is given back only after its fields have been copied, since SetFont
    // reads from it.
    xpf_fs_destruct(std::move(spec));
}

void IOFontClass::Toggle(std::uint16_t bit) {
    // `bit` must be a single flag, because HasBit is already true when one bit of a mask is set.
    // The last two arguments are the bits to add and the bits to remove: for a bold font, toggling
    // bold (1) passes 0 and 1, and toggling italic (4) passes 4 and 0.
    const bool on = HasBit(bit);
    const short font = xpf_font_modify(GetFontNum(), on ? 0 : bit, on ? bit : 0);
    // Font number 0 means that the registry has no such font, so the record stays as it was.
    if (font != 0) {
        SetFont(font);
    }
}

void IOFontClass::ToggleBold() {
    Toggle(ZVFontBold);
}

void IOFontClass::ToggleItalic() {
    Toggle(ZVFontItalic);
}

void IOFontClass::ToggleUnderline() {
    Toggle(ZVFontUnderline);
}

void IOFontClass::SetFontChar(std::uint16_t c) {
    // The comparison is with whole values, so a combined mask such as 3 does nothing. The HasBit
    // test keeps Toggle from removing a style that is already there.
    if ((c == ZVFontBold || c == ZVFontUnderline || c == ZVFontItalic) && !HasBit(c)) {
        Toggle(c);
    }
}

void IOFontClass::UnsetFontChar(std::uint16_t c) {
    if ((c == ZVFontBold || c == ZVFontUnderline || c == ZVFontItalic) && HasBit(c)) {
        Toggle(c);
    }
}

void IOFontClass::ModifyFont(const FontCharacteristicsClass& chars) {
    // Each step starts from the font the previous one left, so the styles add up. If the registry
    // refuses one, the next is still tried on the unchanged font.
    if (chars.IsBold()) {
        SetFontChar(ZVFontBold);
    }
    if (chars.IsItalic()) {
        SetFontChar(ZVFontItalic);
    }
    if (chars.IsUnderline()) {
        SetFontChar(ZVFontUnderline);
    }
}

void IOFontClass::Read(RecordStream& stream) {
    std::uint32_t version = 0;
    read_long(version, stream, "font spec version number");
    read_font_spec(m_spec, stream, "font spec");
}

void IOFontClass::Write(RecordStream& stream) const {
    write_long(std::uint32_t{1}, stream, "font spec version number");
    write_font_spec(m_spec, stream, "font spec");
}

void IOFontClass::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "IOFontClass");
    std::uint32_t version = 0;
    read_long(version, stream, "font class version number");
    if (version > 1) {
        throw ZVIOException("font class version number");
    }
    // The fields go into a local record that replaces m_spec only after the class suffix has been
    // read, so an exception on the way leaves the present font intact.
    xpf_font_spec spec;
    std::string face;
    read_short(spec.origin_os, stream, "font class originating os");
    read_short(spec.os_version, stream, "font class os version");
    read_string(face, stream, "font class face name");
    spec.SetFaceName(face); // a name of 32 bytes or more is cut to fit the slot with its terminator
    read_short(spec.point_size, stream, "font class point size");
    read_short(spec.point_width, stream, "font class point width");
    read_short(spec.baseline, stream, "font class baseline");
    read_short(spec.char_set, stream, "font class char set");
    read_short(spec.ave_width, stream, "font class ave width");
    read_short(spec.attributes, stream, "font class attributes");
    read_short(spec.modifiers, stream, "font class modifiers");
    for (auto& word : spec.user_data) {
        read_short(word, stream, "font class user data");
    }
    for (auto& word : spec.filler) {
        read_short(word, stream, "font class filler");
    }
    read_class_suffix(stream, "IOFontClass");
    m_spec = spec;
}
