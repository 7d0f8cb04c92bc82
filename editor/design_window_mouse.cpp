// How a design window answers the mouse: a click selects a line and places the caret, a drag over
// lines extends the selection, and on the current column line a drag moves an edge of the caret's
// column (changing its width) or the whole column. While a drag is near an edge of the view, the
// view's timer scrolls the design under it. The feedback of a column drag is drawn in XOR, so that
// drawing it again erases it and nothing is repainted until the drop.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "editor/blank_instr.h"
#include "editor/column_instr.h"
#include "editor/design_units.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/instr.h"
#include "editor/text_instr.h"
#include "editor/total_instr.h"

namespace {

// The edge bands of the view in which a drag scrolls.
enum ScrollBand : int { kLeftBand = 0, kRightBand = 1, kTopBand = 2, kBottomBand = 3 };

// The view's cursor modes used here.
constexpr int kArrowCursor = 0;
constexpr int kSizingCursor = 2;

} // namespace

// --- Selecting with the mouse --------------------------------------------------------------------

void DesignWindow::SelectAt(int x, int y) {
    if (!m_model || m_model->GetLines().empty()) {
        return;
    }
    ClearStatusMessage();
    const auto end = m_model->GetLines().end();
    const auto oldCurrent = m_current;
    const auto oldAnchor = m_anchor;
    Instr* old = oldCurrent != end ? oldCurrent->get() : nullptr;

    const LineAtY found = FindLineAtY(y);
    Instr* line = found.line->get();
    auto* text = dynamic_cast<TextInstr*>(line);
    int position = 0;
    if (text != nullptr) {
        position = text->ClickAt(*this, x);
    } else {
        position = line->HitTest(*this, x);
        if (auto* blank = dynamic_cast<BlankInstr*>(line); blank != nullptr && m_view != nullptr) {
            // Typing on the blank line starts the text where it was clicked.
            blank->SetClickPosition(static_cast<std::uint32_t>(std::max(0, m_view->FromPixels(x))));
        }
    }
    SetCurrentLine(found.line, found.line);
    m_caretPosition = position;

    int caretX = line->PositionX(*this, position);
    if (text != nullptr && text->GetFreeX() != 0) {
        caretX = text->GetFreeX();
    }
    const int top = line->GetTop();
    const int height = line->Height(*this);
    if (m_view != nullptr) {
        m_view->ShowCaretAt(caretX, top, height, false);
        const int kind = line->Kind();
        if (kind == Instr::kText || kind == Instr::kColumn) {
            const int columnEnd = caretX + line->CurrentColumnWidth(*this);
            if (m_view->IsXHidden(caretX)) {
                m_view->ScrollToX(caretX, true);
            } else if (m_view->IsXHidden(columnEnd)) {
                m_view->ScrollToX(columnEnd, true);
            }
        } else if (kind == Instr::kImage) {
            if (m_view->IsYHidden(top)) {
                m_view->ScrollToY(top, false);
            } else if (m_view->IsYHidden(top + height)) {
                m_view->ScrollToY(top + height, false);
            }
            RefreshCaret();
        } else if (m_view->IsYHidden(top + height)) {
            m_view->ScrollToY(top + height, true);
        }
    }

    if (m_view != nullptr) {
        m_view->AcquireDrawDC();
    }
    if (old != nullptr) {
        old->Redraw(*this);
        if (auto* total = dynamic_cast<TotalInstr*>(old); total != nullptr && old != line) {
            total->RedrawContributors(*this);
        }
    }
    line->Redraw(*this);
    if (auto* total = dynamic_cast<TotalInstr*>(line); total != nullptr && line != old) {
        total->RedrawContributors(*this);
    }
    // The lines of the old selection lose their highlight.
    if (oldAnchor != oldCurrent && oldAnchor != end && oldCurrent != end) {
        RedrawLinesBetween(oldAnchor, oldCurrent);
    }
    if (m_view != nullptr) {
        m_view->ReleaseDrawDC();
    }
    UpdateStatusLine();
}

void DesignWindow::ExtendSelectionTo(int /*x*/, int y) {
    if (!m_model || m_model->GetLines().empty() || IsBelowLastLine(y)) {
        return;
    }
    const auto line = FindLineAtY(y).line;
    if (line == m_anchor) {
        return;
    }
    const auto old = m_anchor;
    m_anchor = line;
    RedrawLinesBetween(old, line);
}

