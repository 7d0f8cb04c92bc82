#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DesignView;
class DesignWindow;
class IOInstrClass;

// Empties a list that mirrors records owned elsewhere, without deleting them. The editor's
// instructions own their records (and an instruction's cell slots and text elements own their
// parts), while the design record's lists hold the same pointers so that the design can be written
// from them; every such list is emptied this way before its holder is destroyed or refilled.
template <class T> void empty_without_deleting(std::vector<std::unique_ptr<T>>& list) {
    for (std::unique_ptr<T>& item : list) {
        static_cast<void>(item.release());
    }
    list.clear();
}

// The base of the on-screen instructions of the design editor: one line of a design, owning one
// stored record of its kind. x values and heights are pixels of the view, positions in records
// thousandths of an inch.
class Instr {
public:
    // The kind codes Kind returns; they differ from the record type numbers of the file format.
    enum Kinds : int { kText = 1, kImage = 2, kAmount = 3, kColumn = 4, kTotal = 5, kPage = 6, kBlank = 7 };

    Instr() = default;
    Instr(const Instr&) = default;
    Instr& operator=(const Instr&) = delete;
    virtual ~Instr();

    // The caret movement of `direction` (0 up, 1 down, 2 left, 3 right, 4 home, 5 end, 8 start and
    // 9 end without scrolling) within this line.
    virtual void MoveCaret(DesignWindow& window, int direction);
    virtual void Draw(DesignWindow& window, int lineHeight);
    virtual int CaretX(DesignWindow& window);
    virtual int Height(DesignWindow& window);
    // Where the line's content ends.
    virtual int RightEdgeX(DesignWindow& window);
    // The x of the last caret stop.
    virtual int EndX(DesignWindow& window);
    virtual int PositionX(DesignWindow& window, int position);
    // The caret position nearest to x.
    virtual int HitTest(DesignWindow& window, int x);
    virtual int LastPosition();
    virtual int CurrentColumnWidth(DesignWindow& window);
    // Runs the line's option dialog; each kind has its own rule for the result.
    virtual int Options(DesignView* view);
    virtual int Kind() const;
    // The text for the status line and prompts; it starts with a blank (" amount"), empty for a blank
    // line.
    virtual std::string TypeWord() const;
    // The x of the first caret stop.
    virtual int StartX(DesignWindow& window);
    // Takes the record over, deleting the one held before; a record of another class than the kind's
    // is deleted as well and leaves the line without one.
    virtual void SetIOInstr(std::unique_ptr<IOInstrClass> record);
    virtual IOInstrClass* GetIOInstr() const;
    // Gives the line its number before a save (0 for the first line); the kinds with pending edits
    // write them into their records here.
    virtual void SetNumber(std::uint16_t number);
    virtual void DrawCell(int cell, bool add, double percent, DesignWindow& window);
    virtual int LastCellIndex() const;
    // A cell's position in thousandths of an inch.
    virtual int CellX(int cell) const;
    virtual int CellWidth(int cell, DesignWindow& window);
    virtual void ToggleFontChar(std::uint16_t characteristic, DesignWindow& window);
    // Whether the characteristic is on where the caret is (a line with several parts answers for
    // the part at the window's caret position).
    virtual bool IsBold(const DesignWindow& window) const;
    virtual bool IsItalic(const DesignWindow& window) const;
    virtual bool IsUnderline(const DesignWindow& window) const;
    // Multiplies every position and width by `factor`.
    virtual void Scale(double factor, DesignWindow& window);
    // Forgets the record without deleting it and hands it to the caller, which already holds it in
    // a record list.
    virtual IOInstrClass* DetachIOInstr() = 0;

    // Draws the line in its band: the background (grey when selected) out to the visible right edge,
    // the line itself, and the end marker on the closing line.
    void Redraw(DesignWindow& window);

    int GetTop() const { return m_top; }
    void SetTop(int top) { m_top = top; }
    std::uint16_t GetNumber() const { return m_number; }

protected:
    std::int32_t m_top = 0;     // document y of the line's top edge, written by layout
    std::uint16_t m_number = 0; // the line number given at the last numbering
};

// Whether `line` is an amount or a total line: the kinds that contribute to totals.
bool is_amount_or_total(const Instr* line);

// A copy of a line of the same kind with a deep copy of its record; none for a kind outside the
// seven. Used by the instruction clipboard.
std::unique_ptr<Instr> clone_instr(const Instr* instr);
