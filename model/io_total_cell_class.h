#pragma once

#include <memory>
#include <vector>

#include "model/io_total_id_class.h"
#include "model/record_io.h"

// One column cell of a Total line, with the totals that this column of the line feeds.
class IOTotalCellClass {
public:
    IOTotalCellClass() = default;
    // Copies the total ids too.
    IOTotalCellClass(const IOTotalCellClass& other);
    IOTotalCellClass& operator=(const IOTotalCellClass&) = delete;
    virtual ~IOTotalCellClass();

    unsigned short GetColumnID() const { return m_columnID; }
    void SetColumnID(unsigned short id) { m_columnID = id; }

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

    std::vector<std::unique_ptr<IOTotalIDClass>> m_totalIDs;

private:
    unsigned short m_columnID = 0;
};
