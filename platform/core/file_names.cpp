/*
 * Checks names, finds files under the case rule, and lists and deletes them. findExisting is the
 * core: fileExists and deleteFile go through it, while pathForWriting makes the same search
 * without touching the I/O status. The x_dir functions share one process-wide listing: x_dir_open
 * fills it with a sorted snapshot from listFiles, x_dir_next moves through it and x_dir_close
 * empties it. listFiles reports through the last I/O status, which x_dir_open reads back to tell
 * an empty listing from a failed one.
 */
#include "platform/core/file_names.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <fnmatch.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/io_status.h"
#include "platform/core/text.h"

namespace platform {

namespace {

constexpr std::size_t kMaxNameLength = 255;

// stat follows links, so a link to a regular file counts as one. A path that cannot be examined
// gives false.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string join(const std::string& folder, const std::string& name) {
    // Dropping "." lets a bare name survive being split and joined: "a.txt" gives folder "." and
    // name "a.txt", which join to "a.txt" again.
    if (folder == ".") {
        return name;
    }
    if (!folder.empty() && folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

// Entries of `folder` (no "." or "..") that `keep` accepts; false when the folder cannot be read.
template <typename Keep>
bool readFolder(const std::string& folder, Keep keep, std::vector<std::string>& out) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        // Returns at once so that errno still holds opendir's reason, which listFiles turns into a
        // status.
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        if (keep(name)) {
            out.push_back(name);
        }
    }
    ::closedir(dir);
    return true;
}

// Entries of the folder whose names equal `name` ignoring case.
std::vector<std::string> caseVariants(const std::string& folder, const std::string& name) {
    std::vector<std::string> found;
    // The result is ignored on purpose of the callers: a folder that cannot be read gives no
    // variants, the same as a folder without a match.
    readFolder(
        folder, [&](const std::string& entry) { return equalsNoCase(entry, name); }, found);
    return found;
}

} // namespace

NameProblem checkFileName(std::string_view name) {
    if (name.empty()) {
        return NameProblem::Empty;
    }
    if (name == "." || name == "..") {
        return NameProblem::DotName;
    }
    if (name.size() > kMaxNameLength) {
        return NameProblem::TooLong;
    }
    // The first offending character decides the answer: "a:b/c" gives Colon, because the loop
    // stops before it reaches the slash.
    for (char c : name) {
        // Plain char may be signed. Without the cast, bytes from 0x80 up could compare below 0x20,
        // and names with UTF-8 letters would be refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') {
            return NameProblem::Separator;
        }
        if (c == ':') {
            return NameProblem::Colon;
        }
        if (u < 0x20 || u == 0x7F) {
            return NameProblem::ControlCharacter;
        }
    }
    return NameProblem::None;
}

NameProblem checkSavedFileName(std::string_view name) {
    const NameProblem problem = checkFileName(name);
    // The general check goes first, so 248 to 255 bytes give TooLongToSave but 256 bytes give
    // TooLong.
    if (problem == NameProblem::None && name.size() > kMaxSavedNameLength) {
        return NameProblem::TooLongToSave;
    }
    return problem;
}

std::string describeNameProblem(NameProblem problem) {
    switch (problem) {
    case NameProblem::None:
        return "the name is acceptable";
    case NameProblem::Empty:
        return "the name is empty";
    case NameProblem::DotName:
        return "the name is \".\" or \"..\"";
    case NameProblem::Separator:
        return "the name contains a path separator";
    case NameProblem::Colon:
        return "the name contains a colon";
    case NameProblem::ControlCharacter:
        return "the name contains a control character";
    case NameProblem::TooLong:
        return "the name is longer than 255 characters";
    case NameProblem::TooLongToSave:
        return "the name is too long to be saved: with its extension it may have at most " +
               std::to_string(kMaxSavedNameLength) + " characters";
    }
    // Reached only by a value that is none of the enumerators, since each case above returns.
    return "the name is not acceptable";
}

std::optional<std::string> pathInFolder(std::string_view folder, std::string_view name) {
    if (!isSafeFileName(name)) {
        setIoStatus(kIoBadName);
        return std::nullopt;
    }
    const std::string f(folder);
    // An empty folder means the current directory. Passed to join, it would give "/name", a path
    // in the root.
    if (f.empty()) {
        return std::string(name);
    }
    return join(f, std::string(name));
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // "/a.txt" must keep its slash: cutting at position 0 would leave an empty folder instead of
    // the root.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> findExisting(const std::string& path) {
    struct stat st {};
    // The exact name wins without a folder scan, even when other spellings lie beside it. Any kind
    // of entry counts here, folders included.
    if (::stat(path.c_str(), &st) == 0) {
        setIoStatus(kIoOk);
        return path;
    }
    const std::string folder = folderOf(path);
    // Checked before the scan because an unreadable or missing folder would otherwise look like a
    // folder without a match.
    if (!isFolder(folder)) {
        setIoStatus(kIoFolderNotFound);
        return std::nullopt;
    }
    const std::vector<std::string> variants = caseVariants(folder, nameOf(path));
    // With "A.ZVD" and "a.zvd" both present, a request for "A.zvd" finds two variants and fails
    // rather than picking one.
    if (variants.size() != 1) {
        setIoStatus(kIoFileNotFound);
        return std::nullopt;
    }
    setIoStatus(kIoOk);
    return join(folder, variants.front());
}

