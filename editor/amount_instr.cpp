/*
 * Keeps an amount line's cells in step with the columns above it, and measures, draws and scales
 * them. The record is what gets stored, while the slots own the live cells; the record's list
 * points at the same cells, so changes to the cell set go through the slots with that list handed
 * along. The governing column supplies positions and widths, with fallbacks while there is none.
 * Drawing first settles one baseline for the line, then picks a font and composes a sample text
 * for each cell, from its column's field and its own overrides.
 */
#include "editor/amount_instr.h"

#include <algorithm>
#include <cmath>

#include "editor/amount_dlg.h"
#include "editor/cell_text.h"
#include "editor/column_instr.h"
#include "editor/design_units.h"
#include "editor/design_window.h"
#include "editor/record_cast.h"
#include "gl/account_keys.h"
#include "model/gl_field_codes.h"
#include "model/io_font_class.h"

namespace {

// A scaled signed distance made fit for a signed 16-bit field.
std::int16_t clamp_to_s16(double value) {
    // NaN is caught first because std::clamp would let it through, and converting it to an integer
    // is undefined. The clamp comes before the cast for the same reason: 40000.0 gives 32767,
    // while -12.7 is in range and truncates to -12.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
}

} // namespace

AmountInstr::AmountInstr() : m_record(std::make_unique<IOAmountInstrClass>()) {}

// The governing column is shared, not copied, as the line does not own it. The record must exist
// before the body runs, because RecordCells() points into the new record.
AmountInstr::AmountInstr(const AmountInstr& other)
    : Instr(other), m_column(other.m_column),
      m_record(other.m_record ? std::make_unique<IOAmountInstrClass>(*other.m_record) : nullptr) {
    // The record copy's own cells copy the source record's list, which lags behind the source's
    // slots until its next numbering; the copy holds copies of the slots' cells instead.
    m_slots.CopyFrom(other.m_slots, RecordCells());
}

AmountInstr::~AmountInstr() {
    // The record's list and the slots hold the same cells through owning pointers. The list has to
    // let go of them while the record still exists, or each shared cell would be deleted twice.
    m_slots.Release(RecordCells());
}

void AmountInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    // The order matters: the old record's list gives up the shared cells, then the assignment
    // deletes that record, and only then does RecordCells() name the new list for the slots to
    // adopt.
    m_slots.Release(RecordCells());
    m_record = record_of_class<IOAmountInstrClass>(std::move(record));
    m_slots.Adopt(RecordCells());
}

IOInstrClass* AmountInstr::DetachIOInstr() {
    // Detach comes before release(), since RecordCells() is null once the record is gone. The
    // caller receives a raw pointer and owns the record from then on; the other methods test
    // m_record for this state.
    m_slots.Detach(RecordCells());
    return m_record.release();
}

void AmountInstr::SetNumber(std::uint16_t number) {
    Instr::SetNumber(number);
    if (m_record) {
        m_record->m_totalIDs.clear();
    }
    // The cells are reached through the slots, not the record's list, which may still be as it was
    // read and lack the cells that slots made for themselves.
    for (const std::unique_ptr<AmountCellSlot>& slot : m_slots.Slots()) {
        slot->Cell()->m_totalIDs.clear();
    }
    // Comes last, so that the rebuilt list holds cells whose contributions are already emptied.
    m_slots.Renumber(RecordCells());
}

int AmountInstr::LastCellIndex() const {
    // Four columns give 3. Without a column line the answer is 0, the same as for a single column,
    // so it does not prove that a cell exists.
    return m_column ? m_column->ColumnCount() - 1 : 0;
}

int AmountInstr::CellX(int cell) const {
    const IOColumnDefClass* column = m_column ? m_column->Column(cell) : nullptr;
    return column ? column->GetStartingPos() : 0;
}

