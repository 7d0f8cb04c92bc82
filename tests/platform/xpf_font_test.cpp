/*
 * Checks the fixed-layout font record, the registry that gives each distinct record a number, and
 * the readable font names. A record goes in through xpf_fs_font_num and comes back through
 * xpf_fs_construct, while xpf_font_modify derives one number from another. Identity rests on the
 * bytes of the record, including those without visible meaning, so they must survive every
 * conversion. The tests compare numbers with each other and expect no particular positive one,
 * because a number may depend on what was registered earlier.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/print/xpf_font.h"

namespace {

xpf_font_spec font(const std::string& face, short size, std::uint16_t modifiers = 0) {
    xpf_font_spec spec;
    spec.SetFaceName(face);
    spec.point_size = size;
    spec.point_width = size;
    spec.modifiers = modifiers;
    return spec;
}

TEST(FontSpec, WordsSitAtTheirOffsetsAndEveryByteRoundTrips) {
    xpf_font_spec::Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each byte tells its own offset: a word read as 0xC5C4 has the low byte 0xC4, and 0xC4 -
        // 0xA0 = 36. The low byte comes first in the record.
        bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    bytes[4] = 'T';
    bytes[5] = 0; // face "T", then bytes that are not part of the name but must be kept
    const xpf_font_spec spec = xpf_font_spec::FromBytes(bytes);
    EXPECT_EQ(spec.origin_os, 0xA1A0);
    EXPECT_EQ(spec.os_version, 0xA3A2);
    EXPECT_EQ(spec.FaceName(), "T");
    // These fields are signed and the pattern sets their top bit, so they are compared as unsigned
    // words.
    EXPECT_EQ(static_cast<std::uint16_t>(spec.point_size), 0xC5C4);  // offset 36
    EXPECT_EQ(static_cast<std::uint16_t>(spec.point_width), 0xC7C6); // 38
    EXPECT_EQ(static_cast<std::uint16_t>(spec.baseline), 0xC9C8);    // 40
    EXPECT_EQ(static_cast<std::uint16_t>(spec.char_set), 0xCBCA);    // 42
    EXPECT_EQ(static_cast<std::uint16_t>(spec.ave_width), 0xCDCC);   // 44
    EXPECT_EQ(spec.attributes, 0xCFCE);                              // 46
    EXPECT_EQ(spec.modifiers, 0xD1D0);                               // 48
    EXPECT_EQ(spec.user_data[0], 0xD3D2);                            // 50
    EXPECT_EQ(spec.user_data[3], 0xD9D8);
    EXPECT_EQ(spec.filler[0], 0xDBDA); // 58
    EXPECT_EQ(spec.filler[3], 0xE1E0);
    EXPECT_EQ(spec.ToBytes(), bytes);
}

TEST(FontSpec, FaceNameStaysInsideItsSlot) {
    xpf_font_spec spec;
    spec.SetFaceName(std::string(40, 'W'));
    // The slot has 32 bytes and SetFaceName keeps the last one for the terminator, so 40 letters
    // are cut to 31.
    EXPECT_EQ(spec.FaceName(), std::string(31, 'W'));
    EXPECT_EQ(spec.face_name[31], '\0');

    // A stored slot with no terminator is read to the end of the slot and no further.
    xpf_font_spec::Bytes bytes{};
    for (std::size_t i = 4; i < 36; ++i) {
        bytes[i] = 'N';
    }
    // This is the first byte of point_size, right behind the slot; a read that ran on would return
    // it as a 33rd letter.
    bytes[36] = 'X';
    EXPECT_EQ(xpf_font_spec::FromBytes(bytes).FaceName(), std::string(32, 'N'));
}

TEST(FontRegistry, FontRecordRoundTripsByteIdenticallyThroughItsNumber) {
    xpf_font_spec spec = font("Courier New", 9, kFontItalic);
    spec.attributes = kFontAttrFixedPitch;
    spec.SetColour(0x00123456);
    spec.face_name[20] = 'q'; // after the terminator: kept too
    spec.filler[2] = 7;
    const short number = xpf_fs_font_num(spec);
    ASSERT_GT(number, 0);
    // Registering the same record again must find the existing number, not hand out a new one.
    EXPECT_EQ(xpf_fs_font_num(spec), number);
    const auto back = xpf_fs_construct(number);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ToBytes(), spec.ToBytes());
    EXPECT_EQ(back->Colour(), 0x00123456u);

    xpf_font_spec other = spec;
    // One differing filler byte is enough for a separate number, even though both records describe
    // the same visible font.
    other.filler[2] = 8;
    EXPECT_NE(xpf_fs_font_num(other), number);
}

TEST(FontRegistry, ModifyBoldThenGetTheNumberBack) {
    const short plain = xpf_fs_font_num(font("Times New Roman", 12));
    // The second argument holds the modifier bits to add and the third those to remove; the font
    // behind the old number stays as it was.
    const short bold = xpf_font_modify(plain, kFontBold, 0);
    ASSERT_NE(bold, 0);
    EXPECT_NE(bold, plain);
    const auto spec = xpf_fs_construct(bold);
    EXPECT_TRUE(spec->IsBold());
    EXPECT_FALSE(spec->IsItalic());
    EXPECT_EQ(spec->FaceName(), "Times New Roman");
    EXPECT_EQ(xpf_fs_font_num(*spec), bold);
    // Removing bold restores the original bytes, so the original number comes back. For the same
    // reason, adding two modifiers at once or one after the other leads to the same font.
    EXPECT_EQ(xpf_font_modify(bold, 0, kFontBold), plain);
    EXPECT_EQ(xpf_font_modify(plain, kFontBold | kFontItalic, 0), xpf_font_modify(bold, kFontItalic, 0));
}

TEST(FontRegistry, UnknownNumbersGiveNoModificationAndTheDefaultFontRecord) {
    // Zero, a negative number and a positive one not handed out are treated alike: modifying
    // answers 0, while construct still yields a usable record.
    for (short unknown : {short{0}, short{-3}, short{32000}}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(xpf_font_modify(unknown, kFontBold, 0), 0);
        const auto spec = xpf_fs_construct(unknown);
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(xpf_fs_font_num(*spec), xpf_font_default(0));
    }
}

TEST(FontRegistry, DefaultFontIsTheSameForEveryPrinter) {
    const short number = xpf_font_default(0);
    EXPECT_GT(number, 0);
    // The printer number passed in makes no difference to the default.
    EXPECT_EQ(xpf_font_default(3), number);
    const auto spec = xpf_fs_construct(number);
    EXPECT_EQ(platform::font_pretty_name(*spec), "Arial, 10 pt");
}

TEST(FontRegistry, PrettyNames) {
    struct Case {
        xpf_font_spec spec;
        short style;
        int buffer;
        int face;
        std::string name;
    };
    // Style 0 gives the face alone and style 1 adds size and modifiers. A face limit of 5 shortens
    // only the face, giving "Times, 12 pt", whereas a buffer of 6 cuts the whole name to five
    // characters and the terminator.
    const std::vector<Case> cases = {
        {font("Arial", 10), 1, 200, 32, "Arial, 10 pt"},
        {font("Times New Roman", 12, kFontBold | kFontItalic), 1, 200, 32,
         "Times New Roman, 12 pt, Bold Italic"},
        {font("Courier New", 8, kFontUnderline | kFontStrikeOut), 1, 200, 32,
         "Courier New, 8 pt, Underline Strike-out"},
        {font("Arial", 10, kFontBold), 0, 200, 32, "Arial"},
        {font("Times New Roman", 12), 1, 200, 5, "Times, 12 pt"},
        {font("Times New Roman", 12), 1, 6, 32, "Times"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The '#' fill keeps a missing terminator from passing unnoticed, as it could in a zeroed
        // buffer.
        std::vector<char> buffer(static_cast<std::size_t>(c.buffer), '#');
        const int n = xpf_fs_pretty_name(c.spec, c.style, buffer.data(), c.buffer, c.face);
        EXPECT_EQ(std::string(buffer.data()), c.name);
        // The answer is the length after any cut, not the length the full name would have had.
        EXPECT_EQ(n, static_cast<int>(c.name.size()));
    }
}

} // namespace
