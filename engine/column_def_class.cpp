/*
 * Prints one column of a statement and describes it in a listing. MakeColumnField builds up to
 * four field templates (currency symbol, amount, abnormal-sign suffix, symbol suffix),
 * InsertPrintField puts them into a line, and HookUpPrintFields finds that line's fields again.
 * ClearPrintField then resets those fields, SetAmount writes an amount into them, and the font
 * methods restyle them; all share the four FieldPair members. SetUpExpressionTree prepares an
 * expression column on its own, and PrintData works from the record alone, without templates or
 * hooked-up fields.
 */
#include "engine/column_def_class.h"

#include <algorithm>
#include <vector>

#include "engine/amount_text.h"
#include "engine/column_instr_class.h"
#include "engine/expression_evaluator.h"
#include "engine/listing_lines.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "gl/account_keys.h"
#include "gl/general_print_info.h"
#include "gl/gl_field_descriptions.h"
#include "model/accumulator_collection.h"
#include "model/budget_types.h"
#include "model/column_types.h"
#include "model/gl_field_codes.h"
#include "model/io_column_def_class.h"
#include "model/io_column_instr_class.h"
#include "model/option_enums.h"
#include "model/rounding.h"
#include "model/stmt_opts.h"
#include "platform/print/printer.h"

namespace {

using platform::print::FieldDescPtr;
using platform::print::makeField;
using platform::print::PrintLinePtr;

// The listing steps in by 250 per level: title, values, then the lines that belong to a value.
constexpr short kTitleIndent = 250;
constexpr short kValueIndent = 500;
constexpr short kSubValueIndent = 750;

// Sums are made in long and clamped here, because a plain cast would wrap: 32000 + 1000 gives
// 32767, not -32536.
short clamp_short(long value) {
    return static_cast<short>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
}

bool rounds_and_truncates(const StmtOpts& options) {
    return options.GetRoundToNearestOpt() != 0 && options.GetTruncZerosAfterRound() != 0;
}

} // namespace

// A null record is allowed: the queries then answer false, 0 or a fallback, and the print methods
// do nothing.
ColumnDefClass::ColumnDefClass(IOColumnDefClass* record) : m_record(record) {}

ColumnDefClass::~ColumnDefClass() = default;

bool ColumnDefClass::IsExpressionColumn() const {
    return m_record != nullptr && m_record->IsExpressionColumn();
}

// A horizontal total answers false although it is numeric. PrintData uses this to decide whether
// the prefix group is worth listing.
bool ColumnDefClass::ReadsGroupAmounts() const {
    return m_record != nullptr &&
           (m_record->IsExpressionColumn() ||
            (m_record->GetColumnDefType() == IOColumnDefClass::GLFieldColumn && HasCurrencyField()));
}

bool ColumnDefClass::HasCurrencyField() const {
    if (m_record == nullptr) {
        return false;
    }
    const std::string& field = m_record->GetGLField();
    // The answer is cached with the field code it was worked out for, so a changed code is looked
    // up again. The flag forces the lookup on the first call, whatever the stored code holds.
    if (!m_kindKnown || field != m_kindOfField) {
        m_kindOfField = field;
        m_currencyField = is_currency_field(field);
        m_kindKnown = true;
    }
    return m_currencyField;
}

bool ColumnDefClass::IsNumeric() const {
    return m_record != nullptr &&
           (m_record->IsExpressionColumn() || m_record->IsTotalColumn() || HasCurrencyField());
}

bool ColumnDefClass::IsTotalColumn() const {
    return m_record != nullptr && m_record->IsTotalColumn();
}

// Currency answers 2 even when the design rounds and truncates zeros; MakeColumnField makes that
// exception itself. SetAmount negates the result to get a rounding place, so 2 decimals become
// place -2.
short ColumnDefClass::GetDecimalPlaces(const StmtDes* design) const {
    if (m_record == nullptr) {
        return 0;
    }
    const StmtOpts& options = design_options(design);
    switch (m_record->GetColumnType()) {
    case ColumnUnits:
        return options.GetUnitsDecPlaces();
    case ColumnCurrency:
        return 2;
    case ColumnPercent:
        return options.GetPercentDecPlaces();
    case ColumnRatio:
        return options.GetRatioDecPlaces();
    default:
        return 0;
    }
}

