/*
 * Implements the total line of a design: which lines and cells feed it, how it follows the columns
 * above it, and how it is measured and drawn. Links are held as pointers to contributing lines,
 * one list for the whole line and one per cell slot. SetNumber turns them into numbered ids stored
 * in the contributors' records. The slots run parallel to the record's cells, so each change of
 * record or columns goes through m_slots. Drawing asks the window which total holds the caret, and
 * marks the cells that feed it.
 */
#include "editor/total_instr.h"

#include <algorithm>

#include "editor/amount_instr.h"
#include "editor/cell_text.h"
#include "editor/column_instr.h"
#include "editor/design_units.h"
#include "editor/design_window.h"
#include "editor/percent_dlg.h"
#include "editor/record_cast.h"
#include "editor/total_options_dlg.h"
#include "model/gl_field_codes.h"
#include "model/io_font_class.h"

namespace {

// The list of totals that `contributor` feeds as a whole line; none for a line of another kind.
std::vector<std::unique_ptr<IOTotalIDClass>>* whole_line_ids(Instr* contributor) {
    // A null contributor is harmless here, as dynamic_cast of a null pointer yields null and the
    // function ends with none.
    if (auto* amount = dynamic_cast<AmountInstr*>(contributor)) {
        return amount->Record() ? &amount->Record()->m_totalIDs : nullptr;
    }
    if (auto* total = dynamic_cast<TotalInstr*>(contributor)) {
        return total->Record() ? &total->Record()->m_totalIDs : nullptr;
    }
    return nullptr;
}

// The list of totals that cell `cell` of `contributor` feeds; none for a cell it lacks.
std::vector<std::unique_ptr<IOTotalIDClass>>* cell_ids(Instr* contributor, int cell) {
    if (auto* amount = dynamic_cast<AmountInstr*>(contributor)) {
        IOAmountCellClass* slotCell = amount->SlotCell(cell);
        return slotCell ? &slotCell->m_totalIDs : nullptr;
    }
    if (auto* total = dynamic_cast<TotalInstr*>(contributor)) {
        IOTotalCellClass* slotCell = total->SlotCell(cell);
        return slotCell ? &slotCell->m_totalIDs : nullptr;
    }
    return nullptr;
}

// The columns line that lays out the cells of `line`, or none for a line that is neither amount
// nor total. ShiftCellLinks uses it to tell whether a column change affects a contributor.
const ColumnInstr* governing_column(const Instr* line) {
    if (const auto* amount = dynamic_cast<const AmountInstr*>(line)) {
        return amount->GoverningColumn();
    }
    if (const auto* total = dynamic_cast<const TotalInstr*>(line)) {
        return total->GoverningColumn();
    }
    return nullptr;
}

// Applies the rule of making a link twice to a list of links keyed by `matches`: the same link
// removes it, one of the other sign changes sign, a new one is appended at 100 %. A changed or new
// link takes the shared percent when `usePercent` is set, asked for while it is still 0.
template <class Link, class Matches>
void toggle_link(std::vector<Link>& links, Matches matches, Link fresh, bool add, bool usePercent,
                 double& percent, DesignView* view) {
    // The percent belongs to the caller and is passed by reference, so one answer serves several
    // links: the first finds 0 and asks, and if the answer is 0.5 the next takes 0.5 without
    // asking.
    const auto takePercent = [&](Link& link) {
        if (!usePercent) {
            return;
        }
        if (percent == 0.0) {
            percent = ask_total_percent(view, add);
        }
        link.percent = percent;
    };
    const auto found = std::find_if(links.begin(), links.end(), matches);
    if (found != links.end()) {
        // Removing a link returns without asking for a percent. A change of sign without
        // `usePercent` keeps the old share, so +50 % becomes -50 %.
        if (found->add == add) {
            links.erase(found);
        } else {
            found->add = add;
            takePercent(*found);
        }
        return;
    }
    fresh.add = add;
    fresh.percent = 1.0;
    takePercent(fresh);
    links.push_back(fresh);
}

} // namespace

// The dialog writes through the pointer and its return code is ignored, so the result is 1.0 (100
// %) unless the dialog stored something else.
double ask_total_percent(DesignView* view, bool add) {
    double result = 1.0;
    PercentDlg dialog(view, &result, add);
    static_cast<void>(dialog.DoModal());
    return result;
}

