/*
 * Checks the text of an arithmetic expression by recursive descent and, on request, builds its
 * evaluation tree in the same pass. The parser always looks at one token that is already read;
 * matching it builds its node and then reads the next. Expr, Term and Fact handle sums, products
 * and single operands, while the token readers resolve field names and budget keys before they
 * report an operand. All of them share the read position, the current and previous token and the
 * first error, which Valid resets and GetError later turns into a message.
 */
#include "engine/expression_evaluator.h"

#include <limits>
#include <utility>

#include "gl/gl_field_descriptions.h"
#include "model/gl_field_codes.h"
#include "platform/core/text.h"

namespace {

// Positions are handed out as short, so larger ones are cut to this.
constexpr std::int32_t kMaxPosition = std::numeric_limits<short>::max();
// Limit for the integer part of a number; fraction digits are not counted against it.
constexpr std::int64_t kMaxInteger = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMaxYearOffset = 99;
constexpr short kFirstBudgetSection = 117;
constexpr std::int32_t kBudgetTypes = 10;
// In the old syntax this field description starts with a digit and would otherwise read as a number.
constexpr const char* kYearAgoActivity = "1 YEAR AGO ACTIVITY";
constexpr const char* kBudgetKeysExample = "e.g., \"Annual Amount\"[\"actual\", 0].";

// Plain ASCII comparisons, here and in is_letter: the locale plays no part, and bytes outside
// ASCII count as neither digit nor letter.
bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool is_letter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

} // namespace

// The glm pointer is kept for the field lookups of later checks, so it must stay valid as long as
// checks are run.
ExpressionEvaluator::ExpressionEvaluator(std::string text, const GlmDataFile* glm, bool buildTree)
    : m_text(std::move(text)), m_glm(glm), m_buildTree(buildTree) {}

// ---------------------------------------------------------------------------------------------
// Checking

bool ExpressionEvaluator::Valid(ExprNodePtr* tree, AccumulatorCollection* accums, ExprOrigin origin,
                                short version) {
    // The parse state starts afresh on each call, but m_text does not: an old-syntax check
    // rewrites its operands in quoted form, which the old-syntax reader itself refuses.
    m_pos = 0;
    m_token = kEnd;
    // With kEnd as the token before the first one, a minus at the start of the text reads as
    // unary.
    m_prevToken = kEnd;
    m_error = kNoError;
    m_errorName.clear();
    m_errorPos = 0;
    m_mark = 0;
    m_origin = origin;
    m_accums = accums;
    m_version = version;

    ExprNodePtr root;
    // A null slot runs the same grammar as a pure check; no node is created anywhere below.
    ExprNodePtr* slot = m_buildTree ? &root : nullptr;
    NextToken();
    bool valid = false;
    if (m_token == kEnd) {
        SetError(kEmptyExpression);
    } else if (!Expr(slot) || m_error != kNoError) {
        SetError(kFieldOrNumberExpected);
    } else if (m_token != kEnd) {
        SetError(kEndExpected);
    } else {
        valid = true;
    }
    // The caller's collection is used during the check only, so no pointer to it is kept.
    m_accums = nullptr;
    // A failed check hands back no tree: a partial one would lack the operand where the text broke off.
    if (tree != nullptr) {
        *tree = valid ? std::move(root) : nullptr;
    }
    return valid;
}

