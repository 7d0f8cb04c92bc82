/*
 * Lays out a statement's columns and keeps the one print line their amounts are written into.
 * Print runs the work in a fixed order: records are scaled, columns for periods not yet reached
 * are dropped, headings go out, and then the columns build field templates that are copied into
 * the shared line. Columns hold pointers into that line, so each rebuild ends with HookUpAll,
 * which hands the fields out again in insertion order. Font, clear and line-state calls are passed
 * on to the columns between amounts. Dates in headings are worked out by counting periods back
 * from the current one.
 */
#include "engine/column_instr_class.h"

#include <algorithm>

#include "engine/listing_lines.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "gl/account_keys.h"
#include "gl/fiscal_entity.h"
#include "gl/fiscal_periods.h"
#include "gl/general_print_info.h"
#include "gl/glm_data_file.h"
#include "model/column_types.h"
#include "model/date_format.h"
#include "model/gl_field_codes.h"
#include "model/io_column_def_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "platform/ledgcore_api.h"

namespace {

using platform::print::FieldDescPtr;
using platform::print::makeField;
using platform::print::PrintLinePtr;

// Saturates instead of wrapping, because fields take their position and width as short: 40000
// becomes 32767, where a plain cast would give a negative number.
short clamp_short(long value) {
    return static_cast<short>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A justification other than centre or right falls through to left alignment.
short heading_format(short justification) {
    switch (justification) {
    case JustifyCenter:
        return kFieldCentre;
    case JustifyRight:
        return kFieldRight;
    default:
        return kFieldLeftAlt;
    }
}

// The search resumes after the inserted text, so a replacement that contains the token is not
// replaced again. An empty replacement deletes the token. The token itself must not be empty,
// since an empty string is found at each position and the loop would not end.
void replace_all(std::string& text, const std::string& token, const std::string& replacement) {
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + replacement.size())) {
        text.replace(at, token.size(), replacement);
    }
}

// The statement whose period decides a column: the statement printing, or in an entity-comparison
// statement the one of the column's prefix group (null when the run has none of that name).
const one_stmt_prefix_info* period_statement(const StmtDes* design, const one_stmt_prefix_info* info,
                                             const GeneralPrintInfo& job, const IOColumnDefClass& column,
                                             bool& found) {
    // The flag separates two kinds of null: it is false only when an entity-comparison column
    // names a group the run does not have. For other designs it is true even if `info` is null,
    // and the null is passed on to the caller.
    found = true;
    if (design != nullptr && design->IsEntityComparisonStmt()) {
        const one_stmt_prefix_info* group = find_ec_statement_info(job, column.GetPrefixGroup());
        found = group != nullptr;
        return group;
    }
    return info;
}

} // namespace

ColumnInstrClass::~ColumnInstrClass() {
    // The line goes before the columns whose fields point into it.
    m_printLine.reset();
    m_columns.clear();
    m_ecPrefixList.reset();
}

// A record of another kind makes the cast yield null, and Print then does nothing.
void ColumnInstrClass::SetIOInstr(IOInstrClass* record) {
    m_record = dynamic_cast<IOColumnInstrClass*>(record);
}

void ColumnInstrClass::AddColumn(IOColumnDefClass* record) {
    m_columns.push_back(std::make_unique<ColumnDefClass>(record));
}

// Counts how many periods `month` lies before the current period, given that the report is rolled
// back by `rollback` periods. With 12 periods, period 2, rollback 3 and month 11, the start is 2 -
// 11 = -9; the rollback crosses a year end, so 12 is added and the result is 3 (2 to 1 to 12 to
// 11). A negative result means the month lies ahead: period 5, month 8 and no rollback give -3.
// Callers negate the offset before shifting a date.
short ColumnInstrClass::CalculateMonthOffset(short month, short period, short rollback, bool thirteen,
                                             bool priorYear) {
    const auto n = static_cast<short>(periods_in_year(thirteen));
    auto offset = static_cast<short>(period - month);
    // A rollback equal to the period already lands in the previous year: period 2 rolled back by 2
    // is the last period of the year before, hence >= and not >.
    if (rollback >= period) {
        offset = static_cast<short>(offset + n);
    }
    // The second year end is crossed one full year later: with period 2 and 12 periods, from a
    // rollback of 14. Both tests then add, giving 24 in total.
    if (rollback >= period + n) {
        offset = static_cast<short>(offset + n);
    }
    if (priorYear) {
        offset = static_cast<short>(offset + n);
    }
    return offset;
}

