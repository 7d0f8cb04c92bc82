/*
 * Prints the lines of an Amount instruction: it walks the accounts of the instruction's ranges,
 * lets fields tied to the columns gather each account, and puts the results on the column's print
 * line. Print sets the shared state (column, cursors, probe line) first, then takes the summarized
 * path, one line for all accounts, or the itemized path, one line per account or base account.
 * Both paths move the one cursor m_account and call DoColumnProcessing, which works on the account
 * it stands on. The remaining methods build the instruction from its records and list its
 * definition.
 */
#include "engine/amount_instr_class.h"

#include <algorithm>
#include <optional>

#include "engine/amount_text.h"
#include "engine/column_def_class.h"
#include "engine/column_instr_class.h"
#include "engine/expression_evaluator.h"
#include "engine/listing_lines.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "gl/account_cursor.h"
#include "gl/account_keys.h"
#include "gl/base_account_cursor.h"
#include "gl/budget_cursor.h"
#include "gl/fiscal_periods.h"
#include "gl/general_print_info.h"
#include "gl/gl_field_descriptions.h"
#include "gl/glm_data_file.h"
#include "gl/prefix_cursor.h"
#include "model/accumulator_collection.h"
#include "model/gl_field_codes.h"
#include "model/io_acct_range_class.h"
#include "model/io_amount_cell_class.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_def_class.h"
#include "model/option_enums.h"
#include "model/stmt_opts.h"
#include "platform/core/account_key.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_status.h"
#include "platform/print/printer.h"

namespace {

// The text whose printed width, divided by its length, is a font's average character width.
constexpr const char* kWidthSample = "aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ 1234567890";
// 52 letters, one space and 10 digits; this has to change whenever the sample above does.
constexpr int kWidthSampleLength = 63;

// Holds a value at the limits of a short instead of letting it wrap: 40000 becomes 32767.
short clamp_short(long value) {
    return static_cast<short>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// AmountCellClass

AmountCellClass::~AmountCellClass() = default;

// Builds the cell's expression on the first call and returns the same tree afterwards; the cell
// keeps ownership. The design, statement and group of that first call decide which accumulator
// values are bound, and later calls ignore their own. The result is null when the cell has no
// record or its expression does not parse.
ExprNode* AmountCellClass::ExpressionTree(const StmtDes* design, const one_stmt_prefix_info* info,
                                          const GeneralPrintInfo* job, const std::string& group) {
    if (m_treeBuilt || m_record == nullptr) {
        return m_tree.get();
    }
    // Set before the parse, so an expression that fails is not tried again for each line; later
    // calls return the null tree.
    m_treeBuilt = true;
    const GlmDataFile* glm = job != nullptr ? job->m_glm_file.get() : nullptr;
    ExprNodePtr tree;
    {
        ExpressionEvaluator evaluator(m_record->GetExpression(), glm, true);
        if (!evaluator.Valid(&tree, job != nullptr ? job->m_accumulators.get() : nullptr,
                             ExpressionEvaluator::kStoredForm, ExpressionEvaluator::kCurrentSyntax)) {
            return nullptr;
        }
    }
    if (tree == nullptr) {
        return nullptr;
    }
    // The values come from one source: the group's statement for an entity comparison, otherwise
    // the run's list when it is filled, otherwise the statement being printed. An entity
    // comparison whose group is not found leaves the tree unbound and does not fall back on the
    // other two.
    if (design != nullptr && design->IsEntityComparisonStmt()) {
        const one_stmt_prefix_info* stmt = job != nullptr ? find_ec_statement_info(*job, group) : nullptr;
        if (stmt != nullptr && stmt->accum_values != nullptr) {
            tree->BindAccumValues(*stmt->accum_values);
        }
    } else if (job != nullptr && !job->m_accum_values.empty()) {
        tree->BindAccumValues(job->m_accum_values);
    } else if (info != nullptr && info->accum_values != nullptr) {
        tree->BindAccumValues(*info->accum_values);
    }
    m_tree = std::move(tree);
    return m_tree.get();
}

// ---------------------------------------------------------------------------------------------
// AmountInstrClass: building and cells

AmountInstrClass::AmountInstrClass() : m_hint(m_itemizedLines.begin()) {}

AmountInstrClass::~AmountInstrClass() = default;

// A record of another kind makes the cast give null. The accessors below then return defaults and
// Print does nothing.
void AmountInstrClass::SetIOInstr(IOInstrClass* record) {
    m_record = dynamic_cast<IOAmountInstrClass*>(record);
}

void AmountInstrClass::AddRange(IOAcctRangeClass* record) {
    m_ranges.push_back(std::make_unique<AcctRangeClass>(record));
}

void AmountInstrClass::AddCell(IOAmountCellClass* record) {
    m_cells.push_back(std::make_unique<AmountCellClass>(record));
}

// Ranges and links of a cell go to the cell added last, so AddCell has to come first; with no cell
// yet, this call and AddCellLink do nothing.
void AmountInstrClass::AddCellRange(IOAcctRangeClass* record) {
    if (!m_cells.empty()) {
        m_cells.back()->AddRange(record);
    }
}

void AmountInstrClass::AddCellLink(IOTotalIDClass* record) {
    if (!m_cells.empty()) {
        m_cells.back()->AddLink(record);
    }
}

void AmountInstrClass::AddLink(IOTotalIDClass* record) {
    m_links.push_back(std::make_unique<TotalIDClass>(record));
}

bool AmountInstrClass::AddThenTest() const {
    return m_record != nullptr && m_record->GetTestingOpt() == IOAmountInstrClass::AddThenTest;
}

bool AmountInstrClass::IsSummarized() const {
    return m_record != nullptr && m_record->IsSummarized();
}

bool AmountInstrClass::ItemizeAtBase() const {
    return m_record != nullptr && m_record->ItemizeAtBase();
}

short AmountInstrClass::GetPrintTest() const {
    return m_record != nullptr ? m_record->GetPrintTest() : static_cast<short>(AlwaysPrint);
}

bool AmountInstrClass::ReverseSign() const {
    return m_record != nullptr && m_record->GetReverseSign() != 0;
}

unsigned short AmountInstrClass::TitleIndent() const {
    return m_record != nullptr ? m_record->GetTitleStartingPos() : static_cast<unsigned short>(0);
}

// Cells and columns match by position, and a line may have fewer cells than columns. An index
// outside the list gives null, which the callers take as a column without overrides.
AmountCellClass* AmountInstrClass::GetCell(short index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_cells.size()) {
        return nullptr;
    }
    return m_cells[static_cast<std::size_t>(index)].get();
}

IOAmountCellClass* AmountInstrClass::GetCellRecord(short index) const {
    AmountCellClass* cell = GetCell(index);
    return cell != nullptr ? cell->GetRecord() : nullptr;
}

TotalLinkList* AmountInstrClass::GetCellLinks(short index) const {
    AmountCellClass* cell = GetCell(index);
    return cell != nullptr ? &cell->GetLinks() : nullptr;
}

void AmountInstrClass::RemoveCell(int index) {
    erase_line_cell(m_cells, m_record != nullptr ? &m_record->m_amountCells : nullptr, index);
}

// ---------------------------------------------------------------------------------------------
// Titles and line fields

void AmountInstrClass::SetAccountTitleText(const std::string& text, _field_desc* field,
                                           Report* report) const {
    if (field == nullptr) {
        return;
    }
    // The whole text goes in first because FieldWidth measures the field, not a string. Text that
    // fits, or that has no report to measure it, stays as set here.
    xpf_fd_set_text(field, text);
    if (report == nullptr || text.empty()) {
        return;
    }
    // The indent moves the title to the right inside its column, so it takes away from the width
    // the text may fill.
    const int room = int{xpf_fd_get_width(field)} - int{TitleIndent()};
    const int width = report->FieldWidth(field);
    if (width <= room) {
        return;
    }
    const platform::print::FieldDescPtr sample =
        platform::print::makeField(kWidthSample, xpf_fd_get_font(field), 0, 0, kFieldLeft, 0);
    const int average = report->FieldWidth(sample.get()) / kWidthSampleLength;
    // A font that measures nothing cannot tell how much to drop: the title keeps its first character.
    long keep = 1;
    if (average > 0) {
        // The cut is an estimate from the average character, not a second measurement. Example: 40
        // characters measuring 4600 in a room of 4000, with an average of 100, lose 600 / 100 = 6
        // characters and keep 34.
        keep = static_cast<long>(text.size()) - (width - room) / average;
    }
    // A very narrow room can bring the estimate to zero or below, and a negative count would turn
    // into a huge length for substr; the lower limit of 1 prevents that.
    xpf_fd_set_text(field, text.substr(0, static_cast<std::size_t>(std::max(keep, 1L))));
}

// Fills the list with the field objects that gather a line's values, choosing the class by what
// the column shows. The list can be shorter than the columns, since a summarized line has no
// objects for text columns, so each field carries its column index and must not be matched by its
// place in the list.
void AmountInstrClass::InitSummarizedFields(bool summarize, SummarizedFieldList& list, Report* report) {
    if (m_column == nullptr) {
        return;
    }
    auto& columns = m_column->GetColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        ColumnDefClass* column = columns[i].get();
        const auto index = static_cast<short>(i);
        const IOColumnDefClass* record = column->GetRecord();
        IOAmountCellClass* cell = GetCellRecord(index);
        // A cell's override is looked at before the column's own record, so one line can show an
        // expression or accumulator in a column that holds amounts on the other lines.
        if (cell != nullptr && cell->GetOverrideColumnField()) {
            if (cell->IsExpressionFieldCell()) {
                list.push_back(std::make_unique<SummarizedExprClass>(column, index));
            } else if (cell->IsAccumulatorFieldCell() ||
                       (cell->IsGLFieldFieldCell() && is_currency_field(cell->GetGenericOverrideField()))) {
                list.push_back(std::make_unique<SummarizedAmountClass>(column, index));
            } else {
                AddSummarizedTextField(cell->GetGenericOverrideField(), summarize, list, column, index, cell,
                                       report);
            }
            // The override has settled this column; going on would add a second field for it.
            continue;
        }
        // A column without a record still gets a field, of the plain class; the tests below need
        // the record.
        if (record == nullptr) {
            list.push_back(std::make_unique<SummarizedFieldClass>(column, index));
        } else if (record->IsTotalColumn()) {
            list.push_back(std::make_unique<SummarizedTotalClass>(column, index));
        } else if (record->IsExpressionColumn()) {
            list.push_back(std::make_unique<SummarizedExprClass>(column, index));
        } else if (column->HasCurrencyField()) {
            list.push_back(std::make_unique<SummarizedAmountClass>(column, index));
        } else {
            AddSummarizedTextField(record->GetGLField(), summarize, list, column, index, cell, report);
        }
    }
}

