/*
 * Loads a statement design from its file and saves it back, in the current format or, for loading
 * only, the old 4x format. ReadStmtDes finds the file, picks the reader and turns exceptions into
 * status codes; WriteStmtDes locks the target and lets Write fill its replacement. Summary data,
 * such as accumulator names and the base account flag, stands ahead of the body in the file. A
 * partial read can therefore stop before the body, and Write has to recompute that data by
 * scanning the instructions first.
 */
#include "model/io_stmt_des.h"

#include <algorithm>
#include <optional>

#include "model/expression_service.h"
#include "model/instruction_records.h"
#include "model/record_io.h"
#include "model/record_stream.h"
#include "model/store_file.h"
#include "platform/core/company.h"
#include "platform/core/io_status.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"

namespace {

// Write stores this version. Read also accepts version 1, which has no column date format.
constexpr std::int32_t kDesignVersion = 2;
constexpr std::int32_t k4xDesignVersion = 1;
constexpr std::uint8_t k4xReference = 2;

void show(const std::string& text) {
    AfxMessageBox(text, MB_OK);
}

// The list readers call this with the kind code stored ahead of each record to get an object to
// read into.
std::unique_ptr<IOInstrClass> make_record(std::uint16_t code) {
    return make_instruction_record(code);
}

// The 4x reader reports its own failures with the conversion message; the caller only learns that
// the design could not be read.
struct ConversionFailed {};

} // namespace

// `name` goes in as a design name and comes out as a full path. When the name is refused it is
// left unchanged, so the caller can still report it.
bool IOStmtDes::BuildStmtDesFilename(std::string& name) {
    const std::optional<std::string> path =
        store_file::path_for_name(store_file::type_folder("ZVD"), name, "ZVD");
    if (!path) {
        return false;
    }
    name = *path;
    return true;
}

