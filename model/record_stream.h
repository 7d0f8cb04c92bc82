#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform {
class SharedFile;
}

// The byte stream under every stored record: a design, statement-group, accumulator or prefix-group
// file, or a buffer in memory. Reads and writes report how many bytes were moved, so the field
// primitives can tell a short read or write; Remaining() lets readers refuse a stored length that
// the stream cannot hold before they allocate for it.
class RecordStream {
public:
    virtual ~RecordStream() = default;

    // Reads up to `size` bytes into `data`; returns how many were read.
    virtual std::size_t Read(void* data, std::size_t size) = 0;
    // Writes up to `size` bytes from `data`; returns how many were taken.
    virtual std::size_t Write(const void* data, std::size_t size) = 0;
    // Bytes between the current position and the end of the stream.
    virtual std::uint64_t Remaining() const = 0;
    // Back to the first byte; false when the stream cannot be positioned.
    virtual bool Rewind() = 0;
};

// A stream over a byte vector: reads from the position, writes over or past the end at the position.
// A write capacity makes every write beyond that many bytes short, as a full disk would.
class MemoryRecordStream : public RecordStream {
public:
    MemoryRecordStream() = default;
    explicit MemoryRecordStream(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    std::size_t Read(void* data, std::size_t size) override;
    std::size_t Write(const void* data, std::size_t size) override;
    std::uint64_t Remaining() const override { return m_bytes.size() - m_pos; }
    bool Rewind() override;

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::size_t Position() const { return m_pos; }
    void SetWriteCapacity(std::size_t capacity) { m_capacity = capacity; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    std::size_t m_capacity = SIZE_MAX;
};

// A stream over an open binary C stream that the file function owns (opened, locked and closed by
// it). The stream is not closed here.
class FileRecordStream : public RecordStream {
public:
    explicit FileRecordStream(std::FILE* file) : m_file(file) {}

    std::size_t Read(void* data, std::size_t size) override;
    std::size_t Write(const void* data, std::size_t size) override;
    std::uint64_t Remaining() const override;
    bool Rewind() override;

private:
    std::FILE* m_file;
};

// A stream over a file opened with the shared-mode file access (readers shared, writers exclusive),
// which the file function owns and closes. A failed write reports that nothing was taken.
class SharedFileRecordStream : public RecordStream {
public:
    explicit SharedFileRecordStream(platform::SharedFile& file) : m_file(file) {}

    std::size_t Read(void* data, std::size_t size) override;
    std::size_t Write(const void* data, std::size_t size) override;
    std::uint64_t Remaining() const override;
    bool Rewind() override;

private:
    platform::SharedFile& m_file;
};