// The order matters. Scaling precedes everything that reads positions and widths, and future
// columns go before headings and fields are made, so neither is built for a removed column. The
// check on `m_record` also covers RemoveFutureMonthlyColumns, which uses it without a test of its
// own.
void ColumnInstrClass::Print(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                             Report* report) {
    if (m_record == nullptr || report == nullptr) {
        return;
    }
    if (report->GetScale()) {
        Scale(report);
    }
    // PrintHeadingLines returns early when there is no heading, so the report's earlier heading
    // lines have to be dropped here and not there.
    report->ClearColumn();
    RemoveFutureMonthlyColumns(design, info, job);
    PrintHeadingLines(design, info, job, report);
    if (design != nullptr) {
        design->SetCurrentColumn(this);
    }
    MakeColumnPrintFields(report, design, info, job);
    // This is the font ResetFont and ResetFontChars return to for columns without a font of their
    // own, so it must be taken before either is called.
    m_defaultFont = report->GetFont();
    if (design != nullptr && design->IsEntityComparisonStmt()) {
        SetECPrefixList(job);
    }
}

void ColumnInstrClass::Scale(Report* report) {
    // The record itself changes: a Column instruction prints once per statement, on a design read
    // for that statement.
    const float factor = report->GetScaleFactor();
    for (const auto& column : m_columns) {
        IOColumnDefClass* record = column->GetRecord();
        if (record == nullptr) {
            continue;
        }
        // Only a font set on the record is scaled. Without one the column derives its font from
        // the report's current font when it prints.
        if (record->GetHeadingFont() != nullptr) {
            record->SetHeadingFont(report->ScaleFont(record->GetHeadingFontNum()));
        }
        if (record->GetColumnFont() != nullptr) {
            record->SetColumnFont(report->ScaleFont(record->GetColumnFontNum()));
        }
        // The conversion cuts off the fraction: position 1001 at factor 0.5 becomes 500. Position
        // and width are cut separately, so neighbouring columns can shift by a unit against each
        // other.
        record->SetStartingPos(
            static_cast<unsigned short>(static_cast<float>(record->GetStartingPos()) * factor));
        record->SetWidth(static_cast<unsigned short>(static_cast<float>(record->GetWidth()) * factor));
    }
}