// The numeric format is for right-justified number columns alone; centred and left-justified
// amounts are placed like text.
short ColumnDefClass::GetFieldFormat() const {
    if (m_record == nullptr) {
        return kFieldLeftAlt;
    }
    switch (m_record->GetColumnJustification()) {
    case JustifyCenter:
        return kFieldCentre;
    case JustifyRight:
        return IsNumeric() ? kFieldNumeric : kFieldRight;
    default:
        return kFieldLeftAlt;
    }
}

short ColumnDefClass::GetContentsFont(short font) const {
    if (m_record == nullptr) {
        return font;
    }
    // A font of the column's own is used as it is. The column's characteristics modify the passed
    // font only when there is none (0).
    const short own = m_record->GetColumnFontNum();
    return own != 0 ? own : m_record->m_columnCharacteristics.ModifyFont(font);
}

// Tells whether symbol fields have to exist, not whether a given line prints one;
// NeedToPrintSymbols decides that. A design that reverses symbols needs the fields even under
// NoSymbols, since its totals may then show them.
bool ColumnDefClass::MayPrintSymbols(const StmtDes* design) const {
    return m_record != nullptr && (m_record->GetPrintSymbolOpt() != IOColumnDefClass::NoSymbols ||
                                   (design != nullptr && design->ReverseSymbolsUnderCurrent()));
}

void ColumnDefClass::MakeColumnField(Report* report, StmtDes* design, ColumnInstrClass* instr) {
    // Templates are made afresh on every print of the instruction; the line fields of an earlier line
    // go with that line.
    m_amount = FieldPair{};
    m_currency = FieldPair{};
    m_abnormalSuffix = FieldPair{};
    m_symbolSuffix = FieldPair{};
    if (m_record == nullptr || report == nullptr) {
        return;
    }
    m_printer = report->GetPrinterNum();
    const StmtOpts& options = design_options(design);
    const short font = GetContentsFont(report->GetFont());
    const short start = clamp_short(m_record->GetStartingPos());
    const short fullWidth = clamp_short(m_record->GetWidth());
    // The instruction may change the width to suit the suffixes; without an instruction the column
    // keeps its full width.
    const short width =
        instr != nullptr ? instr->AdjustWidthForSuffixes(*this, fullWidth, design, report) : fullWidth;
    const short format = GetFieldFormat();
    short decimals = 0;
    // Other formats carry 0 decimals. Rounded Currency with truncated zeros has none either, in
    // line with the text format_amount_text gives it.
    if (format == kFieldNumeric) {
        decimals = m_record->GetColumnType() == ColumnCurrency && rounds_and_truncates(options)
                       ? 0
                       : GetDecimalPlaces(design);
    }

    // The abnormal suffix starts where the adjusted amount ends, the symbol suffix where the full
    // column ends. With start 100, full width 80 and adjusted width 70 they stand at 170 and 180.
    if (design != nullptr && !design->GetAbnormalMaskSuffix().empty()) {
        m_abnormalSuffix.templ = makeField("", font, clamp_short(long{start} + width), 1, kFieldFollows, 0);
    }
    const short type = m_record->GetColumnType();
    const bool symbols = MayPrintSymbols(design);
    if (symbols && (type == ColumnPercent || type == ColumnRatio)) {
        m_symbolSuffix.templ = makeField("", font, clamp_short(long{start} + fullWidth), 1, kFieldRight, 0);
    }
    m_amount.templ = makeField("", font, start, width, format, decimals);
    if (type == ColumnCurrency && symbols && options.GetCurrencySymbolPos() == kCurrencySymbolFixed) {
        m_currency.templ =
            makeField("", font, start, clamp_short(static_cast<long>(options.GetCurrencySymbol().size())),
                      kFieldLeftAlt, 0);
        // Moves the left edge by 1 and takes 1 off the width, so the right edge stays: 100 + 70
        // and 101 + 69 both end at 170.
        xpf_fd_set_pos(m_amount.templ.get(), clamp_short(long{start} + 1));
        xpf_fd_set_width(m_amount.templ.get(), clamp_short(long{width} - 1));
    }
}

