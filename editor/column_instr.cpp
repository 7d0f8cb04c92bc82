/*
 * Lays out, hit-tests, draws and edits the columns of one column line in the design window. The
 * columns are owned by the line's record, which may be absent, and lookups go through Column,
 * which answers null for an index outside the line. Starts and widths are stored in design units
 * and reach the screen through the view's pixel conversion. SetColumnField gives a column its
 * kind, alignment, width and headings; adding, inserting and converting build on it. Row metrics
 * are cached and need measuring again after a change, and horizontal totals name columns by index,
 * so inserting or deleting a column must renumber them.
 */
#include "editor/column_instr.h"

#include <algorithm>
#include <cctype>

#include "editor/column_dialog.h"
#include "editor/design_units.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/record_cast.h"
#include "gl/account_keys.h"
#include "gl/gl_field_descriptions.h"
#include "model/gl_field_codes.h"
#include "model/io_font_class.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"

namespace {

constexpr COLORREF kHeadingColour = RGB(42, 42, 165);

// The distance from an edge within which a pointer is on it.
constexpr int kEdgeReach = 4;

// Works byte by byte; the unsigned char parameter keeps toupper defined for characters that would
// be negative as plain char. SetColumnField measures the account masks in this form.
std::string upper_case(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A characteristic other than the three answers false, so ToggleFontChar takes its setting branch
// for it.
bool has_characteristic(const IOColumnDefClass& column, std::uint16_t characteristic) {
    switch (characteristic) {
    case ZVFontBold:
        return column.IsBold();
    case ZVFontItalic:
        return column.IsItalic();
    case ZVFontUnderline:
        return column.IsUnderline();
    default:
        return false;
    }
}

// The text shown for a column whose heading lines are all empty.
std::string placeholder(const IOColumnDefClass& column, const GlmDataFile* glm) {
    switch (column.GetColumnDefType()) {
    case IOColumnDefClass::ExpressionColumn:
        return "<" +
               (column.GetExpressionName().empty() ? std::string("Expression") : column.GetExpressionName()) +
               ">";
    case IOColumnDefClass::HorzTotalColumn:
        return "<Total>";
    default:
        return "<" + get_field_description(column.GetGLField(), glm, nullptr) + ">";
    }
}

} // namespace

// Pixel x at which text has to start to sit in the column with the given alignment. With the
// column at 100, 80 wide, and a text of 30, right gives 150, centre gives 100 + 40 - 15 = 125, and
// anything else gives 100. Text wider than the column is not cut: right-aligned or centred, it
// starts to the left of the column.
int aligned_text_x(DesignWindow& window, const IOColumnDefClass& column, int alignment,
                   const std::string& text) {
    const DesignView* view = window.GetView();
    if (view == nullptr) {
        return 0;
    }
    const int x = view->ToPixels(column.GetStartingPos());
    const int width = view->ToPixels(column.GetWidth());
    const int textWidth = view->TextWidth(text);
    switch (alignment) {
    case JustifyRight:
        return x + width - textWidth;
    case JustifyCenter:
        return x + width / 2 - textWidth / 2;
    default:
        return x;
    }
}

ColumnInstr::ColumnInstr() : m_record(std::make_unique<IOColumnInstrClass>()) {}

// The copy gets a record object of its own, and a line without a record is copied as one without.
// The methods below therefore have to allow for a null record even though the default constructor
// makes one.
ColumnInstr::ColumnInstr(const ColumnInstr& other)
    : Instr(other),
      m_record(other.m_record ? std::make_unique<IOColumnInstrClass>(*other.m_record) : nullptr) {}

ColumnInstr::~ColumnInstr() = default;

// Takes ownership of the record and drops the one held before, so column pointers obtained earlier
// from this line no longer hold.
void ColumnInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    m_record = record_of_class<IOColumnInstrClass>(std::move(record));
}

// The range check lets callers pass positions they have not tested, such as a caret position, or
// the last index of an empty line, which is -1.
IOColumnDefClass* ColumnInstr::Column(int index) const {
    if (index < 0 || index >= ColumnCount()) {
        return nullptr;
    }
    return m_record->m_columnDefs[static_cast<std::size_t>(index)].get();
}

