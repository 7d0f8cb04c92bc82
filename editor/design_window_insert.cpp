// Whole-line editing of a design window: inserting a line of each kind, clearing and deleting the
// selected lines, and cutting, copying and pasting them through the instruction clipboard, with the
// bookkeeping that keeps amount and total lines on their column line and totals on their
// contributors.
//
// The lines are a std::list, so the positions remembered here (the current line, the anchor, the ends
// of the selection, the line current before a command) stay valid while other lines come and go; a
// line that is cleared or filled keeps its node and only its instruction is replaced.

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/amount_dlg.h"
#include "editor/amount_instr.h"
#include "editor/blank_instr.h"
#include "editor/column_field_dlg.h"
#include "editor/column_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/image_instr.h"
#include "editor/instr.h"
#include "editor/page_instr.h"
#include "editor/text_instr.h"
#include "editor/total_instr.h"
#include "model/io_text_chunk_class.h"
#include "model/io_total_instr_class.h"
#include "platform/core/message_box.h"
#include "platform/ui/wait_cursor.h"

namespace {

using Lines = DesignModel::Lines;

constexpr int kCaretEnd = 5;         // to the end, scrolling
constexpr int kCaretEndNoScroll = 9; // to the last position, without scrolling
constexpr unsigned kQuestionStyle = MB_YESNO | MB_DEFBUTTON2;

// The upper and the lower end of the selection, by their places in the list.
std::pair<Lines::iterator, Lines::iterator> selection_ends(Lines& lines, Lines::iterator current,
                                                           Lines::iterator anchor) {
    if (current == anchor) {
        return {current, current};
    }
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it == current) {
            return {current, anchor};
        }
        if (it == anchor) {
            return {anchor, current};
        }
    }
    return {current, current};
}

// Binds every amount and total line after `from`, up to the next column line, to `column`.
void rebind_governed(Lines& lines, Lines::iterator from, ColumnInstr* column) {
    for (auto it = std::next(from); it != lines.end(); ++it) {
        Instr* line = it->get();
        if (line->Kind() == Instr::kColumn) {
            break;
        }
        if (auto* amount = dynamic_cast<AmountInstr*>(line)) {
            amount->SetColumnInstr(column);
        } else if (auto* total = dynamic_cast<TotalInstr*>(line)) {
            total->SetColumnInstr(column);
        }
    }
}

} // namespace

// --- Inserting -----------------------------------------------------------------------------------

