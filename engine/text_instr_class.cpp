/*
 * Builds and prints the line of a Text instruction, and writes its entries in the design listing.
 * Print shrinks the stored records if the report is scaled, then has BuildPrintLine walk the
 * elements: an attribute change sets the alignment, position and font, and the run of elements
 * after it goes to AddLikeAlignedPrintFields as one group. That method turns each element into a
 * field, and CalculatePosUsingAlignment places the group from its total width. The alignment and
 * position travel between them in m_currentAlignment and m_currentPosition, so these must be set
 * before a group is added.
 */
#include "engine/text_instr_class.h"

#include <climits>
#include <cstdio>

#include "engine/listing_lines.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "model/io_stmt_des.h"
#include "model/io_text_chunk_class.h"
#include "model/io_text_instr_class.h"
#include "platform/print/print_line.h"
#include "platform/print/printer.h"

using platform::print::FieldDescPtr;
using platform::print::PrintLinePtr;

// The page-number field, which a design may keep off its first page.
inline constexpr unsigned short kPageNumberTextField = 113;

// Both counters belong to the caller and carry on from element to element. A text, an attribute
// change and two more texts are numbered 1, 1, 1 and 2, because the change sets the element
// counter back to 1. An element of invalid type prints an error and leaves both counters as they
// were.
void TextChunkClass::PrintData(Report* report, const StmtDes* design, unsigned short& attribCounter,
                               unsigned short& elementCounter) const {
    if (report == nullptr || m_record == nullptr) {
        return;
    }
    const IOTextChunkClass& chunk = *m_record;
    std::vector<PrintLinePtr> lines;
    switch (chunk.GetTextChunkType()) {
    case IOTextChunkClass::LiteralString:
        lines.push_back(construct_text_only_line(
            std::to_string(elementCounter) + " - Text = \"" + chunk.GetTextString() + "\"", 500, report));
        if (!chunk.IsNormal()) {
            lines.push_back(construct_font_characteristic_line(chunk, 750, report, ""));
        }
        ++elementCounter;
        break;
    case IOTextChunkClass::TextField:
        lines.push_back(construct_text_only_line(
            std::to_string(elementCounter) + " - Text field = " + chunk.TranslateTextField(), 500, report));
        if (chunk.GetTextFieldID() == kAccumulatorTextField) {
            lines.push_back(construct_column_type_line(chunk.GetAccumColumnType(), 750, report));
            if (chunk.GetAccumColumnType() == ColumnUnits) {
                lines.push_back(construct_numeric_line(
                    "Number of decimal places =", chunk.GetUnitsDecimalPlaces(), 750, report));
            }
            if (design != nullptr && design->IsEntityComparisonStmt()) {
                lines.push_back(construct_text_line(
                    "Entity comparison prefix group =", chunk.GetECPrefixGrpName(), 750, report));
            }
        }
        if (!chunk.IsNormal()) {
            lines.push_back(construct_font_characteristic_line(chunk, 750, report, ""));
        }
        lines.push_back(construct_bool_line("Close up space in text field?",
                                            static_cast<short>(chunk.GetCloseUpSpace() != 0), 750, report));
        ++elementCounter;
        break;
    case IOTextChunkClass::AttribChange: {
        std::string text = std::to_string(attribCounter) + " - Alignment = " + chunk.TranslateAlignment();
        // Only these two alignments use the stored position, which is in thousandths of an inch:
        // 1500 is listed as ": 1.500000 inches".
        if (chunk.GetAlignment() == IOTextChunkClass::SpecificPosition ||
            chunk.GetAlignment() == IOTextChunkClass::CenterOnPosition) {
            char inches[64];
            std::snprintf(inches, sizeof inches, ": %f inches", chunk.GetPosition() / 1000.0);
            text += inches;
        }
        lines.push_back(construct_text_only_line(text, 250, report));
        if (chunk.GetFontNum() != 0) {
            lines.push_back(construct_font_line(chunk.GetFontNum(), 750, report, "Font = "));
        }
        ++attribCounter;
        elementCounter = 1;
        break;
    }
    default:
        report->PrintText("Error - This text segment has an invalid type.", 500, 6000, 1);
        return;
    }
    // The block takes bare pointers while `lines` goes on owning the print lines, so `lines` must
    // outlive the PrintVectorBlock call.
    std::vector<_print_line*> raw;
    raw.reserve(lines.size());
    for (const PrintLinePtr& line : lines) {
        raw.push_back(line.get());
    }
    report->PrintVectorBlock(raw);
}