bool IOStmtDes::BuildDefaultStmtDesFilename(std::string& name) {
    const std::optional<std::string> path = store_file::path_for_name(kvPath::Miscellaneous(), name, "ZVL");
    if (!path) {
        return false;
    }
    name = *path;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading

void IOStmtDes::Read(RecordStream& stream, bool partial) {
    read_signature(stream);
    std::int32_t version = 0;
    read_long(version, stream, "Design version number");
    read_string(m_description, stream, "design description");
    read_short(m_startingPageNum, stream, "design starting page number");
    read_short(m_entityCompStmt, stream, "entity comparison flag");
    m_options.Read(stream);
    // A version 1 file goes straight from the options to the header, so reading a date format
    // there would shift everything after it. Such designs get the month format.
    if (static_cast<std::uint32_t>(version) >= 2) {
        read_short(m_columnDateFormat, stream, "column date format");
    } else {
        m_columnDateFormat = kColDateMonth;
    }
    read_instruction_list(m_header, stream, "header", make_record);
    read_instruction_list(m_footer, stream, "footer", make_record);
    m_defaultFont.Read(stream);
    // Both name lists are stored alike, as a 16-bit count followed by the names. The names are
    // appended without clearing the lists, so the design should be a fresh one, as in ReadStmtDes.
    for (auto [names, countLabel, nameLabel] :
         {std::tuple{&m_accumNames, "number of accum names", "accum name"},
          std::tuple{&m_prefixGrpNames, "number of prefix group names", "prefix group name"}}) {
        std::uint16_t count = 0;
        read_short(count, stream, countLabel);
        for (std::uint16_t i = 0; i < count; ++i) {
            std::string name;
            read_string(name, stream, nameLabel);
            names->push_back(std::move(name));
        }
    }
    read_short(m_usesBaseAccts, stream, "uses base accounts flag");
    // A partial design has everything up to this point but no body. The m_partial mark makes
    // WriteStmtDes refuse it, as saving would replace the stored instructions with an empty list.
    if (partial) {
        m_partial = true;
        return;
    }
    read_instruction_list(m_body, stream, "instructions", make_record);
    m_partial = false;
    ScanForFullAccounts();
}

void IOStmtDes::ReadBorland(RecordStream& stream, bool partial) {
    // The generation level has no counterpart in the design; it is read just to move the stream on
    // to the reference byte.
    std::uint16_t dropped = 0;
    read_short(dropped, stream, "design file generation level");
    std::uint8_t reference = 0;
    read_byte(reference, stream, "design reference");
    if (reference != k4xReference) {
        throw ZVIOException("design reference");
    }
    read_class_prefix(stream, "IOStmtDes");
    std::int32_t version = 0;
    read_long(version, stream, "design version number");
    // The version must be exactly 1 here, unlike in the nested old records, which refuse just the
    // higher ones.
    if (version != k4xDesignVersion) {
        throw ZVIOException("design version number");
    }
    read_string(m_description, stream, "design description");
    read_short(m_startingPageNum, stream, "design page number");
    read_short(m_entityCompStmt, stream, "design entity comparison flag");
    m_options.ReadBorland(stream);
    m_columnDateFormat = kColDateMonth;
    read_4x_instruction_list(m_header, stream, "design header", make_record);
    read_4x_instruction_list(m_footer, stream, "design footer", make_record);
    m_defaultFont.ReadBorland(stream);
    read_4x_counted_list(m_accumNames, stream, kStringList, "accumulator names");
    read_4x_counted_list(m_prefixGrpNames, stream, kStringList, "prefix group names");
    read_short(m_usesBaseAccts, stream, "design uses base accounts");
    // The partial read ends before the body and the class suffix, so neither is checked, and no
    // expressions are converted because there are no columns yet.
    if (partial) {
        m_partial = true;
        return;
    }
    read_4x_instruction_list(m_body, stream, "design instructions", make_record);
    read_class_suffix(stream, "IOStmtDes");
    m_partial = false;
    ScanForFullAccounts();
    ConvertOldExpressions();
}

// Column expressions of the old syntax are brought into the current one as soon as the design is
// read, against the company's GL master file, so that no later save can store an old text that no
// longer carries its conversion mark.
void IOStmtDes::ConvertOldExpressions() {
    for (const auto& record : m_body) {
        if (auto* columns = dynamic_cast<IOColumnInstrClass*>(record.get())) {
            for (const auto& column : columns->m_columnDefs) {
                column->ConvertExpression(nullptr);
            }
        }
    }
}

std::unique_ptr<IOStmtDes> IOStmtDes::ReadStmtDes(const std::string& name, bool partial, short* status,
                                                  bool isTemplate) {
    short ignored = kDesOk;
    // `result` always refers to a valid short, so the code below can set a status without testing
    // whether the caller asked for one.
    short& result = status != nullptr ? *status : ignored;
    std::string path = name;
    if (!(isTemplate ? BuildDefaultStmtDesFilename(path) : BuildStmtDesFilename(path))) {
        store_file::report_refused_name(name, isTemplate ? "ZVL" : "ZVD");
        result = kDesCannotOpenForRead;
        return nullptr;
    }
    std::optional<platform::SharedFile> file = platform::SharedFile::openRead(path);
    if (!file) {
        result = kDesCannotOpenForRead;
        return nullptr;
    }
    auto design = std::make_unique<IOStmtDes>();
    design->m_filename = file->path();
    SharedFileRecordStream stream(*file);
    try {
        if (is_4x_file(stream)) {
            try {
                design->ReadBorland(stream, partial);
            } catch (const ZVException& e) {
                show(platform::format("Error converting 4x design file.  Error occurred while reading %s.",
                                      e.why().c_str()));
                // ConversionFailed is unrelated to the exception types caught by name below, so it
                // falls through to the last handler. The user sees the conversion message alone,
                // and the caller gets kDesCannotRead.
                throw ConversionFailed{};
            }
        } else {
            design->Read(stream, partial);
        }
    } catch (const ZVIOException& e) {
        show(platform::format("The design %s could not be read.  An error occurred while reading %s.",
                              file->path().c_str(), e.why().c_str()));
        result = kDesCannotRead;
        return nullptr;
    } catch (const ZVMemoryException& e) {
        show(platform::format("The design %s could not be read.  Memory could not be allocated for %s.",
                              file->path().c_str(), e.why().c_str()));
        result = kDesCannotRead;
        return nullptr;
    } catch (...) {
        result = kDesCannotRead;
        return nullptr;
    }
    file->close();
    result = kDesOk;
    return design;
}

// ---------------------------------------------------------------------------------------------
// Writing

void IOStmtDes::Write(RecordStream& stream) {
    write_signature(stream);
    write_long(kDesignVersion, stream, "design version number");
    write_string(m_description, stream, "design description");
    write_short(m_startingPageNum, stream, "design starting page number");
    write_short(m_entityCompStmt, stream, "entity comparison flag");
    m_options.Write(stream);
    write_short(m_columnDateFormat, stream, "column date format");
    write_instruction_list(m_header, stream, "header");
    write_instruction_list(m_footer, stream, "footer");
    m_defaultFont.Write(stream);
    // The names come before the body in the file, so they have to be collected from the
    // instructions now. This changes the design's own lists, which is why Write is not const.
    ScanForAccumsAndPrefixGrps();
    for (auto [names, countLabel, nameLabel] :
         {std::tuple{&m_accumNames, "number of accum names", "accum name"},
          std::tuple{&m_prefixGrpNames, "number of prefix group names", "prefix group name"}}) {
        // The count is stored in 16 bits: 65535 names fit, while 65536 would be stored as 0 and
        // the reader would take the names for other fields.
        if (names->size() > 0xFFFF) {
            throw ZVIOException(countLabel);
        }
        write_short(static_cast<std::uint16_t>(names->size()), stream, countLabel);
        for (const std::string& name : *names) {
            write_string(name, stream, nameLabel);
        }
    }
    // Like the names, this flag precedes the body and is brought up to date just before it is
    // written.
    ScanForBaseAccts();
    write_short(m_usesBaseAccts, stream, "uses base accounts flag");
    write_instruction_list(m_body, stream, "instructions");
}

short IOStmtDes::WriteStmtDes(const std::string& name, GlmDataFile* glm) {
    // Set before writing starts, because the scans in Write use m_glm to resolve expressions.
    m_glm = glm;
    if (m_partial) {
        return kDesPartial;
    }
    std::string path = name;
    if (!BuildStmtDesFilename(path)) {
        store_file::report_refused_name(name, "ZVD");
        return kDesCannotOpenForWrite;
    }
    // The lock is held from before the first byte is written until the replacement is done or
    // abandoned. The I/O status tells a design that is in use from one that cannot be opened for
    // another reason.
    std::optional<store_file::SaveLock> lock = store_file::lock_for_save(path);
    if (!lock) {
        return x_io_status() == platform::kIoInUse ? kDesInUse : kDesCannotOpenForWrite;
    }
    // When the design is saved under a different path, the old one is dropped here, and m_filename
    // takes the new path only once the replacement has succeeded.
    if (lock->path != m_filename) {
        m_filename.clear();
    }
    const store_file::ReplaceOutcome outcome =
        store_file::replace_locked(*lock, [this](RecordStream& stream) { Write(stream); });
    if (outcome.result == store_file::ReplaceResult::Done) {
        if (m_filename.empty()) {
            m_filename = lock->path;
        }
        return kDesOk;
    }
    // Each outcome other than Done gives up the pending save before its status is returned. A
    // failed replacement returns kDesCannotClose without a message from here; a failed write also
    // names the item that was being written, if that is known.
    store_file::abandon(*lock);
    if (outcome.result == store_file::ReplaceResult::ReplaceFailed) {
        return kDesCannotClose;
    }
    if (outcome.failure) {
        show(platform::format("The design %s could not be written.  An error occurred while writing %s.",
                              lock->path.c_str(), outcome.failure->why().c_str()));
    }
    return kDesCannotWrite;
}

// ---------------------------------------------------------------------------------------------
// What the instructions name

void IOStmtDes::InsertName(std::vector<std::string>& names, const std::string& name) {
    // A list kept from the file need not be in order, so the name is looked for in all of it.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        return;
    }
    // Filling an empty list this way keeps it sorted and free of duplicates: adding "C" to "B",
    // "D" gives "B", "C", "D", and adding "B" again changes nothing.
    names.insert(std::lower_bound(names.begin(), names.end(), name), name);
}