// Drops current-year monthly columns whose period lies after the statement's rolled-back period.
// At period 5 the column for period 5 stays and the one for period 6 goes. Forecasted fields are
// not tested here; their headings choose between two words instead. Each removal also moves the
// later columns left and updates whatever refers to columns by index.
void ColumnInstrClass::RemoveFutureMonthlyColumns(StmtDes* design, const one_stmt_prefix_info* info,
                                                  const GeneralPrintInfo* job) {
    if (job == nullptr) {
        return;
    }
    std::size_t index = 0;
    while (index < m_columns.size()) {
        IOColumnDefClass* record = m_columns[index]->GetRecord();
        const std::string code = record != nullptr ? record->GetGLField() : std::string();
        bool remove = false;
        if (is_monthly_accrual_non_forecasted_curr_year_field(code) ||
            is_monthly_cash_non_forecasted_curr_year_field(code)) {
            bool found = false;
            const one_stmt_prefix_info* stmt = period_statement(design, info, *job, *record, found);
            // An unknown prefix group gives no period to compare with, so its column stays. A
            // period of 0 likewise removes nothing.
            if (found) {
                const std::int16_t period = get_rolled_back_period(stmt, *job);
                remove = period != 0 && period < translate_monthly_field_to_period(code);
            }
        }
        // The index advances only past a column that stays. After an erase the next column already
        // sits at the same index and must be tested too.
        if (!remove) {
            ++index;
            continue;
        }
        // Read before the erase, because the gap to close is measured from the place the removed
        // column had.
        const long removedStart = record->GetStartingPos();
        m_columns.erase(m_columns.begin() + static_cast<std::ptrdiff_t>(index));
        // With columns at 1000, 1800 and 2600, removing the one at 1000 gives a shift of 800, and
        // the others move to 1000 and 1800. Removing the last column shifts nothing.
        if (index < m_columns.size() && m_columns[index]->GetRecord() != nullptr) {
            // The next column takes the removed one's place; the later ones keep their gaps.
            const long shift = long{m_columns[index]->GetRecord()->GetStartingPos()} - removedStart;
            for (std::size_t later = index; later < m_columns.size(); ++later) {
                IOColumnDefClass* moved = m_columns[later]->GetRecord();
                if (moved != nullptr) {
                    moved->SetStartingPos(static_cast<unsigned short>(
                        std::clamp<long>(long{moved->GetStartingPos()} - shift, 0, UINT16_MAX)));
                }
            }
        }
        // Both fix-ups take the index as it was at this removal, so they must run once per removed
        // column, inside the loop. Collecting the indexes and applying them later would hit the
        // wrong columns, since each erase renumbers those behind it.
        if (design != nullptr) {
            design->FixCellsAfterColumnDelete(static_cast<int>(index));
        }
        m_record->FixHorizontalTotalsAfterDelete(static_cast<int>(index));
    }
}

// Returns the width left for the digits of a right-aligned numeric column once the texts printed
// after the amount have their room. Other columns get `width` back unchanged. A width of 1000 with
// a mask suffix measuring 60 and a percent text measuring 90 gives 850.
short ColumnInstrClass::AdjustWidthForSuffixes(const ColumnDefClass& column, short width, StmtDes* design,
                                               Report* report) const {
    const IOColumnDefClass* record = column.GetRecord();
    if (record == nullptr || report == nullptr || record->GetColumnJustification() != JustifyRight ||
        !record->IsNumericColumn()) {
        return width;
    }
    const short font = column.GetContentsFont(report->GetFont());
    // Measures the text in the font the amounts print in, not the heading font, because the room
    // is taken by the amount's suffix. A text as wide as the remaining width or wider is ignored,
    // which keeps the result above zero.
    auto leaveRoomFor = [&](const std::string& text) {
        const FieldDescPtr field = makeField(text, font, 0, 100, kFieldLeftAlt, 0);
        const short printed = report->FieldWidth(field.get());
        if (printed < width) {
            width = static_cast<short>(width - printed);
        }
    };
    if (design != nullptr && !design->GetAbnormalMaskSuffix().empty()) {
        leaveRoomFor(design->GetAbnormalMaskSuffix());
    }
    const short type = record->GetColumnType();
    if ((type == ColumnPercent || type == ColumnRatio) && column.MayPrintSymbols(design)) {
        const IOStmtDes* options = design != nullptr ? design->GetDesign() : nullptr;
        if (options != nullptr) {
            // The leading space counts towards the measured width.
            leaveRoomFor(" " +
                         (type == ColumnPercent ? options->GetPercentSymbol() : options->GetRatioSymbol()));
        }
    }
    return width;
}

