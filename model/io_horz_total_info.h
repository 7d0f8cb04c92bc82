#pragma once

#include "model/record_io.h"

// One term of a horizontal total column: another column of the same Column instruction, added or
// subtracted.
class IOHorzTotalInfo {
public:
    IOHorzTotalInfo() = default;

    short GetColumn() const { return m_column; }
    void SetColumn(short column) { m_column = column; }
    // 1 adds the column; any other stored value subtracts it.
    bool GetAdd() const { return m_add == 1; }
    void SetAdd(bool add) { m_add = add ? 1 : 0; }

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

private:
    short m_column = 0;
    unsigned short m_add = 1;
};
