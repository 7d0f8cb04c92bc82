/*
 * Collects amounts into one bucket per column, prints them as a total line and passes them on to
 * further totals. Amounts arrive through a link, TotalIDClass::AddAmountToTotal, which finds the
 * target instruction by its line in the body, has CheckBuckets bind it to a Column instruction and
 * create its buckets, and then adds a plain amount or a set of field values. Print later turns
 * each bucket into a value in the Column instruction's own print fields and feeds this total's
 * links on the way. Those print fields are shared with the Column instruction, so fonts, borders
 * and positions changed for the total must be put back or overwritten. Buckets, cells and marks
 * are parallel lists indexed by column, and removing a column must keep them in step.
 */
#include "engine/total_instr_class.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/add_amount_to_totals.h"
#include "engine/amount_text.h"
#include "engine/column_def_class.h"
#include "engine/column_instr_class.h"
#include "engine/expr_node.h"
#include "engine/listing_lines.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "model/column_types.h"
#include "model/gl_field_codes.h"
#include "model/io_column_def_class.h"
#include "model/io_stmt_des.h"
#include "model/io_total_instr_class.h"
#include "model/rounding.h"
#include "platform/print/print_line.h"

namespace {

constexpr short kListingIndent = 250;
constexpr short kListingValueIndent = 500;

// Values outside the range of a short are held at its limits, so an unsigned offset of 40000
// becomes 32767 rather than a negative number.
short clamp_short(long value) {
    return static_cast<short>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
}

// The print object on line `id` of the body, null outside it.
InstrClass* instruction_at(const StmtDes* design, long id) {
    if (design == nullptr || id < 0) {
        return nullptr;
    }
    auto& instructions = const_cast<StmtDes*>(design)->GetInstructions();
    if (static_cast<std::size_t>(id) >= instructions.size()) {
        return nullptr;
    }
    return instructions[static_cast<std::size_t>(id)].get();
}

// Reads the kind from the stored body, not from the print objects. It answers 0 when there is no
// design or record, or when the line is outside the body or empty.
unsigned short body_kind_at(const StmtDes* design, long id) {
    const IOStmtDes* record = design != nullptr ? design->GetDesign() : nullptr;
    if (record == nullptr || id < 0 || static_cast<std::size_t>(id) >= record->m_body.size() ||
        record->m_body[static_cast<std::size_t>(id)] == nullptr) {
        return 0;
    }
    return record->m_body[static_cast<std::size_t>(id)]->InstrType();
}

// The budget type must be tested first: copying a BudgetNode as a plain FieldNode would cut off
// its budget type and year offset.
std::unique_ptr<FieldNode> copy_field_node(const FieldNode& node) {
    if (const auto* budget = dynamic_cast<const BudgetNode*>(&node)) {
        return std::make_unique<BudgetNode>(*budget);
    }
    return std::make_unique<FieldNode>(node);
}

// Adds `node` into the collected fields: into the equal node already there, else as a new copy,
// each time times `factor` and negated when subtracting.
void merge_field_node(FieldNodeList& fields, const FieldNode& node, double factor, bool subtract) {
    for (const auto& collected : fields) {
        // The comparison is made from both sides, so nodes merge only when each one accepts the
        // other as the same field.
        if (collected->IsSameField(node) && node.IsSameField(*collected)) {
            collected->AddNode(node, factor, subtract);
            return;
        }
    }
    std::unique_ptr<FieldNode> copy = copy_field_node(node);
    // Scaling is done on the copy, so the caller's node keeps its value.
    copy->ScaleValue(factor, subtract);
    fields.push_back(std::move(copy));
}

// The field nodes of a tree, left operands first, each distinct field once.
void gather_field_nodes(const ExprNode* node, std::vector<const FieldNode*>& found) {
    if (node == nullptr) {
        return;
    }
    if (const auto* op = dynamic_cast<const OpNode*>(node)) {
        gather_field_nodes(op->Left(), found);
        gather_field_nodes(op->Right(), found);
        return;
    }
    const auto* field = dynamic_cast<const FieldNode*>(node);
    if (field == nullptr) {
        return;
    }
    const bool seen = std::any_of(found.begin(), found.end(), [field](const FieldNode* other) {
        return other->IsSameField(*field) && field->IsSameField(*other);
    });
    if (!seen) {
        found.push_back(field);
    }
}

// The collected value of a column's own field: its code, and for a budget field also its budget
// type and year offset. 0 (valid) when none was collected.
double collected_column_value(const FieldNodeList& fields, const IOColumnDefClass& column, bool& valid) {
    valid = true;
    const std::string& code = column.GetGLField();
    const bool budget = is_field_uses_budget(code);
    for (const auto& node : fields) {
        if (node->GetCode() != code || node->IsNegated()) {
            continue;
        }
        const auto* budgetNode = dynamic_cast<const BudgetNode*>(node.get());
        // A budget code needs a budget node and any other code a plain one; a node of the wrong
        // sort is skipped even if its code matches.
        if (budget != (budgetNode != nullptr)) {
            continue;
        }
        if (budgetNode != nullptr && (budgetNode->GetBudgetType() != column.GetBudgetType() ||
                                      budgetNode->GetBudgetYearOffset() != column.GetBudgetYearOffset())) {
            continue;
        }
        valid = node->IsValid();
        return node->Value();
    }
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Links

TotalInstrClass* TotalIDClass::Target(const StmtDes* design) const {
    if (m_record == nullptr) {
        return nullptr;
    }
    return dynamic_cast<TotalInstrClass*>(instruction_at(design, m_record->GetTotalInstructionID()));
}

// Passes one column's contribution to the target in one of three forms, tried in this order:
// collected fields, an expression, a plain amount. `cell` is the column index, which is also the
// bucket index in the target.
void TotalIDClass::AddAmountToTotal(double amount, bool valid, StmtDes* design, short cell,
                                    const ExprNode* expression, const FieldNodeList* fields, bool cellBased,
                                    bool reverse) const {
    TotalInstrClass* target = Target(design);
    if (target == nullptr || cell < 0) {
        return;
    }
    // This must come before any adding, because the first contribution is what creates the
    // target's buckets. Without a Column instruction above the target there is nothing to add to,
    // and the amount is dropped.
    if (!target->CheckBuckets(design, static_cast<short>(m_record->GetTotalInstructionID()))) {
        return;
    }
    // A link of the whole instruction is turned away from a cell marked by MarkCellTotal, while a
    // link of a single cell gets through.
    if (!target->MatchCellBasedTotal(cellBased, cell)) {
        return;
    }
    const bool subtract = m_record->GetSubtractFromTotalFlag() == 1;
    const double percent = m_record->GetPercent();
    if (fields != nullptr) {
        target->AddFieldsToBucket(cell, valid, fields, percent, subtract);
    } else if (expression != nullptr) {
        // The expression's values are not sign-reversed yet.
        target->AddExprToBucket(cell, valid, expression, percent, subtract != reverse);
    } else {
        // With 25 percent stored as 0.25 and the subtract flag set, an amount of 200 reaches the
        // bucket as -50.
        double value = amount;
        if (percent != 1.0) {
            value *= percent;
        }
        if (subtract) {
            value = -value;
        }
        target->AddAmountToBucket(value, cell, valid);
    }
}

// Carries are kept in the target's bucket, not in the link, so links that lead to the same total
// and cell share one carry.
double TotalIDClass::GetCarry(short cell, StmtDes* design) const {
    const TotalInstrClass* target = Target(design);
    return target != nullptr ? target->GetCarry(cell) : 0;
}

void TotalIDClass::StoreCarry(short cell, double carry, StmtDes* design) const {
    if (TotalInstrClass* target = Target(design)) {
        target->StoreCarry(cell, carry);
    }
}

// Stored IDs are zero-based and are listed from 1, while `cellNumber` already counts from 1. A
// link from cell 2 with percent 0.25, the subtract flag, instruction 6 and cell 2 reads "Subtract
// 25.00% of cell 2 from total instruction 7, cell 3".
void TotalIDClass::PrintData(short indent, Report* report, bool cellBased, unsigned short cellNumber) const {
    if (report == nullptr || m_record == nullptr) {
        return;
    }
    const bool subtract = m_record->GetSubtractFromTotalFlag() == 1;
    std::string text = subtract ? "Subtract " : "Add ";
    if (m_record->GetPercent() != 1) {
        char percent[64];
        std::snprintf(percent, sizeof percent, "%2.2f%% of ", m_record->GetPercent() * 100);
        text += percent;
    }
    text += cellBased ? "cell " + std::to_string(cellNumber) + " " : std::string("this instruction ");
    text += subtract ? "from total instruction " : "to total instruction ";
    text += std::to_string(m_record->GetTotalInstructionID() + 1);
    if (cellBased) {
        text += ", cell " + std::to_string(m_record->GetTotalCellID() + 1);
    }
    platform::print::PrintLinePtr line = construct_text_only_line(text, indent, report);
    _print_line* lines[] = {line.get()};
    report->PrintBlock(lines, 1, false);
}

void TotalCellClass::PrintData(Report* report, short cellNumber) const {
    for (const auto& link : m_links) {
        link->PrintData(kListingValueIndent, report, true, static_cast<unsigned short>(cellNumber));
    }
}

// Adjusts links after a column is dropped, so that they still point at the right cells. If column
// 2 goes, a link to cell 2 is erased, one to cell 3 is changed to 2, and one to cell 1 stays.
// Links to totals under another Column instruction are left alone, because their cells have not
// moved.
void remove_links_to_deleted_cell(TotalLinkList* links, StmtDes* design, short deletedColumn) {
    if (links == nullptr || design == nullptr || deletedColumn < 0) {
        return;
    }
    // The Column instruction dropping the column is the one printing now.
    const auto* column =
        dynamic_cast<const ColumnInstrClass*>(instruction_at(design, design->GetCurrentInstruction()));
    if (column == nullptr) {
        return;
    }
    for (auto it = links->begin(); it != links->end();) {
        IOTotalIDClass* record = (*it)->GetRecord();
        const TotalInstrClass* target = (*it)->Target(design);
        // The null test on the target also protects `record`: Target returns null for a link
        // without a record, so the record is read only when it exists.
        if (target == nullptr ||
            !target->IsGovernedBy(design, static_cast<short>(record->GetTotalInstructionID()), column)) {
            ++it;
            continue;
        }
        const auto deleted = static_cast<unsigned short>(deletedColumn);
        if (record->GetTotalCellID() == deleted) {
            // erase already yields the next link, so this branch must not advance the iterator
            // again.
            it = links->erase(it);
            continue;
        }
        if (record->GetTotalCellID() > deleted) {
            record->SetTotalCellID(static_cast<unsigned short>(record->GetTotalCellID() - 1));
        }
        ++it;
    }
}

// ---------------------------------------------------------------------------------------------
// The Total instruction

TotalInstrClass::TotalInstrClass() = default;

TotalInstrClass::~TotalInstrClass() {
    // The links refer to the records of the cells; the print objects go first.
    m_cells.clear();
    m_links.clear();
}

void TotalInstrClass::SetIOInstr(IOInstrClass* record) {
    // A record of another kind leaves m_record null, and Print then does nothing.
    m_record = dynamic_cast<IOTotalInstrClass*>(record);
}

void TotalInstrClass::AddCell(IOTotalCellClass* record) {
    m_cells.push_back(std::make_unique<TotalCellClass>(record));
}

// The link goes to the cell added last, so each cell must be added before its own links and before
// the next cell. With no cell yet, the link is dropped.
void TotalInstrClass::AddCellLink(IOTotalIDClass* record) {
    if (!m_cells.empty()) {
        m_cells.back()->AddLink(record);
    }
}

void TotalInstrClass::AddLink(IOTotalIDClass* record) {
    m_links.push_back(std::make_unique<TotalIDClass>(record));
}

bool TotalInstrClass::ReverseSymbols() const {
    return m_record != nullptr && m_record->GetReverseSymbolFlag() == 1;
}

ColumnInstrClass* TotalInstrClass::ColumnAbove(const StmtDes* design, short instructionId) const {
    for (long i = long{instructionId} - 1; i >= 0; --i) {
        InstrClass* instr = instruction_at(design, i);
        if (auto* column = dynamic_cast<ColumnInstrClass*>(instr)) {
            return column;
        }
        if (const auto* total = dynamic_cast<const TotalInstrClass*>(instr)) {
            // A Total instruction already bound lends its binding.
            if (total->m_column != nullptr) {
                return total->m_column;
            }
        }
    }
    return nullptr;
}

void TotalInstrClass::FindActiveColumn(const StmtDes* design, short instructionId) {
    m_column = ColumnAbove(design, instructionId);
}

// An existing binding settles the question. Otherwise the Column is looked up without being
// stored, so asking does not bind the instruction.
bool TotalInstrClass::IsGovernedBy(const StmtDes* design, short instructionId,
                                   const ColumnInstrClass* column) const {
    if (column == nullptr) {
        return false;
    }
    if (m_column != nullptr) {
        return m_column == column;
    }
    return ColumnAbove(design, instructionId) == column;
}

// Makes one entry per column, null for a column that is not numeric, so that a bucket's index is
// always its column's index. Each bucket points to its column without owning it.
void TotalInstrClass::CreateBuckets() {
    m_buckets.emplace();
    if (m_column == nullptr) {
        return;
    }
    for (const auto& column : m_column->GetColumns()) {
        const IOColumnDefClass* record = column->GetRecord();
        if (record != nullptr && record->IsNumericColumn()) {
            auto bucket = std::make_unique<TotalBucket>();
            bucket->column = column.get();
            m_buckets->push_back(std::move(bucket));
        } else {
            m_buckets->push_back(nullptr);
        }
    }
}

// Buckets are created once, at the first contribution, and an existing set is kept with its sums.
// Returns false when no Column instruction can be found.
bool TotalInstrClass::CheckBuckets(const StmtDes* design, short instructionId) {
    if (m_buckets) {
        return true;
    }
    if (m_column == nullptr) {
        FindActiveColumn(design, instructionId);
    }
    if (m_column == nullptr) {
        return false;
    }
    CreateBuckets();
    return true;
}

bool TotalInstrClass::MatchCellBasedTotal(bool cellBased, short cell) const {
    if (cellBased) {
        return true;
    }
    // The marks reach only as far as the highest cell marked, so a cell beyond their end counts as
    // unmarked.
    return cell < 0 || static_cast<std::size_t>(cell) >= m_marks.size() ||
           m_marks[static_cast<std::size_t>(cell)] == 0;
}

// Null covers three cases: no buckets yet, a cell outside the columns, and a column that is not
// numeric. The adding and carry methods rely on this to ignore such cells.
TotalBucket* TotalInstrClass::Bucket(short cell) {
    if (!m_buckets || cell < 0 || static_cast<std::size_t>(cell) >= m_buckets->size()) {
        return nullptr;
    }
    return (*m_buckets)[static_cast<std::size_t>(cell)].get();
}

const TotalBucket* TotalInstrClass::GetBucket(short cell) const {
    return const_cast<TotalInstrClass*>(this)->Bucket(cell);
}

void TotalInstrClass::AddAmountToBucket(double value, short cell, bool valid) {
    if (TotalBucket* bucket = Bucket(cell)) {
        bucket->amount += value;
        // Validity is lost for good: one invalid amount makes the bucket's total invalid, and
        // later valid amounts do not restore it.
        if (!valid) {
            bucket->valid = false;
        }
    }
}

// Adds the field values of the expression instead of its result, so that the total can evaluate
// the expression again on the sums.
void TotalInstrClass::AddExprToBucket(short cell, bool /*valid*/, const ExprNode* expression, double percent,
                                      bool subtract) {
    TotalBucket* bucket = Bucket(cell);
    if (bucket == nullptr) {
        return;
    }
    std::vector<const FieldNode*> found;
    gather_field_nodes(expression, found);
    FieldNodeList scaled;
    for (const FieldNode* node : found) {
        std::unique_ptr<FieldNode> copy = copy_field_node(*node);
        copy->ScaleValue(percent, subtract);
        scaled.push_back(std::move(copy));
    }
    for (const auto& node : scaled) {
        // Percent and sign were applied to the copies above, so they are merged with factor 1 and
        // no negation; passing them here would apply them twice.
        merge_field_node(bucket->fields, *node, 1, false);
    }
    bucket->hasFields = true;
}

void TotalInstrClass::AddFieldsToBucket(short cell, bool /*valid*/, const FieldNodeList* fields,
                                        double percent, bool subtract) {
    TotalBucket* bucket = Bucket(cell);
    if (bucket == nullptr || fields == nullptr) {
        return;
    }
    for (const auto& node : *fields) {
        if (node != nullptr) {
            merge_field_node(bucket->fields, *node, percent, subtract);
        }
    }
    // From now on PrintTotalBuckets takes this bucket's value from its fields, and a plain amount
    // added as well makes the value invalid.
    bucket->hasFields = true;
}

double TotalInstrClass::GetCarry(short cell) const {
    const TotalBucket* bucket = GetBucket(cell);
    return bucket != nullptr ? bucket->carry : 0;
}

void TotalInstrClass::StoreCarry(short cell, double carry) {
    if (TotalBucket* bucket = Bucket(cell)) {
        bucket->carry = carry;
    }
}

// The list grows on demand, with the cells between left at 0: marking cell 4 first gives five
// entries, of which only the last is set. Widening `cell` before adding 1 keeps 65535 from
// wrapping to 0.
void TotalInstrClass::MarkCellTotal(unsigned short cell) {
    if (m_marks.size() <= cell) {
        m_marks.resize(std::size_t{cell} + 1, 0);
    }
    m_marks[cell] = 1;
}

// Removes the same index from cells, marks and buckets, so that what belonged to cell 2 is found
// at 1 after cell 1 goes. The marks may be shorter than the index and the buckets may not exist
// yet, so each list is checked on its own.
void TotalInstrClass::RemoveCell(int index) {
    erase_line_cell(m_cells, m_record != nullptr ? &m_record->m_totalCells : nullptr, index);
    if (index < 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(index);
    if (at < m_marks.size()) {
        m_marks.erase(m_marks.begin() + index);
    }
    if (m_buckets && at < m_buckets->size()) {
        m_buckets->erase(m_buckets->begin() + index);
    }
}

// Binds the instruction to the current Column instruction if no contribution has done so, then
// borrows that instruction's print line. The line is cleared first, the fonts are set around
// PrintTotalBuckets, and the line is reset at the end for its next user.
void TotalInstrClass::Print(StmtDes* design, const one_stmt_prefix_info* /*info*/,
                            const GeneralPrintInfo* /*job*/, Report* report) {
    if (m_record == nullptr || design == nullptr || report == nullptr) {
        return;
    }
    ColumnInstrClass* current = design->GetCurrentColumn();
    if (m_column != nullptr && m_column != current) {
        // It belongs to another Column instruction's columns.
        return;
    }
    if (m_column == nullptr) {
        m_column = current;
    }
    if (m_column == nullptr) {
        report->PrintText("Total Instruction -- Columns undefined", 0, 6000, 1);
        return;
    }
    if (!m_buckets) {
        // Missing buckets mean that no link has brought anything here. A conditional total is then
        // left out, while any other prints from fresh buckets at zero.
        if (m_record->GetConditionalPrintFlag() != 0) {
            return;
        }
        CreateBuckets();
    }
    m_column->ClearPrintLine(design->GetZeroPrintString(), design);
    // Scaling has to come before the total font is read below and before PrintTotalBuckets reads
    // the offset, or the old sizes would be used.
    if (report->GetScale()) {
        Scale(report);
    }
    const short totalFont = m_record->GetTotalFontNum();
    const bool characteristics = !m_record->m_characteristics.IsNormal();
    // An explicit total font takes precedence over the font characteristics. The same two tests
    // choose the matching reset after printing, so both values are read once and kept.
    if (totalFont != 0) {
        m_column->SetFont(totalFont);
    } else if (characteristics) {
        m_column->SetFontChars(&m_record->m_characteristics);
    }
    PrintTotalBuckets(design, report);
    if (totalFont != 0) {
        m_column->ResetFont();
    } else if (characteristics) {
        m_column->ResetFontChars();
    }
    m_column->ResetPrintLine();
}

void TotalInstrClass::Scale(Report* report) {
    // The record itself changes: a Total instruction prints once per statement, on a design read for
    // that statement.
    const float factor = report->GetScaleFactor();
    if (m_record->GetTotalFont() != nullptr) {
        m_record->SetTotalFont(report->ScaleFont(m_record->GetTotalFontNum()));
    }
    // A title's font is scaled only when there is a title to print, whereas the positions below
    // are scaled in every case.
    if (!m_record->GetTitle().empty() && m_record->GetTitleFont() != nullptr) {
        m_record->SetTitleFont(report->ScaleFont(m_record->GetTitleFontNum()));
    }
    if (!m_record->GetTitle2().empty() && m_record->GetTitle2Font() != nullptr) {
        m_record->SetTitle2Font(report->ScaleFont(m_record->GetTitle2FontNum()));
    }
    // The cast cuts off the fraction: 333 at a factor of 0.75 gives 249.75 and is stored as 249.
    auto scaled = [factor](unsigned short value) {
        return static_cast<unsigned short>(static_cast<float>(value) * factor);
    };
    m_record->SetTitleStartingPos(scaled(m_record->GetTitleStartingPos()));
    m_record->SetIndent2(scaled(m_record->GetIndent2()));
    m_record->SetTotalOffset(scaled(m_record->GetTotalOffset()));
}

void TotalInstrClass::AddAmountToTotals(double amount, short decimals, bool valid, StmtDes* design,
                                        short column, const ExprNode* expression,
                                        const FieldNodeList* fields) {
    // A column without a cell of its own has no cell links, so only the links of the whole
    // instruction apply to it.
    const TotalLinkList* cellLinks = column >= 0 && static_cast<std::size_t>(column) < m_cells.size()
                                         ? &m_cells[static_cast<std::size_t>(column)]->GetLinks()
                                         : nullptr;
    add_amount_to_totals(amount, decimals, valid, design, column, false, &m_links, cellLinks, expression,
                         fields);
}

// Finds how far the line above is shifted, so that the rule can sit under the amounts it closes
// off. A Total above gives its own offset and an Amount line gives 0. Other kinds of line are
// passed over, and 0 is the answer if neither is found.
short TotalInstrClass::OffsetUnderline(const StmtDes* design) const {
    if (m_record->GetTotalOffset() == 0) {
        return 0;
    }
    // The nearest Amount or Total line above; the body's first line is never looked at.
    for (long i = long{design->GetCurrentInstruction()} - 1; i > 0; --i) {
        const unsigned short kind = body_kind_at(design, i);
        if (kind == AmountInstrType) {
            return 0;
        }
        if (kind == TotalInstrType) {
            const auto* above = dynamic_cast<const TotalInstrClass*>(instruction_at(design, i));
            return above != nullptr && above->m_record != nullptr
                       ? clamp_short(above->m_record->GetTotalOffset())
                       : static_cast<short>(0);
        }
    }
    return 0;
}

// Prints a row that holds only rules, using the columns' own print fields with empty text. With an
// offset of 100, a column that starts at 2000 gets its rule at 2100. The fields serve the total
// line right afterwards, so their positions have to be restored.
void TotalInstrClass::UnderlineEachColumn(Report* report, StmtDes* design, short offset) {
    platform::print::PrintLinePtr line = platform::print::makeLine();
    // It shares the row of the total line printed next.
    xpf_pl_set_line_adv(line.get(), 0);
    const std::string zero = design->GetZeroPrintString();
    for (const auto& column : m_column->GetColumns()) {
        const IOColumnDefClass* record = column->GetRecord();
        _field_desc* field = column->GetPrintField();
        if (record == nullptr || field == nullptr || !record->IsNumericColumn()) {
            continue;
        }
        column->ClearPrintField(zero, design);
        // A rule at the top of the row, so it lands above the total's amounts whichever line shares
        // the row.
        xpf_fd_set_border(field, kBorderTop);
        xpf_fd_set_text(field, "");
        if (offset != 0) {
            xpf_fd_set_pos(field, clamp_short(long{record->GetStartingPos()} + offset));
        }
        xpf_pl_insert_field(line.get(), field);
    }
    report->PrintLine(line.get());
    line.reset();
    // Puts the borrowed fields back to the columns' stored starting positions; otherwise the shift
    // meant for the rule would stay on them.
    if (offset != 0) {
        for (const auto& column : m_column->GetColumns()) {
            if (column->GetRecord() != nullptr && column->GetPrintField() != nullptr) {
                xpf_fd_set_pos(column->GetPrintField(), clamp_short(column->GetRecord()->GetStartingPos()));
            }
        }
    }
}

// Turns every bucket into a printed amount, and before showing it passes the bucket's content on
// to this total's own links. The underlines are settled first, because a separate row of rules has
// to be printed ahead of the total line.
void TotalInstrClass::PrintTotalBuckets(StmtDes* design, Report* report) {
    const short offset = clamp_short(m_record->GetTotalOffset());
    const bool before = m_record->GetBeforeUnderlineFlag() == IOTotalInstrClass::SingleUnderlineBeforeTotal;
    const short after = m_record->GetAfterUnderlineFlag();
    short above = 0;
    // A shifted total may need its rule where the line above stands. With offset 100 below an
    // Amount line, `above` is 0 and the rules print separately at 0. Below a Total that is also
    // shifted by 100, no separate row is needed.
    if (before && offset != 0) {
        above = OffsetUnderline(design);
        if (above != offset) {
            UnderlineEachColumn(report, design, above);
        }
    }
    const short afterBorder = after == IOTotalInstrClass::SingleUnderlineAfterTotal   ? kBorderBelow
                              : after == IOTotalInstrClass::DoubleUnderlineAfterTotal ? kBorderDoubleBelow
                                                                                      : 0;
    short border = afterBorder;
    // The rule becomes the top border of the total's own fields when both lines stand at the same
    // place: either this total is not shifted, or the line above has the same shift.
    if (before && (offset == 0 || (above != 0 && above == offset))) {
        border = static_cast<short>(border | kBorderTop);
    }
    const StmtOpts& options = design_options(design);
    const auto round = static_cast<short>(options.GetRoundToNearestOpt());
    const bool addThenRound = options.GetRoundingMethodOpt() == kAddThenRound;
    for (std::size_t i = 0; m_buckets && i < m_buckets->size(); ++i) {
        TotalBucket* bucket = (*m_buckets)[i].get();
        // An empty entry stands for a column that is not numeric; it is skipped without disturbing
        // the numbering of the cells.
        if (bucket == nullptr || bucket->column == nullptr || bucket->column->GetRecord() == nullptr) {
            continue;
        }
        ColumnDefClass& column = *bucket->column;
        const IOColumnDefClass& record = *column.GetRecord();
        const bool currency = record.GetColumnType() == ColumnCurrency;
        const short decimals = column.GetDecimalPlaces(design);
        const auto cell = static_cast<short>(i);
        double value = 0;
        bool valid = true;
        if (!bucket->hasFields) {
            // The links receive the sum before the rounding below, so that rounding affects only
            // the value shown here.
            AddAmountToTotals(bucket->amount, decimals, bucket->valid, design, cell, nullptr, nullptr);
            value = bucket->amount;
            valid = bucket->valid;
            // A plain sum is rounded here only under the add-then-round method. A value worked out
            // from fields is rounded below whatever the method, because it comes into being only
            // here.
            if (round != 0 && addThenRound && currency) {
                value = round_to_place(round, value);
            }
        } else if (bucket->amount != 0) {
            // Plain amounts mixed into a total of field values: no value can be shown.
            AddAmountToTotals(bucket->amount, decimals, false, design, cell, nullptr, nullptr);
            value = bucket->amount;
            valid = false;
        } else {
            ExprNode* tree = column.IsExpressionColumn() ? column.GetExpressionTree() : nullptr;
            AddAmountToTotals(0, decimals, bucket->valid, design, cell, tree, &bucket->fields);
            if (column.IsExpressionColumn()) {
                if (tree != nullptr) {
                    ComputedFieldNodes computed;
                    computed.reserve(bucket->fields.size());
                    for (const auto& node : bucket->fields) {
                        computed.push_back(node.get());
                    }
                    // The tree belongs to the column and is not a copy, so it is reset before it
                    // takes the collected values.
                    tree->ResetValue();
                    tree->TakeComputedValue(computed);
                    value = tree->GetValue(valid);
                }
            } else {
                value = collected_column_value(bucket->fields, record, valid);
            }
            if (round != 0 && currency) {
                value = round_to_place(round, value);
            }
        }
        column.SetAmount(value, valid, design, report, true, ReverseSymbols(), offset);
        if (column.GetPrintField() != nullptr) {
            // The border is set even when it is 0, since UnderlineEachColumn may have left a top
            // border on this same field.
            xpf_fd_set_border(column.GetPrintField(), border);
        }
    }
    _print_line* line = m_column->GetPrintLine();
    // The titles join the amounts on the same line, so they have to be inserted before it is
    // printed.
    InsertTitles(line, report);
    report->PrintLine(line);
    m_column->SetFirstLineAfterTotal();
}

// Each title uses its own font if it has one. Without one, the first title takes the report's font
// as changed by the total's characteristics, and the second takes whatever the first title used.
// If the first title is empty, its font is ignored and the second falls back to the changed report
// font.
void TotalInstrClass::InsertTitles(_print_line* line, Report* report) const {
    short font = m_record->m_characteristics.ModifyFont(report->GetFont());
    const std::string& title = m_record->GetTitle();
    if (!title.empty()) {
        if (m_record->GetTitleFontNum() != 0) {
            font = m_record->GetTitleFontNum();
        }
        const platform::print::FieldDescPtr field = platform::print::makeField(
            title, font, clamp_short(m_record->GetTitleStartingPos()), 0, kFieldLeftAlt, 0);
        xpf_pl_insert_field(line, field.get());
    }
    const std::string& title2 = m_record->GetTitle2();
    if (!title2.empty()) {
        const short font2 = m_record->GetTitle2FontNum() != 0 ? m_record->GetTitle2FontNum() : font;
        const platform::print::FieldDescPtr field = platform::print::makeField(
            title2, font2, clamp_short(m_record->GetIndent2()), 0, kFieldLeftAlt, 0);
        xpf_pl_insert_field(line, field.get());
    }
}

void TotalInstrClass::PrintData(Report* report, const StmtDes* /*design*/, const GlmDataFile* /*glm*/,
                                unsigned short lineNumber) {
    if (report == nullptr) {
        return;
    }
    print_instruction_title(listing_line_number(lineNumber) + "Total Instruction", 0, report);
    // Without a record only the heading is listed, with no closing line.
    if (m_record == nullptr) {
        return;
    }
    const IOTotalInstrClass& r = *m_record;
    if (r.GetTotalFont() != nullptr) {
        print_font_value(r.GetTotalFontNum(), kListingIndent, report, "Total font =");
    }
    print_font_characteristic(r.m_characteristics, kListingIndent, report);
    if (r.GetTitle().empty()) {
        print_text_only_line("No title", kListingIndent, report);
    } else {
        print_text_only_line("Title =", kListingIndent, report);
        print_text_only_line(r.GetTitle(), kListingValueIndent, report);
        print_measurement_value("Title indent =", r.GetTitleStartingPos(), kListingIndent, report);
        if (r.GetTitleFont() != nullptr) {
            print_font_value(r.GetTitleFontNum(), kListingIndent, report, "Title font =");
        }
    }
    std::string text;
    r.TranslateBeforeUnderlineFlag(text);
    print_text_value("Underline before total =", text, kListingIndent, report);
    text.clear();
    r.TranslateAfterUnderlineFlag(text);
    print_text_value("Underline after total =", text, kListingIndent, report);
    print_bool_value("Conditionally print total?",
                     static_cast<short>(r.GetConditionalPrintFlag() != 0 ? 1 : 0), kListingIndent, report);
    print_measurement_value("Total offset =", r.GetTotalOffset(), kListingIndent, report);
    print_bool_value("Reverse print symbol?", static_cast<short>(ReverseSymbols() ? 1 : 0), kListingIndent,
                     report);
    if (!r.GetTitle2().empty()) {
        print_text_only_line("Title 2 =", kListingIndent, report);
        print_text_only_line(r.GetTitle2(), kListingValueIndent, report);
        print_measurement_value("Title indent 2 =", r.GetIndent2(), kListingIndent, report);
        if (r.GetTitle2Font() != nullptr) {
            print_font_value(r.GetTitle2FontNum(), kListingIndent, report, "Title font 2 = ");
        }
    }
    // The heading is printed only if the instruction or at least one of its cells has a link, so a
    // total that feeds nothing gets no empty section.
    const bool anyLinks =
        !m_links.empty() || std::any_of(m_cells.begin(), m_cells.end(),
                                        [](const auto& cell) { return !cell->GetLinks().empty(); });
    if (anyLinks) {
        print_text_only_line("Totaling Information", kListingIndent, report);
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            // Cells are numbered from 1 in the listing. The links of the whole instruction pass
            // cell number 0 below, which is not printed because they are not cell-based.
            m_cells[i]->PrintData(report, clamp_short(static_cast<long>(i) + 1));
        }
        for (const auto& link : m_links) {
            link->PrintData(kListingValueIndent, report, false, 0);
        }
    }
    report->PrintText("End of Total Instruction", 0, 6000, 1);
}