void IOStmtDes::InsertExpressionAccums(const std::string& expression) {
    // Expressions can be taken apart only by the service, so without one no names are added.
    // ScanForAccumsAndPrefixGrps allows for this by keeping the list it has.
    ExpressionService* service = expression_service();
    if (service == nullptr) {
        return;
    }
    for (const std::string& accum : service->AccumulatorNamesUsed(expression, m_glm)) {
        if (!accum.empty()) {
            InsertName(m_accumNames, accum);
        }
    }
}

void IOStmtDes::ScanTextInstr(const IOTextInstrClass& text) {
    for (const auto& chunk : text.m_textChunks) {
        // Only a text field that shows an accumulator can name one; plain text and other fields
        // are passed over.
        if (chunk->GetTextChunkType() != IOTextChunkClass::TextField ||
            chunk->GetTextFieldID() != kAccumulatorTextField) {
            continue;
        }
        if (!chunk->GetAccumName().empty()) {
            InsertName(m_accumNames, chunk->GetAccumName());
        }
        // Prefix groups count only in an entity comparison statement. In other designs a group
        // name left in a chunk is not collected.
        if (IsEntityCompStmt() && !chunk->GetECPrefixGrpName().empty()) {
            InsertName(m_prefixGrpNames, chunk->GetECPrefixGrpName());
        }
    }
}

