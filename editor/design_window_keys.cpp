// The line-level editing of a design window: the current line and the selection, the walks over the
// lines, and what each key and typed character does.

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "editor/amount_instr.h"
#include "editor/blank_instr.h"
#include "editor/column_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/instr.h"
#include "editor/text_instr.h"
#include "editor/total_instr.h"
#include "platform/core/message_box.h"

namespace {

constexpr unsigned kBackspaceChar = 8;
constexpr unsigned kTabChar = 9;
constexpr unsigned kEnterChar = 13;

// These codes belong to MoveToLine alone. OnKeyDown also passes bare numbers to a line's
// MoveCaret, and those are a separate set: there 2 goes with the Left key and 3 with the Right
// key, while here 2 and 3 change the line.
enum LineMoves : int { kUp = 0, kDown = 1, kEndOfPrevious = 2, kStartOfNext = 3, kFirst = 6, kLast = 7 };

// The x remembered for typing on a blank line, or the free x of a text line, is forgotten.
void clear_remembered_x(Instr* line) {
    if (auto* blank = dynamic_cast<BlankInstr*>(line)) {
        blank->SetClickPosition(0);
    } else if (auto* text = dynamic_cast<TextInstr*>(line)) {
        text->SetFreeX(0);
    }
}

// Decides the second argument of ScrollToY when Up or Down has moved to another line.
bool is_text_or_column(const Instr* line) {
    return line->Kind() == Instr::kText || line->Kind() == Instr::kColumn;
}

// Whether the window is in the middle of a mouse drag, whose drop refers to the lines as they were
// when it began.
bool is_dragging(int mode) {
    return mode == DesignWindow::kColumnEdgeDrag || mode == DesignWindow::kColumnMoveDrag ||
           mode == DesignWindow::kLineSelectDrag;
}

} // namespace

// --- Moving the current line ---------------------------------------------------------------------

