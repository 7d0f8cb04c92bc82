#pragma once

#include <cstddef>

struct _print_line;
class GeneralPrintInfo;
class GlmDataFile;
class IOInstrClass;
class Report;
class StmtDes;
struct one_stmt_prefix_info;

// Base of the print-time instruction objects, one per stored instruction record of a design. It
// holds no data: each kind binds its own record through SetIOInstr and refers to it without owning
// it (the record belongs to the design record of the StmtDes). The base prints a placeholder text,
// which is what kinds without a print object of their own show.
class InstrClass {
public:
    InstrClass() = default;
    InstrClass(const InstrClass&) = delete;
    InstrClass& operator=(const InstrClass&) = delete;
    virtual ~InstrClass();

    // Binds the stored record; a kind keeps it only when it is of the kind's own record type.
    virtual void SetIOInstr(IOInstrClass* record);
    // Prints the instruction on the report.
    virtual void Print(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                       Report* report);
    // Prints the instruction's settings in the design listing; `lineNumber` 0 shows no number.
    virtual void PrintData(Report* report, const StmtDes* design, const GlmDataFile* glm,
                           unsigned short lineNumber);
    // The height of the line the instruction prints, 0 when it prints none.
    virtual short GetPrintHeight(StmtDes* design, const one_stmt_prefix_info* info,
                                 const GeneralPrintInfo* job, Report* report);

protected:
    // The line the instruction prints, owned by the caller; none in the base.
    virtual _print_line* BuildPrintLine(StmtDes* design, const one_stmt_prefix_info* info,
                                        const GeneralPrintInfo* job, Report* report);
};

// Removes cell `index` of an amount or total line: the print object's cell, then the record's cell it
// refers to (in that order). An index beyond either list leaves that list alone; `recordCells` may
// be null (a line without a record).
template <class PrintCells, class RecordCells>
void erase_line_cell(PrintCells& cells, RecordCells* recordCells, int index) {
    if (index < 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(index);
    if (at < cells.size()) {
        cells.erase(cells.begin() + index);
    }
    if (recordCells != nullptr && at < recordCells->size()) {
        recordCells->erase(recordCells->begin() + index);
    }
}
