/*
 * Supplies what an instruction kind inherits where it overrides nothing: the record is ignored,
 * printing and listing put out a fixed placeholder, and the height is measured from the line
 * BuildPrintLine returns. A kind that overrides only BuildPrintLine gets its height from here, but
 * Print still shows the placeholder.
 */
#include "engine/instr_class.h"

#include "engine/report.h"
#include "platform/print/print_line.h"

namespace {
constexpr short kPlaceholderWidth = 6000;
constexpr short kPlaceholderFormat = 1;
} // namespace

InstrClass::~InstrClass() = default;

void InstrClass::SetIOInstr(IOInstrClass* /*record*/) {}

void InstrClass::Print(StmtDes* /*design*/, const one_stmt_prefix_info* /*info*/,
                       const GeneralPrintInfo* /*job*/, Report* report) {
    report->PrintText("Instruction", 0, kPlaceholderWidth, kPlaceholderFormat);
}

void InstrClass::PrintData(Report* report, const StmtDes* /*design*/, const GlmDataFile* /*glm*/,
                           unsigned short /*lineNumber*/) {
    report->PrintText("Instruction Data", 0, kPlaceholderWidth, kPlaceholderFormat);
}

short InstrClass::GetPrintHeight(StmtDes* design, const one_stmt_prefix_info* info,
                                 const GeneralPrintInfo* job, Report* report) {
    // The line is built just to be measured; the smart pointer frees it on return.
    const platform::print::PrintLinePtr line(BuildPrintLine(design, info, job, report));
    return line == nullptr ? 0 : report->LineHeight(line.get());
}

_print_line* InstrClass::BuildPrintLine(StmtDes* /*design*/, const one_stmt_prefix_info* /*info*/,
                                        const GeneralPrintInfo* /*job*/, Report* /*report*/) {
    return nullptr;
}