void DesignWindow::MoveToLine(int code) {
    if (!m_model || m_current == m_model->GetLines().end()) {
        return;
    }
    DesignModel::Lines& lines = m_model->GetLines();
    const auto old = m_current;
    const auto oldAnchor = m_anchor;
    Instr* oldLine = old->get();
    const bool first = old == lines.begin();
    const bool last = std::next(old) == lines.end();
    const bool refused = ((code == kUp || code == kEndOfPrevious) && first) ||
                         ((code == kDown || code == kStartOfNext) && last) ||
                         (code == kFirst && m_lineNumber == 1 && m_caretPosition == 0) ||
                         (code == kLast && last && m_caretPosition == oldLine->LastPosition());
    if (refused) {
        MessageBeep(0);
        return;
    }
    // This comes after the refusal test, so a refused move keeps the remembered x. The line moved
    // to gets the same treatment further down, once it is current.
    clear_remembered_x(oldLine);
    switch (code) {
    case kUp:
    case kDown: {
        // Caret positions of two lines can't be compared, so the caret is carried over as an x:
        // measured on the old line with the old position, then turned into a position of the new
        // line by HitTest. It must be read before m_caretPosition is overwritten.
        const int x = oldLine->PositionX(*this, m_caretPosition);
        m_current = code == kUp ? std::prev(old) : std::next(old);
        Instr* line = m_current->get();
        m_caretPosition = line->HitTest(*this, x);
        // m_lineNumber is the place of m_current counted from 1 and is kept by hand, so every step
        // of m_current here needs its matching step.
        m_lineNumber += code == kUp ? -1 : 1;
        if (m_view != nullptr) {
            m_view->ShowCaretAt(line->PositionX(*this, m_caretPosition), line->GetTop(), line->Height(*this),
                                false);
        }
        UpdateStatusLine();
        if (m_view != nullptr) {
            // The edge that lies in the direction of the move is scrolled to. For a line with top
            // 200 and height 20 that is 200 when going up and 220 when going down.
            const int y = code == kUp ? line->GetTop() : line->GetTop() + line->Height(*this);
            m_view->ScrollToY(y, is_text_or_column(line));
        }
        break;
    }
    case kEndOfPrevious: {
        m_current = std::prev(old);
        Instr* line = m_current->get();
        m_caretPosition = line->LastPosition();
        --m_lineNumber;
        const int x = line->EndX(*this);
        if (m_view != nullptr) {
            m_view->ShowCaretAt(x, line->GetTop(), line->Height(*this), false);
        }
        UpdateStatusLine();
        if (m_view != nullptr) {
            m_view->ScrollToPoint(x + line->CurrentColumnWidth(*this), line->GetTop(), false);
        }
        break;
    }
    case kStartOfNext: {
        m_current = std::next(old);
        Instr* line = m_current->get();
        m_caretPosition = 0;
        ++m_lineNumber;
        const int x = line->PositionX(*this, 0);
        if (m_view != nullptr) {
            m_view->ShowCaretAt(x, line->GetTop(), line->Height(*this), false);
        }
        UpdateStatusLine();
        if (m_view != nullptr) {
            m_view->ScrollToPoint(x, line->GetTop() + line->Height(*this), false);
        }
        break;
    }
    case kFirst: {
        m_current = lines.begin();
        m_lineNumber = 1;
        UpdateStatusLine();
        m_caretPosition = 0;
        Instr* line = m_current->get();
        const int x = line->PositionX(*this, 0);
        if (m_view != nullptr) {
            m_view->ShowCaretAt(x, line->GetTop(), line->Height(*this), false);
            m_view->ScrollToPoint(x, line->GetTop(), false);
        }
        break;
    }
    case kLast: {
        m_current = std::prev(lines.end());
        // The number of the last line equals the count of lines, as numbering starts at 1.
        m_lineNumber = static_cast<int>(lines.size());
        UpdateStatusLine();
        Instr* line = m_current->get();
        m_caretPosition = line->LastPosition();
        const int x = line->PositionX(*this, m_caretPosition);
        if (m_view != nullptr) {
            m_view->ShowCaretAt(x, line->GetTop(), line->Height(*this), false);
            m_view->ScrollToPoint(x + line->CurrentColumnWidth(*this), line->GetTop() + line->Height(*this),
                                  false);
        }
        break;
    }
    default:
        break;
    }

    // A plain move ends any selection: anchor and current line are the same again. The old anchor
    // was saved at the top because the redraw below still needs it.
    m_anchor = m_current;
    // The lines of the old selection lose their highlight: every line from the uppermost to the
    // lowermost of the old anchor, the old current line and the new one (the old selection may lie
    // on the far side of the old current line from the move).
    if (oldAnchor != lines.end()) {
        // List iterators have no order of their own, so ends are compared by their distance from
        // the first line. With the old anchor at place 7, the old current line at 5 and the new
        // one at 4, `from` goes 7, 5, 4 and `to` stays 7, so places 4 to 7 are redrawn.
        auto place = [&](DesignModel::Lines::iterator it) { return std::distance(lines.begin(), it); };
        auto from = oldAnchor;
        auto to = oldAnchor;
        for (const auto& end : {old, m_current}) {
            from = place(end) < place(from) ? end : from;
            to = place(end) > place(to) ? end : to;
        }
        for (auto it = from; it != lines.end(); ++it) {
            (*it)->Redraw(*this);
            if (it == to) {
                break;
            }
        }
    }
    clear_remembered_x(m_current->get());
    if (m_view != nullptr) {
        // Acquired here and released at the end of the method, around all the drawing in between.
        // A return added between the two would skip the release.
        m_view->AcquireDrawDC();
    }
    Instr* line = m_current->get();
    line->Redraw(*this);
    if (auto* total = dynamic_cast<TotalInstr*>(line)) {
        total->RedrawContributors(*this);
    }
    if (old != m_current) {
        oldLine->Redraw(*this);
        if (auto* total = dynamic_cast<TotalInstr*>(oldLine)) {
            total->RedrawContributors(*this);
        }
    }
    RefreshCaret();
    if (m_view != nullptr) {
        m_view->ReleaseDrawDC();
    }
}

// --- Walking the lines ---------------------------------------------------------------------------