TotalInstr::TotalInstr() = default;

// The record is copied in depth, but the column and the links still point at the same lines as in
// `other`. When the contributors are copied too, RemapContributors must redirect the links. The
// slots are copied last because they are matched to the cells of the new record.
TotalInstr::TotalInstr(const TotalInstr& other)
    : Instr(other), m_column(other.m_column), m_lineLinks(other.m_lineLinks),
      m_record(other.m_record ? std::make_unique<IOTotalInstrClass>(*other.m_record) : nullptr) {
    m_slots.CopyFrom(other.m_slots, RecordCells());
}

// Must run in the body: the slots are released against the record's cells while the record still
// exists.
TotalInstr::~TotalInstr() {
    m_slots.Release(RecordCells());
}

// The order matters. The slots let go of the old record's cells before the assignment destroys
// that record, and adopt the new cells only once the new record is in place.
void TotalInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    m_slots.Release(RecordCells());
    m_record = record_of_class<IOTotalInstrClass>(std::move(record));
    m_slots.Adopt(RecordCells());
}

// Passes ownership to the caller and leaves this line without a record. The slots are detached
// first, while RecordCells() can still reach the cells.
IOInstrClass* TotalInstr::DetachIOInstr() {
    m_slots.Detach(RecordCells());
    return m_record.release();
}

// Clears the ids this line holds as a contributor, then writes its own number into the lines and
// cells that feed it. A total that feeds this one must therefore be numbered first, or its own
// call would wipe the ids written here.
void TotalInstr::SetNumber(std::uint16_t number) {
    Instr::SetNumber(number);
    if (m_record) {
        m_record->m_totalIDs.clear();
    }
    for (const std::unique_ptr<TotalCellSlot>& slot : m_slots.Slots()) {
        slot->Cell()->m_totalIDs.clear();
    }
    for (const TotalLineLink& link : m_lineLinks) {
        if (auto* ids = whole_line_ids(link.contributor)) {
            // A whole-line id carries cell 0; the third value is 0 for adding and 1 for
            // subtracting.
            ids->push_back(std::make_unique<IOTotalIDClass>(number, 0, link.add ? 0 : 1, link.percent));
        }
    }
    m_slots.Renumber(RecordCells());
    // Here j is the cell of this total, while the id goes into the contributor's cell. If total 7
    // subtracts a line's cell 3 in its own cell 2, that line's cell 3 receives an id with 7, 2 and
    // 1.
    for (int j = 0; j < SlotCount(); ++j) {
        for (const TotalCellLink& link : m_slots.At(j).m_links) {
            if (auto* ids = cell_ids(link.contributor, link.contributorCell)) {
                ids->push_back(std::make_unique<IOTotalIDClass>(number, static_cast<unsigned short>(j),
                                                                link.add ? 0 : 1, link.percent));
            }
        }
    }
}

// Five columns give 4. Without columns the answer is 0, the same as for a single column.
int TotalInstr::LastCellIndex() const {
    return m_column ? m_column->ColumnCount() - 1 : 0;
}

// In design units, not pixels: a total offset of 250 and a column starting at 1500 give 1750. A
// missing column gives 0, which a real cell can also have.
int TotalInstr::CellX(int cell) const {
    const IOColumnDefClass* column = m_column ? m_column->Column(cell) : nullptr;
    if (!column) {
        return 0;
    }
    return (m_record ? m_record->GetTotalOffset() : 0) + column->GetStartingPos();
}

// Setting the same column again does nothing, so the cells are not rebuilt. A caller that wants
// them to follow changes inside that column calls RebuildCells itself.
void TotalInstr::SetColumnInstr(ColumnInstr* column) {
    if (column == m_column) {
        return;
    }
    m_column = column;
    RebuildCells();
}

void TotalInstr::RebuildCells() {
    m_slots.Follow(m_column, RecordCells());
}

// This and the next two methods change slots and record cells together, so that an index means the
// same cell in both. The column itself is not needed.
void TotalInstr::AddCell(const IOColumnDefClass* /*column*/) {
    m_slots.Add(RecordCells());
}

