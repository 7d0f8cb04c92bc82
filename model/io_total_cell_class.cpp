/*
 * Stores one cell of a Total line as a version, a column id and a counted list of total ids, and
 * restores it from the current or the 4x layout. The fields carry no tags, so Read must take them
 * in exactly the order in which Write puts them. The ids in the list are owned by the cell, and
 * its copy constructor clones them through copy_total_ids.
 */
#include "model/io_total_cell_class.h"

#include <cstdint>

#include "model/record_version.h"

namespace {
constexpr std::int32_t kTotalCellVersion = 1;
}

IOTotalCellClass::IOTotalCellClass(const IOTotalCellClass& other)
    : m_totalIDs(copy_total_ids(other.m_totalIDs)), m_columnID(other.m_columnID) {}

IOTotalCellClass::~IOTotalCellClass() = default;

void IOTotalCellClass::Read(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "total cell version number");
    read_short(m_columnID, stream, "total cell column id");
    read_counted_list(m_totalIDs, stream, kTotalIdList, "total cell total ids");
}

void IOTotalCellClass::Write(RecordStream& stream) const {
    write_long(kTotalCellVersion, stream, "total cell version number");
    write_short(m_columnID, stream, "total cell column id");
    write_counted_list(m_totalIDs, stream, kTotalIdList, "total cell total ids");
}

void IOTotalCellClass::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "IOTotalCellClass");
    std::int32_t version = 0;
    read_long(version, stream, "total cell version number");
    // Tested before any member is assigned, so a refused record leaves the cell as it was.
    if (version_above(version, kTotalCellVersion)) {
        throw ZVIOException("total cell version number");
    }
    read_short(m_columnID, stream, "total cell column id");
    read_4x_counted_list(m_totalIDs, stream, kTotalIdList, "total cell total ids");
    read_class_suffix(stream, "IOTotalCellClass");
}
