/*
 * Replaces a store file as a whole and reports how that went. save_levelled drives the rest: it
 * locks the target with lock_for_save, compares the caller's generation level with the stored one,
 * raises it, and passes the body writer to replace_locked, which fills a temporary file for the
 * platform layer to put in place. The comparison has to come after the lock, or another writer
 * could change the target in between. Failures travel back as outcome values, which save_status
 * maps to a store's own codes.
 */
#include "model/store_file.h"

#include <new>
#include <utility>

#include "model/record_io.h"
#include "platform/core/company.h"
#include "platform/core/file_names.h"
#include "platform/core/io_status.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"

namespace store_file {

namespace {

AfterBodyHook& after_body_hook() {
    static AfterBodyHook hook;
    return hook;
}

// A ZVException, including its I/O kind for a short read, ends here as "no level", so a damaged
// file does not stop the save that would replace it.
std::optional<std::uint16_t> level_from_stream(RecordStream& stream, std::string_view label) {
    try {
        if (is_4x_file(stream)) {
            return std::nullopt;
        }
        read_signature(stream);
        std::uint16_t level = 0;
        read_short(level, stream, label);
        return level;
    } catch (const ZVException&) {
        return std::nullopt;
    }
}

} // namespace

std::string type_folder(std::string_view typeCode) {
    xc_file_def def;
    def.type_code = std::string(typeCode);
    xc_get_file_control_def(def, false);
    return def.folder;
}

// The rules for the name itself come first, so a name that breaks them is reported for that even
// when it is also too long.
platform::NameProblem name_problem(std::string_view name, std::string_view extension) {
    const platform::NameProblem problem = platform::checkFileName(name);
    if (problem != platform::NameProblem::None) {
        return problem;
    }
    // The 1 is for the dot: a name of 20 characters with a 3-character extension counts as 20 + 1
    // + 3 = 24.
    if (name.size() + 1 + extension.size() > platform::kMaxSavedNameLength) {
        return platform::NameProblem::TooLongToSave;
    }
    return platform::NameProblem::None;
}

std::optional<std::string> path_for_name(std::string_view folder, std::string_view name,
                                         std::string_view extension) {
    if (name_problem(name, extension) != platform::NameProblem::None) {
        platform::setIoStatus(platform::kIoBadName);
        return std::nullopt;
    }
    std::string file(name);
    file += '.';
    file += extension;
    return platform::pathInFolder(folder, file);
}

void report_refused_name(std::string_view name, std::string_view extension) {
    // Runs the check again to find the reason, so it needs the same name and extension that
    // path_for_name refused.
    const std::string why = platform::describeNameProblem(name_problem(name, extension));
    AfxMessageBox(platform::format("The name \"%s\" is not allowed for a file: %s.",
                                   std::string(name).c_str(), why.c_str()),
                  MB_OK);
}

std::optional<SaveLock> lock_for_save(const std::string& path) {
    if (std::optional<platform::SharedFile> existing = platform::SharedFile::openUpdate(path, false)) {
        // Copied out before the file is moved into the lock on the next line.
        std::string locked = existing->path();
        return SaveLock{std::move(existing), std::move(locked)};
    }
    // Only a missing file may go on to be created. For anything else the status is left as it is,
    // because save_levelled reads it to tell a file in use from one that cannot be opened.
    if (x_io_status() != platform::kIoFileNotFound) {
        return std::nullopt;
    }
    // Nothing to lock: the file is made by the rename of the finished temporary file.
    platform::setIoStatus(platform::kIoOk);
    return SaveLock{std::nullopt, platform::pathForWriting(path)};
}

std::optional<std::uint16_t> stored_generation_level(platform::SharedFile& file, std::string_view label) {
    // The descriptor may belong to the lock and stand anywhere, while the signature and level are
    // at the start.
    if (!file.seek(0)) {
        return std::nullopt;
    }
    SharedFileRecordStream stream(file);
    return level_from_stream(stream, label);
}

std::optional<std::uint16_t> stored_generation_level_at(const std::string& path, std::string_view label) {
    std::optional<platform::SharedFile> file = platform::SharedFile::openRead(path);
    if (!file) {
        return std::nullopt;
    }
    return stored_generation_level(*file, label);
}

bool same_file(const std::string& a, const std::string& b) {
    // Both files must be found: two missing paths do not count as the same file, even when spelled
    // alike.
    const std::optional<std::string> fa = platform::findExisting(a);
    const std::optional<std::string> fb = platform::findExisting(b);
    return fa && fb && *fa == *fb;
}

ReplaceOutcome replace_locked(SaveLock& lock, const std::function<void(RecordStream&)>& writeBody) {
    ReplaceOutcome outcome;
    // Separates the two failures: it is set once the body and the hook are through, so a failure
    // after that is ReplaceFailed. If the temporary file fails before fill runs, the result is
    // WriteFailed with no exception in the outcome.
    bool bodyWritten = false;
    const auto fill = [&](platform::SharedFile& temp) {
        SharedFileRecordStream stream(temp);
        // The derived kinds must be caught before ZVException, whose handler would take them too.
        // The outcome stores just the base part by value, so the two flags are what preserves the
        // kind.
        try {
            writeBody(stream);
            if (after_body_hook()) {
                after_body_hook()();
            }
        } catch (const ZVIOException& e) {
            outcome.failure = e;
            outcome.ioException = true;
            return false;
        } catch (const ZVMemoryException& e) {
            outcome.failure = e;
            outcome.memoryException = true;
            return false;
        } catch (const ZVException& e) {
            outcome.failure = e;
            return false;
        } catch (...) {
            // An exception of another type leaves failure empty; the caller learns no more than
            // WriteFailed.
            return false;
        }
        bodyWritten = true;
        return true;
    };
    const bool replaced = lock.IsNew() ? platform::atomicCreate(lock.path, fill)
                                       : platform::atomicReplace(lock.file->path(), fill);
    if (replaced) {
        return outcome;
    }
    outcome.result = bodyWritten ? ReplaceResult::ReplaceFailed : ReplaceResult::WriteFailed;
    return outcome;
}

void abandon(SaveLock& lock) {
    if (lock.file) {
        lock.file->close();
    }
}

// The store is passed by value, but its level is a reference, so raising and restoring it here
// changes the caller's own variable.
SaveOutcome save_levelled(const std::string& path, LevelledStore store) {
    SaveOutcome outcome;
    std::optional<SaveLock> lock = lock_for_save(path);
    if (!lock) {
        outcome.result = x_io_status() == platform::kIoInUse ? SaveResult::InUse : SaveResult::CannotOpen;
        return outcome;
    }
    outcome.path = lock->path;
    // Taken before LevelBase::None sets the level to 0, so a failed save as new gives back the
    // earlier level.
    const std::uint16_t oldLevel = store.level;
    if (store.base == LevelBase::None) {
        store.level = 0;
    } else {
        std::optional<std::uint16_t> onDisk;
        // A source other than the target is not locked by this save and is opened separately. If
        // they are the same file, it must be read through the lock's descriptor. A new target with
        // no other source leaves onDisk empty.
        if (store.base == LevelBase::SourceFile && !same_file(store.source, lock->path)) {
            onDisk = stored_generation_level_at(store.source, store.levelLabel);
        } else if (lock->file) {
            onDisk = stored_generation_level(*lock->file, store.levelLabel);
        }
        // An unreadable level counts as a match. With 4 held and 5 on disk the save stops here,
        // and the caller still holds 4.
        if (onDisk && *onDisk != store.level) {
            abandon(*lock);
            outcome.result = SaveResult::LevelChanged;
            return outcome;
        }
    }
    // Raised before the body is written, so a writer that stores the level writes the new one: 4
    // becomes 5, and a store saved as new gets 1. After 65535 the 16-bit value wraps to 0.
    ++store.level;
    const ReplaceOutcome replaced = replace_locked(*lock, store.writeBody);
    if (replaced.result == ReplaceResult::Done) {
        return outcome;
    }
    store.level = oldLevel;
    abandon(*lock);
    outcome.result =
        replaced.result == ReplaceResult::ReplaceFailed ? SaveResult::ReplaceFailed : SaveResult::WriteFailed;
    outcome.failure = replaced.failure;
    outcome.ioException = replaced.ioException;
    return outcome;
}

short save_status(const SaveOutcome& outcome, const SaveStatusCodes& codes) {
    switch (outcome.result) {
    case SaveResult::Done:
        return codes.done;
    case SaveResult::InUse:
        return codes.inUse;
    case SaveResult::CannotOpen:
        return codes.cannotOpen;
    case SaveResult::LevelChanged:
        return codes.levelChanged;
    case SaveResult::ReplaceFailed:
        return codes.replaceFailed;
    case SaveResult::WriteFailed:
        break;
    }
    return codes.writeFailed;
}

AfterBodyHook set_after_body_hook(AfterBodyHook hook) {
    // Handing back the previous hook lets a caller restore it afterwards.
    return std::exchange(after_body_hook(), std::move(hook));
}

} // namespace store_file