DesignWindow::LineAtY DesignWindow::FindLineAtY(int y) {
    // Finds the last line whose top is above y, and its number counted from 1. With tops 0, 20 and
    // 40, y = 30 gives the second line and 2, while y = 20 still gives the first line and 1,
    // because the comparison is strict. A y at or above the first top gives the first line, and
    // the count is raised from 0 to 1. The model must exist; in an empty list the returned line is
    // end() and must not be dereferenced.
    DesignModel::Lines& lines = m_model->GetLines();
    LineAtY found{lines.begin(), 0};
    for (auto it = lines.begin(); it != lines.end() && (*it)->GetTop() < y; ++it) {
        found.line = it;
        ++found.count;
    }
    found.count = std::max(found.count, 1);
    return found;
}

// The bottom edge itself is not below: with a last line of top 40 and height 20, y = 60 gives
// false and y = 61 gives true. An empty list gives false.
bool DesignWindow::IsBelowLastLine(int y) {
    if (!m_model || m_model->GetLines().empty()) {
        return false;
    }
    Instr* last = m_model->GetLines().back().get();
    return last->GetTop() + last->Height(*this) < y;
}

// Walks upwards and returns the nearest column line above `line`, or null when there is none. The
// search steps back before it looks, so `line` itself is never the answer, even when it is a
// column line; PrepareRemoveCurrent relies on this to find the column that takes over. The list
// keeps ownership of the result.
ColumnInstr* DesignWindow::FindGoverningColumn(DesignModel::Lines::iterator line) const {
    if (!m_model) {
        return nullptr;
    }
    const DesignModel::Lines& lines = m_model->GetLines();
    for (auto it = line; it != lines.begin();) {
        --it;
        if (auto* column = dynamic_cast<ColumnInstr*>(it->get())) {
            return column;
        }
    }
    return nullptr;
}

// The line found at y is itself left out; the search begins with the one above it and takes the
// nearest match.
Instr* DesignWindow::FindAmountOrTotalAbove(int y) {
    if (!m_model || m_model->GetLines().empty()) {
        return nullptr;
    }
    const auto at = FindLineAtY(y).line;
    for (auto it = at; it != m_model->GetLines().begin();) {
        --it;
        if (is_amount_or_total(it->get())) {
            return it->get();
        }
    }
    return nullptr;
}

// Only amount lines count here, not totals. The result is false when the current line is the last
// one.
bool DesignWindow::NextLineIsAmount() const {
    if (!m_model || m_current == m_model->GetLines().end()) {
        return false;
    }
    const auto next = std::next(m_current);
    return next != m_model->GetLines().end() && (*next)->Kind() == Instr::kAmount;
}

// The test against begin() must come first, since there is nothing before the first line to step
// back to.
bool DesignWindow::PreviousLineIsAmount() const {
    if (!m_model || m_current == m_model->GetLines().begin() || m_current == m_model->GetLines().end()) {
        return false;
    }
    return (*std::prev(m_current))->Kind() == Instr::kAmount;
}

// A lighter step than MoveToLine: it stops silently at the last line and neither scrolls nor
// refreshes the caret. The caret keeps its position number instead of its x, cut to what the new
// line has: position 9 on a line whose last position is 4 becomes 4.
void DesignWindow::SelectNextLine() {
    if (!m_model || m_current == m_model->GetLines().end() ||
        std::next(m_current) == m_model->GetLines().end()) {
        return;
    }
    Instr* old = m_current->get();
    m_current = m_anchor = std::next(m_current);
    ++m_lineNumber;
    m_caretPosition = std::min(m_caretPosition, (*m_current)->LastPosition());
    old->Redraw(*this);
    (*m_current)->Redraw(*this);
}

// The counterpart of SelectNextLine, with the same cut of the caret position and a silent stop at
// the first line.
void DesignWindow::SelectPreviousLine() {
    if (!m_model || m_current == m_model->GetLines().begin() || m_current == m_model->GetLines().end()) {
        return;
    }
    Instr* old = m_current->get();
    m_current = m_anchor = std::prev(m_current);
    --m_lineNumber;
    m_caretPosition = std::min(m_caretPosition, (*m_current)->LastPosition());
    old->Redraw(*this);
    (*m_current)->Redraw(*this);
}

// --- Keys ----------------------------------------------------------------------------------------