std::string pathForWriting(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        return path;
    }
    const std::string folder = folderOf(path);
    const std::vector<std::string> variants = caseVariants(folder, nameOf(path));
    // No variant, several variants or an unreadable folder all leave the path as given, so a new
    // file gets the caller's spelling.
    return variants.size() == 1 ? join(folder, variants.front()) : path;
}

bool fileExists(const std::string& path) {
    const std::optional<std::string> found = findExisting(path);
    // findExisting also answers for folders, so the type has to be tested separately.
    return found && isRegularFile(*found);
}

std::vector<std::string> listFiles(const std::string& folder, std::string_view pattern) {
    std::vector<std::string> names;
    const std::string where = folder.empty() ? std::string(".") : folder;
    const std::string glob(pattern);
    const bool ok = readFolder(
        where,
        [&](const std::string& name) {
            // FNM_PERIOD keeps "*" from matching a leading dot, which hides the dot-prefixed
            // temporary files of a save. The pattern is tested first, so only matching names cost
            // a stat call.
            return ::fnmatch(glob.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0 &&
                   isRegularFile(join(where, name));
        },
        names);
    if (!ok) {
        // ENOENT from opendir means the listed folder itself is missing. Passed on unchanged, it
        // would make ioStatusFromErrno look at the parent and answer kIoFileNotFound when that
        // exists; ENOTDIR gives kIoFolderNotFound directly.
        setIoStatus(ioStatusFromErrno(errno == ENOENT ? ENOTDIR : errno, where.c_str()));
        return names;
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = compareNoCase(a, b);
        // Names equal but for case are ordered by their bytes, so the result does not depend on
        // the order in which readdir gives them.
        return c != 0 ? c < 0 : a < b;
    });
    setIoStatus(kIoOk);
    return names;
}

bool deleteFile(const std::string& path) {
    const std::optional<std::string> found = findExisting(path);
    if (!found) {
        return false;
    }
    if (::unlink(found->c_str()) != 0) {
        // A file that vanished after the search arrives here as ENOENT and becomes
        // kIoFileNotFound, provided its folder is still there.
        setIoStatus(ioStatusFromErrno(errno, found->c_str()));
        return false;
    }
    setIoStatus(kIoOk);
    return true;
}

namespace {

// A folder made absolute and resolved, without a trailing separator; nothing when it cannot be.
std::optional<std::filesystem::path> resolvedFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(folder, error);
    if (error) {
        return std::nullopt;
    }
    // weakly_canonical resolves the leading part that exists and keeps the rest, so a folder that
    // does not exist yet can still be compared.
    path = std::filesystem::weakly_canonical(path, error).lexically_normal();
    if (error) {
        return std::nullopt;
    }
    // "/data/" has an empty last component and would not equal "/data"; parent_path removes it.
    // The root has no relative part and stays "/".
    if (!path.has_filename() && path.has_relative_path()) {
        path = path.parent_path();
    }
    return path;
}

} // namespace

bool sameFolder(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) {
        return false;
    }
    const std::optional<std::filesystem::path> first = resolvedFolder(a);
    const std::optional<std::filesystem::path> second = resolvedFolder(b);
    return first && second && *first == *second;
}

} // namespace platform

namespace {

// The one listing x_dir_open starts, as the framework keeps it.
std::mutex g_listingMutex;
// Shared by all threads under the mutex: a new x_dir_open replaces a listing another caller is
// still reading.
std::vector<std::string> g_listing;
std::size_t g_listingNext = 0;

} // namespace

int x_dir_open(const std::string& pattern) {
    const std::size_t slash = pattern.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : pattern.substr(0, slash);
    const std::string glob = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    std::vector<std::string> names = platform::listFiles(folder.empty() ? "/" : folder, glob);
    // Read before another file operation on this thread can replace it. A folder without matches
    // is still a success, and the first x_dir_next then answers 0.
    const bool ok = x_io_status() == platform::kIoOk;
    std::lock_guard lock(g_listingMutex);
    g_listing = ok ? std::move(names) : std::vector<std::string>();
    g_listingNext = 0;
    return ok ? 1 : 0;
}

int x_dir_next(std::string& name, std::size_t maxLength) {
    std::lock_guard lock(g_listingMutex);
    while (g_listingNext < g_listing.size()) {
        // The position moves on before the length is tested, so a name skipped as too long is not
        // offered again to a later call with more room.
        const std::string& candidate = g_listing[g_listingNext++];
        if (candidate.size() <= maxLength) {
            name = candidate;
            return 1;
        }
    }
    return 0;
}

int x_dir_next(char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    std::string name;
    // One byte is kept for the terminator: a buffer of 8 takes names of up to 7 bytes, and longer
    // ones are skipped.
    if (!x_dir_next(name, size - 1)) {
        return 0;
    }
    platform::copyTerminated(name, buffer, size);
    return 1;
}

void x_dir_close() {
    std::lock_guard lock(g_listingMutex);
    g_listing.clear();
    g_listingNext = 0;
}

int x_delete_file(const std::string& path) {
    return platform::deleteFile(path) ? 1 : 0;
}