void TotalInstr::InsertCell(int index, const IOColumnDefClass* /*column*/) {
    m_slots.Insert(index, RecordCells());
}

void TotalInstr::RemoveCell(int index) {
    m_slots.Remove(index, RecordCells());
}

void TotalInstr::TakeCells(IOTotalInstrClass& record) {
    m_slots.Take(record.m_totalCells, RecordCells());
}

// An index out of range yields a shared empty list, so callers can loop or test for emptiness
// without checking the index first.
const std::vector<TotalCellLink>& TotalInstr::CellLinks(int cell) const {
    static const std::vector<TotalCellLink> none;
    if (cell < 0 || cell >= SlotCount()) {
        return none;
    }
    return m_slots.At(cell).m_links;
}

// Appends as given, with no search for an existing link; SetLineLink is the one that toggles.
void TotalInstr::AddLineLink(const TotalLineLink& link) {
    m_lineLinks.push_back(link);
}

void TotalInstr::AddCellLink(const TotalCellLink& link, int totalCell) {
    if (totalCell < 0 || totalCell >= SlotCount()) {
        return;
    }
    m_slots.At(totalCell).m_links.push_back(link);
}

// `add` and `percent` are written only when a link is found, so a caller's starting values survive
// a miss.
bool TotalInstr::IsLineContributor(const Instr* instr, bool& add, double& percent) const {
    for (const TotalLineLink& link : m_lineLinks) {
        if (link.contributor == instr) {
            add = link.add;
            percent = link.percent;
            return true;
        }
    }
    return false;
}

// Both the line and its cell must match. A bad `totalCell` finds nothing, because CellLinks gives
// an empty list for it.
bool TotalInstr::IsCellContributor(const Instr* contributor, int contributorCell, int totalCell, bool& add,
                                   double& percent) const {
    for (const TotalCellLink& link : CellLinks(totalCell)) {
        if (link.contributor == contributor && link.contributorCell == contributorCell) {
            add = link.add;
            percent = link.percent;
            return true;
        }
    }
    return false;
}

bool TotalInstr::CellHasLinks(int totalCell) const {
    return m_column != nullptr && !CellLinks(totalCell).empty();
}

// Links are plain pointers, so a line must be removed here before it is destroyed. Both lists are
// searched, since one line may feed the total as a whole and through single cells.
void TotalInstr::RemoveContributor(const Instr* instr) {
    std::erase_if(m_lineLinks, [&](const TotalLineLink& link) { return link.contributor == instr; });
    for (const std::unique_ptr<TotalCellSlot>& slot : m_slots.Slots()) {
        std::erase_if(slot->m_links, [&](const TotalCellLink& link) { return link.contributor == instr; });
    }
}

// Renumbers the contributors' cells after a column of `column` was inserted or removed; this
// total's own slots are handled by InsertCell and RemoveCell. It looks up the columns of each
// contributor, so those lines must still exist.
void TotalInstr::ShiftCellLinks(const ColumnInstr* column, int index, bool inserted) {
    for (const std::unique_ptr<TotalCellSlot>& slot : m_slots.Slots()) {
        std::vector<TotalCellLink>& links = slot->m_links;
        for (auto it = links.begin(); it != links.end();) {
            if (governing_column(it->contributor) != column || it->contributorCell < index) {
                ++it;
            } else if (inserted) {
                // With an insertion at 2, a link to cell 1 stays and one to cell 2 becomes 3.
                ++it->contributorCell;
                ++it;
            } else if (it->contributorCell == index) {
                // With a removal at 2, the link to cell 2 goes with its column and a link to cell
                // 3 becomes 2.
                it = links.erase(it);
            } else {
                --it->contributorCell;
                ++it;
            }
        }
    }
}

// The two lists are parallel: a contributor found at index 3 of the old lines becomes the new line
// at index 3. A link with no counterpart is dropped, so that no copy keeps pointing into the old
// design.
void TotalInstr::RemapContributors(const std::vector<Instr*>& oldLines, const std::vector<Instr*>& newLines) {
    // The new line at the old one's position; none when it is not found.
    auto remap = [&](Instr*& contributor) {
        const auto found = std::find(oldLines.begin(), oldLines.end(), contributor);
        const auto at = static_cast<std::size_t>(found - oldLines.begin());
        contributor = found != oldLines.end() && at < newLines.size() ? newLines[at] : nullptr;
        return contributor == nullptr;
    };
    std::erase_if(m_lineLinks, [&](TotalLineLink& link) { return remap(link.contributor); });
    for (const std::unique_ptr<TotalCellSlot>& slot : m_slots.Slots()) {
        std::erase_if(slot->m_links, [&](TotalCellLink& link) { return remap(link.contributor); });
    }
}

