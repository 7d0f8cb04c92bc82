#include "editor/design_view.h"

#include <algorithm>
#include <map>

#include <QAbstractScrollArea>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "editor/design_window.h"
#include "model/io_font_class.h"
#include "platform/bitmap/re_varod.h"
#include "platform/print/print_fonts.h"
#include "platform/print/xpf_font.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kThinFrameGrey = RGB(128, 128, 128);
// What a restore puts back when no set came before it.
constexpr COLORREF kUnsetTextColour = RGB(255, 0, 0);
constexpr COLORREF kUnsetBackColour = RGB(0, 255, 0);

// Background modes of the drawing context; 0 is none kept yet.
constexpr int kNoBackgroundMode = 0;
constexpr int kTransparent = 1;
constexpr int kOpaque = 2;

QColor qcolor(COLORREF c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// The family under which a font file is registered for drawing, registering it once.
QString family_of_file(const std::string& path) {
    static std::map<std::string, QString> families;
    auto it = families.find(path);
    if (it == families.end()) {
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
        const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        it = families.emplace(path, names.isEmpty() ? QString() : names.front()).first;
    }
    return it->second;
}

QRect to_qrect(const ViewRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

// The scrolling area: its viewport shows the view's image and tells the view of resizes and scrolls.
class DesignView::Surface : public QAbstractScrollArea {
public:
    explicit Surface(DesignView* view) : QAbstractScrollArea(view), m_view(view) {
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        viewport()->setAutoFillBackground(false);
    }

protected:
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            m_view->PaintViewport(static_cast<QPaintEvent*>(event)->rect());
            return true;
        }
        if (event->type() == QEvent::Resize) {
            m_view->ViewportResized(static_cast<QResizeEvent*>(event)->size());
        }
        return QAbstractScrollArea::viewportEvent(event);
    }
    void scrollContentsBy(int dx, int dy) override { m_view->ContentsScrolled(dx, dy); }

private:
    DesignView* m_view;
};

ViewRect intersect_rect(const ViewRect& a, const ViewRect& b) {
    const ViewRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? ViewRect{} : r;
}

LogFont font_spec_to_logfont(const xpf_font_spec& spec) {
    LogFont font;
    const std::string face = spec.FaceName();
    if (face.empty()) {
        return font;
    }
    font.lfFaceName = face.substr(0, kFontFaceSize - 1);
    // The division is in integers, so rounding its whole result by a half changes nothing.
    font.lfHeight = -(spec.point_size * 1000 / 72);
    font.lfCharSet = spec.char_set;
    font.lfWeight = spec.IsBold() ? 700 : 400;
    font.lfUnderline = spec.IsUnderline();
    font.lfItalic = spec.IsItalic();
    font.lfStrikeOut = spec.IsStrikeOut();
    font.lfPitchAndFamily = spec.IsFixedPitch() ? 1 : 0;
    return font;
}

bool is_negative(int v) {
    return v < 0;
}

bool is_zero_rect(const ViewRect& rect) {
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

QSize text_extent(const QFont& font, std::string_view text) {
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(platform::print::qstring_from_cp1252(text)),
                 metrics.ascent() + metrics.descent());
}

void insert_chars(std::string& target, std::uint16_t index, std::string_view text) {
    target.insert(std::min<std::size_t>(index, target.size()), text);
}

DesignView::DesignView(QWidget* parent) : CView(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_area = new Surface(this);
    layout->addWidget(m_area);
}

DesignView::~DesignView() {
    m_painter = nullptr;
    m_ownPainter.reset();
}

// --- The framework's overrides -------------------------------------------------------------------

DesignWindow* DesignView::GetDesignWindow() const {
    return dynamic_cast<DesignWindow*>(GetDocument());
}

void DesignView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    UpdateScrollSizes(nullptr);
    m_pixelsPerInch = logicalDpiX();
    std::unique_ptr<xpf_font_spec> spec = xpf_fs_construct(xpf_font_default(0));
    LogFont initial = font_spec_to_logfont(*spec);
    initial.lfHeight = 0; // the resolution is not known yet: the font's default height
    xpf_fs_destruct(std::move(spec));
    MakeFont(initial);
    m_keptTextColour = kUnsetTextColour;
    m_keptBackColour = kUnsetBackColour;
    if (DesignWindow* window = GetDesignWindow()) {
        window->AttachView(this);
        UpdateScrollSizes(window);
    }
}

