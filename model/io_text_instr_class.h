#pragma once

#include <memory>
#include <vector>

#include "model/io_instr_class.h"
#include "model/io_text_chunk_class.h"

// The Text instruction: one line of literal texts and text fields, element by element.
class IOTextInstrClass : public IOInstrClass {
public:
    IOTextInstrClass() = default;
    IOTextInstrClass(const IOTextInstrClass& other);
    IOTextInstrClass& operator=(const IOTextInstrClass&) = delete;
    ~IOTextInstrClass() override;

    ProcessObjectPtr CreateProcessObject() override;
    unsigned short InstrType() const override { return TextInstrType; }
    void Read(RecordStream& stream) override;
    void Write(RecordStream& stream) const override;
    void ReadBorland(RecordStream& stream) override;

    // The line's elements in printing order.
    std::vector<std::unique_ptr<IOTextChunkClass>> m_textChunks;
};