// Works in two passes: the first finds how many lines the tallest heading needs, the second places
// each column's texts into those common lines from the top down. Columns with fewer texts simply
// add no field to the lower lines.
void ColumnInstrClass::PrintHeadingLines(StmtDes* design, const one_stmt_prefix_info* info,
                                         const GeneralPrintInfo* job, Report* report) {
    std::size_t count = 0;
    bool anyHeading = false;
    for (const auto& column : m_columns) {
        const IOColumnDefClass* record = column->GetRecord();
        if (record == nullptr) {
            continue;
        }
        const std::vector<std::string>& lines = record->m_headingLines;
        count = std::max(count, std::max<std::size_t>(lines.size(), 1));
        // More than one line counts as a heading even if the texts are empty, so deliberately
        // blank lines are printed. A single empty text does not count.
        anyHeading = anyHeading || lines.size() > 1 || (!lines.empty() && !lines.front().empty());
    }
    if (!anyHeading) {
        return;
    }
    // PrintBlock takes the number of lines as a short.
    count = std::min<std::size_t>(count, INT16_MAX);
    std::vector<PrintLinePtr> lines(count);
    for (const auto& column : m_columns) {
        const IOColumnDefClass* record = column->GetRecord();
        if (record == nullptr) {
            continue;
        }
        const std::vector<std::string>& texts = record->m_headingLines;
        // Finds the last line with text, which carries the rule under the heading: for "Current",
        // "Month" and an empty third text it is index 1. The test uses the text as stored, before
        // tokens are translated.
        std::size_t last = texts.empty() ? 0 : texts.size() - 1;
        while (last > 0 && texts[last].empty()) {
            --last;
        }
        // A font number of 0 means the heading has none of its own, and the heading's
        // characteristics are applied to the report's current font instead.
        const short font = record->GetHeadingFontNum() != 0
                               ? record->GetHeadingFontNum()
                               : record->m_headingCharacteristics.ModifyFont(report->GetFont());
        short width = clamp_short(record->GetWidth());
        if (record->GetColumnHeadingJustification() == JustifyRight) {
            // Right-aligned headings end where the amounts end.
            width = AdjustWidthForSuffixes(*column, width, design, report);
        }
        for (std::size_t i = 0; i < texts.size() && i < count; ++i) {
            const std::string text = TranslateHeadingText(texts[i], info, job, design, *record);
            if (text.empty()) {
                continue;
            }
            // Lines are created on first use, so one still null after the loop is known to have no
            // text in any column.
            if (lines[i] == nullptr) {
                lines[i] = platform::print::makeLine();
            }
            const FieldDescPtr field = makeField(text, font, clamp_short(record->GetStartingPos()), width,
                                                 heading_format(record->GetColumnHeadingJustification()), 0);
            // The border has to be set before the insertion, because the line receives a copy of
            // the field and later changes to `field` would not reach it.
            if (record->GetDrawLine() && i == last) {
                xpf_fd_set_border(field.get(), kBorderBelow);
            }
            xpf_pl_insert_field(lines[i].get(), field.get());
        }
    }
    std::vector<_print_line*> raw;
    raw.reserve(count);
    for (PrintLinePtr& line : lines) {
        if (line == nullptr) {
            // An empty heading line keeps its height.
            line = platform::print::makeLine({{"", report->GetFont(), 0, 0, kFieldLeftAlt}});
        }
        raw.push_back(line.get());
    }
    // Printing comes before SetColumn because `raw` only borrows the lines, while SetColumn takes
    // them over from this method.
    report->PrintBlock(raw.data(), static_cast<short>(raw.size()), false);
    report->SetColumn(std::move(lines));
}