void DesignView::OnPrepareDC(QPainter* painter) {
    UpdateScrollSizes(GetDesignWindow());
    painter->translate(-ScrollX(), -ScrollY());
}

bool DesignView::OnEraseBkgnd(QPainter* painter, const QRegion& region) {
    painter->save();
    painter->resetTransform();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const QRect& r : region) {
        painter->fillRect(r, Qt::white);
    }
    painter->restore();
    return true;
}

void DesignView::OnDraw(QPainter* painter) {
    QPainter* kept = m_painter;
    m_painter = painter;
    AcquireDrawDC();
    const ViewRect clip = ClipBox();
    Record("OnDraw", clip, {}, 0);
    if (DesignWindow* window = GetDesignWindow()) {
        window->DrawAll(&clip);
    }
    ReleaseDrawDC();
    m_painter = kept;
}

// --- Conversion and metrics ----------------------------------------------------------------------

int DesignView::ToPixels(int thousandths) const {
    return thousandths * m_pixelsPerInch / 1000;
}

int DesignView::FromPixels(int pixels) const {
    // Before the view knows its resolution there is nothing to convert by.
    return m_pixelsPerInch == 0 ? 0 : pixels * 1000 / m_pixelsPerInch;
}

int DesignView::TextWidth(std::string_view text) const {
    if (!m_fontValid) {
        return 0;
    }
    return QFontMetrics(m_font).horizontalAdvance(platform::print::qstring_from_cp1252(text));
}

void DesignView::SelectDesignFont(const IOFontClass* font) {
    AcquireDrawDC();
    LogFont logFont = font != nullptr ? font_spec_to_logfont(font->GetFontSpec()) : LogFont{};
    logFont.lfHeight = m_pixelsPerInch * logFont.lfHeight / 1000;
    MakeFont(logFont);
    if (m_painter != nullptr) {
        m_painter->setFont(m_font);
    }
    ReleaseDrawDC();
}

void DesignView::MakeFont(const LogFont& logFont) {
    m_fontValid = false;
    m_textHeight = m_textAscent = m_externalLeading = m_aveCharWidth = 0;
    const bool bold = logFont.lfWeight >= 700;
    const std::string path = platform::print::font_file_for(logFont.lfFaceName, bold, logFont.lfItalic);
    const QString family = path.empty() ? QString() : family_of_file(path);
    if (family.isEmpty()) {
        m_font = QFont();
        return;
    }
    QFont font(family);
    if (logFont.lfHeight != 0) {
        font.setPixelSize(std::abs(logFont.lfHeight));
    }
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(logFont.lfItalic);
    font.setUnderline(logFont.lfUnderline);
    font.setStrikeOut(logFont.lfStrikeOut);
    font.setStyleStrategy(QFont::NoFontMerging);
    m_font = font;
    const QFontMetrics metrics(m_font);
    if (metrics.ascent() + metrics.descent() <= 0) {
        return;
    }
    m_fontValid = true;
    m_textAscent = metrics.ascent();
    m_textHeight = metrics.ascent() + metrics.descent();
    m_externalLeading = std::max(0, metrics.leading());
    m_aveCharWidth = metrics.averageCharWidth();
}

// --- The drawing context -------------------------------------------------------------------------

void DesignView::AcquireDrawDC() {
    if (m_depth == 0) {
        if (m_painter == nullptr) {
            if (m_image.isNull()) {
                m_image = QImage(1, 1, QImage::Format_RGB32);
                m_image.fill(Qt::white);
            }
            m_ownPainter = std::make_unique<QPainter>(&m_image);
            ++m_painterOpenings;
            m_painter = m_ownPainter.get();
            m_ownDc = true;
            OnPrepareDC(m_painter);
        }
        m_savedDc = m_dc;
        m_painter->setFont(m_font);
        m_dc.opaque = false;
        m_dc.rasterMode = m_rasterMode;
        ApplyRasterMode();
    }
    ++m_depth;
}

void DesignView::ReleaseDrawDC() {
    if (m_depth == 0) {
        return;
    }
    --m_depth;
    if (m_depth > 0) {
        return;
    }
    m_dc = m_savedDc;
    if (m_painter != nullptr) {
        ApplyRasterMode();
    }
    if (m_ownDc) {
        m_painter = nullptr;
        m_ownPainter.reset();
        m_ownDc = false;
        ApplyDeferredResize();
    }
}