// Compares addresses, not contents, so a column with equal settings in another line is not found.
// ApplyExpression relies on the -1 for a column outside this line.
int ColumnInstr::IndexOf(const IOColumnDefClass* column) const {
    for (int i = 0; i < ColumnCount(); ++i) {
        if (Column(i) == column) {
            return i;
        }
    }
    return -1;
}

// Clamps the caret position into the line, so a position past the end means the last column; -1
// only when there are no columns. CaretColumnDef below does not clamp and answers null for such a
// position.
int ColumnInstr::CaretColumn(const DesignWindow& window) const {
    if (ColumnCount() == 0) {
        return -1;
    }
    return std::clamp(window.GetCaretPosition(), 0, ColumnCount() - 1);
}

const IOColumnDefClass* ColumnInstr::CaretColumnDef(const DesignWindow& window) const {
    return Column(window.GetCaretPosition());
}

int ColumnInstr::ColumnGap(const DesignWindow& window) {
    const DesignView* view = window.GetView();
    return view != nullptr ? 10 * view->AverageCharWidth() : 0;
}

// Geometry.

int ColumnInstr::ColumnStart(int index) const {
    const IOColumnDefClass* column = Column(index);
    return column != nullptr ? column->GetStartingPos() : 0;
}

int ColumnInstr::ColumnEnd(int index) const {
    const IOColumnDefClass* column = Column(index);
    return column != nullptr ? column->GetStartingPos() + column->GetWidth() : 0;
}

// Edge 0 is the left edge and any other value the right one. The result 0 also stands for a
// missing view or column, so it cannot be told from a column that really starts at pixel 0.
int ColumnInstr::EdgeX(const DesignWindow& window, int index, int edge) const {
    const DesignView* view = window.GetView();
    if (view == nullptr || Column(index) == nullptr) {
        return 0;
    }
    return view->ToPixels(edge == 0 ? ColumnStart(index) : ColumnEnd(index));
}

// The comparisons are strict, so with a reach of 4 a left edge at pixel 100 is hit from 97 to 103.
// The left edge is tried first and wins where both are near, as in a very narrow column. On false,
// edge keeps the value the caller gave it.
bool ColumnInstr::EdgeAt(const DesignWindow& window, int x, int index, int& edge) const {
    if (Column(index) == nullptr) {
        return false;
    }
    const int left = x - EdgeX(window, index, 0);
    const int right = x - EdgeX(window, index, 1);
    if (-kEdgeReach < left && left < kEdgeReach) {
        edge = 0;
        return true;
    }
    if (-kEdgeReach < right && right < kEdgeReach) {
        edge = 1;
        return true;
    }
    return false;
}

// Besides answering the position it redraws the line, because Draw passes the caret column to its
// frame differently from the others and that column may have changed.
int ColumnInstr::CaretX(DesignWindow& window) {
    const int x = EdgeX(window, CaretColumn(window), 0);
    Redraw(window);
    // Pixel 0 is moved to 1. This covers a column at the very left as well as a line without
    // columns, for which EdgeX answers 0.
    return x == 0 ? 1 : x;
}

// At least one heading line is counted, which leaves room for the placeholder drawn when a column
// has no heading text. Three heading lines of 16 pixels give 3 * 16 + 1 = 49.
int ColumnInstr::Height(DesignWindow& window) {
    const int lines = m_record ? m_record->GetMaxNumHeadingLines() : 0;
    return HeadingLineHeight(window) * std::max(lines, 1) + 1;
}

// Takes the last column by index, not the largest right edge of the line; the two agree as long as
// the columns stand in order from left to right.
int ColumnInstr::RightEdgeX(DesignWindow& window) {
    return EdgeX(window, ColumnCount() - 1, 1);
}

// The left edge of the last column, since the caret stands at column starts; the right edge is
// RightEdgeX.
int ColumnInstr::EndX(DesignWindow& window) {
    return EdgeX(window, ColumnCount() - 1, 0);
}

