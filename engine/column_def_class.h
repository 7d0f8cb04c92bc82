#pragma once

#include <cstdint>
#include <string>

#include "engine/expr_node.h"
#include "platform/print/print_line.h"

class ColumnInstrClass;
class FontCharacteristicsClass;
class GeneralPrintInfo;
class GlmDataFile;
class IOColumnDefClass;
class IOColumnInstrClass;
class Report;
class StmtDes;
struct one_stmt_prefix_info;

// One column of a printing Column instruction: the print fields its amounts fill in the
// instruction's shared print line, and the evaluation tree of an expression column. It refers to its
// stored column without owning it.
//
// A column has up to four fields, each kept as a template (made by MakeColumnField) and as the copy
// of that template inside the shared line (found again by HookUpPrintFields):
//   amount           always;
//   currency         a fixed-position currency symbol at the column's left edge;
//   abnormal suffix  the part of the abnormal-sign mask after the amount;
//   symbol suffix    the percent or ratio symbol after the column.
class ColumnDefClass {
public:
    // The line the next amount goes on, as far as symbols are concerned.
    enum LineState : std::int32_t { kFirstLine = 0, kFirstLineAfterTotal = 1, kOtherLine = 2 };

    explicit ColumnDefClass(IOColumnDefClass* record = nullptr);
    ColumnDefClass(const ColumnDefClass&) = delete;
    ColumnDefClass& operator=(const ColumnDefClass&) = delete;
    ~ColumnDefClass();

    // Puts one amount into the column's line fields. Amount lines pass total false, reverse false and
    // offset 0; total lines pass true, their reverse-symbol flag and their total offset.
    void SetAmount(double amount, bool valid, StmtDes* design, Report* report, bool total, bool reverse,
                   short offset);
    // Prepares the line fields for a new line: numeric columns show the zero string, the fields go
    // back to their places and the amount loses its border.
    void ClearPrintField(const std::string& zero, const StmtDes* design);
    // Builds the column's templates for the report's current font and the design's options.
    void MakeColumnField(Report* report, StmtDes* design, ColumnInstrClass* instr);
    // Inserts the templates into `line` in the order currency, amount, abnormal suffix, symbol suffix.
    void InsertPrintField(_print_line* line) const;
    // Takes the next fields of `line`'s iterator, in the order of InsertPrintField, as the line fields.
    void HookUpPrintFields(_print_line* line);

    short GetDecimalPlaces(const StmtDes* design) const;
    bool IsExpressionColumn() const;
    bool IsTotalColumn() const;
    // An amount-field column or an expression column: the columns that read a statement's amounts
    // (in an entity-comparison design, those of the column's prefix group).
    bool ReadsGroupAmounts() const;
    // Whether the column's GL field is a currency code, and whether its values are numbers (an
    // expression, a horizontal total or a currency field), as the stored column tells.
    bool HasCurrencyField() const;
    bool IsNumeric() const;
    // The amount field in the shared line; null before the line is built.
    _field_desc* GetPrintField() const { return m_amount.line; }
    _field_desc* GetCurrencyField() const { return m_currency.line; }
    _field_desc* GetAbnormalSuffixField() const { return m_abnormalSuffix.line; }
    _field_desc* GetSymbolSuffixField() const { return m_symbolSuffix.line; }

    // Fonts of the four line fields.
    void SetFont(short font);
    // Back to the column's own font, or `defaultFont` when it has none.
    void ResetFont(short defaultFont);
    // The characteristics applied to the amount field's current font, on all four fields.
    void ModifyFontChars(const FontCharacteristicsClass* characteristics);
    // Back to the font the column's fields are made with: its own font, or its characteristics
    // applied to `defaultFont`.
    void ResetFontChars(short defaultFont);

    // Builds the evaluation tree of an expression column and binds the accumulator values it reads.
    void SetUpExpressionTree(const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                             const StmtDes* design);
    ExprNode* GetExpressionTree() const { return m_tree.get(); }

    // The column's settings in the design listing, as one kept-together block; `number` 0 shows none.
    void PrintData(Report* report, const StmtDes* design, const GlmDataFile* glm,
                   const IOColumnInstrClass* columns, unsigned short number) const;

    LineState GetLineState() const { return m_lineState; }
    void SetLineState(LineState state) { m_lineState = state; }
    IOColumnDefClass* GetRecord() const { return m_record; }
    // The font the column's amounts print in: its own, or its characteristics applied to `font`.
    short GetContentsFont(short font) const;
    // Whether the column shows the design's currency, percent or ratio symbol on some line.
    bool MayPrintSymbols(const StmtDes* design) const;

private:
    struct FieldPair {
        platform::print::FieldDescPtr templ;
        _field_desc* line = nullptr;
    };

    bool NeedToPrintSymbols(bool total, bool reverse) const;
    void SetSuffixSymbolField(const std::string& text);
    short GetFieldFormat() const;
    std::string AddSymbol(std::string text, const StmtDes* design);
    std::string AdjustZeroDecimals(const std::string& zero, const StmtDes* design) const;
    void SetAllFonts(short font);

    IOColumnDefClass* m_record = nullptr;
    // The kind of the GL field, asked for every value the column prints: decided once for the field
    // text it was decided for, and again if the stored column's field changes.
    mutable std::string m_kindOfField;
    mutable bool m_kindKnown = false;
    mutable bool m_currencyField = false;
    // The printer of the report the fields were made for, which measures the currency symbol.
    short m_printer = 0;
    LineState m_lineState = kFirstLine;
    ExprNodePtr m_tree;
    FieldPair m_amount;
    FieldPair m_currency;
    FieldPair m_abnormalSuffix;
    FieldPair m_symbolSuffix;
};
