/*
 * Draws a design into an off-screen image, shows that image in a scrolling viewport and passes
 * keys, mouse and timer ticks on to the design window. The primitives work in document pixels,
 * each between AcquireDrawDC and ReleaseDrawDC, which nest and share one painter. Invalidated
 * areas gather in m_pending in client pixels; DrawPending has the window redraw them into the
 * image, and a paint event copies the image to the screen and lays the caret over it. The image
 * cannot be replaced while a painter is open on it, so a resize then waits.
 */
#include "editor/design_view.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QVBoxLayout>

#include "editor/design_frame.h"
#include "editor/design_window.h"
#include "model/io_font_class.h"
#include "platform/bitmap/re_varod.h"
#include "platform/core/cp1252.h"
#include "platform/core/message_box.h"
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

// A COLORREF holds red in its lowest byte, then green, then blue, so 0x0000FF is pure red and not
// blue.
QColor qcolor(COLORREF c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// The right and bottom of a ViewRect lie outside it, so {10, 20, 110, 50} becomes 100 wide and 30
// high.
QRect to_qrect(const ViewRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

constexpr int kCaretWidth = 2;

// The virtual key of a key press; keys without one give kVkOther.
unsigned virtual_key(int key) {
    // Qt numbers letters and digits by their ASCII capitals and figures, which are the virtual key
    // codes too, so the value passes through unchanged.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<unsigned>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        // Both numberings run on without gaps, so F5 gives VK_F1 + 4.
        return VK_F1 + static_cast<unsigned>(key - Qt::Key_F1);
    }
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return kVkOther;
    }
}

// Keys that never type their text: on some systems Delete carries "\x7f", the arrows nothing.
bool is_non_printing_key(unsigned vk) {
    // Only the space, digits, letters and keys without a virtual key of their own may type; the
    // last group covers punctuation and accented characters.
    return vk != kVkOther && vk != VK_SPACE && !(vk >= '0' && vk <= '9') && !(vk >= 'A' && vk <= 'Z');
}

} // namespace