int ColumnInstr::PositionX(DesignWindow& window, int position) {
    return EdgeX(window, position, 0);
}

// Expects the columns in order from left to right. A point before the first column gives 0, one
// after the last gives the last, and an empty line gives 0. With columns at 100-200 and 220-300, x
// = 209 is 9 from the left column and 11 from the right one, so it gives 0; x = 210 is equally far
// from both and gives 1.
int ColumnInstr::HitTest(DesignWindow& window, int x) {
    const int count = ColumnCount();
    if (count == 0 || x <= EdgeX(window, 0, 1)) {
        return 0;
    }
    for (int k = 1; k < count; ++k) {
        const int left = EdgeX(window, k, 0);
        if (x < left) {
            // In the gap after column k - 1: the nearer column, the right one at equal distances.
            const int fromLeftColumn = x - EdgeX(window, k - 1, 1);
            return fromLeftColumn < left - x ? k - 1 : k;
        }
        if (x <= EdgeX(window, k, 1)) {
            return k;
        }
    }
    return count - 1;
}

int ColumnInstr::LastPosition() {
    // A line without columns still has its one caret stop.
    return std::max(ColumnCount() - 1, 0);
}

// Uses the caret position unclamped, so a caret beyond the last column gives 0, not the last
// column's width.
int ColumnInstr::CurrentColumnWidth(DesignWindow& window) {
    const IOColumnDefClass* column = CaretColumnDef(window);
    const DesignView* view = window.GetView();
    if (column == nullptr || view == nullptr) {
        return 0;
    }
    return view->ToPixels(column->GetWidth());
}

int ColumnInstr::Options(DesignView* view) {
    DesignWindow* window = view != nullptr ? view->GetDesignWindow() : nullptr;
    // The dialog shows a column of the current line: a line without columns (possible in a file)
    // opens nothing.
    if (window == nullptr || ColumnCount() == 0 || window->CurrentLine() != this) {
        return 1;
    }
    // The results are copied out of the dialog so that it is destroyed at the end of the inner
    // block. It was given a pointer to this line, which the removal below may delete.
    int result = IDCANCEL;
    bool removed = false;
    {
        ColumnDialog dialog(view, this, window->GetCaretPosition(), window);
        result = dialog.DoModal();
        removed = dialog.IsLineRemoved();
    }
    if (removed) {
        // The only column was deleted: a blank line takes this line's place, which deletes this
        // line. Nothing of it may be touched after this call.
        window->RemoveCurrentColumnLine();
        return 0;
    }
    // Done after Cancel as well as OK. The return value is 0 for OK or a removed line and 1 for
    // everything else, including a dialog that never opened.
    window->RefreshCaret();
    return result == IDOK ? 0 : 1;
}

// Row and heading metrics.

int ColumnInstr::RowHeight(DesignWindow& window) {
    // Zero means not measured yet. Once measured, the value stays until MeasureRowMetrics runs
    // again, so code that changes columns or their fonts has to call it.
    if (m_rowHeight == 0) {
        MeasureRowMetrics(window);
    }
    return m_rowHeight;
}

int ColumnInstr::RowAscent(DesignWindow& window) {
    if (m_rowAscent == 0) {
        MeasureRowMetrics(window);
    }
    return m_rowAscent;
}

// Finds the largest height and the largest ascent separately, so they may come from different
// columns. A column without its own font counts with the window's default metrics, and a line
// without columns takes those defaults, which keeps a zero result from looking like "not
// measured".
void ColumnInstr::MeasureRowMetrics(DesignWindow& window) {
    int height = 0;
    int ascent = 0;
    for (int i = 0; i < ColumnCount(); ++i) {
        const IOFontClass* font = Column(i)->GetColumnFont();
        height = std::max(height, font != nullptr ? window.FontLineHeight(font) : window.GetLineHeight());
        ascent = std::max(ascent, font != nullptr ? window.FontAscent(font) : window.GetBaselineOffset());
    }
    m_rowHeight = height != 0 ? height : window.GetLineHeight();
    m_rowAscent = ascent != 0 ? ascent : window.GetBaselineOffset();
}