void DesignWindow::OnKeyDown(unsigned key, bool shift, bool ctrl) {
    // A key during a drag would change the lines the drop applies to; keys in assign-totals mode
    // choose the total's contributors.
    if (m_mode == kAssignTotals) {
        // Handed over before the status message is cleared, so ClearStatusMessage is not called
        // from here in this mode.
        AssignKeyDown(key);
        return;
    }
    if (is_dragging(m_mode)) {
        return;
    }
    ClearStatusMessage();
    Instr* line = CurrentLine();
    if (line == nullptr) {
        return;
    }
    DesignModel::Lines& lines = m_model->GetLines();
    switch (key) {
    case VK_LEFT:
        line->MoveCaret(*this, 2);
        break;
    case VK_RIGHT:
        line->MoveCaret(*this, 3);
        break;
    // With Shift only m_anchor moves, while m_current, the caret and m_lineNumber stay. The anchor
    // can therefore lie above or below the current line, and code that needs the upper and lower
    // end has to sort them first. Two lines are redrawn because one of them has just entered or
    // left the selection.
    case VK_UP:
        if (!shift) {
            MoveToLine(kUp);
        } else if (m_anchor == lines.begin()) {
            MessageBeep(0);
        } else {
            // The selection grows or shrinks at the anchor's end; the caret stays.
            --m_anchor;
            (*m_anchor)->Redraw(*this);
            (*std::next(m_anchor))->Redraw(*this);
            if (m_view != nullptr) {
                m_view->ScrollToY((*m_anchor)->GetTop(), false);
            }
        }
        break;
    case VK_DOWN:
        if (!shift) {
            MoveToLine(kDown);
        } else if (std::next(m_anchor) == lines.end()) {
            MessageBeep(0);
        } else {
            // The check above keeps the anchor off end(), which could not be dereferenced in the
            // redraw that follows.
            ++m_anchor;
            (*m_anchor)->Redraw(*this);
            (*std::prev(m_anchor))->Redraw(*this);
            if (m_view != nullptr) {
                m_view->ScrollToY((*m_anchor)->GetTop() + (*m_anchor)->Height(*this), false);
            }
        }
        break;
    case VK_HOME:
        if (ctrl) {
            MoveToLine(kFirst);
        } else {
            line->MoveCaret(*this, 4);
        }
        break;
    case VK_END:
        if (ctrl) {
            MoveToLine(kLast);
        } else {
            line->MoveCaret(*this, 5);
        }
        break;
    case VK_PRIOR:
        if (m_view != nullptr) {
            ctrl ? m_view->PageLeft() : m_view->PageUp();
        }
        break;
    case VK_NEXT:
        if (m_view != nullptr) {
            ctrl ? m_view->PageRight() : m_view->PageDown();
        }
        break;
    case VK_INSERT:
        InsertBlankLine();
        break;
    case VK_DELETE:
        DeleteKey();
        break;
    case VK_TAB:
        // Ctrl+Tab is Tab; Shift+Tab does nothing.
        if (!shift) {
            TabKey();
        }
        break;
    default:
        break;
    }
}

// A text line handles the tab itself. A blank line is first turned into a text line, which then
// gets the tab; on other kinds of line the key does nothing.
void DesignWindow::TabKey() {
    Instr* line = CurrentLine();
    if (auto* text = dynamic_cast<TextInstr*>(line)) {
        text->Tab(*this);
        return;
    }
    auto* blank = dynamic_cast<BlankInstr*>(line);
    if (blank == nullptr) {
        return;
    }
    auto made = std::make_unique<TextInstr>();
    // The raw pointer is taken before `made` is moved into the list. It stays valid because the
    // instruction object itself does not move, only its ownership.
    TextInstr* text = made.get();
    made->SetTop(blank->GetTop());
    m_caretPosition = 0;
    if (IsLastLine(blank)) {
        // The closing line stays last and blank: the text line goes above it.
        m_current = m_anchor = m_model->GetLines().insert(m_current, std::move(made));
        RelayoutFromCurrent();
        UpdateStatusLine();
        InvalidateFromCurrent();
        // This branch adds a line to the list, so its height is added to the total; the other
        // branch only fills an existing node.
        SetTotalHeight(m_totalHeight + text->Height(*this));
    } else {
        // The text line takes the blank's place, so that the current line and the anchor stay.
        std::unique_ptr<Instr> replaced = std::exchange(*m_current, std::move(made));
        // The blank line is destroyed here, so `blank` must not be used after this.
        replaced.reset();
        // The text line is a pixel taller than a blank line: the lines below follow it.
        RelayoutFromCurrent();
        InvalidateFromCurrent();
        UpdateStatusLine();
    }
    text->Tab(*this);
}

