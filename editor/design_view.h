#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QTimer>

#include "platform/ui/doc_template.h"

class DesignWindow;
class IOFontClass;
class QAbstractScrollArea;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class reVarod;
struct xpf_font_spec;

// A colour as 0x00BBGGRR.
using COLORREF = std::uint32_t;
constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>(r & 0xFF) | (static_cast<COLORREF>(g & 0xFF) << 8) |
           (static_cast<COLORREF>(b & 0xFF) << 16);
}

// Virtual key codes of the keys the view passes to the document, with the values of the original
// platform; letters and digits are their upper-case ASCII codes. Keys without one pass as kVkOther.
enum VirtualKey : unsigned {
    kVkOther = 0,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70
};

// A rectangle of the view in pixels: left and top inside it, right and bottom just outside it.
struct ViewRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// The intersection of two rectangles; all four coordinates 0 when they do not meet.
ViewRect intersect_rect(const ViewRect& a, const ViewRect& b);

// The description of a screen font that a design font converts to. The height is negative for a
// character height (without the internal leading), in thousandths of an inch until the view
// scales it to pixels; 0 lets the font's own default size stand.
struct LogFont {
    int lfHeight = 0;
    int lfWeight = 0;
    bool lfItalic = false;
    bool lfUnderline = false;
    bool lfStrikeOut = false;
    int lfCharSet = 0;
    int lfPitchAndFamily = 0;
    std::string lfFaceName; // at most 31 bytes

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

// A design font record as a screen font; an empty face leaves every field cleared. The height is
// -(int)(point size × 1000 / 72 + 0.5) with the division in integers: 10 points give 138.
LogFont font_spec_to_logfont(const xpf_font_spec& spec);

bool is_negative(int v);
// All four coordinates 0: what intersect_rect gives for rectangles that do not meet.
bool is_zero_rect(const ViewRect& rect);
// The width and height of `text` (Windows-1252) in `font`.
QSize text_extent(const QFont& font, std::string_view text);
// Inserts `text` into `target` before `index`; an index past the end appends.
void insert_chars(std::string& target, std::uint16_t index, std::string_view text);

// One drawing primitive as the view recorded it, for tests: what was drawn, where (document pixels)
// and how.
struct DrawnPrimitive {
    std::string primitive; // "PutText", "FillBox", ..., and "OnDraw" for a painting of the document
    ViewRect box;          // the bounding rectangle (for OnDraw, its clip box)
    std::string text;
    COLORREF colour = 0; // the text colour, the frame's colour, the fill colour
    bool xorMode = false;
};

// The one view of the design editor. It draws at once: every primitive paints into a backing image
// the size of the scrolling area's viewport and schedules its rectangle for copying to the screen;
// painting only copies that image, after the document has drawn what an invalidation left pending.
// Primitives take document pixels (client pixels plus the scroll position); designs store
// thousandths of an inch and convert with the screen's horizontal resolution on both axes.
class DesignView : public CView {
    Q_OBJECT
public:
    static constexpr int R2_XORPEN = 7;
    static constexpr int R2_COPYPEN = 13;

    explicit DesignView(QWidget* parent = nullptr);
    ~DesignView() override;

    // The design window the view shows; none without a document or for another kind of document.
    DesignWindow* GetDesignWindow() const;

    // The view's framework overrides.
    void OnInitialUpdate() override;
    void OnDraw(QPainter* painter);
    // Recomputes the scroll sizes and applies the scroll origin to `painter`.
    void OnPrepareDC(QPainter* painter);
    // Paints the invalid region white.
    bool OnEraseBkgnd(QPainter* painter, const QRegion& region);

    // Conversion and metrics.
    int ToPixels(int thousandths) const;
    int FromPixels(int pixels) const;
    int TextWidth(std::string_view text) const;
    int TextAscent() const { return m_textAscent; }
    int ExternalLeading() const { return m_externalLeading; }
    int BaselineOffset() const { return m_textAscent + m_externalLeading; }
    int TextHeight() const { return m_textHeight; }
    int AverageCharWidth() const { return m_aveCharWidth; }
    int PixelsPerInch() const { return m_pixelsPerInch; }
    void SelectDesignFont(const IOFontClass* font);
    const QFont& ViewFont() const { return m_font; }

