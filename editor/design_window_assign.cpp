// Assign-totals mode: the lines and cells that contribute to the total under the caret are chosen
// with the mouse (a band over lines, or over cells once a cell of the total is chosen) or with the
// keyboard (a pointer walked over the lines above the total), added or subtracted as the frame's
// switches say, with a share asked for when its percent switch is on.

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "editor/amount_instr.h"
#include "editor/column_instr.h"
#include "editor/design_frame.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/instr.h"
#include "editor/total_instr.h"
#include "model/io_column_def_class.h"
#include "platform/core/message_box.h"

namespace {

constexpr int kArrowCursor = 0;
constexpr int kCrossCursor = 1;
constexpr int kLeft = 2;
constexpr int kRight = 3;
constexpr unsigned kEnterChar = 13;
constexpr unsigned kSpaceChar = ' ';
// How far beyond the mouse the band's auto-scroll target goes when the mouse nears a hidden side.
constexpr int kScrollReach = 5;

constexpr const char* kAssignPrompt = "Click on instructions to add; press Close when done.";
constexpr const char* kOnlyAbove = "Only instructions preceeding a total may be included in the total.";

// The band's auto-scroll target goes 5 pixels past the mouse towards the first side that hides
// what lies there; false when no side does.
bool push_scroll_target(const DesignView& view, int x, int y, DesignWindow::Point& target) {
    if (view.IsXHidden(x + kScrollReach)) {
        target.x = x + kScrollReach;
    } else if (view.IsXHidden(x - kScrollReach) || x - kScrollReach < 0) {
        target.x = x - kScrollReach;
    } else if (view.IsYHidden(y + kScrollReach)) {
        target.y = y + kScrollReach;
    } else if (view.IsYHidden(y - kScrollReach) || y - kScrollReach < 0) {
        target.y = y - kScrollReach;
    } else {
        return false;
    }
    return true;
}

} // namespace

TotalInstr* DesignWindow::CurrentTotal() const {
    Instr* line = CurrentLine();
    return line != nullptr && line->Kind() == Instr::kTotal ? static_cast<TotalInstr*>(line) : nullptr;
}

bool DesignWindow::HasAssignBand() const {
    return m_mode == kAssignTotals && m_bandStartLine.has_value();
}

Instr* DesignWindow::GetAssignPointerLine() const {
    if (m_mode != kAssignTotals) {
        return nullptr;
    }
    return m_pointerLine ? (*m_pointerLine)->get() : CurrentLine();
}

bool DesignWindow::IsPointerOffTotal() const {
    return m_pointerLine.has_value() && *m_pointerLine != m_current;
}

bool DesignWindow::IsBeforeCurrent(const Instr* line) const {
    if (!m_model) {
        return false;
    }
    for (auto it = m_model->GetLines().begin(); it != m_model->GetLines().end() && it != m_current; ++it) {
        if (it->get() == line) {
            return true;
        }
    }
    return false;
}

// --- Entering and leaving ------------------------------------------------------------------------

void DesignWindow::BeginAssignTotal() {
    if (m_mode != kIdle || CurrentTotal() == nullptr) {
        return;
    }
    if (m_frame != nullptr) {
        m_frame->SetAssignTotalMode(true);
    }
    m_assignToCell = 0;
    m_mode = kAssignTotals;
    show_status_message(kAssignPrompt);
    m_bandStartLine.reset();
    m_bandStartY = 0;
    m_pointerLine.reset();
    m_pointerCell = m_caretPosition;
    if (m_view != nullptr) {
        m_view->SetCursorMode(kCrossCursor);
    }
}

void DesignWindow::ExitAssignTotal() {
    if (m_frame != nullptr) {
        m_frame->SetAssignTotalMode(false);
    }
    if (m_mode != kAssignTotals) {
        ClearStatusMessage();
        return;
    }
    StopAutoScroll();
    // The keyboard pointer's feedback goes while the state it was drawn in still holds: drawing it
    // again in the other state would draw another shape.
    if (IsPointerOffTotal()) {
        DrawAssignFeedback(m_bandCurrent.x, m_bandCurrent.y);
    }
    TotalInstr* total = CurrentTotal();
    if (total != nullptr && m_assignToCell == 1) {
        m_assignToCell = 0;
        total->RedrawCellContributors(*this, m_chosenTotalCell);
        if (m_frame != nullptr) {
            m_frame->SetAssignLabel(false);
        }
    }
    m_assignToCell = 0;
    m_mode = kIdle;
    m_bandStartLine.reset();
    m_pointerLine.reset();
    m_pointerCell = m_caretPosition;
    m_bandStartY = 0;
    if (m_view != nullptr) {
        m_view->SetCursorMode(kArrowCursor);
    }
    show_status_message("");
    if (total != nullptr) {
        total->RedrawContributors(*this);
        total->Redraw(*this);
    }
}

