/*
 * Checks which expression texts the evaluator accepts, the trees it builds from them, and the
 * error code, message and highlight range it reports for the others. Most tests go through Check,
 * which runs one evaluator over the fixture's ledger and accumulators and gathers its answers in
 * an Outcome. A text is read differently by origin (stored codes or displayed descriptions) and by
 * syntax version, so the rows of the main table name both. The last two tests cover positions too
 * large for a short and checking without building a tree.
 */
#include "engine/expression_evaluator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/engine/expression_fixture.h"

namespace {

using expression_fixture::describe;
using Evaluator = ExpressionEvaluator;

constexpr auto kStored = Evaluator::kStoredForm;
constexpr auto kDisplay = Evaluator::kDisplayForm;
constexpr short kV2 = Evaluator::kCurrentSyntax;
constexpr short kV1 = Evaluator::kOldSyntax;

class Expressions : public expression_fixture::ExpressionLedger {
protected:
    // Holds all that is compared, so the evaluator can be gone by the time the expectations run.
    // The positions start at -1, which no error row expects.
    struct Outcome {
        bool valid = false;
        int error = 0;
        std::string message;
        short mark = -1;
        short errorPos = -1;
        std::string text;
        ExprNodePtr tree;
    };

    // Valid has to run first, since the error code, the positions and the text read after it are
    // results of that check.
    Outcome Check(const std::string& text, Evaluator::ExprOrigin origin, short version) {
        Evaluator evaluator(text, m_glm.get(), true);
        Outcome out;
        // The collection holds Sales, CYTD and BAANN. The last two are also field codes, which
        // lets the table show whether the field or the accumulator wins in each form.
        out.valid = evaluator.Valid(&out.tree, &m_accums, origin, version);
        out.error = evaluator.GetErrorCode();
        // Returns the message and fills both positions through its reference arguments.
        out.message = evaluator.GetError(out.mark, out.errorPos);
        // Read after the check because an old-syntax text is rewritten during it.
        out.text = evaluator.GetExprText();
        return out;
    }
};

// Error 0 selects the tree and the optional value for comparison, any other code the two
// positions. The text after the check is compared either way.
struct Case {
    std::string text;
    Evaluator::ExprOrigin origin;
    short version;
    int error; // 0: valid
    // For an error: the mark and the error position. For a valid text: the tree.
    short mark = -1;
    short errorPos = -1;
    const char* tree = nullptr;
    // Given for texts made of numbers alone. Fields and accumulators have not been accumulated or
    // bound at this point, so their rows leave it empty.
    std::optional<double> value = std::nullopt;
    const char* stored = nullptr; // the text after the check, when it changes
};

// The trees of valid texts, the error of invalid ones with the range to highlight (the mark is
// after the last good token, the error position where the error was found).
TEST_F(Expressions, ChecksTextsAndBuildsTheirTrees) {
    // This quoted description is 15 characters long, so in the rows that append keys the "[" is at
    // 15 and the budget type begins at 16.
    const std::string budget = "\"Annual budget\"";
    // In "1 $" the last good token ends at 1 and the bad character is at 2. In "1 2" the second
    // number is itself a good token, so both positions are 3. The mark can also lie behind the
    // error, as in "()" with 2 and 1. Whole numbers are accepted up to 2147483647. A divisor of
    // -0.0000001 still counts as zero and gives a valid 0, while -0.00000011 is divided by.
    const std::vector<Case> cases = {
        {"", kStored, kV2, 1, 0, 0},
        {"   ", kStored, kV2, 1, 3, 3},
        {"1+2*3", kStored, kV2, 0, -1, -1, "(1 + (2 * 3))", 7},
        {"8-3-2", kStored, kV2, 0, -1, -1, "((8 - 3) - 2)", 3},
        {"-5*2", kStored, kV2, 0, -1, -1, "(-5 * 2)", -10},
        {" (1 + 2)\r\n/ 4 ", kStored, kV2, 0, -1, -1, "((1 + 2) / 4)", 0.75},
        {"1--5", kStored, kV2, 0, -1, -1, "(1 - -5)", 6},
        {".5", kStored, kV2, 0, -1, -1, "0.5", 0.5},
        {"2147483647", kStored, kV2, 0, -1, -1, "2.14748e+09", 2147483647.0},
        {"1/0.00000005", kStored, kV2, 0, -1, -1, "(1 / 5e-08)", 0},
        {"1/-0.0000001", kStored, kV2, 0, -1, -1, "(1 / -1e-07)", 0},
        {"1/-0.00000011", kStored, kV2, 0, -1, -1, "(1 / -1.1e-07)", -1 / 0.00000011},
        // A unary minus stands only before an operand or a number.
        {"-(2)", kStored, kV2, 2, 2, 2},
        {"--5", kStored, kV2, 2, 2, 2},
        {"(-5)", kStored, kV2, 4, 2, 2},
        {"()", kStored, kV2, 4, 2, 1},
        {"1+", kStored, kV2, 5, 2, 2},
        {"2/", kStored, kV2, 6, 2, 2},
        {"(1", kStored, kV2, 3, 2, 2},
        {"(1+)", kStored, kV2, 5, 4, 4},
        {"1 2", kStored, kV2, 7, 3, 3},
        {"1 $", kStored, kV2, 7, 1, 2},
        {"5.", kStored, kV2, 2, 0, 2},
        {"2147483648", kStored, kV2, 2, 0, 10},
        {std::string(30, '9'), kStored, kV2, 2, 0, 30},
        // Operands in the display form are descriptions; in the stored form codes or accumulators.
        {"\"Current balance\" * 2", kDisplay, kV2, 0, -1, -1, "(F:ACRBAL * 2)"},
        {"-\"Current balance\"", kDisplay, kV2, 0, -1, -1, "-F:ACRBAL"},
        {"\"No such field\"", kDisplay, kV2, 8, 0, 15},
        {"\"No such field\"", kStored, kV2, 0, -1, -1, "A:No such field"},
        {"-\"ACRBAL\" + \"AP3\"", kStored, kV2, 0, -1, -1, "(-F:ACRBAL + F:AP3)"},
        {"\"sales\"", kDisplay, kV2, 0, -1, -1, "A:Sales"},
        // In the stored form an accumulator whose name is the text itself is judged by its code.
        {"\"CYTD\"", kStored, kV2, 0, -1, -1, "F:CYTD"},
        {"\"cytd\"", kStored, kV2, 0, -1, -1, "F:CYTD"},
        {"\"CYTD\"", kDisplay, kV2, 0, -1, -1, "A:CYTD"},
        {"\"sales\"", kStored, kV2, 0, -1, -1, "A:Sales"},
        {"\"BAANN\"", kStored, kV2, 9, 0, 7},
        {"\"BAANN\"[0,0]", kStored, kV2, 0, -1, -1, "B:BAANN[1,0]"},
        // Budget keys.
        {budget + " + 1", kDisplay, kV2, 9, 0, 15},
        {"\"BAANN\"[0,1", kStored, kV2, 10, 11, 11},
        {"\"BAANN\"[0", kStored, kV2, 11, 9, 9},
        {"\"BAANN\"[X", kStored, kV2, 12, 8, 9},
        {budget + "[\"Actual\"]", kDisplay, kV2, 11, 24, 24},
        {budget + "[\"Forecast\"]", kDisplay, kV2, 12, 16, 26},
        {budget + "[Actual, 0]", kDisplay, kV2, 15, 16, 16},
        {budget + "[\"Actual, 0]", kDisplay, kV2, 16, 16, 27},
        {"\"BAANN\"[0,100]", kStored, kV2, 13, 10, 13},
        {"\"BAANN\"[0,-100]", kStored, kV2, 13, 10, 14},
        {"\"BAANN\"[0," + std::string(25, '9') + "]", kStored, kV2, 13, 10, 35},
        {"\"BAANN\"[0,]", kStored, kV2, 13, 10, 10},
        {"\"BAANN\"[0,- 1]", kStored, kV2, 13, 10, 11},
        {"\"BAANN\"[0]", kStored, kV2, 12, 8, 10},
        {"\"BAANN\"[9,-99]", kStored, kV2, 0, -1, -1, "B:BAANN[10,-99]"},
        {"\"BAANN\"[A,0]", kStored, kV2, 12, 10, 10},
        {"\"BAANN\"[10,0]", kStored, kV2, 12, 11, 11},
        {"\"BAANN\"[,0]", kStored, kV2, 12, 9, 9},
        {"-\"BAPER3\"[0,1] * 2", kStored, kV2, 0, -1, -1, "(-B:BAPER3[1,1] * 2)"},
        {"\"ZVP1F\"[0,0]", kStored, kV2, 0, -1, -1, "B:ZVP1F[1,0]"},
        // Blanks are accepted after the comma and before the "]", nowhere else in the keys.
        {"\"BAANN\"[0, -1 ]", kStored, kV2, 0, -1, -1, "B:BAANN[1,-1]"},
        {budget + "[\"Actual\", 0]", kDisplay, kV2, 0, -1, -1, "B:BAANN[1,0]"},
        {budget + "[\"ACTUAL  \",-1]", kDisplay, kV2, 0, -1, -1, "B:BAANN[1,-1]"},
        {budget + "[\"Actual\" , 0]", kDisplay, kV2, 11, 24, 24},
        {"\"BAANN\"[0 ,0]", kStored, kV2, 12, 11, 11},
        {"\"BAANN\" [0,0]", kStored, kV2, 9, 0, 7},
        // An unterminated operand keeps the error position it found.
        {"\"ACRBAL", kStored, kV2, 14, 0, 0},
        {"(1+)\"ACRBAL", kStored, kV2, 14, 4, 4},
        // The old syntax: unquoted descriptions, rewritten into the stored form.
        {"Current balance - 1 year ago activity", kStored, kV1, 0, -1, -1, "(F:ACRBAL - F:AY)", std::nullopt,
         "\"ACRBAL\" - \"AY\""},
        {"1 + Current balance", kStored, kV1, 0, -1, -1, "(1 + F:ACRBAL)", std::nullopt, "1 + \"ACRBAL\""},
        {"sales*2.5", kStored, kV1, 0, -1, -1, "(A:Sales * 2.5)", std::nullopt, "\"Sales\"*2.5"},
        {"Annual budget [0,-1] / 2", kStored, kV1, 0, -1, -1, "(B:BAANN[1,-1] / 2)", std::nullopt,
         "\"BAANN\"[0,-1] / 2"},
        {"AP1/2", kStored, kV1, 0, -1, -1, "(F:AP1 / 2)", std::nullopt, "\"AP1\"/2"},
        {"Current balance * .5", kStored, kV1, 6, 10, 11, nullptr, std::nullopt, "\"ACRBAL\" * .5"},
        {"\"ACRBAL\"", kStored, kV1, 2, 0, 0},
    };
    // In the budget rows a stored type is a single digit, one less than the type in the tree:
    // [9,-99] becomes type 10, and [10,0] is refused. The display form names the type by its
    // description, ignoring case and trailing blanks, so "ACTUAL  " is type 1. Year offsets run
    // from -99 to 99.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "[" << c.text << "] origin " << c.origin << " version " << c.version);
        const Outcome out = Check(c.text, c.origin, c.version);
        EXPECT_EQ(out.error, c.error);
        EXPECT_EQ(out.valid, c.error == 0);
        // Compared for errors too: a current-syntax text must come back unchanged, and an
        // old-syntax one keeps the operands already rewritten before the error.
        EXPECT_EQ(out.text, c.stored != nullptr ? c.stored : c.text);
        if (c.error != 0) {
            // Positions count in the rewritten text. For "ACRBAL" * .5 the mark 10 is just after
            // the asterisk, which stood at 16 in the text as typed. The row fails because the old
            // syntax does not take a number that starts with a point.
            EXPECT_EQ(out.mark, c.mark);
            EXPECT_EQ(out.errorPos, c.errorPos);
            // A failed check hands out no tree, not even for the part that was read before the
            // error.
            EXPECT_EQ(out.tree, nullptr);
            continue;
        }
        ASSERT_NE(out.tree, nullptr);
        // Each valid row must give its tree text, as comparing a string with a null pointer is
        // undefined.
        EXPECT_EQ(describe(out.tree.get()), c.tree);
        if (c.value) {
            // Starts as false, so a true afterwards comes from GetValue. This also covers the
            // near-zero divisors, whose result 0 counts as valid.
            bool valid = false;
            EXPECT_DOUBLE_EQ(out.tree->GetValue(valid), *c.value);
            EXPECT_TRUE(valid);
        }
    }
}

