/*
 * Computes the value of a parsed arithmetic expression over GL accounts. Calls enter at the root,
 * and operators pass them down to both operands; fields add up account values, accumulators take a
 * value by name and constants keep theirs. Operators store no result: GetValue combines the
 * operands' current values each time it is asked, so accounts and accumulators must have been fed
 * in before. ComputeForAccount walks the same tree for a single account and leaves the running
 * sums untouched.
 */
#include "engine/expr_node.h"

#include "gl/gl_field_value.h"
#include "platform/core/text.h"

namespace {

// Divisors this close to 0 count as 0, so a rounding remainder in a sum cannot blow up a quotient.
constexpr double kSmallestDivisor = 0.0000001;

double negated_if(bool negate, double value) {
    return negate ? -value : value;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ExprNode: a leaf that holds its value

void ExprNode::BindAccumValues(const AccumValueList& /*values*/) {}

// A leaf that reads no account data ignores the accounts, so a constant counts once however many
// accounts a line has.
void ExprNode::AccumulateAccount(const AccountCursor* /*account*/, BudgetCursor* /*budget*/,
                                 std::int16_t /*rollback*/, const PeriodInfo& /*period*/, double /*factor*/) {
}

double ExprNode::GetValue(bool& valid) const {
    valid = m_valid;
    return m_value;
}

double ExprNode::ComputeForAccount(const AccountCursor* /*account*/, BudgetCursor* /*budget*/,
                                   std::int16_t /*rollback*/, const PeriodInfo& /*period*/,
                                   double /*factor*/) {
    // No account is read here, so an accumulator answers with the value last bound to it.
    return m_value;
}

// Constants and accumulators inherit this empty version: a reset between lines must not wipe a
// constant, and a bound accumulator keeps its value until the next bind.
void ExprNode::ResetValue() {}

void ExprNode::TakeComputedValue(const ComputedFieldNodes& /*computed*/) {}

// ---------------------------------------------------------------------------------------------
// OpNode

double OpNode::Apply(std::int32_t op, double left, double right) {
    switch (op) {
    case kAdd:
        return left + right;
    case kSubtract:
        return left - right;
    case kMultiply:
        return left * right;
    case kDivide:
        // A divisor of 0.00000005 gives 0, and GetValue still reports that 0 as valid when both
        // operands are.
        if (right >= -kSmallestDivisor && right <= kSmallestDivisor) {
            return 0;
        }
        return left / right;
    default:
        return 0;
    }
}

void OpNode::BindAccumValues(const AccumValueList& values) {
    for (ExprNode* operand : {m_left.get(), m_right.get()}) {
        if (operand != nullptr) {
            operand->BindAccumValues(values);
        }
    }
}

// Only the operands gather values; the operator is applied later, to the sums. For A / B with A
// being 10 and 20 and B being 2 and 3, GetValue gives 30 / 5 = 6, not the sum of the two
// quotients.
void OpNode::AccumulateAccount(const AccountCursor* account, BudgetCursor* budget, std::int16_t rollback,
                               const PeriodInfo& period, double factor) {
    for (ExprNode* operand : {m_left.get(), m_right.get()}) {
        if (operand != nullptr) {
            operand->AccumulateAccount(account, budget, rollback, period, factor);
        }
    }
}

double OpNode::GetValue(bool& valid) const {
    // Set up front for an operator without operands, which then yields a valid 0.
    valid = true;
    double left = 0;
    if (m_left) {
        left = m_left->GetValue(valid);
        if (!valid) {
            return 0;
        }
    }
    double right = 0;
    if (m_right) {
        right = m_right->GetValue(valid);
        if (!valid) {
            return 0;
        }
    }
    return Apply(m_operator, left, right);
}

double OpNode::ComputeForAccount(const AccountCursor* account, BudgetCursor* budget, std::int16_t rollback,
                                 const PeriodInfo& period, double factor) {
    // Validity is not passed up on this path: an operand enters with whatever number it returned.
    const double left = m_left ? m_left->ComputeForAccount(account, budget, rollback, period, factor) : 0;
    const double right = m_right ? m_right->ComputeForAccount(account, budget, rollback, period, factor) : 0;
    return Apply(m_operator, left, right);
}

void OpNode::ResetValue() {
    for (ExprNode* operand : {m_left.get(), m_right.get()}) {
        if (operand != nullptr) {
            operand->ResetValue();
        }
    }
}

void OpNode::TakeComputedValue(const ComputedFieldNodes& computed) {
    for (ExprNode* operand : {m_left.get(), m_right.get()}) {
        if (operand != nullptr) {
            operand->TakeComputedValue(computed);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// FieldNode and BudgetNode

double FieldNode::CodeValue(const AccountCursor* account, BudgetCursor* budget, std::int16_t rollback,
                            const PeriodInfo& period, double factor, bool& valid) const {
    // The key functions are virtual: a plain field passes 0 and 0, a budget node its own type and
    // year offset, so both share this lookup.
    const double value =
        get_gl_field_value(account, budget, m_code, static_cast<std::uint16_t>(KeyBudgetType()),
                           static_cast<std::int16_t>(KeyYearOffset()), rollback, period, valid, factor);
    return negated_if(m_negated, value);
}

void FieldNode::AccumulateAccount(const AccountCursor* account, BudgetCursor* budget, std::int16_t rollback,
                                  const PeriodInfo& period, double factor) {
    // The lookup writes the node's validity through the reference while its result is added to the
    // sum.
    m_value += CodeValue(account, budget, rollback, period, factor, m_valid);
}

double FieldNode::ComputeForAccount(const AccountCursor* account, BudgetCursor* budget, std::int16_t rollback,
                                    const PeriodInfo& period, double factor) {
    // The validity goes into a local, which keeps a one-account calculation from disturbing the
    // node's running state.
    bool dropped = true;
    return CodeValue(account, budget, rollback, period, factor, dropped);
}

void FieldNode::ResetValue() {
    m_value = 0;
}

void FieldNode::TakeComputedValue(const ComputedFieldNodes& computed) {
    for (const FieldNode* node : computed) {
        // Both directions are needed: a plain field's own test looks at code and sign only and
        // would accept a budget node of the same code.
        if (node != nullptr && node->IsSameField(*this) && IsSameField(*node)) {
            m_value = node->Value();
            m_valid = node->IsValid();
            return;
        }
    }
}

void FieldNode::AddNode(const ExprNode& other, double factor, bool subtract) {
    // This is the other node's stored number, not a fresh evaluation. With 10 held here, 4 in the
    // other node, factor 0.5 and subtract set, the result is 10 - 2 = 8.
    double value = other.Value();
    if (factor != 1) {
        value *= factor;
    }
    m_value += negated_if(subtract, value);
    if (!other.IsValid()) {
        m_valid = false;
    }
}

// Changes the sum in place and leaves the validity alone: 8 with factor 0.5 and negate set becomes
// -4.
void FieldNode::ScaleValue(double factor, bool negate) {
    if (factor != 1) {
        m_value *= factor;
    }
    m_value = negated_if(negate, m_value);
}

bool FieldNode::IsSameField(const FieldNode& other) const {
    return m_code == other.m_code && m_negated == other.m_negated;
}

bool BudgetNode::IsSameField(const FieldNode& other) const {
    const auto* budget = dynamic_cast<const BudgetNode*>(&other);
    return budget != nullptr && FieldNode::IsSameField(other) && m_budgetType == budget->m_budgetType &&
           m_yearOffset == budget->m_yearOffset;
}

// ---------------------------------------------------------------------------------------------
// AccumNode

void AccumNode::BindAccumValues(const AccumValueList& values) {
    for (const AccumValue& entry : values) {
        if (platform::equalsNoCase(entry.name, m_name)) {
            // The sign is applied to the entry's value, not to the stored one, so binding again
            // does not flip it back.
            m_value = negated_if(m_negated, entry.value);
            m_valid = entry.valid;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Copies

ExprNodePtr clone_expr_node(const ExprNode* node) {
    if (node == nullptr) {
        return nullptr;
    }
    // An operator owns its operands through unique pointers and has no copy constructor, so it is
    // rebuilt and its operands are cloned recursively. A missing operand comes back null and stays
    // missing.
    if (const auto* op = dynamic_cast<const OpNode*>(node)) {
        auto copy = std::make_unique<OpNode>(op->GetOperator());
        copy->SetLeft(clone_expr_node(op->Left()));
        copy->SetRight(clone_expr_node(op->Right()));
        return copy;
    }
    // Must be tested before FieldNode: a budget node is also a field node, and copying it as one
    // would lose its budget type and year offset.
    if (const auto* budget = dynamic_cast<const BudgetNode*>(node)) {
        return std::make_unique<BudgetNode>(*budget);
    }
    if (const auto* field = dynamic_cast<const FieldNode*>(node)) {
        return std::make_unique<FieldNode>(*field);
    }
    if (const auto* constant = dynamic_cast<const ConstantNode*>(node)) {
        return std::make_unique<ConstantNode>(*constant);
    }
    if (const auto* accum = dynamic_cast<const AccumNode*>(node)) {
        return std::make_unique<AccumNode>(*accum);
    }
    // Reached by a plain ExprNode. A new node class needs its own branch above, or its copy would
    // be cut down to this base class.
    return std::make_unique<ExprNode>(*node);
}