void DesignWindow::OnChar(unsigned character) {
    if (m_mode == kAssignTotals) {
        AssignChar(character);
        return;
    }
    if (is_dragging(m_mode)) {
        return;
    }
    ClearStatusMessage();
    Instr* line = CurrentLine();
    if (line == nullptr) {
        return;
    }
    if (character == kTabChar) {
        return; // the key-down handler does Tab
    }
    // Every character but Tab and Backspace, Enter included, is sorted out by TypeChar.
    if (character != kBackspaceChar) {
        TypeChar(character);
        return;
    }
    // Backspace at the start of a text line, or on a line of another kind, removes nothing and
    // acts like the Left key.
    auto* text = dynamic_cast<TextInstr*>(line);
    if (text == nullptr || m_caretPosition == 0) {
        line->MoveCaret(*this, 2);
        return;
    }
    // With a last position of 1 and the caret not at 0, the caret can only stand behind the single
    // character, which is the case handled below.
    if (text->LastPosition() != 1) {
        text->Backspace(*this);
        return;
    }
    // The only character goes: the line becomes blank again, remembering where the text began.
    text->MoveCaret(*this, 2);
    // Measured after the caret has stepped in front of the character and before the assignment
    // below destroys the text line. After that assignment `text` is no longer valid.
    const int x = text->PositionX(*this, m_caretPosition);
    auto blank = std::make_unique<BlankInstr>();
    blank->SetClickPosition(m_view != nullptr ? static_cast<std::uint32_t>(m_view->FromPixels(x)) : 0);
    blank->SetTop(text->GetTop());
    *m_current = std::move(blank);
    m_caretPosition = 0;
    RelayoutFromCurrent();
    InvalidateFromCurrent();
    RefreshCaret();
    UpdateStatusLine();
    SetModified();
}

void DesignWindow::TypeChar(unsigned character) {
    Instr* line = CurrentLine();
    if (line == nullptr) {
        return;
    }
    const bool enter = character == kEnterChar;
    // Enter at the start of a text line is not typed into it but falls through to EnterKey, which
    // puts a blank line above. Enter further along goes to the text line as character 13.
    if (auto* text = dynamic_cast<TextInstr*>(line); text != nullptr && (!enter || m_caretPosition > 0)) {
        text->TypeChar(*this, character, 0);
        return;
    }
    auto* blank = dynamic_cast<BlankInstr*>(line);
    if (blank != nullptr && !enter) {
        // Read before the blank line is replaced. It is handed to the new text line so that the
        // text begins where the blank line was clicked or last remembered an x.
        const auto position = static_cast<std::uint16_t>(blank->GetClickPosition());
        auto made = std::make_unique<TextInstr>();
        TextInstr* text = made.get();
        if (!IsLastLine(blank)) {
            // The text line takes the blank's place in the list, so that the current line and the
            // anchor stay where they were.
            made->SetTop(blank->GetTop());
            std::unique_ptr<Instr> replaced = std::exchange(*m_current, std::move(made));
            RelayoutFromCurrent();
            // The text line is taller than a blank line: the lines below it moved.
            InvalidateFromCurrent();
            text->TypeChar(*this, character, position);
            replaced.reset();
            UpdateStatusLine();
        } else {
            // The closing line stays last and blank: the text goes on a new line above it.
            made->SetTop(blank->GetTop());
            // The new node goes in above the closing line, whose own node and instruction are
            // untouched, so `blank` may still be used below. The line number stays right, because
            // the new line takes over the closing line's place.
            m_current = m_anchor = m_model->GetLines().insert(m_current, std::move(made));
            m_caretPosition = 0;
            RelayoutFromCurrent();
            text->TypeChar(*this, character, position);
            // The remembered x has been used by the text above and would otherwise also apply to
            // the next typing on the closing line.
            blank->SetClickPosition(0);
            UpdateStatusLine();
            InvalidateFromCurrent();
            // The height is read after the character has been typed, so that the total grows by
            // the height of the filled line.
            SetTotalHeight(m_totalHeight + text->Height(*this));
        }
        return;
    }
    if (!enter) {
        // Characters on other lines belong to assign-totals mode (+, - and %), which comes with it.
        MessageBeep(0);
        return;
    }
    // Outside the idle mode Enter is ignored here, without a beep.
    if (m_mode == kIdle) {
        EnterKey();
    }
}

