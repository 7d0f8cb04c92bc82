/*
 * Prints one empty line whose height comes from its font. Print takes the record's point size,
 * scaled for the report; BuildPrintLine makes a plain report-font line; PrintData lists the
 * instruction with its unscaled point size. A null record counts as point size 0, which means the
 * report font.
 */
#include "engine/blank_instr_class.h"

#include <memory>
#include <string>

#include "engine/listing_lines.h"
#include "engine/report.h"
#include "model/io_blank_instr_class.h"
#include "platform/print/print_line.h"
#include "platform/print/xpf_font.h"

namespace {

platform::print::PrintLinePtr empty_line_in(short font) {
    return platform::print::makeLine({{"", font}});
}

} // namespace

void BlankInstrClass::SetIOInstr(IOInstrClass* record) {
    // A record of another type becomes null here, and the blank then prints in the report font.
    m_record = dynamic_cast<IOBlankInstrClass*>(record);
}

void BlankInstrClass::Print(StmtDes* /*design*/, const one_stmt_prefix_info* /*info*/,
                            const GeneralPrintInfo* /*job*/, Report* report) {
    long pointSize = m_record == nullptr ? 0 : m_record->GetFontSize();
    // Scaled here and not in the record: a blank in a header prints on every page.
    if (report->GetScale()) {
        // Cut to whole points: 10 at a factor of 0.75 gives 7. A result of 0 keeps the report
        // font.
        pointSize = static_cast<long>(pointSize * report->GetScaleFactor());
    }
    short font = report->GetFont();
    if (pointSize != 0) {
        std::unique_ptr<xpf_font_spec> spec = xpf_fs_construct(font);
        spec->point_size = static_cast<short>(pointSize);
        font = xpf_fs_font_num(*spec);
    }
    report->PrintLine(empty_line_in(font).get());
}

_print_line* BlankInstrClass::BuildPrintLine(StmtDes* /*design*/, const one_stmt_prefix_info* /*info*/,
                                             const GeneralPrintInfo* /*job*/, Report* report) {
    // Released from its smart pointer, so the caller has to free the line.
    return empty_line_in(report->GetFont()).release();
}

void BlankInstrClass::PrintData(Report* report, const StmtDes* /*design*/, const GlmDataFile* /*glm*/,
                                unsigned short lineNumber) {
    std::string title = listing_line_number(lineNumber) + "Blank Instruction";
    const short pointSize = m_record == nullptr ? 0 : m_record->GetFontSize();
    if (pointSize != 0) {
        title += "  (point size = " + std::to_string(pointSize) + ")";
    }
    print_instruction_title(title, 0, report);
}