void AmountInstr::SetColumnInstr(ColumnInstr* column) {
    // Binding to the same column line again leaves the cells alone. When that line's own columns
    // change, the slots must be told through AddCell, InsertCell, RemoveCell or RebuildCells.
    if (column == m_column) {
        return;
    }
    m_column = column;
    RebuildCells();
}

void AmountInstr::RebuildCells() {
    m_slots.Follow(m_column, RecordCells());
}

void AmountInstr::AddCell(const IOColumnDefClass* /*column*/) {
    m_slots.Add(RecordCells());
}

void AmountInstr::InsertCell(int index, const IOColumnDefClass* /*column*/) {
    m_slots.Insert(index, RecordCells());
}

void AmountInstr::RemoveCell(int index) {
    m_slots.Remove(index, RecordCells());
}

void AmountInstr::TakeCells(IOAmountInstrClass& record) {
    // Both lists are passed because the current record's list shares the cells that are freed
    // here. The current record is replaced only afterwards, by SetIOInstr.
    m_slots.Take(record.m_amountCells, RecordCells());
}

void AmountInstr::SetColumnInstr(DesignWindow& window, DesignModel::Lines::iterator line) {
    SetColumnInstr(window.FindGoverningColumn(line));
}

void AmountInstr::SetColumnInstr(DesignWindow& window) {
    SetColumnInstr(window.FindGoverningColumnOfCurrent());
}

// Geometry.

int AmountInstr::Height(DesignWindow& window) {
    int height = 0;
    if (const IOFontClass* font = m_record ? m_record->GetFont() : nullptr) {
        height = window.FontLineHeight(font);
    } else if (m_column != nullptr) {
        height = m_column->RowHeight(window);
    } else {
        height = window.GetLineHeight();
    }
    return height + 1;
}

int AmountInstr::Baseline(DesignWindow& window) {
    if (m_record && m_record->GetFont() != nullptr) {
        // A font of the line's own applies to all its cells, so cell 0 can stand for the whole
        // line. The default font is selected again before returning, which means callers must
        // select a cell's font after this call, not before.
        SelectCellFont(window, 0);
        const int ascent = window.CurrentFontAscent();
        window.SelectDefaultFont();
        return ascent;
    }
    return m_column != nullptr ? m_column->RowAscent(window) : window.GetBaselineOffset();
}

int AmountInstr::RightEdgeX(DesignWindow& window) {
    if (m_column != nullptr) {
        return m_column->RightEdgeX(window);
    }
    const DesignView* view = window.GetView();
    return view != nullptr ? view->TextWidth(kPlaceholder) : 0;
}

int AmountInstr::CaretX(DesignWindow& window) {
    return window.GetCaretPosition() <= 0 ? StartX(window) : RightEdgeX(window);
}

int AmountInstr::PositionX(DesignWindow& window, int position) {
    return position == 0 ? 0 : RightEdgeX(window);
}

int AmountInstr::HitTest(DesignWindow& window, int x) {
    // The result is a caret position. With the right edge at 300, x = 150 gives 0 and x = 151
    // gives 1.
    return x > RightEdgeX(window) / 2 ? 1 : 0;
}

int AmountInstr::CellWidth(int cell, DesignWindow& window) {
    const DesignView* view = window.GetView();
    if (view == nullptr) {
        return 0;
    }
    const IOColumnDefClass* column = m_column ? m_column->Column(cell) : nullptr;
    return view->ToPixels(column != nullptr ? column->GetWidth() : 0);
}

int AmountInstr::Options(DesignView* view) {
    DesignWindow* window = view != nullptr ? view->GetDesignWindow() : nullptr;
    if (window != nullptr && m_record) {
        AmountDlg dialog(view, window, this);
        static_cast<void>(dialog.DoModal());
    }
    return 1;
}

// Characteristics and scaling.

void AmountInstr::ToggleFontChar(std::uint16_t characteristic, DesignWindow& window) {
    if (m_record) {
        m_record->ToggleFontChar(characteristic);
    }
    Redraw(window);
}

