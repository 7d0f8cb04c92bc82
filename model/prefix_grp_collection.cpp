/*
 * Loads and saves a whole prefix-group collection and turns every outcome into a status code. A
 * load builds the path, opens the file, lets is_4x_file pick ReadBorland or Read, then remembers
 * the path and sorts the groups. A save passes Write to store_file::save_levelled, and
 * m_internalFilename, set by the load, decides whether the generation level is checked against the
 * source file. Read must take the fields in exactly the order Write puts them, because nothing in
 * the data marks where a field begins.
 */
#include "model/prefix_grp_collection.h"

#include <algorithm>
#include <new>
#include <optional>

#include "model/record_io.h"
#include "model/record_stream.h"
#include "model/store_file.h"
#include "platform/core/io_status.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"

namespace {

// Goes into each file that Write produces, after the generation level; Read takes it back from the
// same place.
constexpr std::int32_t kCollectionVersion = 1;
constexpr const char* kListLabel = "prefix groups";
// Labels travel inside the exceptions and come out in the message box, so they are worded to
// follow "while reading" or "while writing". The read label is also handed to save_levelled.
constexpr const char* kReadLevelLabel = "prefix groups generation level";
constexpr const char* kWriteLevelLabel = "prefix group generation level";

void show(const std::string& text) {
    AfxMessageBox(text, MB_OK);
}

} // namespace

bool PrefixGrpCollection::BuildPrefixGrpFilename(std::string& name) {
    const std::optional<std::string> path =
        store_file::path_for_name(store_file::type_folder("ZVP"), platform::toUpper(name), "ZVP");
    if (!path) {
        return false;
    }
    // The argument changes only after the path is accepted, so a refused name is still intact for
    // the caller.
    name = *path;
    return true;
}

void PrefixGrpCollection::Read(RecordStream& stream) {
    read_signature(stream);
    read_short(m_generationLevel, stream, kReadLevelLabel);
    std::int32_t version = 0;
    read_long(version, stream, "prefix groups version number");
    read_counted_list(m_prefixGrps, stream, kPrefixGrpList, kListLabel);
}

void PrefixGrpCollection::Write(RecordStream& stream) const {
    write_signature(stream);
    write_short(m_generationLevel, stream, kWriteLevelLabel);
    write_long(kCollectionVersion, stream, "prefix groups version number");
    write_counted_list(m_prefixGrps, stream, kPrefixGrpList, kListLabel);
}

// Starts at the generation level because is_4x_file has already consumed the header bytes; this
// layout has neither a signature string nor a collection version to read.
void PrefixGrpCollection::ReadBorland(RecordStream& stream) {
    read_short(m_generationLevel, stream, kReadLevelLabel);
    read_4x_counted_list(m_prefixGrps, stream, kPrefixGrpList, kListLabel);
}

std::unique_ptr<PrefixGrpCollection> PrefixGrpCollection::ReadPrefixGrpCollection(const std::string& name,
                                                                                  StatusType* status) {
    StatusType ignored = kPrefixOk;
    // A null status is redirected to a local, so the code below can set the result without testing
    // the pointer each time.
    StatusType& result = status != nullptr ? *status : ignored;
    // Works on a copy because BuildPrefixGrpFilename overwrites its argument, while the refusal
    // report needs the name as the caller gave it.
    std::string path = name;
    if (!BuildPrefixGrpFilename(path)) {
        store_file::report_refused_name(name, "ZVP");
        result = kPrefixCannotOpen;
        return nullptr;
    }
    std::optional<platform::SharedFile> file = platform::SharedFile::openRead(path);
    if (!file) {
        // Failing to open shows no message here; the caller learns the reason from the status
        // alone. Any I/O status without its own case counts as cannot open.
        switch (x_io_status()) {
        case platform::kIoFolderNotFound:
            result = kPrefixFolderNotFound;
            break;
        case platform::kIoFileNotFound:
            result = kPrefixNoFile;
            break;
        case platform::kIoInUse:
            result = kPrefixInUse;
            break;
        default:
            result = kPrefixCannotOpen;
            break;
        }
        return nullptr;
    }
    std::unique_ptr<PrefixGrpCollection> collection;
    try {
        collection = std::make_unique<PrefixGrpCollection>();
    } catch (const std::bad_alloc&) {
        result = kPrefixCannotOpen;
        return nullptr;
    }
    SharedFileRecordStream stream(*file);
    try {
        // The test must come first: on a match the stream stays just past the header, otherwise it
        // is rewound so that Read finds the signature at the start.
        if (is_4x_file(stream)) {
            collection->ReadBorland(stream);
        } else {
            collection->Read(stream);
        }
    } catch (const ZVIOException& e) {
        show(platform::format("The prefix group file could not be read.  An error occurred while reading %s.",
                              e.why().c_str()));
        result = kPrefixCannotRead;
        return nullptr;
    } catch (const ZVMemoryException& e) {
        show(platform::format(
            "The prefix group file could not be read.  Memory could not be allocated for %s.",
            e.why().c_str()));
        result = kPrefixCannotRead;
        return nullptr;
    } catch (...) {
        // Other exceptions give the same status but no message. In each failure path the partly
        // filled collection is freed by its unique_ptr and never reaches the caller.
        result = kPrefixCannotRead;
        return nullptr;
    }
    // From here on the collection counts as having a source file, which makes a later save compare
    // levels.
    collection->m_internalFilename = file->path();
    file->close();
    // Stable, so groups whose names compare equal keep their order from the file.
    std::stable_sort(collection->m_prefixGrps.begin(), collection->m_prefixGrps.end());
    result = kPrefixOk;
    return collection;
}

short PrefixGrpCollection::WritePrefixGrpCollection(const std::string& name) {
    std::string path = name;
    if (!BuildPrefixGrpFilename(path)) {
        store_file::report_refused_name(name, "ZVP");
        return kPrefixCannotOpenForWrite;
    }
    // Taken before the save, since m_internalFilename may be filled in below and the later test
    // needs the earlier state.
    const bool asNew = m_internalFilename.empty();
    // The level is compared with the file the collection came from, which is the one being
    // replaced unless the caller saves under another name.
    const store_file::SaveOutcome outcome = store_file::save_levelled(
        path, {m_generationLevel, kReadLevelLabel,
               asNew ? store_file::LevelBase::None : store_file::LevelBase::SourceFile, m_internalFilename,
               [this](RecordStream& stream) { Write(stream); }});
    // Only a first save that succeeded sets the path. A collection that was read keeps its source
    // path even when saved under another name.
    if (outcome.result == store_file::SaveResult::Done && asNew) {
        m_internalFilename = outcome.path;
    }
    if (outcome.result == store_file::SaveResult::WriteFailed && outcome.ioException) {
        show(platform::format(
            "The prefix group file could not be written.  An error occurred while writing %s.",
            outcome.failure->why().c_str()));
    }
    // The codes are matched to the save results by position, so their order must not change.
    return store_file::save_status(outcome,
                                   {kPrefixOk, kPrefixInUse, kPrefixCannotOpenForWrite, kPrefixLevelChanged,
                                    kPrefixCannotCloseWritten, kPrefixCannotWrite});
}