void DesignWindow::InsertInstruction(int kind) {
    if (CurrentLine() == nullptr) {
        return;
    }
    Lines& lines = m_model->GetLines();
    const auto before = m_current;

    // The placeholder: a blank line above the current line, which takes its place as current line.
    auto placeholder = std::make_unique<BlankInstr>();
    placeholder->SetTop((*before)->GetTop());
    m_current = m_anchor = lines.insert(m_current, std::move(placeholder));
    m_caretPosition = 0;
    RelayoutFromCurrent();
    Draw(m_current, nullptr);
    UpdateStatusLine();
    RefreshCaret();

    // The new instruction takes the placeholder's node in one step, so that the line is never empty.
    auto fill = [this](std::unique_ptr<Instr> made) {
        Instr* line = made.get();
        line->SetTop((*m_current)->GetTop());
        *m_current = std::move(made);
        return line;
    };

    int caretMove = kCaretEndNoScroll;
    switch (kind) {
    case Instr::kImage: {
        caretMove = kCaretEnd;
        Instr* image = fill(std::make_unique<ImageInstr>());
        RelayoutFromCurrent();
        if (image->Options(m_view) == 0) {
            // The new line is a change of the design even when its options were left as they came.
            SetModified();
        } else {
            RemoveCurrentLine();
        }
        RelayoutFromCurrent();
        break;
    }
    case Instr::kAmount: {
        AmountDlg dialog(m_view, this, nullptr);
        const int result = dialog.DoModal();
        if (result == AmountDlg::kSavedClose && lines.size() > 1 && m_current != lines.begin()) {
            // The saved lines stand above the placeholder: the last of them becomes current.
            const auto placeholderLine = m_current;
            m_current = m_anchor = std::prev(placeholderLine);
            m_caretPosition = (*m_current)->LastPosition();
            --m_lineNumber;
            lines.erase(placeholderLine);
        } else {
            RemoveCurrentLine();
        }
        RelayoutFromCurrent();
        if (m_view != nullptr) {
            Instr* line = m_current->get();
            m_view->ShowCaretAt(line->EndX(*this), line->GetTop(), line->Height(*this), false);
        }
        break;
    }
    case Instr::kColumn:
        caretMove = kCaretEnd;
        fill(std::make_unique<ColumnInstr>());
        RelayoutFromCurrent();
        InsertColumnsAtCurrent();
        RelayoutFromCurrent();
        break;
    case Instr::kTotal: {
        auto made = std::make_unique<TotalInstr>();
        made->SetIOInstr(std::make_unique<IOTotalInstrClass>());
        auto* total = static_cast<TotalInstr*>(fill(std::move(made)));
        total->SetColumnInstr(*this);
        RelayoutFromCurrent();
        bool anyAbove = false;
        for (auto it = lines.begin(); it != m_current && !anyAbove; ++it) {
            anyAbove = is_amount_or_total(it->get());
        }
        if (anyAbove) {
            BeginAssignTotal();
        } else {
            AfxMessageBox("No instructions available to include in total.", MB_OK | MB_ICONINFORMATION);
        }
        SetModified();
        break;
    }
    case Instr::kPage:
        fill(std::make_unique<PageInstr>());
        SetModified();
        RelayoutFromCurrent();
        break;
    case Instr::kBlank:
        fill(std::make_unique<BlankInstr>());
        RelayoutFromCurrent();
        SetModified();
        break;
    default:
        // No such kind: the placeholder goes again.
        RemoveCurrentLine();
        RelayoutFromCurrent();
        break;
    }

    Instr* line = CurrentLine();
    line->MoveCaret(*this, caretMove);
    if (before != m_current) {
        if (auto* total = dynamic_cast<TotalInstr*>(before->get())) {
            total->RedrawContributors(*this);
        }
    }
    InvalidateFromCurrent();
    line->Redraw(*this);
    UpdateStatusLine();
    if (kind == Instr::kTotal && m_view != nullptr) {
        m_view->ScrollToY(line->GetTop() + line->Height(*this), false);
    }
}

void DesignWindow::InsertColumnsAtCurrent() {
    auto* column = dynamic_cast<ColumnInstr*>(CurrentLine());
    if (column == nullptr) {
        return;
    }
    InsertColumnsDlg dialog(m_view, *this);
    if (dialog.DoModal() != IDOK) {
        RemoveCurrentLine();
        RelayoutFromCurrent();
        RefreshCaret();
        return;
    }
    SetModified();
    SetTotalHeight(m_totalHeight + column->Height(*this));
    m_caretPosition = 0;
    rebind_governed(m_model->GetLines(), m_current, column);
    Draw(m_current, nullptr);
    column->Redraw(*this);
}

void DesignWindow::InsertTextField() {
    const Instr* line = CurrentLine();
    if (line == nullptr || (line->Kind() != Instr::kText && line->Kind() != Instr::kBlank)) {
        return;
    }
    std::unique_ptr<IOTextChunkClass> field;
    if (RunTextFieldDlg(m_view, field, IsHeaderFooter(), IsEntityComparison(), GetGlm()) == IDOK && field) {
        InsertChosenField(std::move(field));
    }
    UpdateStatusLine();
}

