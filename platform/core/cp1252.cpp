/*
 * Converts text between UTF-8 and Windows-1252 by way of code points. One strict decoder serves
 * both the validity check and the conversion to bytes, so they agree on what is malformed. Bytes
 * that the code page leaves undefined map to the code point of the same number in both directions,
 * so every byte string survives the trip to UTF-8 and back.
 */
#include "platform/core/cp1252.h"

#include <array>
#include <cstdio>

namespace platform {

namespace {

// Code points of the bytes 0x80 to 0x9F (0 where the code page leaves a byte undefined).
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes one UTF-8 sequence at `at`; answers its length, or 0 when it is malformed.
std::size_t decode(std::string_view text, std::size_t at, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // The lead byte's high bits give the length and its remaining bits start the code point. A
    // stray continuation byte (0x80 to 0xBF) or a byte from 0xF8 up matches no pattern and is
    // refused.
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
        // `min` is the lowest code point that needs this length; the check at the end uses it to
        // refuse overlong forms such as C0 80, which would decode to 0.
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // Refuses a sequence cut off by the end of the text before the loop reads past it.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[at + i]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Surrogates and values above 0x10FFFF are not valid in UTF-8, even when their bytes are well
    // formed.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9, for example, becomes C3 A9: the top bits 3 join 0xC0 and the low six bits 0x29
        // join 0x80.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

char32_t cp1252_code_point(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] != 0) {
        return kHigh[byte - 0x80];
    }
    return byte;
}

bool cp1252_byte(char32_t codePoint, unsigned char& byte) {
    // Outside 0x80 to 0x9F the byte equals the code point; the rest needs the table search.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        byte = static_cast<unsigned char>(codePoint);
        return true;
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        // An undefined slot stands for its own number, so U+0081 gives byte 0x81. U+0080 is
        // refused, because byte 0x80 belongs to the euro sign.
        const char32_t mapped = kHigh[i] != 0 ? kHigh[i] : static_cast<char32_t>(0x80 + i);
        if (mapped == codePoint) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

bool is_utf8(std::string_view text) {
    char32_t cp = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = decode(text, at, cp);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string cp1252_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        append_utf8(out, cp1252_code_point(static_cast<unsigned char>(c)));
    }
    return out;
}

bool utf8_to_cp1252(std::string_view text, std::string& out, Cp1252Refusal* refusal) {
    // Built apart from `out`, which therefore stays unchanged when the text is refused.
    std::string converted;
    converted.reserve(text.size());
    char32_t cp = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = decode(text, at, cp);
        unsigned char byte = 0;
        // A refusal carries the byte offset where the character starts and its code point, or 0
        // for malformed input. The 0 is unambiguous, since U+0000 itself converts.
        if (length == 0 || !cp1252_byte(cp, byte)) {
            if (refusal) {
                *refusal = Cp1252Refusal{at, length == 0 ? 0 : cp};
            }
            return false;
        }
        converted.push_back(static_cast<char>(byte));
        at += length;
    }
    out = std::move(converted);
    return true;
}

std::string code_point_name(char32_t codePoint) {
    std::array<char, 16> text{};
    // Four digits are the minimum, not the limit: 0x41 gives "U+0041" and 0x1F600 gives "U+1F600".
    std::snprintf(text.data(), text.size(), "U+%04X", static_cast<unsigned>(codePoint));
    return text.data();
}

} // namespace platform
