#pragma once

#include <memory>
#include <vector>

#include "editor/cell_slots.h"
#include "editor/design_model.h"
#include "editor/design_view.h"
#include "editor/instr.h"
#include "model/io_amount_instr_class.h"

class ColumnInstr;
class IOColumnDefClass;

// The holder of one cell of an amount line, under one column of its governing column line. It owns
// the cell; the record's cell list holds the same pointer while the line lives.
class AmountCellSlot {
public:
    explicit AmountCellSlot(std::unique_ptr<IOAmountCellClass> cell) : m_cell(std::move(cell)) {}
    // A slot with a copy of the cell (which feeds no total).
    AmountCellSlot(const AmountCellSlot& other)
        : m_cell(std::make_unique<IOAmountCellClass>(*other.m_cell)) {}
    AmountCellSlot& operator=(const AmountCellSlot&) = delete;

    IOAmountCellClass* Cell() const { return m_cell.get(); }

private:
    friend class CellSlots<IOAmountCellClass, AmountCellSlot>;
    std::unique_ptr<IOAmountCellClass> m_cell;
};

// An amount line: account ranges printed summarized or one line per account, with one cell per
// column of its governing column line (the nearest column line above it).
//
// Ownership: the slots own the cells and the record's cell list mirrors them (it is rebuilt from the
// slots at numbering). Until then the list stays as it was read, so that an unmodified design is
// written as it was read: a read record with fewer cells than its column line has columns leaves the
// slots beyond them default cells of their own, and one with more keeps the surplus cells in its
// list, owned by the line until the next numbering drops them.
class AmountInstr : public Instr {
public:
    AmountInstr();
    // The same governing column; a copy of the record whose cells are copies of the source's slots.
    AmountInstr(const AmountInstr& other);
    ~AmountInstr() override;

    // Each cell's sample under its column, or the placeholder text without a governing column.
    void Draw(DesignWindow& window, int lineHeight) override;
    // The line's own font's line height, else the governing column's row height (the window's line
    // height without one), plus 1.
    int Height(DesignWindow& window) override;
    // The governing column's right edge; without one, the end of the placeholder text.
    int RightEdgeX(DesignWindow& window) override;
    int EndX(DesignWindow& window) override { return RightEdgeX(window); }
    int CaretX(DesignWindow& window) override;
    // 0 for position 0, else the right edge.
    int PositionX(DesignWindow& window, int position) override;
    // 1 right of the middle of the line, else 0.
    int HitTest(DesignWindow& window, int x) override;
    int LastPosition() override { return 1; }
    // Runs Amount Options on the line; the answer is always 1: the dialog stores and redraws by
    // itself.
    int Options(DesignView* view) override;
    // Fills cell `cell`'s band and draws its text again with a contribution mark of `add` and
    // `percent` (when the window is assigning to a cell); nothing for a cell the line lacks.
    void DrawCell(int cell, bool add, double percent, DesignWindow& window) override;
    // The column's width in pixels; 0 out of range.
    int CellWidth(int cell, DesignWindow& window) override;
    void ToggleFontChar(std::uint16_t characteristic, DesignWindow& window) override;
    bool IsBold(const DesignWindow& window) const override;
    bool IsItalic(const DesignWindow& window) const override;
    bool IsUnderline(const DesignWindow& window) const override;
    // The title position and every cell's indent become their products with `factor`, truncated
    // and kept within their fields' ranges.
    void Scale(double factor, DesignWindow& window) override;
    int Kind() const override { return kAmount; }
    std::string TypeWord() const override { return " amount"; }
    // Takes the record over; the replaced record's cell list is emptied (the slots keep their cells)
    // before it is deleted.
    void SetIOInstr(std::unique_ptr<IOInstrClass> record) override;
    IOInstrClass* GetIOInstr() const override { return m_record.get(); }
    // Hands over the record with the cells its list holds; the line keeps no record and no cells.
    IOInstrClass* DetachIOInstr() override;
    // Empties the line's contribution lists (its totals, numbered after it, fill them again) and
    // rebuilds the record's cell list from the slots.
    void SetNumber(std::uint16_t number) override;
    // The governing column's last column index; 0 without one.
    int LastCellIndex() const override;
    // The column's starting position; 0 out of range or without a governing column.
    int CellX(int cell) const override;

    IOAmountInstrClass* Record() const { return m_record.get(); }
    ColumnInstr* GoverningColumn() const { return m_column; }
    // Binds the line to `column`; the cells follow its columns when it differs from the one before.
    void SetColumnInstr(ColumnInstr* column);
    // Binds the line to the nearest column line above `line`, or above the window's current line.
    void SetColumnInstr(DesignWindow& window, DesignModel::Lines::iterator line);
    void SetColumnInstr(DesignWindow& window);
    // Forgets the governing column and keeps the cells: a clipboard copy belongs to no window, and its
    // cells follow the column it is bound to when pasted, by position.
    void ForgetColumnInstr() { m_column = nullptr; }
    // Makes the slots follow the governing column's columns, by position.
    void RebuildCells();
    // A new slot with a default cell, at the end of the slots and of the record's cell list.
    void AddCell(const IOColumnDefClass* column);
    void InsertCell(int index, const IOColumnDefClass* column);
    void RemoveCell(int index);
    // Slot i takes the cell i of `record`, for as long as both last, freeing the cell it held. The
    // line must take `record` with SetIOInstr next.
    void TakeCells(IOAmountInstrClass& record);
    int SlotCount() const { return m_slots.Count(); }
    // The cell of slot `index`; none out of range.
    IOAmountCellClass* SlotCell(int index) const { return m_slots.CellAt(index); }

    // The text drawn without a governing column.
    static constexpr const char* kPlaceholder = "Amount instruction ????????????????????????????";
    // The colour of the samples, the placeholder and the frames of overridden cells.
    static constexpr COLORREF kSampleColour = RGB(0, 100, 0);

    // Selects the font cell `cell` is drawn in: the line's own font, else the column's font (the
    // design's for a column without one) with the line's characteristics.
    void SelectCellFont(DesignWindow& window, int cell);
    // The offset from the line's top of the baseline every cell of the line shares.
    int Baseline(DesignWindow& window);
    // Draws cell `cell`'s text under `column`, with its text top at `y`; an overridden cell is framed.
    void DrawCellText(const IOColumnDefClass& column, bool showMarks, bool add, double percent, int y,
                      int cell, DesignWindow& window, int top);

private:
    std::vector<std::unique_ptr<IOAmountCellClass>>* RecordCells() const {
        return m_record ? &m_record->m_amountCells : nullptr;
    }

    ColumnInstr* m_column = nullptr;
    std::unique_ptr<IOAmountInstrClass> m_record;
    CellSlots<IOAmountCellClass, AmountCellSlot> m_slots;
};