// The order currency, amount, abnormal suffix, symbol suffix must match HookUpPrintFields, which
// tells the fields apart by their order in the line.
void ColumnDefClass::InsertPrintField(_print_line* line) const {
    for (const FieldPair* pair : {&m_currency, &m_amount, &m_abnormalSuffix, &m_symbolSuffix}) {
        if (pair->templ != nullptr) {
            xpf_pl_insert_field(line, pair->templ.get());
        }
    }
}

// Takes the line's next fields from its iterator, so columns have to be hooked up in the order
// they were inserted, with the iteration already started. A missing template must not advance the
// iterator, or later fields would go to the wrong member. The pointers are valid only as long as
// the line.
void ColumnDefClass::HookUpPrintFields(_print_line* line) {
    for (FieldPair* pair : {&m_currency, &m_amount, &m_abnormalSuffix, &m_symbolSuffix}) {
        pair->line = pair->templ != nullptr ? xpf_pl_iter_next(line) : nullptr;
    }
}

// Keeps the zero string's leading part and decimal sign but takes the column's number of decimals:
// "0.00" with 3 decimals gives "0.000", and ",00" with 1 gives ",0". With no decimals the result
// is "0", without a trailing sign.
std::string ColumnDefClass::AdjustZeroDecimals(const std::string& zero, const StmtDes* design) const {
    const short decimals = GetDecimalPlaces(design);
    if (decimals <= 0) {
        return "0";
    }
    std::string text;
    if (zero == ".00") {
        text = ".";
    } else if (zero == "0.00") {
        text = "0.";
    } else if (zero == ",00") {
        text = ",";
    } else if (zero == "0,00") {
        text = "0,";
    }
    return text + std::string(static_cast<std::size_t>(decimals), '0');
}

// Undoes what an earlier SetAmount left in the line's fields. SetAmount writes suffixes and a
// fixed currency symbol but does not blank them, so without this step a positive amount could keep
// the suffix of a negative one before it.
void ColumnDefClass::ClearPrintField(const std::string& zero, const StmtDes* design) {
    if (m_record == nullptr || m_amount.line == nullptr) {
        return;
    }
    _field_desc* amount = m_amount.line;
    xpf_fd_set_format(amount, GetFieldFormat(), xpf_fd_get_decimals(amount));
    const short start = clamp_short(m_record->GetStartingPos());
    const short end = clamp_short(long{start} + m_record->GetWidth());
    const bool needsSymbol = design != nullptr && design->ZeroOptionNeedsSymbol();
    if (IsNumeric()) {
        // A numeric zero string takes the column's decimals outside Currency columns; any other zero
        // string shows as typed, as an amount of zero shows it.
        xpf_fd_set_text(amount, m_record->GetColumnType() == ColumnCurrency || !needsSymbol
                                    ? zero
                                    : AdjustZeroDecimals(zero, design));
        if (m_currency.line != nullptr) {
            xpf_fd_set_text(m_currency.line, "");
            xpf_fd_set_pos(m_currency.line, start);
        }
        if (m_abnormalSuffix.line != nullptr) {
            xpf_fd_set_text(m_abnormalSuffix.line, "");
            xpf_fd_set_pos(m_abnormalSuffix.line, end);
        }
        if (m_symbolSuffix.line != nullptr) {
            xpf_fd_set_text(m_symbolSuffix.line, "");
            // Leaves one unit for the abnormal suffix if the line has one: start 100 and width 80
            // put that suffix at 180 and the symbol at 181.
            xpf_fd_set_pos(m_symbolSuffix.line,
                           clamp_short(long{end} + (m_abnormalSuffix.line != nullptr ? 1 : 0)));
        }
        if (xpf_fd_get_format(amount) == kFieldNumeric && needsSymbol) {
            xpf_fd_set_format(amount, kFieldRight, xpf_fd_get_decimals(amount));
        }
    } else {
        // A text column has no zero to show, so its fields go blank.
        for (FieldPair* pair : {&m_currency, &m_amount, &m_abnormalSuffix, &m_symbolSuffix}) {
            if (pair->line != nullptr) {
                xpf_fd_set_text(pair->line, "");
            }
        }
    }
    short amountStart = start;
    // A left-justified amount would start on top of the symbol in its own field, so it begins
    // after the symbol's measured width: start 100 and a symbol 12 wide give 112.
    if (m_record->GetColumnJustification() == JustifyLeft && m_record->GetColumnType() == ColumnCurrency &&
        m_currency.line != nullptr && MayPrintSymbols(design)) {
        // Measured on a field of the stack: lines are cleared for every amount line.
        _field_desc symbol;
        symbol.text = design_options(design).GetCurrencySymbol();
        symbol.font = xpf_fd_get_font(m_currency.line);
        amountStart = clamp_short(long{start} + xpf_ptr_print_width(m_printer, &symbol));
    }
    xpf_fd_set_pos(amount, amountStart);
    // A title takes the full recorded width again, since MakeColumnField may have narrowed the
    // field.
    if (is_title_field(m_record->GetGLField())) {
        xpf_fd_set_width(amount, clamp_short(m_record->GetWidth()));
    }
    xpf_fd_set_border(amount, 0);
}

