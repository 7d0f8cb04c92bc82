#pragma once

// The last I/O status: what the most recent file operation of the platform found. Callers ask it
// after an open fails, to tell a missing file from one that another process holds.
namespace platform {

enum IoStatus : short {
    kIoOk = 0,
    kIoFolderNotFound = 2,
    kIoFileNotFound = 3,
    kIoInUse = 7,   // another descriptor or process holds the file
    kIoBadName = 9, // the name was refused before any file was touched
    kIoFailed = 99, // any other failure (no permission, a device error, a full disk...)
};

void setIoStatus(short status);

// The status for an errno value of a failed open of `path`: a missing file is told apart from a
// missing folder by looking at the folder.
short ioStatusFromErrno(int error, const char* path);

} // namespace platform

short x_io_status();