void DesignWindow::RedrawLinesBetween(DesignModel::Lines::iterator a, DesignModel::Lines::iterator b) {
    if (m_view == nullptr || !m_model) {
        return;
    }
    DesignModel::Lines& lines = m_model->GetLines();
    if (a == lines.end() || b == lines.end()) {
        return;
    }
    if (std::distance(lines.begin(), b) < std::distance(lines.begin(), a)) {
        std::swap(a, b);
    }
    m_view->AcquireDrawDC();
    for (auto it = a; it != lines.end(); ++it) {
        (*it)->Redraw(*this);
        if (it == b) {
            break;
        }
    }
    m_view->ReleaseDrawDC();
}

// --- The geometry of the current column line -----------------------------------------------------

ColumnInstr* DesignWindow::ColumnLineAt(int /*x*/, int y) {
    if (!m_model || m_model->GetLines().empty() || IsBelowLastLine(y)) {
        return nullptr;
    }
    return dynamic_cast<ColumnInstr*>(FindLineAtY(y).line->get());
}

bool DesignWindow::IsOnCurrentColumnEdge(const ColumnInstr* column, int x, int* edge) {
    if (column == nullptr || column != CurrentLine()) {
        return false;
    }
    int found = 0;
    if (!column->EdgeAt(*this, x, m_caretPosition, found)) {
        return false;
    }
    if (edge != nullptr) {
        *edge = found;
    }
    return true;
}

int DesignWindow::MinimumColumnWidthPixels() const {
    return m_view != nullptr ? m_view->ToPixels(ColumnInstr::ColumnGap(*this)) : 0;
}

bool DesignWindow::IsValidEdgeX(int x, int y) {
    // Only the line being dragged: a drag that wanders over another column line must not measure
    // against that line's columns.
    const ColumnInstr* column = ColumnLineAt(x, y);
    const int index = m_caretPosition;
    if (m_view == nullptr || column == nullptr || column != CurrentLine() ||
        column->Column(index) == nullptr) {
        return false;
    }
    const int minimum = MinimumColumnWidthPixels();
    if (m_edgeIndex == 1) {
        return x > m_view->ToPixels(column->ColumnStart(index)) + minimum;
    }
    const int previousEnd = index > 0 ? column->ColumnEnd(index - 1) : 0;
    return x > m_view->ToPixels(previousEnd) && x < m_view->ToPixels(column->ColumnEnd(index)) - minimum;
}

bool DesignWindow::IsValidMoveX(int x, int y) {
    const ColumnInstr* column = ColumnLineAt(x, y);
    const int index = m_caretPosition;
    if (m_view == nullptr || column == nullptr || column != CurrentLine() ||
        column->Column(index) == nullptr) {
        return false;
    }
    const int previousEnd = index > 0 ? column->ColumnEnd(index - 1) : 0;
    return x - m_grabOffset > m_view->ToPixels(previousEnd);
}

// --- Applying a drag -----------------------------------------------------------------------------

void DesignWindow::ColumnEdgeDrop(int x, int y) {
    auto* column = ColumnLineAt(x, y);
    // Released over any other line the drag ends without a change.
    if (m_view == nullptr || column == nullptr || column != CurrentLine()) {
        return;
    }
    const int finalX = IsValidEdgeX(x, y) ? x : m_dragCurrentX;
    IOColumnDefClass* dragged = column->Column(m_caretPosition);
    if (m_dragCurrentX == m_dragStartX || dragged == nullptr) {
        return;
    }
    const int start = dragged->GetStartingPos();
    const int width = dragged->GetWidth();
    const int edge = m_view->FromPixels(finalX);
    if (m_edgeIndex == 0) {
        // The right edge stays where it is; the other columns keep their places.
        dragged->SetWidth(clamp_to_u16(start + width - edge));
        dragged->SetStartingPos(clamp_to_u16(edge));
    } else {
        // The columns to the right follow the right edge.
        const int newWidth = edge - start;
        const int shift = newWidth - width;
        for (int i = m_caretPosition + 1; i < column->ColumnCount(); ++i) {
            IOColumnDefClass* later = column->Column(i);
            later->SetStartingPos(clamp_to_u16(later->GetStartingPos() + shift));
        }
        dragged->SetWidth(clamp_to_u16(newWidth));
    }
    if (column->RightEdgeX(*this) > m_pageWidth) {
        SetPageWidth(column->RightEdgeX(*this));
    }
    m_view->PlaceCaret(m_view->ToPixels(dragged->GetStartingPos()));
    SetModified();
    InvalidateFrom(m_model->GetLines().begin());
}

