#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/cell_slots.h"
#include "editor/design_model.h"
#include "editor/design_view.h"
#include "editor/instr.h"
#include "model/io_total_instr_class.h"

class ColumnInstr;
class IOColumnDefClass;

// Asks in "Total Percentage" what share of a contribution goes into the total (`add`: added, else
// subtracted): the value entered / 100 after OK, 1.0 after Cancel.
double ask_total_percent(DesignView* view, bool add);

// A contribution of a whole line (an amount or total line above the total) to a total.
struct TotalLineLink {
    Instr* contributor = nullptr; // not owned
    bool add = true;
    double percent = 1.0; // 1.0 is 100 %
};

// A contribution of one cell of a line above the total to one cell of the total.
struct TotalCellLink {
    Instr* contributor = nullptr; // not owned
    std::int16_t contributorCell = 0;
    bool add = true;
    double percent = 1.0;
};

// The holder of one cell of a total line: the cell (owned; the record's cell list holds the same
// pointer while the line lives) and the links into it.
class TotalCellSlot {
public:
    explicit TotalCellSlot(std::unique_ptr<IOTotalCellClass> cell) : m_cell(std::move(cell)) {}
    // A copy of the links (to the same contributors) and of the cell.
    TotalCellSlot(const TotalCellSlot& other)
        : m_links(other.m_links), m_cell(std::make_unique<IOTotalCellClass>(*other.m_cell)) {}
    TotalCellSlot& operator=(const TotalCellSlot&) = delete;

    IOTotalCellClass* Cell() const { return m_cell.get(); }
    const std::vector<TotalCellLink>& Links() const { return m_links; }

private:
    friend class TotalInstr;
    friend class CellSlots<IOTotalCellClass, TotalCellSlot>;
    std::vector<TotalCellLink> m_links;
    std::unique_ptr<IOTotalCellClass> m_cell;
};

// A total line: under each column of its governing column line a total of the lines that contribute
// to it. In memory the total keeps the links from its contributors; numbering writes each link into
// the contributor's record under the total's new line number, and reading makes the links again.
// The cells are held as AmountInstr holds its own.
class TotalInstr : public Instr {
public:
    TotalInstr();
    // The same number, governing column and links (the same contributors, which the clipboard
    // re-points); a copy of the record whose cells are copies of the source's slots.
    TotalInstr(const TotalInstr& other);
    ~TotalInstr() override;

    // The titles (the second only under several title columns), each cell's sample total or
    // contribution mark with its underlines, and the frames of the chosen cell and of the cells that
    // total other cells; the placeholder without a governing column.
    void Draw(DesignWindow& window, int lineHeight) override;
    // The tallest of the total font's line height (else the governing column's row height, the
    // window's line height without one) and the title fonts' line heights, plus 2.
    int Height(DesignWindow& window) override;
    // The governing column's right edge, past the total offset when the last column is numeric;
    // without one, the end of the placeholder text.
    int RightEdgeX(DesignWindow& window) override;
    // 0 for position 0, else the right edge.
    int PositionX(DesignWindow& window, int position) override;
    // 1 right of the middle of the line, else 0.
    int HitTest(DesignWindow& window, int x) override;
    int LastPosition() override { return 1; }
    // Runs Total Options on the line, then redraws it and puts the caret back; the page widens to
    // the line. 0 after OK, 1 otherwise.
    int Options(DesignView* view) override;
    // Fills cell `cell`'s band and draws its text again, as a contribution mark of `add` and
    // `percent` while the window is assigning to a cell; nothing for a cell the line lacks.
    void DrawCell(int cell, bool add, double percent, DesignWindow& window) override;
    // The column's width in pixels; 0 out of range.
    int CellWidth(int cell, DesignWindow& window) override;
    void ToggleFontChar(std::uint16_t characteristic, DesignWindow& window) override;
    bool IsBold(const DesignWindow& window) const override;
    bool IsItalic(const DesignWindow& window) const override;
    bool IsUnderline(const DesignWindow& window) const override;
    // The title positions and the total offset become their products with `factor`, truncated and
    // kept within their fields' range.
    void Scale(double factor, DesignWindow& window) override;
    int Kind() const override { return kTotal; }
    std::string TypeWord() const override { return " total"; }
    void SetIOInstr(std::unique_ptr<IOInstrClass> record) override;
    IOInstrClass* GetIOInstr() const override { return m_record.get(); }
    IOInstrClass* DetachIOInstr() override;
    // Stores the number, empties the line's own contribution lists, writes every link into its
    // contributor's record under this number and rebuilds the record's cell list. The contributors
    // lie above and have been numbered (and emptied) already in the same pass.
    void SetNumber(std::uint16_t number) override;
    int LastCellIndex() const override;
    // The total offset plus the column's starting position; 0 out of range or without a column.
    int CellX(int cell) const override;

