#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Turning names into paths, and the case rules of file names.
//
// Names come from users and from stored files, so every function that turns a name into a path
// refuses one that could leave its folder or that no folder can hold: the empty name, "." and "..",
// separators ('/' and '\'), colons (a drive or stream name), control characters and names longer
// than 255 bytes.
//
// Folders on this system tell upper from lower case; the files the program shares with its users
// should not have to. Opening looks for the exact name first, then for the one entry of the folder
// that matches ignoring case. Creating a name that differs from an existing file only in case writes
// over that file and keeps its spelling.
namespace platform {

enum class NameProblem { None, Empty, DotName, Separator, Colon, ControlCharacter, TooLong, TooLongToSave };

// The longest file name a save can write: its temporary file "." + name + ".XXXXXX" must fit in a
// folder entry of 255 bytes.
inline constexpr std::size_t kMaxSavedNameLength = 255 - 8;

NameProblem checkFileName(std::string_view name);
// checkFileName, and TooLongToSave for a name longer than kMaxSavedNameLength.
NameProblem checkSavedFileName(std::string_view name);
inline bool isSafeFileName(std::string_view name) {
    return checkFileName(name) == NameProblem::None;
}
// A sentence for a message or a log line ("the name contains a path separator").
std::string describeNameProblem(NameProblem problem);

// folder + '/' + name (no second '/' when the folder ends in one) when the name is safe; nothing
// otherwise, with the last I/O status kIoBadName. The case rule is not applied here.
std::optional<std::string> pathInFolder(std::string_view folder, std::string_view name);

// The path of an existing file for `path`: the path itself when it exists, else the one entry of its
// folder whose name matches the last component ignoring case. Nothing when there is none, or more
// than one and none exact; the last I/O status then tells whether the folder or the file is missing.
std::optional<std::string> findExisting(const std::string& path);

// The path to write for `path`: an existing file that differs only in case when there is exactly
// one, else `path` as given.
std::string pathForWriting(const std::string& path);

// Whether a file exists at `path` under the case rule.
bool fileExists(const std::string& path);

// The folder part of a path ("." for a bare name) and its last component.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// Regular files of `folder` whose names match `pattern` ('*' and '?' wildcards) ignoring case,
// sorted ignoring case. A missing folder gives an empty list and the last I/O status.
std::vector<std::string> listFiles(const std::string& folder, std::string_view pattern);

// Deletes the file `path` (case rule applied); true when it was there and is gone.
bool deleteFile(const std::string& path);

// Whether two folders are the same folder: equal once made absolute and resolved (links, "." and
// ".."), letter case included, since folders differing only in case are different folders here.
// False when either cannot be resolved.
bool sameFolder(const std::string& a, const std::string& b);

} // namespace platform

// The framework's directory listing: x_dir_open takes a pattern "folder/*.ZVD" (a pattern without a
// folder lists the current directory) and answers non-zero when the listing could start; each
// x_dir_next answers non-zero while it gives the next matching name; x_dir_close ends the listing.
// Names longer than the caller can take are skipped rather than cut into a different name.
int x_dir_open(const std::string& pattern);
int x_dir_next(std::string& name, std::size_t maxLength = 255);
int x_dir_next(char* buffer, std::size_t size);
void x_dir_close();

// Deletes a file; non-zero on success. A bare name is taken in the current directory.
int x_delete_file(const std::string& path);
