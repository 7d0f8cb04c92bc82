#pragma once

#include <memory>

#include "editor/instr.h"
#include "model/io_column_instr_class.h"

// The line that defines the columns in which the following amount and total lines print, up to the
// next column line.
class ColumnInstr : public Instr {
public:
    ColumnInstr();
    // Copies the record; the row metrics are measured again.
    ColumnInstr(const ColumnInstr& other);
    ~ColumnInstr() override;

    // The last column's index: the caret stops at each column.
    int LastPosition() override;
    int Kind() const override { return kColumn; }
    std::string TypeWord() const override { return " column"; }
    void SetIOInstr(std::unique_ptr<IOInstrClass> record) override;
    IOInstrClass* GetIOInstr() const override { return m_record.get(); }
    IOInstrClass* DetachIOInstr() override { return m_record.release(); }

    IOColumnInstrClass* Record() const { return m_record.get(); }
    int ColumnCount() const { return m_record ? static_cast<int>(m_record->m_columnDefs.size()) : 0; }
    // The definition of column `index`; none out of range.
    IOColumnDefClass* Column(int index) const;
    // The measured height and ascent of the rows under the columns; 0 until measured.
    int CachedRowHeight() const { return m_rowHeight; }
    int CachedRowAscent() const { return m_rowAscent; }

private:
    std::int32_t m_rowHeight = 0; // pixels, 0 until measured
    std::int32_t m_rowAscent = 0; // pixels, 0 until measured
    std::unique_ptr<IOColumnInstrClass> m_record;
};
