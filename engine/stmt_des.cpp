/*
 * Holds a statement in two parallel lists, the stored body records of the design and the print
 * objects made from them, and answers questions that need both. Index i means the same instruction
 * in either list, so the kind of a print object is read from the record at its position. The walks
 * for headings, reversed symbols and deleted columns start from the current instruction and stop
 * at a Column instruction, which opens a new set of columns. Group options are written into the
 * design itself, and the two mask texts cached from it are dropped whenever it changes here.
 */
#include "engine/stmt_des.h"

#include <array>
#include <cstdint>

#include "engine/instr_kind_seams.h"
#include "engine/total_instr_class.h"
#include "model/io_amount_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/io_total_instr_class.h"
#include "model/stmt_grp.h"

namespace {

// Kind codes of the stored instruction records.
constexpr unsigned short kAmountKind = 1;
constexpr unsigned short kColumnKind = 3;
constexpr unsigned short kTotalKind = 6;

} // namespace

StmtDes::StmtDes() = default;

StmtDes::~StmtDes() {
    // The print objects refer to the design's records: they go first.
    m_instructions.clear();
    m_design.reset();
}

// Takes ownership and appends without checking the kind, so callers must append in body order; one
// object too many or too few shifts every later position against its record.
void StmtDes::AppendInstruction(std::unique_ptr<InstrClass> instr) {
    m_instructions.push_back(std::move(instr));
}

void StmtDes::AppendInstruction(ProcessObjectPtr instr) {
    if (instr == nullptr) {
        // Positions must stay those of the body records, which the walks below read the kinds of.
        m_instructions.push_back(std::make_unique<InstrClass>());
        return;
    }
    // Every print object derives from InstrClass, whose destructor is virtual.
    m_instructions.push_back(std::unique_ptr<InstrClass>(instr.release()));
}

// Only the design and the cached mask texts are replaced; the print objects already appended stay,
// so they must match the new body.
void StmtDes::SetDesign(std::unique_ptr<IOStmtDes> design) {
    m_design = std::move(design);
    m_abnormalMaskPrefix.reset();
    m_abnormalMaskSuffix.reset();
}

// Without a group, both the design and restartPageNumbers keep their values. With a group but no
// design, restartPageNumbers is still set from the group.
void StmtDes::OverrideOptions(const StmtGrp* group, bool& restartPageNumbers) {
    if (group == nullptr) {
        return;
    }
    if (m_design != nullptr) {
        // The overrides change the owned design record, so every later getter sees the group's
        // values; nothing here keeps the earlier ones for restoring.
        IOStmtDes& d = *m_design;
        const StmtGrp& g = *group;
        // Each option the group overrides replaces the design's; landscape and shrink to fit always
        // stay the design's own.
        if (g.GetAbnormalSignMaskOverride()) {
            d.SetAbnormalSignMask(g.GetAbnormalSignMask());
        }
        if (g.GetDateFormatOverride()) {
            d.SetDateFormat(g.GetDateFormatA());
        }
        if (g.GetPrintFooterOn1stPgOverride()) {
            d.SetPrintFooterOn1stPg(g.GetPrintFooterOn1stPg());
        }
        if (g.GetPrintHeaderOn1stPgOverride()) {
            d.SetPrintHeaderOn1stPg(g.GetPrintHeaderOn1stPg());
        }
        if (g.GetPrintPageNumOn1stPgOverride()) {
            d.SetPrintPageNumOn1stPg(g.GetPrintPageNumOn1stPg());
        }
        if (g.GetRepeatColHdgsOverride()) {
            d.SetRepeatColHdgs(g.GetRepeatColHdgs());
        }
        if (g.GetRoundToNearestOverride()) {
            d.SetRoundToNearestOpt(g.GetRoundToNearestOpt());
        }
        if (g.GetRoundingMethodOverride()) {
            d.SetRoundingMethodOpt(g.GetRoundingMethodOpt());
        }
        if (g.GetTruncZerosOverride()) {
            d.SetTruncZerosAfterRound(g.GetTruncZerosAfterRound());
        }
        if (g.GetCurrencySymbolOverride()) {
            d.SetCurrencySymbol(g.GetCurrencySymbol());
        }
        if (g.GetCurrencySymbolPosOverride()) {
            d.SetCurrencySymbolPos(g.GetCurrencySymbolPos());
        }
        if (g.GetRatioSymbolOverride()) {
            d.SetRatioSymbol(g.GetRatioSymbol());
        }
        if (g.GetRatioDecPlacesOverride()) {
            d.SetRatioDecPlaces(g.GetRatioDecPlaces());
        }
        if (g.GetPercentSymbolOverride()) {
            d.SetPercentSymbol(g.GetPercentSymbol());
        }
        if (g.GetPercentDecPlacesOverride()) {
            d.SetPercentDecPlaces(g.GetPercentDecPlaces());
        }
        if (g.GetUnitsDecPlacesOverride()) {
            d.SetUnitsDecPlaces(g.GetUnitsDecPlaces());
        }
        if (g.GetPrintThousandsSepOverride()) {
            d.SetPrintThousandsSeparator(g.GetPrintThousandsSeparator());
        }
        if (g.GetThousandsSeparatorOverride()) {
            d.SetThousandsSeparator(g.GetThousandsSeparator());
        }
        if (g.GetDecimalCharOverride()) {
            d.SetDecimalChar(g.GetDecimalChar());
        }
        if (g.GetZeroPrintOverride()) {
            d.SetZeroPrintString(g.GetZeroPrintString());
        }
        // The mask texts follow the (possibly overridden) mask.
        m_abnormalMaskPrefix.reset();
        m_abnormalMaskSuffix.reset();
    }
    restartPageNumbers = group->GetRestartPageNums() != 0;
}

