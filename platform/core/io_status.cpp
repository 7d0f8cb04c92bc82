/*
 * Keeps the last I/O status separately for each thread, so a failure in one does not overwrite
 * what another is about to read, and translates errno values into status codes.
 */
#include "platform/core/io_status.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {

thread_local short t_status = platform::kIoOk;

} // namespace

namespace platform {

void setIoStatus(short status) {
    t_status = status;
}

short ioStatusFromErrno(int error, const char* path) {
    switch (error) {
    case 0:
        return kIoOk;
    case EWOULDBLOCK:
        return kIoInUse;
    case ENOTDIR:
        return kIoFolderNotFound;
    case ENOENT: {
        std::string folder(path ? path : "");
        const std::size_t slash = folder.find_last_of('/');
        // For "/a.txt" one character is kept, giving "/"; an empty string would make stat fail and
        // report a missing folder.
        folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return kIoFolderNotFound;
        }
        return kIoFileNotFound;
    }
    default:
        return kIoFailed;
    }
}

} // namespace platform

short x_io_status() {
    return t_status;
}
