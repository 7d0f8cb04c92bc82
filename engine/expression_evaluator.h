#pragma once

#include <cstdint>
#include <string>

#include "engine/expr_node.h"

class AccumulatorCollection;
class GlmDataFile;

// Checks an expression text, reports its first error with a message and the range to highlight,
// rewrites a text of the old syntax into the current stored form, and, when asked, builds the tree
// the engine evaluates. An evaluator serves one text: it is made, checked once with Valid and
// discarded; the tree belongs to the caller.
//
// Current syntax (version 2); blanks, carriage returns and line feeds are skipped before each token:
//   expression = term {("+" | "-") term}        term = factor {("*" | "/") factor}
//   factor     = "(" expression ")" | ["-"] operand | ["-"] number
//   operand    = '"' text '"' [budget keys]      budget keys = "[" type "," ["-"]digits "]"
//   number     = digits ["." digits] | "." digits
// A "-" is a unary minus after "+", a binary "-", "*", "/" or at the start, and binary otherwise
// (so "(-5)" and "--5" are refused). In the stored form an operand is a GL field code or an
// accumulator name and a budget type is one digit ("0" is type 1, "9" type 10); in the display form
// an operand is a field description or an accumulator name and a budget type is its quoted
// description, e.g. "Annual budget"["Actual", -1]. Blanks may follow the comma of the budget keys and
// precede their "]".
//
// The old syntax (version 1) writes operands without quotes, as field descriptions made of letters,
// digits, blanks and commas; while such a text is checked each operand is put in quotes and replaced
// by its code, so GetExprText then gives the stored version-2 form.
class ExpressionEvaluator {
public:
    enum ExprOrigin : std::int32_t { kStoredForm = 0, kDisplayForm = 1 };

    enum ExprTokenType : std::int32_t {
        kPlus = 0,
        kMinus = 1,
        kTimes = 2,
        kDivide = 3,
        kOpenParen = 4,
        kCloseParen = 5,
        kOperand = 6,
        kNumber = 7,
        kUnaryMinus = 8,
        kEnd = 9,
        kErrorToken = 10,
    };

    enum ExprParseError : std::int32_t {
        kNoError = 0,
        kEmptyExpression = 1,
        kFieldOrNumberExpected = 2,
        kCloseParenExpected = 3,
        kOperandAfterOpenParen = 4,
        kOperandAfterAddOp = 5,
        kOperandAfterMulOp = 6,
        kEndExpected = 7,
        kUnknownField = 8,
        kBudgetKeysMissing = 9,
        kBudgetCloseExpected = 10,
        kBudgetCommaExpected = 11,
        kBudgetTypeNotFound = 12,
        kBudgetYearOffsetRange = 13,
        kOperandQuoteExpected = 14,
        kBudgetTypeQuoteMissing = 15,
        kBudgetTypeQuoteExpected = 16,
    };

    static constexpr short kCurrentSyntax = 2;
    static constexpr short kOldSyntax = 1;

    ExpressionEvaluator(std::string text, const GlmDataFile* glm, bool buildTree);

    // True when the whole text is one expression. With build tree, a successful check stores the root
    // through `tree` (when given); a failed one stores no tree. `accums` is used during the call only.
    bool Valid(ExprNodePtr* tree, AccumulatorCollection* accums, ExprOrigin origin, short version);

    // The message of the recorded error; `mark` receives the position after the last token read
    // without error and `errorPos` the position where the first error was found (both at most
    // 32,767): the caller highlights the text between them.
    std::string GetError(short& mark, short& errorPos) const;

    // The text, in the stored version-2 form once a version-1 text was checked.
    const std::string& GetExprText() const { return m_text; }

    ExprParseError GetErrorCode() const { return m_error; }

private:
    void GetToken();
    void GetTokenVersion1();
    char GetCh();
    char PeekCh() const;
    void SkipWhiteSpace();
    bool GetIntegerToken(std::int64_t& value);
    void GetConstantToken();
    static bool ValidFieldCh(char ch);
    static bool ValidConstantCh(char ch);
    static std::string StripTrailingSpaces(const std::string& text);
    bool MatchField(const std::string& text, bool& budgetOperand);
    bool MatchBudgetKeys();
    bool MatchExtendedBudgetKeys(std::string& type);
    bool MatchBudgetType(const std::string& type, std::int32_t& budgetType) const;
    bool MatchBudgetYearKey();
    bool Match(ExprTokenType type, ExprNodePtr* node);
    // Consumes the binary operator at the cursor. With a tree, the operator's node becomes *node with
    // the old *node as its left operand, and the slot for its right operand is returned; without one,
    // null is returned.
    ExprNodePtr* MatchOperator(ExprNodePtr* node);
    bool Expr(ExprNodePtr* node);
    bool Term(ExprNodePtr* node);
    bool Fact(ExprNodePtr* node);
    void BuildTokenNode(ExprNodePtr* node);
    void BuildFieldNode(ExprNodePtr* node);
    void SetError(ExprParseError error);

    void NextToken();
    void SetToken(ExprTokenType token);
    void ReadQuotedOperand();
    void ReadVersion1Operand();
    void JudgeStoredOperand(const std::string& code);
    bool UnaryMinusHere() const;
    void SkipBlanks();
    void SetMark();
    void SetErrorNaming(ExprParseError error, const std::string& name);
    static short Saturated(std::int32_t position);

    std::string m_text;
    std::int32_t m_pos = 0;
    ExprTokenType m_token = kEnd;
    ExprTokenType m_prevToken = kEnd;
    bool m_lastMatch = false;
    ExprParseError m_error = kNoError;
    std::string m_errorName;
    short m_errorPos = 0;
    short m_mark = 0;
    const GlmDataFile* m_glm;
    bool m_buildTree;
    std::string m_operandText;
    std::int32_t m_budgetType = 0;
    std::int32_t m_yearOffset = 0;
    bool m_budgetOperand = false;
    bool m_accumOperand = false;
    double m_number = 0;
    short m_version = kCurrentSyntax;
    ExprOrigin m_origin = kStoredForm;
    AccumulatorCollection* m_accums = nullptr;
};