void DesignWindow::EnterKey() {
    Instr* line = CurrentLine();
    if (line == nullptr) {
        return;
    }
    const int last = line->LastPosition();
    // The test for 0 matters on lines whose last position is 0: start and end coincide there, and
    // Enter then puts the blank line above, not below. A blank line is the exception and always
    // gets the new line below it.
    if (line->Kind() == Instr::kBlank || (m_caretPosition == last && m_caretPosition != 0)) {
        InsertAfterCurrent(std::make_unique<BlankInstr>());
        // The new line must already be in the list: on the last line this move would otherwise be
        // refused with a beep.
        MoveToLine(kStartOfNext);
        InvalidateFromCurrent();
        SetModified();
    } else if (m_caretPosition == 0) {
        InsertBlankLine();
    } else {
        // The caret is in the middle of a line that cannot be split by Enter.
        MessageBeep(0);
    }
    if (m_view != nullptr) {
        m_view->ResetCaretHeight();
    }
}

void DesignWindow::InsertBlankLine() {
    Instr* old = CurrentLine();
    if (old == nullptr) {
        return;
    }
    auto blank = std::make_unique<BlankInstr>();
    // The caret's x is kept in the new blank line, so that typing there can start at the same
    // place. It has to be measured before m_caretPosition is set to 0.
    const int x = old->PositionX(*this, m_caretPosition);
    blank->SetClickPosition(m_view != nullptr ? static_cast<std::uint32_t>(m_view->FromPixels(x)) : 0);
    blank->SetTop(old->GetTop());
    BlankInstr* made = blank.get();
    m_current = m_anchor = m_model->GetLines().insert(m_current, std::move(blank));
    if (auto* total = dynamic_cast<TotalInstr*>(old)) {
        total->RedrawContributors(*this);
    }
    m_caretPosition = 0;
    SetTotalHeight(m_totalHeight + made->Height(*this));
    RelayoutFromCurrent();
    InvalidateFromCurrent();
    UpdateStatusLine();
    RefreshCaret();
    SetModified();
}

// Puts `line`, which must not be null, below the current line and takes ownership of it. The
// current line, anchor and caret stay, and repainting and marking the design as modified are left
// to the caller, as EnterKey does. Without a current line the instruction is simply destroyed.
void DesignWindow::InsertAfterCurrent(std::unique_ptr<Instr> line) {
    if (!m_model || m_current == m_model->GetLines().end()) {
        return;
    }
    Instr* made = line.get();
    m_model->GetLines().insert(std::next(m_current), std::move(line));
    SetTotalHeight(m_totalHeight + made->Height(*this));
    RelayoutFromCurrent();
}

// --- Deleting ------------------------------------------------------------------------------------

void DesignWindow::DeleteKey() {
    Instr* line = CurrentLine();
    if (line == nullptr) {
        return;
    }
    // A selection of several lines comes first, whatever kind the current line is. After that,
    // text and column lines delete within themselves where they can, and the remaining kinds go
    // through the question in DeleteSelection.
    if (m_current != m_anchor) {
        DeleteSelection();
        return;
    }
    if (auto* text = dynamic_cast<TextInstr*>(line)) {
        // Only a caret at 0 in front of a single character leads to the blank line below. With the
        // caret at 1 behind that character, the key is left to DeleteAtCaret.
        if (m_caretPosition != 0 || text->LastPosition() != 1) {
            text->DeleteAtCaret(*this);
            return;
        }
        // Deleting the only character leaves a blank line that remembers where the text began.
        const int x = text->PositionX(*this, 0);
        // The blank line must take over x and top before it is assigned to the node, since that
        // assignment destroys the text line they come from.
        auto blank = std::make_unique<BlankInstr>();
        blank->SetClickPosition(m_view != nullptr ? static_cast<std::uint32_t>(m_view->FromPixels(x)) : 0);
        blank->SetTop(text->GetTop());
        *m_current = std::move(blank);
        RelayoutFromCurrent();
        // The blank line is lower than the text line was: the lines below it moved.
        InvalidateFromCurrent();
        RefreshCaret();
        UpdateStatusLine();
        SetModified();
        return;
    }
    if (auto* column = dynamic_cast<ColumnInstr*>(line)) {
        DeleteCurrentColumn(column);
        return;
    }
    DeleteSelection();
}