// --- Choosing a cell of the total ----------------------------------------------------------------

void DesignWindow::SelectTotalCellAtX(int x) {
    TotalInstr* total = CurrentTotal();
    if (total == nullptr) {
        return;
    }
    int cellX = 0;
    int cellWidth = 0;
    int cell = 0;
    if (total->HitTestCell(x, cellX, cellWidth, cell, *this)) {
        const bool wasChosen = m_assignToCell == 1;
        const int previous = m_chosenTotalCell;
        m_chosenTotalCell = m_caretPosition = m_pointerCell = cell;
        if (!wasChosen) {
            // The whole-line marks give way to the cell marks.
            m_assignToCell = 1;
            total->RedrawContributors(*this);
            if (m_frame != nullptr) {
                m_frame->SetAssignLabel(true);
            }
        } else if (previous != cell) {
            // The cells linked to the previous choice are drawn again, now without their marks.
            total->RedrawCellContributors(*this, previous);
        }
        // The total draws the thick frame around the chosen cell.
        total->Redraw(*this);
        total->RedrawCellContributors(*this, cell);
        return;
    }
    const bool wasChosen = m_assignToCell == 1;
    const int previous = m_chosenTotalCell;
    m_assignToCell = 0;
    m_caretPosition = m_chosenTotalCell = m_pointerCell = 0;
    if (wasChosen) {
        total->RedrawCellContributors(*this, previous);
    }
    if (m_frame != nullptr) {
        m_frame->SetAssignLabel(false);
    }
    total->RedrawContributors(*this);
    total->Redraw(*this);
}

void DesignWindow::SelectAdjacentTotalCell(int direction) {
    TotalInstr* total = CurrentTotal();
    if (total == nullptr) {
        return;
    }
    const int last = total->LastCellIndex();
    const int step = direction == kRight ? 1 : -1;
    int i = m_assignToCell == 1 ? m_chosenTotalCell : (direction == kLeft ? last + 1 : -1);
    do {
        i += step;
    } while (i >= 0 && i <= last && !total->IsNumericCell(i));
    if (i >= 0 && i <= last && m_view != nullptr) {
        m_bandStart.x = m_view->ToPixels(total->CellX(i)) + 1;
        SelectTotalCellAtX(m_bandStart.x);
    } else {
        SelectTotalCellAtX(-1);
    }
}

// --- The keyboard pointer ------------------------------------------------------------------------

void DesignWindow::AssignKeyDown(unsigned key) {
    if (!m_model || m_model->GetLines().empty()) {
        return;
    }
    const bool onTotal = !IsPointerOffTotal();
    switch (key) {
    case VK_UP:
        if (m_pointerLine.value_or(m_current) == m_model->GetLines().begin()) {
            MessageBeep(0);
        } else {
            MoveAssignPointer(false);
        }
        break;
    case VK_DOWN:
        if (onTotal) {
            MessageBeep(0);
            show_status_message(kOnlyAbove);
        } else {
            MoveAssignPointer(true);
        }
        break;
    case VK_LEFT:
    case VK_RIGHT: {
        const bool right = key == VK_RIGHT;
        if (onTotal) {
            SelectAdjacentTotalCell(right ? kRight : kLeft);
            break;
        }
        Instr* pointer = (*m_pointerLine)->get();
        if (right ? m_pointerCell >= pointer->LastCellIndex() : m_pointerCell <= 0) {
            m_bandStartLine = m_pointerLine;
            break;
        }
        DrawAssignFeedback(m_bandCurrent.x, m_bandCurrent.y);
        m_pointerCell += right ? 1 : -1;
        m_bandStart.x = m_bandCurrent.x =
            m_view != nullptr ? m_view->ToPixels(pointer->CellX(m_pointerCell)) + 1 : 0;
        DrawAssignFeedback(m_bandCurrent.x, m_bandCurrent.y);
        m_bandStartLine = m_pointerLine;
        break;
    }
    case VK_DELETE:
        // Deleting the total, or a line above it, would pull the lines the pointer and the band
        // stand on from under them: nothing is deleted while totals are being assigned.
        MessageBeep(0);
        break;
    default:
        break;
    }
}

void DesignWindow::MoveAssignPointer(bool down) {
    if (IsPointerOffTotal()) {
        DrawAssignFeedback(m_bandCurrent.x, m_bandCurrent.y);
    }
    const auto from = m_pointerLine.value_or(m_current);
    const auto to = down ? std::next(from) : std::prev(from);
    if (to == m_current) {
        // Back on the total: no line is pointed at, so Space assigns nothing.
        m_pointerLine.reset();
        m_bandStartLine.reset();
        return;
    }
    m_pointerLine = to;
    Instr* pointer = to->get();
    m_bandStartY = m_bandStart.y = m_bandCurrent.y = pointer->GetTop() + 1;
    m_bandStart.x =
        m_assignToCell == 1 && m_view != nullptr ? m_view->ToPixels(pointer->CellX(m_pointerCell)) + 1 : 0;
    m_bandCurrent.x = m_bandStart.x;
    m_bandStartLine = m_pointerLine;
    if (m_view != nullptr) {
        m_view->ScrollToY(pointer->GetTop(), false);
    }
    DrawAssignFeedback(m_bandCurrent.x, m_bandCurrent.y);
}

