#include "editor/column_instr.h"

#include <algorithm>

#include "editor/record_cast.h"

ColumnInstr::ColumnInstr() : m_record(std::make_unique<IOColumnInstrClass>()) {}

ColumnInstr::ColumnInstr(const ColumnInstr& other)
    : Instr(other),
      m_record(other.m_record ? std::make_unique<IOColumnInstrClass>(*other.m_record) : nullptr) {}

ColumnInstr::~ColumnInstr() = default;

int ColumnInstr::LastPosition() {
    // A line without columns still has its one caret stop.
    return std::max(ColumnCount() - 1, 0);
}

void ColumnInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    m_record = record_of_class<IOColumnInstrClass>(std::move(record));
}

IOColumnDefClass* ColumnInstr::Column(int index) const {
    if (index < 0 || index >= ColumnCount()) {
        return nullptr;
    }
    return m_record->m_columnDefs[static_cast<std::size_t>(index)].get();
}