// The scrolling area: its viewport shows the view's image and tells the view of resizes and scrolls.
class DesignView::Surface : public QAbstractScrollArea {
public:
    explicit Surface(DesignView* view) : QAbstractScrollArea(view), m_view(view) {
        // The image is copied over the whole exposed area, so Qt need not clear the viewport
        // first; clearing would only add flicker.
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        viewport()->setAutoFillBackground(false);
    }
    // The view is being destroyed: the events of its last moments (the focus leaving) are not its.
    void Detach() { m_view = nullptr; }

protected:
    bool viewportEvent(QEvent* event) override {
        if (m_view == nullptr) {
            return QAbstractScrollArea::viewportEvent(event);
        }
        // The paint is answered here and not passed to the base class, since the picture comes
        // wholly from the view's image.
        if (event->type() == QEvent::Paint) {
            m_view->PaintViewport(static_cast<QPaintEvent*>(event)->rect());
            return true;
        }
        if (event->type() == QEvent::Resize) {
            m_view->ViewportResized(static_cast<QResizeEvent*>(event)->size());
        }
        return QAbstractScrollArea::viewportEvent(event);
    }
    // The view shifts its image by the same distance, so the document has to draw just the strip
    // that came into view.
    void scrollContentsBy(int dx, int dy) override {
        if (m_view != nullptr) {
            m_view->ContentsScrolled(dx, dy);
        }
    }
    // Tab and Shift+Tab are keys of the design, not a move of the focus.
    bool focusNextPrevChild(bool /*next*/) override { return false; }
    // Every key goes to the document; the base would scroll on the arrows and pages.
    void keyPressEvent(QKeyEvent* event) override {
        if (m_view != nullptr) {
            m_view->KeyPressed(event);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (m_view != nullptr) {
            m_view->MouseEvent(event);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (m_view != nullptr) {
            m_view->MouseEvent(event);
        }
    }
    // Not a second press: the document has its own handler for the double click.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (m_view != nullptr) {
            m_view->MouseEvent(event);
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (m_view != nullptr) {
            m_view->MouseEvent(event);
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        QAbstractScrollArea::focusInEvent(event);
        if (m_view != nullptr) {
            m_view->FocusIn();
        }
    }
    void focusOutEvent(QFocusEvent* event) override {
        QAbstractScrollArea::focusOutEvent(event);
        if (m_view != nullptr) {
            m_view->FocusOut();
        }
    }

private:
    DesignView* m_view;
};

// Rectangles that do not meet give the all-zero rectangle and not one with crossed edges, such as
// a left of 20 with a right of 10.
ViewRect intersect_rect(const ViewRect& a, const ViewRect& b) {
    const ViewRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? ViewRect{} : r;
}

// The height comes out in thousandths of an inch and negative, as a character height: 12 points
// give -(12000 / 72) = -166. SelectDesignFont turns it into pixels later. A spec without a face
// name gives the default LogFont, whatever its other attributes say.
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
    // std::string::insert throws for a position past the end, so the index is held to the length:
    // index 9 in "abc" appends.
    target.insert(std::min<std::size_t>(index, target.size()), text);
}

DesignView::DesignView(QWidget* parent) : CView(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_area = new Surface(this);
    m_area->setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and the window would not
    // hear of a pointer that just passes over.
    m_area->viewport()->setMouseTracking(true);
    layout->addWidget(m_area);
    // Focus given to the view itself goes to the area, which is the widget that receives the keys.
    setFocusProxy(m_area);
    m_scrollTimer.setInterval(kScrollTimerMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, &DesignView::OnTimer);
    connect(&m_blinkTimer, &QTimer::timeout, this, &DesignView::Blink);
    connect(m_area->horizontalScrollBar(), &QScrollBar::valueChanged, this, &DesignView::SyncRuler);
    SetCursorMode(0);
}

DesignView::~DesignView() {
    // The area is a child widget, so Qt destroys it after this body has run. Cutting its link
    // first keeps late focus and resize events from calling into a view that is partly gone.
    static_cast<Surface*>(m_area)->Detach();
    EndScrollTimer();
    ReleaseCapture();
    // The document must never reach a view that is gone.
    if (DesignWindow* window = GetDesignWindow()) {
        window->DetachView(this);
    }
    // The painter must be closed before the image it paints on is destroyed; the shared pointer is
    // cleared first so that it never points at a closed painter.
    m_painter = nullptr;
    m_ownPainter.reset();
}

// --- The framework's overrides -------------------------------------------------------------------

DesignWindow* DesignView::GetDesignWindow() const {
    // Gives null both without a document and with a document of another type, so every caller
    // tests the result.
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
    // The resolution, font, colours and caret height are all in place before AttachView makes the
    // view known to the window. The second UpdateScrollSizes then replaces the empty scroll range
    // with the window's own size.
    MakeFont(initial);
    m_keptTextColour = kUnsetTextColour;
    m_keptBackColour = kUnsetBackColour;
    m_caretHeight = text_extent(m_font, "i").height();
    m_caretClient = QPoint(0, 0);
    if (DesignWindow* window = GetDesignWindow()) {
        window->AttachView(this);
        UpdateScrollSizes(window);
    }
}

void DesignView::OnPrepareDC(QPainter* painter) {
    // The ranges are brought up to date before the scroll position is read, because a shorter
    // range can pull the position back.
    UpdateScrollSizes(GetDesignWindow());
    painter->translate(-ScrollX(), -ScrollY());
}

bool DesignView::OnEraseBkgnd(QPainter* painter, const QRegion& region) {
    painter->save();
    // The region is in client pixels, so the scroll translation must not apply. The mode is forced
    // too, as filling with white while XOR is on would invert the picture instead of clearing it.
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
    // With the given painter in place AcquireDrawDC opens none of its own, so the window's nested
    // calls to the primitives all draw through this one. The earlier painter comes back at the
    // end.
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
    // Integer division cuts the fraction off: at 96 pixels per inch 8500 gives 816. A round trip
    // can lose a pixel, as 100 pixels are 1041 thousandths and those are 99 pixels again.
    return thousandths * m_pixelsPerInch / 1000;
}

int DesignView::FromPixels(int pixels) const {
    // Before the view knows its resolution there is nothing to convert by.
    return m_pixelsPerInch == 0 ? 0 : pixels * 1000 / m_pixelsPerInch;
}

int DesignView::TextWidth(std::string_view text) const {
    // Without a usable font the metrics are all 0, and a width of 0 keeps to that.
    if (!m_fontValid) {
        return 0;
    }
    return QFontMetrics(m_font).horizontalAdvance(platform::print::qstring_from_cp1252(text));
}

void DesignView::SelectDesignFont(const IOFontClass* font) {
    AcquireDrawDC();
    LogFont logFont = font != nullptr ? font_spec_to_logfont(font->GetFontSpec()) : LogFont{};
    // Turns thousandths of an inch into pixels: -166 at 96 per inch is -15936 / 1000 = -15.
    // MakeFont takes the absolute value.
    logFont.lfHeight = m_pixelsPerInch * logFont.lfHeight / 1000;
    MakeFont(logFont);
    // AcquireDrawDC has already given the painter the former font, so the new one must be set by
    // hand for drawing that is in progress.
    if (m_painter != nullptr) {
        m_painter->setFont(m_font);
    }
    ReleaseDrawDC();
}

void DesignView::MakeFont(const LogFont& logFont) {
    // The old metrics are cleared first, so that an early return leaves zeros and an invalid font
    // and never the measures of the font before.
    m_fontValid = false;
    m_textHeight = m_textAscent = m_externalLeading = m_aveCharWidth = 0;
    const bool bold = logFont.lfWeight >= 700;
    const std::string path = platform::print::font_file_for(logFont.lfFaceName, bold, logFont.lfItalic);
    const QString family = path.empty() ? QString() : platform::print::family_of_font_file(path);
    if (family.isEmpty()) {
        m_font = QFont();
        return;
    }
    QFont font(family);
    // Qt does not accept a pixel size of 0, so a height of 0 leaves the font at its default size.
    if (logFont.lfHeight != 0) {
        font.setPixelSize(std::abs(logFont.lfHeight));
    }
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(logFont.lfItalic);
    font.setUnderline(logFont.lfUnderline);
    font.setStrikeOut(logFont.lfStrikeOut);
    // Keeps Qt from taking missing glyphs from other fonts, whose widths and heights would not
    // match the metrics stored below.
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
    // Only the outermost call sets anything up. Inner calls just raise the depth, so a run of
    // primitives inside one bracket opens a single painter and shares its state.
    if (m_depth == 0) {
        if (m_painter == nullptr) {
            // Drawing may be asked for before the viewport has a size. One white pixel gives the
            // painter something to open on; the first resize replaces the image.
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
        // The whole state is kept here and put back by the outermost release, so colours and
        // background modes set inside the bracket do not leak out of it.
        m_savedDc = m_dc;
        m_painter->setFont(m_font);
        m_dc.opaque = false;
        // The mode chosen by BeginXorDraw or EndXorDraw enters the context here, so a change made
        // inside an open bracket waits for the next outermost one.
        m_dc.rasterMode = m_rasterMode;
        ApplyRasterMode();
    }
    ++m_depth;
}

void DesignView::ReleaseDrawDC() {
    // A release without a matching acquire is ignored, since a negative depth would stop the next
    // acquire from opening a painter.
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
    // Only a painter opened by AcquireDrawDC is closed here; one lent by OnDraw belongs to its
    // caller. Once the image is free, a resize that arrived meanwhile can be carried out.
    if (m_ownDc) {
        m_painter = nullptr;
        m_ownPainter.reset();
        m_ownDc = false;
        ApplyDeferredResize();
    }
}

void DesignView::ApplyDeferredResize() {
    if (m_resizeDeferred && m_painter == nullptr) {
        // Cleared before the call, because ViewportResized sets it again if it has to wait once
        // more.
        m_resizeDeferred = false;
        ViewportResized(ClientSize());
    }
}

void DesignView::SetBackColour(COLORREF colour) {
    if (m_painter != nullptr) {
        // There is one slot and no stack: after setting grey and then white, a restore brings back
        // grey, and a second restore gives grey again. The text colour works the same way.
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
    // The former mode has a single slot, so these pairs must not be nested: an inner begin would
    // save XOR as the mode to return to.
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
    // Smoothed edges are blended with what lies below, and blended pixels would not cancel out
    // when the same text is drawn in XOR a second time.
    m_painter->setRenderHint(QPainter::TextAntialiasing, !xorMode);
}

ViewRect DesignView::ClipBox() const {
    // During a repaint the limit is the box around the pending areas; otherwise it is the visible
    // part of the document. Both are in document pixels, so at scroll position 50 a client 600
    // wide reaches from 50 to 650.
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

// The band takes its left and right from the clip itself, so only its vertical place decides. It
// lets a caller skip a whole line before measuring it.
bool DesignView::IsBandVisible(int y, int height) const {
    const ViewRect clip = ClipBox();
    if (clip.IsEmpty()) {
        return true;
    }
    return !intersect_rect(clip, ViewRect{clip.left, y, clip.right, y + height}).IsEmpty();
}

void DesignView::Touch(const ViewRect& box) {
    // A paint event copies the image to the screen right after the drawing, and asking for an
    // update now would start another paint for nothing.
    if (m_inPaintEvent) {
        return;
    }
    // Goes from document to client pixels with one spare pixel on each side. This only shows
    // pixels already in the image; InvalidateClient is what makes the document draw again.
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
    // Narrow boxes produce runs with crossed or equal ends, for instance the inside of a frame one
    // pixel wide; nothing is painted for them.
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
        // From 5 up to 10 this paints 5, 7 and 9. The pattern starts at the run's own start, so
        // repeating the same run hits the same pixels and cancels in XOR.
        for (int x = x0; x < x1; x += 2) {
            m_painter->fillRect(QRect(x, y0, 1, 1), c);
        }
    } else {
        for (int y = y0; y < y1; y += 2) {
            m_painter->fillRect(QRect(x0, y, x1 - x0, 1), c);
        }
    }
}

// Right and bottom are exclusive. For {0, 0, 10, 10} with an outline, rows 0 and 9 are painted in
// full, columns 0 and 9 only on rows 1 to 8, and a fill covers 1 to 8 both ways. Without an
// outline the fill covers 0 to 8.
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
    // Qt draws only the glyphs, so an opaque background has to be painted first, over the full
    // advance width and text height.
    if (m_dc.opaque) {
        PaintRun(x, y, x + TextWidth(text), y + m_textHeight, m_dc.backColour, false);
    }
    m_painter->setFont(m_font);
    m_painter->setPen(qcolor(m_dc.textColour));
    // Callers give the top of the text, while Qt places text by its baseline, hence the ascent.
    m_painter->drawText(QPoint(x, y + m_textAscent), string);
}

// --- The primitives ------------------------------------------------------------------------------

void DesignView::PutText(int x, int y, std::string_view text) {
    // The bracket comes before the measuring and the clip test, and the release is reached on both
    // paths; a return in between would leave the painter open.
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
    // The distance from x to the right edge of the visible area in document pixels: scrolled by 50
    // with a client of 600, x 100 gives 550. It can widen the box but never narrow it.
    const int toEdge = ScrollX() + (ClientSize().width() - x);
    if (toRightEdge && toEdge > width) {
        width = toEdge;
    }
    AcquireDrawDC();
    if (selected) {
        // When the caller holds an outer bracket, the grey stays the background colour for opaque
        // text drawn after this box, until that outer bracket ends.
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
            // The frame keeps clear of the last column and row of its box: 10 by 10 at 0, 0 is
            // painted on pixels 0 to 8.
            const ViewRect rect{x, y, x + width - 1, y + height - 1};
            // Colour 0 means the usual frame, solid and grey. Any other colour is used as given
            // and makes the frame dotted, so black cannot be asked for here by passing 0.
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
        // The caption lies on the dotted line, and its opaque background wipes out the dots behind
        // the letters. The line must therefore be drawn first.
        SetOpaqueBackground();
        const int captionX = (right - left - TextWidth(kPageBreakCaption)) / 2;
        DrawTextAt(captionX, top, kPageBreakCaption);
        RestoreBackgroundMode();
        Record("DrawPageBreak", box, kPageBreakCaption, kBlack);
        // A caption taller than the break reaches below the box, so the larger of the two heights
        // is shown.
        Touch(ViewRect{std::min(1, left), top, right, top + std::max(height, m_textHeight)});
    }
    ReleaseDrawDC();
}

void DesignView::DrawImage(int x, int y, int widthThousandths, int heightThousandths, const reVarod& image) {
    AcquireDrawDC();
    const ViewRect box{x, y, x + ToPixels(widthThousandths), y + ToPixels(heightThousandths)};
    // The picture is painted plainly even while XOR is on; ApplyRasterMode then gives the painter
    // back the mode of the current bracket.
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    image.PaintDC(*m_painter, to_qrect(box));
    ApplyRasterMode();
    Record("DrawImage", box, {}, 0);
    Touch(box);
    ReleaseDrawDC();
}

// Meant to be called between BeginXorDraw and EndXorDraw. White in XOR inverts each pixel, so the
// same call again restores the picture; without XOR it would just paint a white outline.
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

// Erased by an equal second call, like the rectangle above. The position and height must be the
// same both times, or a piece of the line stays behind.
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
    // Areas outside the viewport are dropped, since scrolling them into view marks them as
    // uncovered anyway.
    const QRect r = rect.intersected(m_area->viewport()->rect());
    if (r.isEmpty()) {
        return;
    }
    // The update only schedules a paint event. The area stays pending until that event, or an
    // earlier UpdateWindow, has the document draw it, so several invalidations are drawn together.
    m_pending += r;
    m_area->viewport()->update(r);
}

void DesignView::InvalidateFrom(int y) {
    const QSize client = ClientSize();
    // A y above the visible part starts at the top edge: scrolled to 200, y 250 gives client row
    // 50 and y 100 gives row 0.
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
    // Draws outside the paint event first and then shows the result at once, so the screen is
    // current when this returns.
    DrawPending();
    m_area->viewport()->repaint();
}

void DesignView::DrawPending() {
    if (m_pending.isEmpty() || m_image.isNull()) {
        return;
    }
    const QRegion region = m_pending;
    // Taken out before drawing starts: whatever the document invalidates while it draws is kept
    // for the next pass and is not lost when this one ends.
    m_pending = QRegion();
    std::unique_ptr<QPainter> opened;
    // When a drawing is already in progress its painter is used again, as two painters cannot be
    // open on the image together. The save and restore around the work leave its clip and
    // translation as they were.
    if (m_painter == nullptr) {
        opened = std::make_unique<QPainter>(&m_image);
        m_painter = opened.get();
    }
    m_painter->save();
    m_painter->resetTransform();
    // The clip is in client pixels like the region, so it has to be set before OnPrepareDC adds
    // the scroll translation.
    m_painter->setClipRegion(region);
    OnEraseBkgnd(m_painter, region);
    OnPrepareDC(m_painter);
    const QRect bounds = region.boundingRect();
    const ViewRect keptClip = m_paintClip;
    const bool keptPainting = m_painting;
    // QRect's right and bottom are the last pixels inside, hence the 1: client columns 0 to 99 at
    // scroll position 50 become 50 to 150. ClipBox gives this box out while m_painting is set.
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
    // A resize that is still waiting is done first, so that the image copied below has the size of
    // the viewport where possible.
    ApplyDeferredResize();
    // While this is set, Touch asks for no updates.
    m_inPaintEvent = true;
    DrawPending();
    m_inPaintEvent = false;
    QPainter screen(m_area->viewport());
    screen.drawImage(exposed.topLeft(), m_image, exposed);
    // The caret is drawn on the screen and never into the image. Hiding or moving it therefore
    // needs only a repaint of its place, with no drawing by the document.
    if (IsCaretShown() && m_blinkOn && m_caretHeight > 0) {
        // Inverted over the picture, so that it shows on white text and on the grey selection.
        screen.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        screen.fillRect(QRect(m_caretClient, QSize(kCaretWidth, m_caretHeight)).intersected(exposed),
                        Qt::white);
    }
}

void DesignView::ViewportResized(const QSize& size) {
    // An empty size is ignored and the old image kept, so a view that is briefly collapsed does
    // not lose its picture.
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
        // The old picture is kept at the top left. Growing from 400 to 500 wide leaves only
        // columns 400 to 499 to be drawn.
        copy.drawImage(0, 0, m_image);
    }
    m_image = image;
    // Only what the resize uncovered is drawn again.
    QRegion uncovered(QRect(QPoint(0, 0), size));
    uncovered -= QRegion(QRect(QPoint(0, 0), kept));
    // Older pending areas stay pending as far as they still fit the new size.
    m_pending = (m_pending & QRegion(QRect(QPoint(0, 0), size))) + uncovered;
    // Changing a scroll range can show or hide a bar and so resize the viewport. In that case the
    // resize comes from within UpdateScrollSizes, whose loop already deals with it.
    if (!m_updatingScroll) {
        UpdateScrollSizes(GetDesignWindow());
    }
    m_area->viewport()->update();
}

