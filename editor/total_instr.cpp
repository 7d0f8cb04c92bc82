#include "editor/total_instr.h"

#include <algorithm>

#include "editor/amount_instr.h"
#include "editor/column_instr.h"
#include "editor/design_window.h"
#include "editor/record_cast.h"

namespace {

// The list of totals that `contributor` feeds as a whole line; none for a line of another kind.
std::vector<std::unique_ptr<IOTotalIDClass>>* whole_line_ids(Instr* contributor) {
    if (auto* amount = dynamic_cast<AmountInstr*>(contributor)) {
        return amount->Record() ? &amount->Record()->m_totalIDs : nullptr;
    }
    if (auto* total = dynamic_cast<TotalInstr*>(contributor)) {
        return total->Record() ? &total->Record()->m_totalIDs : nullptr;
    }
    return nullptr;
}

// The list of totals that cell `cell` of `contributor` feeds; none for a cell it lacks.
std::vector<std::unique_ptr<IOTotalIDClass>>* cell_ids(Instr* contributor, int cell) {
    if (auto* amount = dynamic_cast<AmountInstr*>(contributor)) {
        IOAmountCellClass* slotCell = amount->SlotCell(cell);
        return slotCell ? &slotCell->m_totalIDs : nullptr;
    }
    if (auto* total = dynamic_cast<TotalInstr*>(contributor)) {
        IOTotalCellClass* slotCell = total->SlotCell(cell);
        return slotCell ? &slotCell->m_totalIDs : nullptr;
    }
    return nullptr;
}

const ColumnInstr* governing_column(const Instr* line) {
    if (const auto* amount = dynamic_cast<const AmountInstr*>(line)) {
        return amount->GoverningColumn();
    }
    if (const auto* total = dynamic_cast<const TotalInstr*>(line)) {
        return total->GoverningColumn();
    }
    return nullptr;
}

} // namespace

TotalInstr::TotalInstr() = default;

TotalInstr::TotalInstr(const TotalInstr& other)
    : Instr(other), m_column(other.m_column), m_lineLinks(other.m_lineLinks),
      m_record(other.m_record ? std::make_unique<IOTotalInstrClass>(*other.m_record) : nullptr) {
    m_slots.CopyFrom(other.m_slots, RecordCells());
}

TotalInstr::~TotalInstr() {
    m_slots.Release(RecordCells());
}

void TotalInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    m_slots.Release(RecordCells());
    m_record = record_of_class<IOTotalInstrClass>(std::move(record));
    m_slots.Adopt(RecordCells());
}

IOInstrClass* TotalInstr::DetachIOInstr() {
    m_slots.Detach(RecordCells());
    return m_record.release();
}

void TotalInstr::SetNumber(std::uint16_t number) {
    Instr::SetNumber(number);
    if (m_record) {
        m_record->m_totalIDs.clear();
    }
    for (const std::unique_ptr<TotalCellSlot>& slot : m_slots.Slots()) {
        slot->Cell()->m_totalIDs.clear();
    }
    for (const TotalLineLink& link : m_lineLinks) {
        if (auto* ids = whole_line_ids(link.contributor)) {
            ids->push_back(std::make_unique<IOTotalIDClass>(number, 0, link.add ? 0 : 1, link.percent));
        }
    }
    m_slots.Renumber(RecordCells());
    for (int j = 0; j < SlotCount(); ++j) {
        for (const TotalCellLink& link : m_slots.At(j).m_links) {
            if (auto* ids = cell_ids(link.contributor, link.contributorCell)) {
                ids->push_back(std::make_unique<IOTotalIDClass>(number, static_cast<unsigned short>(j),
                                                                link.add ? 0 : 1, link.percent));
            }
        }
    }
}

int TotalInstr::LastCellIndex() const {
    return m_column ? m_column->ColumnCount() - 1 : 0;
}

int TotalInstr::CellX(int cell) const {
    const IOColumnDefClass* column = m_column ? m_column->Column(cell) : nullptr;
    if (!column) {
        return 0;
    }
    return (m_record ? m_record->GetTotalOffset() : 0) + column->GetStartingPos();
}

void TotalInstr::SetColumnInstr(ColumnInstr* column) {
    if (column == m_column) {
        return;
    }
    m_column = column;
    RebuildCells();
}

void TotalInstr::RebuildCells() {
    m_slots.Follow(m_column, RecordCells());
}

