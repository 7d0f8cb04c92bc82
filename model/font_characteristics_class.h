#pragma once

#include <cstdint>

class RecordStream;

// The characteristic bits of a font: what a text adds to a font chosen elsewhere.
enum ZVFontChar : std::uint16_t {
    ZVFontBold = 1,
    ZVFontUnderline = 2,
    ZVFontItalic = 4,
};

// Bold, underline and italic bits applied to a font chosen elsewhere (a column's, a line's, the
// design's default); 0 is normal.
class FontCharacteristicsClass {
public:
    FontCharacteristicsClass() = default;
    explicit FontCharacteristicsClass(std::uint16_t characteristics) : m_characteristics(characteristics) {}
    FontCharacteristicsClass(const FontCharacteristicsClass&) = default;
    FontCharacteristicsClass& operator=(const FontCharacteristicsClass&) = default;
    virtual ~FontCharacteristicsClass() = default;

    void Clear() { m_characteristics = 0; }
    bool IsBold() const { return (m_characteristics & 0xFF & ZVFontBold) != 0; }
    bool IsUnderline() const { return (m_characteristics & 0xFF & ZVFontUnderline) != 0; }
    bool IsItalic() const { return (m_characteristics & 0xFF & ZVFontItalic) != 0; }
    bool IsNormal() const { return m_characteristics == 0; }
    std::uint16_t GetFontCharacteristics() const { return m_characteristics; }

    void SetFontCharacteristic(std::uint16_t c) { m_characteristics |= c; }
    void UnsetFontCharacteristic(std::uint16_t c) { m_characteristics &= static_cast<std::uint16_t>(~c); }
    // A set bold, underline or italic bit is cleared; any other value is only ever set.
    void ToggleFontChar(std::uint16_t c);

    // The registry number of `font` with these bold, underline and italic bits added; the font
    // itself when none is set or the registry has no such font.
    short ModifyFont(short font) const;

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

private:
    std::uint16_t m_characteristics = 0;
};
