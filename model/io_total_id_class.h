#pragma once

#include <memory>
#include <vector>

#include "model/record_io.h"

// One contribution to a total: the body position of the receiving Total instruction, its cell, add
// or subtract, and a factor.
class IOTotalIDClass {
public:
    IOTotalIDClass() = default;
    IOTotalIDClass(unsigned short totalInstructionID, unsigned short totalCellID, unsigned short subtractFlag,
                   double percent);
    IOTotalIDClass(const IOTotalIDClass&) = default;
    IOTotalIDClass& operator=(const IOTotalIDClass&) = default;
    virtual ~IOTotalIDClass() = default;

    // The 0-based position, in the design body, of the receiving Total instruction.
    unsigned short GetTotalInstructionID() const { return m_totalInstructionID; }
    void SetTotalInstructionID(unsigned short id) { m_totalInstructionID = id; }
    unsigned short GetTotalCellID() const { return m_totalCellID; }
    void SetTotalCellID(unsigned short id) { m_totalCellID = id; }
    unsigned short GetSubtractFromTotalFlag() const { return m_subtractFlag; }
    void SetSubtractFromTotalFlag(unsigned short flag) { m_subtractFlag = flag; }
    double GetPercent() const { return m_percent; }
    void SetPercent(double percent) { m_percent = percent; }

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

private:
    unsigned short m_totalInstructionID = 0;
    unsigned short m_totalCellID = 0;
    unsigned short m_subtractFlag = 0;
    double m_percent = 1.0;
};

// Deep copies of a list of total ids.
std::vector<std::unique_ptr<IOTotalIDClass>>
copy_total_ids(const std::vector<std::unique_ptr<IOTotalIDClass>>& ids);