void TotalInstr::AddCell(const IOColumnDefClass* /*column*/) {
    m_slots.Add(RecordCells());
}

void TotalInstr::InsertCell(int index, const IOColumnDefClass* /*column*/) {
    m_slots.Insert(index, RecordCells());
}

void TotalInstr::RemoveCell(int index) {
    m_slots.Remove(index, RecordCells());
}

void TotalInstr::TakeCells(IOTotalInstrClass& record) {
    m_slots.Take(record.m_totalCells, RecordCells());
}

const std::vector<TotalCellLink>& TotalInstr::CellLinks(int cell) const {
    static const std::vector<TotalCellLink> none;
    if (cell < 0 || cell >= SlotCount()) {
        return none;
    }
    return m_slots.At(cell).m_links;
}

void TotalInstr::AddLineLink(const TotalLineLink& link) {
    m_lineLinks.push_back(link);
}

void TotalInstr::AddCellLink(const TotalCellLink& link, int totalCell) {
    if (totalCell < 0 || totalCell >= SlotCount()) {
        return;
    }
    m_slots.At(totalCell).m_links.push_back(link);
}

bool TotalInstr::IsLineContributor(const Instr* instr, bool& add, double& percent) const {
    for (const TotalLineLink& link : m_lineLinks) {
        if (link.contributor == instr) {
            add = link.add;
            percent = link.percent;
            return true;
        }
    }
    return false;
}

bool TotalInstr::IsCellContributor(const Instr* contributor, int contributorCell, int totalCell, bool& add,
                                   double& percent) const {
    for (const TotalCellLink& link : CellLinks(totalCell)) {
        if (link.contributor == contributor && link.contributorCell == contributorCell) {
            add = link.add;
            percent = link.percent;
            return true;
        }
    }
    return false;
}

bool TotalInstr::CellHasLinks(int totalCell) const {
    return m_column != nullptr && !CellLinks(totalCell).empty();
}

void TotalInstr::RemoveContributor(const Instr* instr) {
    std::erase_if(m_lineLinks, [&](const TotalLineLink& link) { return link.contributor == instr; });
    for (const std::unique_ptr<TotalCellSlot>& slot : m_slots.Slots()) {
        std::erase_if(slot->m_links, [&](const TotalCellLink& link) { return link.contributor == instr; });
    }
}

void TotalInstr::ShiftCellLinks(const ColumnInstr* column, int index, bool inserted) {
    for (const std::unique_ptr<TotalCellSlot>& slot : m_slots.Slots()) {
        std::vector<TotalCellLink>& links = slot->m_links;
        for (auto it = links.begin(); it != links.end();) {
            if (governing_column(it->contributor) != column || it->contributorCell < index) {
                ++it;
            } else if (inserted) {
                ++it->contributorCell;
                ++it;
            } else if (it->contributorCell == index) {
                it = links.erase(it);
            } else {
                --it->contributorCell;
                ++it;
            }
        }
    }
}

void TotalInstr::RemapContributors(const std::vector<Instr*>& oldLines, const std::vector<Instr*>& newLines) {
    // The new line at the old one's position; none when it is not found.
    auto remap = [&](Instr*& contributor) {
        const auto found = std::find(oldLines.begin(), oldLines.end(), contributor);
        const auto at = static_cast<std::size_t>(found - oldLines.begin());
        contributor = found != oldLines.end() && at < newLines.size() ? newLines[at] : nullptr;
        return contributor == nullptr;
    };
    std::erase_if(m_lineLinks, [&](TotalLineLink& link) { return remap(link.contributor); });
    for (const std::unique_ptr<TotalCellSlot>& slot : m_slots.Slots()) {
        std::erase_if(slot->m_links, [&](TotalCellLink& link) { return remap(link.contributor); });
    }
}

void TotalInstr::SetColumnInstr(DesignWindow& window, DesignModel::Lines::iterator line) {
    SetColumnInstr(window.FindGoverningColumn(line));
}

void TotalInstr::SetColumnInstr(DesignWindow& window) {
    SetColumnInstr(window.FindGoverningColumnOfCurrent());
}

void TotalInstr::RedrawContributors(DesignWindow& window) {
    for (const TotalLineLink& link : m_lineLinks) {
        if (link.contributor != nullptr) {
            link.contributor->Redraw(window);
        }
    }
}
