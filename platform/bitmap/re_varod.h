#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

class QPainter;
class QRect;
class QWidget;

// The picture of an image instruction. It loads itself from the bytes a design file stores (a BMP
// file image, a PNG, or a device-independent bitmap without its file header) and keeps those bytes,
// so that saving hands back exactly what was loaded and a stored picture is written back byte for
// byte. A picture made any other way (from an image, or cut out of another picture) saves as BMP.
class reVarod {
public:
    // The largest picture taken: more than a printed page needs at the printer's resolution, and
    // little enough that a small design cannot make the reader take hundreds of megabytes.
    static constexpr int kMaxPictureSide = 10000;
    static constexpr std::int64_t kMaxPicturePixels = 50'000'000;

    reVarod() = default;
    reVarod(const reVarod&) = default;
    reVarod& operator=(const reVarod&) = default;
    virtual ~reVarod() = default;

    // False, leaving the object as it was, when the bytes are not a picture of a known kind, or a
    // picture larger than kMaxPictureSide on a side or kMaxPicturePixels in all, or a bitmap whose
    // header claims rows its bytes do not hold. The header is read first: a refused picture is
    // never decoded.
    bool LoadBitmapMemory(std::vector<std::uint8_t> bytes);
    bool LoadBitmapMemory(const std::uint8_t* data, std::size_t size);
    // The bytes of a picture file; false when it cannot be read or is not a picture.
    bool LoadBitmapFile(const std::string& path);

    // The picture's stored bytes; false when the object holds no picture.
    bool SaveBitmapMemory(std::vector<std::uint8_t>& bytes) const;

    // Takes a picture made in memory; it has no stored bytes and saves as BMP.
    void SetImage(const QImage& image);

    bool IsEmpty() const { return m_image.isNull(); }
    const QImage& Image() const { return m_image; }
    int PixelWidth() const { return m_image.width(); }
    int PixelHeight() const { return m_image.height(); }
    // Paints the picture scaled into `rect` of `painter`, pixel by pixel without smoothing.
    void PaintDC(QPainter& painter, const QRect& rect) const;
    // The bytes the picture was loaded from (empty for a picture made in memory).
    const std::vector<std::uint8_t>& StoredData() const { return m_stored; }

    // A new picture of the pixels in [left, right) x [top, bottom), clipped to this picture.
    std::unique_ptr<reVarod> CopyBitmapRect(int left, int top, int right, int bottom) const;

    // The picture file chooser: lets the user pick a BMP, PNG or DIB file, starting in the folder of
    // `path` (the working folder when it names none). True with the chosen file's full path in
    // `path`; false, leaving `path` as it was, when the user cancelled. It runs through the program's
    // choosers (platform/core/chooser.h), whose window stands over the main window, `window`'s too.
    static bool DlgFileOpen(QWidget* window, std::string& path);

private:
    QImage m_image;
    std::vector<std::uint8_t> m_stored;
};