// For an itemized line this adds a field that takes its text from the accounts. For a summarized
// line it adds nothing to the list and writes the title straight to the column's print field, so
// the line must have been cleared before.
void AmountInstrClass::AddSummarizedTextField(const std::string& field, bool summarize,
                                              SummarizedFieldList& list, ColumnDefClass* column, short index,
                                              IOAmountCellClass* cell, Report* report) {
    if (summarize) {
        // A summarized line shows a fixed title in the title column and nothing in other text columns.
        _field_desc* print = column->GetPrintField();
        if (!is_title_field(field) || print == nullptr || m_record == nullptr) {
            return;
        }
        // A cell with its own ranges covers other accounts than the rest of the line, so it brings
        // its own title and indent as well.
        const bool ownRanges = cell != nullptr && cell->GetOverrideAcctRange();
        const std::string& title = ownRanges ? cell->GetTitle() : m_record->GetSummarizationTitle();
        const unsigned short indent = ownRanges ? cell->GetIndent() : m_record->GetTitleStartingPos();
        // The indent is added to the field's present position, not to a stored starting point, so
        // a second pass over the same field without a reset would move it again.
        if (indent > 0) {
            xpf_fd_set_pos(print, clamp_short(long{xpf_fd_get_pos(print)} + indent));
        }
        SetAccountTitleText(title, print, report);
        return;
    }
    if (is_account_field(field)) {
        list.push_back(std::make_unique<SummarizedAccountClass>(column, index));
    } else if (is_base_account_field(field)) {
        list.push_back(std::make_unique<SummarizedBaseAccountClass>(column, index));
    } else {
        list.push_back(std::make_unique<SummarizedTextClass>(column, index));
    }
}

// ---------------------------------------------------------------------------------------------
// Listing