// Combines the column's symbol option with m_lineState and whether the line is a total; Units
// columns answer false whatever the option. Reversal touches totals alone: under FirstLineOnly a
// reversing total gets a symbol, under EveryLine it loses it.
bool ColumnDefClass::NeedToPrintSymbols(bool total, bool reverse) const {
    if (m_record == nullptr || m_record->GetColumnType() == ColumnUnits) {
        return false;
    }
    bool print = false;
    switch (m_record->GetPrintSymbolOpt()) {
    case IOColumnDefClass::FirstLineOnly:
        print = m_lineState == kFirstLine && !total;
        break;
    case IOColumnDefClass::EveryLine:
        print = true;
        break;
    case IOColumnDefClass::FirstLineAndTotals:
        print = m_lineState == kFirstLine || total;
        break;
    case IOColumnDefClass::FirstLineTotalsAndAfterTotal:
        print = m_lineState == kFirstLine || m_lineState == kFirstLineAfterTotal || total;
        break;
    case IOColumnDefClass::TotalsOnly:
        print = total;
        break;
    default:
        print = false;
        break;
    }
    // A total that reverses the symbols decides the other way on its own line.
    return total && reverse ? !print : print;
}

void ColumnDefClass::SetSuffixSymbolField(const std::string& text) {
    if (m_symbolSuffix.line != nullptr) {
        xpf_fd_set_text(m_symbolSuffix.line, text);
    }
}

// Returns the text to print in the amount field. A floating currency symbol becomes part of it
// ("$" and "12.00" give "$ 12.00"), while a fixed one and the percent and ratio symbols go to
// their own fields and leave the text unchanged. The caller has to make sure there is a record.
std::string ColumnDefClass::AddSymbol(std::string text, const StmtDes* design) {
    const StmtOpts& options = design_options(design);
    switch (m_record->GetColumnType()) {
    case ColumnCurrency:
        if (options.GetCurrencySymbolPos() == kCurrencySymbolFloating) {
            return options.GetCurrencySymbol() + " " + text;
        }
        if (m_currency.line != nullptr) {
            xpf_fd_set_text(m_currency.line, options.GetCurrencySymbol());
        }
        return text;
    case ColumnRatio:
        SetSuffixSymbolField(" " + options.GetRatioSymbol());
        return text;
    case ColumnPercent:
        SetSuffixSymbolField(" " + options.GetPercentSymbol());
        return text;
    default:
        return text;
    }
}

