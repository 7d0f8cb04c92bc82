/*
 * Moves record bytes to and from a byte vector, a C stream or a shared-mode file. Failures show up
 * as short counts, zero remaining bytes or a false rewind, which callers must check.
 */
#include "model/record_stream.h"

#include "platform/core/shared_file.h"

#include <algorithm>
#include <cstring>
#include <sys/types.h>

std::size_t MemoryRecordStream::Read(void* data, std::size_t size) {
    // Reads stop at the vector's end and writes grow it, so m_pos never passes m_bytes.size() and
    // this subtraction cannot wrap.
    const std::size_t n = std::min<std::size_t>(size, m_bytes.size() - m_pos);
    if (n > 0) {
        std::memcpy(data, m_bytes.data() + m_pos, n);
    }
    m_pos += n;
    return n;
}

std::size_t MemoryRecordStream::Write(const void* data, std::size_t size) {
    // The capacity counts from the stream's first byte: with capacity 10 and position 8, a write
    // of 5 takes 2.
    const std::size_t room = m_capacity > m_pos ? m_capacity - m_pos : 0;
    const std::size_t n = std::min(size, room);
    if (n == 0) {
        return 0;
    }
    if (m_pos + n > m_bytes.size()) {
        m_bytes.resize(m_pos + n);
    }
    std::memcpy(m_bytes.data() + m_pos, data, n);
    m_pos += n;
    return n;
}

bool MemoryRecordStream::Rewind() {
    m_pos = 0;
    return true;
}

std::size_t FileRecordStream::Read(void* data, std::size_t size) {
    return size == 0 ? 0 : std::fread(data, 1, size, m_file);
}

std::size_t FileRecordStream::Write(const void* data, std::size_t size) {
    return size == 0 ? 0 : std::fwrite(data, 1, size, m_file);
}

std::uint64_t FileRecordStream::Remaining() const {
    const off_t here = ftello(m_file);
    // The size is found by seeking to the end, so the old position must be restored or the next
    // read would find nothing. An unknown position or failed seek counts as nothing left.
    if (here < 0 || fseeko(m_file, 0, SEEK_END) != 0) {
        return 0;
    }
    const off_t end = ftello(m_file);
    fseeko(m_file, here, SEEK_SET);
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

bool FileRecordStream::Rewind() {
    std::clearerr(m_file);
    return std::fseek(m_file, 0, SEEK_SET) == 0;
}

std::size_t SharedFileRecordStream::Read(void* data, std::size_t size) {
    return size == 0 ? 0 : m_file.read(data, size);
}

std::size_t SharedFileRecordStream::Write(const void* data, std::size_t size) {
    return size == 0 || m_file.write(data, size) ? size : 0;
}

std::uint64_t SharedFileRecordStream::Remaining() const {
    const std::int64_t size = m_file.size();
    const std::int64_t here = m_file.position();
    return size >= 0 && here >= 0 && size > here ? static_cast<std::uint64_t>(size - here) : 0;
}

bool SharedFileRecordStream::Rewind() {
    return m_file.seek(0);
}