TEST_F(Expressions, EveryErrorHasItsMessage) {
    // Four messages end with this example. It is fixed text, not built from the expression being
    // checked.
    const std::string e = "e.g., \"Annual Amount\"[\"actual\", 0].";
    const std::string budget = "\"Annual budget\"";
    struct MessageCase {
        std::string text;
        Evaluator::ExprOrigin origin;
        std::string message;
    };
    // Some messages quote the input: a missing operand names its operator, hence one row for each
    // of the four, and an unknown budget type is shown exactly as read, so [0 ,1] reports "0 "
    // with its blank.
    const std::vector<MessageCase> cases = {
        {"", kStored, "Empty expression.  Please enter an expression."},
        {"-(2)", kStored, "Please enter a field or a number.  Fields must be enclosed in quotation marks."},
        {"(1", kStored, "\")\" expected.  Please make sure parentheses are balanced."},
        {"()", kStored, "Please enter a field or a number after a \"(\""},
        {"1+", kStored, "Please enter a field or a number after a +."},
        {"1-", kStored, "Please enter a field or a number after a -."},
        {"2*", kStored, "Please enter a field or a number after a *."},
        {"2/", kStored, "Please enter a field or a number after a /."},
        {"1 2", kStored, "End of expression expected."},
        {"\"No such field\"", kDisplay, "Field \"No such field\" not found. Please enter a valid field."},
        {"\"BAANN\"", kStored,
         "No keys found for budget field.  Please enter budget type and year offset, " + e},
        {"\"BAANN\"[0,1", kStored,
         "\"]\" expected after budget keys.  Please make sure braces are balanced."},
        {"\"BAANN\"[0", kStored, "Comma expected after budget type.  Please enter budget keys, " + e},
        {"\"BAANN\"[0 ,1]", kStored, "Budget type \"0 \" not found.  Please enter a valid budget type."},
        {budget + "[\"Plan\",1]", kDisplay,
         "Budget type \"Plan\" not found.  Please enter a valid budget type."},
        {"\"BAANN\"[0,100]", kStored, "Please enter a budget year offset between 99 and -99."},
        {"\"ACRBAL", kStored, "Closing quotation mark expected after field or accumulator."},
        {budget + "[Actual,0]", kDisplay, "Budget type must be enclosed in quotation marks, " + e},
        {budget + "[\"Actual,0]", kDisplay, "Closing quotation mark expected after budget type, " + e},
        // No error recorded: a valid text.
        {"1", kStored, "Unknown error.  Please re-enter expression."},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A valid text gets a message as well, so callers must decide by the result or the error
        // code, not by whether there is a message.
        EXPECT_EQ(Check(c.text, c.origin, kV2).message, c.message);
    }
}