// Works in a fixed order: the digits or asterisks first, then the abnormal mask, then the symbol,
// and last the offset for all fields. Nothing happens until HookUpPrintFields has supplied an
// amount field.
void ColumnDefClass::SetAmount(double amount, bool valid, StmtDes* design, Report* report, bool total,
                               bool reverse, short offset) {
    if (m_record == nullptr || m_amount.line == nullptr) {
        return;
    }
    _field_desc* field = m_amount.line;
    std::string text;
    if (!valid) {
        // A row of asterisks across the field. A "*" that measures nothing (a font scaled to nothing,
        // a printer that is not open) shows one.
        const FieldDescPtr star = makeField("*", xpf_fd_get_font(field), 0, 0, kFieldLeftAlt, 0);
        const short starWidth = report != nullptr ? report->FieldWidth(star.get()) : 0;
        // Whole asterisks only: a field 70 wide with a star 8 wide shows 8.
        const int count = starWidth > 0 ? std::max(0, xpf_fd_get_width(field) / starWidth) : 1;
        text.assign(static_cast<std::size_t>(count), '*');
        xpf_fd_set_format(field, kFieldRight, xpf_fd_get_decimals(field));
    } else {
        const StmtOpts& options = design_options(design);
        const bool needsSymbol = design != nullptr && design->ZeroOptionNeedsSymbol();
        const short type = m_record->GetColumnType();
        if (amount == 0) {
            text = options.GetZeroPrintString();
            if (type == ColumnCurrency) {
                // Shows a plain "0" beside amounts that are printed without decimals as well.
                if (rounds_and_truncates(options) && needsSymbol) {
                    text = "0";
                }
            } else if (needsSymbol) {
                text = AdjustZeroDecimals(text, design);
            }
            if (xpf_fd_get_format(field) == kFieldNumeric && !needsSymbol) {
                xpf_fd_set_format(field, kFieldRight, xpf_fd_get_decimals(field));
            }
        } else {
            text = format_amount_text(amount, type, design, -1);
            // Sets the column's format again, because an earlier zero or invalid amount may have
            // left the field right-aligned.
            xpf_fd_set_format(field, GetFieldFormat(), xpf_fd_get_decimals(field));
        }
        // An amount that rounds to zero at the column's decimals shows no sign.
        if (amount < 0 && round_to_place(static_cast<short>(-GetDecimalPlaces(design)), amount) < 0 &&
            design != nullptr) {
            // The prefix joins the digits, the suffix goes to its own field. With a mask of "(#)",
            // -12.5 in a Currency column gives "(12.50" and ")". At 2 decimals -0.004 rounds to
            // zero and gets no mask, while -0.006 does.
            text = design->GetAbnormalMaskPrefix() + text;
            if (m_abnormalSuffix.line != nullptr) {
                xpf_fd_set_text(m_abnormalSuffix.line, design->GetAbnormalMaskSuffix());
            }
        }
        // Comes after the mask, so a floating symbol stands before the prefix, as in "$ (12.50". A
        // zero shown by a string that needs no symbol stays without one.
        if (NeedToPrintSymbols(total, reverse) && (amount != 0 || needsSymbol)) {
            text = AddSymbol(text, design);
        }
    }
    xpf_fd_set_text(field, text);
    if (offset != 0) {
        for (FieldPair* pair : {&m_amount, &m_currency, &m_abnormalSuffix, &m_symbolSuffix}) {
            if (pair->line != nullptr) {
                // Relative to the current position, so offsets add up unless ClearPrintField runs
                // in between: 20 applied twice moves a field by 40.
                xpf_fd_set_pos(pair->line, clamp_short(long{xpf_fd_get_pos(pair->line)} + offset));
            }
        }
    }
}

// Changes the fields of the hooked-up line; the templates keep the font MakeColumnField gave them.
void ColumnDefClass::SetAllFonts(short font) {
    for (FieldPair* pair : {&m_amount, &m_currency, &m_abnormalSuffix, &m_symbolSuffix}) {
        if (pair->line != nullptr) {
            xpf_fd_set_font(pair->line, font);
        }
    }
}

void ColumnDefClass::SetFont(short font) {
    SetAllFonts(font);
}

// Leaves out the column's characteristics, unlike ResetFontChars, which applies them through
// GetContentsFont when the column has no font of its own.
void ColumnDefClass::ResetFont(short defaultFont) {
    const short own = m_record != nullptr ? m_record->GetColumnFontNum() : 0;
    SetAllFonts(own != 0 ? own : defaultFont);
}

void ColumnDefClass::ModifyFontChars(const FontCharacteristicsClass* characteristics) {
    if (characteristics == nullptr || m_amount.line == nullptr) {
        return;
    }
    // Starts from the amount's current font, so the change builds on earlier ones, and all four
    // fields end in one font.
    SetAllFonts(characteristics->ModifyFont(xpf_fd_get_font(m_amount.line)));
}

void ColumnDefClass::ResetFontChars(short defaultFont) {
    SetAllFonts(GetContentsFont(defaultFont));
}

