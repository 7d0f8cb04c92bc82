#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/record_stream.h"
#include "model/zv_exception.h"
#include "platform/core/file_names.h"
#include "platform/core/shared_file.h"

// The save protocol of the shared stores (accumulators, prefix groups, statement groups, designs).
//
// A save first takes the writer's exclusive lock on the file it replaces, so a reader or another
// writer that holds the file makes it fail as "in use". While that lock is held it may compare the
// generation level on disk with the one the caller read, reading through the same descriptor (a
// second open from this process would collide with its own lock). The new contents go to a
// temporary file in the same folder, which is flushed and renamed over the old one; a failure at any
// step leaves the old file as it was.
namespace store_file {

// The folder of a file type ("ZVD", "ZVN", "ZVA", "ZVP") for the current company; empty when the
// company has none (the name then stands alone).
std::string type_folder(std::string_view typeCode);

// folder + '/' + name + '.' + extension, refusing a name that could leave the folder (separators,
// "..", colons, control characters). Nothing for a refused name, with the last I/O status saying so.
std::optional<std::string> path_for_name(std::string_view folder, std::string_view name,
                                         std::string_view extension);

// Why a name is refused as the name of a file with `extension` that a save writes: the rules of
// checkFileName for the name, and room for the temporary file of a save for name + '.' + extension.
platform::NameProblem name_problem(std::string_view name, std::string_view extension);

// Tells the user that a name was refused as the name of a file with `extension`, and why.
void report_refused_name(std::string_view name, std::string_view extension);

// What a save holds on its target: the writer's exclusive lock on the file it replaces, or nothing
// for a file that does not exist yet (which only the rename of the finished temporary file makes,
// so that no reader ever finds it empty and a failed save leaves nothing behind).
struct SaveLock {
    std::optional<platform::SharedFile> file;
    std::string path; // the target, after the case rule
    bool IsNew() const { return !file; }
};

// Takes the writer's lock on `path`; nothing when the file is held elsewhere or cannot be opened (the
// last I/O status tells which: kIoInUse for a file in use). A missing file is not made here.
std::optional<SaveLock> lock_for_save(const std::string& path);

// The generation level stored after the signature of a current-format file, read from the start of
// an open file. Nothing when the file is in the older format, or is empty, truncated or damaged: the
// check treats those as matching, since the save that follows replaces the file whole.
std::optional<std::uint16_t> stored_generation_level(platform::SharedFile& file, std::string_view label);

// The same for a file that is not locked by this save: opened for reading (writers denied). Nothing
// when it cannot be opened as well.
std::optional<std::uint16_t> stored_generation_level_at(const std::string& path, std::string_view label);

// Whether two paths name the same existing file (after the case rule).
bool same_file(const std::string& a, const std::string& b);

enum class ReplaceResult {
    Done,
    WriteFailed,   // the body writer threw; the exception is handed back
    ReplaceFailed, // the body was written, but flushing or renaming it failed
};

struct ReplaceOutcome {
    ReplaceResult result = ReplaceResult::Done;
    std::optional<ZVException> failure; // a ZVException (or one of its kinds) from the body writer
    bool ioException = false;           // the failure was a ZVIOException
    bool memoryException = false;       // the failure was a ZVMemoryException
};

// Writes the new contents of the locked file with `writeBody` into a temporary file and puts it in
// place. Exceptions of the body writer do not escape: they are reported in the outcome.
ReplaceOutcome replace_locked(SaveLock& lock, const std::function<void(RecordStream&)>& writeBody);

// Ends a save that did not replace the file: lets go of the lock.
void abandon(SaveLock& lock);

// What a save of a store with a generation level compares the level it holds with.
enum class LevelBase {
    ReplacedFile, // the file being replaced (a store with one fixed file)
    SourceFile,   // the file the store was read from, which a save under another name does not replace
    None,         // nothing: a store saved as new, whose level starts again at 0
};

// A store with a generation level, as its save sees it. The level is raised by a save and given
// back when the save fails.
struct LevelledStore {
    std::uint16_t& level;
    std::string_view levelLabel;
    LevelBase base = LevelBase::ReplacedFile;
    std::string source; // with LevelBase::SourceFile
    std::function<void(RecordStream&)> writeBody;
};

enum class SaveResult {
    Done,
    InUse,         // the file is held elsewhere
    CannotOpen,    // the file could not be opened or made
    LevelChanged,  // the level on disk is not the one the store holds; nothing was written
    WriteFailed,   // the body writer threw; the exception is handed back
    ReplaceFailed, // the body was written, but flushing or renaming it failed
};

struct SaveOutcome {
    SaveResult result = SaveResult::Done;
    std::string path;                   // the locked file (once the lock was taken)
    std::optional<ZVException> failure; // with WriteFailed: a ZVException from the body writer
    bool ioException = false;           // the failure was a ZVIOException
};

// A store's own status codes for the results of a save.
struct SaveStatusCodes {
    short done;
    short inUse;
    short cannotOpen;
    short levelChanged;
    short replaceFailed;
    short writeFailed;
};

// The store's status code for how a save ended.
short save_status(const SaveOutcome& outcome, const SaveStatusCodes& codes);

// The whole save of a store with a generation level: takes the lock on `path`, refuses when the
// level on disk has moved on, raises the level, writes the body and puts it in place. A save that
// fails leaves the file and the level as they were.
SaveOutcome save_levelled(const std::string& path, LevelledStore store);

// Fault injection for tests: called after the body has been written to the temporary file and
// before it is flushed and renamed. An exception it throws counts as a failure of the body writer
// (a full disk); ending the process there is a crash before the rename. Null removes it. Returns the
// one it replaces.
using AfterBodyHook = std::function<void()>;
AfterBodyHook set_after_body_hook(AfterBodyHook hook);

} // namespace store_file
