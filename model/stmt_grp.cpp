/*
 * Loads and saves statement groups, turning a name into a path in the ZVN folder first. Loading
 * probes the format, fills a new group through Read or ReadBorland, and remembers the file's path;
 * that remembered path later decides whether a save counts as new or is checked against the source
 * file. Stream errors surface as exceptions inside the record methods, and ReadStmtGrp turns them
 * into a status code.
 */
#include "model/stmt_grp.h"

#include <new>
#include <optional>

#include "model/record_io.h"
#include "model/record_stream.h"
#include "model/store_file.h"
#include "platform/core/io_status.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"

namespace {

constexpr std::int32_t kGrpVersion = 1;
constexpr std::uint8_t k4xReference = 2;
constexpr const char* kLevelLabel = "statement group generation level";
constexpr const char* kDesignsLabel = "statement group designs";

void show(const std::string& text) {
    AfxMessageBox(text, MB_OK);
}

} // namespace

bool StmtGrp::BuildStmtGrpFilename(std::string& name) {
    // The name is replaced by the full path only on success; a refused name is left as it was.
    const std::optional<std::string> path =
        store_file::path_for_name(store_file::type_folder("ZVN"), name, "ZVN");
    if (!path) {
        return false;
    }
    name = *path;
    return true;
}

void StmtGrp::Read(RecordStream& stream) {
    read_signature(stream);
    // The generation level comes before the version and the other fields, so Read and Write must
    // keep the same order.
    read_short(m_generationLevel, stream, kLevelLabel);
    std::int32_t version = 0;
    read_long(version, stream, "statement group version number");
    read_string(m_description, stream, "statement group description");
    m_options.Read(stream);
    read_short(m_startingPageNum, stream, "statement group starting page number");
    // Designs are appended, and this list kind keeps those already read when a later one fails, so
    // start from an empty group. If the third name is cut short, the reason becomes "design name
    // statement group designs, design 3".
    read_counted_list(m_designs, stream, kStmtGrpDesignList, kDesignsLabel);
}

void StmtGrp::Write(RecordStream& stream) const {
    write_signature(stream);
    write_short(m_generationLevel, stream, kLevelLabel);
    write_long(kGrpVersion, stream, "Statement group version number");
    write_string(m_description, stream, "statement group description");
    m_options.Write(stream);
    write_short(m_startingPageNum, stream, "statement group starting page number");
    write_counted_list(m_designs, stream, kStmtGrpDesignList, kDesignsLabel);
}

void StmtGrp::ReadBorland(RecordStream& stream) {
    // In the 4x format the level stands outside the object frame, before the reference byte and
    // the class prefix.
    read_short(m_generationLevel, stream, kLevelLabel);
    std::uint8_t reference = 0;
    read_byte(reference, stream, "statement group reference");
    if (reference != k4xReference) {
        throw ZVIOException("statement group reference");
    }
    read_class_prefix(stream, "StmtGrp");
    std::int32_t version = 0;
    read_long(version, stream, "statement group version number");
    if (version != kGrpVersion) {
        throw ZVIOException("statement group version");
    }
    read_string(m_description, stream, "statement group description");
    m_options.ReadBorland(stream);
    read_short(m_startingPageNum, stream, "statement group starting page number");
    read_4x_counted_list(m_designs, stream, kStmtGrpDesignList, kDesignsLabel);
    read_class_suffix(stream, "StmtGrp");
}

std::unique_ptr<StmtGrp> StmtGrp::ReadStmtGrp(const std::string& name, short* status) {
    short ignored = kGrpOk;
    // Binding to a local when the caller passes no status lets every exit below assign without a
    // null test.
    short& result = status != nullptr ? *status : ignored;
    std::string path = name;
    if (!BuildStmtGrpFilename(path)) {
        store_file::report_refused_name(name, "ZVN");
        result = kGrpCannotOpenForRead;
        return nullptr;
    }
    std::optional<platform::SharedFile> file = platform::SharedFile::openRead(path);
    if (!file) {
        result = kGrpCannotOpenForRead;
        return nullptr;
    }
    auto group = std::make_unique<StmtGrp>();
    // The stream only refers to the open file, so the file must outlive it.
    SharedFileRecordStream stream(*file);
    try {
        // The probe leaves the stream past the 4x header or back at the first byte, where Read
        // expects the signature.
        if (is_4x_file(stream)) {
            group->ReadBorland(stream);
        } else {
            group->Read(stream);
        }
    } catch (const ZVIOException& e) {
        show(
            platform::format("The statement group %s could not be read.  An error occurred while reading %s.",
                             file->path().c_str(), e.why().c_str()));
        result = kGrpCannotRead;
        // The partly filled group is destroyed on return, so callers get a complete group or null.
        return nullptr;
    } catch (const ZVMemoryException& e) {
        show(platform::format(
            "The statement group %s could not be read.  Memory could not be allocated for %s.", name.c_str(),
            e.why().c_str()));
        result = kGrpCannotRead;
        return nullptr;
    } catch (...) {
        // Other exceptions also become a read failure, but no message is shown here.
        result = kGrpCannotRead;
        return nullptr;
    }
    // Set only after a complete read; a path here makes WriteStmtGrp compare the level with that
    // file.
    group->m_internalFilename = file->path();
    file->close();
    result = kGrpOk;
    return group;
}

short StmtGrp::WriteStmtGrp(const std::string& name) {
    std::string path = name;
    if (!BuildStmtGrpFilename(path)) {
        store_file::report_refused_name(name, "ZVN");
        return kGrpCannotOpenForWrite;
    }
    // Taken before the save because the name may be filled in below. A group without a source file
    // has no level to compare with.
    const bool asNew = m_internalFilename.empty();
    // The level is compared with the file the group came from, which is the one being replaced
    // unless the caller saves under another name without clearing the internal file name.
    const store_file::SaveOutcome outcome = store_file::save_levelled(
        path, {m_generationLevel, kLevelLabel,
               asNew ? store_file::LevelBase::None : store_file::LevelBase::SourceFile, m_internalFilename,
               [this](RecordStream& stream) { Write(stream); }});
    // Only a new group adopts the saved path. One that already has a source keeps it, even when
    // saved under another name.
    if (outcome.result == store_file::SaveResult::Done && asNew) {
        m_internalFilename = outcome.path;
    }
    // The message needs the reason held in the failure; without one, the caller learns of the
    // error from the status alone.
    if (outcome.result == store_file::SaveResult::WriteFailed && outcome.failure) {
        show(platform::format(
            "The statement group %s could not be written.  An error occurred while writing %s.",
            outcome.path.c_str(), outcome.failure->why().c_str()));
    }
    return store_file::save_status(outcome, {kGrpOk, kGrpInUse, kGrpCannotOpenForWrite, kGrpLevelChanged,
                                             kGrpCannotClose, kGrpCannotWrite});
}
