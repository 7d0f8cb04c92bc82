/*
 * Loads and stores one term of a horizontal total as a version, a column index and an add
 * indicator. Read and Write keep the raw indicator, so a value other than 0 or 1 survives a load
 * and save unchanged.
 */
#include "model/io_horz_total_info.h"

#include "model/record_version.h"

#include <cstdint>

namespace {
constexpr std::int32_t kHorzTotalVersion = 1;
}

void IOHorzTotalInfo::Read(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "horizontal total version number");
    read_short(m_column, stream, "horizontal total column index");
    read_short(m_add, stream, "horizontal total add indicator");
}

void IOHorzTotalInfo::Write(RecordStream& stream) const {
    write_long(kHorzTotalVersion, stream, "horizontal total version number");
    write_short(m_column, stream, "horizontal total column index");
    write_short(m_add, stream, "horizontal total add indicator");
}

void IOHorzTotalInfo::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "IOHorzTotalInfo");
    std::int32_t version = 0;
    read_long(version, stream, "horizontal total version number");
    // The old reader refuses a version above 1, whereas Read takes the version and does not look
    // at it.
    if (version_above(version, kHorzTotalVersion)) {
        throw ZVIOException("horizontal total version number");
    }
    read_short(m_column, stream, "horizontal total column index");
    // The old format stored the indicator as a long; only its low half is kept.
    std::int32_t add = 0;
    read_long(add, stream, "horizontal total add indicator");
    // Going through unsigned makes the mask well defined for negative values: -1 becomes 0xFFFF,
    // which subtracts, and 0x00010001 becomes 1, which adds.
    m_add = static_cast<unsigned short>(static_cast<std::uint32_t>(add) & 0xFFFFu);
    read_class_suffix(stream, "IOHorzTotalInfo");
}