bool AmountInstr::IsBold(const DesignWindow& /*window*/) const {
    return m_record && m_record->IsBold();
}

bool AmountInstr::IsItalic(const DesignWindow& /*window*/) const {
    return m_record && m_record->IsItalic();
}

bool AmountInstr::IsUnderline(const DesignWindow& /*window*/) const {
    return m_record && m_record->IsUnderline();
}

void AmountInstr::Scale(double factor, DesignWindow& /*window*/) {
    if (m_record) {
        m_record->SetTitleStartingPos(clamp_to_u16(m_record->GetTitleStartingPos() * factor));
    }
    // The slots hold the line's live cells; the record's list is rebuilt from them at numbering.
    for (int i = 0; i < m_slots.Count(); ++i) {
        IOAmountCellClass* cell = m_slots.CellAt(i);
        // The indent is signed but travels as an unsigned short, so the cast brings its sign back.
        // A stored 65526 is read as -10; a factor of 1.5 makes it -15, which is stored as 65521.
        // Without the cast it would scale as a huge positive indent and be clamped to 32767.
        const auto indent = static_cast<std::int16_t>(cell->GetIndent());
        if (indent != 0) {
            cell->SetIndent(static_cast<unsigned short>(clamp_to_s16(indent * factor)));
        }
    }
}

// Drawing.

void AmountInstr::SelectCellFont(DesignWindow& window, int cell) {
    select_cell_font(window, m_record ? m_record->GetFont() : nullptr, m_column, cell,
                     m_record ? &m_record->m_characteristics : nullptr);
}

void AmountInstr::Draw(DesignWindow& window, int /*lineHeight*/) {
    DesignView* view = window.GetView();
    if (view == nullptr) {
        return;
    }
    view->AcquireDrawDC();
    bool showMarks = false;
    bool add = false;
    // While the window is assigning to a single cell, showMarks stays false here and DrawCellText
    // asks about each cell's own link instead.
    double percent = 0.0;
    // Whenever the caret is on a total, the lines that feed it as a whole show their marks.
    if (!window.IsAssigningToCell() && window.IsLineContributorOfCurrentTotal(this, add, percent)) {
        showMarks = true;
    }
    if (m_column != nullptr) {
        // Taken before the loop, since measuring the baseline can leave the default font selected.
        const int baseline = Baseline(window);
        for (int i = 0; i < m_column->ColumnCount(); ++i) {
            SelectCellFont(window, i);
            // Lines up cells of different fonts on one baseline. With m_top 100 and baseline 12,
            // an ascent of 9 puts the text top at 102, and an ascent of 12 puts it at 99.
            const int y = m_top + baseline - 1 - window.CurrentFontAscent();
            DrawCellText(*m_column->Column(i), showMarks, add, percent, y, i, window, m_top);
        }
    } else {
        view->SetTextColour(kSampleColour);
        view->PutText(1, m_top, kPlaceholder);
        view->RestoreTextColour();
    }
    window.SelectDefaultFont();
    view->ReleaseDrawDC();
}