// Uses the heading fonts, not the column fonts behind the row metrics, and is worked out afresh on
// each call. The tallest font sets the band height for all columns, so their heading lines stay
// level with each other.
int ColumnInstr::HeadingLineHeight(DesignWindow& window) {
    int height = 0;
    for (int i = 0; i < ColumnCount(); ++i) {
        const IOFontClass* font = Column(i)->GetHeadingFont();
        height = std::max(height, font != nullptr ? window.FontLineHeight(font) : window.GetLineHeight());
    }
    return ColumnCount() != 0 ? height : window.GetLineHeight();
}

// Drawing.

void ColumnInstr::Draw(DesignWindow& window, int lineHeight) {
    DesignView* view = window.GetView();
    if (view == nullptr) {
        return;
    }
    // DrawHeadings acquires the drawing context again while it is held here, so the calls nest and
    // each one needs its matching release. The early return for a missing view stands before the
    // first acquire for that reason.
    view->AcquireDrawDC();
    // DrawHeadings sets no colour itself; whoever calls it sets the heading colour first and
    // restores it afterwards.
    view->SetTextColour(kHeadingColour);
    const int headingLineHeight = HeadingLineHeight(window);
    // Only the current line marks its caret column; in other lines all frames are drawn alike.
    const bool current = window.CurrentLine() == this;
    const int caret = CaretColumn(window);
    for (int i = 0; i < ColumnCount(); ++i) {
        const IOColumnDefClass& column = *Column(i);
        DrawHeadings(window, column, headingLineHeight);
        view->DrawFrame(view->ToPixels(column.GetStartingPos()), m_top, view->ToPixels(column.GetWidth()),
                        lineHeight, current && i == caret, 0);
    }
    view->RestoreTextColour();
    view->ReleaseDrawDC();
}

// Selects the column's heading font, or else the design font changed by the heading
// characteristics, or leaves the selected font alone. It then puts the heading lines into bands of
// equal height, adds the rule if wanted, and falls back to a placeholder when there is no text to
// show.
void ColumnInstr::DrawHeadings(DesignWindow& window, const IOColumnDefClass& column, int headingLineHeight) {
    DesignView* view = window.GetView();
    if (view == nullptr) {
        return;
    }
    view->AcquireDrawDC();
    bool ownFont = false;
    if (const IOFontClass* font = column.GetHeadingFont()) {
        window.SelectFont(font);
        ownFont = true;
    } else if (!column.m_headingCharacteristics.IsNormal()) {
        IOFontClass font;
        font.SetFont(column.m_headingCharacteristics.ModifyFont(window.DesignFontNumber()));
        window.SelectFont(&font);
        ownFont = true;
    }
    const short justification = column.GetColumnHeadingJustification();
    // Counts from 1, so 0 means that no heading line has text. For the lines "", "Net", "" it ends
    // at 2, and the rule goes under the second band, not under the empty third.
    int lastNonEmpty = 0;
    for (std::size_t i = 0; i < column.m_headingLines.size(); ++i) {
        const std::string& text = column.m_headingLines[i];
        const int line = static_cast<int>(i) + 1;
        // Each line stands at the bottom of its band.
        const int y = m_top + line * headingLineHeight - window.CurrentFontLineHeight();
        view->PutText(aligned_text_x(window, column, justification, text), y, text);
        if (!text.empty()) {
            lastNonEmpty = line;
        }
    }
    if (lastNonEmpty != 0 && column.GetDrawLine()) {
        view->DrawRule(view->ToPixels(column.GetStartingPos()), m_top + lastNonEmpty * headingLineHeight,
                       view->ToPixels(column.GetWidth()), true);
    }
    // Has to come before the default font is selected again, so that the placeholder appears in
    // the column's heading font.
    if (lastNonEmpty == 0) {
        const std::string text = placeholder(column, window.GetGlm());
        view->PutText(aligned_text_x(window, column, justification, text), m_top, text);
    }
    if (ownFont) {
        window.SelectDefaultFont();
    }
    view->ReleaseDrawDC();
}