void DesignView::ApplyDeferredResize() {
    if (m_resizeDeferred && m_painter == nullptr) {
        m_resizeDeferred = false;
        ViewportResized(ClientSize());
    }
}

void DesignView::SetBackColour(COLORREF colour) {
    if (m_painter != nullptr) {
        m_keptBackColour = m_dc.backColour;
        m_dc.backColour = colour;
    }
}

void DesignView::RestoreBackColour() {
    if (m_painter != nullptr) {
        m_dc.backColour = m_keptBackColour;
    }
}

void DesignView::SetTextColour(COLORREF colour) {
    if (m_painter != nullptr) {
        m_keptTextColour = m_dc.textColour;
        m_dc.textColour = colour;
    }
}

void DesignView::RestoreTextColour() {
    if (m_painter != nullptr) {
        m_dc.textColour = m_keptTextColour;
    }
}

void DesignView::SetOpaqueBackground() {
    if (m_painter != nullptr) {
        m_savedBackgroundMode = m_dc.opaque ? kOpaque : kTransparent;
        m_dc.opaque = true;
    }
}

void DesignView::RestoreBackgroundMode() {
    // A mode of 0 is refused by the drawing context, which keeps the mode it has.
    if (m_painter != nullptr && m_savedBackgroundMode != kNoBackgroundMode) {
        m_dc.opaque = m_savedBackgroundMode == kOpaque;
    }
}

void DesignView::BeginXorDraw() {
    m_savedRasterMode = m_rasterMode;
    m_rasterMode = R2_XORPEN;
}

void DesignView::EndXorDraw() {
    m_rasterMode = m_savedRasterMode;
}

void DesignView::ApplyRasterMode() {
    const bool xorMode = m_dc.rasterMode == R2_XORPEN;
    m_painter->setCompositionMode(xorMode ? QPainter::RasterOp_SourceXorDestination
                                          : QPainter::CompositionMode_SourceOver);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, !xorMode);
}

ViewRect DesignView::ClipBox() const {
    if (m_painting) {
        return m_paintClip;
    }
    const QSize client = ClientSize();
    return ViewRect{ScrollX(), ScrollY(), ScrollX() + client.width(), ScrollY() + client.height()};
}

bool DesignView::PassesClip(const ViewRect& box) const {
    const ViewRect clip = ClipBox();
    if (clip.IsEmpty()) {
        return true; // an empty clip region does not limit drawing
    }
    return !intersect_rect(clip, box).IsEmpty();
}

bool DesignView::IsBandVisible(int y, int height) const {
    const ViewRect clip = ClipBox();
    if (clip.IsEmpty()) {
        return true;
    }
    return !intersect_rect(clip, ViewRect{clip.left, y, clip.right, y + height}).IsEmpty();
}

void DesignView::Touch(const ViewRect& box) {
    if (m_inPaintEvent) {
        return;
    }
    const QRect client = to_qrect(box).translated(-ScrollX(), -ScrollY()).adjusted(-1, -1, 1, 1);
    m_area->viewport()->update(client.intersected(m_area->viewport()->rect()));
}

void DesignView::Record(const char* primitive, const ViewRect& box, std::string_view text, COLORREF colour) {
    if (m_recording) {
        m_recorded.push_back(
            DrawnPrimitive{primitive, box, std::string(text), colour, m_dc.rasterMode == R2_XORPEN});
    }
}

void DesignView::SetRecording(bool on) {
    m_recording = on;
    m_recorded.clear();
}

// --- Pixels --------------------------------------------------------------------------------------

void DesignView::PaintRun(int x0, int y0, int x1, int y1, COLORREF colour, bool dotted) {
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const QColor c = qcolor(colour);
    if (!dotted) {
        m_painter->fillRect(QRect(x0, y0, x1 - x0, y1 - y0), c);
        return;
    }
    // Dotted runs are one pixel wide or high: every other pixel from the start.
    if (y1 - y0 == 1) {
        for (int x = x0; x < x1; x += 2) {
            m_painter->fillRect(QRect(x, y0, 1, 1), c);
        }
    } else {
        for (int y = y0; y < y1; y += 2) {
            m_painter->fillRect(QRect(x0, y, x1 - x0, 1), c);
        }
    }
}

