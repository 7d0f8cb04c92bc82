#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/column_types.h"
#include "model/io_acct_range_class.h"
#include "model/io_total_id_class.h"
#include "model/option_enums.h"
#include "model/record_io.h"

// One column of an Amount line: its own print test, accounts, title or printed value in place of
// the line's and the column's, and the totals that this column of the line feeds.
class IOAmountCellClass {
public:
    enum OverridingTypes : short { GLFieldOverride = 0, ExpressionOverride = 1, AccumulatorOverride = 2 };

    IOAmountCellClass() = default;
    // Copies the account ranges and overrides, but feeds no total: the total ids are not copied.
    IOAmountCellClass(const IOAmountCellClass& other);
    IOAmountCellClass& operator=(const IOAmountCellClass&) = delete;
    virtual ~IOAmountCellClass();

    unsigned short GetColumnID() const { return m_columnID; }
    void SetColumnID(unsigned short id) { m_columnID = id; }
    unsigned short GetOverridePrintTest() const { return m_overridePrintTest; }
    void SetOverridePrintTest(unsigned short flag) { m_overridePrintTest = flag; }
    short GetPrintTest() const { return m_printTest; }
    void SetPrintTest(short test) { m_printTest = test; }
    bool GetOverrideAcctRange() const { return m_overrideAcctRange == 1; }
    void SetOverrideAcctRange(unsigned short flag) { m_overrideAcctRange = flag; }
    bool GetOverrideColumnField() const { return m_overrideColumnField == 1; }
    void SetOverrideColumnField(unsigned short flag) { m_overrideColumnField = flag; }
    short GetOverridingType() const { return m_overridingType; }
    void SetOverridingType(short type) { m_overridingType = type; }
    // The GL field code (GL field override) or the accumulator name (accumulator override).
    const std::string& GetGenericOverrideField() const { return m_genericOverrideField; }
    void SetGenericOverrideField(const std::string& field) { m_genericOverrideField = field; }
    short GetBudgetType() const { return m_budgetType; }
    void SetBudgetType(short type) { m_budgetType = type; }
    short GetBudgetYearOffset() const { return m_budgetYearOffset; }
    void SetBudgetYearOffset(short offset) { m_budgetYearOffset = offset; }
    std::string GetExpressionName() const { return m_expressionName; }
    void SetExpressionName(const std::string& name) { m_expressionName = name; }
    std::string GetExpression() const { return m_expression; }
    void SetExpression(const std::string& expression) { m_expression = expression; }
    short GetCalculationOpt() const { return m_calculationOpt; }
    void SetCalculationOpt(short option) { m_calculationOpt = option; }
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    unsigned short GetIndent() const { return m_indent; }
    void SetIndent(unsigned short indent) { m_indent = indent; }

    bool IsGLFieldFieldCell() const { return m_overridingType == GLFieldOverride; }
    bool IsExpressionFieldCell() const { return m_overridingType == ExpressionOverride; }
    bool IsAccumulatorFieldCell() const { return m_overridingType == AccumulatorOverride; }

    // The given ranges are as many as the cell's and each equals the cell's at the same position.
    bool AcctRangeMatches(const std::vector<std::unique_ptr<IOAcctRangeClass>>& ranges) const;

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

    // The cell's own accounts, used when its account range override is 1.
    std::vector<std::unique_ptr<IOAcctRangeClass>> m_acctRanges;
    std::vector<std::unique_ptr<IOTotalIDClass>> m_totalIDs;

private:
    unsigned short m_columnID = 0;
    unsigned short m_overridePrintTest = 0;
    short m_printTest = AlwaysPrint;
    unsigned short m_overrideAcctRange = 0;
    unsigned short m_overrideColumnField = 0;
    short m_overridingType = GLFieldOverride;
    std::string m_genericOverrideField;
    short m_budgetType = 1;
    short m_budgetYearOffset = 0;
    std::string m_expressionName;
    std::string m_expression;
    short m_calculationOpt = kCalculateThenAdd;
    std::string m_title;
    unsigned short m_indent = 0;
};

// Deep copies of a list of account ranges.
std::vector<std::unique_ptr<IOAcctRangeClass>>
copy_acct_ranges(const std::vector<std::unique_ptr<IOAcctRangeClass>>& ranges);