void DesignWindow::InsertChosenField(std::unique_ptr<IOTextChunkClass> field) {
    Instr* line = CurrentLine();
    if (line == nullptr || !field) {
        return;
    }
    if (auto* text = dynamic_cast<TextInstr*>(line)) {
        text->InsertField(std::move(field), *this, 0);
    } else if (auto* blank = dynamic_cast<BlankInstr*>(line)) {
        const auto position = static_cast<std::uint16_t>(blank->GetClickPosition());
        auto made = std::make_unique<TextInstr>();
        TextInstr* text = made.get();
        made->SetTop(blank->GetTop());
        m_caretPosition = 0;
        if (!IsLastLine(blank)) {
            // The text line takes the blank's place in the list, so that current line and anchor stay.
            std::unique_ptr<Instr> replaced = std::exchange(*m_current, std::move(made));
            RelayoutFromCurrent();
            text->InsertField(std::move(field), *this, position);
            // The text line is taller than the blank line was: the lines below it moved.
            InvalidateFromCurrent();
            text->Redraw(*this);
        } else {
            // The closing line stays last and blank: the text line goes above it.
            m_current = m_anchor = m_model->GetLines().insert(m_current, std::move(made));
            RelayoutFromCurrent();
            text->InsertField(std::move(field), *this, position);
            blank->SetClickPosition(0);
            InvalidateFromCurrent();
            SetTotalHeight(m_totalHeight + text->Height(*this));
        }
    }
    UpdateStatusLine();
}

void DesignWindow::RemoveCurrentLine() {
    if (CurrentLine() == nullptr) {
        return;
    }
    Lines& lines = m_model->GetLines();
    if (lines.size() == 1) {
        // The last line of all stays; a blank one takes its place.
        ReplaceCurrentWithBlank();
        return;
    }
    auto next = std::next(m_current);
    if (next == lines.end()) {
        // Never the case for a placeholder, which stands above another line; the line above follows.
        next = std::prev(m_current);
        --m_lineNumber;
    }
    lines.erase(m_current);
    m_current = m_anchor = next;
}

std::vector<Instr*> DesignWindow::PrepareRemoveCurrent() {
    std::vector<Instr*> redraw;
    Instr* line = CurrentLine();
    if (line == nullptr) {
        return redraw;
    }
    Lines& lines = m_model->GetLines();
    if (line->Kind() == Instr::kColumn) {
        rebind_governed(lines, m_current, FindGoverningColumn(m_current));
    }
    if (auto* total = dynamic_cast<TotalInstr*>(line)) {
        for (const TotalLineLink& link : total->LineLinks()) {
            if (link.contributor != nullptr) {
                redraw.push_back(link.contributor);
            }
        }
    }
    if (is_amount_or_total(line)) {
        for (auto it = std::next(m_current); it != lines.end(); ++it) {
            if (auto* below = dynamic_cast<TotalInstr*>(it->get())) {
                below->RemoveContributor(line);
            }
        }
    }
    return redraw;
}

// --- Clearing ------------------------------------------------------------------------------------

void DesignWindow::ClearSelection() {
    Instr* line = CurrentLine();
    if (line == nullptr) {
        return;
    }
    const bool one = m_current == m_anchor;
    const std::string text = std::string("Are you sure you want to clear ") +
                             (one ? "this" + line->TypeWord() + " instruction?" : "these instructions?");
    if (AfxMessageBox(text, kQuestionStyle | MB_ICONINFORMATION) != IDYES) {
        return;
    }
    const auto [upper, lower] = selection_ends(m_model->GetLines(), m_current, m_anchor);
    if (one) {
        ClearCurrentLine();
    } else {
        const kvWaitCursor wait;
        const auto before = m_current;
        for (auto it = upper;; ++it) {
            m_current = it;
            ClearCurrentLine();
            (*it)->Redraw(*this);
            if (it == lower) {
                break;
            }
        }
        SetCurrentLine(before, before);
    }
    m_caretPosition = 0;
    // The cleared lines above the current one changed their heights too: the layout starts at the
    // upper end.
    RelayoutFrom(upper);
    UpdateStatusLine();
    RefreshCaret();
    InvalidateFrom(upper);
    SetModified();
}

