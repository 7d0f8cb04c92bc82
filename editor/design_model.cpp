/*
 * Converts the body records of a design into editable lines and puts the lines' records back into
 * lists for writing. The reading constructor works in two passes, since a contribution names a
 * total further down, whose line must exist before it can be linked. From then on the lines own
 * their records while the body list still holds the same pointers, so both the refill and the
 * destructor first empty that list without deleting. FlushToStmtDes renumbers the lines and
 * rebuilds the body; FlushInto then repeats the result in another list.
 */
#include "editor/design_model.h"

#include "editor/amount_instr.h"
#include "editor/blank_instr.h"
#include "editor/column_instr.h"
#include "editor/image_instr.h"
#include "editor/instr.h"
#include "editor/page_instr.h"
#include "editor/text_instr.h"
#include "editor/total_instr.h"
#include "model/io_total_id_class.h"

namespace {

// The last column line of `built`; none when there is none.
ColumnInstr* last_column(const DesignModel::Lines& built) {
    for (auto it = built.rbegin(); it != built.rend(); ++it) {
        if (auto* column = dynamic_cast<ColumnInstr*>(it->get())) {
            return column;
        }
    }
    return nullptr;
}

// Gives 0 for a line that is neither an amount nor a total, so LinkCellContributions turns away
// every cell of such a line.
int slot_count(const Instr* line) {
    if (const auto* amount = dynamic_cast<const AmountInstr*>(line)) {
        return amount->SlotCount();
    }
    if (const auto* total = dynamic_cast<const TotalInstr*>(line)) {
        return total->SlotCount();
    }
    return 0;
}

// The total that a stored id of the line at `at` names: a total line below it, none otherwise.
TotalInstr* named_total(const IOTotalIDClass& id, std::size_t at, const std::vector<Instr*>& index) {
    // For a contributor at 4 in an index of 7 entries, ids 0 to 4 and 7 upwards give none, while 5
    // and 6 are looked up. The cast then gives null for an empty entry or a line that is no total.
    const std::size_t target = id.GetTotalInstructionID();
    if (target <= at || target >= index.size()) {
        return nullptr;
    }
    return dynamic_cast<TotalInstr*>(index[target]);
}

} // namespace

DesignModel::DesignModel(DesignWindow* owner) : m_owner(owner), m_design(std::make_unique<IOStmtDes>()) {}

DesignModel::DesignModel(std::unique_ptr<IOStmtDes> read, DesignWindow* owner)
    : m_owner(owner), m_design(std::move(read)) {
    IOStmtDes::InstrList& body = m_design->m_body;
    // Indexed by record position, not line position, because the stored ids count records. With a
    // column, a record without a line, an amount and a total, m_lines has three entries, but id 3
    // still finds the total.
    std::vector<Instr*> index(body.size(), nullptr);
    for (std::size_t i = 0; i < body.size(); ++i) {
        std::unique_ptr<Instr> line = CreateInstr(body[i].get(), m_lines);
        if (!line) {
            // The body list holds this pointer too, so from here on it may only be emptied without
            // deleting.
            m_unlined.emplace_back(body[i].get());
            continue;
        }
        index[i] = line.get();
        m_lines.push_back(std::move(line));
    }
    for (std::size_t i = 0; i < index.size(); ++i) {
        if (auto* amount = dynamic_cast<AmountInstr*>(index[i])) {
            IOAmountInstrClass& record = *amount->Record();
            LinkWholeContributions(record.m_totalIDs, amount, i, index);
            for (std::size_t j = 0; j < record.m_amountCells.size(); ++j) {
                LinkCellContributions(record.m_amountCells[j]->m_totalIDs, amount, static_cast<int>(j), i,
                                      index);
            }
        } else if (auto* total = dynamic_cast<TotalInstr*>(index[i])) {
            IOTotalInstrClass& record = *total->Record();
            LinkWholeContributions(record.m_totalIDs, total, i, index);
            for (std::size_t j = 0; j < record.m_totalCells.size(); ++j) {
                LinkCellContributions(record.m_totalCells[j]->m_totalIDs, total, static_cast<int>(j), i,
                                      index);
            }
        }
    }
}

DesignModel::~DesignModel() {
    // Must come first: the records still in the body list belong to m_lines or m_unlined, and
    // would be deleted a second time with the design record.
    empty_without_deleting(m_design->m_body);
    m_lines.clear();
    m_unlined.clear();
    m_design.reset();
}

