/*
 * Gathers the accounts of one statement line into the line's column fields, then prints them. Each
 * account goes to a field through Accumulate, which keeps a sum, an expression tree or merged
 * text; Print turns that into the column's output, and Clear readies the field for the next line.
 * Amounts, expressions and horizontal totals share PrintValue, which rounds, applies the print
 * test, feeds the statement totals and sets the column. It also records the printed value and
 * validity that horizontal totals read afterwards, so those totals have to print last.
 */
#include "engine/summarized_field_class.h"

#include <cmath>

#include "engine/add_amount_to_totals.h"
#include "engine/amount_instr_class.h"
#include "engine/amount_text.h"
#include "engine/column_def_class.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "gl/account_cursor.h"
#include "gl/account_keys.h"
#include "gl/base_account_cursor.h"
#include "gl/fiscal_periods.h"
#include "gl/general_print_info.h"
#include "gl/gl_field_value.h"
#include "gl/glm_data_file.h"
#include "model/column_types.h"
#include "model/gl_field_codes.h"
#include "model/io_amount_cell_class.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_def_class.h"
#include "model/rounding.h"
#include "model/stmt_opts.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_status.h"

namespace {

// The carry step leaves a line alone whose amount and carry are this close to nothing.
constexpr double kZeroAmount = 5e-13;
constexpr double kZeroCarry = 0.5000000000005;

// The cell of the field's column when it overrides the column field, else null.
IOAmountCellClass* overriding_cell(AmountInstrClass* amount, short index) {
    IOAmountCellClass* cell = amount != nullptr ? amount->GetCellRecord(index) : nullptr;
    return cell != nullptr && cell->GetOverrideColumnField() ? cell : nullptr;
}

// The GL field a text or account field shows: the cell's when it overrides the column field.
std::string field_code(AmountInstrClass* amount, short index, const ColumnDefClass* column) {
    if (IOAmountCellClass* cell = overriding_cell(amount, index)) {
        return cell->GetGenericOverrideField();
    }
    return column != nullptr && column->GetRecord() != nullptr ? column->GetRecord()->GetGLField()
                                                               : std::string();
}

// The prefix group whose accumulators a column reads: its own in an entity-comparison statement.
std::string column_group(const ColumnDefClass* column, const StmtDes* design) {
    // Outside an entity-comparison statement the group name stays empty, which does no harm
    // because get_accum_value_for_column reads the name only for such a statement.
    if (design == nullptr || !design->IsEntityComparisonStmt() || column == nullptr ||
        column->GetRecord() == nullptr) {
        return {};
    }
    return column->GetRecord()->GetPrefixGroup();
}

PeriodInfo account_period(const AccountContext& context) {
    // A period supplied with the context wins over a lookup. Without a job or an account there is
    // nothing to look up, and the default PeriodInfo is returned.
    if (context.period != nullptr) {
        return *context.period;
    }
    PeriodInfo period;
    if (context.job != nullptr && context.account != nullptr) {
        get_account_period_info(context.account->GetAccount(), *context.job, period, context.row);
    }
    return period;
}

double row_factor(const AccountContext& context) {
    // A context without a row gives a factor of 0, not 1.
    return context.row != nullptr ? context.row->m_share : 0;
}

std::int16_t rollback(const AccountContext& context) {
    return context.job != nullptr ? context.job->m_rollback : static_cast<std::int16_t>(0);
}

// Whether a value that fails the print test stays out of the line ("Test, then Add").
bool kept_out(AmountInstrClass* amount, double value, bool credit) {
    if (amount == nullptr || amount->AddThenTest()) {
        return false;
    }
    const short test = amount->GetPrintTest();
    // NeverPrint has to be excluded here: print_test_passes answers false for it, so every
    // account's amount would be dropped, although PrintValue still has to add such amounts to the
    // totals.
    return test != NeverPrint && !print_test_passes(test, value, credit);
}

// A key without its suffix, blank-padded to the width of `full`: keys of one width order by their
// text, while a shorter key orders before every key of the full width.
std::string blank_suffix(std::string key, const std::string& full) {
    if (key.size() < full.size()) {
        key.resize(full.size(), ' ');
    }
    return key;
}

// The first account at or after the base part (with an empty suffix) under the account's prefixes,
// when it has the same base part: its title, else empty. The cursor goes back to the account.
std::string first_title_of_base(AccountCursor& cursor, const std::string& account) {
    const std::string base = get_account_base_part(account);
    // The padded key has the account's full width and a blank suffix, so FetchGE lands on the
    // first suffix of this base part. If the base part has none, it lands on another one, which
    // the comparison below rejects.
    cursor.SetAccount(
        blank_suffix(build_acct_key(get_account_a_prefix(account), get_account_b_prefix(account),
                                    get_account_c_prefix(account), base, ""),
                     account));
    std::string title;
    if (cursor.FetchGE(false) == kvioStatus::OK &&
        platform::equalsNoCase(get_account_base_part(cursor.GetAccount()), base)) {
        title = cursor.GetTitle();
    }
    // The cursor belongs to the caller and was moved by FetchGE; unless it goes back, whatever is
    // read from it next would come from a different account.
    cursor.SetAccount(account);
    cursor.FetchEQ(false);
    return title;
}

// The same lookup among the base accounts.
std::string first_base_title(const std::string& account, const GeneralPrintInfo* job) {
    const std::string base = get_account_base_part(account);
    // This lookup opens a cursor of its own, so unlike first_title_of_base it has no position to
    // restore.
    BaseAccountCursor cursor(kvAlpha(blank_suffix(build_base_acct_key(base, ""), get_base_account(account))),
                             job != nullptr ? job->m_glm_file.get() : nullptr);
    if (cursor.FetchGE(false) == kvioStatus::OK &&
        platform::equalsNoCase(get_base_account_base_part(cursor.GetAccount()), base)) {
        return cursor.GetTitle();
    }
    return {};
}

// The title of the account's base account; empty when there is none.
std::string base_account_title(const std::string& account, const GeneralPrintInfo* job) {
    BaseAccountCursor cursor(kvAlpha(get_base_account(account)),
                             job != nullptr ? job->m_glm_file.get() : nullptr);
    return cursor.FetchEQ(false) == kvioStatus::OK ? cursor.GetTitle() : std::string();
}

std::string zeros_like(const std::string& text) {
    return std::string(text.size(), '0');
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared pieces

bool print_test_passes(short test, double amount, bool credit) {
    // The amount carries the sign of the account's own side: positive is a credit for a credit
    // account and a debit for any other. So -50 passes OnlyWhenCredit when `credit` is false and
    // fails it when `credit` is true. Zero fails both strict tests, and NeverPrint ends in the
    // default branch.
    switch (test) {
    case AlwaysPrint:
        return true;
    case NotWhenZero:
        return amount != 0;
    case OnlyWhenCredit:
        return credit ? amount > 0 : amount < 0;
    case OnlyWhenDebit:
        return credit ? amount < 0 : amount > 0;
    case OnlyWhenCreditOrZero:
        return credit ? amount >= 0 : amount <= 0;
    case OnlyWhenDebitOrZero:
        return credit ? amount <= 0 : amount >= 0;
    default:
        return false;
    }
}

// A missing list or an unknown name gives 0 and counts as valid; only an entry that is found can
// clear `valid`, and its value is returned even then. Names match without regard to case, and the
// first of two equal names wins.
double find_accum_value(bool& valid, const AccumValueList* values, const std::string& name) {
    valid = true;
    if (values == nullptr) {
        return 0;
    }
    for (const AccumValue& entry : *values) {
        if (platform::equalsNoCase(entry.name, name)) {
            valid = entry.valid;
            return entry.value;
        }
    }
    return 0;
}

// The source is chosen in a fixed order: the column's prefix group in an entity-comparison
// statement, else the statement's own prefix info, else the job. An entity-comparison group that
// cannot be found gives a valid 0 and does not fall back to the job's values.
double get_accum_value_for_column(const std::string& name, const std::string& groupName,
                                  const StmtDes* design, const one_stmt_prefix_info* info,
                                  const GeneralPrintInfo* job, bool& valid) {
    valid = true;
    if (design != nullptr && design->IsEntityComparisonStmt()) {
        const one_stmt_prefix_info* group =
            job != nullptr ? find_ec_statement_info(*job, groupName) : nullptr;
        return group != nullptr ? find_accum_value(valid, group->accum_values.get(), name) : 0;
    }
    if (info != nullptr) {
        return find_accum_value(valid, info->accum_values.get(), name);
    }
    return job != nullptr ? find_accum_value(valid, &job->m_accum_values, name) : 0;
}

void print_line_fields(SummarizedFieldList& fields, bool* linePrints, short printTest, StmtDes* design,
                       Report* report, AmountInstrClass* amount) {
    for (const auto& field : fields) {
        if (!field->IsHorizontalTotal()) {
            field->Print(linePrints, printTest, design, report, amount, &fields);
        }
    }
    // Horizontal totals need a second pass because they add up the values the first pass printed.
    // Among themselves they print in list order, and a total may read another one to its left, so
    // the list has to hold them in column order.
    for (const auto& field : fields) {
        if (field->IsHorizontalTotal()) {
            field->Print(linePrints, printTest, design, report, amount, &fields);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// SummarizedFieldClass

void SummarizedFieldClass::Print(bool* /*linePrints*/, short /*printTest*/, StmtDes* /*design*/,
                                 Report* /*report*/, AmountInstrClass* /*amount*/,
                                 SummarizedFieldList* /*fields*/) {}

// Only validity is reset here. The printed value and the outcome of the print test stay until the
// next Print replaces them.
void SummarizedFieldClass::Clear() {
    m_valid = true;
}

void SummarizedFieldClass::Accumulate(const AccountContext& /*context*/, AmountInstrClass* /*amount*/) {}

// The steps depend on their order: round, test, add to the totals, then set the column. `value`
// arrives with the account's sign and the test is made on that sign; `reverse` turns it only for
// the carry, the totals and the column. A null column or record ends the call before anything is
// recorded.
void SummarizedFieldClass::PrintValue(bool* linePrints, short printTest, StmtDes* design, Report* report,
                                      double value, bool valid, bool credit, bool reverse,
                                      ColumnDefClass* column, short columnIndex,
                                      const TotalLinkList* lineLinks, const TotalLinkList* cellLinks,
                                      const ExprNode* expression) {
    if (column == nullptr || column->GetRecord() == nullptr) {
        return;
    }
    const StmtOpts& options = design_options(design);
    const auto place = static_cast<short>(options.GetRoundToNearestOpt());
    const RoundingMethodOpts method = options.GetRoundingMethodOpt();
    const short decimals = column->GetDecimalPlaces(design);
    // Rounding to the statement's place applies to currency columns alone. Any other column, or a
    // statement that rounds to none, uses the column's decimal places instead.
    const bool roundCurrency =
        place != kRoundToNone && column->GetRecord()->GetColumnType() == ColumnCurrency;
    const bool carrying = roundCurrency && method == kRoundAndCarry;

    // The carry lives in the Total cell the first link names: the first cell link's own cell, else
    // the first whole-line link's cell of this column.
    const TotalIDClass* carryLink = nullptr;
    short carryCell = columnIndex;
    if (cellLinks != nullptr && !cellLinks->empty()) {
        carryLink = cellLinks->front().get();
        carryCell = carryLink->GetRecord() != nullptr
                        ? static_cast<short>(carryLink->GetRecord()->GetTotalCellID())
                        : columnIndex;
    } else if (lineLinks != nullptr && !lineLinks->empty()) {
        carryLink = lineLinks->front().get();
    }
    double carry = 0;
    if (carrying) {
        // The carry is kept in the sign that the totals and the column receive, so a reversed
        // value is turned before the carry joins it and turned back afterwards for the print test.
        if (reverse) {
            value = -value;
        }
        // Without a link to a Total there is nowhere to keep a carry: each line then starts from 0
        // and its remainder is dropped.
        carry = carryLink != nullptr ? carryLink->GetCarry(carryCell, design) : 0;
        const bool nothing = std::fabs(value) < kZeroAmount && std::fabs(carry) < kZeroCarry;
        // Under NotWhenZero, a carry of about half a unit could otherwise round a zero line up to
        // a unit and make it print. The carry is left as it is for a later line.
        if (!(nothing && printTest == NotWhenZero)) {
            // The rounded value plus the new carry equals the value plus the old carry, so nothing
            // is lost between lines. Rounding to whole units, 10.4 with a carry of 0.3 prints 11
            // and leaves -0.3; a following 10.4 then makes 10.1, prints 10 and leaves 0.1.
            const double rounded = round_to_place(place, value + carry);
            carry += value - rounded;
            value = rounded;
        }
        if (reverse) {
            value = -value;
        }
    } else if (roundCurrency && method == kRoundEachLine) {
        value = round_to_place(place, value);
    } else if (!roundCurrency) {
        // round_to_place takes decimals as negative places, so a column with 2 decimals passes -2.
        value = round_to_place(static_cast<short>(-decimals), value);
    }
    const bool addThenRound = roundCurrency && method == kAddThenRound;
    // With add-then-round the test sees the amount as it would print while `value` stays exact:
    // 10.4 is tested as 10 when rounding to whole units.
    m_passed = print_test_passes(printTest, addThenRound ? round_to_place(place, value) : value, credit);
    auto storeCarry = [&] {
        if (carrying && carryLink != nullptr) {
            carryLink->StoreCarry(carryCell, carry, design);
        }
    };

    // NeverPrint enters this branch although its test fails, because the amount still has to reach
    // the totals. `*linePrints` is set only further down, so such an amount does not make the line
    // print.
    if (m_passed || printTest == NeverPrint) {
        if (reverse) {
            value = -value;
        }
        add_amount_to_totals(value, decimals, valid, design, columnIndex, reverse, lineLinks, cellLinks,
                             expression, nullptr);
        storeCarry();
        if (!m_passed) {
            // "Never print": the amount counts in the totals, the column keeps its zero string.
            m_printedValue = value;
            return;
        }
        *linePrints = true;
        // Rounding waits until the totals have the exact amount. Two lines of 10.4 each print 10,
        // yet the totals receive 20.8.
        if (addThenRound) {
            value = round_to_place(place, value);
        }
        column->SetAmount(value, valid, design, report, false, false, 0);
        m_printedValue = value;
        m_valid = valid;
        return;
    }
    // A zero held back by NotWhenZero adds nothing to the totals but keeps its validity in the
    // column, whereas the failing amounts below are shown as a valid zero.
    if (printTest == NotWhenZero && value == 0) {
        column->SetAmount(0, valid, design, report, false, false, 0);
        m_printedValue = 0;
        storeCarry();
        return;
    }
    // The amount failed its test, so the column and the horizontal totals see a plain zero. An
    // invalid mark on the withheld amount must not show either, hence the `true`.
    column->SetAmount(0, true, design, report, false, false, 0);
    m_printedValue = 0;
    m_valid = true;
    // The new carry already accounts for this line's amount. It may be stored only if the amount
    // came to zero; a nonzero amount was withheld from the totals, so the previous carry has to
    // stand.
    if (value == 0) {
        storeCarry();
    }
}

// ---------------------------------------------------------------------------------------------
// SummarizedAmountClass

void SummarizedAmountClass::Clear() {
    m_valid = true;
    m_sum = 0;
    m_credit = false;
    m_reverse = false;
}

void SummarizedAmountClass::Accumulate(const AccountContext& context, AmountInstrClass* amount) {
    if (amount == nullptr || m_column == nullptr || m_column->GetRecord() == nullptr) {
        return;
    }
    IOAmountCellClass* cell = overriding_cell(amount, m_index);
    double value = 0;
    bool valid = true;
    if (cell != nullptr && cell->IsAccumulatorFieldCell()) {
        // The accumulator counts once per line, however many accounts the line gathers.
        if (m_sum == 0) {
            value = get_accum_value_for_column(cell->GetGenericOverrideField(),
                                               column_group(m_column, context.design), context.design,
                                               context.info, context.job, valid);
        }
    } else if (context.account != nullptr) {
        const PeriodInfo period = account_period(context);
        const IOColumnDefClass& column = *m_column->GetRecord();
        const bool fromCell = cell != nullptr;
        // An overriding cell replaces the field code, budget type and year offset together, so a
        // cell's code is never read with the column's budget settings.
        const std::string& code = fromCell ? cell->GetGenericOverrideField() : column.GetGLField();
        const short budgetType = fromCell ? cell->GetBudgetType() : column.GetBudgetType();
        const short yearOffset = fromCell ? cell->GetBudgetYearOffset() : column.GetBudgetYearOffset();
        value =
            get_gl_field_value(context.account, context.budget, code, static_cast<std::uint16_t>(budgetType),
                               yearOffset, rollback(context), period, valid, row_factor(context));
    }
    // One invalid account marks the whole line invalid until Clear, while the amounts of the other
    // accounts still add up.
    if (!valid) {
        m_valid = false;
        value = 0;
    }
    m_credit = context.account != nullptr && context.account->IsCreditAcct();
    m_reverse = amount->ReverseSign();
    // Here the test applies to each account before it is added. Under OnlyWhenDebit, non-credit
    // accounts of 100 and -30 give a sum of 100; with add-then-test both are added and 70 is
    // tested in Print.
    if (kept_out(amount, value, m_credit)) {
        return;
    }
    m_sum += value;
}

void SummarizedAmountClass::Print(bool* linePrints, short printTest, StmtDes* design, Report* report,
                                  AmountInstrClass* amount, SummarizedFieldList* /*fields*/) {
    PrintValue(linePrints, printTest, design, report, m_sum, m_valid, m_credit, m_reverse, m_column, m_index,
               amount != nullptr ? &amount->GetLinks() : nullptr,
               amount != nullptr ? amount->GetCellLinks(m_index) : nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// SummarizedTotalClass

void SummarizedTotalClass::Clear() {
    m_valid = true;
    m_credit = false;
}

void SummarizedTotalClass::Accumulate(const AccountContext& context, AmountInstrClass* /*amount*/) {
    // A horizontal total gathers no amount from accounts. It takes only the sign side of the
    // latest account, which its print test needs.
    m_credit = context.account != nullptr && context.account->IsCreditAcct();
}

// The sum is made from the values the other fields printed, so it agrees with the figures on the
// line: columns that show 10 and 10 give 20, even if each stands for 10.4. A term whose column has
// no field on the line counts nothing.
void SummarizedTotalClass::Print(bool* linePrints, short printTest, StmtDes* design, Report* report,
                                 AmountInstrClass* amount, SummarizedFieldList* fields) {
    if (m_column == nullptr || m_column->GetRecord() == nullptr || fields == nullptr) {
        return;
    }
    double sum = 0;
    bool valid = true;
    for (const IOHorzTotalInfo& term : m_column->GetRecord()->m_horzTotals) {
        const SummarizedFieldClass* found = nullptr;
        for (const auto& field : *fields) {
            if (field->GetColumnIndex() == term.GetColumn()) {
                found = field.get();
                break;
            }
        }
        // A horizontal total at or to the right of this one has not printed on this line yet: it
        // counts nothing rather than the previous line's value.
        if (found == nullptr || (found->IsHorizontalTotal() && found->GetColumnIndex() >= m_index)) {
            continue;
        }
        if (!found->IsValid()) {
            valid = false;
        }
        sum += term.GetAdd() ? found->GetPrintedValue() : -found->GetPrintedValue();
    }
    // `reverse` is false because the printed values already carry the reversed sign; turning the
    // sum as well would undo it.
    PrintValue(linePrints, printTest, design, report, sum, valid, m_credit, false, m_column, m_index,
               amount != nullptr ? &amount->GetLinks() : nullptr,
               amount != nullptr ? amount->GetCellLinks(m_index) : nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// SummarizedExprClass

short SummarizedExprClass::CalculationOption(AmountInstrClass* amount) const {
    if (IOAmountCellClass* cell = overriding_cell(amount, m_index)) {
        return cell->GetCalculationOpt();
    }
    return m_column != nullptr && m_column->GetRecord() != nullptr
               ? m_column->GetRecord()->GetCalculationOpt()
               : static_cast<short>(kAddThenCalculate);
}

// `option` is set even when no tree is returned. An overriding cell never falls back to the
// column's tree, and its own tree can be built only with a context.
ExprNode* SummarizedExprClass::SourceTree(AmountInstrClass* amount, const AccountContext* context,
                                          short& option) const {
    option = CalculationOption(amount);
    if (overriding_cell(amount, m_index) != nullptr) {
        AmountCellClass* cell = amount->GetCell(m_index);
        if (cell == nullptr || context == nullptr) {
            return nullptr;
        }
        return cell->ExpressionTree(context->design, context->info, context->job,
                                    column_group(m_column, context->design));
    }
    return m_column != nullptr ? m_column->GetExpressionTree() : nullptr;
}

// True means the expression is worked out once from the line's summed fields, false that each
// account is worked out and the results are added. For A / B with accounts 10 / 2 and 30 / 3, the
// first gives 40 / 5 = 8 and the second 5 + 10 = 15.
bool SummarizedExprClass::CalculatesOnLine(AmountInstrClass* amount, short option) const {
    if (option != kCalculateThenAdd || amount == nullptr || amount->IsSummarized()) {
        return true;
    }
    return (suffixes_defined() && amount->ItemizeAtBase()) || m_several;
}

void SummarizedExprClass::Accumulate(const AccountContext& context, AmountInstrClass* amount) {
    if (amount == nullptr) {
        return;
    }
    m_credit = context.account != nullptr && context.account->IsCreditAcct();
    m_reverse = amount->ReverseSign();
    // Accumulate and Print both choose their path by this flag, so it has to be the same for all
    // accounts of one line.
    m_several = context.several;
    short option = kAddThenCalculate;
    ExprNode* tree = SourceTree(amount, &context, option);
    if (tree == nullptr || context.account == nullptr) {
        return;
    }
    // Clear has no context from which to find a cell's tree again, so the tree is remembered here.
    // The pointer is not owned and stays set after Clear, so the tree must outlive its use by this
    // field.
    m_source = tree;
    const PeriodInfo period = account_period(context);
    const double factor = row_factor(context);
    if (CalculatesOnLine(amount, option)) {
        if (!m_line) {
            // The clone keeps the line's running fields apart from the source tree, which this
            // field does not own and which the per-account path uses as working space.
            m_line = clone_expr_node(tree);
        }
        // Once an account's fields are in the tree they are mixed with the others, so an account
        // that fails on its own result has to be turned away beforehand.
        if (!amount->AddThenTest() && amount->GetPrintTest() != NeverPrint) {
            const double alone =
                m_line->ComputeForAccount(context.account, context.budget, rollback(context), period, factor);
            if (!print_test_passes(amount->GetPrintTest(), alone, m_credit)) {
                return;
            }
        }
        m_line->AccumulateAccount(context.account, context.budget, rollback(context), period, factor);
        return;
    }
    // Calculate, then add: the expression of this account alone, rounded to the column's places.
    tree->AccumulateAccount(context.account, context.budget, rollback(context), period, factor);
    bool valid = true;
    const short decimals = m_column != nullptr ? m_column->GetDecimalPlaces(context.design) : 0;
    const double value = round_to_place(static_cast<short>(-decimals), tree->GetValue(valid));
    // The same tree serves the next account, whose result would otherwise include this one. The
    // reset comes before the validity check so that an invalid account is cleared out too.
    tree->ResetValue();
    if (!valid) {
        m_valid = false;
        return;
    }
    if (kept_out(amount, value, m_credit)) {
        return;
    }
    m_value += value;
}

void SummarizedExprClass::Print(bool* linePrints, short printTest, StmtDes* design, Report* report,
                                AmountInstrClass* amount, SummarizedFieldList* /*fields*/) {
    const short option = CalculationOption(amount);
    if (CalculatesOnLine(amount, option)) {
        // The line's result is worked out only now, when all accounts are in. On the other path
        // m_value already holds the sum of the per-account results and is left alone.
        if (m_line) {
            bool valid = true;
            m_value = m_line->GetValue(valid);
            m_valid = valid;
        } else {
            m_value = 0;
        }
    }
    // The totals sum the line expression's fields only when both the field and the column it
    // prints in add, then calculate; otherwise they receive the plain amount.
    const ExprNode* expression = nullptr;
    if (option == kAddThenCalculate) {
        const bool cellOverride = overriding_cell(amount, m_index) != nullptr;
        const IOColumnDefClass* column = m_column != nullptr ? m_column->GetRecord() : nullptr;
        if (!cellOverride || (column != nullptr && column->IsExpressionColumn() &&
                              column->GetCalculationOpt() == kAddThenCalculate)) {
            expression = m_line.get();
        }
    }
    PrintValue(linePrints, printTest, design, report, m_value, m_valid, m_credit, m_reverse, m_column,
               m_index, amount != nullptr ? &amount->GetLinks() : nullptr,
               amount != nullptr ? amount->GetCellLinks(m_index) : nullptr, expression);
}

void SummarizedExprClass::Clear() {
    m_value = 0;
    m_valid = true;
    m_credit = false;
    m_reverse = false;
    m_several = false;
    m_line.reset();
    // If no account reached this field, m_source may still be null, and the column's own tree is
    // reset instead.
    ExprNode* tree =
        m_source != nullptr ? m_source : (m_column != nullptr ? m_column->GetExpressionTree() : nullptr);
    if (tree != nullptr) {
        tree->ResetValue();
    }
}

// This relies on m_passed as Print left it and on m_line, which Clear drops, so the call belongs
// between the two. The amount passed is 0: only the expression goes to the totals, not the result
// that was withheld.
void SummarizedExprClass::AddUnprinted(StmtDes* design, AmountInstrClass* amount) {
    if (amount == nullptr || m_passed || !m_line || CalculationOption(amount) != kAddThenCalculate) {
        return;
    }
    const short decimals = m_column != nullptr ? m_column->GetDecimalPlaces(design) : 0;
    add_amount_to_totals(0, decimals, true, design, m_index, amount->ReverseSign(), &amount->GetLinks(),
                         amount->GetCellLinks(m_index), m_line.get(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// SummarizedTextClass

void SummarizedTextClass::Clear() {
    // No value means that no account has been seen yet; an empty string means the accounts
    // disagreed or had no text. Accumulate depends on the difference.
    m_text.reset();
    m_replaced = false;
    m_valid = true;
}

void SummarizedTextClass::Accumulate(const AccountContext& context, AmountInstrClass* amount) {
    if (context.account == nullptr || amount == nullptr) {
        return;
    }
    const std::string code = field_code(amount, m_index, m_column);
    const std::string account = context.account->GetAccount();
    if (!is_title_field(code)) {
        const std::string text = is_owners_acct_field(code) ? context.account->GetOwnerAcct() : std::string();
        if (!m_text) {
            m_text = text;
        } else if (*m_text != text) {
            // Once two accounts differ the text stays empty, because any later nonempty text
            // differs from the empty one as well: A, B, B ends empty, not as B.
            m_text = std::string();
        }
        return;
    }
    const bool baseWithSuffixes = suffixes_defined() && amount->ItemizeAtBase();
    if (!context.several) {
        if (baseWithSuffixes && !m_text) {
            // An itemized base line takes the title of the base part's first account, even if the
            // accounts gathered here start at a later suffix.
            m_text = first_title_of_base(*context.account, account);
        } else if (!m_text) {
            m_text = context.account->GetTitle();
        }
        return;
    }
    if (baseWithSuffixes && !m_text) {
        m_text = first_base_title(account, context.job);
    } else if (m_text) {
        // When titles differ, the base account's title stands for all of them. For "Cash A" and
        // "Cash B" it is looked up at the second account; m_replaced then stops further lookups,
        // since later titles would mostly differ from the base title too.
        if (!m_replaced && context.account->GetTitle() != *m_text) {
            m_text = base_account_title(account, context.job);
            m_replaced = true;
        }
    } else {
        m_text = context.account->GetTitle();
    }
}

void SummarizedTextClass::Print(bool* /*linePrints*/, short /*printTest*/, StmtDes* /*design*/,
                                Report* report, AmountInstrClass* amount, SummarizedFieldList* /*fields*/) {
    _field_desc* field = m_column != nullptr ? m_column->GetPrintField() : nullptr;
    if (field == nullptr || !m_text || amount == nullptr) {
        return;
    }
    if (!is_title_field(field_code(amount, m_index, m_column))) {
        xpf_fd_set_text(field, *m_text);
        return;
    }
    amount->SetAccountTitleText(*m_text, field, report);
    const int indent = amount->TitleIndent();
    // The field moves right and narrows by the same amount, so its right edge stays put: position
    // 10 and width 30 with an indent of 4 become 14 and 26. An indent as wide as the field leaves
    // width 0, never a negative one.
    if (indent > 0) {
        const int width = xpf_fd_get_width(field);
        xpf_fd_set_pos(field, static_cast<short>(std::min(xpf_fd_get_pos(field) + indent, int{INT16_MAX})));
        xpf_fd_set_width(field, static_cast<short>(width > indent ? width - indent : 0));
    }
}

// ---------------------------------------------------------------------------------------------
// SummarizedAccountClass and SummarizedBaseAccountClass

void SummarizedAccountClass::Merge(std::optional<std::string>& part, const std::string& text) {
    // An unset part takes the first text, and a part on which accounts disagree becomes empty and
    // stays so: "100", "200", "100" ends as "". Each part is merged separately, so a common prefix
    // survives differing base parts.
    if (!part) {
        part = text;
    } else if (*part != text) {
        part = std::string();
    }
}

std::string SummarizedAccountClass::StripLeadingBlanks(std::string text) {
    // The last character is always kept, so an all-blank text comes out as a single blank and not
    // as an empty string.
    while (text.size() > 1 && text.front() == ' ') {
        text.erase(0, 1);
    }
    return text;
}

void SummarizedAccountClass::Clear() {
    m_prefixA.reset();
    m_prefixB.reset();
    m_prefixC.reset();
    m_basePart.reset();
    m_suffix.reset();
    m_baseFormat = false;
    m_valid = true;
}

// The parts are set outright, not merged. An account accumulated afterwards is compared with them
// and empties a part that differs.
void SummarizedAccountClass::SetBaseAccount(const std::string& base, const std::string& suffix) {
    m_basePart = base;
    m_suffix = suffix;
}

void SummarizedAccountClass::Accumulate(const AccountContext& context, AmountInstrClass* amount) {
    if (context.account == nullptr || amount == nullptr) {
        return;
    }
    const std::string account = context.account->GetAccount();
    // An itemized line with several accounts stands for a base account, so the prefixes are left
    // out and Text switches to the base format.
    if (context.several && !amount->IsSummarized()) {
        Merge(m_basePart, get_account_base_part(account));
        const std::string suffix = get_account_suffix(account);
        // Zeros in place of the suffix let accounts that differ only there agree: "12" and "15"
        // both become "00", where merging them as they are would leave the suffix empty.
        Merge(m_suffix, amount->ItemizeAtBase() ? zeros_like(suffix) : suffix);
        m_baseFormat = true;
        return;
    }
    Merge(m_prefixA, get_account_a_prefix(account));
    Merge(m_prefixB, get_account_b_prefix(account));
    Merge(m_prefixC, get_account_c_prefix(account));
    Merge(m_basePart, get_account_base_part(account));
    Merge(m_suffix, get_account_suffix(account));
}

std::string SummarizedAccountClass::Text() const {
    const std::string base = m_basePart.value_or("");
    const std::string suffix = m_suffix.value_or("");
    if (m_baseFormat) {
        return StripLeadingBlanks(format_base_account(base, suffix));
    }
    return StripLeadingBlanks(build_formatted_acct_key(m_prefixA.value_or(""), m_prefixB.value_or(""),
                                                       m_prefixC.value_or(""), base, suffix));
}

void SummarizedAccountClass::Print(bool* /*linePrints*/, short /*printTest*/, StmtDes* /*design*/,
                                   Report* /*report*/, AmountInstrClass* /*amount*/,
                                   SummarizedFieldList* /*fields*/) {
    if (_field_desc* field = m_column != nullptr ? m_column->GetPrintField() : nullptr) {
        xpf_fd_set_text(field, Text());
    }
}

void SummarizedBaseAccountClass::Accumulate(const AccountContext& context, AmountInstrClass* amount) {
    if (context.account == nullptr || amount == nullptr) {
        return;
    }
    const std::string account = context.account->GetAccount();
    Merge(m_basePart, get_account_base_part(account));
    const std::string suffix = get_account_suffix(account);
    // Unlike SummarizedAccountClass, this does not ask whether the line is summarized: prefixes
    // are never gathered, and the zero suffix depends only on several accounts being itemized at
    // base.
    Merge(m_suffix, context.several && amount->ItemizeAtBase() ? zeros_like(suffix) : suffix);
}

void SummarizedBaseAccountClass::Print(bool* /*linePrints*/, short /*printTest*/, StmtDes* /*design*/,
                                       Report* /*report*/, AmountInstrClass* /*amount*/,
                                       SummarizedFieldList* /*fields*/) {
    if (_field_desc* field = m_column != nullptr ? m_column->GetPrintField() : nullptr) {
        // A part that was never set prints like one on which the accounts disagreed: both reach
        // the formatter as empty text.
        xpf_fd_set_text(
            field, StripLeadingBlanks(format_base_account(m_basePart.value_or(""), m_suffix.value_or(""))));
    }
}
