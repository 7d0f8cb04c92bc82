/*
 * Checks how expression tree nodes get, combine, share and copy their values. The ledger tests
 * parse a stored-form text into a tree, feed it accounts through cursors on the fixture's data
 * file, and read the result at the root with GetValue. The operator and copy tests work without a
 * ledger: they build nodes by hand or parse with a null data file, and put values into the leaves
 * directly. GetValue returns the number and reports its validity through a reference argument, and
 * an operator takes both from its operands.
 */
#include "engine/expr_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expression_evaluator.h"
#include "gl/account_cursor.h"
#include "gl/budget_cursor.h"
#include "tests/engine/expression_fixture.h"

namespace {

using expression_fixture::describe;

// Current-period activity in the fixture: 123.45 on account 1000, 500.00 on the credit account 4000.
constexpr double kActivity1000 = 123.45;
// The fixture posts -50000 cents on account 4000 and the field reads it as +500.00, so the two
// amounts add up to 623.45 and do not offset each other.
constexpr double kActivity4000 = 500.00;

// The cursors are local to each helper call, so a test can feed several accounts to one tree and
// afterwards read the sum from the nodes.
class ExpressionValues : public expression_fixture::ExpressionLedger {
protected:
    // A failed parse is recorded but does not end the test, since ASSERT cannot be used in a
    // function that returns a value. The pointer can then be null.
    ExprNodePtr Tree(const std::string& stored) {
        // The last argument asks for a tree to be built; with false, Valid would leave the pointer
        // null.
        ExpressionEvaluator evaluator(stored, m_glm.get(), true);
        ExprNodePtr tree;
        EXPECT_TRUE(evaluator.Valid(&tree, nullptr, ExpressionEvaluator::kStoredForm,
                                    ExpressionEvaluator::kCurrentSyntax))
            << stored;
        return tree;
    }

    // Adds account `account` to the tree, `rollback` periods back from period 6 of 2025.
    void Accumulate(ExprNode& tree, const char* account, std::int16_t rollback = 0) {
        AccountCursor cursor(kvAlpha(account), m_glm.get());
        // A failed ASSERT returns from this helper only: the calling test goes on with the account
        // missing from the sum.
        ASSERT_EQ(cursor.FetchEQ(false), 0);
        BudgetCursor budget(m_glm.get());
        tree.AccumulateAccount(&cursor, &budget, rollback, Period(), 0);
    }

    // Works out the whole expression for one account at rollback 0 and returns it, where
    // Accumulate adds to the values held in the nodes.
    double Compute(ExprNode& tree, const char* account) {
        AccountCursor cursor(kvAlpha(account), m_glm.get());
        EXPECT_EQ(cursor.FetchEQ(false), 0);
        BudgetCursor budget(m_glm.get());
        return tree.ComputeForAccount(&cursor, &budget, 0, Period(), 0);
    }

    // The fixture posts its activity in period 6 of 2025, so rollback 0 from here meets the two
    // amounts above.
    static PeriodInfo Period() {
        PeriodInfo period;
        period.period = 6;
        period.fiscal_year = 2025;
        return period;
    }
};

TEST_F(ExpressionValues, FieldsAddUpOverTheAccountsOfALine) {
    struct Case {
        const char* stored;
        double value;
    } cases[] = {
        {"\"ACRACT\" * 2", (kActivity1000 + kActivity4000) * 2},
        {"-\"ACRACT\"", -(kActivity1000 + kActivity4000)},
        {"10 - -\"ACRACT\" / 2", 10 + (kActivity1000 + kActivity4000) / 2},
        // Only account 1000 has budgets: period 3 is 1003.00 this year and 2003.00 last year.
        {"\"BAPER3\"[0,0] - \"BAPER3\"[0,-1]", 1003 - 2003},
    };
    // Each field sums its accounts first and the operators are applied when the root is read. In
    // the third row the field holds 623.45, giving 10 + 311.725 = 321.725; applying the formula
    // per account and adding the results would count the 10 twice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ExprNodePtr tree = Tree(c.stored);
        ASSERT_NE(tree, nullptr);
        Accumulate(*tree, "1000");
        Accumulate(*tree, "4000");
        // Starts as false so that the check below shows GetValue set it.
        bool valid = false;
        EXPECT_NEAR(tree->GetValue(valid), c.value, 1e-9);
        EXPECT_TRUE(valid);
        // A new line starts from 0 again.
        tree->ResetValue();
        // The accounts now come in the other order, and the total must not change. A sum left over
        // from the first pass would double the field, while a reset that also cleared constants
        // would turn the first row into 0.
        Accumulate(*tree, "4000");
        Accumulate(*tree, "1000");
        EXPECT_NEAR(tree->GetValue(valid), c.value, 1e-9);
    }
}