void IOStmtDes::ScanColumnInstr(IOColumnInstrClass& columns) {
    for (const auto& column : columns.m_columnDefs) {
        if (IsEntityCompStmt() && !column->GetPrefixGroup().empty()) {
            InsertName(m_prefixGrpNames, column->GetPrefixGroup());
        }
        // The column's own prefix group is handled above; an expression can bring in several
        // accumulators at once, so its text goes through the service.
        if (column->IsExpressionColumn()) {
            InsertExpressionAccums(column->GetExpression(m_glm));
        }
    }
}

void IOStmtDes::ScanAmountInstr(const IOAmountInstrClass& amount) {
    for (const auto& cell : amount.m_amountCells) {
        // A cell that does not override the column's field has nothing of its own to add, since
        // the column instruction is scanned separately.
        if (!cell->GetOverrideColumnField()) {
            continue;
        }
        if (cell->IsAccumulatorFieldCell()) {
            if (!cell->GetGenericOverrideField().empty()) {
                InsertName(m_accumNames, cell->GetGenericOverrideField());
            }
        } else if (cell->IsExpressionFieldCell()) {
            InsertExpressionAccums(cell->GetExpression());
        }
    }
}

void IOStmtDes::ScanForAccumsAndPrefixGrps() {
    // Without the expression service, accumulators used only inside expressions could not be found
    // again, so the names read from the file are kept and new ones merged in. Prefix groups do not
    // depend on the service and are rebuilt every time.
    if (expression_service() != nullptr) {
        m_accumNames.clear();
    }
    m_prefixGrpNames.clear();
    for (const auto& record : m_body) {
        if (auto* text = dynamic_cast<IOTextInstrClass*>(record.get())) {
            ScanTextInstr(*text);
        } else if (auto* columns = dynamic_cast<IOColumnInstrClass*>(record.get())) {
            ScanColumnInstr(*columns);
        } else if (auto* amount = dynamic_cast<IOAmountInstrClass*>(record.get())) {
            ScanAmountInstr(*amount);
        }
    }
    // In the header and footer only text instructions are scanned; column and amount instructions
    // are looked for in the body alone.
    for (const InstrList* list : {&m_header, &m_footer}) {
        for (const auto& record : *list) {
            if (auto* text = dynamic_cast<IOTextInstrClass*>(record.get())) {
                ScanTextInstr(*text);
            }
        }
    }
}

void IOStmtDes::ScanForBaseAccts() {
    // The flag is cleared first, so that a design whose last base account range was removed does
    // not keep an old 1. One such range is enough to set it, and the scan ends there.
    m_usesBaseAccts = 0;
    for (const auto& record : m_body) {
        const auto* amount = dynamic_cast<const IOAmountInstrClass*>(record.get());
        if (amount == nullptr) {
            continue;
        }
        for (const auto& range : amount->m_acctRanges) {
            if (range->GetBaseOrFullFlag() == IOAcctRangeClass::BaseAccounts) {
                m_usesBaseAccts = 1;
                return;
            }
        }
    }
}

bool IOStmtDes::ScanForFullAccounts() {
    // The list is built once. Later calls return true without scanning again, so ranges edited
    // after that do not appear in it. A partial design has no body to scan and returns false as
    // long as nothing has been built.
    if (m_partial || m_fullAcctsBuilt) {
        return m_fullAcctsBuilt;
    }
    const auto copyFull = [this](const std::vector<std::unique_ptr<IOAcctRangeClass>>& ranges) {
        for (const auto& range : ranges) {
            if (range->GetBaseOrFullFlag() == IOAcctRangeClass::FullAccounts) {
                // The list owns new range objects with the same bounds, so it does not depend on
                // the instructions staying alive. Equal ranges from different instructions are
                // each added.
                m_fullAcctRanges.push_back(std::make_unique<IOAcctRangeClass>(
                    IOAcctRangeClass::FullAccounts, range->GetFromAcct(), range->GetToAcct()));
            }
        }
    };
    for (const auto& record : m_body) {
        const auto* amount = dynamic_cast<const IOAmountInstrClass*>(record.get());
        if (amount == nullptr) {
            continue;
        }
        copyFull(amount->m_acctRanges);
        for (const auto& cell : amount->m_amountCells) {
            // A cell's own ranges count only while its override is switched on; otherwise they are
            // left out even if present.
            if (cell->GetOverrideAcctRange()) {
                copyFull(cell->m_acctRanges);
            }
        }
    }
    m_fullAcctsBuilt = true;
    return true;
}