void DesignWindow::ColumnMoveDrop(int x, int y) {
    auto* column = ColumnLineAt(x, y);
    if (m_view == nullptr || column == nullptr || column != CurrentLine()) {
        return;
    }
    const int finalX = IsValidMoveX(x, y) ? x : m_dragCurrentX;
    IOColumnDefClass* moved = column->Column(m_caretPosition);
    if (m_dragCurrentX == m_dragStartX || moved == nullptr) {
        return;
    }
    // The column and everything to its right shift together; a start is kept within the 16 bits
    // it is stored in.
    const int distance = m_view->FromPixels(m_dragStartX - finalX);
    for (int i = m_caretPosition; i < column->ColumnCount(); ++i) {
        IOColumnDefClass* shifted = column->Column(i);
        shifted->SetStartingPos(clamp_to_u16(shifted->GetStartingPos() - distance));
    }
    if (column->RightEdgeX(*this) > m_pageWidth) {
        SetPageWidth(column->RightEdgeX(*this));
    }
    const int left = m_view->ToPixels(moved->GetStartingPos());
    const int right = left + m_view->ToPixels(moved->GetWidth());
    m_view->PlaceCaret(left);
    SetModified();
    m_view->AcquireDrawDC();
    RedrawColumnBlock();
    m_view->ReleaseDrawDC();
    if (m_view->IsXHidden(left) || m_view->IsXHidden(right)) {
        const bool fits = right - left < m_view->ClientSize().width();
        m_view->ScrollToX(fits ? right : left, true);
    }
}

// --- The drag feedback ---------------------------------------------------------------------------

void DesignWindow::DrawDragFeedback() {
    if (m_view == nullptr) {
        return;
    }
    // The raster mode takes effect with the outermost acquisition of the drawing context.
    m_view->BeginXorDraw();
    m_view->AcquireDrawDC();
    if (m_mode == kColumnEdgeDrag) {
        m_view->DrawXorVLine(m_dragCurrentX, m_dragBandTop, m_dragBandHeight);
    } else {
        m_view->DrawXorRect(m_dragCurrentX - m_grabOffset, m_dragBandTop, m_dragColumnWidth,
                            m_dragBandHeight);
    }
    m_view->ReleaseDrawDC();
    m_view->EndXorDraw();
    m_dragFeedbackShown = !m_dragFeedbackShown;
}

void DesignWindow::ShowDragFeedback() {
    if (!m_dragFeedbackShown) {
        DrawDragFeedback();
    }
}

void DesignWindow::EraseDragFeedback() {
    // Nothing is drawn between the press and the first move: an erase then would leave a mark.
    if (m_dragFeedbackShown) {
        DrawDragFeedback();
    }
}

void DesignWindow::AutoScrollColumnDrag(int x, int y) {
    if (m_view == nullptr) {
        return;
    }
    // In the left band unless moving right, in the right band unless moving left.
    const bool notMovingRight = m_previousPoint.x >= m_lastPoint.x;
    const bool notMovingLeft = m_previousPoint.x <= m_lastPoint.x;
    if ((m_view->AutoScrollDirection(x, y, kLeftBand) && notMovingRight) ||
        (m_view->AutoScrollDirection(x, y, kRightBand) && notMovingLeft)) {
        StartAutoScroll();
    } else {
        StopAutoScroll();
    }
}

void DesignWindow::CancelColumnDrag() {
    StopAutoScroll();
    EraseDragFeedback();
    m_mode = kIdle;
    if (Instr* line = CurrentLine()) {
        line->Redraw(*this);
    }
}

// --- The mouse handlers --------------------------------------------------------------------------

void DesignWindow::OnLButtonDown(int x, int y) {
    m_buttonPressedHere = true;
    if (m_mode == kAssignTotals) {
        OnAssignLButtonDown(x, y);
        return;
    }
    if (!m_model || m_model->GetLines().empty()) {
        return;
    }
    ColumnInstr* column = ColumnLineAt(x, y);
    int edge = 0;
    if (m_view != nullptr && IsOnCurrentColumnEdge(column, x, &edge)) {
        const IOColumnDefClass* caretColumn = column->Column(m_caretPosition);
        const int left = m_view->ToPixels(caretColumn->GetStartingPos());
        m_mode = kColumnEdgeDrag;
        m_edgeIndex = edge;
        m_dragStartX = m_dragCurrentX = edge == 0 ? left : left + m_view->ToPixels(caretColumn->GetWidth());
        m_dragBandTop = column->GetTop();
        m_dragBandHeight = column->Height(*this);
        m_dragFeedbackShown = false;
        return;
    }
    const bool onCurrentColumnLine = column != nullptr && column == CurrentLine();
    SelectAt(x, y);
    if (!onCurrentColumnLine || m_view == nullptr) {
        return;
    }
    const IOColumnDefClass* caretColumn = column->Column(m_caretPosition);
    if (caretColumn == nullptr) {
        return;
    }
    const int left = m_view->ToPixels(caretColumn->GetStartingPos());
    const int right = m_view->ToPixels(caretColumn->GetStartingPos() + caretColumn->GetWidth());
    if (left <= x && x <= right) {
        m_mode = kColumnMoveDrag;
        m_dragStartX = m_dragCurrentX = x;
        m_dragBandTop = column->GetTop();
        m_dragBandHeight = column->Height(*this);
        m_dragColumnWidth = m_view->ToPixels(caretColumn->GetWidth());
        m_grabOffset = x - left;
        m_dragFeedbackShown = false;
    }
}