TEST_F(ExpressionValues, OneAccountIsComputedWithoutTouchingTheLine) {
    ExprNodePtr tree = Tree("\"ACRACT\" * 2 + 1");
    ASSERT_NE(tree, nullptr);
    Accumulate(*tree, "4000");
    // Account 4000 is already in the nodes, yet 1000 computes to 123.45 * 2 + 1 = 247.90 with
    // nothing of 4000 in it.
    EXPECT_NEAR(Compute(*tree, "1000"), kActivity1000 * 2 + 1, 1e-9);
    EXPECT_NEAR(Compute(*tree, "4000"), kActivity4000 * 2 + 1, 1e-9);
    bool valid = false;
    // Read after both computations: had computing 4000 added to the nodes, the line would be above
    // 500.00 * 2 + 1 = 1001.
    EXPECT_NEAR(tree->GetValue(valid), kActivity4000 * 2 + 1, 1e-9);

    // The value function's validity is dropped: a value that cannot be computed counts as given.
    ExprNodePtr field = Tree("\"ANTYTD\"");
    // The cursors are set up by hand because Compute passes rollback 0 and this step needs 25.
    AccountCursor cursor(kvAlpha("1000"), m_glm.get());
    ASSERT_EQ(cursor.FetchEQ(false), 0);
    BudgetCursor budget(m_glm.get());
    field->ComputeForAccount(&cursor, &budget, 25, Period(), 0);
    // Accumulating this field 25 periods back marks the node invalid, as the next test shows;
    // computing it for one account leaves the flag true.
    EXPECT_TRUE(field->IsValid());
}

// The year-to-date net cannot be computed 25 periods back: the validity after several accounts is
// that of the last account taken.
TEST_F(ExpressionValues, ValidityIsThatOfTheLastAccount) {
    // The first two rows show that the flag is replaced, not combined: 25 then 0 ends valid
    // although the first account could not be computed, and 0 then 25 ends invalid although the
    // first one could.
    struct Case {
        std::int16_t firstRollback, lastRollback;
        bool valid;
    } cases[] = {{25, 0, true}, {0, 25, false}, {25, 25, false}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstRollback << " then " << c.lastRollback);
        ExprNodePtr tree = Tree("\"ANTYTD\" + 1");
        ASSERT_NE(tree, nullptr);
        Accumulate(*tree, "1000", c.firstRollback);
        Accumulate(*tree, "4000", c.lastRollback);
        auto* op = dynamic_cast<OpNode*>(tree.get());
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->Left()->IsValid(), c.valid);
        // Starts as the opposite of the expected flag, so a GetValue that left it alone would
        // fail.
        bool valid = !c.valid;
        const double value = tree->GetValue(valid);
        EXPECT_EQ(valid, c.valid);
        if (!c.valid) {
            // The constant 1 is not added to an invalid operand: the operator gives plain 0.
            EXPECT_EQ(value, 0);
        }
    }
}

// Counts the reads of its value.
class ProbeNode : public ExprNode {
public:
    // Leaves the answer to the base class, so the probe acts as a plain node whose value and flag
    // come from SetValue.
    double GetValue(bool& valid) const override {
        ++reads;
        return ExprNode::GetValue(valid);
    }
    // Mutable because GetValue is const and still has to count.
    mutable int reads = 0;
};

// The constructor takes the value only; SetValue is called as well because it is what sets the
// validity flag.
ExprNodePtr constant(double value, bool valid = true) {
    auto node = std::make_unique<ConstantNode>(value);
    node->SetValue(value, valid);
    return node;
}