void TotalInstr::SetColumnInstr(DesignWindow& window, DesignModel::Lines::iterator line) {
    SetColumnInstr(window.FindGoverningColumn(line));
}

void TotalInstr::SetColumnInstr(DesignWindow& window) {
    SetColumnInstr(window.FindGoverningColumnOfCurrent());
}

// Covers whole-line links only; single cells go through RedrawCellContributors.
void TotalInstr::RedrawContributors(DesignWindow& window) {
    for (const TotalLineLink& link : m_lineLinks) {
        if (link.contributor != nullptr) {
            link.contributor->Redraw(window);
        }
    }
}

void TotalInstr::RedrawCellContributors(DesignWindow& window, int totalCell) {
    if (totalCell < 0 || totalCell >= SlotCount()) {
        return;
    }
    // A copy: drawing a cell never changes the links, but the list is not ours to iterate while
    // the contributors draw.
    const std::vector<TotalCellLink> links = m_slots.At(totalCell).m_links;
    for (const TotalCellLink& link : links) {
        if (link.contributor != nullptr) {
            // The contributor receives the sign and percent of this link, so it can show its mark
            // without searching the total.
            link.contributor->DrawCell(link.contributorCell, link.add, link.percent, window);
        }
    }
}

// Links.

void TotalInstr::SetLineLink(Instr* contributor, bool add, bool usePercent, double& percent,
                             DesignView* view) {
    toggle_link(
        m_lineLinks, [&](const TotalLineLink& link) { return link.contributor == contributor; },
        TotalLineLink{contributor, add, 1.0}, add, usePercent, percent, view);
}

void TotalInstr::SetCellLink(Instr* contributor, int contributorCell, bool add, bool usePercent,
                             double& percent, DesignView* view, int totalCell) {
    if (totalCell < 0 || totalCell >= SlotCount()) {
        return;
    }
    // Narrowed once, so that the search and the new link use the same value.
    const auto cell = static_cast<std::int16_t>(contributorCell);
    toggle_link(
        m_slots.At(totalCell).m_links,
        [&](const TotalCellLink& link) {
            return link.contributor == contributor && link.contributorCell == cell;
        },
        TotalCellLink{contributor, cell, add, 1.0}, add, usePercent, percent, view);
}

bool TotalInstr::IsNumericCell(int cell) const {
    const IOColumnDefClass* column = m_column ? m_column->Column(cell) : nullptr;
    return column != nullptr && column->IsNumericColumn();
}

// The outputs are set only on success. `x` and the results are in pixels, while the columns are
// stored in design units.
bool TotalInstr::HitTestCell(int x, int& cellX, int& cellWidth, int& cell, DesignWindow& window) const {
    const DesignView* view = window.GetView();
    if (m_column == nullptr || view == nullptr) {
        return false;
    }
    const int offset = m_record ? m_record->GetTotalOffset() : 0;
    for (int i = 0; i < m_column->ColumnCount(); ++i) {
        const IOColumnDefClass* column = m_column->Column(i);
        const int x0 = view->ToPixels(offset + column->GetStartingPos());
        const int w = view->ToPixels(column->GetWidth());
        // Both edges count as inside, so where two columns meet at pixel 100 the left one wins.
        if (x0 <= x && x <= x0 + w) {
            // A column without numbers ends the search instead of passing the hit to a later
            // column.
            if (!column->IsNumericColumn()) {
                return false;
            }
            cell = i;
            cellX = x0;
            cellWidth = w;
            return true;
        }
    }
    return false;
}

// Geometry.

