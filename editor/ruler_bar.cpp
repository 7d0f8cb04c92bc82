/*
 * Draws an inch ruler whose origin moves with the horizontal scroll position of a design view.
 * Create ties the bar to a frame; after that each paint takes the page width from the frame's
 * design window and the colours from the palette, while the scroll position is a stored copy that
 * SyncScroll refreshes. DoPaint shifts the painter by that copy, so DrawFace and DrawScale can
 * work in page coordinates. MulDiv converts between pixels and twips with rounding.
 */
#include "editor/ruler_bar.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include "editor/design_frame.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "platform/core/app_context.h"
#include "platform/ui/kv_app_frame.h"

namespace {

constexpr int kTwipsPerInch = 1440;
// An eighth of an inch, so each fourth step falls on a half inch and each eighth step on a whole
// one.
constexpr int kShortTickTwips = 180;
constexpr int kLongTickTwips = 720;
constexpr int kScaleRow = 8; // the row the ticks and the numbers are centred on

// A horizontal or vertical line from (x1, y1) to (x2, y2) with a one-pixel pen, its end point left
// out, as the original drawing calls draw them.
void line(QPainter& painter, const QColor& colour, int x1, int y1, int x2, int y2) {
    // Only axis-parallel lines are handled: a slanted line or one of zero length draws nothing.
    if (x1 == x2 && y1 != y2) {
        // When the line runs upwards the excluded end point is the topmost pixel, so the fill
        // starts one row below it. From y 14 to y 1 it covers rows 2 to 14.
        const int top = y1 < y2 ? y1 : y2 + 1;
        painter.fillRect(x1, top, 1, y1 < y2 ? y2 - y1 : y1 - y2, colour);
    } else if (y1 == y2 && x1 != x2) {
        const int left = x1 < x2 ? x1 : x2 + 1;
        painter.fillRect(left, y1, x1 < x2 ? x2 - x1 : x1 - x2, 1, colour);
    }
}

// Lines through the points in order, each without its end point (the next one starts there).
void polyline(QPainter& painter, const QColor& colour, std::initializer_list<QPoint> points) {
    const QPoint* previous = nullptr;
    for (const QPoint& point : points) {
        if (previous != nullptr) {
            line(painter, colour, previous->x(), previous->y(), point.x(), point.y());
        }
        // Points into the caller's list, which outlives the loop. The last point of the whole path
        // is left undrawn, as no further line starts there.
        previous = &point;
    }
}

// Fills [left, right) × [top, bottom).
void fill(QPainter& painter, const QColor& colour, int left, int top, int right, int bottom) {
    // Empty or reversed areas are skipped, which happens for the page face when the page width is
    // 0.
    if (right > left && bottom > top) {
        painter.fillRect(left, top, right - left, bottom - top, colour);
    }
}

QFont applicationFont() {
    // Falls back to a default font while the application has no main window.
    const kvAppFrame* frame = KVGetApp()->MainWindow();
    return frame != nullptr ? frame->AppFont() : QFont();
}

} // namespace

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    // The product of two ints is at most 2^62 in magnitude, so it cannot overflow 64 bits.
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const std::int64_t magnitude = product < 0 ? -product : product;
    // Widened before the sign is changed, because the smallest int has no positive counterpart in
    // an int.
    const std::int64_t divisor = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
    // Adding half the divisor to the magnitude rounds halves away from zero on both sides: for -5
    // / 2 this is (5 + 1) / 2 = 3, and the sign is put back afterwards.
    const std::int64_t rounded = (magnitude + divisor / 2) / divisor;
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t result = negative ? -rounded : rounded;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) {
        return -1;
    }
    return static_cast<int>(result);
}

RulerBar::RulerBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // DoPaint fills the whole bar itself, so no automatic background is needed.
    setAutoFillBackground(false);
    setCursor(Qt::ArrowCursor);
}

bool RulerBar::Create(DesignFrame* frame, bool visible, unsigned short id) {
    if (frame == nullptr) {
        return false;
    }
    m_frame = frame;
    m_id = id;
    setObjectName(QStringLiteral("RulerBar"));
    m_font = applicationFont();
    m_font.setPixelSize(8);
    // Zero means not yet measured; the first DoPaint replaces it with the bar's logical
    // resolution.
    m_pixelsPerInch = 0;
    m_scrollPosition = 0;
    frame->AddBar(this);
    setVisible(visible);
    return true;
}

void RulerBar::SyncScroll() {
    // A frame whose view is of another kind is treated like one without a view.
    const auto* view = m_frame != nullptr ? dynamic_cast<const DesignView*>(m_frame->View()) : nullptr;
    if (view == nullptr) {
        return;
    }
    const int position = view->ScrollX();
    // The idle pass comes through here repeatedly, so a repaint is requested only when the
    // position differs from the stored one.
    if (position != m_scrollPosition) {
        m_scrollPosition = position;
        update();
    }
}

void RulerBar::OnUpdateCmdUI() {
    SyncScroll();
}

