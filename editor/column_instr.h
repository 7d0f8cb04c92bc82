#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/instr.h"
#include "model/io_column_instr_class.h"

// The pixel x at which `text` starts when it is placed in `column` by `alignment` (0 left, 1 centre,
// 2 right), in the font selected in the window's view: the column's left edge, moved right by the
// column width less the text width for 2, by half of that for 1. Used by the column, amount and total
// lines to place their texts; 0 without a view.
int aligned_text_x(DesignWindow& window, const IOColumnDefClass& column, int alignment,
                   const std::string& text);

// The line that defines the columns in which the following amount and total lines print, up to the
// next column line. Its caret stops once at each column (the column index); every change to a column
// is written straight into the record.
class ColumnInstr : public Instr {
public:
    ColumnInstr();
    // Copies the record; the row metrics are measured again.
    ColumnInstr(const ColumnInstr& other);
    ~ColumnInstr() override;

    // Headings and column frames: the thick black frame on the caret column of the current line.
    void Draw(DesignWindow& window, int lineHeight) override;
    // The caret column's left edge (the caret index clamped to the last column), 1 for an edge at 0;
    // the line is redrawn so that the thick frame follows the caret.
    int CaretX(DesignWindow& window) override;
    // The heading line height times the maximum number of heading lines (at least 1), plus 1.
    int Height(DesignWindow& window) override;
    // The right edge of the last column.
    int RightEdgeX(DesignWindow& window) override;
    // The left edge of the last column.
    int EndX(DesignWindow& window) override;
    // The left edge of column `position`; 0 beyond the last column.
    int PositionX(DesignWindow& window, int position) override;
    // The column under x; in a gap the nearer column (the right one at equal distances), left of the
    // first column the first, right of the last the last.
    int HitTest(DesignWindow& window, int x) override;
    // The last column's index: the caret stops at each column.
    int LastPosition() override;
    // The caret column's width in pixels; 0 beyond the last column.
    int CurrentColumnWidth(DesignWindow& window) override;
    // The Column Options dialog on the caret column (clamped to the last) of this line, which must be
    // the current line; 0 after OK, 1 otherwise, and the caret is shown again. When the user deleted
    // the only column, a blank line has taken this line's place on return (0): this line is gone, and
    // callers take the window's current line again. A line without columns opens nothing (1).
    int Options(DesignView* view) override;
    int Kind() const override { return kColumn; }
    std::string TypeWord() const override { return " column"; }
    void SetIOInstr(std::unique_ptr<IOInstrClass> record) override;
    IOInstrClass* GetIOInstr() const override { return m_record.get(); }
    IOInstrClass* DetachIOInstr() override { return m_record.release(); }
    // Sets bold, italic or underline on both the heading and the contents of the caret column, or
    // clears it from both when both have it; then the column block is redrawn. Nothing beyond the
    // last column.
    void ToggleFontChar(std::uint16_t characteristic, DesignWindow& window) override;
    // Whether the caret column's heading and contents both have the characteristic; false beyond the
    // last column.
    bool IsBold(const DesignWindow& window) const override;
    bool IsItalic(const DesignWindow& window) const override;
    bool IsUnderline(const DesignWindow& window) const override;
    // Every start and width becomes its product with `factor`, truncated and kept within 0 to 65535;
    // the row metrics are measured again.
    void Scale(double factor, DesignWindow& window) override;

    IOColumnInstrClass* Record() const { return m_record.get(); }
    int ColumnCount() const { return m_record ? static_cast<int>(m_record->m_columnDefs.size()) : 0; }
    // The definition of column `index`; none out of range.
    IOColumnDefClass* Column(int index) const;
    // The index of `column` in this line; -1 when it is not one of its columns.
    int IndexOf(const IOColumnDefClass* column) const;
    // The measured height and ascent of the rows under the columns; 0 until measured.
    int CachedRowHeight() const { return m_rowHeight; }
    int CachedRowAscent() const { return m_rowAscent; }

    // The space between two columns in thousandths of an inch: ten times the view font's average
    // character width in pixels, taken as a number of thousandths. It is the minimum column width, the
    // space left before an appended column and the space closed after a deleted one. 0 without a view.
    static int ColumnGap(const DesignWindow& window);

