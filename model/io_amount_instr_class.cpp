/*
 * Holds the amount instruction of a report and moves it between its stored records, its fields and
 * the object that processes it. Read or ReadBorland fills the fields from a stream, Write stores
 * them in the current layout, and CreateProcessObject hands the ranges, cells and total ids to a
 * builder from the process object factory. The two cell queries go through Cell, so an index
 * without a cell answers false. Bold, italic and underline come from the line's own font when it
 * is set, otherwise from the characteristics.
 */
#include "model/io_amount_instr_class.h"

#include <algorithm>
#include <cstdint>

#include "model/font_slot.h"
#include "model/gl_field_codes.h"
#include "model/record_version.h"

namespace {
// Write stamps this number on the record; a field added to the layout needs a new number here and
// a matching version check in Read.
constexpr std::int32_t kAmountInstrVersion = 2;
constexpr std::int32_t kAmountInstr4xVersion = 1;
constexpr std::int32_t kFirstVersionWithFont = 2;
} // namespace

// Ranges, cells and font are owned through unique_ptr, so the copy gets objects of its own and
// changing them leaves the source line alone.
IOAmountInstrClass::IOAmountInstrClass(const IOAmountInstrClass& other)
    : IOInstrClass(other), m_acctRanges(copy_acct_ranges(other.m_acctRanges)),
      m_characteristics(other.m_characteristics), m_itemizationFlag(other.m_itemizationFlag),
      m_itemizationType(other.m_itemizationType), m_summarizationTitle(other.m_summarizationTitle),
      m_printTest(other.m_printTest), m_testingOpt(other.m_testingOpt), m_titlePos(other.m_titlePos),
      m_reverseSign(other.m_reverseSign), m_font(copy_font_slot(other.m_font)) {
    m_amountCells.reserve(other.m_amountCells.size());
    for (const auto& cell : other.m_amountCells) {
        // Copying in source order keeps cell indexes the same in both lines. The list must hold no
        // null entry, here and in the other loops, because the pointer is dereferenced unchecked.
        m_amountCells.push_back(std::make_unique<IOAmountCellClass>(*cell));
    }
}

IOAmountInstrClass::~IOAmountInstrClass() = default;

// The result is null when there is no factory, so callers must check it. Otherwise the builder
// gets the line's ranges, then the cells with their own ranges and total ids, then the line's
// total ids.
ProcessObjectPtr IOAmountInstrClass::CreateProcessObject() {
    ProcessObjectFactory* factory = process_object_factory();
    if (factory == nullptr) {
        return nullptr;
    }
    std::unique_ptr<AmountInstrBuilder> builder = factory->BeginAmountInstrClass();
    for (const auto& range : m_acctRanges) {
        builder->AddAcctRange(*range);
    }
    for (const auto& cell : m_amountCells) {
        builder->AddAmountCell(*cell);
        // These calls name no cell, so a cell's ranges and total ids have to follow its
        // AddAmountCell and come before the next one.
        for (const auto& range : cell->m_acctRanges) {
            builder->AddAmountCellAcctRange(*range);
        }
        for (const auto& id : cell->m_totalIDs) {
            builder->AddAmountCellTotalID(*id);
        }
    }
    for (const auto& id : m_totalIDs) {
        builder->AddTotalID(*id);
    }
    return builder->Finish();
}

short IOAmountInstrClass::GetFontNum() const {
    return font_slot_number(m_font);
}

void IOAmountInstrClass::SetFont(short fontNumber) {
    set_font_slot(m_font, fontNumber);
}

// Looks up a cell by its index from 0. With three cells, 0 to 2 give a cell, while -1 and 3 give
// null. The list keeps ownership, so the pointer must not be held after the cell is removed.
const IOAmountCellClass* IOAmountInstrClass::Cell(short cell) const {
    if (cell < 0 || static_cast<std::size_t>(cell) >= m_amountCells.size()) {
        return nullptr;
    }
    return m_amountCells[static_cast<std::size_t>(cell)].get();
}

// The cell must override its column's field at all. After that an expression or accumulator cell
// counts at once, and the generic override field is tested only for the remaining cells.
bool IOAmountInstrClass::NumericOverridingFieldCell(short cell) const {
    const IOAmountCellClass* c = Cell(cell);
    if (c == nullptr || !c->GetOverrideColumnField()) {
        return false;
    }
    return c->IsExpressionFieldCell() || c->IsAccumulatorFieldCell() ||
           is_currency_field(c->GetGenericOverrideField());
}

// Unlike the numeric query, this one demands a GL field cell before it looks at the field, so a
// text field code held by another kind of cell does not count.
bool IOAmountInstrClass::TextOverridingFieldCell(short cell) const {
    const IOAmountCellClass* c = Cell(cell);
    if (c == nullptr || !c->GetOverrideColumnField() || !c->IsGLFieldFieldCell()) {
        return false;
    }
    const std::string& field = c->GetGenericOverrideField();
    return is_account_field(field) || is_base_account_field(field) || is_title_field(field) ||
           is_owners_acct_field(field);
}

// False for a line without cells. Column field overrides do not count here; OverridesExist accepts
// either kind.
bool IOAmountInstrClass::AccountRangeOverridesExist() const {
    return std::any_of(m_amountCells.begin(), m_amountCells.end(),
                       [](const auto& cell) { return cell->GetOverrideAcctRange(); });
}

bool IOAmountInstrClass::OverridesExist() const {
    return std::any_of(m_amountCells.begin(), m_amountCells.end(), [](const auto& cell) {
        return cell->GetOverrideAcctRange() || cell->GetOverrideColumnField();
    });
}