void DesignWindow::ClearCurrentLine() {
    if (CurrentLine() == nullptr) {
        return;
    }
    const std::vector<Instr*> contributors = PrepareRemoveCurrent();
    auto blank = std::make_unique<BlankInstr>();
    blank->SetTop((*m_current)->GetTop());
    *m_current = std::move(blank);
    m_anchor = m_current;
    for (Instr* contributor : contributors) {
        contributor->Redraw(*this);
    }
}

// --- Deleting ------------------------------------------------------------------------------------

void DesignWindow::DeleteSelection() {
    Instr* line = CurrentLine();
    if (line == nullptr) {
        return;
    }
    if (m_current == m_anchor) {
        if (IsLastLine(line)) {
            MessageBeep(0);
            return;
        }
        if (AfxMessageBox("Are you sure you want to delete this" + line->TypeWord() + " instruction?",
                          kQuestionStyle | MB_ICONEXCLAMATION) != IDYES) {
            return;
        }
        DeleteCurrentLine();
        AfterDelete();
        return;
    }
    if (AfxMessageBox("Are you sure you want to delete these instructions?",
                      kQuestionStyle | MB_ICONEXCLAMATION) != IDYES) {
        return;
    }
    DeleteRange();
}

void DesignWindow::DeleteCurrentLine() {
    Instr* line = CurrentLine();
    if (line == nullptr || IsLastLine(line)) {
        return;
    }
    const std::vector<Instr*> contributors = PrepareRemoveCurrent();
    SetTotalHeight(m_totalHeight - line->Height(*this));
    const int x = line->PositionX(*this, m_caretPosition);
    const bool anchorGoes = m_anchor == m_current;
    m_current = m_model->GetLines().erase(m_current);
    if (anchorGoes) {
        m_anchor = m_current;
    }
    Instr* next = m_current->get();
    m_caretPosition = next->HitTest(*this, x);
    RefreshCaret();
    for (Instr* contributor : contributors) {
        contributor->Redraw(*this);
    }
}

void DesignWindow::DeleteRange() {
    if (CurrentLine() == nullptr) {
        return;
    }
    const kvWaitCursor wait;
    const auto [upper, lower] = selection_ends(m_model->GetLines(), m_current, m_anchor);
    SetCurrentLine(upper, lower);
    for (;;) {
        if (IsLastLine(m_current->get())) {
            break; // the closing line stays
        }
        const bool lowerEnd = m_current == lower;
        if (lowerEnd) {
            m_anchor = m_current;
        }
        DeleteCurrentLine();
        if (lowerEnd) {
            break;
        }
    }
    AfterDelete();
}

void DesignWindow::AfterDelete() {
    if (CurrentLine() == nullptr) {
        return;
    }
    UpdateStatusLine();
    m_anchor = m_current;
    RelayoutFromCurrent();
    Instr* line = m_current->get();
    if (m_view != nullptr) {
        m_view->ScrollToY(line->GetTop() + line->Height(*this), false);
    }
    RefreshCaret();
    InvalidateFrom(m_current == m_model->GetLines().begin() ? m_current : std::prev(m_current));
    SetModified();
}

// --- The instruction clipboard -------------------------------------------------------------------

void DesignWindow::CutSelection(std::vector<std::unique_ptr<Instr>>& clipboard) {
    if (m_mode != kIdle) {
        // A cut while totals are assigned or a drag is under way could take the very line the mode
        // works on.
        MessageBeep(0);
        return;
    }
    if (CurrentLine() == nullptr) {
        return;
    }
    CopySelection(clipboard);
    DeleteRange();
}

