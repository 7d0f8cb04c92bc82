/*
 * Exercises the engine's expression service: turning old-syntax expressions into the stored
 * syntax, and naming the accumulators an expression uses. Some tests call the service directly;
 * the later ones reach it through designs that are written to the store and read back by name. The
 * registered service is global state shared by the whole test program, so a test that swaps it has
 * to put the former one back. The company store and the GL master file used here come from the
 * base fixture.
 */
#include "engine/engine_expression_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/instruction_records.h"
#include "model/io_stmt_des.h"
#include "tests/engine/expression_fixture.h"
#include "tests/model/store_fixtures.h"
#include "tests/support/scripted_message_box.h"

namespace {

using record_bytes::Builder;

// Swaps the registered expression service for the length of a scope. Registering returns the
// service it replaces, and the destructor registers that one again, even when a failed ASSERT
// leaves the test early. Passing null leaves no service registered. Copying is forbidden because a
// second copy would restore the old service a second time, possibly in the middle of another
// scope.
class ScopedService {
public:
    explicit ScopedService(ExpressionService* service) : m_previous(set_expression_service(service)) {}
    ~ScopedService() { set_expression_service(m_previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    ExpressionService* m_previous;
};

// An old-format column definition of version 1 (expressions in the old syntax).
Builder& old_expression_column(Builder& b, const std::string& expression) {
    b.prefix("IOColumnDefClass").i32(1).i16(IOColumnDefClass::ExpressionColumn);
    b.str("").str("Change").str(expression).i32(0); // GL field, name, expression, no heading lines
    for (int i = 0; i < 6; ++i) {
        b.i16(0);
    }
    b.chars4x(0).chars4x(0).str("").i16(1).i16(0).i16(1); // characteristics, group, budget keys, option
    return b.suffix();
}

// An old-format design whose body is one column instruction with one expression column.
Builder old_design_with_expression(const std::string& expression) {
    Builder b;
    b.raw({0x3A, 0x01, 0x01, 0x00, 0x00}).i16(4).i8(2);
    b.prefix("IOStmtDes").i32(1).str("Old columns").i16(1).i16(0);
    b.prefix("StmtOpts");
    store_fixtures::old_options_fields(b).suffix();
    b.i32(0).i32(0); // header and footer
    store_fixtures::old_font(b);
    b.i32(0).i32(0).i16(0); // accumulator and prefix-group names, base accounts flag
    b.i32(1).i8(2).i8('[').str("IOColumnInstrClass").i32(1).base4x().i16(1);
    b.i32(1).i8(2);
    // The column definition closes its own record, so the two suffixes that follow close the
    // enclosing column instruction and then the design. Records nest, and moving one of these
    // calls would put fields in the wrong record.
    old_expression_column(b, expression);
    b.suffix(); // the column instruction
    return b.suffix();
}

// A design with one expression column.
std::unique_ptr<IOStmtDes> design_with_expression(const std::string& expression) {
    auto design = std::make_unique<IOStmtDes>();
    auto columns = std::make_unique<IOColumnInstrClass>();
    auto column = std::make_unique<IOColumnDefClass>();
    column->SetColumnDefType(IOColumnDefClass::ExpressionColumn);
    column->SetExpression(expression);
    columns->m_columnDefs.push_back(std::move(column));
    design->m_body.push_back(std::move(columns));
    return design;
}

// Looks only at the first column of the first instruction. An empty body or column list makes at()
// throw, which fails the test; a first instruction of another kind is reported and gives an empty
// string instead of a null dereference.
std::string first_expression(IOStmtDes& design) {
    auto* columns = dynamic_cast<IOColumnInstrClass*>(design.m_body.at(0).get());
    EXPECT_NE(columns, nullptr);
    return columns != nullptr ? columns->m_columnDefs.at(0)->GetExpression(nullptr) : std::string();
}

class EngineExpressions : public expression_fixture::ExpressionLedger {
protected:
    std::unique_ptr<IOStmtDes> Read(const std::string& name, bool partial = false) {
        // Given a definite value so that the check below never compares an uninitialised one.
        short status = -1;
        auto design = IOStmtDes::ReadStmtDes(name, partial, &status);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a failed check the pointer still goes back to the caller, who has to allow
        // for null.
        EXPECT_EQ(status, IOStmtDes::kDesOk) << name;
        return design;
    }

    testsupport::ScriptedMessageBox m_boxes;
};

TEST_F(EngineExpressions, IsRegisteredWhenTheLibraryLoads) {
    EXPECT_EQ(expression_service(), &engine_expression_service());
}

TEST_F(EngineExpressions, OldExpressionsConvertAgainstTheCompanysFieldsAndAccumulators) {
    // Has to be written out before the conversions run: the third case relies on it. The old text
    // says SALES and the stored one "Sales", so the name is matched without regard to case and
    // takes the accumulator's own spelling.
    AccumulatorCollection folder;
    folder.m_accumulators.push_back(std::make_unique<Accumulator>("Sales", ""));
    ASSERT_EQ(folder.WriteOutAccums(), AccumulatorCollection::kAccumOk);

    struct Case {
        const char* old;
        bool withGlm;
        bool valid;
        const char* stored;
    } cases[] = {
        {"Current balance - 1 year ago activity", true, true, "\"ACRBAL\" - \"AY\""},
        // Without a GL master file the company's own is opened for the conversion.
        {"Current balance - 1 year ago activity", false, true, "\"ACRBAL\" - \"AY\""},
        {"SALES / Annual budget[0,0]", false, true, "\"Sales\" / \"BAANN\"[0,0]"},
        // What the parser gave back, up to where it stopped.
        {"Current balance * (1 + ) - Annual budget[0,0]", true, false,
         "\"ACRBAL\" * (1 + ) - Annual budget[0,0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.old << (c.withGlm ? " with" : " without") << " a GL master file");
        // Shows whether the output was touched. Even the invalid case expects it replaced: its
        // first field is already converted to "ACRBAL", while Annual budget, which lies beyond the
        // empty operand in (1 + ), keeps its old wording.
        std::string stored = "before";
        EXPECT_EQ(engine_expression_service().ConvertVersion1Expression(
                      c.old, c.withGlm ? m_glm.get() : nullptr, stored),
                  c.valid);
        EXPECT_EQ(stored, c.stored);
    }
}

// Names come in reading order and differ by case, so "B" and "b" are both listed. Fields such as
// "ACRBAL" are left out, and an expression that breaks off, like "Sales" +, gives no names at all
// rather than those found so far.
TEST_F(EngineExpressions, AccumulatorsOfAStoredExpressionInTheirOrder) {
    struct Case {
        const char* stored;
        std::vector<std::string> names;
    } cases[] = {
        {"\"B\" + (\"A\" - 1) * -\"b\"", {"B", "A", "b"}},
        {"\"ACRBAL\" + \"BAANN\"[0,0] / 2", {}},
        {"(\"Sales\" + \"Costs\") / \"Units\"", {"Sales", "Costs", "Units"}},
        {"\"Sales\" +", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(engine_expression_service().AccumulatorNamesUsed(c.stored, m_glm.get()), c.names);
        // The same list is expected without a GL master file.
        EXPECT_EQ(engine_expression_service().AccumulatorNamesUsed(c.stored, nullptr), c.names);
    }
}

// The search follows the operators only: a node of another kind ends it.
TEST(ExpressionTreeSearch, StopsAtNodesThatAreNeitherOperatorsNorAccumulators) {
    // Builds A + (ACRBAL * B). The field node ends only its own branch, so B on the other side of
    // the multiplication is still found.
    OpNode root(OpNode::kAdd);
    root.SetLeft(std::make_unique<AccumNode>("A", false));
    auto right = std::make_unique<OpNode>(OpNode::kMultiply);
    right->SetLeft(std::make_unique<FieldNode>("ACRBAL", false));
    right->SetRight(std::make_unique<AccumNode>("B", true));
    root.SetRight(std::move(right));
    // The entry already present must survive: the search appends to the list and does not clear
    // it.
    std::vector<std::string> names = {"kept"};
    SearchTreeForAccums(&root, names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "A", "B"}));
    // A null tree is accepted and adds nothing, so the three names stay.
    SearchTreeForAccums(nullptr, names);
    EXPECT_EQ(names.size(), 3u);
}

TEST_F(EngineExpressions, OldDesignComesBackInTheCurrentSyntaxAndStaysSo) {
    testsupport::writeBytes(
        m_company.typeFile("ZVD", "Old.ZVD"),
        store_fixtures::as_text(old_design_with_expression("Current balance - 1 year ago activity")));
    auto design = Read("Old");
    ASSERT_NE(design, nullptr);
    {
        // Converted while it was read: no service is needed any more.
        ScopedService none(nullptr);
        EXPECT_EQ(first_expression(*design), "\"ACRBAL\" - \"AY\"");
    }
    // Two rounds of saving and reading, first with a GL master file and then without, must leave
    // the text alone. Converting the already converted expression again would show up here.
    ASSERT_EQ(design->WriteStmtDes("Old", m_glm.get()), IOStmtDes::kDesOk);
    auto again = Read("Old");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(first_expression(*again), "\"ACRBAL\" - \"AY\"");
    ASSERT_EQ(again->WriteStmtDes("Old", nullptr), IOStmtDes::kDesOk);
    EXPECT_EQ(first_expression(*Read("Old")), "\"ACRBAL\" - \"AY\"");
}

TEST_F(EngineExpressions, DesignsListTheAccumulatorsOfTheirExpressions) {
    // Uses B, A and B again, plus a field. The design's list is expected as A, B: the repeat is
    // dropped, the field is left out and the order is not that of use.
    auto design = design_with_expression("\"B\" + \"A\" * \"ACRBAL\" - \"B\"");
    ASSERT_EQ(design->WriteStmtDes("Names", nullptr), IOStmtDes::kDesOk);
    // Writing fills the list on the design object itself as well as in the stored copy.
    EXPECT_EQ(design->m_accumNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Read("Names", true)->m_accumNames, (std::vector<std::string>{"A", "B"}));

    auto sales = design_with_expression("\"Sales\" / \"ACRBAL\"");
    ASSERT_EQ(sales->WriteStmtDes("Sales", m_glm.get()), IOStmtDes::kDesOk);
    // Saving a design that was just read must not add its names a second time, so the list still
    // holds one "Sales" after each round.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        auto back = Read("Sales");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_accumNames, std::vector<std::string>{"Sales"});
        ASSERT_EQ(back->WriteStmtDes("Sales", m_glm.get()), IOStmtDes::kDesOk);
    }
    EXPECT_EQ(Read("Sales", true)->m_accumNames, std::vector<std::string>{"Sales"});
}

} // namespace
