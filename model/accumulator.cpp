/*
 * Keeps a named list of account ranges and moves it to and from a record stream. Read and Write
 * handle the same fields in the same order, version, name, description and ranges, so a change to
 * one needs the same change in the other. ReadBorland takes a second layout, with the fields
 * between a class prefix and suffix and the ranges in a 4x list.
 */
#include "model/accumulator.h"

#include <cstdint>

#include "model/record_version.h"
#include "platform/core/text.h"

namespace {

constexpr std::int32_t kAccumulatorVersion = 1;
constexpr const char* kRangesLabel = "accumulator account ranges";

} // namespace

Accumulator::Accumulator(const std::string& name, const std::string& description)
    : m_name(name), m_description(description) {}

// The ranges are held by unique_ptr, so each is copied into a new object that the new accumulator
// owns.
Accumulator::Accumulator(const Accumulator& other)
    : m_name(other.m_name), m_description(other.m_description) {
    m_acctRanges.reserve(other.m_acctRanges.size());
    for (const auto& range : other.m_acctRanges) {
        m_acctRanges.push_back(std::make_unique<IOAccumAcctRangeClass>(*range));
    }
}

// Only the name counts, ignoring case: "Cash" equals "CASH" even when their ranges differ.
bool Accumulator::operator==(const Accumulator& other) const {
    return platform::equalsNoCase(m_name, other.m_name);
}

bool Accumulator::operator<(const Accumulator& other) const {
    return platform::compareNoCase(m_name, other.m_name) < 0;
}

void Accumulator::Read(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "accumulator version number");
    read_string(m_name, stream, "accumulator name");
    read_string(m_description, stream, "accumulator description");
    read_counted_list(m_acctRanges, stream, kAccumRangeList, kRangesLabel);
}

void Accumulator::Write(RecordStream& stream) const {
    write_long(kAccumulatorVersion, stream, "accumulator version number");
    write_string(m_name, stream, "accumulator name");
    write_string(m_description, stream, "accumulator description");
    write_counted_list(m_acctRanges, stream, kAccumRangeList, kRangesLabel);
}

void Accumulator::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "Accumulator");
    std::int32_t version = 0;
    read_long(version, stream, "accumulator version number");
    // Checked before the members are read, so a version above 1 throws with the name, description
    // and ranges unchanged.
    if (version_above(version, kAccumulatorVersion)) {
        throw ZVIOException("accumulator version number");
    }
    read_string(m_name, stream, "accumulator name");
    read_string(m_description, stream, "accumulator description");
    read_4x_counted_list(m_acctRanges, stream, kAccumRangeList, kRangesLabel);
    read_class_suffix(stream, "Accumulator");
}
