#include "editor/page_instr.h"

#include "editor/record_cast.h"

PageInstr::PageInstr() : m_record(std::make_unique<IOPageBreakClass>()) {}

PageInstr::PageInstr(const PageInstr& other)
    : Instr(other), m_record(other.m_record ? std::make_unique<IOPageBreakClass>(*other.m_record) : nullptr) {
}

PageInstr::~PageInstr() = default;

void PageInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    m_record = record_of_class<IOPageBreakClass>(std::move(record));
}