namespace {

// "<from> to <to>", each formatted with the full-account mask (key 9 is the GL account key; section
// 0 formats the whole account).
std::string range_text(const IOAcctRangeClass& range) {
    return xk_format_field(9, 0, range.GetFromAcct()) + " to " + xk_format_field(9, 0, range.GetToAcct());
}

} // namespace

void AcctRangeClass::PrintData(short indent, Report* report) const {
    if (m_record != nullptr && report != nullptr) {
        print_text_only_line(range_text(*m_record), indent, report);
    }
}

// ---------------------------------------------------------------------------------------------
// Printing

void AmountInstrClass::Print(StmtDes* design, const one_stmt_prefix_info* info, const GeneralPrintInfo* job,
                             Report* report) {
    if (m_record == nullptr || report == nullptr) {
        return;
    }
    m_column = design != nullptr ? design->GetCurrentColumn() : nullptr;
    if (m_column == nullptr) {
        report->PrintText("Amount Instruction -- Columns undefined", 0, 6000, 1);
        return;
    }
    // Scaling changes the indent and the font in the record, so it has to come before the font is
    // read and before a title is placed.
    if (report->GetScale()) {
        Scale(report);
    }
    m_design = design;
    m_info = info;
    m_job = job;
    m_report = report;
    // A line with one short field in the report's font, which ClearPrintLine uses to ask whether
    // another line fits on the page. It has to exist before the first call of ClearPrintLine.
    m_probe = platform::print::makeLine();
    {
        const platform::print::FieldDescPtr probe =
            platform::print::makeField("xxx", report->GetFont(), 0, 0, kFieldLeft, 0);
        xpf_pl_insert_field(m_probe.get(), probe.get());
    }
    // Done before either path starts, because the summarized path writes its title directly to the
    // print fields while it sets up its list.
    ClearPrintLine();
    // The instruction's font takes precedence over its font characteristics. Both tests are kept
    // in locals so that the end of the method undoes exactly the change made here.
    const short font = m_record->GetFontNum();
    const bool characteristics = !m_record->m_characteristics.IsNormal();
    if (font != 0) {
        m_column->SetFont(font);
    } else if (characteristics) {
        m_column->SetFontChars(&m_record->m_characteristics);
    }
    const GlmDataFile* glm = job != nullptr ? job->m_glm_file.get() : nullptr;
    // These cursors last for this print only. All account walks share m_account, so just one walk
    // can be under way at a time, and code called for an account must not move the cursor.
    m_account = std::make_unique<AccountCursor>(kvAlpha(""), glm);
    m_budget = std::make_unique<BudgetCursor>(glm);
    const int levels = number_of_prefixes();
    // Stepping from one prefix combination to the next needs a cursor over the combinations. With
    // fewer than two levels there is nothing to step through and m_prefixes stays null.
    if (levels == 2) {
        m_prefixes = std::make_unique<PrefixBCursor>(kvAlpha(""), glm);
    } else if (levels == 3) {
        m_prefixes = std::make_unique<PrefixCCursor>(kvAlpha(""), glm);
    }
    if (IsSummarized()) {
        PrintSummarizedAmount();
    } else {
        PrintItemizedAmount();
    }
    // Nothing set up for this print may outlive it: the cursors go, and further down the borrowed
    // pointers to the design, statement, job and report are cleared.
    m_prefixes.reset();
    m_budget.reset();
    m_account.reset();
    m_probe.reset();
    m_itemizedLines.clear();
    // Clearing the list destroyed the line that m_hint may have pointed to, so the hint has to
    // start over.
    m_hint = m_itemizedLines.begin();
    if (font != 0) {
        m_column->ResetFont();
    } else if (characteristics) {
        m_column->ResetFontChars();
    }
    m_design = nullptr;
    m_info = nullptr;
    m_job = nullptr;
    m_report = nullptr;
}

// Applies the report's scale factor to the title indent and to the font, if the record has one.
// The indent loses its fraction: 333 at a factor of 0.5 becomes 166.
void AmountInstrClass::Scale(Report* report) {
    // The record itself changes: an Amount instruction prints once per statement, on a design read
    // for that statement.
    m_record->SetTitleStartingPos(static_cast<unsigned short>(
        static_cast<float>(m_record->GetTitleStartingPos()) * report->GetScaleFactor()));
    if (m_record->GetFont() != nullptr) {
        m_record->SetFont(report->ScaleFont(m_record->GetFontNum()));
    }
}

// Any printer status but zero counts as cancelled. The walks ask this between reads, so a stopped
// report does not go on through the rest of the ledger.
bool AmountInstrClass::Cancelled() const {
    return m_report != nullptr && xp_status(m_report->GetPrinterNum()) != 0;
}

void AmountInstrClass::ClearPrintLine() {
    // A line that will not fit starts the next page under the repeated headings: it is a first line.
    if (design_options(m_design).GetRepeatColHdgs() != 0 && m_probe &&
        !m_report->StillRoomOnPage(m_probe.get())) {
        const auto& columns = m_column->GetColumns();
        // The first-line mark is set again only when some column has a symbol that depends on it.
        if (std::any_of(columns.begin(), columns.end(), [](const auto& column) {
                return column->GetRecord() != nullptr && column->GetRecord()->IsFirstLineSymbolOpt();
            })) {
            m_column->SetFirstLine();
        }
    }
    m_column->ClearPrintLine(m_design != nullptr ? m_design->GetZeroPrintString() : std::string(), m_design);
}

// The pointers are borrowed from the records. Ranges without a record are left out here, so the
// walks can use each pointer without a test.
std::vector<const IOAcctRangeClass*> AmountInstrClass::InstructionRanges() const {
    std::vector<const IOAcctRangeClass*> ranges;
    for (const auto& range : m_ranges) {
        if (range->GetRecord() != nullptr) {
            ranges.push_back(range->GetRecord());
        }
    }
    return ranges;
}

// The cells of a partition have matching ranges, so those of its first cell stand for all of them.
// A partition number that does not exist gives an empty list, and nothing is walked.
std::vector<const IOAcctRangeClass*> AmountInstrClass::PartitionRanges(std::size_t partition) const {
    std::vector<const IOAcctRangeClass*> ranges;
    if (partition < m_partitions.size() && !m_partitions[partition].empty()) {
        for (const auto& range : m_partitions[partition].front()->m_acctRanges) {
            ranges.push_back(range.get());
        }
    }
    return ranges;
}

// ---------------------------------------------------------------------------------------------
// Walking the accounts

