/*
 * Loads the company's accumulators when the collection is constructed and saves the whole list
 * back under a generation level. Construction runs FillAccumVector, which builds the path, opens
 * the file, picks Read or ReadBorland by the file's form and sorts the result; the status it
 * returns later decides whether WriteOutAccums may save at all. Read and Write must handle the
 * same fields in the same order. An I/O exception while reading or writing is shown in a message
 * box as well as returned as a status code.
 */
#include "model/accumulator_collection.h"

#include <algorithm>
#include <optional>

#include "model/record_io.h"
#include "model/record_stream.h"
#include "model/store_file.h"
#include "platform/core/io_status.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"

namespace {

constexpr std::int32_t kCollectionVersion = 1;
constexpr const char* kListLabel = "accumulators";
constexpr const char* kLevelLabel = "accumulator collection generation level";

void show(const std::string& text) {
    AfxMessageBox(text, MB_OK);
}

} // namespace

AccumulatorCollection::AccumulatorCollection() {
    // Nothing sets the status again after this, so a collection that failed to load stays barred
    // from saving for its whole life.
    m_constructorStatus = FillAccumVector();
    m_current = 0;
}

void AccumulatorCollection::BuildAccumFilename(std::string& name) {
    const std::string folder = store_file::type_folder("ZVA");
    // A folder that is found replaces whatever the caller passed; without one the caller's text
    // stays as the prefix. The folder "/co/zva" gives "/co/zva/ACCUM.ZVA", and no folder with an
    // empty name gives plain "ACCUM.ZVA".
    if (!folder.empty()) {
        name = folder;
        if (name.back() != '/') {
            name += '/';
        }
    }
    name += kFileName;
}

void AccumulatorCollection::Read(RecordStream& stream) {
    read_signature(stream);
    read_short(m_generationLevel, stream, kLevelLabel);
    std::int32_t version = 0;
    read_long(version, stream, "accumulator collection version number");
    read_counted_list(m_accumulators, stream, kAccumulatorList, kListLabel);
}

void AccumulatorCollection::Write(RecordStream& stream) const {
    write_signature(stream);
    write_short(m_generationLevel, stream, kLevelLabel);
    write_long(kCollectionVersion, stream, "accumulator collection version number");
    write_counted_list(m_accumulators, stream, kAccumulatorList, kListLabel);
}

void AccumulatorCollection::ReadBorland(RecordStream& stream) {
    // The older level is read only to step over it, so m_generationLevel keeps its value, which is
    // 0 when the constructor gets here.
    std::uint16_t dropped = 0;
    read_short(dropped, stream, "accumulator file generation level");
    read_4x_counted_list(m_accumulators, stream, kAccumulatorList, kListLabel);
}

short AccumulatorCollection::FillAccumVector() {
    std::string path;
    BuildAccumFilename(path);
    std::optional<platform::SharedFile> file = platform::SharedFile::openRead(path);
    if (!file) {
        // A missing file is told apart from one that cannot be opened because WriteOutAccums
        // accepts kAccumNoFile, so a first save can go ahead, but refuses the other two codes.
        switch (x_io_status()) {
        case platform::kIoFileNotFound:
            return kAccumNoFile;
        case platform::kIoInUse:
            return kAccumInUse;
        default:
            return kAccumCannotOpenForRead;
        }
    }
    SharedFileRecordStream stream(*file);
    // Declared outside the try block so that the handlers can choose their wording by it; it is
    // still false if the form test itself throws.
    bool old = false;
    try {
        old = is_4x_file(stream);
        if (old) {
            ReadBorland(stream);
        } else {
            Read(stream);
        }
    } catch (const ZVIOException& e) {
        show(platform::format(
            old ? "Error converting 4x accumulator file.  Error occurred while reading %s."
                : "The accumulator file could not be read.  An error occurred while reading %s.",
            e.why().c_str()));
        // A failure part way can leave some accumulators and a level already stored. Dropping both
        // keeps a half-read list from being taken for the file's content.
        m_accumulators.clear();
        m_generationLevel = 0;
        return kAccumCannotRead;
    } catch (const ZVMemoryException& e) {
        show(platform::format(
            old ? "Error converting 4x accumulator file.  Error occurred while reading %s."
                : "The accumulator file could not be read.  Memory could not be allocated for %s.",
            e.why().c_str()));
        m_accumulators.clear();
        m_generationLevel = 0;
        return kAccumCannotRead;
    } catch (...) {
        m_accumulators.clear();
        m_generationLevel = 0;
        return kAccumCannotRead;
    }
    file->close();
    // The sort is stable, so accumulators whose names compare equal keep their file order.
    std::stable_sort(m_accumulators.begin(), m_accumulators.end(),
                     [](const auto& a, const auto& b) { return *a < *b; });
    return kAccumOk;
}

short AccumulatorCollection::MatchingGenerationLevels() const {
    std::string path;
    BuildAccumFilename(path);
    // Having no stored level to compare counts as a match: with 5 held, a stored 5 or no level
    // gives 1, and a stored 6 gives 0.
    const std::optional<std::uint16_t> onDisk = store_file::stored_generation_level_at(path, kLevelLabel);
    return !onDisk || *onDisk == m_generationLevel ? 1 : 0;
}

short AccumulatorCollection::WriteOutAccums() {
    if (m_constructorStatus != kAccumOk && m_constructorStatus != kAccumNoFile) {
        // The file exists but was not read: what is in memory is not what it holds, and writing
        // it would lose the file.
        return kAccumCannotWrite;
    }
    std::string path;
    BuildAccumFilename(path);
    const store_file::SaveOutcome outcome =
        store_file::save_levelled(path, {m_generationLevel,
                                         kLevelLabel,
                                         store_file::LevelBase::ReplacedFile,
                                         {},
                                         [this](RecordStream& stream) { Write(stream); }});
    // The message needs the exception's text, so it is shown only when the failed write carries
    // one; other outcomes are told by the status alone.
    if (outcome.result == store_file::SaveResult::WriteFailed && outcome.ioException) {
        show(platform::format(
            "The accumulator file could not be written.  An error occurred while writing %s.",
            outcome.failure->why().c_str()));
    }
    // The codes are matched to the save results by position, so their order here matters.
    return store_file::save_status(outcome, {kAccumOk, kAccumInUse, kAccumCannotOpenForWrite,
                                             kAccumLevelChanged, kAccumCannotClose, kAccumCannotWrite});
}

std::vector<std::string> accumulator_collection_names(const AccumulatorCollection& accums) {
    std::vector<std::string> names;
    names.reserve(accums.m_accumulators.size());
    for (const auto& accum : accums.m_accumulators) {
        names.push_back(accum->GetAccumName());
    }
    return names;
}