int TotalInstr::Height(DesignWindow& window) {
    int height = 0;
    const IOFontClass* totalFont = m_record ? m_record->GetTotalFont() : nullptr;
    // A total font replaces the row height of the columns even when it is smaller. The title fonts
    // can only raise the result: a row of 14 with a title of 18 gives 20 after the final 2.
    if (totalFont != nullptr) {
        height = window.FontLineHeight(totalFont);
    } else if (m_column != nullptr) {
        height = m_column->RowHeight(window);
    } else {
        height = window.GetLineHeight();
    }
    if (const IOFontClass* title = m_record ? m_record->GetTitleFont() : nullptr) {
        height = std::max(height, window.FontLineHeight(title));
    }
    if (const IOFontClass* title2 = m_record ? m_record->GetTitle2Font() : nullptr) {
        height = std::max(height, window.FontLineHeight(title2));
    }
    return height + 2;
}

// The common baseline, measured from the top of the line. Measuring a total font ends by selecting
// the default font, so call this before selecting the font to draw with.
int TotalInstr::Baseline(DesignWindow& window) {
    int ascent = 0;
    if (m_record && m_record->GetTotalFont() != nullptr) {
        SelectCellFont(window, 0);
        ascent = window.CurrentFontAscent();
        window.SelectDefaultFont();
    } else {
        ascent = m_column != nullptr ? m_column->RowAscent(window) : window.GetBaselineOffset();
    }
    for (const IOFontClass* title :
         {m_record ? m_record->GetTitleFont() : nullptr, m_record ? m_record->GetTitle2Font() : nullptr}) {
        // A title without a font counts with the design's baseline, so the result is at least
        // that: a total ascent of 9 with a design baseline of 11 gives 11.
        ascent = std::max(ascent, title != nullptr ? window.FontAscent(title) : window.GetBaselineOffset());
    }
    return ascent;
}

int TotalInstr::RightEdgeX(DesignWindow& window) {
    const DesignView* view = window.GetView();
    if (m_column == nullptr) {
        return view != nullptr ? view->TextWidth(kPlaceholder) : 0;
    }
    int right = m_column->RightEdgeX(window);
    const int offset = m_record ? m_record->GetTotalOffset() : 0;
    // The offset moves the totals, so it extends the line only when the last column is one that
    // holds numbers.
    if (offset != 0 && view != nullptr && m_column->LastColumnIsNumeric()) {
        right += view->ToPixels(offset);
    }
    return right;
}

// The line has two caret places: 0 at the left, and any other position at the right edge.
int TotalInstr::PositionX(DesignWindow& window, int position) {
    return position == 0 ? 0 : RightEdgeX(window);
}

int TotalInstr::HitTest(DesignWindow& window, int x) {
    return x > RightEdgeX(window) / 2 ? 1 : 0;
}

int TotalInstr::CellWidth(int cell, DesignWindow& window) {
    const DesignView* view = window.GetView();
    const IOColumnDefClass* column = m_column ? m_column->Column(cell) : nullptr;
    return view != nullptr && column != nullptr ? view->ToPixels(column->GetWidth()) : 0;
}

// Characteristics and scaling.

void TotalInstr::ToggleFontChar(std::uint16_t characteristic, DesignWindow& window) {
    if (m_record) {
        m_record->ToggleFontChar(static_cast<ZVFontChar>(characteristic));
    }
    Redraw(window);
}

bool TotalInstr::IsBold(const DesignWindow& /*window*/) const {
    return m_record && m_record->IsBold();
}

bool TotalInstr::IsItalic(const DesignWindow& /*window*/) const {
    return m_record && m_record->IsItalic();
}

bool TotalInstr::IsUnderline(const DesignWindow& /*window*/) const {
    return m_record && m_record->IsUnderline();
}

void TotalInstr::Scale(double factor, DesignWindow& /*window*/) {
    if (!m_record) {
        return;
    }
    m_record->SetTitleStartingPos(clamp_to_u16(m_record->GetTitleStartingPos() * factor));
    m_record->SetTotalOffset(clamp_to_u16(m_record->GetTotalOffset() * factor));
    m_record->SetIndent2(clamp_to_u16(m_record->GetIndent2() * factor));
}

// Drawing.

void TotalInstr::SelectCellFont(DesignWindow& window, int cell) {
    select_cell_font(window, m_record ? m_record->GetTotalFont() : nullptr, m_column, cell,
                     m_record ? &m_record->m_characteristics : nullptr);
}

