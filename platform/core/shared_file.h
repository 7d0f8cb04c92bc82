#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Binary files shared between processes the way the system's stores expect: readers take a shared
// lock, so several may read at once; writers take an exclusive lock, so a writer excludes readers
// and other writers. Locks never wait: a file that is held gives the in-use status (kIoInUse).
// Locks are per descriptor, so two opens in one process exclude each other as two processes would.
//
// Opening applies the case rule of file_names.h to the last component of the path, and refuses a
// last component that file_names.h would refuse as a name (kIoBadName). Every failure leaves the
// reason in the last I/O status (x_io_status).
namespace platform {

class SharedFile {
public:
    // Opens an existing file for reading, shared.
    static std::optional<SharedFile> openRead(const std::string& path);
    // Opens a file for writing, exclusive, creating it or emptying it. The lock is taken before the
    // file is emptied, so a file that another holds is left as it is. A missing file is made with
    // O_EXCL | O_NOFOLLOW: a link to nowhere makes no file where it points.
    static std::optional<SharedFile> openWrite(const std::string& path);
    // Opens a file for reading and writing, exclusive, without emptying it; `create` makes a
    // missing file. This is the lock a save holds while it checks what is on disk.
    static std::optional<SharedFile> openUpdate(const std::string& path, bool create);

    SharedFile(SharedFile&& other) noexcept;
    SharedFile& operator=(SharedFile&& other) noexcept;
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;
    ~SharedFile();

    // Reads up to `size` bytes; returns how many were read (fewer only at the end of the file or
    // on an error, which sets the last I/O status).
    std::size_t read(void* buffer, std::size_t size);
    // Writes all `size` bytes; false when they could not all be written.
    bool write(const void* data, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // The whole rest of the file from the current position.
    std::optional<std::string> readAll();

    std::int64_t size() const;
    std::int64_t position() const;
    bool seek(std::int64_t offset);
    bool truncate(std::int64_t length);
    // Flushes the file's data to the disk.
    bool sync();
    void close();

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    // The path that was opened, after the case rule.
    const std::string& path() const { return m_path; }

private:
    friend bool atomicReplace(const std::string& path, const std::function<bool(SharedFile&)>& write);
    friend bool atomicCreate(const std::string& path, const std::function<bool(SharedFile&)>& write);
    SharedFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    static std::optional<SharedFile> openLocked(const std::string& path, int flags, int lockKind);

    int m_fd = -1;
    std::string m_path;
};

// Replaces the file at `path` as one step: `write` fills a temporary file in the same folder, which
// is flushed to the disk and then renamed over `path`. When `write` answers false or any step before
// the rename fails, the temporary file is removed and the old file stays whole. The case rule
// applies: an existing file that differs only in case is the one replaced. The new file keeps the
// old file's permissions (0644 for a new file). Returns true when the new file is in place.
bool atomicReplace(const std::string& path, const std::function<bool(SharedFile&)>& write);
bool atomicReplace(const std::string& path, std::string_view bytes);

// Makes the file at `path`, which does not exist yet, as one step: `write` fills a temporary file
// in the same folder, which is flushed and then renamed to `path` only if `path` still names nothing
// (a link to nowhere is replaced, as a rename replaces any link). The file therefore appears
// complete or not at all: a reader never finds it empty. When another save made the file
// meanwhile, nothing is replaced and the status is kIoInUse. Every failure removes the temporary
// file and nothing else. The new file has mode 0644.
bool atomicCreate(const std::string& path, const std::function<bool(SharedFile&)>& write);

} // namespace platform
