#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The print formatter's font record and its font registry.
//
// A font record is 66 bytes, stored in design files byte for byte, little-endian words:
//
//   offset width part
//        0     2 originating operating system (kept, not interpreted)
//        2     2 operating system version (kept, not interpreted)
//        4    32 face name, zero-terminated within the 32 bytes
//       36     2 point size, in points
//       38     2 point width: a second size in points that scales with the point size; equal to
//                the point size for the fonts made here
//       40     2 baseline (kept, not interpreted)
//       42     2 character set (0 for the 8-bit Western set)
//       44     2 average width (kept, not interpreted)
//       46     2 attributes: pitch and family; bit value 1 = fixed pitch. No other bit is used.
//       48     2 modifiers: the characteristic bits, 1 bold, 2 underline, 4 italic, 8 strike-out.
//                These are the bits that font modification sets and clears, and the only word that
//                says whether a face is bold, underlined, italic or struck out.
//       50     8 user data, four 16-bit words: words 0 and 1 hold the text colour as a 32-bit value
//                0x00BBGGRR (low word first; 0 is black); words 2 and 3 are kept, not interpreted
//       58     8 filler, four 16-bit words (kept, not interpreted)
//
// Every byte maps to a field, so FromBytes followed by ToBytes gives back the same 66 bytes; that
// includes whatever follows the terminator inside the face-name slot.
//
// The registry gives each distinct font record a 16-bit number, from 1 up, for the life of the
// process; numbers are never stored in files. Number 0 means "no font" (to the design: its default).
inline constexpr std::size_t kFontSpecSize = 66;
inline constexpr std::size_t kFontFaceSize = 32;

enum xpf_font_modifier : std::uint16_t {
    kFontBold = 1,
    kFontUnderline = 2,
    kFontItalic = 4,
    kFontStrikeOut = 8,
};
inline constexpr std::uint16_t kFontAttrFixedPitch = 1;

struct xpf_font_spec {
    std::uint16_t origin_os = 0;
    std::uint16_t os_version = 0;
    std::array<char, kFontFaceSize> face_name{};
    std::int16_t point_size = 0;
    std::int16_t point_width = 0;
    std::int16_t baseline = 0;
    std::int16_t char_set = 0;
    std::int16_t ave_width = 0;
    std::uint16_t attributes = 0;
    std::uint16_t modifiers = 0;
    std::array<std::uint16_t, 4> user_data{};
    std::array<std::uint16_t, 4> filler{};

    using Bytes = std::array<std::uint8_t, kFontSpecSize>;
    static xpf_font_spec FromBytes(const std::uint8_t* bytes);
    static xpf_font_spec FromBytes(const Bytes& bytes) { return FromBytes(bytes.data()); }
    Bytes ToBytes() const;

    // The face name up to its terminator, never past the 32-byte slot.
    std::string FaceName() const;
    // Stores `name` cut to 31 bytes, zero-filling the rest of the slot.
    void SetFaceName(std::string_view name);

    bool IsBold() const { return (modifiers & kFontBold) != 0; }
    bool IsUnderline() const { return (modifiers & kFontUnderline) != 0; }
    bool IsItalic() const { return (modifiers & kFontItalic) != 0; }
    bool IsStrikeOut() const { return (modifiers & kFontStrikeOut) != 0; }
    bool IsFixedPitch() const { return (attributes & kFontAttrFixedPitch) != 0; }
    std::uint32_t Colour() const { return user_data[0] | (std::uint32_t{user_data[1]} << 16); }
    void SetColour(std::uint32_t rgb);

    friend bool operator==(const xpf_font_spec& a, const xpf_font_spec& b) {
        return a.ToBytes() == b.ToBytes();
    }
};

// The number of the default font of a printer (every printer, 0 included, has the same default:
// "Arial", 10 points, regular, black).
short xpf_font_default(short printer);

// A copy of the font record of font `font`, which the caller frees with xpf_fs_destruct (or simply
// lets go). An unknown number gives the default font's record, so callers always get one.
std::unique_ptr<xpf_font_spec> xpf_fs_construct(short font);
void xpf_fs_destruct(std::unique_ptr<xpf_font_spec> spec);

// The number of a font record, registering it when no byte-identical one is registered yet.
// Gives 0 only when the registry is full (32767 fonts).
short xpf_fs_font_num(const xpf_font_spec& spec);

// The number of the same font with the modifier bits `set` added and `clear` removed; 0 when `font`
// is not a registered number.
short xpf_font_modify(short font, std::uint16_t set, std::uint16_t clear);

// Writes the display name of a font record into `buffer` (always terminated, at most
// `buffer_size` bytes with the terminator) and returns its length. The face name counts at most
// `face_size` bytes. Style 0 gives the face alone; any other style adds the size and the
// characteristics, for example "Arial, 10 pt, Bold Italic".
int xpf_fs_pretty_name(const xpf_font_spec& spec, short style, char* buffer, int buffer_size, int face_size);

namespace platform {
// The display name as xpf_fs_pretty_name(spec, 1, ..., 200, 32) writes it.
std::string font_pretty_name(const xpf_font_spec& spec);
} // namespace platform