void DesignView::GdiRectangle(const ViewRect& r, bool outline, COLORREF pen, bool dotted, bool fill,
                              COLORREF brush) {
    if (!outline) {
        // Without a pen the fill stops one pixel short of the right and bottom edges.
        if (fill) {
            PaintRun(r.left, r.top, r.right - 1, r.bottom - 1, brush, false);
        }
        return;
    }
    if (fill) {
        PaintRun(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, brush, false);
    }
    // Each outline pixel is painted once, so that an outline drawn in XOR twice leaves nothing.
    PaintRun(r.left, r.top, r.right, r.top + 1, pen, dotted);
    if (r.bottom - 1 > r.top) {
        PaintRun(r.left, r.bottom - 1, r.right, r.bottom, pen, dotted);
    }
    PaintRun(r.left, r.top + 1, r.left + 1, r.bottom - 1, pen, dotted);
    if (r.right - 1 > r.left) {
        PaintRun(r.right - 1, r.top + 1, r.right, r.bottom - 1, pen, dotted);
    }
}

void DesignView::DrawTextAt(int x, int y, std::string_view text) {
    const QString string = platform::print::qstring_from_cp1252(text);
    if (m_dc.opaque) {
        PaintRun(x, y, x + TextWidth(text), y + m_textHeight, m_dc.backColour, false);
    }
    m_painter->setFont(m_font);
    m_painter->setPen(qcolor(m_dc.textColour));
    m_painter->drawText(QPoint(x, y + m_textAscent), string);
}

// --- The primitives ------------------------------------------------------------------------------

void DesignView::PutText(int x, int y, std::string_view text) {
    AcquireDrawDC();
    const ViewRect box{x, y, x + TextWidth(text), y + m_textHeight};
    if (PassesClip(box)) {
        DrawTextAt(x, y, text);
        Record("PutText", box, text, m_dc.textColour);
        Touch(box);
    }
    ReleaseDrawDC();
}

void DesignView::FillBox(bool selected, int x, int y, int width, int height, bool toRightEdge) {
    const int toEdge = ScrollX() + (ClientSize().width() - x);
    if (toRightEdge && toEdge > width) {
        width = toEdge;
    }
    AcquireDrawDC();
    if (selected) {
        SetBackColour(kLightGrey);
    }
    const ViewRect box{x, y, x + width, y + height};
    if (PassesClip(box)) {
        const COLORREF brush = selected ? kLightGrey : kWhite;
        GdiRectangle(box, false, 0, false, true, brush);
        Record("FillBox", box, {}, brush);
        Touch(box);
    }
    ReleaseDrawDC();
}

void DesignView::DrawFrame(int x, int y, int width, int height, bool thick, COLORREF colour) {
    AcquireDrawDC();
    const ViewRect box{x, y, x + width, y + height};
    if (PassesClip(box)) {
        if (thick) {
            // A two-pixel pen, on a rectangle one pixel lower and one pixel shorter.
            const ViewRect outer{x, y + 1, x + width - 1, y + height - 1};
            GdiRectangle(outer, true, kBlack, false, false, 0);
            GdiRectangle(ViewRect{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1}, true,
                         kBlack, false, false, 0);
        } else {
            const ViewRect rect{x, y, x + width - 1, y + height - 1};
            GdiRectangle(rect, true, colour == 0 ? kThinFrameGrey : colour, colour != 0, false, 0);
        }
        Record("DrawFrame", box, thick ? "thick" : "",
               thick ? kBlack : (colour == 0 ? kThinFrameGrey : colour));
        Touch(box);
    }
    ReleaseDrawDC();
}

void DesignView::DrawRule(int x, int y, int width, bool single) {
    AcquireDrawDC();
    const ViewRect box{x, y, x + width, y + 2};
    if (PassesClip(box)) {
        PaintRun(x, y, x + width, y + 1, kBlack, false);
        if (!single) {
            PaintRun(x, y + 2, x + width, y + 3, kBlack, false);
        }
        Record("DrawRule", ViewRect{x, y, x + width, single ? y + 1 : y + 3}, single ? "single" : "double",
               kBlack);
        Touch(ViewRect{x, y, x + width, y + 3});
    }
    ReleaseDrawDC();
}

void DesignView::DrawEndMarker(int y) {
    AcquireDrawDC();
    // A two-pixel line from x 1 up to (not including) 25, over the rows y - 1 and y.
    const ViewRect box{1, y - 1, 25, y + 1};
    PaintRun(box.left, box.top, box.right, box.bottom, kBlack, false);
    Record("DrawEndMarker", box, {}, kBlack);
    Touch(box);
    ReleaseDrawDC();
}