void DesignWindow::OnMouseMove(int x, int y, bool buttonDown) {
    // The capture is held only while auto-scrolling, which takes it again when it goes on.
    if (m_view != nullptr && m_view->HasCapture()) {
        m_view->ReleaseCapture();
    }
    m_previousPoint = m_lastPoint;
    m_lastPoint = Point{x, y};
    switch (m_mode) {
    case kAssignTotals:
        OnAssignMouseMove(x, y, buttonDown);
        break;
    case kIdle: {
        const bool onEdge = IsOnCurrentColumnEdge(ColumnLineAt(x, y), x);
        const int cursor = onEdge ? kSizingCursor : kArrowCursor;
        if (m_view != nullptr && m_view->CursorMode() != cursor) {
            m_view->SetCursorMode(cursor);
        }
        if (!onEdge && buttonDown && m_buttonPressedHere) {
            m_mode = kLineSelectDrag;
            LineDragMove(x, y, buttonDown);
        }
        break;
    }
    case kColumnEdgeDrag:
        if (!buttonDown) {
            CancelColumnDrag();
            break;
        }
        if (IsValidEdgeX(x, y)) {
            EraseDragFeedback();
            m_dragCurrentX = x;
            ShowDragFeedback();
        }
        AutoScrollColumnDrag(x, y);
        m_autoScrollTarget.x = m_dragCurrentX;
        break;
    case kColumnMoveDrag: {
        if (!buttonDown) {
            CancelColumnDrag();
            break;
        }
        if (IsValidMoveX(x, y)) {
            EraseDragFeedback();
            m_dragCurrentX = x;
            ShowDragFeedback();
        }
        AutoScrollColumnDrag(x, y);
        // The edge that leads the move is the one to keep in view.
        const int left = m_dragCurrentX - m_grabOffset;
        m_autoScrollTarget.x = m_previousPoint.x < m_lastPoint.x ? left + m_dragColumnWidth : left;
        break;
    }
    case kLineSelectDrag:
        LineDragMove(x, y, buttonDown);
        break;
    default:
        break;
    }
    if (!buttonDown) {
        m_buttonPressedHere = false;
    }
}

void DesignWindow::LineDragMove(int x, int y, bool buttonDown) {
    if (!buttonDown) {
        // The button came up where this window did not hear of it: the selection collapses to the
        // current line, and the lines that lose their highlight are drawn again.
        StopAutoScroll();
        m_mode = kIdle;
        const auto oldAnchor = m_anchor;
        m_anchor = m_current;
        if (oldAnchor != m_current) {
            RedrawLinesBetween(oldAnchor, m_current);
        }
        return;
    }
    m_lineDragY = y;
    m_autoScrollTarget.y = y;
    ExtendSelectionTo(x, y);
    if (m_view != nullptr &&
        (m_view->AutoScrollDirection(x, y, kTopBand) || m_view->AutoScrollDirection(x, y, kBottomBand))) {
        StartAutoScroll();
    } else {
        StopAutoScroll();
    }
}

void DesignWindow::OnLButtonUp(int x, int y) {
    m_buttonPressedHere = false;
    StopAutoScroll();
    switch (m_mode) {
    case kAssignTotals:
        OnAssignLButtonUp(x, y);
        break;
    case kColumnEdgeDrag:
        EraseDragFeedback();
        m_mode = kIdle;
        ColumnEdgeDrop(x, y);
        break;
    case kColumnMoveDrag:
        EraseDragFeedback();
        m_mode = kIdle;
        ColumnMoveDrop(x, y);
        break;
    case kLineSelectDrag:
        ExtendSelectionTo(x, y);
        m_mode = kIdle;
        break;
    default:
        break;
    }
}

