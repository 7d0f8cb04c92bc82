#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/column_def_class.h"
#include "engine/instr_class.h"
#include "platform/print/print_line.h"

class FontCharacteristicsClass;
class IOColumnDefClass;
class IOColumnInstrClass;

// The print object of a Column instruction. When it prints it shows the column headings (with the
// month and actual-or-budget tokens replaced), drops the monthly columns that lie after the
// statement's period, builds the print fields of every column inside one shared print line and
// becomes the design's current Column instruction: the Amount and Total lines below it fill that
// line through its columns until the next Column instruction prints.
class ColumnInstrClass : public InstrClass {
public:
    ColumnInstrClass() = default;
    ~ColumnInstrClass() override;

    void SetIOInstr(IOInstrClass* record) override;
    void Print(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
               Report* report) override;
    void PrintData(Report* report, const StmtDes* design, const GlmDataFile* glm,
                   unsigned short lineNumber) override;

    // Adds a column for a stored column definition (the builder of the print object calls it in the
    // record's order).
    void AddColumn(IOColumnDefClass* record);
    std::vector<std::unique_ptr<ColumnDefClass>>& GetColumns() { return m_columns; }
    IOColumnInstrClass* GetRecord() const { return m_record; }

    // The shared line. GetPrintLine builds a fresh line on every call (the first from the templates,
    // later ones as copies of the previous line, which is freed) and hooks every column up to it;
    // ResetPrintLine refills the line from the templates; ClearPrintLine clears every column.
    _print_line* GetPrintLine();
    void ResetPrintLine();
    void ClearPrintLine(const std::string& zero, const StmtDes* design);

    // Line states of all columns.
    void SetFirstLine();
    void SetFirstLineAfterTotal();
    // Every column is on an ordinary line from now on (nothing changes when the first already is).
    void ClearFirstLine();

    // Fonts of every column's line fields.
    void SetFont(short font);
    void ResetFont();
    void SetFontChars(const FontCharacteristicsClass* characteristics);
    void ResetFontChars();
    short GetDefaultFont() const { return m_defaultFont; }

    // The width of a column's amount field: a Right-justified numeric column leaves room for the
    // abnormal-sign suffix and for a percent or ratio symbol after it.
    short AdjustWidthForSuffixes(const ColumnDefClass& column, short width, StmtDes* design,
                                 Report* report) const;

    // Periods back from the run's (or a prefix's) period-end date to the end of monthly period
    // `month`, for a period number, rollback and year length; a prior-year month goes one year
    // further back.
    static short CalculateMonthOffset(short month, short period, short rollback, bool thirteen,
                                      bool priorYear);

    // The statements of the entity-comparison groups the columns name, each once, in column order.
    const std::vector<const one_stmt_prefix_info*>* GetECPrefixList() const { return m_ecPrefixList.get(); }

private:
    void Scale(Report* report);
    void RemoveFutureMonthlyColumns(StmtDes* design, const one_stmt_prefix_info* info,
                                    const GeneralPrintInfo* job);
    void PrintHeadingLines(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                           Report* report);
    void MakeColumnPrintFields(Report* report, StmtDes* design, const one_stmt_prefix_info* info,
                               const GeneralPrintInfo* job);
    void HookUpAll();
    void SetECPrefixList(const GeneralPrintInfo* job);
    std::string TranslateHeadingText(const std::string& text, const one_stmt_prefix_info* info,
                                     const GeneralPrintInfo* job, const StmtDes* design,
                                     const IOColumnDefClass& column) const;
    std::string BuildMonthText(short month, bool priorYear, const one_stmt_prefix_info* info,
                               const GeneralPrintInfo* job, const StmtDes* design,
                               const IOColumnDefClass& column) const;
    static void GetPedateFromPrefix(const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                                    short month, bool priorYear, short& m, short& d, short& y);

    std::vector<std::unique_ptr<ColumnDefClass>> m_columns;
    std::unique_ptr<std::vector<const one_stmt_prefix_info*>> m_ecPrefixList;
    IOColumnInstrClass* m_record = nullptr;
    platform::print::PrintLinePtr m_printLine;
    short m_defaultFont = 0;
};
