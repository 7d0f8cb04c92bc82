/*
 * Fixes the stored form of the basic field types and of the framing around records, using streams
 * in memory. Writers are compared with literal bytes, and readers get those same bytes and must
 * use them up, since fields follow one another without separators. The failure tests then cut or
 * spoil the bytes, or limit the room for writing, and compare the exception's reason with the
 * label expected for that field. The last tests cover what a reader meets first: the signature,
 * the old-format header and the bracketed class frame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/io_font_class.h"
#include "model/record_io.h"
#include "platform/bitmap/re_varod.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the writes on a new stream with no capacity set and returns what they left in it.
Bytes written(const std::function<void(RecordStream&)>& write) {
    MemoryRecordStream stream;
    write(stream);
    return stream.Bytes();
}

// The reason of the ZVIOException that `body` throws, or "<no exception>".
template <class Body> std::string io_failure(Body&& body) {
    // Turns the outcome into text, so that one comparison covers both the kind of failure and its
    // label.
    try {
        body();
    } catch (const ZVMemoryException& e) {
        // The prefix keeps a memory failure from passing as a read failure with the same label.
        // The oversize lengths below thus have to be refused as bad data and not by an allocation
        // that failed.
        return "<memory> " + e.why();
    } catch (const ZVIOException& e) {
        return e.why();
    }
    // Returned when the body runs through, so a missing exception shows up as a plain mismatch.
    return "<no exception>";
}

TEST(RecordIoPrimitives, WriteGoldenBytesAndReadThemBack) {
    struct Case {
        const char* name;
        std::function<void(RecordStream&)> write;
        Bytes bytes;
        std::function<void(RecordStream&)> read_and_check;
    };
    // Each row pairs a write with its literal bytes and a read of them. The read targets start
    // with a value other than the expected one, so a reader that leaves its target alone fails.
    const std::vector<Case> cases = {
        {"short",
         [](RecordStream& s) { write_short(std::int16_t{0x1234}, s, "f"); },
         {0x34, 0x12},
         [](RecordStream& s) {
             std::int16_t v = 0;
             read_short(v, s, "f");
             EXPECT_EQ(v, 0x1234);
         }},
        {"negative short",
         [](RecordStream& s) { write_short(std::int16_t{-2}, s, "f"); },
         {0xFE, 0xFF},
         [](RecordStream& s) {
             std::int16_t v = 0;
             read_short(v, s, "f");
             EXPECT_EQ(v, -2);
         }},
        {"unsigned short",
         [](RecordStream& s) { write_short(std::uint16_t{0xFFFE}, s, "f"); },
         {0xFE, 0xFF},
         [](RecordStream& s) {
             // The bytes are the same as for -2 above; only the type of the variable decides
             // between -2 and 65534.
             std::uint16_t v = 0;
             read_short(v, s, "f");
             EXPECT_EQ(v, 0xFFFE);
         }},
        {"long",
         [](RecordStream& s) { write_long(std::int32_t{0x12345678}, s, "f"); },
         {0x78, 0x56, 0x34, 0x12},
         [](RecordStream& s) {
             std::int32_t v = 0;
             read_long(v, s, "f");
             EXPECT_EQ(v, 0x12345678);
         }},
        {"negative long",
         [](RecordStream& s) { write_long(std::int32_t{-1}, s, "f"); },
         {0xFF, 0xFF, 0xFF, 0xFF},
         [](RecordStream& s) {
             std::int32_t v = 0;
             read_long(v, s, "f");
             EXPECT_EQ(v, -1);
         }},
        {"double",
         [](RecordStream& s) { write_double(-2.5, s, "f"); },
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0},
         [](RecordStream& s) {
             double v = 0;
             read_double(v, s, "f");
             EXPECT_EQ(v, -2.5);
         }},
        {"byte",
         [](RecordStream& s) { write_byte('A', s, "f"); },
         {0x41},
         [](RecordStream& s) {
             char v = 0;
             read_byte(v, s, "f");
             EXPECT_EQ(v, 'A');
         }},
        {"bool true",
         [](RecordStream& s) { write_bool(true, s, "f"); },
         {0x01},
         [](RecordStream& s) {
             bool v = false;
             read_bool(v, s, "f");
             EXPECT_TRUE(v);
         }},
        {"bool false",
         [](RecordStream& s) { write_bool(false, s, "f"); },
         {0x00},
         [](RecordStream& s) {
             // Starts as true, because a false start would hide a reader that does nothing.
             bool v = true;
             read_bool(v, s, "f");
             EXPECT_FALSE(v);
         }},
        {"empty string",
         [](RecordStream& s) { write_string("", s, "f"); },
         {0x00, 0x00, 0x00, 0x00},
         [](RecordStream& s) {
             // A length of zero must clear the old text, not leave it.
             std::string v = "old";
             read_string(v, s, "f");
             EXPECT_EQ(v, "");
         }},
        {"string",
         [](RecordStream& s) { write_string("Net\xE9", s, "f"); },
         {0x04, 0x00, 0x00, 0x00, 0x4E, 0x65, 0x74, 0xE9},
         [](RecordStream& s) {
             // A text is a 32-bit byte count followed by its bytes, without a terminator. The byte
             // 0xE9 passes through as it is, with no change of encoding.
             std::string v;
             read_string(v, s, "f");
             EXPECT_EQ(v, "Net\xE9");
         }},
        {"signature",
         [](RecordStream& s) { write_signature(s); },
         {0x04, 0x00, 0x00, 0x00, 0x35, 0x78, 0x5A, 0x56},
         [](RecordStream& s) { read_signature(s); }},
        {"no optional font",
         [](RecordStream& s) { write_optional_font(nullptr, s, "f"); },
         {0x00, 0x00},
         [](RecordStream& s) {
             // Starts with a font in place: a zero flag must reset the pointer and not merely skip
             // the read.
             auto font = std::make_unique<IOFontClass>();
             read_optional_font(font, s, "f");
             EXPECT_EQ(font, nullptr);
         }},
        {"no bitmap",
         [](RecordStream& s) { write_bitmap(nullptr, s, "f"); },
         {0x00, 0x00, 0x00, 0x00},
         [](RecordStream& s) {
             // Likewise, a stored length of zero has to drop the bitmap already held.
             std::unique_ptr<reVarod> bitmap = std::make_unique<reVarod>();
             read_bitmap(bitmap, s, "f");
             EXPECT_EQ(bitmap, nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(written(c.write), c.bytes);
        // Reads the literal bytes and not the writer's output, so a mistake made alike in writer
        // and reader can't cancel out.
        MemoryRecordStream in(c.bytes);
        c.read_and_check(in);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

// A font record with every word distinct, and bytes after the face name's terminator.
const Bytes kFontSpecBytes = {
    0x01, 0x00, 0x02, 0x00,                                                       // os, os version
    'A',  'r',  'i',  'a',  'l',  0x00, 'x',  'y',  0,    0,    0, 0, 0, 0, 0, 0, // face name ...
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, // ... 32 bytes
    0x0A, 0x00, 0x0B, 0x00, 0x0C, 0x00, 0x0D, 0x00, 0x0E, 0x00, // size, width, base, set, ave
    0x01, 0x00, 0x05, 0x00,                                     // attributes, modifiers
    0xFF, 0x00, 0x00, 0x00, 0x11, 0x00, 0x12, 0x00,             // user data
    0x21, 0x00, 0x22, 0x00, 0x23, 0x00, 0x24, 0x00,             // filler
};

TEST(RecordIoPrimitives, FontSpecAndOptionalFontMoveTheSixtySixBytesAsTheyAre) {
    // Guards the table itself: 4 + 32 + 10 + 4 + 8 + 8 bytes. The cut cases further down count on
    // the same size.
    ASSERT_EQ(kFontSpecBytes.size(), 66u);
    MemoryRecordStream in(kFontSpecBytes);
    xpf_font_spec spec;
    read_font_spec(spec, in, "font spec");
    // The name ends at its zero byte, so the "xy" behind it is not part of it.
    EXPECT_EQ(spec.FaceName(), "Arial");
    EXPECT_EQ(spec.point_size, 10);
    EXPECT_TRUE(spec.IsBold());
    EXPECT_TRUE(spec.IsItalic());
    // Writing must return the bytes behind the terminator, the user data and the filler as well,
    // so the spec has to hold the face name field whole.
    EXPECT_EQ(written([&](RecordStream& s) { write_font_spec(spec, s, "font spec"); }), kFontSpecBytes);

    // An optional font: flag, then the font record (version 1 and the 66 bytes).
    Bytes record = {0x01, 0x00, 0x01, 0x00, 0x00, 0x00};
    record.insert(record.end(), kFontSpecBytes.begin(), kFontSpecBytes.end());
    MemoryRecordStream font_in(record);
    std::unique_ptr<IOFontClass> font;
    read_optional_font(font, font_in, "text chunk font");
    ASSERT_NE(font, nullptr);
    // The writer gets a plain pointer; the font stays owned by this test.
    EXPECT_EQ(written([&](RecordStream& s) { write_optional_font(font.get(), s, "text chunk font"); }),
              record);
}

TEST(RecordIoPrimitives, LenientValuesReadAndAreWrittenBackInTheirOneForm) {
    // A bool byte of 2 is true and goes back as 1.
    MemoryRecordStream bool_in(Bytes{0x02});
    bool flag = false;
    read_bool(flag, bool_in, "f");
    // Any difference from the input is intended here: the value counts as true, and the 2 itself
    // is not kept.
    EXPECT_TRUE(flag);
    EXPECT_EQ(written([&](RecordStream& s) { write_bool(flag, s, "f"); }), Bytes{0x01});

    // An optional-font flag of 5 reads a font; the writer only ever writes 1.
    Bytes record = {0x05, 0x00, 0x01, 0x00, 0x00, 0x00};
    record.insert(record.end(), kFontSpecBytes.begin(), kFontSpecBytes.end());
    MemoryRecordStream font_in(record);
    std::unique_ptr<IOFontClass> font;
    read_optional_font(font, font_in, "f");
    ASSERT_NE(font, nullptr);
    // The flag, the version and the 66 bytes must all be gone, which shows that a flag of 5 is
    // followed by a full font record.
    EXPECT_EQ(font_in.Remaining(), 0u);
    // Only the low byte of the flag is looked at.
    EXPECT_EQ(written([&](RecordStream& s) { write_optional_font(font.get(), s, "f"); })[0], 0x01);

    // A stored text with a zero byte inside reads up to it; the stream stands after all its bytes.
    MemoryRecordStream text_in(Bytes{0x05, 0x00, 0x00, 0x00, 'a', 'b', 0x00, 'c', 'd', 'Z'});
    std::string text;
    read_string(text, text_in, "f");
    EXPECT_EQ(text, "ab");
    // 4 length bytes and 5 text bytes make 9. Stopping at the zero byte instead would leave "cd"
    // to be taken for the next field; the final Z must still be unread.
    EXPECT_EQ(text_in.Position(), 9u);
}

TEST(RecordIoPrimitives, RefuseShortNegativeAndOversizeFieldsWithTheirLabel) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(RecordStream&)> read;
        std::string why;
    };
    // Shared by the rows that spoil a text in different ways. A bad length and missing text bytes
    // both report the caller's label.
    const auto read_text = [](RecordStream& s) {
        std::string v;
        read_string(v, s, "column def title");
    };
    // A picture reports a bad length and unusable data under labels of its own, not under the
    // "data" passed here.
    const auto read_picture = [](RecordStream& s) {
        std::unique_ptr<reVarod> v;
        read_bitmap(v, s, "data");
    };
    const std::vector<Case> cases = {
        {"short cut",
         {0x01},
         [](RecordStream& s) {
             std::int16_t v;
             read_short(v, s, "a short");
         },
         "a short"},
        {"long cut",
         {0x01, 0x02, 0x03},
         [](RecordStream& s) {
             // Three of the four bytes are there; a partial value must be refused, not padded.
             std::int32_t v;
             read_long(v, s, "a long");
         },
         "a long"},
        {"double cut",
         {0, 0, 0, 0, 0, 0, 0},
         [](RecordStream& s) {
             double v;
             read_double(v, s, "a double");
         },
         "a double"},
        {"bool missing",
         {},
         [](RecordStream& s) {
             bool v;
             read_bool(v, s, "a bool");
         },
         "a bool"},
        {"font spec cut", Bytes(65, 0),
         [](RecordStream& s) {
             // 65 bytes are one short of a full spec.
             xpf_font_spec v;
             read_font_spec(v, s, "font spec");
         },
         "font spec"},
        {"text length cut", {0x01, 0x00}, read_text, "column def title"},
        {"text cut", {0x03, 0x00, 0x00, 0x00, 'a', 'b'}, read_text, "column def title"},
        {"negative text length", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, read_text, "column def title"},
        {"text length beyond the stream", {0xFF, 0xFF, 0xFF, 0x7F, 'a'}, read_text, "column def title"},
        {"negative picture length", {0xFE, 0xFF, 0xFF, 0xFF}, read_picture, "image data length"},
        {"picture length beyond the stream",
         {0x10, 0x00, 0x00, 0x00, 'B', 'M'},
         read_picture,
         "image data length"},
        {"picture that is no picture", {0x02, 0x00, 0x00, 0x00, 'n', 'o'}, read_picture, "load bitmap"},
        {"optional font cut",
         {0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00},
         [](RecordStream& s) {
             // Seven bytes hold the flag, the version and just one byte of the spec. The failure
             // therefore comes from the innermost read, and "font spec" is reported, not the
             // caller's "chunk font".
             std::unique_ptr<IOFontClass> v;
             read_optional_font(v, s, "chunk font");
         },
         "font spec"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRecordStream in(c.bytes);
        // The stream is built from the row alone, so one refused read can't affect the next row.
        EXPECT_EQ(io_failure([&] { c.read(in); }), c.why);
    }
}

TEST(RecordIoPrimitives, BitmapIsItsLengthAndTheBytesItWasLoadedFrom) {
    // A 1 x 1 picture without file header, 24 bits per pixel.
    const Bytes picture = {
        0x28, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x18,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x20, 0x30, 0x00,
    };
    // 0x2C is 44: a header of 40 bytes plus one row of pixels, whose 3 colour bytes are padded to
    // 4.
    Bytes record = {0x2C, 0x00, 0x00, 0x00};
    record.insert(record.end(), picture.begin(), picture.end());
    MemoryRecordStream in(record);
    std::unique_ptr<reVarod> bitmap;
    read_bitmap(bitmap, in, "data");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->PixelWidth(), 1);
    EXPECT_EQ(in.Remaining(), 0u);
    // The picture goes back byte for byte as it was loaded, after its length.
    EXPECT_EQ(written([&](RecordStream& s) { write_bitmap(bitmap.get(), s, "data"); }), record);

    // A bitmap object without a picture is an error when written, unlike a null pointer, which is
    // stored as length zero.
    const reVarod empty;
    MemoryRecordStream out;
    EXPECT_EQ(io_failure([&] { write_bitmap(&empty, out, "data"); }), "save bitmap");
    MemoryRecordStream full;
    // The 4 length bytes fit, which leaves 6 for the 44 bytes of the picture, so the data is what
    // fails.
    full.SetWriteCapacity(10);
    EXPECT_EQ(io_failure([&] { write_bitmap(bitmap.get(), full, "data"); }), "data");
    MemoryRecordStream tiny;
    // Two bytes don't even hold the length, so the label changes to that of the length.
    tiny.SetWriteCapacity(2);
    EXPECT_EQ(io_failure([&] { write_bitmap(bitmap.get(), tiny, "data"); }), "image data length");
}

TEST(RecordIoPrimitives, ShortWritesFailWithTheirLabel) {
    MemoryRecordStream out;
    // The short takes 2 of the 5 bytes. The 3 left can't hold the 4-byte length of the text, and
    // the long that follows doesn't fit either; it must report its own label and not repeat the
    // earlier one.
    out.SetWriteCapacity(5);
    write_short(std::int16_t{1}, out, "first");
    EXPECT_EQ(io_failure([&] { write_string("abc", out, "second"); }), "second");
    EXPECT_EQ(io_failure([&] { write_long(std::int32_t{1}, out, "third"); }), "third");
}

TEST(RecordIoFraming, SignatureIsComparedWithCase) {
    // Each letter once in the wrong case, then one character too few, one too many, and no text.
    const std::vector<std::string> wrong = {"5XZV", "5xzV", "5xZv", "5xZ", "5xZVV", ""};
    for (const auto& text : wrong) {
        SCOPED_TRACE(text);
        // The texts are stored correctly with their lengths, so only the comparison can refuse
        // them.
        MemoryRecordStream in(written([&](RecordStream& s) { write_string(text, s, "x"); }));
        EXPECT_EQ(io_failure([&] { read_signature(in); }), "file signature");
    }
    // With no bytes at all the label is the same as for a wrong signature.
    MemoryRecordStream empty;
    EXPECT_EQ(io_failure([&] { read_signature(empty); }), "file signature");
}

TEST(RecordIoFraming, OldFormatIsDetectedOnlyByItsExactHeader) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool is_4x;
    };
    // Each of the five header bytes is wrong once while the others match, and four right bytes on
    // their own are not enough.
    const std::vector<Case> cases = {
        {"empty", {}, false},
        {"four header bytes", {0x3A, 0x01, 0x01, 0x00}, false},
        {"byte 1 differs", {0x3B, 0x01, 0x01, 0x00, 0x00, 0x09}, false},
        {"byte 2 differs", {0x3A, 0x00, 0x01, 0x00, 0x00, 0x09}, false},
        {"byte 3 differs", {0x3A, 0x01, 0x02, 0x00, 0x00, 0x09}, false},
        {"byte 4 differs", {0x3A, 0x01, 0x01, 0x01, 0x00, 0x09}, false},
        {"byte 5 differs", {0x3A, 0x01, 0x01, 0x00, 0x80, 0x09}, false},
        {"current signature", {0x04, 0x00, 0x00, 0x00, 0x35, 0x78, 0x5A, 0x56}, false},
        {"old header", {0x3A, 0x01, 0x01, 0x00, 0x00, 0x09}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRecordStream in(c.bytes);
        EXPECT_EQ(is_4x_file(in), c.is_4x);
        // A match leaves the stream behind the five header bytes. Otherwise it must stand at 0
        // again, so that the caller can go on to read the current signature from the start.
        EXPECT_EQ(in.Position(), c.is_4x ? 5u : 0u);
    }
}

TEST(RecordIoFraming, ClassFrameRefusesWhatIsNotItsFrame) {
    // Builds a frame with nothing between name and closing bracket, and lets a row choose a wrong
    // bracket or name.
    const auto frame = [](char open, const std::string& name, char close) {
        return written([&](RecordStream& s) {
            write_byte(open, s, "x");
            write_string(name, s, "x");
            write_byte(close, s, "x");
        });
    };
    struct Case {
        const char* name;
        Bytes bytes;
        std::string why;
    };
    // Wrong bytes and missing bytes have different labels: a wrong opening bracket is named as
    // such, while a stream that ends before it reports the class name that was asked for. The
    // class name is compared with case.
    const std::vector<Case> cases = {
        {"good", frame('[', "StmtOpts", ']'), "<no exception>"},
        {"no bracket", frame('(', "StmtOpts", ']'), "class prefix '['"},
        {"other class", frame('[', "stmtOpts", ']'), "class prefix class name"},
        {"no closing bracket", frame('[', "StmtOpts", ')'), "class suffix ']'"},
        {"cut before the bracket", {}, "StmtOpts"},
        {"cut in the name", {'[', 0x08, 0x00, 0x00, 0x00, 'S'}, "class name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRecordStream in(c.bytes);
        EXPECT_EQ(io_failure([&] {
                      read_class_prefix(in, "StmtOpts");
                      // Reached only when the prefix was accepted, so the first two bad rows and
                      // the cut ones fail before it.
                      read_class_suffix(in, "closing label");
                  }),
                  c.why);
    }
    Bytes cut = frame('[', "StmtOpts", ']');
    // Takes away only the closing bracket. Missing, it gives the caller's label, whereas the wrong
    // bracket in the table gives "class suffix ']'".
    cut.pop_back();
    MemoryRecordStream in(cut);
    // Stands outside io_failure because it has to succeed; an exception here would fail the test.
    read_class_prefix(in, "StmtOpts");
    EXPECT_EQ(io_failure([&] { read_class_suffix(in, "closing label"); }), "closing label");
}

} // namespace
