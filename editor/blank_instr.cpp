#include "editor/blank_instr.h"

#include "editor/record_cast.h"

BlankInstr::BlankInstr() : m_record(std::make_unique<IOBlankInstrClass>()) {}

BlankInstr::BlankInstr(const BlankInstr& other)
    : Instr(other), m_record(other.m_record ? std::make_unique<IOBlankInstrClass>(*other.m_record) : nullptr),
      m_cachedHeight(other.m_cachedHeight) {}

BlankInstr::~BlankInstr() = default;

void BlankInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    m_record = record_of_class<IOBlankInstrClass>(std::move(record));
}
