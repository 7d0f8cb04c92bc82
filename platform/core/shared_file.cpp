#include "platform/core/shared_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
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

// Whether the file name in `path` is one a save can write: a safe name whose temporary file
// ("." + name + ".XXXXXX") still fits in a folder entry.
bool acceptSavedName(const std::string& path) {
    if (!acceptName(path)) {
        return false;
    }
    if (checkSavedFileName(nameOf(path)) != NameProblem::None) {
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

// Opens `path` with `flags`. With O_CREAT, an existing file (or a link to one) is opened as it is;
// a missing one is made with O_EXCL | O_NOFOLLOW, so that a dangling link makes nothing where it
// points.
int openExistingOrNew(const std::string& path, int flags) {
    if ((flags & O_CREAT) == 0) {
        return ::open(path.c_str(), flags | O_CLOEXEC);
    }
    for (;;) {
        const int fd = ::open(path.c_str(), (flags & ~O_CREAT) | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT) {
            return fd;
        }
        const int made = ::open(path.c_str(), flags | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (made >= 0 || errno != EEXIST) {
            return made;
        }
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            errno = ENOENT; // a link to nowhere: nothing to open, nothing to make
            return -1;
        }
        // Another process made the file between the two opens: open it as it is now.
    }
}

// The temporary file a save writes beside `path`: "." + name + ".XXXXXX", made by mkstemp (which
// creates it with O_EXCL, never through a link). Its descriptor and path; -1 on failure.
std::pair<int, std::string> makeTemporary(const std::string& path) {
    const std::string folder = folderOf(path);
    std::string pattern = (folder == "." ? std::string() : folder + "/") + "." + nameOf(path) + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        failWith(errno, path);
    }
    return {fd, std::string(temp.data())};
}

// Gives the temporary file its mode, fills it and flushes it to the disk, then closes it; on
// failure the temporary file is removed again.
bool fillTemporary(SharedFile& file, mode_t mode, const std::function<bool(SharedFile&)>& write) {
    const std::string tempPath = file.path();
    bool ok = ::fchmod(file.descriptor(), mode) == 0;
    ok = ok && write(file) && file.sync();
    file.close();
    if (!ok) {
        const int saved = x_io_status();
        ::unlink(tempPath.c_str());
        setIoStatus(saved == kIoOk ? kIoFailed : saved);
    }
    return ok;
}

// Makes a rename in `folder` durable.
void syncFolder(const std::string& folder) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// Renames `tempPath` to `path` only when `path` names nothing yet. A link to nowhere is replaced,
// as a rename replaces any link. True when the file is in place; otherwise the temporary file is
// removed and the I/O status says why (kIoInUse when another save made the file meanwhile).
bool placeNew(const std::string& tempPath, const std::string& path) {
    int rc = ::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the no-replace rename: a hard link does not replace either.
        rc = ::link(tempPath.c_str(), path.c_str());
        if (rc == 0) {
            ::unlink(tempPath.c_str());
        }
    }
    if (rc != 0 && errno == EEXIST) {
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode) &&
            ::stat(path.c_str(), &entry) != 0) {
            rc = ::rename(tempPath.c_str(), path.c_str());
        } else {
            ::unlink(tempPath.c_str());
            setIoStatus(kIoInUse);
            return false;
        }
    }
    if (rc != 0) {
        failWith(errno, path);
        ::unlink(tempPath.c_str());
        return false;
    }
    return true;
}

} // namespace

std::optional<SharedFile> SharedFile::openLocked(const std::string& path, int flags, int lockKind) {
    if (!acceptName(path)) {
        return std::nullopt;
    }
    // A few tries cover a save that replaces the file between our open and our lock.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = openExistingOrNew(path, flags);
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
    if (!acceptSavedName(requested)) {
        return false;
    }
    const std::string path = pathForWriting(requested);
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    }
    auto [fd, tempPath] = makeTemporary(path);
    if (fd < 0) {
        return false;
    }
    SharedFile file(fd, tempPath);
    if (!fillTemporary(file, mode, write)) {
        return false;
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        failWith(errno, path);
        ::unlink(tempPath.c_str());
        return false;
    }
    syncFolder(folderOf(path));
    setIoStatus(kIoOk);
    return true;
}

bool atomicCreate(const std::string& requested, const std::function<bool(SharedFile&)>& write) {
    if (!acceptSavedName(requested)) {
        return false;
    }
    const std::string path = pathForWriting(requested);
    auto [fd, tempPath] = makeTemporary(path);
    if (fd < 0) {
        return false;
    }
    SharedFile file(fd, tempPath);
    if (!fillTemporary(file, 0644, write) || !placeNew(tempPath, path)) {
        return false;
    }
    syncFolder(folderOf(path));
    setIoStatus(kIoOk);
    return true;
}

bool atomicReplace(const std::string& path, std::string_view bytes) {
    return atomicReplace(path, [&](SharedFile& file) { return file.write(bytes); });
}

} // namespace platform
