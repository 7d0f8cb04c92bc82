/*
 * Stores one design name as a version number and a string, with a class frame around them in the
 * 4x format. Comparisons ignore case, so names differing only in case are equal and neither orders
 * before the other.
 */
#include "model/stmt_des_io_array_item.h"

#include <cstdint>

#include "model/record_io.h"
#include "platform/core/text.h"

namespace {

constexpr std::int32_t kItemVersion = 1;

} // namespace

bool operator==(const StmtDesIOArrayItem& a, const StmtDesIOArrayItem& b) {
    return platform::equalsNoCase(a.m_filename, b.m_filename);
}

bool operator<(const StmtDesIOArrayItem& a, const StmtDesIOArrayItem& b) {
    return platform::compareNoCase(a.m_filename, b.m_filename) < 0;
}

void StmtDesIOArrayItem::Read(RecordStream& stream) {
    std::int32_t version = 0;
    // The version is read to move past its four bytes; its value is not checked here, unlike in
    // ReadBorland.
    read_long(version, stream, "design name version number");
    read_string(m_filename, stream, "design name");
}

void StmtDesIOArrayItem::Write(RecordStream& stream) const {
    write_long(kItemVersion, stream, "design name version number");
    write_string(m_filename, stream, "design name");
}

void StmtDesIOArrayItem::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "StmtDesIOArrayItem");
    std::int32_t version = 0;
    read_long(version, stream, "design name version number");
    // The 4x layout is known for version 1 only, so another number stops the read before the name.
    if (version != kItemVersion) {
        throw ZVIOException("design name version number");
    }
    read_string(m_filename, stream, "design name");
    read_class_suffix(stream, "StmtDesIOArrayItem");
}