bool StmtDes::IsEntityComparisonStmt() const {
    return m_design != nullptr && m_design->GetEntityCompStmtFlag() != 0;
}

std::string StmtDes::GetZeroPrintString() const {
    return m_design == nullptr ? std::string() : m_design->GetZeroPrintString();
}

// The mask is split at its last '#' on first use: "(#)" gives "(" here and ")" as the suffix,
// while "##-" gives "#" and "-". The returned reference holds until SetDesign or OverrideOptions
// resets the cache.
const std::string& StmtDes::GetAbnormalMaskPrefix() {
    if (!m_abnormalMaskPrefix) {
        const std::string mask = m_design == nullptr ? std::string() : m_design->GetAbnormalSignMask();
        const std::size_t hash = mask.find_last_of('#');
        // A mask without '#' puts its whole text after the amount and none before it.
        m_abnormalMaskPrefix = hash == std::string::npos ? std::string() : mask.substr(0, hash);
    }
    return *m_abnormalMaskPrefix;
}

const std::string& StmtDes::GetAbnormalMaskSuffix() {
    if (!m_abnormalMaskSuffix) {
        const std::string mask = m_design == nullptr ? std::string() : m_design->GetAbnormalSignMask();
        const std::size_t hash = mask.find_last_of('#');
        m_abnormalMaskSuffix = hash == std::string::npos ? mask : mask.substr(hash + 1);
    }
    return *m_abnormalMaskSuffix;
}

// Compares the whole text, so "0.00" matches but "0.000", " 0" and an empty text do not.
bool StmtDes::ZeroOptionNeedsSymbol() const {
    static const std::array<const char*, 5> kNumericZeros = {"0", "0.00", ".00", "0,00", ",00"};
    const std::string zero = GetZeroPrintString();
    for (const char* candidate : kNumericZeros) {
        if (zero == candidate) {
            return true;
        }
    }
    return false;
}

// Returns 0 when there is no design, no record at the index or a null record. That equals none of
// the kind codes above, so the walks simply pass over such a position.
unsigned short StmtDes::BodyKindAt(std::size_t index) const {
    // Each print object was made from the body record at the same position.
    if (m_design == nullptr || index >= m_design->m_body.size() || m_design->m_body[index] == nullptr) {
        return 0;
    }
    return m_design->m_body[index]->InstrType();
}

// The walk includes the current instruction, and the first Column, amount or total decides. With
// current 4 and kinds amount at 4 and Column at 5 the answer is true; with Column at 4 it is
// false. Other kinds are passed over, and running off the end gives false.
bool StmtDes::NeedRepeatColHdgs() const {
    for (std::size_t i = m_currentInstruction < 0 ? 0 : static_cast<std::size_t>(m_currentInstruction);
         i < m_instructions.size(); ++i) {
        const unsigned short kind = BodyKindAt(i);
        if (kind == kColumnKind) {
            return false;
        }
        if (kind == kAmountKind || kind == kTotalKind) {
            return true;
        }
    }
    return false;
}