void TotalInstr::Draw(DesignWindow& window, int lineHeight) {
    DesignView* view = window.GetView();
    if (view == nullptr || !m_record) {
        return;
    }
    // Each acquire needs its release, on the early return below too. DrawCellText makes a pair of
    // its own inside this one.
    view->AcquireDrawDC();
    bool marks = false;
    bool add = true;
    double percent = 0.0;
    // Whenever the caret is on a total that this one feeds as a whole, its cells show the marks.
    if (!window.IsAssigningToCell() && window.IsLineContributorOfCurrentTotal(this, add, percent)) {
        marks = true;
    }
    if (m_column == nullptr) {
        view->SetTextColour(kTotalColour);
        view->PutText(1, m_top, kPlaceholder);
        view->RestoreTextColour();
        view->ReleaseDrawDC();
        return;
    }
    const int height = Height(window);
    const int baseline = Baseline(window);
    const int offset = m_record->GetTotalOffset();

    view->SetTextColour(kTotalColour);
    if (const IOFontClass* font = m_record->GetTitleFont()) {
        window.SelectFont(font);
    }
    if (!m_record->GetTitle().empty()) {
        // Subtracting the ascent puts text of different sizes on one baseline: with a baseline of
        // 12 and an ascent of 9, the text starts 3 pixels below the top.
        view->PutText(view->ToPixels(m_record->GetTitleStartingPos()),
                      m_top + baseline - window.CurrentFontAscent(), m_record->GetTitle());
    }
    // A second title without a font of its own is drawn in the design's font, as it is measured.
    window.SelectDefaultFont();
    if (!m_record->GetTitle2().empty() && m_column->HasSeveralTitleColumns()) {
        if (const IOFontClass* font = m_record->GetTitle2Font()) {
            window.SelectFont(font);
        }
        view->PutText(view->ToPixels(m_record->GetIndent2()), m_top + baseline - window.CurrentFontAscent(),
                      m_record->GetTitle2());
        window.SelectDefaultFont();
    }
    view->RestoreTextColour();

    const bool assigningToCell = window.IsAssigningToCell();
    for (int i = 0; i < m_column->ColumnCount(); ++i) {
        const IOColumnDefClass& column = *m_column->Column(i);
        SelectCellFont(window, i);
        const int y = m_top + baseline - window.CurrentFontAscent();
        bool linkAdd = true;
        double linkPercent = 1.0;
        // While cells are being assigned, marks come from the links of single cells and `marks` is
        // false, so a cell that feeds nothing is drawn plain.
        if (assigningToCell && window.IsCellContributorOfCurrentTotal(this, i, linkAdd, linkPercent)) {
            DrawCellText(column, true, linkAdd, linkPercent, y, m_top, height, window);
        } else {
            // Outside that mode the whole-line mark applies, except in cells where the current
            // total has links of its own.
            DrawCellText(column, marks && !window.CurrentTotalCellHasLinks(i), add, percent, y, m_top, height,
                         window);
        }
        const int x = view->ToPixels(offset + column.GetStartingPos());
        const int width = view->ToPixels(column.GetWidth());
        // In this mode the caret position is a cell index, and the frame shows which total cell is
        // being assigned.
        if (assigningToCell && window.CurrentLine() == this && window.GetCaretPosition() == i) {
            view->DrawFrame(x, m_top, width, lineHeight, true, 0);
        }
        // The smaller frame marks a cell fed by links of its own, whether or not the caret is on
        // this line.
        if (!CellLinks(i).empty()) {
            view->DrawFrame(x, m_top + 2, width, lineHeight - 3, false, kTotalColour);
        }
    }
    window.SelectDefaultFont();
    view->ReleaseDrawDC();
}