// A set font hides the characteristics completely: if it is not bold, the answer is false even
// when m_characteristics is bold. Italic and underline work the same way.
bool IOAmountInstrClass::IsBold() const {
    return m_font ? m_font->IsBold() : m_characteristics.IsBold();
}

bool IOAmountInstrClass::IsItalic() const {
    return m_font ? m_font->IsItalic() : m_characteristics.IsItalic();
}

bool IOAmountInstrClass::IsUnderline() const {
    return m_font ? m_font->IsUnderline() : m_characteristics.IsUnderline();
}

void IOAmountInstrClass::ToggleFontChar(std::uint16_t c) {
    // The value is compared as a whole, not bit by bit: 5, which is bold 1 plus italic 4, matches
    // neither and toggles underline alone.
    const std::uint16_t bit = (c == ZVFontBold || c == ZVFontItalic) ? c : std::uint16_t{ZVFontUnderline};
    if (m_font) {
        toggle_font_char(*m_font, bit);
    } else {
        m_characteristics.ToggleFontChar(bit);
    }
}

void IOAmountInstrClass::TranslateItemizationFlag(std::string& text) const {
    switch (m_itemizationFlag) {
    case Summarize:
        text = "Summarize";
        break;
    case Itemize:
        text = "Itemize";
        break;
    // SetItemizationFlag takes any short, so a number outside the enum can get here.
    default:
        text = "Error - Invalid Value";
        break;
    }
}

void IOAmountInstrClass::TranslateItemizationType(std::string& text) const {
    switch (m_itemizationType) {
    case ItemizeAtBaseAccount:
        text = "Itemize at base";
        break;
    case ItemizeAtSuffix:
        text = "Itemize at suffix";
        break;
    default:
        text = "Error - Invalid Value";
        break;
    }
}

void IOAmountInstrClass::TranslateTestingOpt(std::string& text) const {
    switch (m_testingOpt) {
    case AddThenTest:
        text = "Add, then Test";
        break;
    case TestThenAdd:
        text = "Test, then Add";
        break;
    default:
        text = "Error - Invalid Value";
        break;
    }
}

// The fields must be read in exactly the order in which Write stores them, starting with the base
// class part.
void IOAmountInstrClass::Read(RecordStream& stream) {
    IOInstrClass::Read(stream);
    std::int32_t version = 0;
    read_long(version, stream, "amount instr version number");
    read_short(m_itemizationFlag, stream, "amount instr itemization flag");
    read_short(m_itemizationType, stream, "amount instr itemization type");
    read_string(m_summarizationTitle, stream, "amount instr summarization title");
    read_short(m_printTest, stream, "amount instr print test");
    read_short(m_testingOpt, stream, "amount instr testing option");
    read_short(m_titlePos, stream, "amount instr title position");
    read_short(m_reverseSign, stream, "amount instr reverse sign");
    m_characteristics.Read(stream);
    read_counted_list(m_amountCells, stream, kAmountCellList, "amount instr amount cells");
    read_counted_list(m_acctRanges, stream, kAcctRangeList, "amount instr account ranges");
    read_counted_list(m_totalIDs, stream, kTotalIdList, "amount instr total ids");
    // A version 1 record ends before the font; m_font then keeps what it had, which is null in a
    // new object.
    if (version_has(version, kFirstVersionWithFont)) {
        read_optional_font(m_font, stream, "amount instr font");
    }
}

void IOAmountInstrClass::Write(RecordStream& stream) const {
    IOInstrClass::Write(stream);
    write_long(kAmountInstrVersion, stream, "amount instr version number");
    write_short(m_itemizationFlag, stream, "amount instr itemization flag");
    write_short(m_itemizationType, stream, "amount instr itemization type");
    write_string(m_summarizationTitle, stream, "amount instr summarization title");
    write_short(m_printTest, stream, "amount instr print test");
    write_short(m_testingOpt, stream, "amount instr testing option");
    write_short(m_titlePos, stream, "amount instr title position");
    write_short(m_reverseSign, stream, "amount instr reverse sign");
    m_characteristics.Write(stream);
    // The cells are stored before the account ranges although the ranges come first in memory.
    write_counted_list(m_amountCells, stream, kAmountCellList, "amount instr amount cells");
    write_counted_list(m_acctRanges, stream, kAcctRangeList, "amount instr account ranges");
    write_counted_list(m_totalIDs, stream, kTotalIdList, "amount instr total ids");
    // With the font last, the fields before it keep the same order as in a version 1 record.
    write_optional_font(m_font.get(), stream, "amount instr font");
}

// Reads the old layout, where the version comes ahead of the base class part; in Read it comes
// after it.
void IOAmountInstrClass::ReadBorland(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "amount instr version number");
    // Only version 1 is accepted here, and any other number throws before a field of this object
    // has changed.
    if (version != kAmountInstr4xVersion) {
        throw ZVIOException("amount instruction version number");
    }
    IOInstrClass::ReadBorland(stream);
    read_short(m_itemizationFlag, stream, "amount instr itemization flag");
    read_short(m_itemizationType, stream, "amount instr itemization type");
    read_string(m_summarizationTitle, stream, "amount instr summarization title");
    read_short(m_printTest, stream, "amount instr print test");
    read_short(m_testingOpt, stream, "amount instr testing option");
    read_short(m_titlePos, stream, "amount instr title position");
    read_short(m_reverseSign, stream, "amount instr reverse sign");
    m_characteristics.ReadBorland(stream);
    read_4x_counted_list(m_amountCells, stream, kAmountCellList, "amount instr amount cells");
    read_4x_counted_list(m_acctRanges, stream, kAcctRangeList, "amount instr account ranges");
    read_4x_counted_list(m_totalIDs, stream, kTotalIdList, "amount instr total ids");
    read_class_suffix(stream, "IOAmountInstrClass");
}