void DesignWindow::OnLButtonDblClk(int x, int y) {
    // The first click of the double click has made the line current already.
    if (m_mode == kAssignTotals || !m_model || m_model->GetLines().empty() || IsBelowLastLine(y)) {
        return;
    }
    Instr* line = FindLineAtY(y).line->get();
    if (auto* text = dynamic_cast<TextInstr*>(line)) {
        text->EditFieldAt(m_view, x, *this);
    } else {
        static_cast<void>(line->Options(m_view));
    }
}

// --- Auto-scrolling ------------------------------------------------------------------------------

void DesignWindow::OnTimer() {
    switch (m_mode) {
    case kAssignTotals:
        OnAssignTimer();
        break;
    case kColumnEdgeDrag:
        EdgeDragTimer();
        break;
    case kColumnMoveDrag:
        MoveDragTimer();
        break;
    case kLineSelectDrag:
        LineDragTimer();
        break;
    default:
        break;
    }
}

void DesignWindow::EdgeDragTimer() {
    if (m_view == nullptr) {
        return;
    }
    const int dx = m_view->LineScrollSize().width();
    int newX = m_dragCurrentX;
    if (m_view->IsXHidden(m_autoScrollTarget.x + dx)) {
        newX = m_dragCurrentX + dx;
        m_autoScrollTarget.x += dx - 1;
    } else if (m_view->IsXHidden(m_autoScrollTarget.x - dx)) {
        newX = m_dragCurrentX - dx;
        m_autoScrollTarget.x += 1 - dx;
    } else {
        // Nothing is hidden on either side: nothing moves.
        m_autoScrollTarget.x = m_dragCurrentX;
        return;
    }
    if (IsValidEdgeX(newX, m_dragBandTop + 1)) {
        // The line is erased before the scroll and drawn after what the scroll uncovered has been
        // painted, so that the painting cannot wipe half of it.
        EraseDragFeedback();
        if (newX > m_pageWidth) {
            SetPageWidth(newX + 2 * dx + 1);
        }
        m_view->ScrollToX(m_autoScrollTarget.x, false);
        m_view->UpdateWindow();
        m_dragCurrentX = newX;
        ShowDragFeedback();
    } else {
        StopAutoScroll();
    }
    m_autoScrollTarget.x = m_dragCurrentX;
}

void DesignWindow::MoveDragTimer() {
    if (m_view == nullptr) {
        return;
    }
    const int dx = m_view->LineScrollSize().width();
    int newX = m_dragCurrentX;
    int shown = 0;
    bool right = false;
    if (m_view->IsXHidden(m_autoScrollTarget.x + dx)) {
        newX = m_dragCurrentX + dx;
        m_autoScrollTarget.x += dx;
        shown = newX - m_grabOffset + m_dragColumnWidth - 1;
        right = true;
    } else if (m_view->IsXHidden(m_autoScrollTarget.x - dx)) {
        newX = m_dragCurrentX - dx;
        m_autoScrollTarget.x -= dx;
        shown = newX - m_grabOffset + 1;
    } else {
        // Nothing is hidden on either side: no step, no scroll; the drag goes on as it was.
        m_autoScrollTarget.x = m_dragCurrentX - m_grabOffset;
        return;
    }
    if (IsValidMoveX(newX, m_dragBandTop + 1)) {
        EraseDragFeedback();
        if (m_autoScrollTarget.x > m_pageWidth) {
            SetPageWidth(m_autoScrollTarget.x + 2 * dx + 1);
        }
        m_view->ScrollToX(shown, false);
        m_view->UpdateWindow();
        m_dragCurrentX = newX;
        ShowDragFeedback();
    } else {
        StopAutoScroll();
    }
    const int left = m_dragCurrentX - m_grabOffset;
    m_autoScrollTarget.x = right ? left + m_dragColumnWidth : left;
}

void DesignWindow::LineDragTimer() {
    if (m_view == nullptr) {
        return;
    }
    const int dy = m_view->LineScrollSize().height();
    bool moved = false;
    if (m_view->AutoScrollDirection(m_lastPoint.x, m_lineDragY, kBottomBand)) {
        m_lineDragY += dy;
        moved = true;
    } else if (m_view->AutoScrollDirection(m_lastPoint.x, m_lineDragY, kTopBand)) {
        m_lineDragY -= dy;
        moved = true;
    }
    m_autoScrollTarget.y = m_lineDragY;
    if (moved) {
        m_view->ScrollToY(m_lineDragY, false);
    }
    ExtendSelectionTo(0, m_lineDragY);
}