// The left operand is 8 and the right one 2. An invalid left operand ends the evaluation before
// the right one is read, hence 0 reads; an invalid right one is found after one read. An absent
// left operand counts as a valid 0, so 0 - 2 = -2. An unknown operator code gives 0 but stays
// valid.
TEST(ExpressionOperators, OperandsAreReadLeftFirstAndAnInvalidOneEndsTheValue) {
    struct Case {
        const char* what;
        std::int32_t op;
        bool leftPresent, leftValid, rightValid;
        double value;
        bool valid;
        int rightReads;
    } cases[] = {
        {"invalid left", OpNode::kAdd, true, false, true, 0, false, 0},
        {"invalid right", OpNode::kMultiply, true, true, false, 0, false, 1},
        {"both valid", OpNode::kSubtract, true, true, true, 8 - 2, true, 1},
        {"no left operand", OpNode::kSubtract, false, true, true, -2, true, 1},
        {"divide", OpNode::kDivide, true, true, true, 4, true, 1},
        {"unknown operator", 7, true, true, true, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpNode node(c.op);
        if (c.leftPresent) {
            node.SetLeft(constant(8, c.leftValid));
        }
        auto probe = std::make_unique<ProbeNode>();
        probe->SetValue(2, c.rightValid);
        // Taken before the move: the operator owns the probe from then on, and this pointer stays
        // good as long as the operator lives.
        const ProbeNode* right = probe.get();
        node.SetRight(std::move(probe));
        bool valid = !c.valid;
        EXPECT_DOUBLE_EQ(node.GetValue(valid), c.value);
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(right->reads, c.rightReads);
    }

    // Division by 0 is not an invalid result: the quotient is 0 with a true flag, so the flag
    // alone does not reveal a missing divisor.
    OpNode leftOnly(OpNode::kDivide);
    leftOnly.SetLeft(constant(5));
    bool valid = false;
    EXPECT_EQ(leftOnly.GetValue(valid), 0); // 5 / an absent 0
    EXPECT_TRUE(valid);
}

TEST(ExpressionOperators, AccumulatorsBindByNameIgnoringCase) {
    // No data file and no accumulator list are given. Quoted names that are not field codes then
    // become accumulator nodes, each keeping its own spelling.
    ExpressionEvaluator evaluator("\"Sales\" * 2 + -\"sales\" + \"Other\"", nullptr, true);
    ExprNodePtr tree;
    ASSERT_TRUE(evaluator.Valid(&tree, nullptr, ExpressionEvaluator::kStoredForm,
                                ExpressionEvaluator::kCurrentSyntax));
    ASSERT_EQ(describe(tree.get()), "(((A:Sales * 2) + -A:sales) + A:Other)");

    // The first entry of that name counts; a name not in the list leaves its node as it was.
    tree->BindAccumValues({{"Costs", 100, true}, {"SALES", 5, true}, {"Sales", 7, false}});
    bool valid = false;
    // Sales takes 5 from the second entry, so 10 - 5 = 5; the later entry with 7 and a false flag
    // is passed over. Other has no entry and adds its initial 0.
    EXPECT_DOUBLE_EQ(tree->GetValue(valid), 5 * 2 - 5 + 0);
    EXPECT_TRUE(valid);

    // Binding again replaces the earlier values. One invalid accumulator makes the whole sum 0,
    // although the other is a valid 1.
    tree->BindAccumValues({{"sales", 3, false}, {"other", 1, true}});
    EXPECT_EQ(tree->GetValue(valid), 0);
    EXPECT_FALSE(valid);
}

TEST(ExpressionOperators, FieldNodesCompareAddScaleAndTakeComputedValues) {
    const FieldNode field("ACRBAL", false);
    const FieldNode lowerCase("acrbal", false);
    const FieldNode negated("ACRBAL", true);
    const FieldNode plainBudgetCode("BAANN", false);
    const BudgetNode budget("BAANN", false, 1, 0);
    const BudgetNode otherType("BAANN", false, 2, 0);
    const BudgetNode otherYear("BAANN", false, 1, -1);
    const BudgetNode negatedBudget("BAANN", true, 1, 0);
    // The members are references. A temporary bound in this braced list lives as long as the
    // array, so the nodes still exist when the loop runs.
    struct Same {
        const FieldNode& a;
        const FieldNode& b;
        // The comparison has a direction: a plain BAANN node accepts the budget node, but the
        // budget node does not accept the plain one. Letter case, negation, budget type and year
        // offset each make two nodes differ.
        bool same;
    } sameCases[] = {
        {field, FieldNode("ACRBAL", false), true},
        {field, lowerCase, false},
        {field, negated, false},
        {plainBudgetCode, budget, true},
        {budget, plainBudgetCode, false},
        {budget, BudgetNode("BAANN", false, 1, 0), true},
        {budget, otherType, false},
        {budget, otherYear, false},
        {budget, negatedBudget, false},
    };
    for (const Same& c : sameCases) {
        SCOPED_TRACE(describe(&c.a) + " against " + describe(&c.b));
        EXPECT_EQ(c.a.IsSameField(c.b), c.same);
    }

    // The node starts at 10 and the other value is multiplied before it is added or subtracted: 10
    // + 5 * 2 = 20, 10 - 5 * 2 = 0. An invalid side does not stop the addition; it only turns the
    // flag false.
    struct Add {
        bool valid;
        double other;
        bool otherValid;
        double factor;
        bool subtract;
        double value;
        bool resultValid;
    } addCases[] = {
        {true, 5, true, 1, false, 15, true},   {true, 5, true, 2, false, 20, true},
        {true, 5, true, 2, true, 0, true},     {true, 5, true, 1, true, 5, true},
        {true, 5, false, 1, false, 15, false}, {false, 5, true, 1, false, 15, false},
    };
    for (const Add& c : addCases) {
        SCOPED_TRACE(testing::Message() << c.other << " x " << c.factor << (c.subtract ? " subtracted" : ""));
        FieldNode node("ACRBAL", false);
        node.SetValue(10, c.valid);
        // The code differs from that of the receiving node on purpose: AddNode does not require
        // the same field.
        FieldNode other("AP1", false);
        other.SetValue(c.other, c.otherValid);
        node.AddNode(other, c.factor, c.subtract);
        EXPECT_DOUBLE_EQ(node.Value(), c.value);
        EXPECT_EQ(node.IsValid(), c.resultValid);
    }

    struct Scale {
        double factor;
        bool negate;
        double value;
    } scaleCases[] = {{3, false, 30}, {1, true, -10}, {0.5, true, -5}, {1, false, 10}};
    for (const Scale& c : scaleCases) {
        // A fresh node for each row, as ScaleValue changes the stored value and the factors would
        // otherwise build up.
        FieldNode node("ACRBAL", false);
        node.SetValue(10, true);
        node.ScaleValue(c.factor, c.negate);
        EXPECT_DOUBLE_EQ(node.Value(), c.value);
    }

    // The first computed node of the same field gives its value and validity.
    FieldNode computedNegated("ACRBAL", true);
    computedNegated.SetValue(1, true);
    FieldNode computedInvalid("ACRBAL", false);
    computedInvalid.SetValue(2, false);
    FieldNode computedLater("ACRBAL", false);
    computedLater.SetValue(3, true);
    FieldNode computedPlain("BAANN", false);
    computedPlain.SetValue(4, true);
    BudgetNode computedLastYear("BAANN", false, 1, -1);
    computedLastYear.SetValue(5, true);
    BudgetNode computedBudget("BAANN", false, 1, 0);
    computedBudget.SetValue(6, true);
    // The order decides. The plain ACRBAL node passes over the negated one and takes 2 with its
    // false flag, although a valid 3 follows. The budget node passes over the plain BAANN and last
    // year's node and takes 6. The list holds pointers to the locals above, so they must outlive
    // its use.
    const ComputedFieldNodes computed = {&computedNegated, &computedInvalid,  &computedLater,
                                         &computedPlain,   &computedLastYear, &computedBudget};
    struct Take {
        FieldNode* node;
        double value;
        bool valid;
    };
    FieldNode takesField("ACRBAL", false);
    BudgetNode takesBudget("BAANN", false, 1, 0);
    FieldNode takesNothing("AP1", false);
    // Set beforehand to show that a node without a match keeps both its value and its flag.
    takesNothing.SetValue(9, true);
    for (const Take& c :
         {Take{&takesField, 2, false}, Take{&takesBudget, 6, true}, Take{&takesNothing, 9, true}}) {
        SCOPED_TRACE(describe(c.node));
        c.node->TakeComputedValue(computed);
        EXPECT_EQ(c.node->Value(), c.value);
        EXPECT_EQ(c.node->IsValid(), c.valid);
    }
    // An operator passes the list to its operands.
    OpNode sum(OpNode::kAdd);
    sum.SetLeft(std::make_unique<FieldNode>("ACRBAL", false));
    sum.SetRight(std::make_unique<BudgetNode>("BAANN", false, 1, -1));
    sum.TakeComputedValue(computed);
    bool valid = true;
    EXPECT_EQ(sum.GetValue(valid), 0); // the left one took an invalid value
    EXPECT_FALSE(valid);
    // The right operand took its value although the left one is invalid: handing out values visits
    // both sides, while GetValue stops at the first invalid one.
    EXPECT_EQ(sum.Right()->Value(), 5);
}

TEST(ExpressionCopies, CloneIsDeepAndKeepsEachClass) {
    ExpressionEvaluator evaluator("-\"BAPER3\"[0,1] * \"ACRBAL\" + \"Sales\" / 2", nullptr, true);
    ExprNodePtr tree;
    ASSERT_TRUE(evaluator.Valid(&tree, nullptr, ExpressionEvaluator::kStoredForm,
                                ExpressionEvaluator::kCurrentSyntax));
    auto* root = dynamic_cast<OpNode*>(tree.get());
    ASSERT_NE(root, nullptr);
    auto* product = dynamic_cast<OpNode*>(root->Left());
    auto* quotient = dynamic_cast<OpNode*>(root->Right());
    ASSERT_NE(product, nullptr);
    ASSERT_NE(quotient, nullptr);
    // The values and flags differ from those of a fresh node, so that a copied state can be told
    // from a default one.
    product->Left()->SetValue(4, false);
    product->Right()->SetValue(3, true);
    quotient->Left()->SetValue(7, true);
    root->SetValue(99, false);

    ExprNodePtr copy = clone_expr_node(tree.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(describe(copy.get()), describe(tree.get()));
    // The operator's own value and flag are not copied: 99 and false stay behind. Nothing is lost,
    // since GetValue works out the result from the operands.
    EXPECT_EQ(copy->Value(), 0);
    EXPECT_TRUE(copy->IsValid());
    auto* copyRoot = dynamic_cast<OpNode*>(copy.get());
    ASSERT_NE(copyRoot, nullptr);
    auto* copyProduct = dynamic_cast<OpNode*>(copyRoot->Left());
    auto* copyQuotient = dynamic_cast<OpNode*>(copyRoot->Right());
    ASSERT_NE(copyProduct, nullptr);
    ASSERT_NE(copyQuotient, nullptr);
    // A clone made as a plain FieldNode would give null here and would have lost its type and year
    // offset.
    auto* copyBudget = dynamic_cast<BudgetNode*>(copyProduct->Left());
    ASSERT_NE(copyBudget, nullptr);
    // The text has type 0 and the node has 1: stored budget types are one lower than those in the
    // tree.
    EXPECT_EQ(copyBudget->GetBudgetType(), 1);
    EXPECT_EQ(copyBudget->GetBudgetYearOffset(), 1);
    EXPECT_TRUE(copyBudget->IsNegated());
    EXPECT_EQ(copyBudget->Value(), 4);
    EXPECT_FALSE(copyBudget->IsValid());
    EXPECT_EQ(copyProduct->Right()->Value(), 3);
    EXPECT_NE(dynamic_cast<AccumNode*>(copyQuotient->Left()), nullptr);
    EXPECT_EQ(copyQuotient->Left()->Value(), 7);
    EXPECT_NE(dynamic_cast<ConstantNode*>(copyQuotient->Right()), nullptr);
    EXPECT_EQ(copyQuotient->Right()->Value(), 2);

    // Changing the copy leaves the original as it was.
    copy->ResetValue();
    copy->BindAccumValues({{"Sales", 50, true}});
    copyBudget->ScaleValue(10, false);
    EXPECT_EQ(product->Left()->Value(), 4);
    EXPECT_EQ(product->Right()->Value(), 3);
    EXPECT_EQ(quotient->Left()->Value(), 7);
    EXPECT_EQ(copyQuotient->Left()->Value(), 50);
    // The reset reached the field two levels down in the copy, while the original above still
    // holds 3.
    EXPECT_EQ(copyProduct->Right()->Value(), 0);

    // Null is accepted and gives null, so an empty tree can be cloned without a check first.
    EXPECT_EQ(clone_expr_node(nullptr), nullptr);
}

} // namespace
