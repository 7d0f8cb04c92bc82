#pragma once

#include "engine/instr_class.h"

class IOPageBreakClass;

// Ends the page, printing the footer first when the record asks for it.
class PageBreakClass : public InstrClass {
public:
    void SetIOInstr(IOInstrClass* record) override;
    void Print(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
               Report* report) override;
    void PrintData(Report* report, const StmtDes* design, const GlmDataFile* glm,
                   unsigned short lineNumber) override;

private:
    bool PrintsFooter() const;

    IOPageBreakClass* m_record = nullptr;
};
