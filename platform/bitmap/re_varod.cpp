/*
 * Loads, crops, paints and saves bitmap and PNG pictures. A load goes through decode, which picks
 * the format from the leading bytes and checks the claimed dimensions before Qt builds the pixels.
 * The object holds the decoded image beside the bytes it came from, so a save returns those bytes
 * unchanged; SetImage drops them, and later saves encode a BMP instead. A load that fails leaves
 * the held picture as it was.
 */
#include "platform/bitmap/re_varod.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/core/chooser.h"

namespace {

std::uint32_t get_u32(const std::uint8_t* p) {
    // Little-endian whatever the host, with no alignment needed. The top byte is widened first
    // because a value such as 255 shifted left by 24 does not fit in an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

std::uint16_t get_u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void put_u32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

bool starts_with(const std::uint8_t* data, std::size_t size, const char* magic, std::size_t n) {
    // The size is tested first so that memcmp does not read past the end of short data.
    return size >= n && std::memcmp(data, magic, n) == 0;
}

// Where the pixels of a header-less bitmap begin: after its info header, its colour table and, for
// the 40-byte header with bit-field compression, its colour masks. Nothing when the header does not
// describe a bitmap that fits in `size` bytes.
std::optional<std::size_t> dib_pixel_offset(const std::uint8_t* data, std::size_t size) {
    if (size < 12) {
        return std::nullopt;
    }
    const std::uint32_t header = get_u32(data);
    std::size_t offset = 0;
    if (header == 12) {
        const std::uint16_t bits = get_u16(data + 10);
        // This header has 3-byte colour entries: 8 bits per pixel gives 12 + 256 * 3 = 780. Above
        // 8 bits there is no table.
        offset = 12 + (bits <= 8 ? (std::size_t{1} << bits) * 3 : 0);
    } else if (header == 40 || header == 108 || header == 124) {
        if (size < 40) {
            return std::nullopt;
        }
        const std::uint16_t bits = get_u16(data + 14);
        const std::uint32_t compression = get_u32(data + 16);
        const std::uint32_t used = get_u32(data + 32);
        // A count of 0 means the full table for the depth: 4 bits give 16 colours of 4 bytes, so
        // the 40-byte header's pixels start at 40 + 64 = 104.
        std::size_t colours = used != 0 ? used : (bits <= 8 ? std::size_t{1} << bits : 0);
        if (colours > 256) {
            return std::nullopt;
        }
        offset = header + colours * 4;
        // Three or four 4-byte masks follow the 40-byte header; the longer headers contain their
        // masks, so nothing is added for them.
        if (header == 40 && compression == 3) {
            offset += 12;
        } else if (header == 40 && compression == 6) {
            offset += 16;
        }
    } else {
        return std::nullopt;
    }
    // An offset equal to the size passes here, but for uncompressed pixels bmp_rows_fit then
    // refuses the picture, as no bytes are left for its rows.
    if (offset > size) {
        return std::nullopt;
    }
    return offset;
}

// Whether the rows an uncompressed BMP file's header promises lie inside its bytes. A header that
// claims more pixels than the file holds would have the reader make the whole image first; such a
// picture is refused. Compressed pixels (run lengths) cannot be measured here and are left to the
// pixel bound.
bool bmp_rows_fit(const std::uint8_t* file, std::size_t size) {
    // The info header starts after the 14-byte file header; 16 more bytes cover the fields of the
    // 12-byte form read below.
    if (size < 14 + 16) {
        return false;
    }
    const std::uint8_t* info = file + 14;
    const std::uint32_t header = get_u32(info);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    if (header == 12) {
        width = get_u16(info + 4);
        height = get_u16(info + 6);
        bits = get_u16(info + 10);
    } else {
        if (size < 14 + 40) {
            return false;
        }
        width = static_cast<std::int32_t>(get_u32(info + 4));
        height = static_cast<std::int32_t>(get_u32(info + 8));
        bits = get_u16(info + 14);
        compression = get_u32(info + 16);
    }
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (!uncompressed) {
        return true;
    }
    // A zero in any of these would bring the promised size down to nothing and let the header pass
    // the comparison below.
    if (width <= 0 || height == 0 || bits == 0 || bits > 32) {
        return false;
    }
    // A negative height marks rows stored top down; the count is its absolute value, taken in 64
    // bits so that even the lowest 32-bit value can be negated.
    const std::int64_t rows = height < 0 ? -height : height;
    // Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, which round up to
    // 8 units, or 32 bytes.
    const std::int64_t stride = (width * bits + 31) / 32 * 4;
    const std::int64_t pixels = get_u32(file + 10);
    return pixels + stride * rows <= static_cast<std::int64_t>(size);
}

// Reads a picture of `format` after its header has shown that it stays within the pixel bound;
// a null image otherwise.
QImage read_bounded(const std::uint8_t* data, std::size_t size, const char* format) {
    // Wraps the caller's memory without copying, so the data must stay alive until the reader has
    // finished.
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return {};
    }
    QImageReader reader(&buffer, format);
    // A bitmap stored top down tells its height as a negative number.
    const QSize claimed = reader.size();
    // An unreadable header gives a size of -1 by -1. The height is turned into 1 below, but the
    // width stays negative and is refused.
    const std::int64_t width = claimed.width();
    const std::int64_t height =
        claimed.height() < 0 ? -static_cast<std::int64_t>(claimed.height()) : claimed.height();
    if (width <= 0 || height <= 0 || width > reVarod::kMaxPictureSide || height > reVarod::kMaxPictureSide ||
        width * height > reVarod::kMaxPicturePixels) {
        return {};
    }
    return reader.read();
}

// Decodes the kinds a design may store; anything else is refused rather than handed to whatever
// image readers happen to be installed.
QImage decode(const std::uint8_t* data, std::size_t size) {
    // The two signatures are tried first; a header-less bitmap has none and is recognised only by
    // its header length, so it comes last.
    if (starts_with(data, size, "BM", 2)) {
        return bmp_rows_fit(data, size) ? read_bounded(data, size, "BMP") : QImage();
    }
    if (starts_with(data, size, "\x89PNG\r\n\x1a\n", 8)) {
        return read_bounded(data, size, "PNG");
    }
    if (const auto offset = dib_pixel_offset(data, size)) {
        // Puts a file header in front so the BMP reader accepts the data: the letters, the total
        // length and the pixel offset from the start of the file. A 24-bit picture with a 40-byte
        // header and no colour table gets 14 + 40 = 54. The fields not set stay 0.
        std::vector<std::uint8_t> file(14 + size);
        file[0] = 'B';
        file[1] = 'M';
        put_u32(file.data() + 2, static_cast<std::uint32_t>(file.size()));
        put_u32(file.data() + 10, static_cast<std::uint32_t>(14 + *offset));
        std::memcpy(file.data() + 14, data, size);
        return bmp_rows_fit(file.data(), file.size()) ? read_bounded(file.data(), file.size(), "BMP")
                                                      : QImage();
    }
    return {};
}

} // namespace

