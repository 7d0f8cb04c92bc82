/*
 * Checks the font style flags and the font record that stores a complete font description. The
 * registered helper asks the font registry for a number, and the tests compare the numbers that
 * toggling and modifying give with it. The record tests feed bytes to Read for the current layout
 * and to ReadBorland for the older bracketed one, then compare the resulting fields or bytes.
 * kSpec is the description shared by both layouts, and old_font builds the older form of it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/font_characteristics_class.h"
#include "model/io_font_class.h"
#include "model/record_io.h"
#include "platform/print/xpf_font.h"
#include "tests/model/record_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using record_bytes::failure;
using record_bytes::written;

// Sets the point width to the same value as the size, so two calls with equal arguments describe
// the same font. The tests rely on equal descriptions giving equal numbers.
short registered(const std::string& face, short size, std::uint16_t modifiers = 0) {
    xpf_font_spec spec;
    spec.SetFaceName(face);
    spec.point_size = size;
    spec.point_width = size;
    spec.modifiers = modifiers;
    return xpf_fs_font_num(spec);
}

TEST(FontCharacteristics, BitOperations) {
    struct Case {
        std::uint16_t start;
        std::uint16_t toggle;
        std::uint16_t result;
    };
    // A toggle is not a plain exclusive or. A single flag flips, as 5 toggled by 4 gives 1, but
    // the two-bit value 3 leaves 3 when applied to 1 or to 3, where an exclusive or would give 2
    // and 0.
    const std::vector<Case> toggles = {
        {1, 1, 0}, {0, 1, 1}, {1, 3, 3}, {3, 3, 3}, {5, 4, 1}, {0, 8, 8}, {6, 2, 4},
    };
    for (const auto& c : toggles) {
        SCOPED_TRACE(testing::Message() << c.start << " toggle " << c.toggle);
        FontCharacteristicsClass chars(c.start);
        chars.ToggleFontChar(c.toggle);
        EXPECT_EQ(chars.GetFontCharacteristics(), c.result);
    }

    // The value 8 carries none of the three styles and still is not normal: normal means that
    // nothing at all is stored.
    const FontCharacteristicsClass eight(8);
    EXPECT_FALSE(eight.IsNormal());
    EXPECT_FALSE(eight.IsBold());
    EXPECT_FALSE(eight.IsUnderline());
    EXPECT_FALSE(eight.IsItalic());
    // A bit in the high byte must neither hide the italic flag nor be taken for another style.
    const FontCharacteristicsClass high(0x0100 | ZVFontItalic);
    EXPECT_TRUE(high.IsItalic());
    EXPECT_FALSE(high.IsBold());
    // 7 holds all three styles; taking the underline bit, 2, away leaves 5, which is bold and
    // italic.
    FontCharacteristicsClass chars(7);
    chars.UnsetFontCharacteristic(ZVFontUnderline);
    EXPECT_EQ(chars.GetFontCharacteristics(), 5);
    chars.Clear();
    EXPECT_TRUE(chars.IsNormal());
}

TEST(FontCharacteristics, ModifyFontAddsTheBitsThroughTheRegistry) {
    const short plain = registered("Liberation Serif", 11);
    EXPECT_EQ(FontCharacteristicsClass(0).ModifyFont(plain), plain);
    EXPECT_EQ(FontCharacteristicsClass(8).ModifyFont(plain), plain);
    const short bold_italic = FontCharacteristicsClass(ZVFontBold | ZVFontItalic).ModifyFont(plain);
    // Adding the styles to a registered font must end at the same number as registering the styled
    // font directly.
    EXPECT_EQ(bold_italic, registered("Liberation Serif", 11, kFontBold | kFontItalic));
    EXPECT_EQ(FontCharacteristicsClass(ZVFontBold).ModifyFont(0), 0); // no such font: unchanged
}

TEST(FontCharacteristics, RecordsInBothFormats) {
    // Four bytes of version 1, low byte first, then the flags as a two-byte value.
    const Bytes current = {0x01, 0x00, 0x00, 0x00, 0x05, 0x00};
    MemoryRecordStream in(current);
    FontCharacteristicsClass chars;
    chars.Read(in);
    EXPECT_EQ(chars.GetFontCharacteristics(), 5);
    EXPECT_EQ(written(chars), current);

    // Builds the older layout: an opening bracket, the class name, a four-byte version, the
    // two-byte flags and a closing bracket. Only the version varies between the calls.
    const auto old = [](std::uint8_t version) {
        MemoryRecordStream s;
        write_byte('[', s, "x");
        write_string("FontCharacteristicsClass", s, "x");
        write_long(std::uint32_t{version}, s, "x");
        write_short(std::uint16_t{2}, s, "x");
        write_byte(']', s, "x");
        return s.Bytes();
    };
    MemoryRecordStream old_in(old(1));
    // chars still holds 5 from the current record, so the 2 below shows that the read replaces the
    // old flags and does not add to them.
    chars.ReadBorland(old_in);
    EXPECT_EQ(chars.GetFontCharacteristics(), 2);
    MemoryRecordStream later(old(2));
    EXPECT_EQ(failure([&] { chars.ReadBorland(later); }), "font characteristics version number");
}

TEST(IOFont, DefaultIsTheFormattersDefaultFont) {
    const IOFontClass font;
    EXPECT_EQ(font.GetFontNum(), xpf_font_default(0));
    EXPECT_EQ(font.GetFontName(), "Arial, 10 pt");
    EXPECT_FALSE(font.IsBold());
}

TEST(IOFont, TogglesGoThroughTheRegistryAndComeBack) {
    IOFontClass font;
    font.SetFont(registered("Liberation Mono", 9));
    // Kept as the number to which the three toggles off must lead back.
    const short plain = font.GetFontNum();
    font.ToggleBold();
    EXPECT_TRUE(font.IsBold());
    EXPECT_EQ(font.GetFontNum(), xpf_font_modify(plain, kFontBold, 0));
    font.ToggleItalic();
    font.ToggleUnderline();
    EXPECT_EQ(font.GetFontName(), "Liberation Mono, 9 pt, Bold Italic Underline");
    font.ToggleBold();
    font.ToggleItalic();
    font.ToggleUnderline();
    EXPECT_EQ(font.GetFontNum(), plain);

    // Adding never removes; values other than the three bits do nothing.
    font.SetFontChar(ZVFontItalic);
    font.ModifyFont(FontCharacteristicsClass(ZVFontBold | ZVFontUnderline));
    EXPECT_TRUE(font.IsBold());
    EXPECT_TRUE(font.IsItalic());
    EXPECT_TRUE(font.IsUnderline());
    const short all = font.GetFontNum();
    font.SetFontChar(8);
    // 3 covers bold and underline, both set at this point, so clearing by mask would change the
    // font number. Only a single flag is acted on.
    font.UnsetFontChar(3);
    EXPECT_EQ(font.GetFontNum(), all);
    font.UnsetFontChar(ZVFontItalic);
    EXPECT_FALSE(font.IsItalic());
}

// The 66 bytes are 4 for the system words, 32 for the face, 10 for the measures, 4 for attributes
// and modifiers, 8 of user data and 8 of filler. The 0x7A at offset 10 lies behind the terminator
// of the name and shows whether leftover bytes of the slot survive.
const Bytes kSpec = {
    0x02, 0x00, 0x03, 0x00, // os, os version
    'T',  'i',  'm',  'e',  's',  0x00, 0x7A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // face
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, //
    0x0C, 0x00, 0x0C, 0x00, 0x09, 0x00, 0x00, 0x00, 0x05, 0x00, // size, width, baseline, char set, ave width
    0x00, 0x00, 0x02, 0x00,                                     // attributes, modifiers: underline
    0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             // user data: colour 0x0000FF
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             // filler
};

TEST(IOFont, CurrentRecordKeepsTheFontRecordByteForByte) {
    ASSERT_EQ(kSpec.size(), 66u);
    // The current record is a four-byte version followed directly by the 66 bytes.
    Bytes record = {0x01, 0x00, 0x00, 0x00};
    record.insert(record.end(), kSpec.begin(), kSpec.end());
    MemoryRecordStream in(record);
    IOFontClass font;
    font.Read(in);
    EXPECT_EQ(font.GetFontSpec().ToBytes(), xpf_font_spec::FromBytes(kSpec.data()).ToBytes());
    EXPECT_TRUE(font.IsUnderline());
    EXPECT_EQ(written(font), record);

    // Through the registry and back: the same bytes, the same number.
    const short number = font.GetFontNum();
    EXPECT_EQ(xpf_fs_construct(number)->ToBytes(), font.GetFontSpec().ToBytes());
}

// Writes the fields one by one in the order of kSpec, but the face as a counted string instead of
// a fixed slot. The version is a parameter so that a test can ask for one that is refused.
Bytes old_font(const std::string& face, std::uint32_t version) {
    MemoryRecordStream s;
    write_byte('[', s, "x");
    write_string("IOFontClass", s, "x");
    write_long(version, s, "x");
    write_short(std::uint16_t{2}, s, "x");
    write_short(std::uint16_t{3}, s, "x");
    write_string(face, s, "x");
    // Size, width, baseline, character set, average width, attributes and modifiers, the last
    // being 2 for underline.
    for (std::uint16_t w : {12, 12, 9, 0, 5, 0, 2}) {
        write_short(w, s, "x");
    }
    // Eight words make up the 16 bytes of user data and filler at the end of kSpec.
    for (std::uint16_t w : {0xFF, 0, 0, 0, 0, 0, 0, 0}) {
        write_short(w, s, "x");
    }
    write_byte(']', s, "x");
    return s.Bytes();
}

TEST(IOFont, OldRecordFillsTheLayoutFieldByField) {
    MemoryRecordStream in(old_font("Times", 1));
    IOFontClass font;
    font.ReadBorland(in);
    // The closing bracket has to be consumed too.
    EXPECT_EQ(in.Remaining(), 0u);
    Bytes expected = kSpec;
    expected[10] = 0; // the old record has no bytes after the face name's terminator
    EXPECT_EQ(font.GetFontSpec().ToBytes(), xpf_font_spec::FromBytes(expected.data()).ToBytes());
}

TEST(IOFont, OldFaceNameOfThirtyTwoOrMoreIsCutInsideItsSlot) {
    // The slot covers offsets 4 to 35. A name of 31 just fits with its terminator, 32 would take
    // the terminator's place, 40 would run over the point size at offset 36, and 200 would pass
    // the end of the 66 bytes.
    for (std::size_t length : {31u, 32u, 40u, 200u}) {
        SCOPED_TRACE(length);
        MemoryRecordStream in(old_font(std::string(length, 'F'), 1));
        IOFontClass font;
        font.ReadBorland(in);
        const auto bytes = font.GetFontSpec().ToBytes();
        EXPECT_EQ(font.GetFontSpec().FaceName(), std::string(31, 'F'));
        EXPECT_EQ(bytes[35], 0);
        EXPECT_EQ(bytes[36], 12); // the point size after the slot is untouched
        EXPECT_EQ(bytes[37], 0);
    }
}

TEST(IOFont, OldRecordRefusesALaterVersion) {
    MemoryRecordStream in(old_font("Times", 2));
    IOFontClass font;
    EXPECT_EQ(failure([&] { font.ReadBorland(in); }), "font class version number");
}

} // namespace
