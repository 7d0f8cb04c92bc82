#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap/re_varod.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (its header ships with clang, not with g++).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 2 x 1 picture, 24 bits per pixel: red, then blue (rows padded to 4 bytes).
const Bytes kInfoAndPixels = {
    0x28, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // header size, width, height
    0x01, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, // planes, bits, compression, size
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // resolution, colours used
    0x00, 0x00, 0x00, 0x00,                                                 // colours important
    0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,                         // pixels
};

// The same picture as a BMP file: the 14-byte file header ("BM", file size, reserved, offset of the
// pixels), then the info header and pixels.
Bytes bmp_file() {
    const std::uint8_t fileHeader[] = {'B',  'M',  0x3E, 0x00, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00};
    // Sized once and filled by copying: appending to a vector that is exactly full makes an optimising
    // g++ 12 warn (falsely) that the copy writes past the old storage.
    Bytes file(sizeof fileHeader + kInfoAndPixels.size());
    const auto pixelsAt = std::copy(std::begin(fileHeader), std::end(fileHeader), file.begin());
    std::copy(kInfoAndPixels.begin(), kInfoAndPixels.end(), pixelsAt);
    return file;
}

Bytes png_file() {
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(encoded.begin(), encoded.end());
}

TEST(Bitmap, StoredPicturesLoadAndSaveBackByteForByte) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"BMP file", bmp_file()},
        {"bitmap without file header", kInfoAndPixels},
        {"PNG", png_file()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reVarod picture;
        ASSERT_TRUE(picture.LoadBitmapMemory(c.bytes));
        EXPECT_EQ(picture.PixelWidth(), 2);
        EXPECT_EQ(picture.PixelHeight(), 1);
        EXPECT_EQ(picture.Image().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(picture.Image().pixel(1, 0) & 0xFFFFFF, 0x0000FFu);
        Bytes saved;
        ASSERT_TRUE(picture.SaveBitmapMemory(saved));
        EXPECT_EQ(saved, c.bytes);
        const reVarod copy = picture;
        Bytes copied;
        ASSERT_TRUE(copy.SaveBitmapMemory(copied));
        EXPECT_EQ(copied, c.bytes);
    }
}

TEST(Bitmap, WhatIsNotAPictureIsRefusedAndChangesNothing) {
    Bytes cut_header(kInfoAndPixels.begin(), kInfoAndPixels.begin() + 20);
    Bytes huge_palette = kInfoAndPixels;
    huge_palette[14] = 8;    // 8 bits per pixel ...
    huge_palette[32] = 0xFF; // ... and more colours than any table holds
    huge_palette[35] = 0x7F;
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"cut info header", cut_header},
        {"impossible colour table", huge_palette},
        {"BMP magic and nothing else", {'B', 'M', 0, 0}},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
    };
    reVarod picture;
    ASSERT_TRUE(picture.LoadBitmapMemory(bmp_file()));
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(picture.LoadBitmapMemory(bytes));
        Bytes saved;
        ASSERT_TRUE(picture.SaveBitmapMemory(saved));
        EXPECT_EQ(saved, bmp_file());
    }
    reVarod empty;
    Bytes saved;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.SaveBitmapMemory(saved));
}

TEST(Bitmap, PictureMadeInMemorySavesAsBmp) {
    reVarod picture;
    ASSERT_TRUE(picture.LoadBitmapMemory(png_file()));
    const auto right = picture.CopyBitmapRect(1, 0, 2, 1);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->PixelWidth(), 1);
    EXPECT_EQ(right->PixelHeight(), 1);
    Bytes saved;
    ASSERT_TRUE(right->SaveBitmapMemory(saved));
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[0], 'B');
    EXPECT_EQ(saved[1], 'M');
    reVarod back;
    ASSERT_TRUE(back.LoadBitmapMemory(saved));
    EXPECT_EQ(back.Image().pixel(0, 0) & 0xFFFFFF, 0x0000FFu);

    const auto outside = picture.CopyBitmapRect(5, 5, 9, 9);
    EXPECT_TRUE(outside->IsEmpty());
}

// A BMP file of `width` x `height` pixels, 24 bits each, whose file holds `pixelBytes` bytes of
// pixels (whatever the header claims).
Bytes claimed_bmp(std::int32_t width, std::int32_t height, std::size_t pixelBytes) {
    Bytes file(14 + 40 + pixelBytes, 0);
    const auto put32 = [&file](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 14 + 40);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    file[26] = 1;  // planes
    file[28] = 24; // bits per pixel; compression 0
    return file;
}