void DesignView::ContentsScrolled(int dx, int dy) {
    if (m_image.isNull() || (dx == 0 && dy == 0)) {
        return;
    }
    // A deep copy, because the image is painted onto itself and source and target overlap.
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
        // The whole image moves, so any clip of a drawing in progress is lifted for the shift; the
        // restore below brings it back.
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
    // The distances are those of the content: scrolling 40 to the right gives dx -40, and the last
    // 40 columns are left uncovered.
    uncovered -= QRegion(all.translated(dx, dy));
    // Areas not drawn yet move with the content they belong to; otherwise stale pixels would stay
    // at their new place.
    m_pending.translate(dx, dy);
    m_pending = (m_pending & QRegion(all)) + uncovered;
    // The caret moves with the content.
    if (m_caretExists) {
        m_caretClient += QPoint(dx, dy);
    }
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
    // Sideways a line step is ten average characters but at most a tenth of the client: with
    // 7-pixel characters and 600 pixels it is the smaller of 70 and 60.
    return QSize(static_cast<int>(std::min(0.1 * width, 10.0 * m_aveCharWidth)), m_textHeight);
}

void DesignView::UpdateScrollSizes(DesignWindow* window) {
    // A scroll bar that comes or goes changes the client size, and the sizes follow it again.
    const bool outer = !m_updatingScroll;
    m_updatingScroll = true;
    // One bar can take room that then calls for the other. The loop ends once the client size
    // holds still, and after three passes at the latest, so bars that keep switching cannot hang
    // it.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize client = ClientSize();
        SetScrollSizes(window, client);
        if (ClientSize() == client) {
            break;
        }
    }
    // Only the outermost call clears the flag; a nested call must leave it set for the one still
    // running.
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
    // The range is what does not fit: 816 in a client of 600 gives 0 to 216. A client larger than
    // the design gives 0 to 0, without which the range would be negative.
    h->setRange(0, std::max(0, total.width() - client.width()));
    v->setRange(0, std::max(0, total.height() - client.height()));
}

