/*
 * Keeps the document side of one open design: loading and saving it, tracking the current and
 * anchor lines, measuring fonts, stacking lines vertically and painting them. Init fills the model
 * before a view exists; AttachView then selects the font and runs the layout, because heights and
 * widths need a view to measure with. Layout and RelayoutFrom store each line's top, and
 * selection, caret and drawing read those tops later, so they must be current before anything is
 * painted. The current and anchor positions are iterators into the model's line list and have to
 * be set again whenever the model is replaced.
 */
#include "editor/design_window.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/status_pane.h"
#include "editor/blank_instr.h"
#include "editor/design_frame.h"
#include "editor/design_units.h"
#include "editor/design_view.h"
#include "editor/header_footer_window.h"
#include "editor/instr.h"
#include "gl/glm_data_file.h"
#include "model/io_font_class.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"

namespace {

constexpr unsigned short kMessagePane = 0;
constexpr unsigned short kLinePane = 518;

} // namespace

DesignWindow::DesignWindow() = default;

DesignWindow::~DesignWindow() {
    // The header and footer windows hand their lines back into the model's design record before the
    // model goes; the GL master file they share goes last.
    CloseHeaderFooterWindows();
    m_model.reset();
    m_glm.reset();
}

void DesignWindow::Init(DesignFrame* frame, GlmDataFile* glm, const std::string& name, bool isNew) {
    m_frame = frame;
    m_view = nullptr;
    m_glm.reset(glm);
    if (!isNew) {
        m_designName = name;
    }
    m_model = std::make_unique<DesignModel>(this);
    m_model->GetLines().push_back(std::make_unique<BlankInstr>());
    // Both iterators need a valid line before ReadDesign runs, since a failed read returns early
    // and leaves this model and these positions in use.
    m_current = m_anchor = m_model->GetLines().begin();
    if (isNew) {
        m_model->GetLines().push_back(std::make_unique<BlankInstr>());
    } else if (!ReadDesign(name)) {
        // The file may only be held by another process: a save of the blank line under its name
        // would replace the real design.
        m_designName.clear();
    }
    if (m_model->GetLines().empty()) {
        m_model->GetLines().push_back(std::make_unique<BlankInstr>());
    }
    StartAtFirstLine();
    UpdateStatusLine();
    SetTitle(name);
}

void DesignWindow::StartAtFirstLine() {
    m_current = m_anchor = m_model->GetLines().begin();
    m_lineNumber = 1;
    m_caretPosition = 0;
}

