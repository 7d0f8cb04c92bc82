#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bitmap/re_varod.h"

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

} // namespace