// --- Bringing coordinates into view --------------------------------------------------------------

void DesignView::ScrollToPosition(int x, int y) {
    // The scroll bars hold the values to their ranges, so callers may pass positions outside them.
    m_area->horizontalScrollBar()->setValue(x);
    m_area->verticalScrollBar()->setValue(y);
}

void DesignView::ScrollToX(int x, bool checkCaretY) {
    const int sx = ScrollX();
    const int sy = ScrollY();
    const int w = ClientSize().width();
    // A position past the right edge is brought just to that edge and one to the left becomes the
    // left edge: with 600 pixels at scroll 0, x 700 scrolls to 100. A position already in view
    // moves nothing.
    if (x > sx && x >= sx + w) {
        ScrollToPosition(x - w, sy);
    } else if (x <= sx) {
        ScrollToPosition(x, sy);
    }
    if (checkCaretY) {
        const int top = ScrollY();
        const int caretY = m_caretDocument.y();
        if (caretY < top || caretY > top + ClientSize().height()) {
            // False keeps the two functions from calling each other without end, as each looks
            // after the caret in the other direction.
            ScrollToY(caretY, false);
        }
    }
    SyncRuler();
}

void DesignView::ScrollToY(int y, bool checkCaretX) {
    const int sx = ScrollX();
    const int sy = ScrollY();
    const int h = ClientSize().height();
    if (y <= sy && sy != y) {
        ScrollToPosition(sx, y);
    } else if (y > sy && y >= sy + h && sy != y - h) {
        // Puts y at the bottom edge, the shortest move that reaches it: for a height of 400, y 500
        // scrolls to 100.
        ScrollToPosition(sx, y - h);
    }
    if (checkCaretX) {
        const int left = ScrollX();
        const int caretX = m_caretDocument.x();
        if (caretX < left || caretX > left + ClientSize().width()) {
            ScrollToX(caretX, false);
        }
    }
}