// Describes the outcome of the last Valid call. The mark lies behind the last part that was read
// successfully, while errorPos tells where reading stood when the error was recorded. Without an
// error the default text is returned.
std::string ExpressionEvaluator::GetError(short& mark, short& errorPos) const {
    mark = m_mark;
    errorPos = m_errorPos;
    const std::string example = kBudgetKeysExample;
    switch (m_error) {
    case kEmptyExpression:
        return "Empty expression.  Please enter an expression.";
    case kFieldOrNumberExpected:
        return "Please enter a field or a number.  Fields must be enclosed in quotation marks.";
    case kCloseParenExpected:
        return "\")\" expected.  Please make sure parentheses are balanced.";
    case kOperandAfterOpenParen:
        return "Please enter a field or a number after a \"(\"";
    case kOperandAfterAddOp:
        return std::string("Please enter a field or a number after a ") +
               (m_prevToken == kPlus ? "+." : "-.");
    case kOperandAfterMulOp:
        return std::string("Please enter a field or a number after a ") +
               (m_prevToken == kTimes ? "*." : "/.");
    case kEndExpected:
        return "End of expression expected.";
    case kUnknownField:
        return "Field \"" + m_errorName + "\" not found. Please enter a valid field.";
    case kBudgetKeysMissing:
        return "No keys found for budget field.  Please enter budget type and year offset, " + example;
    case kBudgetCloseExpected:
        return "\"]\" expected after budget keys.  Please make sure braces are balanced.";
    case kBudgetCommaExpected:
        return "Comma expected after budget type.  Please enter budget keys, " + example;
    case kBudgetTypeNotFound:
        return "Budget type \"" + m_errorName + "\" not found.  Please enter a valid budget type.";
    case kBudgetYearOffsetRange:
        return platform::format("Please enter a budget year offset between %d and -%d.",
                                static_cast<int>(kMaxYearOffset), static_cast<int>(kMaxYearOffset));
    case kOperandQuoteExpected:
        return "Closing quotation mark expected after field or accumulator.";
    case kBudgetTypeQuoteMissing:
        return "Budget type must be enclosed in quotation marks, " + example;
    case kBudgetTypeQuoteExpected:
        return "Closing quotation mark expected after budget type, " + example;
    default:
        return "Unknown error.  Please re-enter expression.";
    }
}

// Only the first error counts. An unterminated quoted operand is the exception: it takes the code
// over and leaves the position of an earlier error where it was.
void ExpressionEvaluator::SetError(ExprParseError error) {
    if (error == kOperandQuoteExpected) {
        m_error = error;
        return;
    }
    if (m_error == kNoError) {
        m_error = error;
        m_errorPos = Saturated(m_pos);
    }
}

void ExpressionEvaluator::SetErrorNaming(ExprParseError error, const std::string& name) {
    // The name is stored before SetError sets the code, and only for the first error, so that the
    // message never pairs one error with the name of another.
    if (m_error == kNoError) {
        m_errorName = name;
    }
    SetError(error);
}

// Position 40000, for example, is reported as 32767 instead of wrapping to a negative short.
short ExpressionEvaluator::Saturated(std::int32_t position) {
    return static_cast<short>(position > kMaxPosition ? kMaxPosition : position);
}

void ExpressionEvaluator::SetMark() {
    m_mark = Saturated(m_pos);
}

// ---------------------------------------------------------------------------------------------
// Parsing

bool ExpressionEvaluator::Match(ExprTokenType type, ExprNodePtr* node) {
    m_lastMatch = m_token == type;
    if (m_lastMatch) {
        // The node has to be built before NextToken, which overwrites the token, its predecessor
        // and the number or operand text the node is made from.
        if (m_buildTree && node != nullptr) {
            BuildTokenNode(node);
        }
        NextToken();
    }
    return m_lastMatch;
}

// Call only while the current token is one of the four operators. The tree built so far becomes
// the left operand and the operator takes its place, which groups from the left: "8-3-2" becomes
// (8-3)-2 = 3.
ExprNodePtr* ExpressionEvaluator::MatchOperator(ExprNodePtr* node) {
    ExprNodePtr op;
    Match(m_token, node != nullptr ? &op : nullptr);
    if (node == nullptr) {
        return nullptr;
    }
    auto* opNode = static_cast<OpNode*>(op.get());
    opNode->SetLeft(std::move(*node));
    // The slot lies inside the operator node on the heap, so the pointer stays good when ownership
    // moves to the caller's slot.
    ExprNodePtr* right = opNode->RightSlot();
    *node = std::move(op);
    return right;
}

// Returns false only when the first term is missing; a failure after an operator is recorded as an
// error and still returns true. Each term takes its products first, so "2+3*4" gives 14.
bool ExpressionEvaluator::Expr(ExprNodePtr* node) {
    if (!Term(node)) {
        return false;
    }
    // The error test stops the loop when a term broke off inside but still returned true.
    while (m_error == kNoError && (m_token == kPlus || m_token == kMinus)) {
        ExprNodePtr* right = MatchOperator(node);
        if (!Term(right)) {
            SetError(kOperandAfterAddOp);
            break;
        }
    }
    return true;
}

bool ExpressionEvaluator::Term(ExprNodePtr* node) {
    if (!Fact(node)) {
        return false;
    }
    while (m_error == kNoError && (m_token == kTimes || m_token == kDivide)) {
        ExprNodePtr* right = MatchOperator(node);
        if (!Fact(right)) {
            SetError(kOperandAfterMulOp);
            break;
        }
    }
    return true;
}