void DesignWindow::AssignChar(unsigned character) {
    if (character == kEnterChar) {
        ExitAssignTotal();
    } else if (character == '+' || character == '-' || character == '%') {
        if (m_frame != nullptr) {
            m_frame->OnAssignKey(character);
        }
    } else if (character == kSpaceChar) {
        if (!m_bandStartLine) {
            return;
        }
        AssignRange(m_bandCurrent.y + 1);
        // Assigning drew the pointer line again over its feedback.
        if (IsPointerOffTotal() && is_amount_or_total((*m_pointerLine)->get())) {
            DrawAssignFeedback(m_bandCurrent.x, m_bandCurrent.y);
        }
    } else {
        // Backspace among them: the caret holds the chosen cell and the current line the total.
        MessageBeep(0);
    }
}

// --- The mouse band ------------------------------------------------------------------------------

void DesignWindow::OnAssignLButtonDown(int x, int y) {
    if (!m_model || m_model->GetLines().empty()) {
        return;
    }
    // A keyboard pointer in progress gives way to the band: its feedback goes first.
    if (IsPointerOffTotal()) {
        DrawAssignFeedback(m_bandCurrent.x, m_bandCurrent.y);
        m_pointerLine.reset();
        m_bandStartLine.reset();
    }
    const auto line = FindLineAtY(y).line;
    if (line == m_current) {
        SelectTotalCellAtX(x);
        return;
    }
    if (!IsBelowLastLine(y) && IsBeforeCurrent(line->get())) {
        m_bandStartLine = line;
        m_bandStartY = m_bandStart.y = m_bandCurrent.y = y;
        m_bandStart.x = m_bandCurrent.x = x;
        DrawAssignFeedback(x, y);
        return;
    }
    MessageBeep(0);
    show_status_message(kOnlyAbove);
}

void DesignWindow::OnAssignMouseMove(int x, int y, bool buttonDown) {
    if (!m_bandStartLine) {
        return;
    }
    if (!buttonDown) {
        // The button came up where this window did not hear of it: the band ends unapplied.
        StopAutoScroll();
        DrawAssignFeedback(m_bandCurrent.x, m_bandCurrent.y);
        m_bandStartLine.reset();
        m_bandStartY = 0;
        m_pointerLine.reset();
        return;
    }
    DrawAssignFeedback(m_bandCurrent.x, m_bandCurrent.y);
    m_bandCurrent = Point{x, y};
    m_autoScrollTarget = Point{x, y};
    const bool scroll = m_view != nullptr && push_scroll_target(*m_view, x, y, m_autoScrollTarget);
    if (scroll) {
        StartAutoScroll();
    } else {
        StopAutoScroll();
    }
    DrawAssignFeedback(x, y);
}

void DesignWindow::OnAssignLButtonUp(int x, int y) {
    if (!m_bandStartLine) {
        return;
    }
    DrawAssignFeedback(m_bandCurrent.x, m_bandCurrent.y);
    // The band reaches the release point, in x for its cells as in y for its lines.
    m_bandCurrent = Point{x, y};
    AssignRange(y);
    m_bandStartLine.reset();
    m_bandStartY = 0;
}

void DesignWindow::OnAssignTimer() {
    if (m_view == nullptr || !m_bandStartLine) {
        return;
    }
    const QSize step = m_view->LineScrollSize();
    const int dx = step.width();
    const int dy = step.height();
    Point target = m_autoScrollTarget;
    Point current = m_bandCurrent;
    bool vertical = false;
    // Nothing lies left of or above the document's origin: the band does not step that way.
    if (m_view->IsXHidden(target.x + dx)) {
        target.x += dx;
        current.x += dx;
    } else if (target.x - dx >= 0 && m_view->IsXHidden(target.x - dx)) {
        target.x -= dx;
        current.x -= dx;
    } else if (m_view->IsYHidden(target.y + dy)) {
        target.y += dy;
        current.y += dy;
        vertical = true;
    } else if (target.y - dy >= 0 && m_view->IsYHidden(target.y - dy)) {
        target.y -= dy;
        current.y -= dy;
        vertical = true;
    }
    DrawAssignFeedback(m_bandCurrent.x, m_bandCurrent.y);
    if (vertical) {
        m_view->ScrollToY(target.y, false);
    } else {
        m_view->ScrollToX(target.x, false);
    }
    m_view->UpdateWindow();
    m_autoScrollTarget = target;
    m_bandCurrent = current;
    DrawAssignFeedback(m_bandCurrent.x, m_bandCurrent.y);
}