Bytes without_file_header(const Bytes& file) {
    return Bytes(file.begin() + 14, file.end());
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

// A PNG whose header claims `width` x `height` grey pixels, followed by a chunk of image data that
// holds nothing: enough for a reader to learn the size from the header.
Bytes claimed_png(std::uint32_t width, std::uint32_t height) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto chunk = [&file](const char* type, const Bytes& body) {
        const auto put32 = [&file](std::uint32_t v) {
            for (int i = 3; i >= 0; --i) {
                file.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
            }
        };
        put32(static_cast<std::uint32_t>(body.size()));
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), body.begin(), body.end());
        file.insert(file.end(), typed.begin(), typed.end());
        put32(crc32(typed.data(), typed.size()));
    };
    Bytes header(13, 0);
    for (int i = 0; i < 4; ++i) {
        header[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(width >> (8 * (3 - i)));
        header[static_cast<std::size_t>(i) + 4] = static_cast<std::uint8_t>(height >> (8 * (3 - i)));
    }
    header[8] = 8; // bit depth; colour type 0 (grey), no interlace
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    chunk("IEND", {});
    return file;
}

// Pictures are measured from their headers before anything is decoded: beyond 10,000 pixels on a
// side or 50 million in all, or an uncompressed bitmap whose header claims rows its bytes do not
// hold, is refused.
TEST(Bitmap, PicturesBeyondTheBoundsAreRefusedFromTheirHeaders) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool loads;
    };
    // 8000 x 4000 at 24 bits: rows of 24,000 bytes, 96 million bytes the file would need.
    const Case cases[] = {
        {"BMP whose rows are all there", claimed_bmp(3, 2, 24), true},
        {"BMP claiming 8000 x 4000 in 226 bytes of pixels", claimed_bmp(8000, 4000, 226), false},
        {"BMP one row short", claimed_bmp(3, 2, 12), false},
        {"BMP stored top-down, rows all there", claimed_bmp(3, -2, 24), true},
        {"BMP 10001 pixels wide, rows all there", claimed_bmp(10001, 1, 30004), false},
        {"BMP 10000 pixels wide, rows all there", claimed_bmp(10000, 1, 30000), true},
        {"header-less bitmap claiming 8000 x 4000", without_file_header(claimed_bmp(8000, 4000, 226)), false},
        {"PNG claiming 10001 x 1", claimed_png(10001, 1), false},
        {"PNG claiming 8000 x 8000 (64 million pixels)", claimed_png(8000, 8000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reVarod picture;
        EXPECT_EQ(picture.LoadBitmapMemory(c.bytes), c.loads);
        EXPECT_EQ(picture.IsEmpty(), !c.loads);
    }
}

#if defined(__SANITIZE_ADDRESS__)
std::atomic<std::size_t> g_largestAllocation{0};
std::atomic<bool> g_measuring{false};

void note_allocation(const volatile void*, std::size_t size) {
    if (g_measuring) {
        std::size_t seen = g_largestAllocation;
        while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {
        }
    }
}
void note_free(const volatile void*) {}

// The sanitizer build reports every allocation: a 280-byte picture that claims 8000 x 4000 pixels
// is refused without the reader taking more than a few kilobytes at once.
TEST(Bitmap, APictureClaimingMillionsOfPixelsIsRefusedWithoutAllocatingThem) {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(note_allocation, note_free) != 0;
    ASSERT_TRUE(installed);
    // The hook sees allocations at all: a 2 MiB block is noticed.
    g_largestAllocation = 0;
    g_measuring = true;
    auto probe = std::make_unique<std::uint8_t[]>(std::size_t{2} << 20);
    g_measuring = false;
    ASSERT_GE(g_largestAllocation.load(), std::size_t{2} << 20);
    probe.reset();

    const Bytes claim = claimed_bmp(8000, 4000, 226);
    ASSERT_EQ(claim.size(), 280u);
    g_largestAllocation = 0;
    g_measuring = true;
    reVarod picture;
    const bool loaded = picture.LoadBitmapMemory(claim);
    g_measuring = false;
    EXPECT_FALSE(loaded);
    EXPECT_LT(g_largestAllocation.load(), std::size_t{1} << 20);
}
#endif

} // namespace