    IOTotalInstrClass* Record() const { return m_record.get(); }
    ColumnInstr* GoverningColumn() const { return m_column; }
    void SetColumnInstr(ColumnInstr* column);
    // Binds the line to the nearest column line above `line`, or above the window's current line.
    void SetColumnInstr(DesignWindow& window, DesignModel::Lines::iterator line);
    void SetColumnInstr(DesignWindow& window);
    // Forgets the governing column and keeps the cells: a clipboard copy belongs to no window, and its
    // cells follow the column it is bound to when pasted, by position.
    void ForgetColumnInstr() { m_column = nullptr; }
    void RebuildCells();
    void AddCell(const IOColumnDefClass* column);
    void InsertCell(int index, const IOColumnDefClass* column);
    // Removes the slot with its cell and its links.
    void RemoveCell(int index);
    void TakeCells(IOTotalInstrClass& record);
    int SlotCount() const { return m_slots.Count(); }
    IOTotalCellClass* SlotCell(int index) const { return m_slots.CellAt(index); }

    const std::vector<TotalLineLink>& LineLinks() const { return m_lineLinks; }
    // Redraws every line that contributes to the total as a whole, in link order.
    void RedrawContributors(DesignWindow& window);
    // Redraws, in each line linked to the total's cell `totalCell`, the linked cell.
    void RedrawCellContributors(DesignWindow& window, int totalCell);

    // Makes or removes the whole-line link of `contributor`: the same link again removes it, one of
    // the other sign changes sign, a new one is appended at 100 %. With `usePercent` the changed or
    // new link takes `percent`, asked for first (and written back) while it is 0, so that a caller
    // passing one variable for several lines asks once.
    void SetLineLink(Instr* contributor, bool add, bool usePercent, double& percent, DesignView* view);
    // The same for the link of cell `contributorCell` of `contributor` into the total's cell
    // `totalCell`; nothing for a cell the total lacks.
    void SetCellLink(Instr* contributor, int contributorCell, bool add, bool usePercent, double& percent,
                     DesignView* view, int totalCell);
    // The numeric cell under x: its index, left edge and width in pixels. False when x is over a
    // column that is not numeric, over no column, or the line has no governing column.
    bool HitTestCell(int x, int& cellX, int& cellWidth, int& cell, DesignWindow& window) const;
    // Whether the governing column's column `cell` is numeric: an expression or horizontal-total
    // column, or one of a currency field.
    bool IsNumericCell(int cell) const;
    // The links into cell `cell`; empty for a cell the total lacks.
    const std::vector<TotalCellLink>& CellLinks(int cell) const;

    // Appends a link made by the reader; a cell beyond the slots is ignored.
    void AddLineLink(const TotalLineLink& link);
    void AddCellLink(const TotalCellLink& link, int totalCell);
    bool IsLineContributor(const Instr* instr, bool& add, double& percent) const;
    bool IsCellContributor(const Instr* contributor, int contributorCell, int totalCell, bool& add,
                           double& percent) const;
    bool CellHasLinks(int totalCell) const;
    // Removes every link of `instr` (a line that is deleted).
    void RemoveContributor(const Instr* instr);
    // Follows a column inserted or removed at `index` of `column`: the cell links from lines governed
    // by it at or after the index move up, or down (a link at the removed column goes).
    void ShiftCellLinks(const ColumnInstr* column, int index, bool inserted);
    // Every link whose contributor is in `oldLines` is re-pointed at the line at the same position of
    // `newLines`; a link whose contributor is not found goes.
    void RemapContributors(const std::vector<Instr*>& oldLines, const std::vector<Instr*>& newLines);

    // The text drawn without a governing column.
    static constexpr const char* kPlaceholder = "Total instruction ?????????????????????????????";
    // The colour of the titles, the samples, the placeholder and the frames of linked cells.
    static constexpr COLORREF kTotalColour = RGB(0, 0, 255);

    // Selects the font cell `cell` is drawn in: the total font, else the column's font (the
    // design's for a column without one) with the line's characteristics.
    void SelectCellFont(DesignWindow& window, int cell);
    // The offset from the line's top of the baseline the titles and cells share.
    int Baseline(DesignWindow& window);
    // Draws one cell's text under `column` with its top at `y`, and its underlines; title and
    // account columns show nothing. `height` is the line's height.
    void DrawCellText(const IOColumnDefClass& column, bool contribution, bool add, double percent, int y,
                      int top, int height, DesignWindow& window);
    // The underlines of the cell at `start` (thousandths) and `width` under a line at `top`.
    void DrawUnderlines(int start, int top, int width, int height, DesignWindow& window);

private:
    std::vector<std::unique_ptr<IOTotalCellClass>>* RecordCells() const {
        return m_record ? &m_record->m_totalCells : nullptr;
    }

    ColumnInstr* m_column = nullptr;
    std::vector<TotalLineLink> m_lineLinks;
    CellSlots<IOTotalCellClass, TotalCellSlot> m_slots;
    std::unique_ptr<IOTotalInstrClass> m_record; // none until the editor gives one
};
