/*
 * Ends a page, with or without the footer as its record asks, and describes itself in the design
 * listing; SetIOInstr has to come before Print or PrintData if the record's choice is to count.
 */
#include "engine/page_break_class.h"

#include "engine/listing_lines.h"
#include "engine/report.h"
#include "model/io_page_break_class.h"

namespace {
constexpr unsigned short kPrintFooterAtBreak = 1;
constexpr short kListingIndent = 250;
} // namespace

void PageBreakClass::SetIOInstr(IOInstrClass* record) {
    // A record of another type casts to null, which PrintsFooter takes as a wish for the footer.
    // The pointer is not owned, so the record must outlive its use here.
    m_record = dynamic_cast<IOPageBreakClass*>(record);
}

bool PageBreakClass::PrintsFooter() const {
    // Without a record the break behaves as a new record's: with the footer.
    return m_record == nullptr || m_record->GetPrintFooter() == kPrintFooterAtBreak;
}

void PageBreakClass::Print(StmtDes* /*design*/, const one_stmt_prefix_info* /*info*/,
                           const GeneralPrintInfo* /*job*/, Report* report) {
    report->PageBreak(PrintsFooter());
}

void PageBreakClass::PrintData(Report* report, const StmtDes* /*design*/, const GlmDataFile* /*glm*/,
                               unsigned short lineNumber) {
    print_instruction_title(listing_line_number(lineNumber) + "Page Break Instruction", 0, report);
    print_bool_value("Print the statement footer? ", PrintsFooter() ? 1 : 0, kListingIndent, report);
    report->PrintText("End of Page Break Instruction", 0, 6000, 1);
}
