#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/instr_class.h"
#include "model/process_object_factory.h"

class ColumnInstrClass;
class IOStmtDes;
class IOTotalIDClass;
class StmtGrp;

// A statement design as it prints: one print object per body record of the design, the design
// record itself, and the options in force once a statement group has overridden them. It owns its
// print objects and its design record; the print objects refer to the records of that design.
class StmtDes {
public:
    StmtDes();
    StmtDes(const StmtDes&) = delete;
    StmtDes& operator=(const StmtDes&) = delete;
    virtual ~StmtDes();

    // Building, in body order (the design record's print-time form).
    void AppendInstruction(std::unique_ptr<InstrClass> instr);
    // A print object made by a record's CreateProcessObject; for none, the base object holds the
    // record's place.
    void AppendInstruction(ProcessObjectPtr instr);
    void SetDesign(std::unique_ptr<IOStmtDes> design);

    // Copies the group's overridden options over the design's; `restartPageNumbers` receives the
    // group's restart flag.
    void OverrideOptions(const StmtGrp* group, bool& restartPageNumbers);

    bool IsEntityComparisonStmt() const;
    std::string GetZeroPrintString() const;
    // The abnormal sign mask's text before and after its last '#'.
    const std::string& GetAbnormalMaskPrefix();
    const std::string& GetAbnormalMaskSuffix();
    bool ZeroOptionNeedsSymbol() const;
    // Whether the lines under the current instruction print amounts under the governing columns.
    bool NeedRepeatColHdgs() const;
    bool ReverseSymbolsUnderCurrent() const;
    void FixCellsAfterColumnDelete(int column);
    // Marks, in every Total instruction, the cells that other lines contribute to.
    void PreprocessStatement();
    // Whether a total reference read from the design file names a Total instruction of this body and
    // a cell that Total has; PreprocessStatement passes over any other reference.
    bool ReferencesTotalCell(const IOTotalIDClass& ref) const;

    std::vector<std::unique_ptr<InstrClass>>& GetInstructions() { return m_instructions; }
    IOStmtDes* GetDesign() const { return m_design.get(); }
    ColumnInstrClass* GetCurrentColumn() const { return m_currentColumn; }
    void SetCurrentColumn(ColumnInstrClass* column) { m_currentColumn = column; }
    int GetCurrentInstruction() const { return m_currentInstruction; }
    void SetCurrentInstruction(int index) { m_currentInstruction = index; }

private:
    unsigned short BodyKindAt(std::size_t index) const;

    std::vector<std::unique_ptr<InstrClass>> m_instructions;
    std::unique_ptr<IOStmtDes> m_design;
    ColumnInstrClass* m_currentColumn = nullptr;
    int m_currentInstruction = 0;
    std::optional<std::string> m_abnormalMaskSuffix;
    std::optional<std::string> m_abnormalMaskPrefix;
};