    // The drawing context.
    void AcquireDrawDC();
    void ReleaseDrawDC();
    void SetBackColour(COLORREF colour);
    void RestoreBackColour();
    void SetTextColour(COLORREF colour);
    void RestoreTextColour();
    void SetOpaqueBackground();
    void RestoreBackgroundMode();
    void BeginXorDraw();
    void EndXorDraw();
    COLORREF CurrentTextColour() const { return m_dc.textColour; }
    COLORREF CurrentBackColour() const { return m_dc.backColour; }
    bool IsOpaqueBackground() const { return m_dc.opaque; }
    int RasterMode() const { return m_rasterMode; }
    // How many painters the view has opened on its image (one per outermost acquisition outside
    // painting).
    int PainterOpenings() const { return m_painterOpenings; }

    // Drawing primitives.
    void PutText(int x, int y, std::string_view text);
    void FillBox(bool selected, int x, int y, int width, int height, bool toRightEdge);
    void DrawFrame(int x, int y, int width, int height, bool thick, COLORREF colour);
    void DrawRule(int x, int y, int width, bool single);
    void DrawEndMarker(int y);
    void DrawPageBreak(int left, int right, int top, int height);
    void DrawImage(int x, int y, int widthThousandths, int heightThousandths, const reVarod& image);
    void DrawXorRect(int x, int y, int width, int height);
    void DrawXorVLine(int x, int y, int height);
    void EraseBelow(int y);
    bool IsBandVisible(int y, int height) const;
    // The clip box of the drawing context in document pixels: the region being painted, else the
    // visible area.
    ViewRect ClipBox() const;

    // Invalidation: the region is erased and drawn by the document before the next copy.
    void InvalidateFrom(int y);
    void InvalidateBand(int y, int height);
    // The whole visible area.
    void Invalidate();
    // Draws what is pending now and copies the image to the screen.
    void UpdateWindow();

    // Scrolling.
    void UpdateScrollSizes(DesignWindow* window);
    QSize LineScrollSize() const;
    int ScrollX() const;
    int ScrollY() const;
    QSize ClientSize() const;
    QAbstractScrollArea* ScrollArea() const { return m_area; }

    // Bringing document coordinates into view. A coordinate past the far edge ends exactly on it,
    // one before the near edge at it; the check brings the caret's other coordinate back as well.
    void ScrollToX(int x, bool checkCaretY);
    void ScrollToY(int y, bool checkCaretX);
    void ScrollToPoint(int x, int y, bool checkCaret);
    // Moves the scroll position (clamped to the scroll ranges).
    void ScrollToPosition(int x, int y);
    void PageUp();
    void PageDown();
    void PageLeft();
    void PageRight();
    // Document coordinates outside the visible area.
    bool IsXHidden(int x) const;
    bool IsYHidden(int y) const;
    // Client coordinates against the client rectangle.
    bool IsBeyondClientRight(int x) const;
    bool IsBeyondClientBottom(int y) const;
    bool IsWithinClientWidth(int v) const;
    // Whether the document point lies in the edge band of `direction` (0 left, 1 right, 2 top,
    // 3 bottom) that scrolls while dragging; the bands are twice the scroll bar's extent.
    bool AutoScrollDirection(int x, int y, int direction) const;
    int AutoScrollBand() const;

    // The caret: a 2-pixel bar, inverted over the picture, that exists only while the view has the
    // focus. Creation leaves it hidden; every HideCaret needs a ShowCaret before it shows again.
    void ShowCaretAt(int x, int y, int height, bool bringBack);
    void PlaceCaret(int x);
    void ResetCaretHeight();
    void BringCaretBack();
    void HideCaret();
    void ShowCaret();
    bool CaretExists() const { return m_caretExists; }
    // Exists and not hidden (whatever the blink phase).
    bool IsCaretShown() const { return m_caretExists && m_caretHides == 0; }
    QPoint CaretClientPos() const { return m_caretClient; }
    QPoint CaretDocumentPos() const { return m_caretDocument; }
    QPoint CaretScrollOrigin() const { return m_caretOrigin; }
    int CaretHeight() const { return m_caretHeight; }
    // Holds the caret steady (drawn whenever shown) instead of blinking.
    void SetCaretBlinkHeld(bool held);

    // The auto-scroll timer: one 100 ms timer whose ticks reach the document's OnTimer.
    bool StartScrollTimer();
    void EndScrollTimer();
    bool IsScrollTimerRunning() const { return m_timerRunning; }
    int ScrollTimerInterval() const { return m_scrollTimer.interval(); }
    static constexpr int kScrollTimerMs = 100;