void ColumnDefClass::SetUpExpressionTree(const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                                         const StmtDes* design) {
    // Dropped first, so that a failed check below leaves no tree rather than one from an earlier
    // set-up.
    m_tree.reset();
    if (!IsExpressionColumn()) {
        return;
    }
    const GlmDataFile* glm = job != nullptr ? job->m_glm_file.get() : nullptr;
    ExprNodePtr tree;
    {
        ExpressionEvaluator evaluator(m_record->GetExpression(glm), glm, true);
        if (!evaluator.Valid(&tree, job != nullptr ? job->m_accumulators.get() : nullptr,
                             ExpressionEvaluator::kStoredForm, ExpressionEvaluator::kCurrentSyntax)) {
            return;
        }
    }
    if (tree == nullptr) {
        return;
    }
    // An entity comparison column reads the amounts of its own prefix group. Other statements take
    // the job's amounts if it has some, and otherwise those of the statement group passed in.
    if (design != nullptr && design->IsEntityComparisonStmt()) {
        const one_stmt_prefix_info* group =
            job != nullptr ? find_ec_statement_info(*job, m_record->GetPrefixGroup()) : nullptr;
        if (group != nullptr && group->accum_values != nullptr) {
            tree->BindAccumValues(*group->accum_values);
        }
    } else if (job != nullptr && !job->m_accum_values.empty()) {
        tree->BindAccumValues(job->m_accum_values);
    } else if (info != nullptr && info->accum_values != nullptr) {
        tree->BindAccumValues(*info->accum_values);
    }
    // Kept even when no amounts were found to bind.
    m_tree = std::move(tree);
}

