/*
 * Declares the page break record, which adds a single footer option to the base instruction and
 * can be copied freely because it owns no other objects.
 */
#pragma once

#include "model/io_instr_class.h"

// The Page Break instruction: ends the page, with or without printing the footer first.
class IOPageBreakClass : public IOInstrClass {
public:
    IOPageBreakClass() = default;
    IOPageBreakClass(const IOPageBreakClass&) = default;
    ~IOPageBreakClass() override = default;

    ProcessObjectPtr CreateProcessObject() override;
    unsigned short InstrType() const override { return PageBreakInstrType; }
    void Read(RecordStream& stream) override;
    void Write(RecordStream& stream) const override;
    void ReadBorland(RecordStream& stream) override;

    unsigned short GetPrintFooter() const { return m_printFooter; }
    void SetPrintFooter(unsigned short printFooter) { m_printFooter = printFooter; }

private:
    // Kept as the stored 16-bit number, not as a bool; a new record starts with 1.
    unsigned short m_printFooter = 1;
};
