#pragma once

#include "engine/instr_class.h"

class IOBlankInstrClass;

// An empty line, in the report font or in the report font at the record's own point size.
class BlankInstrClass : public InstrClass {
public:
    void SetIOInstr(IOInstrClass* record) override;
    void Print(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
               Report* report) override;
    void PrintData(Report* report, const StmtDes* design, const GlmDataFile* glm,
                   unsigned short lineNumber) override;

protected:
    // One report-font line, whatever the record's point size: header and footer heights count a
    // blank as one line of the report font.
    _print_line* BuildPrintLine(StmtDes* design, const one_stmt_prefix_info* info,
                                const GeneralPrintInfo* job, Report* report) override;

private:
    IOBlankInstrClass* m_record = nullptr;
};