// Draws one column without redrawing the whole line, and without the caret mark. The column should
// already be in the record, because both the band height and the frame height are worked out from
// the record's columns and heading-line maximum.
void ColumnInstr::DrawColumn(DesignWindow& window, const IOColumnDefClass& column) {
    DesignView* view = window.GetView();
    if (view == nullptr) {
        return;
    }
    view->AcquireDrawDC();
    view->SetTextColour(kHeadingColour);
    DrawHeadings(window, column, HeadingLineHeight(window));
    view->DrawFrame(view->ToPixels(column.GetStartingPos()), m_top, view->ToPixels(column.GetWidth()),
                    Height(window), false, 0);
    view->RestoreTextColour();
    view->ReleaseDrawDC();
}

// Characteristics and scaling.

void ColumnInstr::ToggleFontChar(std::uint16_t characteristic, DesignWindow& window) {
    // Works on the column at the unclamped caret position; without a column there nothing changes
    // and nothing is redrawn.
    IOColumnDefClass* column = Column(window.GetCaretPosition());
    if (column == nullptr) {
        return;
    }
    const auto c = static_cast<ZVFontChar>(characteristic);
    if (has_characteristic(*column, characteristic)) {
        column->UnsetFontChar(c);
    } else {
        column->SetFontChar(c);
    }
    window.RedrawColumnBlock();
}

bool ColumnInstr::IsBold(const DesignWindow& window) const {
    const IOColumnDefClass* column = CaretColumnDef(window);
    return column != nullptr && column->IsBold();
}

bool ColumnInstr::IsItalic(const DesignWindow& window) const {
    const IOColumnDefClass* column = CaretColumnDef(window);
    return column != nullptr && column->IsItalic();
}

bool ColumnInstr::IsUnderline(const DesignWindow& window) const {
    const IOColumnDefClass* column = CaretColumnDef(window);
    return column != nullptr && column->IsUnderline();
}

// Starts and widths are scaled alike, so the gaps scale with them: at a factor of 1.5, a column at
// 1000 of width 800 becomes 1500 and 1200. Both values are clamped to the 16-bit range of the
// record.
void ColumnInstr::Scale(double factor, DesignWindow& window) {
    for (int i = 0; i < ColumnCount(); ++i) {
        IOColumnDefClass& column = *Column(i);
        column.SetStartingPos(clamp_to_u16(column.GetStartingPos() * factor));
        column.SetWidth(clamp_to_u16(column.GetWidth() * factor));
    }
    MeasureRowMetrics(window);
}

// Column kinds.

bool ColumnInstr::HasNumericColumn(int count) const {
    // Looks only at the first count columns. A count beyond the line is cut to its length, and
    // zero or less gives false.
    for (int i = 0; i < std::min(count, ColumnCount()); ++i) {
        if (Column(i)->IsNumericColumn()) {
            return true;
        }
    }
    return false;
}

// On an empty line the index is -1, for which Column answers null, and the result is false.
bool ColumnInstr::LastColumnIsNumeric() const {
    const IOColumnDefClass* last = Column(ColumnCount() - 1);
    return last != nullptr && last->IsNumericColumn();
}

bool ColumnInstr::HasSeveralTitleColumns() const {
    int titles = 0;
    for (int i = 0; i < ColumnCount(); ++i) {
        titles += is_title_field(Column(i)->GetGLField()) ? 1 : 0;
    }
    return titles > 1;
}

// Horizontal-total references.

bool ColumnInstr::IsInHorizontalTotal(int index) const {
    // Only columns to the right are searched, because a horizontal total refers to columns before
    // it.
    for (int i = index + 1; i < ColumnCount(); ++i) {
        const IOColumnDefClass& column = *Column(i);
        if (column.IsTotalColumn() &&
            std::any_of(column.m_horzTotals.begin(), column.m_horzTotals.end(),
                        [index](const IOHorzTotalInfo& term) { return term.GetColumn() == index; })) {
            return true;
        }
    }
    return false;
}

