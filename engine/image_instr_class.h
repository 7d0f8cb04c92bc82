#pragma once

#include "engine/instr_class.h"

class IOImageInstrClass;

// A picture: placed by the record's justification, drawn at the record's size, and taking its height
// of vertical room unless it is an underlay.
class ImageInstrClass : public InstrClass {
public:
    void SetIOInstr(IOInstrClass* record) override;
    void Print(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
               Report* report) override;
    void PrintData(Report* report, const StmtDes* design, const GlmDataFile* glm,
                   unsigned short lineNumber) override;
    short GetPrintHeight(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                         Report* report) override;

private:
    // The record's size and positions, scaled by the report's shrink-to-fit factor when it scales.
    // The record itself is never changed, so a picture in a header that prints on every page, or a
    // record printed for a second statement, keeps one size.
    struct Geometry {
        long width = 0;
        long height = 0;
        long centre = 0;
        long start = 0;
    };
    Geometry GetGeometry(const Report* report) const;

    IOImageInstrClass* m_record = nullptr;
};
