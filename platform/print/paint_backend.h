#pragma once

#include "platform/print/print_backend.h"
#include "platform/print/recording_backend.h"

#include <QList>
#include <QPainter>
#include <QPointF>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace platform::print {

// Draws pages with QPainter on a paged device (a PDF file or a Qt printer). Text is measured and drawn
// with the fonts loaded from their files (FontFileMetrics); positions are thousandths of an inch from
// the paper's corner plus the margin. Needs a QGuiApplication.
class PaintBackend : public PrintBackend {
public:
    ~PaintBackend() override;
    FontMetrics& metrics() override { return m_metrics; }
    void beginPage(const PageInfo& page) override;
    void endPage() override {}
    void line(const PlacedLine& line) override;
    void skip(int, int) override {}
    void bitmap(const QImage& image, int left, int top, int right, int bottom) override;
    bool finish() override;

protected:
    // `device` must outlive the backend's painting; `dotsPerInch` is its resolution.
    PaintBackend(QPagedPaintDevice* device, int dotsPerInch);
    void setDevice(QPagedPaintDevice* device, int dotsPerInch);
    bool pagesDrawn() const { return m_pages > 0; }

private:
    // A registry font ready to draw pre-shaped: the drawing font's glyph engine at the device's pixel
    // size, and each 8-bit character's glyph and advance in device dots.
    struct GlyphFont;
    double y(int room) const; // device y of a room value on the current page
    double x(int position) const;
    GlyphFont& glyphFont(short font);
    // Appends the glyphs of `text`, its first glyph's origin at (x, baseline).
    static void appendGlyphs(const GlyphFont& g, std::string_view text, double x, double baseline,
                             QList<quint32>& indexes, QList<QPointF>& positions);
    void drawGlyphs(const GlyphFont& g, const QList<quint32>& indexes, const QList<QPointF>& positions);

    QPagedPaintDevice* m_device = nullptr;
    double m_scale = 1; // device dots per thousandth of an inch
    FontFileMetrics m_metrics;
    QPainter m_painter;
    PageInfo m_page;
    int m_pages = 0;
    std::unordered_map<short, std::unique_ptr<GlyphFont>> m_glyphFonts;

    bool m_failed = false;
};

// A PDF file at 1000 dots per inch.
class PdfBackend final : public PaintBackend {
public:
    explicit PdfBackend(const std::string& path, const std::string& title = {});
    ~PdfBackend() override;
    bool finish() override;
    std::string outputPath() const override { return pagesDrawn() ? m_path : std::string(); }

private:
    std::unique_ptr<QPdfWriter> m_writer;
    std::string m_path;
};

// A Qt printer (a real printer, or the printer's own PDF output when it has a file name).
class QtPrinterBackend final : public PaintBackend {
public:
    // Prints on `printer`, which must outlive the backend.
    explicit QtPrinterBackend(QPrinter& printer);
};

// Keeps the job as events and shows it in a print preview window when the job ends; the window can
// print it. Interactive runs only.
class PreviewBackend final : public PrintBackend {
public:
    explicit PreviewBackend(std::string title);
    FontMetrics& metrics() override { return m_recording.metrics(); }
    void beginPage(const PageInfo& page) override { m_recording.beginPage(page); }
    void endPage() override { m_recording.endPage(); }
    void line(const PlacedLine& line) override { m_recording.line(line); }
    void skip(int top, int height) override { m_recording.skip(top, height); }
    void bitmap(const QImage& image, int left, int top, int right, int bottom) override {
        m_recording.bitmap(image, left, top, right, bottom);
    }
    bool finish() override;

private:
    RecordingBackend m_recording;
    std::string m_title;
};

} // namespace platform::print