// Parentheses leave no node of their own: the inner expression is built straight into the caller's
// slot.
bool ExpressionEvaluator::Fact(ExprNodePtr* node) {
    if (m_token == kOpenParen) {
        Match(kOpenParen, nullptr);
        if (!Expr(node)) {
            // Must be read before SetError, which would make the answer false in every case. An
            // error from deeper inside keeps its own position.
            const bool first = m_error == kNoError;
            SetError(kOperandAfterOpenParen);
            // "()" points at the ")" rather than past it.
            if (first && m_token == kCloseParen) {
                m_errorPos = Saturated(m_pos - 1);
            }
            return false;
        }
        if (!Match(kCloseParen, nullptr)) {
            SetError(kCloseParenExpected);
            return false;
        }
        return true;
    }
    // The minus becomes no node; the builders recognise it as the previous token and negate the
    // operand. It must stand directly before a field or number, so "-(" is refused.
    if (m_token == kUnaryMinus) {
        Match(kUnaryMinus, nullptr);
    }
    // The second match is tried only if the first fails; otherwise a number right after a field
    // would be swallowed.
    return Match(kOperand, node) || Match(kNumber, node);
}

void ExpressionEvaluator::BuildTokenNode(ExprNodePtr* node) {
    switch (m_token) {
    case kPlus:
        *node = std::make_unique<OpNode>(OpNode::kAdd);
        break;
    case kMinus:
        *node = std::make_unique<OpNode>(OpNode::kSubtract);
        break;
    case kTimes:
        *node = std::make_unique<OpNode>(OpNode::kMultiply);
        break;
    case kDivide:
        *node = std::make_unique<OpNode>(OpNode::kDivide);
        break;
    // The sign is settled here, so "-5" becomes the single constant -5.
    case kNumber:
        *node = std::make_unique<ConstantNode>(m_prevToken == kUnaryMinus ? -m_number : m_number);
        m_number = 0;
        break;
    case kOperand:
        BuildFieldNode(node);
        break;
    default:
        break;
    }
}

void ExpressionEvaluator::BuildFieldNode(ExprNodePtr* node) {
    const bool negated = m_prevToken == kUnaryMinus;
    // For a budget operand the token reader has already parsed the bracketed keys, so type and
    // year offset are ready.
    if (m_budgetOperand) {
        *node = std::make_unique<BudgetNode>(m_operandText, negated, m_budgetType, m_yearOffset);
    } else if (m_accumOperand) {
        *node = std::make_unique<AccumNode>(m_operandText, negated);
    } else {
        *node = std::make_unique<FieldNode>(m_operandText, negated);
    }
    m_operandText.clear();
    m_budgetType = 0;
    m_yearOffset = 0;
}

// ---------------------------------------------------------------------------------------------
// Reading tokens

char ExpressionEvaluator::PeekCh() const {
    // The end of the text reads as a null character, which belongs to no character class here, so
    // the reading loops stop without a bounds test of their own.
    return m_pos < static_cast<std::int32_t>(m_text.size()) ? m_text[static_cast<std::size_t>(m_pos)] : '\0';
}

char ExpressionEvaluator::GetCh() {
    const char ch = PeekCh();
    if (m_pos < static_cast<std::int32_t>(m_text.size())) {
        ++m_pos;
    }
    return ch;
}

void ExpressionEvaluator::SkipWhiteSpace() {
    while (m_pos < static_cast<std::int32_t>(m_text.size())) {
        const char ch = PeekCh();
        // Tabs are not skipped; one between tokens ends up as an error token.
        if (ch != ' ' && ch != '\r' && ch != '\n') {
            return;
        }
        ++m_pos;
    }
}

void ExpressionEvaluator::SkipBlanks() {
    while (PeekCh() == ' ') {
        ++m_pos;
    }
}

// Blanks and commas belong to old-syntax field names, so an unquoted name runs on until an
// operator, a bracket or another character outside this set.
bool ExpressionEvaluator::ValidFieldCh(char ch) {
    return is_letter(ch) || is_digit(ch) || ch == ' ' || ch == ',';
}

// The point is included so that ".5" starts a number; its integer part is then 0.
bool ExpressionEvaluator::ValidConstantCh(char ch) {
    return is_digit(ch) || ch == '.';
}