std::unique_ptr<Instr> DesignModel::CreateInstr(IOInstrClass* record, const Lines& built) {
    std::unique_ptr<Instr> line;
    if (auto* amountRecord = dynamic_cast<IOAmountInstrClass*>(record)) {
        auto amount = std::make_unique<AmountInstr>();
        amount->SetColumnInstr(last_column(built));
        amount->TakeCells(*amountRecord);
        line = std::move(amount);
    } else if (dynamic_cast<IOColumnInstrClass*>(record) != nullptr) {
        line = std::make_unique<ColumnInstr>();
    } else if (dynamic_cast<IOPageBreakClass*>(record) != nullptr) {
        line = std::make_unique<PageInstr>();
    } else if (auto* textRecord = dynamic_cast<IOTextInstrClass*>(record)) {
        auto text = std::make_unique<TextInstr>();
        text->LoadElements(*textRecord);
        line = std::move(text);
    } else if (auto* totalRecord = dynamic_cast<IOTotalInstrClass*>(record)) {
        auto total = std::make_unique<TotalInstr>();
        total->SetColumnInstr(last_column(built));
        total->TakeCells(*totalRecord);
        line = std::move(total);
    } else if (dynamic_cast<IOBlankInstrClass*>(record) != nullptr) {
        line = std::make_unique<BlankInstr>();
    } else if (dynamic_cast<IOImageInstrClass*>(record) != nullptr) {
        line = std::make_unique<ImageInstr>();
    } else {
        return nullptr;
    }
    // Ownership passes only here, after the cells and elements were read through the raw pointer.
    // The caller's list keeps its pointer and must later let go of it without deleting.
    line->SetIOInstr(std::unique_ptr<IOInstrClass>(record));
    return line;
}

void DesignModel::LinkWholeContributions(const std::vector<std::unique_ptr<IOTotalIDClass>>& ids,
                                         Instr* contributor, std::size_t at,
                                         const std::vector<Instr*>& index) {
    for (const std::unique_ptr<IOTotalIDClass>& id : ids) {
        if (TotalInstr* total = named_total(*id, at, index)) {
            // The link's second value is true for adding, the reverse of the stored subtract flag.
            total->AddLineLink({contributor, id->GetSubtractFromTotalFlag() == 0, id->GetPercent()});
        }
    }
}

void DesignModel::LinkCellContributions(const std::vector<std::unique_ptr<IOTotalIDClass>>& ids,
                                        Instr* contributor, int cell, std::size_t at,
                                        const std::vector<Instr*>& index) {
    if (cell >= slot_count(contributor)) {
        return;
    }
    for (const std::unique_ptr<IOTotalIDClass>& id : ids) {
        TotalInstr* total = named_total(*id, at, index);
        if (total && id->GetTotalCellID() < total->SlotCount()) {
            total->AddCellLink({contributor, static_cast<std::int16_t>(cell),
                                id->GetSubtractFromTotalFlag() == 0, id->GetPercent()},
                               id->GetTotalCellID());
        }
    }
}

void DesignModel::LoadHeaderFooter(const IOStmtDes::InstrList& list) {
    for (const std::unique_ptr<IOInstrClass>& record : list) {
        // Each line is appended before the next is made, so an amount or total can bind a column
        // line from earlier in the same list. Stored contributions are not linked here.
        if (std::unique_ptr<Instr> line = CreateInstr(record.get(), m_lines)) {
            m_lines.push_back(std::move(line));
        }
    }
}

void DesignModel::FlushToStmtDes() {
    IOStmtDes::InstrList& body = m_design->m_body;
    // Before m_unlined is cleared, or the body list would be left with pointers to deleted
    // records.
    empty_without_deleting(body);
    // Records no line holds are not written once the lines are.
    m_unlined.clear();
    // Counts lines, not the records as read: if five records gave three lines, these are now 0 to
    // 2, matching their new places in the body.
    std::uint16_t number = 0;
    for (const std::unique_ptr<Instr>& line : m_lines) {
        line->SetNumber(number++);
    }
    for (const std::unique_ptr<Instr>& line : m_lines) {
        if (IOInstrClass* record = line->GetIOInstr()) {
            body.emplace_back(record);
        }
    }
}

void DesignModel::FlushInto(IOStmtDes::InstrList& list) {
    FlushToStmtDes();
    // Afterwards the lines, the body list and this list all hold the same records, and only the
    // lines own them.
    empty_without_deleting(list);
    for (const std::unique_ptr<IOInstrClass>& record : m_design->m_body) {
        list.emplace_back(record.get());
    }
}