// Error and mark positions are 16 bits wide; beyond that they stay at the largest position.
TEST_F(Expressions, PositionsPastTheShortRangeSaturate) {
    // The plus is at index 39999 and its missing operand is noticed at 40000, both beyond 32767,
    // the largest 16-bit position.
    const std::string text = "1" + std::string(39998, ' ') + "+";
    ASSERT_EQ(text.size(), 40000u);
    const Outcome out = Check(text, kStored, kV2);
    EXPECT_EQ(out.error, Evaluator::kOperandAfterAddOp);
    // Held at the limit, not wrapped: 40000 cut to 16 bits would come out as -25536.
    EXPECT_EQ(out.mark, 32767);
    EXPECT_EQ(out.errorPos, 32767);

    // An error before the limit keeps its true position.
    const Outcome early = Check("1 2" + std::string(39997, ' '), kStored, kV2);
    EXPECT_EQ(early.error, Evaluator::kEndExpected);
    // This text is also 40000 characters long, which shows that the limit applies to the position
    // found and not to the length of the text.
    EXPECT_EQ(early.errorPos, 3);
}

// Without build tree nothing is built, and the checker answers as with a tree.
TEST_F(Expressions, CheckingWithoutATreeBuildsNone) {
    // One complete text and one that lacks an operand, so that both answers are seen without a
    // tree.
    for (const char* text : {"1 + \"ACRBAL\"", "1 +"}) {
        SCOPED_TRACE(text);
        Evaluator evaluator(text, m_glm.get(), false);
        // Starts with a node in it on purpose: Valid must clear what the caller passed in, or the
        // old constant could be mistaken for the result.
        ExprNodePtr tree = std::make_unique<ConstantNode>(5);
        const bool valid = evaluator.Valid(&tree, &m_accums, kStored, kV2);
        EXPECT_EQ(valid, std::string(text) == "1 + \"ACRBAL\"");
        EXPECT_EQ(tree, nullptr);
    }
}

} // namespace