bool DesignWindow::ReadDesign(const std::string& name) {
    std::unique_ptr<IOStmtDes> read = IOStmtDes::ReadStmtDes(name, false, nullptr, false);
    if (!read) {
        AfxMessageBox("An error occurred while reading the design.", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The old model goes only after the read has succeeded. From here until StartAtFirstLine, the
    // current and anchor iterators refer to a destroyed list and must not be used.
    m_model.reset();
    m_model = std::make_unique<DesignModel>(std::move(read), this);
    StartAtFirstLine();
    return true;
}

std::uint16_t DesignWindow::WriteDesign(const std::string& name) {
    IOStmtDes* design = GetStmtDes();
    if (design == nullptr) {
        return 0;
    }
    // The lines and the open header and footer windows are flushed into the design record before
    // it is written, since WriteStmtDes works from the record and not from the line list.
    if (IsModified() || m_model->GetLines().size() == 1) {
        m_model->FlushToStmtDes();
        for (HeaderFooterWindow* child : {m_headerWindow, m_footerWindow}) {
            if (child != nullptr) {
                child->FlushIntoParent();
            }
        }
    }
    const short status = design->WriteStmtDes(name, m_glm.get());
    if (status != IOStmtDes::kDesOk) {
        return static_cast<std::uint16_t>(status);
    }
    // Name and titles change only after a successful write, so a failed save leaves the design
    // under its old name. Setting the title anew also drops the "*" that marked it changed.
    m_designName = name;
    SetTitle(name);
    for (HeaderFooterWindow* child : {m_headerWindow, m_footerWindow}) {
        if (child != nullptr) {
            child->UpdateTitle(name);
        }
    }
    return 0;
}

void DesignWindow::SetModified() {
    // The flag is tested before it is set; the other way round, the "*" would never be appended,
    // and without the test each edit would add another.
    if (!IsModified()) {
        MarkTitleModified();
    }
    SetModifiedFlag(true);
}

void DesignWindow::MarkTitleModified() {
    SetTitle(GetTitle() + "*");
}

short DesignWindow::DesignFontNumber() const {
    const IOFontClass* font = DesignDefaultFont();
    return font ? font->GetFontNum() : 0;
}

// The result points into the design record, so it stays valid only as long as the current model
// and must not be kept across ReadDesign.
IOFontClass* DesignWindow::DesignDefaultFont() const {
    IOStmtDes* design = GetStmtDes();
    return design ? &design->m_defaultFont : nullptr;
}

bool DesignWindow::IsEntityComparison() const {
    const IOStmtDes* design = GetStmtDes();
    return design != nullptr && design->GetEntityCompStmtFlag() != 0;
}

Instr* DesignWindow::CurrentLine() const {
    if (!m_model || m_current == m_model->GetLines().end()) {
        return nullptr;
    }
    return m_current->get();
}

void DesignWindow::SetCurrentLine(DesignModel::Lines::iterator current, DesignModel::Lines::iterator anchor) {
    m_current = current;
    m_anchor = anchor;
    // The number is counted from the start of the list: the third line is at distance 2 and gets
    // number 3.
    m_lineNumber = 1 + static_cast<int>(std::distance(m_model->GetLines().begin(), current));
}

void DesignWindow::UpdateStatusLine() {
    const Instr* line = CurrentLine();
    set_status_pane_text(kLinePane,
                         platform::format("%d %s", m_lineNumber, line ? line->TypeWord().c_str() : ""));
}

void DesignWindow::ClearStatusMessage() {
    if (m_mode != kAssignTotals) {
        show_status_message("");
    }
}

void DesignWindow::RefreshCaret() {
    Instr* line = CurrentLine();
    if (m_view == nullptr || line == nullptr) {
        return;
    }
    m_view->ShowCaretAt(line->PositionX(*this, m_caretPosition), line->GetTop(), line->Height(*this), false);
}

void DesignWindow::StartAutoScroll() {
    m_autoScrolling = m_view != nullptr && m_view->StartScrollTimer();
    if (m_autoScrolling) {
        m_view->SetCapture();
    }
}

void DesignWindow::StopAutoScroll() {
    if (m_autoScrolling) {
        if (m_view != nullptr) {
            m_view->EndScrollTimer();
        }
        m_autoScrolling = false;
    }
    // Capture is released even when no timer was running, so a drag that never scrolled also gives
    // the mouse back.
    if (m_view != nullptr && m_view->HasCapture()) {
        m_view->ReleaseCapture();
    }
}

void DesignWindow::DetachView(DesignView* view) {
    // A view other than the attached one changes nothing here. For the attached one the scrolling
    // flag is cleared as well, so that a later StopAutoScroll does not try to end a timer through
    // it.
    if (m_view == view) {
        m_view = nullptr;
        m_autoScrolling = false;
    }
}

void DesignWindow::AttachView(DesignView* view) {
    m_view = view;
    // The font comes before the layout because Layout builds its spare space from m_lineHeight,
    // which SelectFont measures. MoveToLine(4) then stays on the current line and reduces the
    // selection to it.
    SelectDefaultFont();
    Layout();
    MoveToLine(4);
}

void DesignWindow::SetPageWidth(int width) {
    m_pageWidth = width;
    if (m_view != nullptr) {
        m_view->UpdateScrollSizes(this);
        m_view->Invalidate();
    }
    if (m_frame != nullptr) {
        m_frame->InvalidateRuler();
    }
    // The header and footer windows take the width through the base, not through their forwarding.
    for (DesignWindow* child : {m_headerWindow, m_footerWindow}) {
        if (child != nullptr) {
            child->DesignWindow::SetPageWidth(width);
        }
    }
}

void DesignWindow::SetTotalHeight(int height) {
    m_totalHeight = height;
    if (m_view != nullptr) {
        m_view->UpdateScrollSizes(this);
    }
}

void DesignWindow::Layout() {
    if (!m_model || m_view == nullptr) {
        return;
    }
    m_totalHeight = 2 * m_lineHeight;
    if (m_pageWidth == 0) {
        const IOStmtDes* design = GetStmtDes();
        const bool landscape = design != nullptr && design->IsLandscape();
        m_pageWidth = m_view->ToPixels(landscape ? kLandscapePageWidth : kPortraitPageWidth);
    }
    int y = 0;
    for (const std::unique_ptr<Instr>& line : m_model->GetLines()) {
        line->SetTop(y);
        const int h = line->Height(*this);
        m_totalHeight += h;
        y += h;
        // The width only grows here; a page narrows only when m_pageWidth is set to 0 before the
        // layout.
        m_pageWidth = std::max(m_pageWidth, line->RightEdgeX(*this));
    }
    m_totalHeight += m_lineHeight;
    m_view->UpdateScrollSizes(this);
    m_view->Invalidate();
    if (m_frame != nullptr) {
        m_frame->InvalidateRuler();
    }
}

void DesignWindow::ChangeOrientation(bool landscape) {
    if (m_view == nullptr) {
        return;
    }
    if (landscape) {
        // Landscape only widens the page, so one already stretched further by a long line keeps
        // its width.
        if (m_pageWidth < m_view->ToPixels(kLandscapePageWidth)) {
            SetPageWidth(m_view->ToPixels(kLandscapePageWidth));
        }
        return;
    }
    if (m_pageWidth > m_view->ToPixels(kPortraitPageWidth)) {
        // Zero makes Layout start from the paper width and widen again to the longest line, so no
        // line is cut off. Layout takes the orientation from the design record, not from
        // `landscape`, so the record must already say portrait for the page to shrink.
        m_pageWidth = 0;
        Layout();
        for (DesignWindow* child : {m_headerWindow, m_footerWindow}) {
            if (child != nullptr) {
                child->DesignWindow::SetPageWidth(m_pageWidth);
            }
        }
    }
}

// Updates the shared line height and baseline offset, so whoever selects another font temporarily
// must select the default again, as FontAscent and FontLineHeight do. Without a view the old
// measurements stay.
void DesignWindow::SelectFont(const IOFontClass* font) {
    if (m_view == nullptr) {
        return;
    }
    m_view->AcquireDrawDC();
    m_view->SelectDesignFont(font);
    m_lineHeight = m_view->TextHeight();
    m_baselineOffset = m_view->BaselineOffset();
    m_view->ReleaseDrawDC();
}

void DesignWindow::SelectDefaultFont() {
    SelectFont(DesignDefaultFont());
}

int DesignWindow::CurrentFontAscent() const {
    return m_view != nullptr ? m_view->BaselineOffset() : 0;
}

int DesignWindow::FontAscent(const IOFontClass* font) {
    SelectFont(font);
    // The ascent is read before the default font returns, since that selection replaces the font
    // being measured.
    const int ascent = CurrentFontAscent();
    SelectDefaultFont();
    return ascent;
}

int DesignWindow::CurrentFontLineHeight() const {
    return m_view != nullptr ? m_view->TextHeight() + m_view->ExternalLeading() : 0;
}

int DesignWindow::FontLineHeight(const IOFontClass* font) {
    SelectFont(font);
    const int height = CurrentFontLineHeight();
    SelectDefaultFont();
    return height;
}

bool DesignWindow::IsSelected(const Instr* line) const {
    if (!m_model || m_current == m_model->GetLines().end() || m_anchor == m_model->GetLines().end()) {
        return false;
    }
    // The upper end of the selection is the one with the smaller top.
    auto from = m_current;
    auto to = m_anchor;
    // List iterators are put in order by comparing tops, so the answer depends on an up-to-date
    // layout. With the current line at top 80 and the anchor at 20, the walk starts at the anchor.
    if ((*to)->GetTop() < (*from)->GetTop()) {
        std::swap(from, to);
    }
    for (auto it = from; it != m_model->GetLines().end(); ++it) {
        if (it->get() == line) {
            return true;
        }
        if (it == to) {
            break;
        }
    }
    return false;
}

void DesignWindow::RelayoutFrom(DesignModel::Lines::iterator from) {
    if (!m_model) {
        return;
    }
    DesignModel::Lines& lines = m_model->GetLines();
    int y = 0;
    // The first moved line starts at the bottom of its predecessor: a top of 40 and a height of 20
    // give 60. The first line of the list starts at 0, and an empty list ends with a total height
    // of 0.
    if (from != lines.begin() && from != lines.end()) {
        Instr* before = std::prev(from)->get();
        y = before->GetTop() + before->Height(*this);
    } else if (from == lines.end() && !lines.empty()) {
        return;
    }
    if (m_view != nullptr) {
        m_view->AcquireDrawDC();
    }
    for (auto it = from; it != lines.end(); ++it) {
        (*it)->SetTop(y);
        y += (*it)->Height(*this);
    }
    if (m_view != nullptr) {
        m_view->ReleaseDrawDC();
    }
    // The scroll sizes are touched only when the sum differs from the stored height, which after a
    // full Layout still includes its three spare line heights.
    if (y != m_totalHeight) {
        SetTotalHeight(y);
    }
}

void DesignWindow::Draw(DesignModel::Lines::iterator from, const ViewRect* clip) {
    if (m_view == nullptr || !m_model || from == m_model->GetLines().end()) {
        return;
    }
    m_view->AcquireDrawDC();
    // Everything from this top down is erased, so the starting line is redrawn whatever the clip
    // says; the lines after it are tested against the limit.
    m_view->EraseBelow((*from)->GetTop());
    (*from)->Redraw(*this);
    // Without a clip the visible area limits the lines drawn, in document pixels like the tops.
    const QSize client = m_view->ClientSize();
    // Scrolled down by 200 in a client area 300 high, the limit runs from 200 to 500: a line at
    // 480 with height 40 is drawn, one at 520 is skipped.
    const ViewRect visible{m_view->ScrollX(), m_view->ScrollY(), m_view->ScrollX() + client.width(),
                           m_view->ScrollY() + client.height()};
    const ViewRect& limit = clip != nullptr ? *clip : visible;
    for (auto it = std::next(from); it != m_model->GetLines().end(); ++it) {
        const int top = (*it)->GetTop();
        const ViewRect band{0, top, m_pageWidth, top + (*it)->Height(*this)};
        if (!intersect_rect(band, limit).IsEmpty()) {
            (*it)->Redraw(*this);
        }
    }
    m_view->ReleaseDrawDC();
}

void DesignWindow::DrawAll(const ViewRect* clip) {
    if (m_model) {
        Draw(m_model->GetLines().begin(), clip);
    }
}

void DesignWindow::InvalidateFrom(DesignModel::Lines::iterator line) {
    if (m_view != nullptr && m_model && line != m_model->GetLines().end()) {
        m_view->InvalidateFrom((*line)->GetTop());
    }
}

int DesignWindow::GetCurrentTop() const {
    const Instr* line = CurrentLine();
    return line != nullptr ? line->GetTop() : 0;
}

bool DesignWindow::IsLastLine(const Instr* line) const {
    // Lines are compared by address, so a copy with the same content does not count as the last
    // line.
    return m_model && !m_model->GetLines().empty() && m_model->GetLines().back().get() == line;
}

void show_status_message(const std::string& text) {
    set_status_pane_text(kMessagePane, text);
}
