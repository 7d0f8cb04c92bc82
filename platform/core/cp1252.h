#pragma once
// Windows-1252, the 8-bit code page stored text is kept and drawn in, and UTF-8, the encoding of
// the files and terminals outside the system.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The code point of one Windows-1252 byte. The five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) answer the C1 control of the same value, so every byte has a code point
// and converts back to itself.
char32_t cp1252_code_point(unsigned char byte);

// The byte that holds `codePoint` in Windows-1252; false when the code page has none.
bool cp1252_byte(char32_t codePoint, unsigned char& byte);

// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool is_utf8(std::string_view text);

// Stored text as UTF-8.
std::string cp1252_to_utf8(std::string_view text);

// Why a UTF-8 text has no Windows-1252 form: the byte offset and code point of the first character
// the code page cannot hold, or of the first malformed sequence (codePoint 0 then).
struct Cp1252Refusal {
    std::size_t offset = 0;
    char32_t codePoint = 0;
};

// UTF-8 text as Windows-1252 bytes; false, with `out` left as it was, on a character the code page
// cannot hold or a malformed sequence.
bool utf8_to_cp1252(std::string_view text, std::string& out, Cp1252Refusal* refusal = nullptr);

// "U+0101", the usual way to name a code point.
std::string code_point_name(char32_t codePoint);

} // namespace platform
