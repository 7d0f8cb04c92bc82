#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/instr.h"
#include "model/io_text_instr_class.h"

// A line of literal texts and text fields, in elements: each element is a head chunk (its
// alignment, position and font) followed by at least one run (a literal text or a field).
//
// Ownership: the elements own their chunks; the record's chunk list holds the same pointers and is
// rebuilt from the elements at numbering. Until then it stays as it was read, so that an unmodified
// design is written as it was read; a head without runs, which the elements leave out, stays alive
// in the line's keeping until the next numbering rebuilds the list.
class TextInstr : public Instr {
public:
    using Element = std::vector<std::unique_ptr<IOTextChunkClass>>;

    // A place in the line: an element, a run of it (1 for the first; 0 is the head) and an offset
    // (characters before the caret in a literal run; 0 before or 1 after a field).
    struct Location {
        int element = 0;
        int run = 1;
        int offset = 0;
        friend bool operator==(const Location&, const Location&) = default;
    };

    TextInstr();
    // The number, a copy of the record, the caret, no free x, and elements of copied chunks, which
    // the copy's record lists.
    TextInstr(const TextInstr& other);
    ~TextInstr() override;

    // Moves the line's own caret (2 left, 3 right, 4 home, 5 end), then the window's caret index and
    // the screen caret, and redraws the line.
    void MoveCaret(DesignWindow& window, int direction) override;
    // Every element with text, on one baseline; on the current line the caret's element again, on an
    // opaque background and framed.
    void Draw(DesignWindow& window, int lineHeight) override;
    // The x of the window's caret index, without moving the line's own caret.
    int CaretX(DesignWindow& window) override;
    // One more than the tallest element's line height (the design font's for an element without a
    // font of its own).
    int Height(DesignWindow& window) override;
    // The right end of the rightmost element with text; 0 when none has any.
    int RightEdgeX(DesignWindow& window) override;
    // The x of `position`, where the line's own caret goes as well.
    int PositionX(DesignWindow& window, int position) override;
    // The position whose x is nearest to `x` (the later one of two as near); the caret goes there.
    int HitTest(DesignWindow& window, int x) override;
    // Characters of the literal runs, plus one per field, plus one between elements.
    int LastPosition() override;
    int Kind() const override { return kText; }
    std::string TypeWord() const override { return " text"; }
    void SetIOInstr(std::unique_ptr<IOInstrClass> record) override;
    IOInstrClass* GetIOInstr() const override { return m_record.get(); }
    // Hands over the record with its chunk list; the line keeps no record and no elements.
    IOInstrClass* DetachIOInstr() override;
    // Stores the number and rebuilds the record's chunk list from the elements, heads first.
    void SetNumber(std::uint16_t number) override;

    // Builds the elements from `record`'s chunk list, which is left as it is. A run before the first
    // head gets a new head (left justified, position 0); a head without runs is left out. The line
    // must take `record` with SetIOInstr next.
    void LoadElements(IOTextInstrClass& record);
    // Whether a field of the line prints an accumulator.
    bool HasAccumulatorField() const;

    // The canonical place of caret position `position`: the end of a literal run is that run at its
    // length, the place after a field that another run follows is the start of that run. A position
    // past the end gives an element index past the last element.
    Location LocatePosition(int position) const;
    // The caret position of a place (the inverse of LocatePosition).
    int PositionOf(const Location& location) const;
    // A click at `x`: the caret goes to the nearest position; a click that hits no element's text
    // keeps x as the free x, where the next typed character starts a new element.
    int ClickAt(DesignWindow& window, int x);
    // A typed character at the caret; Return (13) is Enter. `position` (thousandths of an inch, 0 for
    // none) places the first element of a line that has none.
    void TypeChar(DesignWindow& window, unsigned character, std::uint16_t position);
    // Enter at the caret: at the end of the line a blank line follows it and the caret moves there;
    // anywhere else a beep.
    void Enter(DesignWindow& window);
    // The caret at the start of its element's first run, or at the end of its last run.
    bool IsCaretAtElementStart() const;
    bool IsCaretAtElementEnd() const;

