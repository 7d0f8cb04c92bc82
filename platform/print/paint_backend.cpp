/*
 * Turns placed lines and bitmaps into QPainter calls, converting thousandths of an inch to device
 * dots through one scale. The first beginPage opens the painter and later ones start new pages;
 * line and bitmap draw only while it is active, and finish closes it. A failure to open a page or
 * close the painter sets a flag that stays set, stops later drawing and makes finish return false.
 * The PDF and printer classes supply the device and its resolution, while the preview records the
 * job and replays it through the printer class whenever the dialog asks for a painting.
 */
#include "platform/print/paint_backend.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPen>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRawFont>

#include <algorithm>
#include <vector>

namespace platform::print {

namespace {

constexpr int kPdfDotsPerInch = 1000;
constexpr int kRuleWidth = 10;        // thousandths of an inch
constexpr int kTopRuleOffset = 8;     // below the top of the band
constexpr int kSingleRuleOffset = 10; // above the bottom of the band
constexpr int kDoubleRuleGap = 16;

// Red sits in the low byte, the reverse of Qt's usual order: 0x0000FF is pure red.
QColor colour_of(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// QPageSize wants the portrait shape and the orientation turns it, so a landscape page of 11000 by
// 8500 is passed as 8.5 by 11 inches. Margins are zero because x() and y() add the page's own
// margin.
QPageLayout layout_for(const PageInfo& page) {
    const int portraitWidth = page.landscape ? page.paperHeight : page.paperWidth;
    const int portraitHeight = page.landscape ? page.paperWidth : page.paperHeight;
    const QPageSize size(QSizeF(portraitWidth / 1000.0, portraitHeight / 1000.0), QPageSize::Inch, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

struct PaintBackend::GlyphFont {
    // Made from the QFont that measured the text: QPainter's PDF engine embeds its subset as a font.
    // (A raw font loaded from the file itself would be drawn as paths.)
    QRawFont raw;
    std::array<quint32, 256> glyph{};
    std::array<double, 256> advance{};
    bool decorated = false; // underline or strike-out: drawn one field at a time
    std::uint32_t colour = 0;
};

PaintBackend::PaintBackend(QPagedPaintDevice* device, int dotsPerInch) {
    setDevice(device, dotsPerInch);
}

void PaintBackend::setDevice(QPagedPaintDevice* device, int dotsPerInch) {
    m_device = device;
    m_scale = dotsPerInch / 1000.0;
}

PaintBackend::~PaintBackend() {
    if (m_painter.isActive()) {
        m_painter.end();
    }
}

double PaintBackend::x(int position) const {
    return (m_page.margin + position) * m_scale;
}

// Room is the height left above the bottom of the printable area, so it shrinks down the page
// while device y grows. With a margin of 250 and a printable height of 10500, room 10500 maps to
// 250 thousandths and room 0 to 10750.
double PaintBackend::y(int room) const {
    return (m_page.margin + m_page.printableHeight - room) * m_scale;
}

void PaintBackend::beginPage(const PageInfo& page) {
    if (m_failed || m_device == nullptr ||
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        m_failed = true; // painting text needs a GUI application
        return;
    }
    m_page = page;
    // The layout must be set before begin() or newPage(), because it governs the page started
    // next, not one already open.
    m_device->setPageLayout(layout_for(page));
    if (m_pages == 0) {
        if (!m_painter.begin(m_device)) {
            m_failed = true;
            return;
        }
    } else if (!m_device->newPage()) {
        m_failed = true;
        return;
    }
    ++m_pages;
}

// Builds the tables on first use and caches them by font number. Each entry is held by pointer, so
// the references that line() keeps stay valid when the map grows.
PaintBackend::GlyphFont& PaintBackend::glyphFont(short font) {
    auto it = m_glyphFonts.find(font);
    if (it != m_glyphFonts.end()) {
        return *it->second;
    }
    auto g = std::make_unique<GlyphFont>();
    const FontFace& f = font_face(font);
    g->decorated = f.underline || f.strikeOut;
    g->colour = f.colour;
    g->raw = QRawFont::fromFont(m_metrics.qfont(font));
    // A point is 1/72 inch, so 12 points at 1000 dots per inch become about 166.7 pixels.
    if (g->raw.isValid()) {
        // Point sizes are physical: pixels of this device.
        g->raw.setPixelSize(f.pointSize * m_scale * 1000.0 / 72.0);
        for (int c = 0; c < 256; ++c) {
            // Each byte is converted from code page 1252 on its own, so the tables are indexed by
            // the stored byte. A byte without a glyph keeps index 0 and advance 0.
            const auto indexes =
                g->raw.glyphIndexesForString(qstring_from_cp1252(std::string(1, static_cast<char>(c))));
            if (indexes.isEmpty()) {
                continue;
            }
            const auto advances = g->raw.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
            g->glyph[static_cast<std::size_t>(c)] = indexes.front();
            g->advance[static_cast<std::size_t>(c)] = advances.isEmpty() ? 0 : advances.front().x();
        }
    }
    return *m_glyphFonts.emplace(font, std::move(g)).first->second;
}

void PaintBackend::appendGlyphs(const GlyphFont& g, std::string_view text, double x, double baseline,
                                QList<quint32>& indexes, QList<QPointF>& positions) {
    for (char ch : text) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could give a negative
        // table index.
        const auto c = static_cast<unsigned char>(ch);
        indexes.append(g.glyph[c]);
        positions.append(QPointF(x, baseline));
        x += g.advance[c];
    }
}

void PaintBackend::drawGlyphs(const GlyphFont& g, const QList<quint32>& indexes,
                              const QList<QPointF>& positions) {
    if (indexes.isEmpty()) {
        return;
    }
    QGlyphRun run;
    run.setRawFont(g.raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    m_painter.setPen(colour_of(g.colour));
    m_painter.drawGlyphRun(QPointF(0, 0), run);
}

void PaintBackend::line(const PlacedLine& line) {
    if (m_failed || !m_painter.isActive()) {
        return;
    }
    // The text first: the glyphs of the line's fields are laid out from the per-character tables, not
    // shaped again (8-bit text is neither kerned nor ligated), and drawn as one run per font.
    struct Pending {
        GlyphFont* font = nullptr;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    std::vector<Pending> runs;
    for (const auto& p : line.fields) {
        if (p.field.text.empty()) {
            continue;
        }
        GlyphFont& g = glyphFont(p.field.font);
        // Subtracting the ascent from the room moves down the page, from the top of the line to
        // the text's baseline.
        const double baseline = y(line.top - p.ascent);
        if (!g.raw.isValid() || g.decorated) {
            // No glyph engine to pre-shape with, or lines under or through the text that must span
            // this field alone.
            m_painter.setFont(m_metrics.qfont(p.field.font));
            m_painter.setPen(colour_of(g.colour));
            m_painter.drawText(QPointF(x(p.textX), baseline), qstring_from_cp1252(p.field.text));
            continue;
        }
        // Fields sharing a font join one run even when other fonts come between them, since each
        // glyph carries its own position.
        auto run = std::find_if(runs.begin(), runs.end(), [&](const Pending& r) { return r.font == &g; });
        if (run == runs.end()) {
            runs.push_back({&g, {}, {}});
            run = runs.end() - 1;
        }
        appendGlyphs(g, p.field.text, x(p.textX), baseline, run->indexes, run->positions);
    }
    for (const auto& run : runs) {
        drawGlyphs(*run.font, run.indexes, run.positions);
    }
    // Borders come in a second pass, after the text, so the rules lie on top of it.
    for (const auto& p : line.fields) {
        if (p.field.border == 0) {
            continue;
        }
        QPen pen(Qt::black);
        pen.setWidthF(kRuleWidth * m_scale);
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
        auto rule = [&](int room) {
            m_painter.drawLine(QPointF(x(p.boxLeft), y(room)), QPointF(x(p.boxRight), y(room)));
        };
        // Rules are centred on their position and 10 wide. A single rule covers 5 to 15 above the
        // bottom of the band; the upper rule of a double covers 21 to 31, leaving a gap of 6. When
        // both border bits are set, the double one wins.
        const int bottom = line.top - line.height;
        if ((p.field.border & kBorderTop) != 0) {
            rule(line.top - kTopRuleOffset);
        }
        if ((p.field.border & kBorderDoubleBelow) != 0) {
            rule(bottom + kSingleRuleOffset + kDoubleRuleGap);
            rule(bottom + kSingleRuleOffset);
        } else if ((p.field.border & kBorderBelow) != 0) {
            rule(bottom + kSingleRuleOffset);
        }
    }
}

void PaintBackend::bitmap(const QImage& image, int left, int top, int right, int bottom) {
    if (m_failed || !m_painter.isActive() || image.isNull()) {
        return;
    }
    m_painter.drawImage(QRectF(QPointF(x(left), y(top)), QPointF(x(right), y(bottom))), image);
}

bool PaintBackend::finish() {
    // With no page begun the painter is inactive, and the job still counts as a success unless a
    // failure was noted earlier.
    if (m_painter.isActive() && !m_painter.end()) {
        m_failed = true;
    }
    return !m_failed;
}

// The base class is built before the writer exists, so it starts with no device and receives the
// writer at the end of this constructor, once the resolution is set.
PdfBackend::PdfBackend(const std::string& path, const std::string& title)
    : PaintBackend(nullptr, kPdfDotsPerInch),
      m_writer(std::make_unique<QPdfWriter>(QString::fromStdString(path))), m_path(path) {
    m_writer->setResolution(kPdfDotsPerInch);
    m_writer->setTitle(qstring_from_cp1252(title));
    m_writer->setCreator(QStringLiteral("zv"));
    setDevice(m_writer.get(), kPdfDotsPerInch);
}

PdfBackend::~PdfBackend() = default;

bool PdfBackend::finish() {
    return PaintBackend::finish();
}

QtPrinterBackend::QtPrinterBackend(QPrinter& printer) : PaintBackend(&printer, printer.resolution()) {
    // Full page puts the origin at the paper's corner instead of the printer's printable area,
    // which is what x() and y() assume when they add the margin.
    printer.setFullPage(true);
}

PreviewBackend::PreviewBackend(std::string title)
    : m_recording(std::make_unique<FontFileMetrics>()), m_title(std::move(title)) {}

bool PreviewBackend::finish() {
    m_recording.finish();
    // A job that recorded nothing opens no window and counts as a success.
    if (m_recording.events().empty()) {
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(m_title));
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(QString::fromStdString(m_title));
    // The dialog emits this for its first view and again when the layout changes or the user
    // prints. Each time needs a new backend, because finish() ends the painter and the page count
    // must start at zero. The captured object stays alive meanwhile, as exec() blocks until the
    // window closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [this](QPrinter* target) {
        QtPrinterBackend backend(*target);
        replay(m_recording.events(), backend);
        backend.finish();
    });
    dialog.exec();
    return true;
}

} // namespace platform::print