namespace {

// Any status but OK ends an account walk, whether the accounts have run out or the read failed.
bool fetched(kvioStatus::Status status) {
    return status == kvioStatus::OK;
}

// Whether the row gives every prefix level of the GL's key, so it stands for one combination.
bool complete_row(const PrefixPartner& row, int levels) {
    return levels <= 1 || (levels == 2 && !row.m_prefix_b.empty()) ||
           (levels == 3 && !row.m_prefix_b.empty() && !row.m_prefix_c.empty());
}

// Joins prefixes supplied by the walk with the base part and suffix of the range's start: prefixes
// 01 and B2 with a range from 1000 give the key 01-B2-1000.
std::string range_start(const std::string& a, const std::string& b, const std::string& c,
                        const IOAcctRangeClass& range) {
    const std::string& from = range.GetFromAcct();
    return build_acct_key(a, b, c, get_base_account_base_part(from), get_base_account_suffix(from));
}

} // namespace

// Calls visit for the accounts under the row's prefixes whose base account is in the range, with
// m_account standing on the account. It seeks over stretches outside the range instead of reading
// them. Example: range 1000-1999, row A 01 with B empty. 01-B1-1000 is visited; 01-B1-2500 lies
// above, the next combination is 01 B2, so the walk seeks 01-B2-1000 and goes on from there.
template <class Visit>
void AmountInstrClass::ReadAcctsInBaseRange(const PrefixPartner& row, const IOAcctRangeClass& range,
                                            Visit&& visit) {
    const int levels = number_of_prefixes();
    const bool complete = complete_row(row, levels);
    m_account->SetAccount(range_start(row.m_prefix_a, row.m_prefix_b, row.m_prefix_c, range));
    kvioStatus::Status status = m_account->FetchGE(false);
    while (fetched(status) && !Cancelled()) {
        const std::string account = m_account->GetAccount();
        // The first account outside the row's prefixes ends the walk.
        if (!account_in_prefix(row.m_prefix_a, row.m_prefix_b, row.m_prefix_c, account)) {
            return;
        }
        const std::string base = get_base_account(account);
        if (range.AcctInRange(base)) {
            visit(account);
            status = m_account->FetchNext(false);
            continue;
        }
        // The walk of a single combination began at the start of the range, so an account outside
        // the range lies above it and no later one can fall back in.
        if (complete) {
            return;
        }
        // A row with an empty B (or C) stands for every prefix under its given ones: an account
        // outside the range moves the walk to the range's start in the same prefix combination, or
        // under the next one.
        const std::string a = get_account_a_prefix(account);
        std::string b = get_account_b_prefix(account);
        std::string c = get_account_c_prefix(account);
        // Above the range this combination is used up and the next one is needed. Below it the
        // prefixes stay as they are, and the seek further down goes to the range's start under the
        // same ones.
        if (range.AcctAboveRange(base)) {
            if (m_prefixes == nullptr) {
                return;
            }
            // Looking for a combination greater than the present one gives the next in key order,
            // so combinations in between with no accounts in the range cost one seek each and no
            // full read.
            m_prefixes->SetPrefix(kvAlpha(levels == 3 ? build_abc_key(a, b, c) : build_ab_key(a, b)));
            const kvioStatus::Status next = m_prefixes->FetchGT(false);
            // A prefix the operator may not see still positions the walk.
            if (next != kvioStatus::OK && next != kvioStatus::REFUSED) {
                return;
            }
            const int combo = levels == 3 ? kPrefixComboABC : kPrefixComboAB;
            const std::string found = m_prefixes->GetPrefix();
            // The next combination may belong to another A prefix, or to another B when the row
            // gives one; the row has then been walked to its end.
            if (!platform::equalsNoCase(get_a_prefix(found, combo), row.m_prefix_a) ||
                (!row.m_prefix_b.empty() &&
                 !platform::equalsNoCase(get_b_prefix(found, combo), row.m_prefix_b))) {
                return;
            }
            b = get_b_prefix(found, combo);
            c = get_c_prefix(found, combo);
        }
        const std::string seek = range_start(a, b, c, range);
        // Never seek back to or before the account in hand: such a walk would not end.
        if (compare_accounts(seek, account) > 0 && platform::compareNoCase(seek, account) > 0) {
            m_account->SetAccount(seek);
            status = m_account->FetchGE(false);
        } else {
            // When the seek would not move forward, a plain step to the next account keeps the
            // walk going.
            status = m_account->FetchNext(false);
        }
    }
}