// Replaces the tokens in one heading text. Text without "<" cannot hold a token and is returned as
// it is, which spares the common case the period lookups.
std::string ColumnInstrClass::TranslateHeadingText(const std::string& heading,
                                                   const one_stmt_prefix_info* info,
                                                   const GeneralPrintInfo* job, const StmtDes* design,
                                                   const IOColumnDefClass& column) const {
    if (heading.find('<') == std::string::npos) {
        return heading;
    }
    std::string text = heading;
    const std::string& code = column.GetGLField();
    // The token is removed even when no word can be chosen, as for a field that is not forecasted
    // or a period of 0. With a rolled-back period of 5, the column for period 5 reads "Actual" and
    // the one for period 6 reads "Budget".
    if (text.find(kHeadingTokenActualBudget) != std::string::npos) {
        std::string word;
        if (is_monthly_forecasted_field(code) && job != nullptr) {
            bool found = false;
            const one_stmt_prefix_info* stmt = period_statement(design, info, *job, column, found);
            const std::int16_t period = found ? get_rolled_back_period(stmt, *job) : 0;
            if (period != 0) {
                word = period < translate_monthly_field_to_period(code) ? "Budget" : "Actual";
            }
        }
        replace_all(text, kHeadingTokenActualBudget, word);
    }
    const std::string monthToken = kHeadingTokenMonth;
    std::size_t at = text.find(monthToken);
    while (at != std::string::npos) {
        const std::size_t digits = at + monthToken.size();
        short month = -1;
        // A second digit is read only after a 1, so "12" gives 12 while "25" gives 2. The latter
        // then fails the check for the complete token, because "2" is not followed by ">".
        if (digits < text.size() && is_digit(text[digits])) {
            month = static_cast<short>(text[digits] - '0');
            if (month == 1 && digits + 1 < text.size() && is_digit(text[digits + 1])) {
                month = static_cast<short>(10 + (text[digits + 1] - '0'));
            }
        }
        const std::string token = monthToken + std::to_string(month) + ">";
        // The complete token is searched in the whole text, not just at `at`. If this place lacks
        // its ">" but the same month is complete elsewhere, that one is replaced first. The next
        // round finds this place again, no longer matches, and moves on, so the loop ends.
        if (month < 1 || month > 13 || text.find(token) == std::string::npos) {
            // Not a token this heading can use: it stays as typed.
            at = text.find(monthToken, at + 1);
            continue;
        }
        replace_all(text, token,
                    BuildMonthText(month, is_monthly_prior_year_field(code), info, job, design, column));
        // The search continues from `at` and not behind it, since the text has changed length and
        // another month token may now begin right there.
        at = text.find(monthToken, at);
    }
    return text;
}

// Finds the period end date for `month` and formats it as the design asks. At fiscal level 0 the
// job's own period and calendar decide; otherwise the dates come from the prefixes of the column's
// statement. Parts that cannot be determined stay 0, and `month` is handed to the formatter as
// well. Without a design the month format is used.
std::string ColumnInstrClass::BuildMonthText(short month, bool priorYear, const one_stmt_prefix_info* info,
                                             const GeneralPrintInfo* job, const StmtDes* design,
                                             const IOColumnDefClass& column) const {
    short m = 0;
    short d = 0;
    short y = 0;
    if (job != nullptr && job->m_fiscal_level == 0) {
        const short offset = CalculateMonthOffset(month, job->m_current_period, job->m_rollback,
                                                  job->m_thirteen_periods, priorYear);
        // Month 13 has a date only if the year has thirteen periods; otherwise the date parts stay
        // 0.
        if (job->m_fiscal_entity != nullptr && (month != 13 || job->m_thirteen_periods)) {
            kvDate date;
            // The offset counts periods back, so it is negated: an offset of 3 shifts the current
            // period's end date by -3.
            if (job->m_fiscal_entity->ShiftPeriodEndDate(job->m_period_end_date, static_cast<short>(-offset),
                                                         date)) {
                m = static_cast<short>(date.Month());
                d = static_cast<short>(date.Day());
                y = static_cast<short>(date.Year());
            }
        }
    } else if (job != nullptr) {
        bool found = false;
        const one_stmt_prefix_info* stmt = period_statement(design, info, *job, column, found);
        if (stmt != nullptr) {
            GetPedateFromPrefix(stmt, job, month, priorYear, m, d, y);
        }
    }
    const IOStmtDes* record = design != nullptr ? design->GetDesign() : nullptr;
    const ColDateFormatOpts format = record != nullptr ? record->GetColumnDateFormat() : kColDateMonth;
    return format_column_date(format, m, d, y, month);
}