void AmountInstr::DrawCellText(const IOColumnDefClass& column, bool showMarks, bool add, double percent,
                               int y, int cell, DesignWindow& window, int top) {
    DesignView* view = window.GetView();
    if (view == nullptr) {
        return;
    }
    const std::string& field = column.GetGLField();
    const int width = column.GetWidth();
    const int titlePos = m_record ? m_record->GetTitleStartingPos() : 0;
    // Null when the line has no slot for this column; the override flags below then stay false.
    const IOAmountCellClass* c = SlotCell(cell);
    const bool fieldOverride = c != nullptr && c->GetOverrideColumnField();
    const bool anyOverride = fieldOverride || (c != nullptr && c->GetOverrideAcctRange());
    const bool title = is_title_field(field);

    view->AcquireDrawDC();
    view->SetTextColour(kSampleColour);
    std::string text;
    if (title) {
        if (m_record && !m_record->IsSummarized()) {
            text = fill_x_text(width, titlePos, window);
        } else {
            text = m_record ? m_record->GetSummarizationTitle() : std::string();
            // Signed: a title position past the column leaves no room, and one character stays.
            const int room = view->ToPixels(width - titlePos);
            while (text.size() > 1 && view->TextWidth(text) > room) {
                text.pop_back();
            }
        }
    } else if (is_account_field(field)) {
        text = account_mask();
    } else if (is_base_account_field(field)) {
        text = base_account_mask();
    } else if (is_owners_acct_field(field)) {
        text = fill_x_text(width, 0, window);
    } else {
        CellTextSpec spec;
        spec.width = width;
        spec.kind = column.GetColumnType();
        bool linkAdd = true;
        double linkPercent = 1.0;
        // A cell's own link comes first, but only while assigning to a cell. Otherwise the
        // line-wide mark applies, unless the current total's cell has links of its own; then the
        // spec keeps its defaults.
        if (window.IsAssigningToCell() &&
            window.IsCellContributorOfCurrentTotal(this, cell, linkAdd, linkPercent)) {
            spec.contribution = true;
            spec.add = linkAdd;
            spec.percent = linkPercent;
        } else if (!window.CurrentTotalCellHasLinks(cell)) {
            spec.contribution = showMarks;
            spec.add = add;
            spec.percent = percent;
        }
        text = cell_text(spec, window);
    }
    const short justification = column.GetColumnJustification();
    int x = aligned_text_x(window, column, justification, text);
    if (title) {
        x += view->ToPixels(titlePos);
    }
    // The cell's own title replaces the sample in two cases: a title column that overrides only
    // its account range, and a field override of type GLFieldOverride naming a title field. The
    // text has changed, so x is worked out afresh, with the cell's signed indent in place of the
    // title position. anyOverride implies that c is not null.
    if (anyOverride && ((title && !fieldOverride) ||
                        (fieldOverride && c->GetOverridingType() == IOAmountCellClass::GLFieldOverride &&
                         is_title_field(c->GetGenericOverrideField())))) {
        text = c->GetTitle();
        x = aligned_text_x(window, column, justification, text) +
            view->ToPixels(static_cast<std::int16_t>(c->GetIndent()));
    }
    view->PutText(x, y, text);
    view->RestoreTextColour();
    if (anyOverride) {
        // Stays inside the line's band: for a Height of 17 the frame starts one pixel down and is
        // 15 high, leaving a pixel free above and below.
        view->DrawFrame(view->ToPixels(column.GetStartingPos()), top + 1, view->ToPixels(width),
                        Height(window) - 2, false, kSampleColour);
    }
    view->ReleaseDrawDC();
}

void AmountInstr::DrawCell(int cell, bool add, double percent, DesignWindow& window) {
    DesignView* view = window.GetView();
    const IOColumnDefClass* column = m_column ? m_column->Column(cell) : nullptr;
    if (view == nullptr || column == nullptr) {
        return;
    }
    view->AcquireDrawDC();
    const bool selected = window.CurrentLine() == this;
    // The band is filled before the text is drawn, so the old sample and mark disappear without
    // redrawing the rest of the line.
    view->FillBox(selected, view->ToPixels(column->GetStartingPos()), m_top,
                  view->ToPixels(column->GetWidth()), Height(window), false);
    const int baseline = Baseline(window);
    SelectCellFont(window, cell);
    const int y = m_top + baseline - 1 - window.CurrentFontAscent();
    // Outside cell assignment this passes false for showMarks, so the cell is drawn without a mark
    // whatever `add` and `percent` say.
    DrawCellText(*column, window.IsAssigningToCell(), add, percent, y, cell, window, m_top);
    window.SelectDefaultFont();
    if (selected) {
        view->RestoreBackColour();
    }
    view->ReleaseDrawDC();
}
