#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/column_types.h"
#include "model/font_slot.h"
#include "model/io_horz_total_info.h"
#include "model/option_enums.h"
#include "model/record_io.h"

class GlmDataFile;

// The two heading tokens that column headings may hold as typed: the actual-or-budget word, and the
// start of a month token ("<Month" with a month number 1 to 13 and ">"). The column instruction
// replaces them when it prints.
inline constexpr const char* kHeadingTokenActualBudget = "<Actual/Budget>";
inline constexpr const char* kHeadingTokenMonth = "<Month";

// One column of a Column instruction: what it prints (a GL field, an expression or a horizontal
// total of other columns), its heading, place, symbols and fonts.
class IOColumnDefClass {
public:
    enum ColumnDefTypes : short { GLFieldColumn = 0, ExpressionColumn = 1, HorzTotalColumn = 2 };
    enum PrintSymbolOpts : short {
        NoSymbols = 0,
        FirstLineOnly = 1,
        EveryLine = 2,
        FirstLineAndTotals = 3,
        FirstLineTotalsAndAfterTotal = 4,
        TotalsOnly = 5
    };

    IOColumnDefClass() = default;
    IOColumnDefClass(const IOColumnDefClass& other);
    IOColumnDefClass& operator=(const IOColumnDefClass&) = delete;
    ~IOColumnDefClass();

    short GetColumnDefType() const { return m_type; }
    void SetColumnDefType(short type) { m_type = type; }
    const std::string& GetGLField() const { return m_glField; }
    void SetGLField(const std::string& field) { m_glField = field; }
    const std::string& GetExpressionName() const { return m_expressionName; }
    void SetExpressionName(const std::string& name) { m_expressionName = name; }
    // The expression in the current syntax: an old-syntax expression is converted first.
    std::string GetExpression(const GlmDataFile* glm);
    void SetExpression(const std::string& expression) { m_expression = expression; }
    short GetColumnHeadingJustification() const { return m_headingJustification; }
    void SetColumnHeadingJustification(short justification) { m_headingJustification = justification; }
    short GetColumnJustification() const { return m_columnJustification; }
    void SetColumnJustification(short justification) { m_columnJustification = justification; }
    short GetPrintSymbolOpt() const { return m_printSymbolOpt; }
    void SetPrintSymbolOpt(short option) { m_printSymbolOpt = option; }
    unsigned short GetStartingPos() const { return m_startingPos; }
    void SetStartingPos(unsigned short position) { m_startingPos = position; }
    unsigned short GetWidth() const { return m_width; }
    void SetWidth(unsigned short width) { m_width = width; }
    short GetColumnType() const { return m_columnType; }
    void SetColumnType(short type) { m_columnType = type; }
    const std::string& GetPrefixGroup() const { return m_prefixGroup; }
    void SetPrefixGroup(const std::string& group) { m_prefixGroup = group; }
    short GetBudgetType() const { return m_budgetType; }
    void SetBudgetType(short type) { m_budgetType = type; }
    short GetBudgetYearOffset() const { return m_budgetYearOffset; }
    void SetBudgetYearOffset(short offset) { m_budgetYearOffset = offset; }
    short GetCalculationOpt() const { return m_calculationOpt; }
    void SetCalculationOpt(short option) { m_calculationOpt = option; }
    bool GetDrawLine() const { return m_drawLine == 1; }
    void SetDrawLine(bool draw) { m_drawLine = draw ? 1 : 0; }
    IOFontClass* GetHeadingFont() const { return m_headingFont.get(); }
    short GetHeadingFontNum() const;
    void SetHeadingFont(short fontNumber);
    IOFontClass* GetColumnFont() const { return m_columnFont.get(); }
    short GetColumnFontNum() const;
    void SetColumnFont(short fontNumber);
    bool IsExpressionColumn() const { return m_type == ExpressionColumn; }
    bool IsTotalColumn() const { return m_type == HorzTotalColumn; }

    // "(Expr) " and the expression name, "Horizontal Total", or the GL field's description.
    std::string GetPrettyName(const GlmDataFile* glm) const;
    // Heading line n, counted from 1; empty for 0, a negative n or one beyond the last line.
    std::string GetTextLine(short n) const;
    void InsertTextLine(const std::string& line) { m_headingLines.push_back(line); }
    // Brings an old-syntax expression into the current syntax (once).
    void ConvertExpression(const GlmDataFile* glm);
    bool IsNumericColumn() const;
    bool IsFirstLineSymbolOpt() const;

    bool HdgIsBold() const;
    bool HdgIsItalic() const;
    bool HdgIsUnderline() const;
    bool ColIsBold() const;
    bool ColIsItalic() const;
    bool ColIsUnderline() const;
    // True only when both the heading and the column have the attribute.
    bool IsBold() const { return HdgIsBold() && ColIsBold(); }
    bool IsItalic() const { return HdgIsItalic() && ColIsItalic(); }
    bool IsUnderline() const { return HdgIsUnderline() && ColIsUnderline(); }
    void SetHeadingFontChar(ZVFontChar c);
    void UnsetHeadingFontChar(ZVFontChar c);
    void SetColumnFontChar(ZVFontChar c);
    void UnsetColumnFontChar(ZVFontChar c);
    void SetFontChar(ZVFontChar c);
    void UnsetFontChar(ZVFontChar c);

    void TranslateColHeadingJust(std::string& text) const;
    void TranslateColJust(std::string& text) const;
    void TranslatePrintSymbolOpt(std::string& text) const;

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

    FontCharacteristicsClass m_headingCharacteristics;
    FontCharacteristicsClass m_columnCharacteristics;
    std::vector<std::string> m_headingLines;
    std::vector<IOHorzTotalInfo> m_horzTotals;

private:
    bool m_convertExpression = false;
    short m_type = GLFieldColumn;
    std::string m_glField;
    std::string m_expressionName;
    std::string m_expression;
    short m_headingJustification = JustifyLeft;
    short m_columnJustification = JustifyLeft;
    short m_printSymbolOpt = FirstLineTotalsAndAfterTotal;
    unsigned short m_startingPos = 0;
    unsigned short m_width = 0;
    short m_columnType = ColumnUnits;
    std::string m_prefixGroup;
    short m_budgetType = 1;
    short m_budgetYearOffset = 0;
    short m_calculationOpt = kCalculateThenAdd;
    unsigned short m_drawLine = 0;
    std::unique_ptr<IOFontClass> m_headingFont;
    std::unique_ptr<IOFontClass> m_columnFont;
};