void DesignView::DrawPageBreak(int left, int right, int top, int height) {
    AcquireDrawDC();
    const ViewRect box{left, top, right, top + height};
    if (PassesClip(box)) {
        const int middle = top + height / 2;
        PaintRun(1, middle, right, middle + 1, kBlack, true);
        SetOpaqueBackground();
        const int captionX = (right - left - TextWidth(kPageBreakCaption)) / 2;
        DrawTextAt(captionX, top, kPageBreakCaption);
        RestoreBackgroundMode();
        Record("DrawPageBreak", box, kPageBreakCaption, kBlack);
        Touch(ViewRect{std::min(1, left), top, right, top + std::max(height, m_textHeight)});
    }
    ReleaseDrawDC();
}

void DesignView::DrawImage(int x, int y, int widthThousandths, int heightThousandths, const reVarod& image) {
    AcquireDrawDC();
    const ViewRect box{x, y, x + ToPixels(widthThousandths), y + ToPixels(heightThousandths)};
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    image.PaintDC(*m_painter, to_qrect(box));
    ApplyRasterMode();
    Record("DrawImage", box, {}, 0);
    Touch(box);
    ReleaseDrawDC();
}

void DesignView::DrawXorRect(int x, int y, int width, int height) {
    AcquireDrawDC();
    const ViewRect box{x, y, x + width, y + height};
    if (PassesClip(box)) {
        GdiRectangle(ViewRect{x, y, x + width - 1, y + height - 1}, true, kWhite, false, false, 0);
        Record("DrawXorRect", box, {}, kWhite);
        Touch(box);
    }
    ReleaseDrawDC();
}

void DesignView::DrawXorVLine(int x, int y, int height) {
    AcquireDrawDC();
    const ViewRect box{x, y, x + 1, y + height};
    if (PassesClip(box)) {
        PaintRun(x, y, x + 1, y + height, kWhite, false);
        Record("DrawXorVLine", box, {}, kWhite);
        Touch(box);
    }
    ReleaseDrawDC();
}

void DesignView::EraseBelow(int y) {
    AcquireDrawDC();
    // To the right and bottom edges of the visible area, wherever the view is scrolled.
    const QSize client = ClientSize();
    const ViewRect box{0, y, ScrollX() + client.width(), ScrollY() + client.height()};
    if (PassesClip(box)) {
        GdiRectangle(box, true, kWhite, false, true, kWhite);
        Record("EraseBelow", box, {}, kWhite);
        Touch(box);
    }
    ReleaseDrawDC();
}

// --- Invalidation and painting -------------------------------------------------------------------

void DesignView::InvalidateClient(const QRect& rect) {
    const QRect r = rect.intersected(m_area->viewport()->rect());
    if (r.isEmpty()) {
        return;
    }
    m_pending += r;
    m_area->viewport()->update(r);
}

void DesignView::InvalidateFrom(int y) {
    const QSize client = ClientSize();
    const int top = std::max(0, y - ScrollY());
    InvalidateClient(QRect(0, top, client.width(), client.height() - top));
}

void DesignView::InvalidateBand(int y, int height) {
    InvalidateClient(QRect(0, y - ScrollY(), ClientSize().width(), height));
}

void DesignView::Invalidate() {
    InvalidateClient(m_area->viewport()->rect());
}

void DesignView::UpdateWindow() {
    DrawPending();
    m_area->viewport()->repaint();
}

void DesignView::DrawPending() {
    if (m_pending.isEmpty() || m_image.isNull()) {
        return;
    }
    const QRegion region = m_pending;
    m_pending = QRegion();
    std::unique_ptr<QPainter> opened;
    if (m_painter == nullptr) {
        opened = std::make_unique<QPainter>(&m_image);
        m_painter = opened.get();
    }
    m_painter->save();
    m_painter->resetTransform();
    m_painter->setClipRegion(region);
    OnEraseBkgnd(m_painter, region);
    OnPrepareDC(m_painter);
    const QRect bounds = region.boundingRect();
    const ViewRect keptClip = m_paintClip;
    const bool keptPainting = m_painting;
    m_paintClip = ViewRect{bounds.left() + ScrollX(), bounds.top() + ScrollY(),
                           bounds.right() + 1 + ScrollX(), bounds.bottom() + 1 + ScrollY()};
    m_painting = true;
    OnDraw(m_painter);
    m_painting = keptPainting;
    m_paintClip = keptClip;
    m_painter->restore();
    if (opened) {
        m_painter = nullptr;
        opened.reset();
        ApplyDeferredResize();
    }
}

