#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gl/accum_value.h"
#include "gl/fiscal_periods.h"

class AccountCursor;
class BudgetCursor;
class ExprNode;
class FieldNode;

using ExprNodePtr = std::unique_ptr<ExprNode>;
// Field nodes whose values were computed elsewhere (a total's own nodes); not owned.
using ComputedFieldNodes = std::vector<const FieldNode*>;

// A node of the evaluation tree an expression is parsed into. Every node starts with value 0 and
// validity true. The engine walks a tree line by line: ResetValue, AccumulateAccount for every
// account of the line, BindAccumValues once the run's accumulators are known, then GetValue of the
// root; ComputeForAccount evaluates one account on its own.
class ExprNode {
public:
    ExprNode() = default;
    ExprNode(const ExprNode&) = default;
    ExprNode& operator=(const ExprNode&) = default;
    virtual ~ExprNode() = default;

    virtual void BindAccumValues(const AccumValueList& values);
    virtual void AccumulateAccount(const AccountCursor* account, BudgetCursor* budget, std::int16_t rollback,
                                   const PeriodInfo& period, double factor);
    // The stored value; `valid` receives its validity.
    virtual double GetValue(bool& valid) const;
    virtual double ComputeForAccount(const AccountCursor* account, BudgetCursor* budget,
                                     std::int16_t rollback, const PeriodInfo& period, double factor);
    virtual void ResetValue();
    virtual void TakeComputedValue(const ComputedFieldNodes& computed);

    double Value() const { return m_value; }
    bool IsValid() const { return m_valid; }
    void SetValue(double value, bool valid) {
        m_value = value;
        m_valid = valid;
    }

protected:
    double m_value = 0;
    bool m_valid = true;
};

// A number of the expression, negated when a unary minus stood before it.
class ConstantNode : public ExprNode {
public:
    explicit ConstantNode(double value) { m_value = value; }
};

// An arithmetic operator over two owned operands, either of which may be absent (counting 0).
class OpNode : public ExprNode {
public:
    enum Operator : std::int32_t { kAdd = 0, kSubtract = 1, kMultiply = 2, kDivide = 3 };

    explicit OpNode(std::int32_t op) : m_operator(op) {}

    void BindAccumValues(const AccumValueList& values) override;
    void AccumulateAccount(const AccountCursor* account, BudgetCursor* budget, std::int16_t rollback,
                           const PeriodInfo& period, double factor) override;
    // Left operand first: an invalid left operand gives 0 and invalid without looking at the right.
    double GetValue(bool& valid) const override;
    double ComputeForAccount(const AccountCursor* account, BudgetCursor* budget, std::int16_t rollback,
                             const PeriodInfo& period, double factor) override;
    void ResetValue() override;
    void TakeComputedValue(const ComputedFieldNodes& computed) override;

    // The operator applied to two values. A divisor within 0.0000001 of 0 (ends included) gives 0, as
    // does an operator code outside 0 to 3.
    static double Apply(std::int32_t op, double left, double right);

    std::int32_t GetOperator() const { return m_operator; }
    ExprNode* Left() const { return m_left.get(); }
    ExprNode* Right() const { return m_right.get(); }
    void SetLeft(ExprNodePtr node) { m_left = std::move(node); }
    void SetRight(ExprNodePtr node) { m_right = std::move(node); }
    ExprNodePtr* LeftSlot() { return &m_left; }
    ExprNodePtr* RightSlot() { return &m_right; }

private:
    std::int32_t m_operator;
    ExprNodePtr m_left;
    ExprNodePtr m_right;
};

// A GL field operand: the value of its code for each account taken, negated when a unary minus
// stood before it. The value function clears the node's validity when it cannot compute the value
// and sets it again otherwise, so after several accounts the validity is that of the last one.
class FieldNode : public ExprNode {
public:
    FieldNode(std::string code, bool negated) : m_code(std::move(code)), m_negated(negated) {}

    void AccumulateAccount(const AccountCursor* account, BudgetCursor* budget, std::int16_t rollback,
                           const PeriodInfo& period, double factor) override;
    double ComputeForAccount(const AccountCursor* account, BudgetCursor* budget, std::int16_t rollback,
                             const PeriodInfo& period, double factor) override;
    void ResetValue() override;
    // Takes value and validity of the first computed node that is the same field as this one, seen
    // from either node (so a budget node and a plain node of one code are different fields).
    void TakeComputedValue(const ComputedFieldNodes& computed) override;

    // Adds the other node's value, times the factor when it is not 1, negated when subtracting; an
    // invalid other node makes this one invalid.
    virtual void AddNode(const ExprNode& other, double factor, bool subtract);
    virtual void ScaleValue(double factor, bool negate);
    // Same code (with case) and same negated flag.
    virtual bool IsSameField(const FieldNode& other) const;

    const std::string& GetCode() const { return m_code; }
    bool IsNegated() const { return m_negated; }

protected:
    virtual std::int32_t KeyBudgetType() const { return 0; }
    virtual std::int32_t KeyYearOffset() const { return 0; }

private:
    double CodeValue(const AccountCursor* account, BudgetCursor* budget, std::int16_t rollback,
                     const PeriodInfo& period, double factor, bool& valid) const;

    std::string m_code;
    bool m_negated;
};

// A field operand that reads a budget: its code with a budget type and a year offset.
class BudgetNode : public FieldNode {
public:
    BudgetNode(std::string code, bool negated, std::int32_t budgetType, std::int32_t yearOffset)
        : FieldNode(std::move(code), negated), m_budgetType(budgetType), m_yearOffset(yearOffset) {}

    // The other node is a budget node with the same code, negated flag, budget type and year offset.
    bool IsSameField(const FieldNode& other) const override;

    std::int32_t GetBudgetType() const { return m_budgetType; }
    std::int32_t GetBudgetYearOffset() const { return m_yearOffset; }

protected:
    std::int32_t KeyBudgetType() const override { return m_budgetType; }
    std::int32_t KeyYearOffset() const override { return m_yearOffset; }

private:
    std::int32_t m_budgetType;
    std::int32_t m_yearOffset;
};

// An accumulator operand: takes its value from the run's accumulator values by name.
class AccumNode : public ExprNode {
public:
    AccumNode(std::string name, bool negated) : m_name(std::move(name)), m_negated(negated) {}

    // Takes value (negated when the node is) and validity of the first entry whose name equals the
    // node's ignoring case; without such an entry the node stays as it was.
    void BindAccumValues(const AccumValueList& values) override;

    const std::string& GetAccumName() const { return m_name; }
    bool IsNegated() const { return m_negated; }

private:
    std::string m_name;
    bool m_negated;
};

// A deep copy of a tree that keeps each node's class. An operator's copy starts again with value 0
// and validity true; the other copies take the value and the validity of their original.
ExprNodePtr clone_expr_node(const ExprNode* node);