// Call it after the new column is in the record, with the index it was inserted at. After an
// insertion at 1, a total with the terms 0, 1 and 2 holds 0, 2 and 3, so it still adds the same
// columns. Totals left of the index refer only to columns further left and need no change.
void ColumnInstr::ShiftHorizontalTotalRefs(int index) {
    for (int i = std::max(index, 0); i < ColumnCount(); ++i) {
        IOColumnDefClass& column = *Column(i);
        if (!column.IsTotalColumn()) {
            continue;
        }
        for (IOHorzTotalInfo& term : column.m_horzTotals) {
            if (term.GetColumn() >= index) {
                term.SetColumn(static_cast<short>(term.GetColumn() + 1));
            }
        }
    }
}

// Drops every term that names the column, repeated ones included. The remaining terms keep their
// numbers, which suits a column that stays in the line but may no longer be totalled.
void ColumnInstr::RemoveHorizontalTotalRefs(int index) {
    for (int i = index + 1; i < ColumnCount(); ++i) {
        IOColumnDefClass& column = *Column(i);
        if (column.IsTotalColumn()) {
            std::erase_if(column.m_horzTotals,
                          [index](const IOHorzTotalInfo& term) { return term.GetColumn() == index; });
        }
    }
}

void ColumnInstr::FixHorizontalTotalsAfterDelete(int index) {
    if (m_record) {
        m_record->FixHorizontalTotalsAfterDelete(index);
    }
}

// Column operations.

void ColumnInstr::SetColumnField(IOColumnDefClass& column, const std::string& field, DesignWindow& window,
                                 bool expression, bool horizontalTotal) {
    // If both flags are set, expression wins. The field argument is used only when neither is set.
    if (expression) {
        column.SetColumnDefType(IOColumnDefClass::ExpressionColumn);
        column.SetGLField("");
        column.SetExpression("");
        column.SetExpressionName("");
    } else if (horizontalTotal) {
        column.SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
        column.SetGLField("");
    } else {
        column.SetColumnDefType(IOColumnDefClass::GLFieldColumn);
        column.SetGLField(field);
    }
    // Read back from the column once its kind is settled; the choices of alignment, width and
    // headings below go by this code and not by the argument.
    const std::string& code = column.GetGLField();
    if (expression || horizontalTotal || is_currency_field(code)) {
        column.SetColumnHeadingJustification(JustifyRight);
        column.SetColumnJustification(JustifyRight);
        column.SetColumnType(ColumnCurrency);
    } else {
        column.SetColumnHeadingJustification(JustifyLeft);
        column.SetColumnJustification(JustifyLeft);
    }
    column.SetPrintSymbolOpt(IOColumnDefClass::FirstLineTotalsAndAfterTotal);

    // Without a view there is nothing to measure with, and the column keeps the width it had.
    if (const DesignView* view = window.GetView()) {
        int width = 0;
        if (is_account_field(code)) {
            width = view->FromPixels(view->TextWidth(upper_case(account_mask())));
        } else if (is_base_account_field(code)) {
            width = view->FromPixels(view->TextWidth(upper_case(base_account_mask())));
        } else {
            // The average character is converted to design units before it is multiplied. If it
            // comes to 70 units, a title field is 25 * 70 = 1750 wide and other fields 14 * 70 =
            // 980.
            width = view->FromPixels(view->AverageCharWidth()) * (is_title_field(code) ? 25 : 14);
        }
        column.SetWidth(clamp_to_u16(width));
    }

    // The old headings are dropped first, since the column may be an existing one that is being
    // converted. A monthly field of period 3 gets "<Month3>", and a forecasted one gets a second
    // line below it.
    column.m_headingLines.clear();
    if (is_monthly_field(code)) {
        column.m_headingLines.push_back(
            platform::format("<Month%d>", translate_monthly_field_to_period(code)));
        if (is_monthly_forecasted_field(code)) {
            column.m_headingLines.emplace_back(kHeadingTokenActualBudget);
        }
    } else if (column.GetColumnDefType() == IOColumnDefClass::GLFieldColumn) {
        std::string first;
        std::string second;
        get_field_headings(code, window.GetGlm(), first, second);
        column.m_headingLines.push_back(first);
        if (!second.empty()) {
            column.m_headingLines.push_back(second);
        }
    } else {
        // One empty heading line is kept, for which DrawHeadings shows the placeholder of the
        // expression or total.
        column.m_headingLines.emplace_back();
    }

    // The maximum is only raised here; DeleteColumn is where it can fall again. The relayout calls
    // name no line and start from the window's current one, so this line is expected to be
    // current.
    if (m_record && column.m_headingLines.size() > m_record->GetMaxNumHeadingLines()) {
        m_record->SetMaxNumHeadingLines(static_cast<unsigned short>(column.m_headingLines.size()));
        window.RelayoutFromCurrent();
        // The line grew: the lines below it moved down and are drawn again where they now are.
        window.InvalidateFromCurrent();
    }
}

