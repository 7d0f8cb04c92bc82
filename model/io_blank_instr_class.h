#pragma once

#include "model/io_instr_class.h"

// The Blank instruction: an empty line, in the report's font or at a point size of its own.
class IOBlankInstrClass : public IOInstrClass {
public:
    IOBlankInstrClass() = default;
    IOBlankInstrClass(const IOBlankInstrClass&) = default;
    ~IOBlankInstrClass() override = default;

    ProcessObjectPtr CreateProcessObject() override;
    unsigned short InstrType() const override { return BlankInstrType; }
    void Read(RecordStream& stream) override;
    void Write(RecordStream& stream) const override;
    void ReadBorland(RecordStream& stream) override;

    // 0 keeps the report's current font.
    short GetFontSize() const { return m_fontSize; }
    void SetFontSize(short size) { m_fontSize = size; }

private:
    short m_fontSize = 0;
};
