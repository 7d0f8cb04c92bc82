#pragma once

#include <cstdint>
#include <string>

#include "platform/print/xpf_font.h"

class FontCharacteristicsClass;
class RecordStream;

// A whole font of the print formatter, kept as its 66-byte font record and stored byte for byte.
// Bold, italic and underline changes go through the font registry, so the font stays one the
// registry knows.
class IOFontClass {
public:
    // The formatter's default font.
    IOFontClass();
    IOFontClass(const IOFontClass& other);
    IOFontClass& operator=(const IOFontClass& other) = default;
    virtual ~IOFontClass() = default;

    short GetFontNum() const { return xpf_fs_font_num(m_spec); }
    std::string GetFontName() const;
    bool IsBold() const { return m_spec.IsBold(); }
    bool IsItalic() const { return m_spec.IsItalic(); }
    bool IsUnderline() const { return m_spec.IsUnderline(); }
    const xpf_font_spec& GetFontSpec() const { return m_spec; }

    // Copies the font record field by field; the face name as a terminated text within its slot.
    void SetFont(const xpf_font_spec* spec);
    void SetFont(short font);
    void SetPointSize(short size) { m_spec.point_size = size; }

    // Each asks the registry for the same font with the bit changed; a font the registry cannot give
    // leaves this one as it was.
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    // Adds (SetFontChar) or removes (UnsetFontChar) bold 1, underline 2 or italic 4; other values do
    // nothing.
    void SetFontChar(std::uint16_t c);
    void UnsetFontChar(std::uint16_t c);
    // Adds bold, italic and underline where `chars` has them; never removes one.
    void ModifyFont(const FontCharacteristicsClass& chars);

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

private:
    void Toggle(std::uint16_t bit);
    bool HasBit(std::uint16_t bit) const { return (m_spec.modifiers & bit) != 0; }

    xpf_font_spec m_spec;
};
