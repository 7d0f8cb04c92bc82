#pragma once

#include <memory>
#include <vector>

#include "model/io_column_def_class.h"
#include "model/io_instr_class.h"

// The Column instruction: the columns in which the following Amount and Total lines print.
class IOColumnInstrClass : public IOInstrClass {
public:
    IOColumnInstrClass() = default;
    IOColumnInstrClass(const IOColumnInstrClass& other);
    IOColumnInstrClass& operator=(const IOColumnInstrClass&) = delete;
    ~IOColumnInstrClass() override;

    ProcessObjectPtr CreateProcessObject() override;
    unsigned short InstrType() const override { return ColumnInstrType; }
    void Read(RecordStream& stream) override;
    void Write(RecordStream& stream) const override;
    void ReadBorland(RecordStream& stream) override;

    unsigned short GetMaxNumHeadingLines() const { return m_maxNumHeadingLines; }
    void SetMaxNumHeadingLines(unsigned short lines) { m_maxNumHeadingLines = lines; }

    // Repairs the horizontal totals after the column at `index` (0-based) was removed: in every
    // horizontal total from `index` on, terms for the removed column go and terms for the columns
    // after it move down by one.
    void FixHorizontalTotalsAfterDelete(int index);

    // A column's index is its position in this list.
    std::vector<std::unique_ptr<IOColumnDefClass>> m_columnDefs;

private:
    unsigned short m_maxNumHeadingLines = 0;
};