    // The text height (ascent plus external leading for RowAscent) of the rows printed under these
    // columns: the largest over the columns of the column's own font, or of the window's font for a
    // column without one; the window's with no columns. Measured on first use.
    int RowHeight(DesignWindow& window);
    int RowAscent(DesignWindow& window);
    void MeasureRowMetrics(DesignWindow& window);
    // The largest over the columns of the own heading font's text height plus external leading, or
    // the window's text height for a column without one; the window's with no columns.
    int HeadingLineHeight(DesignWindow& window);
    // Draws the heading lines of `column`, each at the bottom of its band, with the rule under the
    // last non-empty one when the column draws one, or the column's placeholder when all are empty.
    void DrawHeadings(DesignWindow& window, const IOColumnDefClass& column, int headingLineHeight);
    // Draws one column (its headings and a thin frame as tall as the line), as after it was added.
    void DrawColumn(DesignWindow& window, const IOColumnDefClass& column);

    // A column's start and start + width in thousandths; 0 beyond the last column.
    int ColumnStart(int index) const;
    int ColumnEnd(int index) const;
    // The pixel x of the left (`edge` 0) or right (1) edge of a column; 0 beyond the last column.
    int EdgeX(const DesignWindow& window, int index, int edge) const;
    // Whether x lies within 3 pixels of an edge of column `index`; `edge` tells which (the left edge
    // first). An invalid index is on no edge.
    bool EdgeAt(const DesignWindow& window, int x, int index, int& edge) const;

    // Whether one of the first `count` columns is numeric.
    bool HasNumericColumn(int count) const;
    bool LastColumnIsNumeric() const;
    // Whether more than one column shows a title field.
    bool HasSeveralTitleColumns() const;

    // The horizontal-total references, which name the columns a horizontal-total column adds or
    // subtracts by index. Whether a horizontal total after column `index` lists it.
    bool IsInHorizontalTotal(int index) const;
    // After a column was inserted at `index`: in the horizontal totals from there on, every listed
    // index at or after it moves up by one.
    void ShiftHorizontalTotalRefs(int index);
    // The horizontal totals after `index` stop listing it.
    void RemoveHorizontalTotalRefs(int index);
    // After column `index` was removed: its references go and the higher ones move down by one.
    void FixHorizontalTotalsAfterDelete(int index);

    // Gives `column` a field (or makes it an expression or a horizontal-total column) with the type,
    // justifications, symbol option, width and heading lines that go with it. When it now has more
    // heading lines than the line allows, the line's maximum grows and the lines are laid out again.
    void SetColumnField(IOColumnDefClass& column, const std::string& field, DesignWindow& window,
                        bool expression, bool horizontalTotal);
    // Appends a new column of `field` at `start` (thousandths); the page widens when the line passes
    // its right edge. The new column.
    IOColumnDefClass* AddColumnAtEnd(DesignWindow& window, const std::string& field, int start,
                                     bool expression, bool horizontalTotal);
    // Inserts a new column before `index` (clamped to the columns): the governed amount and total
    // lines get a cell for it and the horizontal-total references follow. The new column.
    IOColumnDefClass* InsertColumnAt(DesignWindow& window, const std::string& field, int start, int index,
                                     bool expression, bool horizontalTotal);
    // Makes `column` an expression column (when it is not one, the later columns follow a change of
    // its width) and stores the expression, its name and the calculation option; a change marks the
    // design modified.
    void ApplyExpression(DesignWindow& window, IOColumnDefClass& column, const std::string& expression,
                         const std::string& name, short calculationOption);
    // Deletes column `index` after asking; asks whether to close the space it leaves. The governed
    // lines lose its cell and the horizontal totals their references; `index` (the window's caret
    // position) is lowered when it is now past the last column.
    void DeleteColumn(DesignWindow& window, int& index);

private:
    // The caret index clamped to the columns; -1 with no columns.
    int CaretColumn(const DesignWindow& window) const;
    // The caret column without clamping; none beyond the last column.
    const IOColumnDefClass* CaretColumnDef(const DesignWindow& window) const;

    std::int32_t m_rowHeight = 0; // pixels, 0 until measured
    std::int32_t m_rowAscent = 0; // pixels, 0 until measured
    std::unique_ptr<IOColumnInstrClass> m_record;
};