bool reVarod::LoadBitmapMemory(std::vector<std::uint8_t> bytes) {
    // The 14 bytes held back are for the file header that decode may add, so the total still fits
    // a signed 32-bit size.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX) - 14) {
        return false;
    }
    QImage image = decode(bytes.data(), bytes.size());
    if (image.isNull()) {
        return false;
    }
    // Both members change only after decoding has succeeded, and the bytes are moved last because
    // decode reads from them.
    m_image = std::move(image);
    m_stored = std::move(bytes);
    return true;
}

bool reVarod::LoadBitmapMemory(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) {
        return false;
    }
    // Copies the caller's memory, which need not outlive the call; a size of 0 gives an empty
    // vector, which the other overload refuses.
    return LoadBitmapMemory(std::vector<std::uint8_t>(data, data + size));
}

bool reVarod::LoadBitmapFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    return LoadBitmapMemory(std::vector<std::uint8_t>(data, data + bytes.size()));
}

bool reVarod::SaveBitmapMemory(std::vector<std::uint8_t>& bytes) const {
    if (m_image.isNull()) {
        return false;
    }
    // Returning the original bytes avoids encoding again, so a picture loaded as PNG is saved as
    // PNG. The output vector is left alone when the save fails.
    if (!m_stored.empty()) {
        bytes = m_stored;
        return true;
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly) || !m_image.save(&buffer, "BMP")) {
        return false;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(encoded.constData());
    bytes.assign(data, data + encoded.size());
    return true;
}

void reVarod::SetImage(const QImage& image) {
    m_image = image;
    // Otherwise SaveBitmapMemory would return the bytes of the previous picture.
    m_stored.clear();
}

std::unique_ptr<reVarod> reVarod::CopyBitmapRect(int left, int top, int right, int bottom) const {
    // Right and bottom are exclusive, while a QRect made from two points includes both, hence the
    // -1: left 2 and right 5 take columns 2 to 4. Parts outside the image are clipped; if nothing
    // remains, the caller gets an object without a picture, not a null pointer.
    const QRect wanted = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(m_image.rect());
    auto copy = std::make_unique<reVarod>();
    if (!wanted.isEmpty()) {
        copy->SetImage(m_image.copy(wanted));
    }
    return copy;
}

void reVarod::PaintDC(QPainter& painter, const QRect& rect) const {
    if (m_image.isNull() || rect.isEmpty()) {
        return;
    }
    // The image is stretched to fill the rectangle with smoothing off, so scaling does not blend
    // neighbouring pixels; save and restore keep that setting from reaching the caller's later
    // drawing.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect, m_image);
    painter.restore();
}

bool reVarod::DlgFileOpen(QWidget* /*window*/, std::string& path) {
    platform::ChooserRequest request;
    request.kind = platform::ChooserKind::OpenFile;
    request.title = "Open Image";
    // The incoming path supplies only the starting folder; it is overwritten only once a file has
    // been chosen.
    request.folder = std::filesystem::path(path).parent_path().string();
    request.extension = "BMP;PNG;DIB";
    request.description = "Pictures";
    const platform::ChooserAnswer answer = platform::runChooser(request);
    if (!answer.chosen() || answer.name.empty()) {
        return false;
    }
    path = answer.path();
    return true;
}