TextInstrClass::~TextInstrClass() = default;

void TextInstrClass::SetIOInstr(IOInstrClass* record) {
    // A record of another kind leaves m_record null.
    m_record = dynamic_cast<IOTextInstrClass*>(record);
}

void TextInstrClass::AddChunk(IOTextChunkClass* record) {
    m_chunks.push_back(std::make_unique<TextChunkClass>(record));
}

void TextInstrClass::Print(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                           Report* report) {
    if (report == nullptr) {
        return;
    }
    // A header or footer line prints on every page; its records shrink once. The print objects are
    // made afresh for every statement, so the scale is always that of the statement printing.
    if (report->GetScale() && !m_scaled) {
        Scale(report);
        m_scaled = true;
    }
    // An instruction without elements prints as a blank line. One that has elements but yields no
    // field, such as a suppressed page number, prints nothing and takes no row.
    if (m_chunks.empty()) {
        report->PrintBlankLine();
        return;
    }
    // BuildPrintLine releases ownership of the line to its caller, and this holder frees it on
    // return.
    const PrintLinePtr line(BuildPrintLine(design, info, job, report));
    if (xpf_pl_field_count(line.get()) > 0) {
        report->PrintLine(line.get());
    }
}

// Changes the stored records themselves, so a second call would shrink them again: with a factor
// of 0.5, position 1000 becomes 500, then 250. The m_scaled flag in Print prevents that.
void TextInstrClass::Scale(Report* report) {
    const float factor = report->GetScaleFactor();
    for (const auto& chunk : m_chunks) {
        IOTextChunkClass* record = chunk->GetRecord();
        if (record == nullptr || !record->IsAttribChange()) {
            continue;
        }
        // Font 0 means that the attribute change names no font, so it stays 0 and the group goes
        // on falling back to the report's font.
        if (record->GetFontNum() != 0) {
            record->SetFont(report->ScaleFont(record->GetFontNum()));
        }
        // A centre-on-position keeps its centre; only a specific position moves.
        if (record->GetAlignment() == IOTextChunkClass::SpecificPosition) {
            record->SetPosition(
                static_cast<unsigned short>(static_cast<float>(record->GetPosition()) * factor));
        }
    }
}

_print_line* TextInstrClass::BuildPrintLine(StmtDes* design, const one_stmt_prefix_info* info,
                                            const GeneralPrintInfo* job, Report* report) {
    PrintLinePtr line(xpf_pl_construct());
    // Every build starts left-justified at 0, so that a line built twice (measured, then printed)
    // comes out the same both times.
    m_currentAlignment = IOTextChunkClass::LeftJustified;
    m_currentPosition = 0;
    if (report == nullptr) {
        return line.release();
    }
    // Holds the font of the latest attribute change. A change with font 0 clears the earlier one,
    // so fonts do not carry over from group to group.
    short attribFont = 0;
    std::size_t index = 0;
    while (index < m_chunks.size()) {
        const IOTextChunkClass* chunk = m_chunks[index]->GetRecord();
        if (chunk == nullptr) {
            ++index;
            continue;
        }
        if (chunk->IsAttribChange()) {
            m_currentAlignment = chunk->GetAlignment();
            attribFont = chunk->GetFontNum();
            // The other alignments leave the old position in place, which does no harm because
            // CalculatePosUsingAlignment reads it for these two only.
            if (m_currentAlignment == IOTextChunkClass::SpecificPosition ||
                m_currentAlignment == IOTextChunkClass::CenterOnPosition) {
                m_currentPosition = chunk->GetPosition();
            }
            ++index;
            continue;
        }
        // The element at `index` is neither null nor an attribute change here, so the call moves
        // past at least one element and the loop must end.
        index = AddLikeAlignedPrintFields(index, attribFont, line.get(), design, info, job, report);
    }
    return line.release();
}