void TotalInstr::DrawCellText(const IOColumnDefClass& column, bool contribution, bool add, double percent,
                              int y, int top, int height, DesignWindow& window) {
    DesignView* view = window.GetView();
    if (view == nullptr) {
        return;
    }
    const std::string& field = column.GetGLField();
    // Titles and account numbers have no total.
    if (is_title_field(field) || is_account_field(field) || is_base_account_field(field) ||
        is_owners_acct_field(field)) {
        return;
    }
    view->AcquireDrawDC();
    view->SetTextColour(kTotalColour);
    CellTextSpec spec;
    spec.contribution = contribution;
    spec.add = add;
    spec.percent = percent;
    spec.width = column.GetWidth();
    spec.kind = column.GetColumnType();
    const std::string text = cell_text(spec, window);
    const int offset = m_record ? m_record->GetTotalOffset() : 0;
    // The text is aligned inside the column first and then moved by the offset, so its
    // justification is kept.
    const int x =
        aligned_text_x(window, column, column.GetColumnJustification(), text) + view->ToPixels(offset);
    view->PutText(x, y, text);
    // The column's start is passed without the offset, because DrawUnderlines shifts each rule
    // differently.
    DrawUnderlines(column.GetStartingPos(), top, column.GetWidth(), height, window);
    view->RestoreTextColour();
    view->ReleaseDrawDC();
}

void TotalInstr::DrawUnderlines(int start, int top, int width, int height, DesignWindow& window) {
    DesignView* view = window.GetView();
    if (view == nullptr || !m_record) {
        return;
    }
    const int x0 = view->ToPixels(start);
    const int w = view->ToPixels(width);
    const int offset = m_record->GetTotalOffset();
    if (m_record->GetBeforeUnderlineFlag() == IOTotalInstrClass::SingleUnderlineBeforeTotal) {
        // The rule stands under the cells of the lines being added: under a total with an offset,
        // where that total draws them.
        int shift = 0;
        if (offset != 0) {
            // With a total above whose offset is 100, the rule moves by 100 whatever this total's
            // own offset is; under an amount line it stays at the column's start.
            if (const auto* above =
                    dynamic_cast<const TotalInstr*>(window.FindAmountOrTotalAbove(m_top + 1))) {
                shift = above->Record() ? view->ToPixels(above->Record()->GetTotalOffset()) : 0;
            }
        }
        view->DrawRule(x0 + shift, top, w, true);
    }
    if (m_record->SingleUnderlineAfter()) {
        view->DrawRule(x0 + view->ToPixels(offset), top + height - 1, w, true);
    } else if (m_record->DoubleUnderlineAfter()) {
        view->DrawRule(x0 + view->ToPixels(offset), top + height - 3, w, false);
    }
}

// Repaints one cell without the rest of the line. It relies on m_top, so the line must already
// have been laid out.
void TotalInstr::DrawCell(int cell, bool add, double percent, DesignWindow& window) {
    DesignView* view = window.GetView();
    const IOColumnDefClass* column = m_column ? m_column->Column(cell) : nullptr;
    if (view == nullptr || column == nullptr || !m_record) {
        return;
    }
    view->AcquireDrawDC();
    const int height = Height(window);
    const int baseline = Baseline(window);
    const bool selected = window.CurrentLine() == this;
    // The background is filled first to erase the old text and mark. On the current line the fill
    // uses the selected state, which is why the back colour is restored below.
    view->FillBox(selected, view->ToPixels(m_record->GetTotalOffset() + column->GetStartingPos()), m_top,
                  view->ToPixels(column->GetWidth()), height, false);
    SelectCellFont(window, cell);
    DrawCellText(*column, window.IsAssigningToCell(), add, percent,
                 m_top + baseline - window.CurrentFontAscent(), m_top, height, window);
    window.SelectDefaultFont();
    if (selected) {
        view->RestoreBackColour();
    }
    view->ReleaseDrawDC();
}

// Returns 0 for OK and 1 for anything else, including a missing window or record.
int TotalInstr::Options(DesignView* view) {
    DesignWindow* window = view != nullptr ? view->GetDesignWindow() : nullptr;
    if (window == nullptr || !m_record) {
        return 1;
    }
    // The same test decides in Draw whether the second title appears.
    const bool twoTitles = m_column != nullptr && m_column->HasSeveralTitleColumns();
    TotalOptDlg dialog(view, window, this, twoTitles);
    const int result = dialog.DoModal() == IDOK ? 0 : 1;
    // Redraw, caret and page width are brought up to date whatever the dialog returned.
    Redraw(*window);
    window->RefreshCaret();
    const int right = RightEdgeX(*window);
    if (right > window->GetPageWidth()) {
        window->SetPageWidth(right);
    }
    return result;
}