// --- Feedback and assigning ----------------------------------------------------------------------

void DesignWindow::DrawAssignFeedback(int x, int y) {
    if (m_view == nullptr || !m_model || m_model->GetLines().empty()) {
        return;
    }
    m_view->BeginXorDraw();
    m_view->AcquireDrawDC();
    if (m_assignToCell == 1 && IsPointerOffTotal()) {
        // The keyboard pointer on one cell of a line.
        Instr* pointer = (*m_pointerLine)->get();
        m_view->DrawXorRect(x - 1, y - 1, pointer->CellWidth(m_pointerCell, *this), pointer->Height(*this));
    } else if (m_assignToCell == 1) {
        // A mouse band over cells: the rectangle it spans, never thinner than 2 pixels.
        const int width = std::abs(x - m_bandStart.x);
        const int height = std::abs(y - m_bandStart.y);
        m_view->DrawXorRect(std::min(x, m_bandStart.x), std::min(y, m_bandStart.y), width == 0 ? 2 : width,
                            height == 0 ? 2 : height);
    } else if (m_bandStartLine) {
        // Whole lines, from the band's first line to the line at y.
        auto upper = *m_bandStartLine;
        auto lower = FindLineAtY(y).line;
        if ((*lower)->GetTop() < (*upper)->GetTop()) {
            std::swap(upper, lower);
        }
        int width = 0;
        int height = 0;
        for (auto it = upper;; ++it) {
            width = std::max(width, (*it)->RightEdgeX(*this));
            height += (*it)->Height(*this);
            if (it == lower || std::next(it) == m_model->GetLines().end()) {
                break;
            }
        }
        m_view->DrawXorRect(0, (*upper)->GetTop(), width, height);
    }
    m_view->ReleaseDrawDC();
    m_view->EndXorDraw();
}

void DesignWindow::AssignRange(int y) {
    TotalInstr* total = CurrentTotal();
    if (total == nullptr || !m_bandStartLine || !m_model) {
        return;
    }
    auto upper = *m_bandStartLine;
    auto lower = FindLineAtY(y).line;
    if (y < m_bandStartY) {
        std::swap(upper, lower);
    }
    if (!IsBeforeCurrent(upper->get())) {
        return;
    }
    const bool add = m_frame == nullptr || m_frame->GetAddSwitch();
    const bool usePercent = m_frame != nullptr && m_frame->GetPercentSwitch();
    // One share for the whole band: asked for at most once.
    double percent = 0.0;
    bool cellsChanged = false;
    for (auto it = upper; it != m_current && it != m_model->GetLines().end(); ++it) {
        Instr* line = it->get();
        if (is_amount_or_total(line)) {
            if (m_assignToCell == 1) {
                cellsChanged = AssignCellRange(line, total, percent) || cellsChanged;
            } else {
                total->SetLineLink(line, add, usePercent, percent, m_view);
                SetModified();
            }
            line->Redraw(*this);
        }
        if (it == lower) {
            break;
        }
    }
    if (cellsChanged) {
        // The total frames the cells that have links.
        total->Redraw(*this);
    }
}

bool DesignWindow::AssignCellRange(Instr* line, TotalInstr* total, double& percent) {
    ColumnInstr* column = nullptr;
    int offset = 0;
    if (line->Kind() == Instr::kAmount) {
        column = static_cast<AmountInstr*>(line)->GoverningColumn();
    } else if (line->Kind() == Instr::kTotal) {
        auto* contributor = static_cast<TotalInstr*>(line);
        column = contributor->GoverningColumn();
        offset = contributor->Record() != nullptr ? contributor->Record()->GetTotalOffset() : 0;
    }
    if (column == nullptr || m_view == nullptr) {
        return false;
    }
    const bool add = m_frame == nullptr || m_frame->GetAddSwitch();
    const bool usePercent = m_frame != nullptr && m_frame->GetPercentSwitch();
    const int low = std::min(m_bandStart.x, m_bandCurrent.x);
    const int high = std::max(m_bandStart.x, m_bandCurrent.x);
    bool changed = false;
    for (int j = 0; j < column->ColumnCount(); ++j) {
        const IOColumnDefClass* def = column->Column(j);
        if (def == nullptr || !def->IsNumericColumn()) {
            continue;
        }
        const int start = m_view->ToPixels(def->GetStartingPos() + offset);
        const int end = start + m_view->ToPixels(def->GetWidth());
        if (start <= high && low <= end) {
            total->SetCellLink(line, j, add, usePercent, percent, m_view, m_chosenTotalCell);
            SetModified();
            changed = true;
        }
    }
    return changed;
}
