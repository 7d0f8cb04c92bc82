/*
 * Moves one total id between memory and a record stream, and clones whole lists of them for the
 * classes that own such lists. A record is a version, three 16-bit values and a double, in the
 * same order for reading and writing. The 4x layout holds the same fields but wraps them in a
 * class prefix and suffix.
 */
#include "model/io_total_id_class.h"

#include <cstdint>

#include "model/record_version.h"

namespace {
// Write stamps this number on new records, and ReadBorland takes it as the highest version it
// accepts.
constexpr std::int32_t kTotalIDVersion = 1;
}

IOTotalIDClass::IOTotalIDClass(unsigned short totalInstructionID, unsigned short totalCellID,
                               unsigned short subtractFlag, double percent)
    : m_totalInstructionID(totalInstructionID), m_totalCellID(totalCellID), m_subtractFlag(subtractFlag),
      m_percent(percent) {}

void IOTotalIDClass::Read(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "total id version number");
    read_short(m_totalInstructionID, stream, "total id instruction id");
    read_short(m_totalCellID, stream, "total id cell id");
    read_short(m_subtractFlag, stream, "total id subtract flag");
    read_double(m_percent, stream, "total id percent");
}

void IOTotalIDClass::Write(RecordStream& stream) const {
    write_long(kTotalIDVersion, stream, "total id version number");
    write_short(m_totalInstructionID, stream, "total id instruction id");
    write_short(m_totalCellID, stream, "total id cell id");
    write_short(m_subtractFlag, stream, "total id subtract flag");
    write_double(m_percent, stream, "total id percent");
}

void IOTotalIDClass::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "IOTotalIDClass");
    std::int32_t version = 0;
    read_long(version, stream, "total id version number");
    // Throws before the first field is read, so the object keeps its old values when the version
    // is refused.
    if (version_above(version, kTotalIDVersion)) {
        throw ZVIOException("total id version number");
    }
    read_short(m_totalInstructionID, stream, "total id instruction id");
    read_short(m_totalCellID, stream, "total id cell id");
    read_short(m_subtractFlag, stream, "total id subtract flag");
    read_double(m_percent, stream, "total id percent");
    read_class_suffix(stream, "IOTotalIDClass");
}

std::vector<std::unique_ptr<IOTotalIDClass>>
copy_total_ids(const std::vector<std::unique_ptr<IOTotalIDClass>>& ids) {
    // The unique_ptr elements can't be copied, so each object is cloned into a new one that the
    // returned list owns. Every pointer in the source must be non-null because it is dereferenced;
    // an empty list gives an empty list.
    std::vector<std::unique_ptr<IOTotalIDClass>> copies;
    copies.reserve(ids.size());
    for (const auto& id : ids) {
        copies.push_back(std::make_unique<IOTotalIDClass>(*id));
    }
    return copies;
}
