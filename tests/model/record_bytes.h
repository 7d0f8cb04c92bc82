#pragma once

// Helpers for the record tests: stored bytes as a vector, a builder for hand-made older-format
// records, the reason a read or write fails, and the write / read / write round trip.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/record_io.h"
#include "model/record_stream.h"

namespace record_bytes {

using Bytes = std::vector<std::uint8_t>;

// Builds stored bytes field by field, little-endian, as the files hold them.
class Builder {
public:
    Builder& raw(std::initializer_list<std::uint8_t> bytes) {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    Builder& raw(const Bytes& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Builder& i8(std::uint8_t v) { return raw({v}); }
    Builder& i16(std::int32_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        return raw({static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)});
    }
    Builder& i32(std::int64_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        return raw({static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>((u >> 8) & 0xFF),
                    static_cast<std::uint8_t>((u >> 16) & 0xFF), static_cast<std::uint8_t>(u >> 24)});
    }
    Builder& f64(double v) {
        std::uint8_t b[8];
        std::memcpy(b, &v, 8);
        m_bytes.insert(m_bytes.end(), b, b + 8);
        return *this;
    }
    Builder& str(std::string_view s) {
        i32(static_cast<std::int64_t>(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    // The old format's object frame.
    Builder& prefix(std::string_view className) { return i8('[').str(className); }
    Builder& suffix() { return i8(']'); }
    // The old format's base part of an instruction record.
    Builder& base4x() { return i32(1).str("Data"); }
    // An old-format characteristics record.
    Builder& chars4x(std::uint16_t bits) {
        return prefix("FontCharacteristicsClass").i32(1).i16(bits).suffix();
    }

    const Bytes& bytes() const { return m_bytes; }
    operator Bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

template <class Record> Bytes written(const Record& record) {
    MemoryRecordStream stream;
    record.Write(stream);
    return stream.Bytes();
}

// Reads `bytes` into `record` with its current-format reader and expects every byte consumed.
template <class Record> void read_all(Record& record, const Bytes& bytes) {
    MemoryRecordStream stream(bytes);
    record.Read(stream);
    EXPECT_EQ(stream.Remaining(), 0u) << "bytes left after the record";
}

template <class Record> void read_all_4x(Record& record, const Bytes& bytes) {
    MemoryRecordStream stream(bytes);
    record.ReadBorland(stream);
    EXPECT_EQ(stream.Remaining(), 0u) << "bytes left after the record";
}

// The reason of the ZVException that `body` throws, or "<no exception>".
template <class Body> std::string failure(Body&& body) {
    try {
        body();
    } catch (const ZVException& e) {
        return e.why();
    }
    return "<no exception>";
}

// The reason of the exception that reading `bytes` raises, or "" when it reads.
template <class Record, class Read> std::string failure_reason(const Bytes& bytes, Read read) {
    Record record;
    MemoryRecordStream stream(bytes);
    try {
        (record.*read)(stream);
    } catch (const ZVException& e) {
        return e.why();
    }
    return "";
}

// A record written, read back into a new record and written again gives the same bytes.
template <class Record> void expect_round_trip(const Record& record) {
    const Bytes first = written(record);
    Record copy;
    read_all(copy, first);
    EXPECT_EQ(written(copy), first);
}

} // namespace record_bytes