void ColumnDefClass::PrintData(Report* report, const StmtDes* design, const GlmDataFile* glm,
                               const IOColumnInstrClass* columns, unsigned short number) const {
    if (m_record == nullptr || report == nullptr) {
        return;
    }
    IOColumnDefClass& column = *m_record;
    // Owns the lines until the end of the method; the block passed to the report holds plain
    // pointers into it.
    std::vector<PrintLinePtr> lines;
    auto add = [&lines](PrintLinePtr line) { lines.push_back(std::move(line)); };

    std::string title;
    switch (column.GetColumnDefType()) {
    case IOColumnDefClass::GLFieldColumn:
        title = "Column Definition - Field";
        break;
    case IOColumnDefClass::ExpressionColumn:
        title = "Column Definition - Expression";
        break;
    case IOColumnDefClass::HorzTotalColumn:
        title = "Column Definition - Horizontal Total";
        break;
    default:
        // An unknown type gets this title, and the settings common to all columns are still
        // listed.
        title = "Error - Invalid column definition type";
        break;
    }
    add(construct_instruction_title(listing_line_number(number) + title, kTitleIndent, report));

    const bool entityComparison = design != nullptr && design->IsEntityComparisonStmt();
    switch (column.GetColumnDefType()) {
    case IOColumnDefClass::GLFieldColumn: {
        const std::string& code = column.GetGLField();
        add(construct_text_line(
            "GL Field =", glm != nullptr ? get_field_description(code, glm, nullptr) : code, kValueIndent,
            report));
        if (is_budget_field(code)) {
            add(construct_text_line("Budget type =", translate_budget_type(column.GetBudgetType()),
                                    kValueIndent, report));
            add(construct_numeric_line("Budget year offset =", column.GetBudgetYearOffset(), kValueIndent,
                                       report));
        }
        break;
    }
    case IOColumnDefClass::ExpressionColumn: {
        add(construct_text_line("Expression name =", column.GetExpressionName(), kValueIndent, report));
        add(construct_text_line("Expression = ", "", kValueIndent, report));
        std::string expression = column.GetExpression(glm);
        // No job is at hand here, so the expression is translated against an empty collection.
        const AccumulatorCollection noAccumulators;
        translate_expression(true, expression, glm, &noAccumulators);
        // Appends to the same vector, so the pieces stay in order between the lines before and
        // after.
        split_text_into_lines(expression, kSubValueIndent, report, lines);
        add(construct_text_line("Calculation option =",
                                translate_calc_opt(static_cast<CalculationOpts>(column.GetCalculationOpt())),
                                kValueIndent, report));
        break;
    }
    case IOColumnDefClass::HorzTotalColumn:
        if (column.m_horzTotals.empty()) {
            add(construct_text_only_line("No columns included in total.", kValueIndent, report));
            break;
        }
        add(construct_text_only_line("Columns included in horizontal total:", kValueIndent, report));
        for (const IOHorzTotalInfo& term : column.m_horzTotals) {
            std::string text = std::string(term.GetAdd() ? "Add " : "Subtract ") + "column " +
                               std::to_string(term.GetColumn() + 1) + ": ";
            // Column numbers are stored from 0 and shown from 1, so a stored 2 reads "column 3". A
            // number outside the instruction's columns, or no instruction at all, leaves the line
            // without a name.
            const IOColumnDefClass* named =
                columns != nullptr && term.GetColumn() >= 0 &&
                        static_cast<std::size_t>(term.GetColumn()) < columns->m_columnDefs.size()
                    ? columns->m_columnDefs[static_cast<std::size_t>(term.GetColumn())].get()
                    : nullptr;
            if (named != nullptr) {
                text += named->GetPrettyName(glm);
                // Columns of several groups can share a name, so the group tells them apart.
                if (entityComparison) {
                    text += " (" + named->GetPrefixGroup() + ")";
                }
            }
            add(construct_text_only_line(text, kSubValueIndent, report));
        }
        break;
    default:
        break;
    }

    if (!column.m_headingCharacteristics.IsNormal()) {
        add(construct_font_characteristic_line(column.m_headingCharacteristics, kValueIndent, report,
                                               "Column Heading "));
    }
    if (!column.m_columnCharacteristics.IsNormal()) {
        add(construct_font_characteristic_line(column.m_columnCharacteristics, kValueIndent, report,
                                               "Column Contents "));
    }
    if (column.GetHeadingFont() != nullptr) {
        add(construct_font_line(column.GetHeadingFontNum(), kValueIndent, report, "Column Heading Font "));
    }
    if (column.GetColumnFont() != nullptr) {
        add(construct_font_line(column.GetColumnFontNum(), kValueIndent, report, "Column Contents Font "));
    }
    if (column.m_headingLines.empty()) {
        add(construct_text_only_line("No column headings", kValueIndent, report));
    }
    for (std::size_t i = 0; i < column.m_headingLines.size(); ++i) {
        add(construct_text_only_line("Heading line " + std::to_string(i + 1) + " =", kValueIndent, report));
        add(construct_text_only_line(column.m_headingLines[i], kSubValueIndent, report));
    }
    add(construct_bool_line("Draw line under column heading =", column.GetDrawLine() ? 1 : 0, kValueIndent,
                            report));
    std::string text;
    column.TranslateColHeadingJust(text);
    add(construct_text_line("Heading justification =", text, kValueIndent, report));
    column.TranslateColJust(text);
    add(construct_text_line("Contents justification =", text, kValueIndent, report));
    const std::string& code = column.GetGLField();
    // Title and account columns hold text, so a column type and a symbol option would say nothing
    // about them.
    if (!is_title_field(code) && !is_account_field(code) && !is_base_account_field(code) &&
        !is_owners_acct_field(code)) {
        add(construct_column_type_line(column.GetColumnType(), kValueIndent, report));
        column.TranslatePrintSymbolOpt(text);
        add(construct_text_line("Print symbol option =", text, kValueIndent, report));
    }
    add(construct_measurement_line("Starting position =", column.GetStartingPos(), kValueIndent, report));
    add(construct_measurement_line("Width =", column.GetWidth(), kValueIndent, report));
    // Listed only where it has an effect: prefixes exist, entities are compared and the column
    // reads a group's amounts.
    if (number_of_prefixes() > 0 && entityComparison && ReadsGroupAmounts()) {
        add(construct_text_line("Entity comparison prefix group =", column.GetPrefixGroup(), kValueIndent,
                                report));
    }

    std::vector<_print_line*> block;
    block.reserve(lines.size());
    for (const PrintLinePtr& line : lines) {
        block.push_back(line.get());
    }
    // Goes out in a single call, so the report receives the whole description as one block.
    report->PrintVectorBlock(block);
}
