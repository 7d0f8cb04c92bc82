#pragma once

#include <cstdint>
#include <memory>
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

    TextInstr();
    // The number, a copy of the record, the caret, no free x, and elements of copied chunks, which
    // the copy's record lists.
    TextInstr(const TextInstr& other);
    ~TextInstr() override;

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

    IOTextInstrClass* Record() const { return m_record.get(); }
    const std::vector<Element>& Elements() const { return m_elements; }
    int GetFreeX() const { return m_freeX; }
    std::int16_t GetCaretElement() const { return m_caretElement; }
    std::int16_t GetCaretRun() const { return m_caretRun; }
    std::int16_t GetCaretOffset() const { return m_caretOffset; }

private:
    void ReleaseRecordChunks();
    bool Holds(const IOTextChunkClass* chunk) const;

    std::unique_ptr<IOTextInstrClass> m_record;
    std::vector<Element> m_elements;
    std::int32_t m_freeX = 0; // pixels: the last click on the line that hit no element
    std::int16_t m_caretElement = 0;
    std::int16_t m_caretRun = 1; // 0 is the head
    std::int16_t m_caretOffset = 0;
    // Heads of the record's list that no element holds.
    std::vector<std::unique_ptr<IOTextChunkClass>> m_dropped;
};
