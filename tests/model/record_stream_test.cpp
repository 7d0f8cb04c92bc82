/*
 * Runs the record functions against real files, first over a stdio FILE and then over a
 * SharedFile: bytes are written, compared on disk and read back through a second stream.
 * Remaining() is followed between calls to show how much was consumed. A read that needs more than
 * is left must throw ZVIOException with the label its caller passed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/record_io.h"
#include "model/record_stream.h"
#include "platform/core/shared_file.h"
#include "tests/support/temp_company.h"

namespace {

TEST(FileRecordStream, WritesReadsAndReportsWhatIsLeft) {
    testsupport::TempDir dir;
    const std::string path = dir.file("stream.bin");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        FileRecordStream out(f);
        write_signature(out);
        write_short(std::int16_t{7}, out, "seven");
        // Closing flushes stdio's buffer; without it the bytes might not be in the file when
        // readBytes opens it.
        std::fclose(f);
    }
    // Length 4, the text "5xZV", then 7 as a little-endian short: 4 + 4 + 2 = 10 bytes. The size
    // is given because the text holds zero bytes, and the literal is split so that the 5 does not
    // join the hex escape before it.
    EXPECT_EQ(testsupport::readBytes(path), std::string("\x04\x00\x00\x00"
                                                        "5xZV\x07\x00",
                                                        10));

    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    FileRecordStream in(f);
    EXPECT_FALSE(is_4x_file(in));
    // Still 10: the format check leaves the position at the start, so read_signature can follow
    // it.
    EXPECT_EQ(in.Remaining(), 10u);
    read_signature(in);
    EXPECT_EQ(in.Remaining(), 2u);
    std::int32_t too_long = 0;
    try {
        // A long takes four bytes and two are left.
        read_long(too_long, in, "a long");
        ADD_FAILURE() << "read past the end";
    } catch (const ZVIOException& e) {
        EXPECT_EQ(e.why(), "a long");
    }
    EXPECT_TRUE(in.Rewind());
    EXPECT_EQ(in.Remaining(), 10u);
    std::fclose(f);
}

TEST(FileRecordStream, StringLengthBeyondTheFileIsRefusedBeforeReading) {
    testsupport::TempDir dir;
    const std::string path = dir.file("cut.bin");
    // The little-endian length 0x40000000 is 1 GiB, with three bytes of text behind it.
    testsupport::writeBytes(path, std::string("\x00\x00\x00\x40"
                                              "abc",
                                              7));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    FileRecordStream in(f);
    std::string text;
    try {
        read_string(text, in, "column def title");
        ADD_FAILURE() << "a 1 GiB length was accepted";
    } catch (const ZVIOException& e) {
        EXPECT_EQ(e.why(), "column def title");
    }
    std::fclose(f);
}

TEST(SharedFileRecordStream, RecordsGoThroughTheSharedFileAccess) {
    testsupport::TempDir dir;
    const std::string path = dir.file("shared.bin");
    {
        auto file = platform::SharedFile::openWrite(path);
        ASSERT_TRUE(file.has_value());
        SharedFileRecordStream out(*file);
        write_signature(out);
        write_string("Cash", out, "text");
    }
    // Signature and text are each a 4-byte length and 4 characters, 16 bytes in all. The block has
    // destroyed the file object by now, so the write access is over.
    EXPECT_EQ(testsupport::readBytes(path), std::string("\x04\x00\x00\x00"
                                                        "5xZV\x04\x00\x00\x00"
                                                        "Cash",
                                                        16));

    auto file = platform::SharedFile::openRead(path);
    ASSERT_TRUE(file.has_value());
    SharedFileRecordStream in(*file);
    EXPECT_FALSE(is_4x_file(in));
    EXPECT_EQ(in.Remaining(), 16u);
    read_signature(in);
    std::string text;
    read_string(text, in, "text");
    EXPECT_EQ(text, "Cash");
    EXPECT_EQ(in.Remaining(), 0u);
    std::int16_t more = 0;
    try {
        read_short(more, in, "more");
        ADD_FAILURE() << "read past the end";
    } catch (const ZVIOException& e) {
        EXPECT_EQ(e.why(), "more");
    }
}

} // namespace