bool StmtDes::ReverseSymbolsUnderCurrent() const {
    // Unlike NeedRepeatColHdgs, this starts after the current instruction, so a current Column
    // does not end its own search. With current 4 the walk begins at 5; with a negative current it
    // begins at 0.
    for (std::size_t i = static_cast<std::size_t>(m_currentInstruction < 0 ? 0 : m_currentInstruction + 1);
         i < m_instructions.size(); ++i) {
        if (BodyKindAt(i) == kColumnKind) {
            return false;
        }
        const auto* total = dynamic_cast<const TotalInstrClass*>(m_instructions[i].get());
        if (total != nullptr && total->ReverseSymbols()) {
            return true;
        }
    }
    return false;
}

void StmtDes::FixCellsAfterColumnDelete(int column) {
    // The column is narrowed to short further down, so values that would not fit are refused
    // before anything is changed.
    if (column < 0 || column > INT16_MAX) {
        return;
    }
    for (std::size_t i = static_cast<std::size_t>(m_currentInstruction < 0 ? 0 : m_currentInstruction + 1);
         i < m_instructions.size(); ++i) {
        const unsigned short kind = BodyKindAt(i);
        // Rows from the next Column on belong to other columns, so their cells and links must stay
        // as they are.
        if (kind == kColumnKind) {
            break;
        }
        if (kind == kAmountKind) {
            amount_instr_remove_cell(*m_instructions[i], *this, column);
        } else if (auto* total = dynamic_cast<TotalInstrClass*>(m_instructions[i].get())) {
            total->RemoveCell(column);
            // Links are handled after the removal, so the loop runs over the cells as RemoveCell
            // leaves them.
            for (const auto& cell : total->GetCells()) {
                remove_links_to_deleted_cell(&cell->GetLinks(), this, static_cast<short>(column));
            }
        }
    }
}

// Checks a stored reference before it is used as an index: the target must lie in both lists, be
// of the total kind and have the cell. A total record with three cells accepts cell ids 0 to 2.
bool StmtDes::ReferencesTotalCell(const IOTotalIDClass& ref) const {
    if (m_design == nullptr) {
        return false;
    }
    const std::size_t target = ref.GetTotalInstructionID();
    // The shorter list sets the limit, so an accepted target is a valid index into the body and
    // the print objects alike.
    const std::size_t count = std::min(m_design->m_body.size(), m_instructions.size());
    if (target >= count || BodyKindAt(target) != kTotalKind) {
        return false;
    }
    const auto* total = dynamic_cast<const IOTotalInstrClass*>(m_design->m_body[target].get());
    return total != nullptr && ref.GetTotalCellID() < total->m_totalCells.size();
}

// Marks each total cell that another amount or total cell refers to. All print objects must be
// appended first: a reference may point forward as well as back, and one whose target has no
// object yet is silently dropped.
void StmtDes::PreprocessStatement() {
    if (m_design == nullptr) {
        return;
    }
    const std::size_t count = std::min(m_design->m_body.size(), m_instructions.size());
    auto markTarget = [&](const IOTotalIDClass& ref) {
        if (ReferencesTotalCell(ref)) {
            // The reference was checked against the record, while the mark goes to the print
            // object; if that object is not a TotalInstrClass, nothing is marked.
            if (auto* total =
                    dynamic_cast<TotalInstrClass*>(m_instructions[ref.GetTotalInstructionID()].get())) {
                total->MarkCellTotal(ref.GetTotalCellID());
            }
        }
    };
    for (std::size_t i = 0; i < count; ++i) {
        const IOInstrClass* record = m_design->m_body[i].get();
        // A null record fails both casts and is skipped, as are records of other types. Marking
        // changes only print objects, so the body can be walked while targets are marked.
        if (const auto* amount = dynamic_cast<const IOAmountInstrClass*>(record)) {
            for (const auto& cell : amount->m_amountCells) {
                for (const auto& ref : cell->m_totalIDs) {
                    markTarget(*ref);
                }
            }
        } else if (const auto* total = dynamic_cast<const IOTotalInstrClass*>(record)) {
            for (const auto& cell : total->m_totalCells) {
                for (const auto& ref : cell->m_totalIDs) {
                    markTarget(*ref);
                }
            }
        }
    }
}
