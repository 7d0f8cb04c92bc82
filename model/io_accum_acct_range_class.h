#pragma once

#include <string>

#include "model/io_acct_range_class.h"

class GlmDataFile;

// One account range of an accumulator: the accounts, whether the range's amount is added or
// subtracted, the GL field it takes, and for budget fields the budget type and year offset.
class IOAccumAcctRangeClass : public IOAcctRangeClass {
public:
    enum OperatorTypes : short { AddOperator = 0, SubtractOperator = 1 };

    IOAccumAcctRangeClass() = default;
    IOAccumAcctRangeClass(short baseOrFull, const std::string& fromAcct, const std::string& toAcct, short op,
                          const std::string& glField, short budgetType, short budgetYearOffset);
    IOAccumAcctRangeClass(const IOAccumAcctRangeClass&) = default;
    IOAccumAcctRangeClass& operator=(const IOAccumAcctRangeClass&) = default;
    virtual ~IOAccumAcctRangeClass() = default;

    short GetOperator() const { return m_operator; }
    void SetOperator(short op) { m_operator = op; }
    const std::string& GetGLField() const { return m_glField; }
    void SetGLField(const std::string& field) { m_glField = field; }
    short GetBudgetType() const { return m_budgetType; }
    void SetBudgetType(short type) { m_budgetType = type; }
    short GetBudgetYearOffset() const { return m_budgetYearOffset; }
    void SetBudgetYearOffset(short offset) { m_budgetYearOffset = offset; }

    // Base ranges equal, operators equal, GL fields equal with case, both budget values equal.
    bool operator==(const IOAccumAcctRangeClass& other) const;
    bool operator!=(const IOAccumAcctRangeClass& other) const { return !(*this == other); }

    // "-" for a subtracted range, "+" for every other operator value.
    void TranslateOperator(std::string& text) const;
    void TranslateGLField(const GlmDataFile* glm, std::string& text) const;
    void TranslateBudgetType(std::string& text) const;
    void TranslateBudgetYearOffset(std::string& text) const;

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

private:
    short m_operator = AddOperator;
    std::string m_glField;
    short m_budgetType = 0;
    short m_budgetYearOffset = 0;
};