// Answers null when the line has no record. The returned column belongs to the record, and adding
// further columns does not move it, because the list holds pointers to the columns.
IOColumnDefClass* ColumnInstr::AddColumnAtEnd(DesignWindow& window, const std::string& field, int start,
                                              bool expression, bool horizontalTotal) {
    if (!m_record) {
        return nullptr;
    }
    auto made = std::make_unique<IOColumnDefClass>();
    SetColumnField(*made, field, window, expression, horizontalTotal);
    made->SetStartingPos(clamp_to_u16(start));
    // Taken before the move below, which leaves the unique pointer empty.
    IOColumnDefClass* column = made.get();
    m_record->m_columnDefs.push_back(std::move(made));
    MeasureRowMetrics(window);
    DrawColumn(window, *column);
    // An empty line is measured with the window's default line height. The first column may bring
    // another height, so the lines below are laid out again.
    if (ColumnCount() == 1) {
        window.RelayoutFromCurrent();
        window.InvalidateFromCurrent();
    }
    // The page is widened when the last column reaches past it, and is not narrowed here.
    if (RightEdgeX(window) > window.GetPageWidth()) {
        window.SetPageWidth(RightEdgeX(window));
    }
    return column;
}

// Puts a new column in front of the given index, or at the end when the index equals the column
// count. It moves no other column itself: start is taken as given, and only the total references
// are shifted.
IOColumnDefClass* ColumnInstr::InsertColumnAt(DesignWindow& window, const std::string& field, int start,
                                              int index, bool expression, bool horizontalTotal) {
    if (!m_record) {
        return nullptr;
    }
    // An iterator outside the list would be undefined behaviour at the insertion, so the index is
    // forced into range first.
    index = std::clamp(index, 0, ColumnCount());
    auto made = std::make_unique<IOColumnDefClass>();
    SetColumnField(*made, field, window, expression, horizontalTotal);
    made->SetStartingPos(clamp_to_u16(start));
    IOColumnDefClass* column = made.get();
    m_record->m_columnDefs.insert(m_record->m_columnDefs.begin() + index, std::move(made));
    MeasureRowMetrics(window);
    window.OnColumnsAdded(index, column);
    // Needs the column list as it is after the insertion, because it goes through the columns by
    // their new indices.
    ShiftHorizontalTotalRefs(index);
    DrawColumn(window, *column);
    if (RightEdgeX(window) > window.GetPageWidth()) {
        window.SetPageWidth(RightEdgeX(window));
    }
    window.RedrawColumnBlock();
    return column;
}