void DesignView::PaintViewport(const QRect& exposed) {
    ApplyDeferredResize();
    m_inPaintEvent = true;
    DrawPending();
    m_inPaintEvent = false;
    QPainter screen(m_area->viewport());
    screen.drawImage(exposed.topLeft(), m_image, exposed);
}

void DesignView::ViewportResized(const QSize& size) {
    if (size == m_image.size() || size.isEmpty()) {
        return;
    }
    if (m_painter != nullptr) {
        // The image cannot change under an open painter; it follows once the painter is closed.
        m_resizeDeferred = true;
        return;
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QSize kept = m_image.isNull() ? QSize(0, 0) : m_image.size();
    if (!m_image.isNull()) {
        QPainter copy(&image);
        copy.drawImage(0, 0, m_image);
    }
    m_image = image;
    // Only what the resize uncovered is drawn again.
    QRegion uncovered(QRect(QPoint(0, 0), size));
    uncovered -= QRegion(QRect(QPoint(0, 0), kept));
    m_pending = (m_pending & QRegion(QRect(QPoint(0, 0), size))) + uncovered;
    if (!m_updatingScroll) {
        UpdateScrollSizes(GetDesignWindow());
    }
    m_area->viewport()->update();
}

void DesignView::ContentsScrolled(int dx, int dy) {
    if (m_image.isNull() || (dx == 0 && dy == 0)) {
        return;
    }
    const QImage before = m_image.copy();
    const QRect all = m_image.rect();
    {
        std::unique_ptr<QPainter> opened;
        QPainter* painter = m_painter;
        if (painter == nullptr) {
            opened = std::make_unique<QPainter>(&m_image);
            painter = opened.get();
        }
        painter->save();
        painter->resetTransform();
        painter->setClipping(false);
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->fillRect(all, Qt::white);
        painter->drawImage(dx, dy, before);
        painter->restore();
        if (opened == nullptr) {
            // A drawing in progress goes on in document pixels at the new scroll position.
            painter->translate(dx, dy);
        }
    }
    // The content moved with the image; what came into view is drawn by the document.
    QRegion uncovered(all);
    uncovered -= QRegion(all.translated(dx, dy));
    m_pending.translate(dx, dy);
    m_pending = (m_pending & QRegion(all)) + uncovered;
    m_area->viewport()->update();
}

// --- Scroll sizes --------------------------------------------------------------------------------

int DesignView::ScrollX() const {
    return m_area->horizontalScrollBar()->value();
}

int DesignView::ScrollY() const {
    return m_area->verticalScrollBar()->value();
}

QSize DesignView::ClientSize() const {
    return m_area->viewport()->size();
}

QSize DesignView::LineScrollSize() const {
    const double width = ClientSize().width();
    return QSize(static_cast<int>(std::min(0.1 * width, 10.0 * m_aveCharWidth)), m_textHeight);
}

void DesignView::UpdateScrollSizes(DesignWindow* window) {
    // A scroll bar that comes or goes changes the client size, and the sizes follow it again.
    const bool outer = !m_updatingScroll;
    m_updatingScroll = true;
    for (int pass = 0; pass < 3; ++pass) {
        const QSize client = ClientSize();
        SetScrollSizes(window, client);
        if (ClientSize() == client) {
            break;
        }
    }
    if (outer) {
        m_updatingScroll = false;
    }
}

void DesignView::SetScrollSizes(DesignWindow* window, const QSize& client) {
    const QSize total =
        window != nullptr ? QSize(window->GetPageWidth(), window->GetTotalHeight()) : QSize(0, 0);
    const QSize line = LineScrollSize();
    QScrollBar* h = m_area->horizontalScrollBar();
    QScrollBar* v = m_area->verticalScrollBar();
    h->setPageStep(static_cast<int>(0.9 * client.width()));
    v->setPageStep(static_cast<int>(0.9 * client.height()));
    h->setSingleStep(line.width());
    v->setSingleStep(line.height());
    h->setRange(0, std::max(0, total.width() - client.width()));
    v->setRange(0, std::max(0, total.height() - client.height()));
}