// Works in two passes, because a centred or right-justified group can be placed only when the
// width of all its fields is known. The first pass collects the fields up to the next attribute
// change; the second gives them positions and inserts them.
std::size_t TextInstrClass::AddLikeAlignedPrintFields(std::size_t index, short attribFont, _print_line* line,
                                                      StmtDes* design, const one_stmt_prefix_info* info,
                                                      const GeneralPrintInfo* job, Report* report) const {
    std::vector<FieldDescPtr> fields;
    bool pageNumber = false;
    for (; index < m_chunks.size(); ++index) {
        const IOTextChunkClass* chunk = m_chunks[index]->GetRecord();
        if (chunk == nullptr) {
            continue;
        }
        if (chunk->IsAttribChange()) {
            break;
        }
        std::string text;
        if (chunk->IsString()) {
            text = chunk->GetTextString();
        } else if (chunk->IsTextField()) {
            text = BuildTextFieldUsingID(*chunk, design, info, job, report, pageNumber);
        } else {
            // An element of no known kind prints nothing.
            continue;
        }
        // The element's own characteristics are applied on top of the group's font, or of the
        // report's font when the group has none.
        const short font = chunk->ModifyFont(attribFont != 0 ? attribFont : report->GetFont());
        fields.emplace_back(xpf_fd_construct(text, font, 0, 0, 0, 0));
    }
    if (fields.empty()) {
        return index;
    }
    const IOStmtDes* record = design != nullptr ? design->GetDesign() : nullptr;
    // The whole group is dropped, not just the number, so a literal "Page " beside field 113
    // disappears with it. The returned index still lies past the group, and the groups after it
    // print as usual.
    if (pageNumber && report->FirstPage() && record != nullptr && record->GetPrintPageNumOn1stPg() == 0) {
        return index;
    }
    std::vector<_field_desc*> raw;
    raw.reserve(fields.size());
    for (const FieldDescPtr& field : fields) {
        raw.push_back(field.get());
    }
    const short start = CalculatePosUsingAlignment(raw, report);
    // Only the first field is placed by the alignment. The others are marked as following it and
    // get rising positions: with a start of 300 they receive 301, 302 and so on, whatever their
    // widths.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i == 0) {
            xpf_fd_set_pos(fields[i].get(), start);
            xpf_fd_set_format(fields[i].get(), kFieldLeftAlt, 0);
        } else {
            xpf_fd_set_pos(fields[i].get(), static_cast<short>(start + static_cast<short>(i)));
            xpf_fd_set_format(fields[i].get(), kFieldFollows, 0);
        }
        xpf_pl_insert_field(line, fields[i].get());
    }
    return index;
}

short TextInstrClass::CalculatePosUsingAlignment(const std::vector<_field_desc*>& fields,
                                                 Report* report) const {
    long width = 0;
    for (_field_desc* field : fields) {
        width += report->FieldWidth(field);
    }
    _printer_def def;
    xp_get_def(report->GetPrinterNum(), &def);
    const long lineWidth = def.line_width;
    long start = 0;
    switch (m_currentAlignment) {
    case IOTextChunkClass::CenteredOnPage:
        start = lineWidth / 2 - width / 2;
        break;
    case IOTextChunkClass::RightJustified:
        start = lineWidth - width;
        break;
    case IOTextChunkClass::SpecificPosition:
        start = m_currentPosition;
        break;
    case IOTextChunkClass::CenterOnPosition:
        start = long{m_currentPosition} - width / 2;
        break;
    default:
        start = 0;
        break;
    }
    // A group too wide for its place starts at the left edge: centred on 500 with a width of 1500,
    // it would start at -250 and is moved to 0.
    if (start < 0) {
        start = 0;
    }
    // Stored positions are unsigned and may exceed SHRT_MAX; a plain cast of 40000 would turn
    // negative, so such a start is held at 32767.
    return static_cast<short>(start > SHRT_MAX ? SHRT_MAX : start);
}

void TextInstrClass::PrintData(Report* report, const StmtDes* design, const GlmDataFile* /*glm*/,
                               unsigned short lineNumber) {
    if (report == nullptr) {
        return;
    }
    print_instruction_title(listing_line_number(lineNumber) + "Text Instruction", 0, report);
    // The counters live here so that the numbering runs through the whole instruction.
    unsigned short attribCounter = 1;
    unsigned short elementCounter = 1;
    for (const auto& chunk : m_chunks) {
        chunk->PrintData(report, design, attribCounter, elementCounter);
    }
    report->PrintText("End of Text Instruction", 0, 6000, 1);
}