void DesignWindow::DeleteCurrentColumn(ColumnInstr* column) {
    // While other columns remain, the one at the caret goes without a question; on a column line
    // the caret position serves as the column's index. The last column takes the whole line with
    // it, so the user is asked, with No as the default button.
    if (column->ColumnCount() > 1) {
        column->DeleteColumn(*this, m_caretPosition);
        return;
    }
    if (AfxMessageBox("Are you sure you want to delete this column instruction?",
                      MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    RemoveCurrentColumnLine();
}

void DesignWindow::RemoveCurrentColumnLine() {
    // The column line is replaced first, so that it is no longer in the list when the amounts and
    // totals below it look for their column. Layout and repainting follow once those are bound
    // again.
    ReplaceCurrentWithBlank();
    OnColumnInstrRemoved();
    RelayoutFromCurrent();
    InvalidateFromCurrent();
    RefreshCaret();
    SetModified();
    UpdateStatusLine();
}

// Swaps the instruction but keeps the list node, so m_current and m_anchor stay valid while
// pointers to the old instruction do not. Layout, repainting and SetModified are left to the
// caller.
void DesignWindow::ReplaceCurrentWithBlank() {
    if (!m_model || m_current == m_model->GetLines().end()) {
        return;
    }
    auto blank = std::make_unique<BlankInstr>();
    blank->SetTop((*m_current)->GetTop());
    *m_current = std::move(blank);
    // A blank line has the one caret position.
    m_caretPosition = 0;
}

void DesignWindow::OnColumnInstrRemoved() {
    if (!m_model || m_current == m_model->GetLines().end()) {
        return;
    }
    // Only the lines down to the next column line were governed by the removed one; those further
    // down belong to that next column and keep it.
    for (auto it = std::next(m_current); it != m_model->GetLines().end(); ++it) {
        Instr* line = it->get();
        if (line->Kind() == Instr::kColumn) {
            break;
        }
        if (auto* amount = dynamic_cast<AmountInstr*>(line)) {
            // Unlike rebind_governed, this passes the line's own place in the list instead of a
            // ready column pointer.
            amount->SetColumnInstr(*this, it);
        } else if (auto* total = dynamic_cast<TotalInstr*>(line)) {
            total->SetColumnInstr(*this, it);
        }
    }
}

// --- Commands on the current line ----------------------------------------------------------------

void DesignWindow::InstructionOptions() {
    Instr* line = CurrentLine();
    if (line == nullptr) {
        return;
    }
    // The result is not needed: the line was there before the dialog, so there is no new line to
    // take back as in InsertInstruction. `line` may be gone after this call and is not used again.
    static_cast<void>(line->Options(m_view));
    // The options may have put another line in this one's place.
    if (Instr* current = CurrentLine()) {
        current->Redraw(*this);
    }
}

void DesignWindow::ToggleFontChar(std::uint16_t characteristic) {
    Instr* line = CurrentLine();
    if (line == nullptr) {
        return;
    }
    // Acts on the current line alone and does not repeat the test of CanToggleFontChar.
    line->ToggleFontChar(characteristic, *this);
    SetModified();
}

void DesignWindow::SplitText() {
    // The cast of a null pointer gives null, so a missing current line needs no test of its own.
    if (auto* text = dynamic_cast<TextInstr*>(CurrentLine())) {
        text->SplitElement(*this);
    }
}

// False for a selection of several lines, because ToggleFontChar changes only the current one, and
// for blank, page and image lines.
bool DesignWindow::CanToggleFontChar() const {
    const Instr* line = CurrentLine();
    if (line == nullptr || m_current != m_anchor) {
        return false;
    }
    const int kind = line->Kind();
    return kind != Instr::kBlank && kind != Instr::kPage && kind != Instr::kImage;
}
