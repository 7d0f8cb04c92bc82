#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/expr_node.h"
#include "engine/total_instr_class.h"
#include "gl/accum_value.h"
#include "gl/fiscal_periods.h"

class AccountCursor;
class AmountInstrClass;
class BudgetCursor;
class ColumnDefClass;
class GeneralPrintInfo;
class PrefixPartner;
class Report;
class StmtDes;
struct one_stmt_prefix_info;

class SummarizedFieldClass;
// The fields of one amount line, in column order (a summarized line has none for its text columns).
using SummarizedFieldList = std::vector<std::unique_ptr<SummarizedFieldClass>>;

// What one account brings to the fields of a line: the cursors on the account, the run, the
// statement's prefix row (none for full-account ranges), the several flag (the statement walked has
// more than one prefix row), the design and the statement.
struct AccountContext {
    AccountCursor* account = nullptr;
    BudgetCursor* budget = nullptr;
    const GeneralPrintInfo* job = nullptr;
    const PrefixPartner* row = nullptr;
    bool several = false;
    StmtDes* design = nullptr;
    const one_stmt_prefix_info* info = nullptr;
    // The account's fiscal position when the caller has read it once for all the line's fields;
    // null: each field reads it.
    const PeriodInfo* period = nullptr;
};

// One field of an amount line: it gathers the accounts that reach its column and, when the line
// prints, turns what it gathered into the column's text. The base gathers and shows nothing.
class SummarizedFieldClass {
public:
    SummarizedFieldClass(ColumnDefClass* column, short index) : m_column(column), m_index(index) {}
    SummarizedFieldClass(const SummarizedFieldClass&) = delete;
    SummarizedFieldClass& operator=(const SummarizedFieldClass&) = delete;
    virtual ~SummarizedFieldClass() = default;

    // Puts the field's value into its column; sets *linePrints when the value passes the print test.
    virtual void Print(bool* linePrints, short printTest, StmtDes* design, Report* report,
                       AmountInstrClass* amount, SummarizedFieldList* fields);
    // Prepares the field for the next line.
    virtual void Clear();
    // Takes one account of the line.
    virtual void Accumulate(const AccountContext& context, AmountInstrClass* amount);
    // Horizontal totals print after every other field of their line.
    virtual bool IsHorizontalTotal() const { return false; }

    // The shared print step of amount, expression and horizontal-total fields: rounding (and the
    // carry of "Round and Carry", kept in the first linked Total cell), the print test, the hand-over
    // to the totals and the column's text.
    void PrintValue(bool* linePrints, short printTest, StmtDes* design, Report* report, double value,
                    bool valid, bool credit, bool reverse, ColumnDefClass* column, short columnIndex,
                    const TotalLinkList* lineLinks, const TotalLinkList* cellLinks,
                    const ExprNode* expression);

    ColumnDefClass* GetColumn() const { return m_column; }
    short GetColumnIndex() const { return m_index; }
    bool IsValid() const { return m_valid; }
    bool Passed() const { return m_passed; }
    double GetPrintedValue() const { return m_printedValue; }

protected:
    ColumnDefClass* m_column;
    short m_index;
    bool m_valid = true;
    bool m_passed = false;
    double m_printedValue = 0;
};

// The account title, the owner's account or another text field of an itemized line.
class SummarizedTextClass : public SummarizedFieldClass {
public:
    using SummarizedFieldClass::SummarizedFieldClass;

    void Print(bool* linePrints, short printTest, StmtDes* design, Report* report, AmountInstrClass* amount,
               SummarizedFieldList* fields) override;
    void Clear() override;
    void Accumulate(const AccountContext& context, AmountInstrClass* amount) override;

    const std::optional<std::string>& GetText() const { return m_text; }
    // Fills the text at once (the entity-comparison lines take the base account's title).
    void SetText(const std::string& text) { m_text = text; }

private:
    std::optional<std::string> m_text;
    bool m_replaced = false;
};

// The full account of an itemized line, its parts merged over the line's accounts.
class SummarizedAccountClass : public SummarizedFieldClass {
public:
    using SummarizedFieldClass::SummarizedFieldClass;

    void Print(bool* linePrints, short printTest, StmtDes* design, Report* report, AmountInstrClass* amount,
               SummarizedFieldList* fields) override;
    void Clear() override;
    void Accumulate(const AccountContext& context, AmountInstrClass* amount) override;

