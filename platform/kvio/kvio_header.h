#pragma once
// A header record of an indexed data file: named columns attached to values, read and written as
// a whole.

#include "platform/core/date.h"
#include "platform/core/values.h"
#include "platform/kvio/kvio_status.h"

#include <string>
#include <vector>

class kvioDataFile;

class kvioDataTable {
public:
    virtual ~kvioDataTable() = default;
    virtual int TableID() const { return 0; }
};

class kvioHeader : public kvioDataTable {
public:
    kvioHeader(kvioDataFile& file, short recordNumber) : m_file(&file), m_record(recordNumber) {}
    kvioHeader(const kvioHeader&) = delete;
    kvioHeader& operator=(const kvioHeader&) = delete;

    void AttachColumn(const std::string& name, kvBool* value);
    void AttachColumn(const std::string& name, kvAlpha* value);
    // Reads the attached columns; a column never written keeps its value. 15 when the file is not
    // open, 99 when the store cannot be read.
    kvioStatus::Status Get(bool lock);
    // Writes every attached column. 15 when the file is not open, 99 when the write fails (a file
    // opened to read only).
    kvioStatus::Status Update();
    short RecordNumber() const { return m_record; }

private:
    struct Column {
        std::string name;
        kvBool* flag = nullptr;
        kvAlpha* text = nullptr;
    };
    kvioDataFile* m_file;
    short m_record;
    std::vector<Column> m_columns;
};
