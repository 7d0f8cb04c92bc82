/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions. One test sends
 * each byte value out and back; the other runs through texts that must be refused, checking the
 * reported position and that the output string is left untouched.
 */
#include "platform/core/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1252, EveryByteConvertsToUtf8AndBack) {
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = platform::cp1252_to_utf8(byte);
        std::string back;
        ASSERT_TRUE(platform::utf8_to_cp1252(utf8, back)) << b;
        EXPECT_EQ(back, byte) << b;
    }
    // Byte 0x81 has no character in the code page; it becomes the control character U+0081, which
    // keeps the round trip lossless.
    EXPECT_EQ(platform::cp1252_to_utf8("\x80\x9F\xE9\x81"), "\xE2\x82\xAC\xC5\xB8\xC3\xA9\xC2\x81");
}

TEST(Cp1252, Utf8ThatIsMalformedOrOutsideTheCodePageIsRefusedWhereItStarts) {
    struct Case {
        const char* name;
        std::string text;
        bool wellFormed;
        std::size_t offset;
        // Set only for well-formed text; malformed bytes yield no character to report, so 0 is
        // expected.
        char32_t codePoint;
    };
    const Case cases[] = {
        {"a character the code page has not", "ab\xC4\x81", true, 2, 0x101},
        {"a character past the basic plane", "\xF0\x9F\x98\x80", true, 0, 0x1F600},
        {"an overlong form", "a\xC0\x80", false, 1, 0},
        {"a surrogate", "\xED\xA0\x80", false, 0, 0},
        {"a cut sequence", "ok\xE2\x82", false, 2, 0},
        {"a lone continuation byte", "\x80", false, 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::is_utf8(c.text), c.wellFormed);
        std::string out = "kept";
        platform::Cp1252Refusal refusal;
        EXPECT_FALSE(platform::utf8_to_cp1252(c.text, out, &refusal));
        EXPECT_EQ(out, "kept");
        EXPECT_EQ(refusal.offset, c.offset);
        EXPECT_EQ(refusal.codePoint, c.codePoint);
    }
    EXPECT_EQ(platform::code_point_name(0x101), "U+0101");
}

} // namespace