QSize RulerBar::CalcFixedLayout(bool /*stretch*/, bool /*horizontal*/) const {
    // The height is fixed at 17 + 1 + 1 = 19 pixels, which both size hints take over.
    return QSize(width(), kScaleHeight + kTopInset + kBottomInset);
}

QSize RulerBar::sizeHint() const {
    return QSize(QWidget::sizeHint().width(), CalcFixedLayout(true, true).height());
}

QSize RulerBar::minimumSizeHint() const {
    return QSize(0, CalcFixedLayout(true, true).height());
}

DesignWindow* RulerBar::GetDesignWindow() const {
    return m_frame != nullptr ? m_frame->GetDesignWindow() : nullptr;
}

void RulerBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    DoPaint(painter);
}

void RulerBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The colours are the palette's: a new palette repaints the whole ruler.
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
}

void RulerBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void RulerBar::DoPaint(QPainter& painter) {
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (m_pixelsPerInch == 0) {
        m_pixelsPerInch = logicalDpiX();
    }
    const DesignWindow* window = GetDesignWindow();
    const int pageWidth = window != nullptr ? window->GetPageWidth() : 0;
    painter.save();
    // With a scroll position of 100, ruler x 0 falls at bar x 1 - 100 = -99. The surrounding save
    // and restore keep the shift, and the font and pen set by DrawScale, from leaking into the
    // caller's painter.
    painter.translate(kLeftInset - m_scrollPosition, kTopInset);
    DrawFace(painter, pageWidth);
    DrawScale(painter, pageWidth);
    painter.restore();
}

void RulerBar::DrawFace(QPainter& painter, int w) const {
    const QPalette& colours = palette();
    const QColor highlight = colours.color(QPalette::Light);
    const QColor shadow = colours.color(QPalette::Dark);
    const QColor frame = colours.color(QPalette::Shadow);
    const QColor face = colours.color(QPalette::Button);
    const QColor page = colours.color(QPalette::Base);
    polyline(painter, shadow, {{0, 0}, {w - 1, 0}, {w - 1, 15}});
    polyline(painter, shadow, {{w - 1, 1}, {w, 1}, {w, 15}});
    // The order of the lines matters where they meet: this one's top run covers pixels w and w + 1
    // of row 1, and the shadow has already coloured pixel w there.
    polyline(painter, highlight, {{w + 1, 14}, {w + 1, 1}, {w - 1, 1}});
    line(painter, page, 0, 16, w, 16);
    line(painter, face, 1, 15, w - 1, 15);
    polyline(painter, frame, {{0, 15}, {0, 1}, {w - 1, 1}});
    fill(painter, page, 1, 2, w - 1, 15);
    // The strip below the scale, across the whole client width (in ruler coordinates).
    const int left = m_scrollPosition - kLeftInset;
    // These two edges undo the painter's shift, so the strip stays put while the page scrolls. At
    // scroll position 100, left is 99 and lands on bar x 99 + 1 - 100 = 0.
    const int right = left + width();
    fill(painter, face, left, 17, right, 20);
    fill(painter, page, left + 2, 21, right - 2, 27);
    polyline(painter, shadow, {{left, 26}, {left, 19}, {right - 1, 19}});
    polyline(painter, frame, {{left + 1, 25}, {left + 1, 20}, {right - 2, 20}});
    line(painter, highlight, right - 1, 19, right - 1, 26);
    line(painter, face, right - 2, 20, right - 2, 25);
}

void RulerBar::DrawScale(QPainter& painter, int pageWidth) const {
    // Without a page or a known resolution there is no scale; the test also keeps a zero divisor
    // away from the first conversion below.
    if (m_pixelsPerInch <= 0 || pageWidth <= 0) {
        return;
    }
    const QColor text = palette().color(QPalette::WindowText);
    painter.setFont(m_font);
    painter.setPen(text);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(m_font, const_cast<RulerBar*>(this));
    const int pageTwips = MulDiv(pageWidth, kTwipsPerInch, m_pixelsPerInch);
    // Starts at the first tick and stops before the page edge. A page of 816 pixels at 96 per inch
    // is 12240 twips wide, so the last tick is at 12060.
    for (int twips = kShortTickTwips; twips < pageTwips; twips += kShortTickTwips) {
        // Each x is computed from the twips afresh, so rounding errors do not add up: at 100
        // pixels per inch the first two ticks lie at 13 and 25, not at 13 and 26.
        const int x = MulDiv(twips, m_pixelsPerInch, kTwipsPerInch);
        if (twips % kTwipsPerInch == 0) {
            const QString number = QString::number(twips / kTwipsPerInch);
            const int textWidth = metrics.horizontalAdvance(number);
            const int top = kScaleRow - metrics.height() / 2;
            // drawText takes the baseline, so the ascent is added to the top of the centred text.
            painter.drawText(x - textWidth / 2, top + metrics.ascent(), number);
        } else {
            // A long tick covers rows 6 to 10, evenly around the scale row 8; a short one covers
            // rows 7 and 8, since the end row is left out.
            const int length = twips % kLongTickTwips == 0 ? 5 : 2;
            line(painter, text, x, kScaleRow - length / 2, x, length - length / 2 + kScaleRow);
        }
    }
}