// Cells are compared by address, so this works only with the record objects that ProcessAcctRanges
// put in the partitions. A column without a cell passes null, which is in none of them.
bool AmountInstrClass::CellInRangePartition(const IOAmountCellClass* cell, int partition) const {
    if (partition < 0 || static_cast<std::size_t>(partition) >= m_partitions.size()) {
        return false;
    }
    const Partition& cells = m_partitions[static_cast<std::size_t>(partition)];
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

bool AmountInstrClass::ColumnUsesECPrefixGroup(const ColumnDefClass* column, const std::string& group) const {
    return column != nullptr && column->GetRecord() != nullptr && column->ReadsGroupAmounts() &&
           column->GetRecord()->GetPrefixGroup() == group;
}

// Lets ProcessECPrefixes pass over a statement that no column shows, before any of its accounts
// are read.
bool AmountInstrClass::AnyColumnUsesECPrefixGroup(const std::string& group) const {
    const auto& columns = m_column->GetColumns();
    return std::any_of(columns.begin(), columns.end(),
                       [&](const auto& column) { return ColumnUsesECPrefixGroup(column.get(), group); });
}

// Gives the account under m_account to the fields that take it. With a negative partition these
// are the fields whose cell has no ranges of its own; otherwise they are the fields whose cell is
// in that partition. A group narrows the choice to the columns reading that prefix group. So an
// account that lies in both the instruction's range and a cell's range reaches that cell's field
// only through the cell's own walk.
void AmountInstrClass::DoColumnProcessing(SummarizedFieldList& fields, const PrefixPartner* row, bool several,
                                          const one_stmt_prefix_info* info, Takers takers) {
    AccountContext context;
    context.account = m_account.get();
    context.budget = m_budget.get();
    context.job = m_job;
    context.row = row;
    context.several = several;
    context.design = m_design;
    context.info = info;
    // The account's fiscal position is read once for all the fields that take the account.
    PeriodInfo period;
    for (const auto& field : fields) {
        const IOAmountCellClass* cell = GetCellRecord(field->GetColumnIndex());
        const bool ownRanges = cell != nullptr && cell->GetOverrideAcctRange();
        const bool takes = takers.partition < 0 ? !ownRanges : CellInRangePartition(cell, takers.partition);
        if (!takes ||
            (takers.group != nullptr && !ColumnUsesECPrefixGroup(field->GetColumn(), *takers.group))) {
            continue;
        }
        // Waits for the first field that takes the account, so an account nobody takes costs no
        // period lookup. A non-null context.period also marks the lookup as done for the fields
        // that follow.
        if (context.period == nullptr && m_job != nullptr) {
            get_account_period_info(m_account->GetAccount(), *m_job, period, row);
            context.period = &period;
        }
        field->Accumulate(context, this);
    }
}

// Gathers the accounts of all ranges into the fields. Cells with their own ranges are first
// grouped by matching ranges, so each distinct set is walked once. Example: if cells 2 and 4 both
// have 1000-1999 and cell 5 has 3000-3999, there are two partitions, {2, 4} and {5}, and two walks
// besides the instruction's own.
void AmountInstrClass::ProcessAcctRanges(SummarizedFieldList& fields) {
    m_partitions.clear();
    if (m_record->AccountRangeOverridesExist()) {
        for (const auto& cell : m_record->m_amountCells) {
            if (!cell->GetOverrideAcctRange()) {
                continue;
            }
            auto same =
                std::find_if(m_partitions.begin(), m_partitions.end(), [&](const Partition& partition) {
                    // Each partition is created with a cell in it, so front() always exists, and
                    // comparing with that one cell is enough.
                    return partition.front()->AcctRangeMatches(cell->m_acctRanges);
                });
            if (same != m_partitions.end()) {
                same->push_back(cell.get());
            } else {
                m_partitions.push_back({cell.get()});
            }
        }
    }
    // Base-account ranges carry no prefixes and take them from somewhere else: from the
    // entity-comparison groups when the run has them, otherwise from the rows of the statement.
    // With neither, they are not read at all.
    const bool ecGroups = m_job != nullptr && current_ec_prefix_lists(*m_job) != nullptr;
    if (m_design != nullptr && m_design->IsEntityComparisonStmt() && ecGroups) {
        ProcessECPrefixes(fields);
    } else if (m_info != nullptr) {
        ProcessBaseAccts(fields);
    }
    // Full-account ranges name their own prefixes, so they are read once for any kind of design,
    // after the base-account ranges.
    ProcessSpecificAccts(fields);
    // The partitions point to cells of the record and are meant for this one pass.
    m_partitions.clear();
}

void AmountInstrClass::ProcessBaseAccts(SummarizedFieldList& fields) {
    ProcessBaseAcctRange(InstructionRanges(), fields, Takers{});
    for (std::size_t p = 0; p < m_partitions.size(); ++p) {
        ProcessBaseAcctRange(PartitionRanges(p), fields, Takers{static_cast<int>(p), nullptr});
    }
}

// Walks each base-account range once under each prefix row of the statement. The caller must have
// checked that m_info is not null. An account held by two of the ranges, or by two rows, is handed
// to the fields once for each.
void AmountInstrClass::ProcessBaseAcctRange(const std::vector<const IOAcctRangeClass*>& ranges,
                                            SummarizedFieldList& fields, Takers takers) {
    const bool several = m_info->rows.size() > 1;
    for (const auto& row : m_info->rows) {
        if (Cancelled()) {
            return;
        }
        for (const IOAcctRangeClass* range : ranges) {
            if (range->IsBaseAccount()) {
                ReadAcctsInBaseRange(*row, *range, [&](const std::string& /*account*/) {
                    DoColumnProcessing(fields, row.get(), several, m_info, takers);
                });
            }
        }
    }
}

// Walks the rows of each entity-comparison statement that a column shows, and offers the accounts
// only to the columns of that statement's group. It relies on ProcessAcctRanges having found the
// prefix lists, and does not test them again.
void AmountInstrClass::ProcessECPrefixes(SummarizedFieldList& fields) {
    const StmtPrefixInfoList* statements = current_ec_prefix_lists(*m_job);
    for (const auto& statement : *statements) {
        if (Cancelled()) {
            return;
        }
        if (!AnyColumnUsesECPrefixGroup(statement->name)) {
            continue;
        }
        const bool several = statement->rows.size() > 1;
        for (const auto& row : statement->rows) {
            if (Cancelled()) {
                return;
            }
            auto walk = [&](const std::vector<const IOAcctRangeClass*>& ranges, int partition) {
                for (const IOAcctRangeClass* range : ranges) {
                    if (range->IsBaseAccount()) {
                        ReadAcctsInBaseRange(*row, *range, [&](const std::string& /*account*/) {
                            // The statement pointer is null here: the group name, not the printed
                            // statement, says which columns the account belongs to.
                            DoColumnProcessing(fields, row.get(), several, nullptr,
                                               Takers{partition, &statement->name});
                        });
                    }
                }
            };
            // The instruction's own ranges go under partition -1, which reaches the fields without
            // ranges of their own; the cells' ranges follow under their partition numbers.
            walk(InstructionRanges(), -1);
            for (std::size_t p = 0; p < m_partitions.size(); ++p) {
                walk(PartitionRanges(p), static_cast<int>(p));
            }
        }
    }
}

void AmountInstrClass::ProcessSpecificAccts(SummarizedFieldList& fields) {
    ProcessSpecificAcctRange(InstructionRanges(), fields, Takers{});
    for (std::size_t p = 0; p < m_partitions.size(); ++p) {
        ProcessSpecificAcctRange(PartitionRanges(p), fields, Takers{static_cast<int>(p), nullptr});
    }
}

// A full-account range is one unbroken stretch of keys, so a seek to its start and reading on
// until an account falls outside cover it. No prefix row is involved, and the fields get null for
// it.
void AmountInstrClass::ProcessSpecificAcctRange(const std::vector<const IOAcctRangeClass*>& ranges,
                                                SummarizedFieldList& fields, Takers takers) {
    const bool several = m_info != nullptr && m_info->rows.size() > 1;
    for (const IOAcctRangeClass* range : ranges) {
        if (Cancelled()) {
            return;
        }
        // Base-account ranges have been walked under their prefixes already; reading them here
        // would count their accounts twice.
        if (range->IsBaseAccount()) {
            continue;
        }
        m_account->SetAccount(range->GetFromAcct());
        kvioStatus::Status status = m_account->FetchGE(false);
        while (fetched(status) && !Cancelled() && range->AcctInRange(m_account->GetAccount())) {
            DoColumnProcessing(fields, nullptr, several, m_info, takers);
            status = m_account->FetchNext(false);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The summarized line

void AmountInstrClass::PrintSummarizedAmount() {
    // The order matters: the fields are set up, all accounts are gathered, and only then can the
    // print test judge the finished amounts.
    m_fields.clear();
    InitSummarizedFields(true, m_fields, m_report);
    ProcessAcctRanges(m_fields);
    // An accumulator cell has its value even when no account was found.
    AccountContext context;
    context.account = m_account.get();
    context.budget = m_budget.get();
    context.job = m_job;
    context.several = m_info != nullptr && m_info->rows.size() > 1;
    context.design = m_design;
    context.info = m_info;
    for (const auto& field : m_fields) {
        const IOAmountCellClass* cell = GetCellRecord(field->GetColumnIndex());
        // Only accumulator cells are handled here. The other fields live from accounts, and the
        // cursor may no longer stand on one.
        if (cell != nullptr && cell->GetOverrideColumnField() && cell->IsAccumulatorFieldCell()) {
            field->Accumulate(context, this);
        }
    }
    bool prints = false;
    print_line_fields(m_fields, &prints, GetPrintTest(), m_design, m_report, this);
    if (prints) {
        m_report->PrintLine(m_column->GetPrintLine());
        // Runs only for a line that has printed, after it went out and while the fields still hold
        // their values.
        AddUnprintedExpressions(m_fields);
        // The first-line mark goes only once a line has really printed, so a line that fails the
        // print test leaves the symbols to the next one.
        m_column->ClearFirstLine();
    }
    m_fields.clear();
}

// Passes over every field that is not an expression; those that are decide for themselves what is
// left to add to the totals.
void AmountInstrClass::AddUnprintedExpressions(SummarizedFieldList& fields) {
    for (const auto& field : fields) {
        if (auto* expression = dynamic_cast<SummarizedExprClass*>(field.get())) {
            expression->AddUnprinted(m_design, this);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Itemized lines

void AmountInstrClass::PrintItemizedAmount() {
    // The lines of base-account ranges come before those of full-account ranges, even when the
    // instruction lists its ranges the other way round.
    m_itemizedLines.clear();
    m_hint = m_itemizedLines.begin();
    PrintItemizedBaseAccounts();
    PrintItemizedFullAccounts();
}

void AmountInstrClass::PrintItemizedBaseAccounts() {
    for (std::size_t i = 0; i < m_ranges.size(); ++i) {
        if (Cancelled()) {
            return;
        }
        const IOAcctRangeClass* range = m_ranges[i]->GetRecord();
        if (range == nullptr || !range->IsBaseAccount()) {
            continue;
        }
        // A look at the following range, of either kind, tells PrintItemizedBaseRange whether a
        // base account goes on there.
        const IOAcctRangeClass* next = i + 1 < m_ranges.size() ? m_ranges[i + 1]->GetRecord() : nullptr;
        PrintItemizedBaseRange(*range, next);
    }
}

// Gathers the accounts of one range into m_itemizedLines and then prints the lines. Printing has
// to wait until all prefix rows and all column groups have been walked, because each of them may
// add to a line that another one started.
void AmountInstrClass::PrintItemizedBaseRange(const IOAcctRangeClass& range, const IOAcctRangeClass* next) {
    if (m_design != nullptr && m_design->IsEntityComparisonStmt()) {
        if (const auto* list = m_column->GetECPrefixList()) {
            for (const one_stmt_prefix_info* info : *list) {
                if (info != nullptr) {
                    PrintBaseRangeForPrefix(*info, range, &info->name, info->rows.size() > 1);
                }
            }
        }
    } else if (m_info != nullptr) {
        PrintBaseRangeForPrefix(*m_info, range, nullptr, m_info->rows.size() > 1);
    }
    // A base account split over this range and the next prints once, after the next.
    const bool keep = ItemizeAtBase() && suffixes_defined() && next != nullptr && next->IsBaseAccount() &&
                      platform::equalsNoCase(get_base_account_base_part(next->GetFromAcct()),
                                             get_base_account_base_part(range.GetToAcct()));
    // Example, itemizing at base: one range ends at base part 1000 with suffix 49 and the next
    // starts at 1000 with suffix 50. All lines gathered so far stay in the list and the next walk
    // adds to them. The last range has no next one, so it does not hold lines back.
    if (keep) {
        return;
    }
    for (const auto& line : m_itemizedLines) {
        if (Cancelled()) {
            break;
        }
        PrintOneItemizedLine(line->GetFields());
    }
    m_itemizedLines.clear();
    m_hint = m_itemizedLines.begin();
}

// Walks the range under each row of one statement and adds each account to its line. Prefixes are
// not part of a line's key, so accounts of different rows with the same base part and suffix share
// a line. A null group means an ordinary statement; otherwise only the columns of that group take
// the account.
void AmountInstrClass::PrintBaseRangeForPrefix(const one_stmt_prefix_info& info,
                                               const IOAcctRangeClass& range, const std::string* group,
                                               bool several) {
    for (const auto& row : info.rows) {
        if (Cancelled()) {
            return;
        }
        ReadAcctsInBaseRange(*row, range, [&](const std::string& account) {
            // The line is found or made before the amounts are gathered. The reference is used at
            // once, for this account only.
            ItemizedLineClass& line = InsertAccountInItemizedList(account, ItemizeAtBase(), group != nullptr);
            DoColumnProcessing(line.GetFields(), row.get(), several, group != nullptr ? nullptr : &info,
                               Takers{-1, group});
        });
    }
}

ItemizedLineClass& AmountInstrClass::InsertAccountInItemizedList(const std::string& account, bool baseOnly,
                                                                 bool entityComparison) {
    const std::string base = get_account_base_part(account);
    const std::string suffix = get_account_suffix(account);
    // A line's key against the account's: base part first, then (not baseOnly) the suffix.
    auto compare = [&](const ItemizedLineClass& line) {
        const int byBase = platform::compareNoCase(line.GetBasePart(), base);
        return byBase != 0 || baseOnly ? byBase : platform::compareNoCase(line.GetSuffix(), suffix);
    };
    // Accounts usually arrive in key order: the search starts at the last line found when it can.
    auto it = m_hint != m_itemizedLines.end() && compare(**m_hint) <= 0 ? m_hint : m_itemizedLines.begin();
    // A new prefix row or column group starts again at low accounts. The hint then lies past the
    // account, and the search has to run from the beginning, since it only moves forward.
    for (; it != m_itemizedLines.end(); ++it) {
        const int order = compare(**it);
        if (order == 0) {
            m_hint = it;
            return **it;
        }
        // The list is sorted, so the first line past the account proves that it has none yet and
        // marks the place to insert. Running off the end appends the line.
        if (order > 0) {
            break;
        }
    }
    auto line = std::make_unique<ItemizedLineClass>(base, suffix);
    InitSummarizedFields(false, line->GetFields(), m_report);
    if (entityComparison) {
        // An entity-comparison line gathers only some columns' accounts: its texts are set at once.
        const GlmDataFile* glm = m_job != nullptr ? m_job->m_glm_file.get() : nullptr;
        for (const auto& field : line->GetFields()) {
            if (auto* text = dynamic_cast<SummarizedTextClass*>(field.get())) {
                const IOAmountCellClass* cell = GetCellRecord(field->GetColumnIndex());
                // The field code comes from the cell's override if there is one, otherwise from
                // the column's record; without either it is empty.
                const std::string code = cell != nullptr && cell->GetOverrideColumnField()
                                             ? cell->GetGenericOverrideField()
                                             : (field->GetColumn()->GetRecord() != nullptr
                                                    ? field->GetColumn()->GetRecord()->GetGLField()
                                                    : std::string());
                if (is_title_field(code)) {
                    // A separate cursor reads the title, which leaves m_account in place for the
                    // walk that is under way.
                    BaseAccountCursor cursor(kvAlpha(get_base_account(account)), glm);
                    if (cursor.FetchEQ(false) == kvioStatus::OK) {
                        text->SetText(cursor.GetTitle());
                    }
                }
            } else if (auto* accountField = dynamic_cast<SummarizedAccountClass*>(field.get())) {
                // A line for a whole base account stands for many suffixes, so it shows zeros of
                // the same length instead of the first one met: suffix 05 becomes 00.
                accountField->SetBaseAccount(base,
                                             ItemizeAtBase() ? std::string(suffix.size(), '0') : suffix);
            }
        }
    }
    // Inserting before the place found keeps the order, and the new line becomes the hint for the
    // next account.
    m_hint = m_itemizedLines.insert(it, std::move(line));
    return **m_hint;
}

// Prints the lines of the full-account ranges while it reads them, without collecting them in a
// list. One set of fields serves all the lines, because PrintOneItemizedLine empties it after
// each.
void AmountInstrClass::PrintItemizedFullAccounts() {
    m_fields.clear();
    InitSummarizedFields(false, m_fields, m_report);
    const bool atBase = ItemizeAtBase();
    const bool several = m_info != nullptr && m_info->rows.size() > 1;
    // The key of accounts that are gathered in m_fields but not printed; no value means that
    // nothing is waiting. It lives outside the range loop, so a base account that goes on in the
    // next full-account range stays on one line.
    std::optional<std::string> pending;
    for (const IOAcctRangeClass* range : InstructionRanges()) {
        if (Cancelled()) {
            break;
        }
        if (range->IsBaseAccount()) {
            continue;
        }
        m_account->SetAccount(range->GetFromAcct());
        kvioStatus::Status status = m_account->FetchGE(false);
        while (fetched(status) && !Cancelled()) {
            const std::string account = m_account->GetAccount();
            if (!range->AcctInRange(account)) {
                break;
            }
            if (!atBase) {
                // Without itemizing at base, each account is a line of its own and prints at once.
                DoColumnProcessing(m_fields, nullptr, several, m_info, Takers{});
                PrintOneItemizedLine(m_fields);
            } else {
                // Consecutive accounts of one base part under the same prefixes make one line.
                const std::string key = get_account_base_part(account) + get_account_a_prefix(account) +
                                        get_account_b_prefix(account) + get_account_c_prefix(account);
                // The waiting line has to print before the new account is added, because both use
                // m_fields. Example: two suffixes of 01-B1-1000 share a key and add up; 01-B2-1000
                // has another key and first sends out the B1 line.
                if (pending && !platform::equalsNoCase(*pending, key)) {
                    PrintOneItemizedLine(m_fields);
                }
                pending = key;
                DoColumnProcessing(m_fields, nullptr, several, m_info, Takers{});
            }
            status = m_account->FetchNext(false);
        }
    }
    // A waiting line is normally pushed out by the next account with another key; the last one has
    // none after it and prints here.
    if (pending) {
        PrintOneItemizedLine(m_fields);
    }
    m_fields.clear();
}

// Puts one set of gathered fields on a fresh print line and prints it if the print test allows.
void AmountInstrClass::PrintOneItemizedLine(SummarizedFieldList& fields) {
    ClearPrintLine();
    bool prints = false;
    print_line_fields(fields, &prints, GetPrintTest(), m_design, m_report, this);
    if (prints) {
        m_report->PrintLine(m_column->GetPrintLine());
        AddUnprintedExpressions(fields);
        m_column->ClearFirstLine();
    }
    // The fields are emptied whether or not the line printed, otherwise the amounts of a
    // suppressed line would run into the next account's. This comes last because
    // AddUnprintedExpressions still works on the gathered fields.
    for (const auto& field : fields) {
        field->Clear();
    }
}

namespace {

// Three steps of indentation for the listing: the details of the instruction, the values below
// them, and the entries below those.
constexpr short kListingIndent = 250;
constexpr short kListingValueIndent = 500;
constexpr short kListingSubIndent = 750;

} // namespace

// The true tells each link that it belongs to a cell, and the number says which cell to show.
void AmountCellClass::PrintTotalData(short indent, Report* report, short number) const {
    for (const auto& link : m_links) {
        link->PrintData(indent, report, true, static_cast<unsigned short>(number));
    }
}

void AmountCellClass::PrintData(Report* report, const GlmDataFile* glm, unsigned short number) const {
    if (m_record == nullptr || report == nullptr) {
        return;
    }
    const IOAmountCellClass& cell = *m_record;
    // A cell that overrides nothing and feeds no totals has nothing to list, not even its title.
    if (cell.GetOverridePrintTest() == 0 && !cell.GetOverrideColumnField() && !cell.GetOverrideAcctRange() &&
        m_links.empty()) {
        return;
    }
    std::vector<platform::print::PrintLinePtr> lines;
    // Lines are collected and not printed one by one, since the report takes them as one block at
    // the end.
    auto add = [&lines](platform::print::PrintLinePtr line) { lines.push_back(std::move(line)); };
    // Number 3 gives "Amount Cell 3 - Override Information"; number 0 leaves the number and the
    // dash out.
    add(construct_instruction_title(
        "Amount Cell" + (number != 0 ? " " + std::to_string(number) + " - " : std::string(" ")) +
            "Override Information",
        kListingIndent, report));
    add(construct_bool_line("Override column field?", cell.GetOverrideColumnField() ? 1 : 0,
                            kListingValueIndent, report));
    if (cell.GetOverrideColumnField()) {
        if (cell.IsGLFieldFieldCell()) {
            const std::string& code = cell.GetGenericOverrideField();
            // Without a GL file to look up the description, the field code itself is shown.
            add(construct_text_line(
                "Overriding GL field =", glm != nullptr ? get_field_description(code, glm, nullptr) : code,
                kListingValueIndent, report));
        } else if (cell.IsAccumulatorFieldCell()) {
            add(construct_text_line("Overriding accumulator = ", cell.GetGenericOverrideField(),
                                    kListingValueIndent, report));
        } else {
            add(construct_text_line("Overriding expression = ", cell.GetExpressionName(), kListingValueIndent,
                                    report));
            add(construct_text_line("Expression = ", "", kListingValueIndent, report));
            // The translation is given a copy, so the expression in the record keeps its stored
            // form.
            std::string expression = cell.GetExpression();
            const AccumulatorCollection noAccumulators;
            translate_expression(true, expression, glm, &noAccumulators);
            split_text_into_lines(expression, kListingSubIndent, report, lines);
            add(construct_text_line(
                "Calculation option = ",
                translate_calc_opt(static_cast<CalculationOpts>(cell.GetCalculationOpt())),
                kListingValueIndent, report));
        }
    }
    add(construct_bool_line("Override instruction's account range?", cell.GetOverrideAcctRange() ? 1 : 0,
                            kListingValueIndent, report));
    if (cell.GetOverrideAcctRange()) {
        add(construct_text_only_line("Amount Cell Account Ranges", kListingValueIndent, report));
        for (const auto& range : m_ranges) {
            if (range->GetRecord() != nullptr) {
                add(construct_text_only_line(range_text(*range->GetRecord()), kListingSubIndent, report));
            }
        }
        // The title and indent of a cell count only together with its own ranges, and the indent
        // is listed only when there is a title.
        if (!cell.GetTitle().empty()) {
            add(construct_text_line("Overriding title =", cell.GetTitle(), kListingValueIndent, report));
            add(construct_measurement_line("Overriding indent =", cell.GetIndent(), kListingValueIndent,
                                           report));
        }
    }
    // The block only borrows the lines; the vector `lines` owns them and has to live until the
    // print call returns.
    std::vector<_print_line*> block;
    block.reserve(lines.size());
    for (const auto& line : lines) {
        block.push_back(line.get());
    }
    report->PrintVectorBlock(block);
}

// Lists how the instruction is defined; no accounts are read and no amounts computed. The title
// prints even when the instruction has no record, and the listing then stops there.
void AmountInstrClass::PrintData(Report* report, const StmtDes* /*design*/, const GlmDataFile* glm,
                                 unsigned short lineNumber) {
    if (report == nullptr) {
        return;
    }
    print_instruction_title(listing_line_number(lineNumber) + "AmountInstruction", 0, report);
    if (m_record == nullptr) {
        return;
    }
    const IOAmountInstrClass& r = *m_record;
    if (!m_ranges.empty()) {
        print_text_only_line("Amount Instruction Account Ranges", kListingIndent, report);
        for (const auto& range : m_ranges) {
            range->PrintData(kListingValueIndent, report);
        }
    }
    if (r.GetFont() != nullptr) {
        print_font_value(r.GetFontNum(), kListingIndent, report, "Font =");
    }
    print_font_characteristic(r.m_characteristics, kListingIndent, report);
    std::string text;
    r.TranslateItemizationFlag(text);
    print_text_value("Itemization option =", text, kListingIndent, report);
    // The itemization level means nothing for a summarized instruction, so it is left out for one.
    if (!r.IsSummarized()) {
        text.clear();
        r.TranslateItemizationType(text);
        print_text_value("Itemization level =", text, kListingIndent, report);
    }
    if (r.GetSummarizationTitle().empty()) {
        print_text_only_line("No summarization title", kListingIndent, report);
    } else {
        print_text_only_line("Summarization title =", kListingIndent, report);
        print_text_only_line(r.GetSummarizationTitle(), kListingValueIndent, report);
    }
    print_measurement_value("Title indent =", r.GetTitleStartingPos(), kListingIndent, report);
    print_print_test(r.GetPrintTest(), kListingIndent, report);
    print_bool_value("Reverse the sign when printing?", static_cast<short>(r.GetReverseSign() != 0 ? 1 : 0),
                     kListingIndent, report);
    // Links can hang on the whole line or on single cells; both are checked, so the heading does
    // not appear above an empty section.
    const bool anyLinks =
        !m_links.empty() || std::any_of(m_cells.begin(), m_cells.end(),
                                        [](const auto& cell) { return !cell->GetLinks().empty(); });
    if (anyLinks) {
        print_text_only_line("Totaling Information", kListingIndent, report);
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            // Cells are numbered from 1 in the listing, while GetCell counts them from 0.
            m_cells[i]->PrintTotalData(kListingValueIndent, report, clamp_short(static_cast<long>(i) + 1));
        }
        for (const auto& link : m_links) {
            // Links of the whole line belong to no cell, hence false and number 0.
            link->PrintData(kListingValueIndent, report, false, 0);
        }
    }
    // The overrides of the cells follow in a section of their own, under the same numbers as in
    // the totaling part above.
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        m_cells[i]->PrintData(report, glm, static_cast<unsigned short>(i + 1));
    }
    report->PrintText("End of Amount Instruction", 0, 6000, 1);
}