// Merges the period end dates of the statement's prefixes into one date, keeping only the parts
// they agree on. If one prefix ends its period on 31 January and another on 28 January of the same
// year, month and year remain and the day becomes 0. Prefixes without date information or whose
// fiscal entity cannot be opened are passed over. The caller must set the three results to 0
// beforehand, as they are untouched when no prefix yields a date.
void ColumnInstrClass::GetPedateFromPrefix(const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                                           short month, bool priorYear, short& m, short& d, short& y) {
    FiscalEntityPtr entity = make_fiscal_entity();
    if (entity == nullptr || info == nullptr || job == nullptr) {
        return;
    }
    bool first = true;
    for (const auto& row : info->rows) {
        PrefixDateInfo* dates = nullptr;
        if (row == nullptr || !find_prefix_dates(*job, *row, dates) || dates == nullptr) {
            continue;
        }
        // Each prefix is counted with its own current period and calendar; only the rollback is
        // shared by the whole job.
        const short offset = CalculateMonthOffset(month, dates->m_period, job->m_rollback,
                                                  dates->m_thirteen_periods, priorYear);
        const std::string key = build_acct_key(row->m_prefix_a, row->m_prefix_b, row->m_prefix_c, "", "");
        kvDate date;
        if (job->m_glm_file != nullptr &&
            entity->Open(static_cast<unsigned short>(job->m_glm_file->GetFileNumber()), key, 0) &&
            entity->ShiftPeriodEndDate(dates->m_period_end_date, static_cast<short>(-offset), date)) {
            const auto month2 = static_cast<short>(date.Month());
            const auto day = static_cast<short>(date.Day());
            const auto year = static_cast<short>(date.Year());
            if (first) {
                m = month2;
                d = day;
                y = year;
                first = false;
            } else {
                // Prefixes that disagree leave that part unknown.
                m = m == month2 ? m : static_cast<short>(0);
                d = d == day ? d : static_cast<short>(0);
                y = y == year ? y : static_cast<short>(0);
            }
        }
        // A prefix without a thirteenth period has no date for month 13, so it clears the parts,
        // including those an earlier prefix supplied.
        if (month == 13 && !dates->m_thirteen_periods) {
            m = 0;
            d = 0;
            y = 0;
        }
    }
}

// Dropping the old line also makes GetPrintLine build from the new templates instead of copying
// old fields, so the templates must be finished before it is called.
void ColumnInstrClass::MakeColumnPrintFields(Report* report, StmtDes* design,
                                             const one_stmt_prefix_info* info, const GeneralPrintInfo* job) {
    // The fields of an earlier print point into the old line, which goes first.
    m_printLine.reset();
    for (const auto& column : m_columns) {
        column->MakeColumnField(report, design, this);
        if (column->IsExpressionColumn()) {
            column->SetUpExpressionTree(info, job, design);
        }
    }
    GetPrintLine();
}

// Relies on order alone: columns take fields from the line's single iterator in the sequence
// InsertPrintField put them there. Inserting a field outside that sequence, or changing the column
// list without rebuilding the line, would give columns the wrong fields.
void ColumnInstrClass::HookUpAll() {
    xpf_pl_iter_reset(m_printLine.get());
    for (const auto& column : m_columns) {
        column->HookUpPrintFields(m_printLine.get());
    }
}

// Replaces the shared line with a new one on each call. The first time it is filled from the
// templates; afterwards from the fields of the current line, so amounts and fonts already set
// carry over. Pointers to the previous line or its fields are invalid after the call, except those
// HookUpAll renews in the columns.
_print_line* ColumnInstrClass::GetPrintLine() {
    PrintLinePtr fresh = platform::print::makeLine();
    if (m_printLine == nullptr) {
        for (const auto& column : m_columns) {
            column->InsertPrintField(fresh.get());
        }
    } else {
        xpf_pl_iter_reset(m_printLine.get());
        for (_field_desc* field = xpf_pl_iter_next(m_printLine.get()); field != nullptr;
             field = xpf_pl_iter_next(m_printLine.get())) {
            xpf_pl_insert_field(fresh.get(), field);
        }
    }
    // The old line is destroyed here, so its fields must have been inserted into the new one by
    // now.
    m_printLine = std::move(fresh);
    HookUpAll();
    return m_printLine.get();
}