void DesignView::ScrollToPoint(int x, int y, bool checkCaret) {
    ScrollToY(y, checkCaret);
    ScrollToX(x, checkCaret);
}

void DesignView::PageUp() {
    m_area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

void DesignView::PageDown() {
    m_area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

void DesignView::PageLeft() {
    m_area->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

void DesignView::PageRight() {
    m_area->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

bool DesignView::IsXHidden(int x) const {
    // A position exactly on either edge still counts as visible.
    return x > ScrollX() + ClientSize().width() || x < ScrollX();
}

bool DesignView::IsYHidden(int y) const {
    return y > ScrollY() + ClientSize().height() || y < ScrollY();
}

bool DesignView::IsBeyondClientRight(int x) const {
    // Takes a client coordinate, unlike IsXHidden, so the scroll position plays no part.
    return x > ClientSize().width();
}

bool DesignView::IsBeyondClientBottom(int y) const {
    return y > ClientSize().height();
}

bool DesignView::IsWithinClientWidth(int v) const {
    return v < ClientSize().width();
}

int DesignView::AutoScrollBand() const {
    // Follows the width of the style's scroll bars, so the band keeps its proportion on displays
    // with larger controls.
    return 2 * m_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_area);
}

bool DesignView::AutoScrollDirection(int x, int y, int direction) const {
    const int cx = x - ScrollX();
    const int cy = y - ScrollY();
    const int r = ClientSize().width();
    const int b = ClientSize().height();
    const int band = AutoScrollBand();
    // 0 is left, 1 right, 2 top and 3 bottom. With a band of 32 and a client width of 600, the
    // right band covers client x 568 to 600. Positions outside the client are in no band.
    switch (direction) {
    case 0:
        return cx >= 0 && cx <= band;
    case 1:
        return cx >= r - band && cx <= r;
    case 2:
        return cy >= 0 && cy <= band;
    case 3:
        return cy >= b - band && cy <= b;
    default:
        return false;
    }
}

void DesignView::SyncRuler() {
    // The design frame's ruler follows the horizontal scroll position.
    if (auto* frame = qobject_cast<DesignFrame*>(GetParentFrame())) {
        frame->SyncRuler();
    }
}

// --- The caret -----------------------------------------------------------------------------------

void DesignView::UpdateCaretArea() {
    // At least one row is marked, so a caret whose height is not known yet still asks for a
    // repaint.
    m_area->viewport()->update(QRect(m_caretClient, QSize(kCaretWidth, std::max(1, m_caretHeight))));
}

void DesignView::CreateCaret() {
    if (m_caretExists) {
        UpdateCaretArea();
    }
    m_caretExists = true;
    m_caretHides = 1; // a new caret is hidden until it is shown
}

void DesignView::DestroyCaret() {
    if (m_caretExists) {
        UpdateCaretArea();
    }
    m_caretExists = false;
    m_caretHides = 0;
    m_blinkTimer.stop();
}

// Both the old and the new place are repainted, the first to remove the caret and the second to
// show it. A hidden caret only has its position stored.
void DesignView::SetCaretPos(QPoint client) {
    if (IsCaretShown()) {
        UpdateCaretArea();
    }
    m_caretClient = client;
    if (IsCaretShown()) {
        UpdateCaretArea();
    }
}

void DesignView::HideCaret() {
    if (!m_caretExists) {
        return;
    }
    if (m_caretHides == 0) {
        UpdateCaretArea();
        m_blinkTimer.stop();
    }
    // Hides are counted, so each one needs its own ShowCaret: after two hides the first show
    // leaves the caret hidden.
    ++m_caretHides;
}

void DesignView::ShowCaret() {
    if (!m_caretExists || m_caretHides == 0) {
        return;
    }
    if (--m_caretHides == 0) {
        // Each showing starts with the visible half of the blink, so a caret that moves is seen at
        // once.
        m_blinkOn = true;
        UpdateCaretArea();
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        if (!m_blinkHeld && flash > 0) {
            // The flash time covers a whole cycle, on and off, so 1000 ms means a change every
            // 500. A time of 0 or less means no blinking, and the caret stays lit.
            m_blinkTimer.start(flash / 2);
        }
    }
}

void DesignView::Blink() {
    m_blinkOn = !m_blinkOn;
    UpdateCaretArea();
}

void DesignView::SetCaretBlinkHeld(bool held) {
    m_blinkHeld = held;
    // Lit both when held and when let go, so that a held caret is always visible and blinking
    // resumes from a known state.
    m_blinkOn = true;
    if (held) {
        m_blinkTimer.stop();
    } else if (IsCaretShown()) {
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        if (flash > 0) {
            m_blinkTimer.start(flash / 2);
        }
    }
    UpdateCaretArea();
}

void DesignView::BringCaretBack() {
    const bool xHidden = IsXHidden(m_caretDocument.x());
    const bool yHidden = IsYHidden(m_caretDocument.y());
    if (!xHidden && !yHidden) {
        return;
    }
    if (xHidden) {
        // Goes to the scroll position kept when the caret was last placed and not to the caret
        // itself, so the user returns to the view as it was: placed at scroll 0 and then scrolled
        // to 900, it goes back to 0.
        ScrollToX(m_caretOrigin.x(), true);
    }
    if (yHidden) {
        ScrollToY(m_caretOrigin.y(), true);
    }
}

void DesignView::PlaceCaret(int x) {
    HideCaret();
    BringCaretBack();
    m_caretDocument.setX(x);
    // Read after BringCaretBack may have scrolled, since the client position below must match the
    // scroll position now in force.
    m_caretOrigin = QPoint(ScrollX(), ScrollY());
    SetCaretPos(QPoint(x - ScrollX(), m_caretClient.y()));
    ShowCaret();
}

void DesignView::ShowCaretAt(int x, int y, int height, bool bringBack) {
    HideCaret();
    const QPoint origin(ScrollX(), ScrollY());
    if (bringBack && (IsXHidden(x) || IsYHidden(y))) {
        BringCaretBack();
    }
    m_caretDocument = QPoint(x, y);
    m_caretOrigin = origin;
    // A coordinate of 0 is shown at the client edge however the view is scrolled; the caret of a
    // blank line is placed again by the next line move, after its scrolling.
    const QPoint client(x == 0 ? 0 : x - ScrollX(), y == 0 ? 0 : y - ScrollY());
    if (m_caretExists) {
        UpdateCaretArea();
    }
    m_caretHeight = height;
    m_caretClient = client;
    // Without the focus the place and height are only stored, and FocusIn shows the caret there
    // later. With it, CreateCaret resets the count of hides to one, so the single ShowCaret is
    // enough whatever came before.
    if (m_area->hasFocus()) {
        CreateCaret();
        SetCaretPos(client);
        ShowCaret();
    }
}

void DesignView::ResetCaretHeight() {
    AcquireDrawDC();
    HideCaret();
    // DestroyCaret wipes the area using the old height, so the height may change only after it. A
    // caret that did not exist is not created here.
    const QPoint kept = m_caretClient;
    const bool existed = m_caretExists;
    DestroyCaret();
    m_caretHeight = text_extent(m_font, "i").height();
    if (existed) {
        CreateCaret();
        SetCaretPos(kept);
        ShowCaret();
    }
    ReleaseDrawDC();
}

void DesignView::FocusIn() {
    // Created anew at each gain of focus and destroyed at each loss, so it shows only in the view
    // that receives the keys.
    CreateCaret();
    SetCaretPos(m_caretClient);
    ShowCaret();
}

void DesignView::FocusOut() {
    HideCaret();
    DestroyCaret();
}

// --- The timer, the capture and the cursor -------------------------------------------------------

bool DesignView::StartScrollTimer() {
    // A running timer is left alone; starting it again would put off its next tick with every
    // call.
    if (!m_timerRunning) {
        m_scrollTimer.start();
        m_timerRunning = m_scrollTimer.isActive();
    }
    return m_timerRunning;
}

void DesignView::EndScrollTimer() {
    if (m_timerRunning) {
        m_scrollTimer.stop();
    }
    m_timerRunning = false;
}

void DesignView::OnTimer() {
    if (DesignWindow* window = GetDesignWindow()) {
        window->OnTimer();
    }
}

void DesignView::SetCapture() {
    m_area->viewport()->grabMouse();
}

void DesignView::ReleaseCapture() {
    // Only its own grab is released, so a capture held by another widget stays in force.
    if (HasCapture()) {
        m_area->viewport()->releaseMouse();
    }
}

bool DesignView::HasCapture() const {
    return QWidget::mouseGrabber() == m_area->viewport();
}

void DesignView::SetCursorMode(int mode) {
    m_cursorMode = mode;
    // 2 is the horizontal sizing cursor, 1 the cross, and every other value the arrow.
    const Qt::CursorShape shape = mode == 2   ? Qt::SizeHorCursor
                                  : mode == 1 ? Qt::CrossCursor
                                              : Qt::ArrowCursor;
    m_area->viewport()->setCursor(QCursor(shape));
}

// --- The input relay -----------------------------------------------------------------------------

void DesignView::KeyPressed(QKeyEvent* event) {
    // Accepted even when there is no design, so the key does not travel on to the parent widgets.
    event->accept();
    DesignWindow* window = GetDesignWindow();
    if (window == nullptr) {
        return;
    }
    const int key = event->key();
    const unsigned vk = virtual_key(key);
    const Qt::KeyboardModifiers mods = event->modifiers();
    // The modifier's own press counts it as held, as the key state does on the original platform.
    const bool shift = mods.testFlag(Qt::ShiftModifier) || key == Qt::Key_Shift;
    const bool ctrl = mods.testFlag(Qt::ControlModifier) || key == Qt::Key_Control;
    window->OnKeyDown(vk, shift, ctrl);
    if (GetDesignWindow() != window) {
        return; // the key closed the design
    }
    // Characters follow only where they type something: Escape, Ctrl with a letter and Ctrl+Return
    // make none, since the document would store their control characters in the design.
    const bool ctrlOnly = mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier);
    switch (vk) {
    // These three send fixed codes and do not rely on the event's text, which differs between
    // systems. Backspace sends its code with Ctrl held too, while Tab and Return do not.
    case VK_BACK:
        window->OnChar(8);
        return;
    case VK_TAB:
        if (!ctrlOnly) {
            window->OnChar(9);
        }
        return;
    case VK_RETURN:
        if (!ctrlOnly) {
            window->OnChar(13);
        }
        return;
    default:
        break;
    }
    if (ctrlOnly || is_non_printing_key(vk)) {
        return;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        return;
    }
    for (const QChar c : text) {
        // One control character rejects the whole text, so nothing is typed in part.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            return;
        }
    }
    std::string bytes;
    // The design stores single bytes of code page 1252. Text it cannot hold is refused with a beep
    // before any of it reaches the document.
    if (!platform::utf8_to_cp1252(text.toStdString(), bytes)) {
        MessageBeep(0);
        return;
    }
    for (const char c : bytes) {
        window->OnChar(static_cast<unsigned char>(c));
        // A character can close the design as well, so the window is looked up again before the
        // next one is sent.
        if (GetDesignWindow() != window) {
            return;
        }
    }
}

void DesignView::MouseEvent(QMouseEvent* event) {
    event->accept();
    DesignWindow* window = GetDesignWindow();
    if (window == nullptr) {
        return;
    }
    const QPoint client = event->position().toPoint();
    // The window works in document pixels: client x 20 with the view scrolled to 300 is 320.
    const int x = client.x() + ScrollX();
    const int y = client.y() + ScrollY();
    const bool inside = m_area->viewport()->rect().contains(client);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton) {
            window->OnLButtonDown(x, y);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (event->button() == Qt::LeftButton) {
            window->OnLButtonDblClk(x, y);
        }
        break;
    case QEvent::MouseButtonRelease:
        // Outside the view only a capturing view hears of the release.
        if (event->button() == Qt::LeftButton && (inside || HasCapture())) {
            window->OnLButtonUp(x, y);
        }
        break;
    case QEvent::MouseMove:
        // Moves outside the viewport are dropped even while the mouse is captured, so the window
        // gets positions within the visible part only.
        if (inside) {
            window->OnMouseMove(x, y, event->buttons().testFlag(Qt::LeftButton));
        }
        break;
    default:
        break;
    }
}
