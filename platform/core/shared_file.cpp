#include "platform/core/shared_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/core/file_names.h"
#include "platform/core/io_status.h"

namespace platform {

namespace {

void failWith(int error, const std::string& path) {
    setIoStatus(ioStatusFromErrno(error, path.c_str()));
}

// Whether the descriptor still names the file at `path`: a save that renamed a new file over the
// path while we waited for the lock leaves us holding the old, unlinked one.
bool stillAtPath(int fd, const std::string& path) {
    struct stat byFd {};
    struct stat byPath {};
    if (::fstat(fd, &byFd) != 0 || ::stat(path.c_str(), &byPath) != 0) {
        return false;
    }
    return byFd.st_dev == byPath.st_dev && byFd.st_ino == byPath.st_ino;
}

// Whether the file name in `path` is a safe one; a refused name sets the I/O status to kIoBadName.
bool acceptName(const std::string& path) {
    if (!isSafeFileName(nameOf(path))) {
        setIoStatus(kIoBadName);
        return false;
    }
    return true;
}

// The existing file `path` names (after the case rule); nothing for a refused name as well.
std::optional<std::string> findSafeExisting(const std::string& path) {
    if (!acceptName(path)) {
        return std::nullopt;
    }
    return findExisting(path);
}

} // namespace

std::optional<SharedFile> SharedFile::openLocked(const std::string& path, int flags, int lockKind) {
    if (!acceptName(path)) {
        return std::nullopt;
    }
    // A few tries cover a save that replaces the file between our open and our lock.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
        if (fd < 0) {
            failWith(errno, path);
            return std::nullopt;
        }
        if (::flock(fd, lockKind | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            setIoStatus(ioStatusFromErrno(error, path.c_str()));
            return std::nullopt;
        }
        if (stillAtPath(fd, path)) {
            setIoStatus(kIoOk);
            return SharedFile(fd, path);
        }
        ::close(fd);
    }
    setIoStatus(kIoInUse);
    return std::nullopt;
}

std::optional<SharedFile> SharedFile::openRead(const std::string& path) {
    const std::optional<std::string> found = findSafeExisting(path);
    if (!found) {
        return std::nullopt;
    }
    return openLocked(*found, O_RDONLY, LOCK_SH);
}

std::optional<SharedFile> SharedFile::openWrite(const std::string& path) {
    std::optional<SharedFile> file = openLocked(pathForWriting(path), O_WRONLY | O_CREAT, LOCK_EX);
    if (file && !file->truncate(0)) {
        return std::nullopt;
    }
    return file;
}

std::optional<SharedFile> SharedFile::openUpdate(const std::string& path, bool create) {
    if (!create) {
        const std::optional<std::string> found = findSafeExisting(path);
        if (!found) {
            return std::nullopt;
        }
        return openLocked(*found, O_RDWR, LOCK_EX);
    }
    return openLocked(pathForWriting(path), O_RDWR | O_CREAT, LOCK_EX);
}

SharedFile::SharedFile(SharedFile&& other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path)) {
    other.m_fd = -1;
}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

SharedFile::~SharedFile() {
    close();
}

void SharedFile::close() {
    if (m_fd >= 0) {
        ::close(m_fd); // also releases the lock
        m_fd = -1;
    }
}

std::size_t SharedFile::read(void* buffer, std::size_t size) {
    std::size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < size) {
        const ssize_t n = ::read(m_fd, out + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            failWith(errno, m_path);
            break;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool SharedFile::write(const void* data, std::size_t size) {
    std::size_t done = 0;
    const auto* in = static_cast<const char*>(data);
    while (done < size) {
        const ssize_t n = ::write(m_fd, in + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            failWith(errno, m_path);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> SharedFile::readAll() {
    std::string out;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            failWith(errno, m_path);
            return std::nullopt;
        }
        if (n == 0) {
            return out;
        }
        out.append(chunk, static_cast<std::size_t>(n));
    }
}

std::int64_t SharedFile::size() const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        return -1;
    }
    return st.st_size;
}

std::int64_t SharedFile::position() const {
    return ::lseek(m_fd, 0, SEEK_CUR);
}

bool SharedFile::seek(std::int64_t offset) {
    return ::lseek(m_fd, offset, SEEK_SET) == offset;
}

bool SharedFile::truncate(std::int64_t length) {
    if (::ftruncate(m_fd, length) != 0) {
        failWith(errno, m_path);
        return false;
    }
    return seek(length);
}

bool SharedFile::sync() {
    if (::fsync(m_fd) != 0) {
        failWith(errno, m_path);
        return false;
    }
    return true;
}

bool atomicReplace(const std::string& requested, const std::function<bool(SharedFile&)>& write) {
    if (!acceptName(requested)) {
        return false;
    }
    const std::string path = pathForWriting(requested);
    const std::string folder = folderOf(path);
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    }

    std::string pattern = (folder == "." ? std::string() : folder + "/") + "." + nameOf(path) + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        failWith(errno, path);
        return false;
    }
    const std::string tempPath(temp.data());
    SharedFile file(fd, tempPath);
    bool ok = ::fchmod(fd, mode) == 0;
    ok = ok && write(file) && file.sync();
    file.close();
    if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        failWith(errno, path);
        ok = false;
    }
    if (!ok) {
        const int saved = x_io_status();
        ::unlink(tempPath.c_str());
        setIoStatus(saved == kIoOk ? kIoFailed : saved);
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    setIoStatus(kIoOk);
    return true;
}

bool atomicReplace(const std::string& path, std::string_view bytes) {
    return atomicReplace(path, [&](SharedFile& file) { return file.write(bytes); });
}

} // namespace platform