// Goes back to the templates, discarding what has been set in the fields, whereas GetPrintLine
// preserves it. An existing line object is emptied and reused, so a pointer to the line itself
// stays valid while pointers to its fields do not.
void ColumnInstrClass::ResetPrintLine() {
    if (m_printLine == nullptr) {
        m_printLine = platform::print::makeLine();
    } else {
        xpf_pl_clear(m_printLine.get());
    }
    for (const auto& column : m_columns) {
        column->InsertPrintField(m_printLine.get());
    }
    HookUpAll();
}

void ColumnInstrClass::ClearPrintLine(const std::string& zero, const StmtDes* design) {
    for (const auto& column : m_columns) {
        column->ClearPrintField(zero, design);
    }
}

void ColumnInstrClass::SetFirstLine() {
    for (const auto& column : m_columns) {
        column->SetLineState(ColumnDefClass::kFirstLine);
    }
}

void ColumnInstrClass::SetFirstLineAfterTotal() {
    for (const auto& column : m_columns) {
        column->SetLineState(ColumnDefClass::kFirstLineAfterTotal);
    }
}

// Looking at the first column is enough, because the state is set on all columns together. This
// keeps the call cheap when it is repeated for each line.
void ColumnInstrClass::ClearFirstLine() {
    if (m_columns.empty() || m_columns.front()->GetLineState() == ColumnDefClass::kOtherLine) {
        return;
    }
    for (const auto& column : m_columns) {
        column->SetLineState(ColumnDefClass::kOtherLine);
    }
}

void ColumnInstrClass::SetFont(short font) {
    for (const auto& column : m_columns) {
        column->SetFont(font);
    }
}

// Undoes SetFont; a column with its own font returns to that one and not to the default.
void ColumnInstrClass::ResetFont() {
    for (const auto& column : m_columns) {
        column->ResetFont(m_defaultFont);
    }
}

void ColumnInstrClass::SetFontChars(const FontCharacteristicsClass* characteristics) {
    for (const auto& column : m_columns) {
        column->ModifyFontChars(characteristics);
    }
}

void ColumnInstrClass::ResetFontChars() {
    for (const auto& column : m_columns) {
        column->ResetFontChars(m_defaultFont);
    }
}

// Collects the statements of the prefix groups whose amounts the columns read, one entry per group
// name in column order. The list holds plain pointers and owns none of the statements. It is
// created even without a job, so it is then empty and not null.
void ColumnInstrClass::SetECPrefixList(const GeneralPrintInfo* job) {
    m_ecPrefixList = std::make_unique<std::vector<const one_stmt_prefix_info*>>();
    if (job == nullptr) {
        return;
    }
    for (const auto& column : m_columns) {
        const IOColumnDefClass* record = column->GetRecord();
        if (record == nullptr || record->GetPrefixGroup().empty()) {
            continue;
        }
        if (!column->ReadsGroupAmounts()) {
            continue;
        }
        const std::string& name = record->GetPrefixGroup();
        // Several columns may share a group, and comparing names before the lookup keeps its
        // statement from being listed twice.
        const bool listed =
            std::any_of(m_ecPrefixList->begin(), m_ecPrefixList->end(),
                        [&name](const one_stmt_prefix_info* stmt) { return stmt->name == name; });
        if (listed) {
            continue;
        }
        if (const one_stmt_prefix_info* stmt = find_ec_statement_info(*job, name)) {
            m_ecPrefixList->push_back(stmt);
        }
    }
}

void ColumnInstrClass::PrintData(Report* report, const StmtDes* design, const GlmDataFile* glm,
                                 unsigned short lineNumber) {
    if (report == nullptr) {
        return;
    }
    print_section_title(listing_line_number(lineNumber) + "Column Instruction", report);
    // Numbering starts at 1, since ColumnDefClass::PrintData shows no number for 0.
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        m_columns[i]->PrintData(report, design, glm, m_record,
                                static_cast<unsigned short>(std::min<std::size_t>(i + 1, UINT16_MAX)));
    }
    report->PrintText("End of Column Instruction", 0, 6000, 1);
}
