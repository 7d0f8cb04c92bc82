#include "editor/amount_instr.h"

#include "editor/column_instr.h"
#include "editor/design_window.h"
#include "editor/record_cast.h"

AmountInstr::AmountInstr() : m_record(std::make_unique<IOAmountInstrClass>()) {}

AmountInstr::AmountInstr(const AmountInstr& other)
    : Instr(other), m_column(other.m_column),
      m_record(other.m_record ? std::make_unique<IOAmountInstrClass>(*other.m_record) : nullptr) {
    // The record copy's own cells copy the source record's list, which lags behind the source's
    // slots until its next numbering; the copy holds copies of the slots' cells instead.
    m_slots.CopyFrom(other.m_slots, RecordCells());
}

AmountInstr::~AmountInstr() {
    m_slots.Release(RecordCells());
}

void AmountInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    m_slots.Release(RecordCells());
    m_record = record_of_class<IOAmountInstrClass>(std::move(record));
    m_slots.Adopt(RecordCells());
}

IOInstrClass* AmountInstr::DetachIOInstr() {
    m_slots.Detach(RecordCells());
    return m_record.release();
}

void AmountInstr::SetNumber(std::uint16_t number) {
    Instr::SetNumber(number);
    if (m_record) {
        m_record->m_totalIDs.clear();
    }
    for (const std::unique_ptr<AmountCellSlot>& slot : m_slots.Slots()) {
        slot->Cell()->m_totalIDs.clear();
    }
    m_slots.Renumber(RecordCells());
}

int AmountInstr::LastCellIndex() const {
    return m_column ? m_column->ColumnCount() - 1 : 0;
}

int AmountInstr::CellX(int cell) const {
    const IOColumnDefClass* column = m_column ? m_column->Column(cell) : nullptr;
    return column ? column->GetStartingPos() : 0;
}

void AmountInstr::SetColumnInstr(ColumnInstr* column) {
    if (column == m_column) {
        return;
    }
    m_column = column;
    RebuildCells();
}

void AmountInstr::RebuildCells() {
    m_slots.Follow(m_column, RecordCells());
}

void AmountInstr::AddCell(const IOColumnDefClass* /*column*/) {
    m_slots.Add(RecordCells());
}

void AmountInstr::InsertCell(int index, const IOColumnDefClass* /*column*/) {
    m_slots.Insert(index, RecordCells());
}

void AmountInstr::RemoveCell(int index) {
    m_slots.Remove(index, RecordCells());
}

void AmountInstr::TakeCells(IOAmountInstrClass& record) {
    m_slots.Take(record.m_amountCells, RecordCells());
}

void AmountInstr::SetColumnInstr(DesignWindow& window, DesignModel::Lines::iterator line) {
    SetColumnInstr(window.FindGoverningColumn(line));
}

void AmountInstr::SetColumnInstr(DesignWindow& window) {
    SetColumnInstr(window.FindGoverningColumnOfCurrent());
}