// Writes only the values that differ and marks the window modified only if something changed. A
// column of another kind is converted first, which also resets its alignment, width and headings.
void ColumnInstr::ApplyExpression(DesignWindow& window, IOColumnDefClass& column,
                                  const std::string& expression, const std::string& name,
                                  short calculationOption) {
    bool changed = false;
    if (!column.IsExpressionColumn()) {
        const int oldWidth = column.GetWidth();
        SetColumnField(column, "", window, true, false);
        changed = true;
        // If the width goes from 1000 to 1120, each later column starts 120 further right; a
        // narrower column pulls them left. For a column outside this line IndexOf gives -1, the
        // loop would start at 0, and its i > 0 test stops it at once.
        const int difference = column.GetWidth() - oldWidth;
        if (difference != 0) {
            // The columns to the right of this one keep their distance from it.
            for (int i = IndexOf(&column) + 1; i > 0 && i < ColumnCount(); ++i) {
                IOColumnDefClass& later = *Column(i);
                later.SetStartingPos(clamp_to_u16(later.GetStartingPos() + difference));
            }
        }
    }
    if (column.GetExpressionName() != name) {
        column.SetExpressionName(name);
        changed = true;
    }
    if (column.GetExpression(window.GetGlm()) != expression) {
        column.SetExpression(expression);
        changed = true;
    }
    if (column.GetCalculationOpt() != calculationOption) {
        column.SetCalculationOpt(calculationOption);
        changed = true;
    }
    if (changed) {
        window.SetModified();
    }
}

// Asks first, and changes nothing unless the answer is yes. The index is passed by reference and
// comes back as the column for the caret: deleting 2 of columns 0 to 2 gives 1, deleting 0 leaves
// 0. It also stays 0 when the only column is deleted.
void ColumnInstr::DeleteColumn(DesignWindow& window, int& index) {
    if (Column(index) == nullptr) {
        return;
    }
    const std::string question =
        std::string(IsInHorizontalTotal(index) ? "This column is included in a horizontal total. " : "") +
        "Are you sure you want to delete this column?";
    if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION) != IDYES) {
        return;
    }
    auto& columns = m_record->m_columnDefs;
    const IOColumnDefClass& deleted = *columns[static_cast<std::size_t>(index)];
    // What is needed later is copied now, because the erase destroys the column that deleted
    // refers to.
    const int width = deleted.GetWidth();
    const bool hadColumnFont = deleted.GetColumnFont() != nullptr;
    const bool hadHeadingFont = deleted.GetHeadingFont() != nullptr;
    const auto headingLines = static_cast<int>(deleted.m_headingLines.size());
    columns.erase(columns.begin() + index);

    // After the erase the index names the column that followed, so the question is asked only when
    // there are columns to the right to move.
    if (index < ColumnCount() && AfxMessageBox("Do you want to remove the empty space left by this column?",
                                               MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
        const int closed = width + ColumnGap(window);
        for (int i = index; i < ColumnCount(); ++i) {
            IOColumnDefClass& later = *Column(i);
            later.SetStartingPos(clamp_to_u16(later.GetStartingPos() - closed));
        }
    }
    window.OnColumnRemoved(index);
    // Runs after the erase, with the index the deleted column had.
    FixHorizontalTotalsAfterDelete(index);
    // Only deleting the last of several columns leaves the index past the end.
    if (index > LastPosition() && index != 0) {
        --index;
    }

    bool relayout = hadColumnFont || hadHeadingFont;
    // Only column fonts enter the cached row metrics. Heading heights are not cached, so a lost
    // heading font needs just the relayout.
    if (hadColumnFont) {
        MeasureRowMetrics(window);
    }
    const int maximum = m_record->GetMaxNumHeadingLines();
    // The maximum can fall only if the deleted column reached it, so otherwise the search is
    // skipped. With a maximum of 3, a deleted column of 3 lines and others of 1 and 2, it falls to
    // 2 and the line gets lower.
    if (maximum <= headingLines) {
        int remaining = 0;
        for (int i = 0; i < ColumnCount(); ++i) {
            remaining = std::max(remaining, static_cast<int>(Column(i)->m_headingLines.size()));
        }
        if (remaining != maximum) {
            m_record->SetMaxNumHeadingLines(static_cast<unsigned short>(remaining));
            relayout = true;
        }
    }
    if (relayout) {
        window.RelayoutFromCurrent();
    }
    if (DesignView* view = window.GetView()) {
        // Comes after the relayout and uses the adjusted index, so the caret lands on the column
        // that took the deleted one's place, or on the new last column.
        view->PlaceCaret(EdgeX(window, index, 0));
        if (relayout) {
            window.InvalidateFromCurrent();
        } else {
            window.RedrawColumnBlock();
        }
        view->ShowCaret();
    }
    window.SetModified();
}