void DesignWindow::CopySelection(std::vector<std::unique_ptr<Instr>>& clipboard) {
    if (CurrentLine() == nullptr) {
        return;
    }
    const kvWaitCursor wait;
    clipboard.clear();
    const auto [upper, lower] = selection_ends(m_model->GetLines(), m_current, m_anchor);
    std::vector<Instr*> sources;
    std::vector<Instr*> copies;
    for (auto it = upper;; ++it) {
        if (std::unique_ptr<Instr> copy = clone_instr(it->get())) {
            sources.push_back(it->get());
            copies.push_back(copy.get());
            clipboard.push_back(std::move(copy));
        }
        if (it == lower) {
            break;
        }
    }
    // Every line is copied before any total is relinked: a total relinked earlier would already point
    // at copies, which are not among the sources, and lose its links to a later relink.
    RelinkCopiedTotals(sources, copies);
    // The copies outlive this window: they keep no pointer to its column lines.
    for (Instr* copy : copies) {
        if (auto* amount = dynamic_cast<AmountInstr*>(copy)) {
            amount->ForgetColumnInstr();
        } else if (auto* total = dynamic_cast<TotalInstr*>(copy)) {
            total->ForgetColumnInstr();
        }
    }
}

void DesignWindow::Paste(std::vector<std::unique_ptr<Instr>>& clipboard) {
    if (m_mode != kIdle) {
        MessageBeep(0);
        return;
    }
    if (CurrentLine() == nullptr || clipboard.empty()) {
        return;
    }
    const kvWaitCursor wait;
    Lines& lines = m_model->GetLines();
    const auto at = selection_ends(lines, m_current, m_anchor).first;
    const int x = (*m_current)->PositionX(*this, m_caretPosition);

    bool refused = false;
    bool totalPasted = false;
    auto first = lines.end();
    auto lastColumn = lines.end();
    std::vector<Instr*> sources;
    std::vector<Instr*> copies;
    for (const std::unique_ptr<Instr>& item : clipboard) {
        std::unique_ptr<Instr> copy = clone_instr(item.get());
        if (!copy) {
            continue;
        }
        if (!IsKindAllowed(copy.get())) {
            refused = true;
            continue;
        }
        Instr* made = copy.get();
        made->SetTop((*at)->GetTop());
        const auto placed = lines.insert(at, std::move(copy));
        if (first == lines.end()) {
            first = placed;
        }
        if (auto* amount = dynamic_cast<AmountInstr*>(made)) {
            amount->SetColumnInstr(*this, placed);
        } else if (auto* total = dynamic_cast<TotalInstr*>(made)) {
            total->SetColumnInstr(*this, placed);
            totalPasted = true;
        } else if (made->Kind() == Instr::kColumn) {
            lastColumn = placed;
        }
        if (made->RightEdgeX(*this) > m_pageWidth) {
            SetPageWidth(made->RightEdgeX(*this));
        }
        SetTotalHeight(m_totalHeight + made->Height(*this));
        sources.push_back(item.get());
        copies.push_back(made);
    }

    if (first != lines.end()) {
        if (lastColumn != lines.end()) {
            rebind_governed(lines, lastColumn, static_cast<ColumnInstr*>(lastColumn->get()));
        }
        RelayoutFrom(first);
        if (totalPasted) {
            RelinkCopiedTotals(sources, copies);
        }
        SetCurrentLine(at, at);
        Instr* line = at->get();
        m_caretPosition = line->HitTest(*this, x);
        UpdateStatusLine();
        SetModified();
        RefreshCaret();
        if (m_view != nullptr) {
            m_view->ScrollToY(line->GetTop() + line->Height(*this), false);
        }
        InvalidateFrom(first);
    }
    if (refused) {
        AfxMessageBox("Only text and blank instructions can be pasted into a header or footer.",
                      MB_OK | MB_ICONINFORMATION);
    }
}

void DesignWindow::RelinkCopiedTotals(const std::vector<Instr*>& sources, const std::vector<Instr*>& copies) {
    for (Instr* copy : copies) {
        if (auto* total = dynamic_cast<TotalInstr*>(copy)) {
            total->RemapContributors(sources, copies);
        }
    }
}