std::string ExpressionEvaluator::StripTrailingSpaces(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

void ExpressionEvaluator::NextToken() {
    if (m_version == kOldSyntax) {
        GetTokenVersion1();
    } else {
        GetToken();
    }
}

void ExpressionEvaluator::SetToken(ExprTokenType token) {
    m_prevToken = m_token;
    m_token = token;
    // An error token leaves the mark behind the last good token.
    if (token != kErrorToken) {
        SetMark();
    }
}

// A minus is unary at the start of the text or after an operator, as in "3*-2"; after an operand
// or a parenthesis it subtracts.
bool ExpressionEvaluator::UnaryMinusHere() const {
    return m_token == kPlus || m_token == kMinus || m_token == kTimes || m_token == kDivide ||
           m_token == kEnd;
}

void ExpressionEvaluator::GetToken() {
    SkipWhiteSpace();
    if (m_pos >= static_cast<std::int32_t>(m_text.size())) {
        SetToken(kEnd);
        return;
    }
    const char ch = PeekCh();
    if (ValidConstantCh(ch)) {
        GetConstantToken();
        return;
    }
    if (ch == '"') {
        ReadQuotedOperand();
        return;
    }
    ExprTokenType token = kErrorToken;
    switch (ch) {
    case '(':
        token = kOpenParen;
        break;
    case ')':
        token = kCloseParen;
        break;
    case '*':
        token = kTimes;
        break;
    case '+':
        token = kPlus;
        break;
    case '-':
        token = UnaryMinusHere() ? kUnaryMinus : kMinus;
        break;
    case '/':
        token = kDivide;
        break;
    default:
        // The read position stays on the character, which is where the parse then reports its error.
        SetToken(kErrorToken);
        return;
    }
    // Consumed before SetToken, so the mark falls behind the character.
    GetCh();
    SetToken(token);
}

void ExpressionEvaluator::GetTokenVersion1() {
    SkipWhiteSpace();
    if (m_pos >= static_cast<std::int32_t>(m_text.size())) {
        SetToken(kEnd);
        return;
    }
    const char ch = PeekCh();
    // A digit starts a number unless the one description that begins with a digit stands here;
    // that one falls through to the operand branch below.
    if (is_digit(ch) &&
        !platform::startsWithNoCase(std::string_view(m_text).substr(static_cast<std::size_t>(m_pos)),
                                    kYearAgoActivity)) {
        GetConstantToken();
        return;
    }
    if (ValidFieldCh(ch)) {
        ReadVersion1Operand();
        return;
    }
    // GetToken would accept both as the start of a number or a quoted operand, so they have to be
    // refused before it is called.
    if (ch == '.' || ch == '"') {
        SetToken(kErrorToken);
        return;
    }
    GetToken();
}

// The integer part of a number, or the digits of a year offset. Digits go on being read after the
// value passed the 32-bit range, which is then reported instead of overflowing.
bool ExpressionEvaluator::GetIntegerToken(std::int64_t& value) {
    // Without a digit at the read position the result is 0 and true, so a caller that requires
    // digits must test for one first.
    value = 0;
    bool fits = true;
    while (is_digit(PeekCh())) {
        const int digit = GetCh() - '0';
        if (fits) {
            value = value * 10 + digit;
            fits = value <= kMaxInteger;
        }
    }
    return fits;
}

void ExpressionEvaluator::GetConstantToken() {
    std::int64_t integer = 0;
    const bool fits = GetIntegerToken(integer);
    double value = static_cast<double>(integer);
    if (PeekCh() == '.') {
        GetCh();
        // A point needs at least one digit after it: "5." is an error.
        if (!is_digit(PeekCh())) {
            SetToken(kErrorToken);
            return;
        }
        double place = 10;
        while (is_digit(PeekCh())) {
            // For "12.34" this adds 3 / 10 and then 4 / 100 to 12.
            value += (GetCh() - '0') / place;
            place *= 10;
        }
    }
    // Tested only after the fraction, so the error position lies behind the whole number and not
    // in its middle.
    if (!fits) {
        SetToken(kErrorToken);
        return;
    }
    m_number = value;
    SetToken(kNumber);
}

void ExpressionEvaluator::ReadQuotedOperand() {
    GetCh();
    const std::size_t open = static_cast<std::size_t>(m_pos);
    const std::size_t close = m_text.find('"', open);
    if (close == std::string::npos) {
        // Everything after the open quote counts as read, and the specific error is set before the
        // parser can record a general one.
        m_pos = static_cast<std::int32_t>(m_text.size());
        SetError(kOperandQuoteExpected);
        SetToken(kErrorToken);
        return;
    }
    const std::string text = m_text.substr(open, close - open);
    // The position moves behind the closing quote before the field is matched, because the budget
    // keys are expected exactly there.
    m_pos = static_cast<std::int32_t>(close + 1);
    bool budget = false;
    if (!MatchField(text, budget) || (budget && !MatchBudgetKeys())) {
        SetToken(kErrorToken);
        return;
    }
    SetToken(kOperand);
}

// An unquoted operand of the old syntax: the text is quoted and given its code where it stands, and
// the read position follows. A budget operand's closing quote goes just before its "[".
void ExpressionEvaluator::ReadVersion1Operand() {
    const auto start = static_cast<std::size_t>(m_pos);
    while (m_pos < static_cast<std::int32_t>(m_text.size()) && ValidFieldCh(PeekCh())) {
        ++m_pos;
    }
    const auto end = static_cast<std::size_t>(m_pos);
    const std::string text = m_text.substr(start, end - start);
    bool budget = false;
    if (!MatchField(text, budget)) {
        SetToken(kErrorToken);
        return;
    }
    // Trailing blanks of a plain operand stay outside the quotes, while those of a budget operand
    // are replaced too, since its "[" must follow the quote at once.
    const std::size_t replaced = budget ? end - start : StripTrailingSpaces(text).size();
    const std::string quoted = "\"" + m_operandText + "\"";
    m_text.replace(start, replaced, quoted);
    // Moves the end by the change in length. If "Net   " ends at 6 and its quoted code has 4
    // characters, a plain operand replaces 3 and reading goes on at 7, behind the blanks; a budget
    // operand replaces all 6 and goes on at 4, on the "[".
    m_pos = static_cast<std::int32_t>(end + quoted.size() - replaced);
    if (budget && !MatchBudgetKeys()) {
        SetToken(kErrorToken);
        return;
    }
    SetToken(kOperand);
}

// ---------------------------------------------------------------------------------------------
// Operands

bool ExpressionEvaluator::MatchField(const std::string& text, bool& budgetOperand) {
    // Both flags are cleared first because they describe the current operand only and
    // BuildFieldNode reads them later.
    m_budgetOperand = false;
    m_accumOperand = false;
    const std::string name = StripTrailingSpaces(text);
    if (!name.empty()) {
        ZVColumnFieldTypes type = kFieldNotFound;
        ZVAccountingMethods method = kAccrualMethod;
        const std::string found =
            find_field_from_description(name, type, method, m_glm, m_accums, true, true);
        if (!found.empty()) {
            m_operandText = found;
            // The budget test comes first: such a field needs its bracketed keys whatever type the
            // lookup reported.
            if (is_field_uses_budget(found)) {
                m_budgetOperand = true;
            } else if (type == kAccumulatorFields) {
                m_accumOperand = true;
                // In the stored form a name that is the text itself may be a code an accumulator
                // happens to share.
                if (m_origin == kStoredForm && platform::equalsNoCase(found, name)) {
                    JudgeStoredOperand(found);
                }
            }
            budgetOperand = m_budgetOperand;
            return true;
        }
    }
    // A stored text that the lookup does not know is accepted and judged by its code, so the
    // unknown-field error does not occur in the stored form.
    if (m_origin == kStoredForm) {
        m_operandText = name;
        JudgeStoredOperand(name);
        budgetOperand = m_budgetOperand;
        return true;
    }
    SetErrorNaming(kUnknownField, name);
    budgetOperand = false;
    return false;
}

// A stored-form text by what its code is: a budget or forecast code reads a budget, another amount
// code is a plain field, anything else names an accumulator.
void ExpressionEvaluator::JudgeStoredOperand(const std::string& code) {
    // The caller may have set the accumulator flag already, so the verdict starts from a clean
    // state.
    m_budgetOperand = false;
    m_accumOperand = false;
    if (is_budget_field(code) || is_monthly_forecasted_field(code)) {
        m_budgetOperand = true;
    } else if (!is_currency_field(code)) {
        m_accumOperand = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Budget keys: "[" type "," year offset "]" right after the operand

bool ExpressionEvaluator::MatchBudgetKeys() {
    // The bracket must follow the operand directly; even a blank in between counts as missing
    // keys.
    if (PeekCh() != '[') {
        SetError(kBudgetKeysMissing);
        return false;
    }
    GetCh();
    SetMark();
    std::string type;
    if (!MatchExtendedBudgetKeys(type)) {
        return false;
    }
    std::int32_t budgetType = 0;
    if (PeekCh() != ',') {
        // Without a comma the type decides which error fits. In the stored form "[0" has a good
        // type and lacks the comma, whereas "[0]" reads "0]" as the type and reports that as not
        // found.
        if (MatchBudgetType(type, budgetType)) {
            SetMark();
            SetError(kBudgetCommaExpected);
        } else {
            SetErrorNaming(kBudgetTypeNotFound, type);
        }
        return false;
    }
    GetCh();
    SetMark();
    if (!MatchBudgetType(type, budgetType)) {
        SetErrorNaming(kBudgetTypeNotFound, type);
        return false;
    }
    // Stored only once the type is known to be good; the node is built from it after the operand
    // token is matched.
    m_budgetType = budgetType;
    return MatchBudgetYearKey();
}

// Reads the budget type: in the display form a quoted description, in the stored form everything up
// to the comma.
bool ExpressionEvaluator::MatchExtendedBudgetKeys(std::string& type) {
    type.clear();
    if (m_origin == kDisplayForm) {
        if (PeekCh() != '"') {
            SetErrorNaming(kBudgetTypeQuoteMissing, type);
            return false;
        }
        GetCh();
        const std::size_t close = m_text.find('"', static_cast<std::size_t>(m_pos));
        if (close == std::string::npos) {
            m_pos = static_cast<std::int32_t>(m_text.size());
            SetError(kBudgetTypeQuoteExpected);
            return false;
        }
        type = m_text.substr(static_cast<std::size_t>(m_pos), close - static_cast<std::size_t>(m_pos));
        m_pos = static_cast<std::int32_t>(close + 1);
        return true;
    }
    std::size_t comma = m_text.find(',', static_cast<std::size_t>(m_pos));
    if (comma == std::string::npos) {
        // Without a comma the type takes the rest of the text, and the caller then finds no comma
        // at the read position.
        comma = m_text.size();
    }
    type = m_text.substr(static_cast<std::size_t>(m_pos), comma - static_cast<std::size_t>(m_pos));
    m_pos = static_cast<std::int32_t>(comma);
    return true;
}

// The display form names a budget type by the description of its key section; the stored form by
// one digit, "0" for type 1 to "9" for type 10.
bool ExpressionEvaluator::MatchBudgetType(const std::string& type, std::int32_t& budgetType) const {
    if (m_origin == kDisplayForm) {
        const std::string name = StripTrailingSpaces(type);
        for (std::int32_t n = 1; n <= kBudgetTypes; ++n) {
            const auto description =
                defined_budget_section_description(static_cast<short>(kFirstBudgetSection - 1 + n));
            if (description && platform::equalsNoCase(*description, name)) {
                budgetType = n;
                return true;
            }
        }
        return false;
    }
    // The length is tested first, so an empty type never reaches the character access and "10" is
    // refused instead of being read as "1".
    if (type.size() != 1 || !is_digit(type[0])) {
        return false;
    }
    budgetType = type[0] - '0' + 1;
    return true;
}

// The year offset: an optional "-" with its digits, -99 to 99, then "]"; blanks may stand before the
// offset and before the "]".
bool ExpressionEvaluator::MatchBudgetYearKey() {
    SkipBlanks();
    const bool negative = PeekCh() == '-';
    if (negative) {
        GetCh();
    }
    // The digit must follow the minus directly, so "- 5" is refused.
    if (!is_digit(PeekCh())) {
        SetError(kBudgetYearOffsetRange);
        return false;
    }
    std::int64_t offset = 0;
    // Both signs share this limit because the sign is applied afterwards: "-99" passes and "-100"
    // does not.
    if (!GetIntegerToken(offset) || offset > kMaxYearOffset) {
        SetError(kBudgetYearOffsetRange);
        return false;
    }
    m_yearOffset = static_cast<std::int32_t>(negative ? -offset : offset);
    SkipBlanks();
    if (PeekCh() != ']') {
        // The offset itself was good, so the mark moves behind it before the missing bracket is
        // reported.
        SetMark();
        SetError(kBudgetCloseExpected);
        return false;
    }
    GetCh();
    return true;
}