    // --- Editing within the line (text_instr_edit.cpp) ---
    // Inserts a field chunk at the caret and takes it over; `position` places the first element of a
    // line that has none, as for TypeChar. The caret ends after the field.
    void InsertField(std::unique_ptr<IOTextChunkClass> field, DesignWindow& window, std::uint16_t position);
    // Backspace (the window calls it with its caret index above 0 and more than one position in
    // the line) and Delete: what lies before (after) the caret goes; runs that come to touch are
    // merged when both are literal.
    void Backspace(DesignWindow& window);
    void DeleteAtCaret(DesignWindow& window);
    // The text after the caret moves to the next element, or to a new centred or right-justified
    // element when the caret's element is the last one; beeps when that element is anchored at the
    // page's right edge or beyond.
    void Tab(DesignWindow& window);
    // Split Text: the caret's element becomes two at the caret, each text staying where it stands.
    // Refused at the start or the end of the element.
    void SplitElement(DesignWindow& window);
    // The runs after the caret, taken out of the caret's element, which keeps what lies before it;
    // an empty literal run stands for nothing.
    std::vector<std::unique_ptr<IOTextChunkClass>> SplitRunsAtCaret();
    // The Text Options result for the caret's element: a new alignment and position (thousandths of
    // an inch, 0 for alignments 0 to 2). An element that already stands at that alignment and
    // anchor takes the caret's element in; otherwise the caret's element moves to its new place in
    // the element order.
    void ApplyOptions(short alignment, std::uint16_t position, DesignWindow& window);
    // Bold (1), underline (2) or italic (4) on the whole caret run: in its own font when it has one,
    // else in its characteristics.
    void ToggleFontChar(std::uint16_t characteristic, DesignWindow& window) override;
    bool IsBold(const DesignWindow& window) const override;
    bool IsItalic(const DesignWindow& window) const override;
    bool IsUnderline(const DesignWindow& window) const override;
    // Every element's position times `factor`, truncated.
    void Scale(double factor, DesignWindow& window) override;
    // The field of the caret's element under `x`; none when x hits a literal run or no run.
    IOTextChunkClass* FieldAt(DesignWindow& window, int x);
    // A double click at `x`: the Text Field dialog on the field there, if any; after OK the line is
    // drawn again, and the design is marked changed when the field changed.
    void EditFieldAt(DesignView* view, int x, DesignWindow& window);
    // The Text Options dialog on the caret's element; after OK the caret is shown where it now
    // stands. 0 after OK, 1 otherwise (also when the line has no element to set).
    int Options(DesignView* view) override;
    // --- end of editing within the line ---

    // Geometry of element `index`, in pixels: where it sits in the element order, where its text
    // starts, and how wide the text is in the element's measuring font.
    int AnchorX(DesignWindow& window, int index) const;
    int ElementStartX(DesignWindow& window, int index) const;
    int ElementTextWidth(DesignWindow& window, int index) const;
    // Ascent plus external leading of the tallest element, less 1.
    int BaselineOffset(DesignWindow& window) const;
    // The runs' display texts of element `index`, concatenated.
    std::string ElementText(int index) const;
    void SetFreeX(int x) { m_freeX = x; }

    IOTextInstrClass* Record() const { return m_record.get(); }
    const std::vector<Element>& Elements() const { return m_elements; }
    int GetFreeX() const { return m_freeX; }
    std::int16_t GetCaretElement() const { return m_caretElement; }
    std::int16_t GetCaretRun() const { return m_caretRun; }
    std::int16_t GetCaretOffset() const { return m_caretOffset; }

private:
    void ReleaseRecordChunks();
    // The x of `location` (clamped to the end of the last run).
    int LocationX(DesignWindow& window, Location location) const;
    // The text before `location` within its element.
    std::string PrefixText(const Location& location) const;
    // Width of `text` in the measuring font of element `index` (its own font, or the design font).
    int MeasureIn(DesignWindow& window, int index, const std::string& text) const;
    void DrawElement(DesignWindow& window, int index, int top, int baseline, int lineHeight, bool framed);
    // Inserts the character into the line; the caret stays before it.
    void InsertChar(DesignWindow& window, char c, std::uint16_t position);
    void SetCaret(const Location& location);
    Location Caret() const { return {m_caretElement, m_caretRun, m_caretOffset}; }
    bool Holds(const IOTextChunkClass* chunk) const;
    // Editing helpers (text_instr_edit.cpp).
    // A line without elements, or a click that hit none, gets a new element holding `run`; false
    // (and `run` untouched) when neither holds.
    bool PlaceInNewElement(DesignWindow& window, std::unique_ptr<IOTextChunkClass>& run,
                           std::uint16_t position);
    // The caret made a valid place of the line (from the window's caret index when it is not).
    bool RepairCaret(DesignWindow& window);
    // The anchor x that `alignment` and `position` give.
    int AnchorFor(DesignWindow& window, short alignment, std::uint16_t position) const;
    // Where an element anchored at `x` goes: before the first element anchored right of it.
    int InsertIndexFor(DesignWindow& window, int x) const;
    // The caret run, or none.
    IOTextChunkClass* CaretRun() const;

    std::unique_ptr<IOTextInstrClass> m_record;
    std::vector<Element> m_elements;
    std::int32_t m_freeX = 0; // pixels: the last click on the line that hit no element
    std::int16_t m_caretElement = 0;
    std::int16_t m_caretRun = 1; // 0 is the head
    std::int16_t m_caretOffset = 0;
    // Heads of the record's list that no element holds.
    std::vector<std::unique_ptr<IOTextChunkClass>> m_dropped;
};