    // The mouse capture: the viewport's mouse grab.
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const;

    // The cursor over the client area: 0 arrow, 1 cross, 2 west-east sizing.
    void SetCursorMode(int mode);
    int CursorMode() const { return m_cursorMode; }

    // The backing image (client pixels).
    const QImage& Image() const { return m_image; }

    // The record of primitives, for tests.
    void SetRecording(bool on);
    const std::vector<DrawnPrimitive>& Recorded() const { return m_recorded; }
    void ClearRecorded() { m_recorded.clear(); }

    static constexpr const char* kPageBreakCaption = "Page Break";

private:
    class Surface;
    friend class Surface;

    // The state of the drawing context that the outermost acquisition saves and restores.
    struct DcState {
        COLORREF backColour = RGB(255, 255, 255);
        COLORREF textColour = RGB(0, 0, 0);
        bool opaque = false;
        int rasterMode = R2_COPYPEN;
    };

    // From the scrolling area.
    void KeyPressed(QKeyEvent* event);
    void MouseEvent(QMouseEvent* event);
    void FocusIn();
    void FocusOut();
    void OnTimer();
    void SyncRuler();
    void CreateCaret();
    void DestroyCaret();
    void SetCaretPos(QPoint client);
    void UpdateCaretArea();
    void Blink();
    void PaintViewport(const QRect& exposed);
    void ViewportResized(const QSize& size);
    void ContentsScrolled(int dx, int dy);

    void DrawPending();
    void InvalidateClient(const QRect& rect);
    void MakeFont(const LogFont& logFont);
    void ApplyDeferredResize();
    void SetScrollSizes(DesignWindow* window, const QSize& client);
    // Whether a primitive with this bounding rectangle draws; false when it misses the clip box.
    bool PassesClip(const ViewRect& box) const;
    // Marks a rectangle of document pixels for copying to the screen.
    void Touch(const ViewRect& box);
    void Record(const char* primitive, const ViewRect& box, std::string_view text, COLORREF colour);
    void ApplyRasterMode();
    // Rectangle (l, t, r, b) with a solid or dotted one-pixel outline in `pen` (none when
    // `outline` is false) and an optional fill.
    void GdiRectangle(const ViewRect& r, bool outline, COLORREF pen, bool dotted, bool fill, COLORREF brush);
    // A horizontal or vertical run of pixels [x0, x1) × [y0, y1), solid or dotted.
    void PaintRun(int x0, int y0, int x1, int y1, COLORREF colour, bool dotted);
    void DrawTextAt(int x, int y, std::string_view text);

    QAbstractScrollArea* m_area = nullptr; // owned by the widget tree
    QImage m_image;
    QRegion m_pending; // client pixels still to be erased and drawn by the document

    QPainter* m_painter = nullptr; // the drawing context; none outside an acquisition and painting
    std::unique_ptr<QPainter> m_ownPainter;
    unsigned m_depth = 0;
    bool m_painting = false;
    ViewRect m_paintClip; // document pixels, while painting
    int m_painterOpenings = 0;
    DcState m_dc;
    DcState m_savedDc;
    COLORREF m_keptBackColour = 0;
    COLORREF m_keptTextColour = 0;
    int m_savedBackgroundMode = 0; // 0 until SetOpaqueBackground keeps one
    bool m_ownDc = false;          // the outermost acquisition opened the painter itself
    bool m_inPaintEvent = false;
    bool m_resizeDeferred = false; // the viewport changed size while a painter was open on the image
    bool m_updatingScroll = false;

    QFont m_font;
    bool m_fontValid = false;
    int m_textHeight = 0;
    int m_textAscent = 0;
    int m_externalLeading = 0;
    int m_aveCharWidth = 0;
    int m_pixelsPerInch = 0;
    int m_rasterMode = R2_COPYPEN;
    int m_savedRasterMode = R2_COPYPEN;

    bool m_recording = false;
    std::vector<DrawnPrimitive> m_recorded;

    int m_caretHeight = 0;
    QPoint m_caretClient;   // kept while the view has no focus
    QPoint m_caretDocument; // where the caret was placed last
    QPoint m_caretOrigin;   // the scroll position when it was placed
    bool m_caretExists = false;
    int m_caretHides = 0;
    bool m_blinkOn = true;
    bool m_blinkHeld = false;
    QTimer m_blinkTimer;

    QTimer m_scrollTimer;
    bool m_timerRunning = false;
    int m_cursorMode = 0;
};