    // Fills base part and suffix at once (the entity-comparison lines).
    void SetBaseAccount(const std::string& base, const std::string& suffix);
    // The text the field shows.
    std::string Text() const;

protected:
    // A part without a value takes the text; a part whose text differs from it becomes empty.
    static void Merge(std::optional<std::string>& part, const std::string& text);
    static std::string StripLeadingBlanks(std::string text);

    std::optional<std::string> m_prefixA;
    std::optional<std::string> m_prefixB;
    std::optional<std::string> m_prefixC;
    std::optional<std::string> m_basePart;
    std::optional<std::string> m_suffix;
    bool m_baseFormat = false;
};

// The base account (base part and suffix) of an itemized line.
class SummarizedBaseAccountClass : public SummarizedAccountClass {
public:
    using SummarizedAccountClass::SummarizedAccountClass;

    void Print(bool* linePrints, short printTest, StmtDes* design, Report* report, AmountInstrClass* amount,
               SummarizedFieldList* fields) override;
    void Accumulate(const AccountContext& context, AmountInstrClass* amount) override;
};

// The sum of one GL field (or the accumulator of an amount cell) over the line's accounts.
class SummarizedAmountClass : public SummarizedFieldClass {
public:
    using SummarizedFieldClass::SummarizedFieldClass;

    void Print(bool* linePrints, short printTest, StmtDes* design, Report* report, AmountInstrClass* amount,
               SummarizedFieldList* fields) override;
    void Clear() override;
    void Accumulate(const AccountContext& context, AmountInstrClass* amount) override;

    double GetSum() const { return m_sum; }

private:
    double m_sum = 0;
    bool m_credit = false;
    bool m_reverse = false;
};

// A horizontal total: the printed values of other columns of the same line, added or subtracted.
class SummarizedTotalClass : public SummarizedFieldClass {
public:
    using SummarizedFieldClass::SummarizedFieldClass;

    void Print(bool* linePrints, short printTest, StmtDes* design, Report* report, AmountInstrClass* amount,
               SummarizedFieldList* fields) override;
    void Clear() override;
    void Accumulate(const AccountContext& context, AmountInstrClass* amount) override;
    bool IsHorizontalTotal() const override { return true; }

private:
    bool m_credit = false;
};

// An expression column (or an expression cell) over the line's accounts.
class SummarizedExprClass : public SummarizedFieldClass {
public:
    using SummarizedFieldClass::SummarizedFieldClass;

    void Print(bool* linePrints, short printTest, StmtDes* design, Report* report, AmountInstrClass* amount,
               SummarizedFieldList* fields) override;
    void Clear() override;
    void Accumulate(const AccountContext& context, AmountInstrClass* amount) override;

    // After a printed line: an "Add, then calculate" field that did not pass its print test still
    // hands its line expression to the totals, so its field values reach them.
    void AddUnprinted(StmtDes* design, AmountInstrClass* amount);

    double GetValue() const { return m_value; }
    const ExprNode* GetLineExpression() const { return m_line.get(); }

private:
    // The tree the field reads (the cell's when the cell overrides the column field, else the
    // column's) and its calculation option; null without a tree.
    ExprNode* SourceTree(AmountInstrClass* amount, const AccountContext* context, short& option) const;
    short CalculationOption(AmountInstrClass* amount) const;
    // Whether the field's value is its line expression's, rather than the sum of per-account values.
    bool CalculatesOnLine(AmountInstrClass* amount, short option) const;

    ExprNodePtr m_line;
    ExprNode* m_source = nullptr;
    double m_value = 0;
    bool m_credit = false;
    bool m_reverse = false;
    bool m_several = false;
};

// Prints the fields of one line in two passes: every other field first, then the horizontal totals
// in column order, so a total reads this line's printed values of the columns on either side of it.
void print_line_fields(SummarizedFieldList& fields, bool* linePrints, short printTest, StmtDes* design,
                       Report* report, AmountInstrClass* amount);

// Whether an amount passes print test `test`; `credit` is whether the account (the last one a line
// gathered) is a credit account, for which a positive amount is the credit.
bool print_test_passes(short test, double amount, bool credit);

// The value of the accumulator `name` (compared without regard to case, as the run merges names);
// none found, or no list, gives 0 and valid.
double find_accum_value(bool& valid, const AccumValueList* values, const std::string& name);

// The value of an accumulator for a column: in an entity-comparison statement from the statement of
// the group `groupName`, else from the statement's values, else from the run's own.
double get_accum_value_for_column(const std::string& name, const std::string& groupName,
                                  const StmtDes* design, const one_stmt_prefix_info* info,
                                  const GeneralPrintInfo* job, bool& valid);
