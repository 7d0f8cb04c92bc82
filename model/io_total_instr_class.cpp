/*
 * Copies, stores and restores a Total instruction, gives display texts for its underline flags and
 * turns it into a process object for printing. Read and Write share one field order, with later
 * additions placed at the end behind version tests, while ReadBorland follows the separate 4x
 * layout. Style questions go to the total font when that slot is filled and to the line's
 * characteristics otherwise. Cells, total ids and fonts are owned through unique_ptr, so copying
 * has to clone them one by one.
 */
#include "model/io_total_instr_class.h"

#include <cstdint>

#include "model/font_slot.h"
#include "model/record_version.h"

namespace {
// The current layout and the 4x layout count their versions separately: 2 is the highest 4x
// version accepted, while Write stamps 4. A new field in Write needs a higher number here and a
// matching version test in Read.
constexpr std::int32_t kTotalInstrVersion = 4;
constexpr std::int32_t kTotalInstr4xVersion = 2;
constexpr std::int32_t kFirstVersionWithReverseSymbol = 3;
constexpr std::int32_t kFirstVersionWithFonts = 4;
constexpr std::int32_t kFirst4xVersionWithTitle2 = 2;
} // namespace

// The three font slots are cloned with copy_font_slot because each instruction owns its fonts. A
// plain member added to the class must be added to this list as well, or a copy gets its default
// value.
IOTotalInstrClass::IOTotalInstrClass(const IOTotalInstrClass& other)
    : IOInstrClass(other), m_characteristics(other.m_characteristics), m_title(other.m_title),
      m_titlePos(other.m_titlePos), m_beforeUnderline(other.m_beforeUnderline),
      m_afterUnderline(other.m_afterUnderline), m_conditionalPrint(other.m_conditionalPrint),
      m_reverseSymbol(other.m_reverseSymbol), m_totalOffset(other.m_totalOffset), m_title2(other.m_title2),
      m_titlePos2(other.m_titlePos2), m_totalFont(copy_font_slot(other.m_totalFont)),
      m_titleFont(copy_font_slot(other.m_titleFont)), m_title2Font(copy_font_slot(other.m_title2Font)) {
    m_totalCells.reserve(other.m_totalCells.size());
    // Cloning a cell also clones the total ids inside it, so the copy shares no cell data with the
    // source. The pointers must be non-null.
    for (const auto& cell : other.m_totalCells) {
        m_totalCells.push_back(std::make_unique<IOTotalCellClass>(*cell));
    }
}

IOTotalInstrClass::~IOTotalInstrClass() = default;

ProcessObjectPtr IOTotalInstrClass::CreateProcessObject() {
    ProcessObjectFactory* factory = process_object_factory();
    // Without a registered factory there is nothing to build with, so the caller gets null and has
    // to be ready for it.
    if (factory == nullptr) {
        return nullptr;
    }
    std::unique_ptr<TotalInstrBuilder> builder = factory->BeginTotalInstrClass();
    // A cell's total ids are handed over without naming their cell, so they must directly follow
    // the AddTotalCell call they belong to. With two ids in the first cell, one in the second and
    // one on the line itself, the calls run cell, id, id, cell, id, and then AddTotalID once.
    for (const auto& cell : m_totalCells) {
        builder->AddTotalCell(*cell);
        for (const auto& id : cell->m_totalIDs) {
            builder->AddTotalCellTotalID(*id);
        }
    }
    for (const auto& id : m_totalIDs) {
        builder->AddTotalID(*id);
    }
    return builder->Finish();
}

short IOTotalInstrClass::GetTotalFontNum() const {
    return font_slot_number(m_totalFont);
}

void IOTotalInstrClass::SetTotalFont(short fontNumber) {
    SetFont(m_totalFont, fontNumber);
}

short IOTotalInstrClass::GetTitleFontNum() const {
    return font_slot_number(m_titleFont);
}

void IOTotalInstrClass::SetTitleFont(short fontNumber) {
    SetFont(m_titleFont, fontNumber);
}

short IOTotalInstrClass::GetTitle2FontNum() const {
    return font_slot_number(m_title2Font);
}

void IOTotalInstrClass::SetTitle2Font(short fontNumber) {
    SetFont(m_title2Font, fontNumber);
}

// The setters for all three slots pass through here, so total, title and second title fonts follow
// the same rule in set_font_slot.
void IOTotalInstrClass::SetFont(std::unique_ptr<IOFontClass>& slot, short fontNumber) {
    set_font_slot(slot, fontNumber);
}

// This and the next two queries pick their source by whether the slot is filled, not by what the
// font contains: a total font that isn't bold hides bold characteristics.
bool IOTotalInstrClass::IsBold() const {
    return m_totalFont ? m_totalFont->IsBold() : m_characteristics.IsBold();
}

bool IOTotalInstrClass::IsItalic() const {
    return m_totalFont ? m_totalFont->IsItalic() : m_characteristics.IsItalic();
}

bool IOTotalInstrClass::IsUnderline() const {
    return m_totalFont ? m_totalFont->IsUnderline() : m_characteristics.IsUnderline();
}

// Changes the same source that IsBold, IsItalic and IsUnderline read, so a toggle shows up in
// their answers. With a total font present, the line's characteristics stay unchanged.
void IOTotalInstrClass::ToggleFontChar(ZVFontChar c) {
    if (!m_totalFont) {
        m_characteristics.ToggleFontChar(c);
        return;
    }
    toggle_font_char(*m_totalFont, c);
}

// The flag is a plain short that can hold any stored number, so the default branch is reachable: 2
// is a double underline after the total but has no meaning before it and gives the error text.
void IOTotalInstrClass::TranslateBeforeUnderlineFlag(std::string& text) const {
    switch (m_beforeUnderline) {
    case NoUnderlineBefore:
        text = "No underline";
        break;
    case SingleUnderlineBeforeTotal:
        text = "Single underline";
        break;
    default:
        text = "Error - Invalid value";
        break;
    }
}

void IOTotalInstrClass::TranslateAfterUnderlineFlag(std::string& text) const {
    switch (m_afterUnderline) {
    case NoUnderlineAfter:
        text = "No underline";
        break;
    case SingleUnderlineAfterTotal:
        text = "Single underline";
        break;
    case DoubleUnderlineAfterTotal:
        text = "Double underline";
        break;
    default:
        text = "Error - Invalid value";
        break;
    }
}

// The base class part comes first in the stream, ahead of this class's own version number. Write
// keeps the same order, and changing either one alone would shift every later field.
void IOTotalInstrClass::Read(RecordStream& stream) {
    IOInstrClass::Read(stream);
    std::int32_t version = 0;
    read_long(version, stream, "total instr version number");
    m_characteristics.Read(stream);
    read_string(m_title, stream, "total instruction title");
    read_short(m_titlePos, stream, "total instruction title position");
    read_short(m_beforeUnderline, stream, "total instruction before underline");
    read_short(m_afterUnderline, stream, "total instruction after underline");
    read_short(m_conditionalPrint, stream, "total instruction conditional print");
    read_short(m_totalOffset, stream, "total instruction total offset");
    read_string(m_title2, stream, "total instruction title 2");
    read_short(m_titlePos2, stream, "total instruction title position 2");
    read_counted_list(m_totalCells, stream, kTotalCellList, "total instruction total cells");
    read_counted_list(m_totalIDs, stream, kTotalIdList, "total instruction total ids");
    // Newer fields follow the two lists so that older records can simply end sooner. A version 2
    // record stops after the total ids, version 3 adds the reverse symbol, and version 4 adds the
    // three fonts as well.
    if (version_has(version, kFirstVersionWithReverseSymbol)) {
        read_short(m_reverseSymbol, stream, "total instruction reverse symbol");
    }
    if (version_has(version, kFirstVersionWithFonts)) {
        read_optional_font(m_totalFont, stream, "total font assigned");
        read_optional_font(m_titleFont, stream, "title font assigned");
        read_optional_font(m_title2Font, stream, "title 2 font assigned");
    }
}

// Writes the full current layout, so a record read at an older version comes out as version 4. The
// list lengths are stored with the lists, which is how Read knows where each one ends.
void IOTotalInstrClass::Write(RecordStream& stream) const {
    IOInstrClass::Write(stream);
    write_long(kTotalInstrVersion, stream, "total instr version number");
    m_characteristics.Write(stream);
    write_string(m_title, stream, "total instruction title");
    write_short(m_titlePos, stream, "total instruction title position");
    write_short(m_beforeUnderline, stream, "total instruction before underline");
    write_short(m_afterUnderline, stream, "total instruction after underline");
    write_short(m_conditionalPrint, stream, "total instruction conditional print");
    write_short(m_totalOffset, stream, "total instruction total offset");
    write_string(m_title2, stream, "total instruction title 2");
    write_short(m_titlePos2, stream, "total instruction title position 2");
    write_counted_list(m_totalCells, stream, kTotalCellList, "total instruction total cells");
    write_counted_list(m_totalIDs, stream, kTotalIdList, "total instruction total ids");
    // Stored after the two lists although it comes before the total offset in memory.
    write_short(m_reverseSymbol, stream, "total instruction reverse symbol");
    // An empty slot is passed as a null pointer. Each font is optional in the stream, and the
    // order total, title, title 2 must match Read.
    write_optional_font(m_totalFont.get(), stream, "total font assigned");
    write_optional_font(m_titleFont.get(), stream, "title font assigned");
    write_optional_font(m_title2Font.get(), stream, "title 2 font assigned");
}

void IOTotalInstrClass::ReadBorland(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "total instr version number");
    // Here the version comes before the base class part, the reverse of Read. Testing it first
    // means that a refused record throws before any member, including those of the base class, has
    // been changed.
    if (version_above(version, kTotalInstr4xVersion)) {
        throw ZVIOException("total instruction version number");
    }
    IOInstrClass::ReadBorland(stream);
    m_characteristics.ReadBorland(stream);
    read_string(m_title, stream, "total instruction title");
    read_short(m_titlePos, stream, "total instruction title position");
    read_short(m_beforeUnderline, stream, "total instruction before underline");
    read_short(m_afterUnderline, stream, "total instruction after underline");
    read_short(m_conditionalPrint, stream, "total instruction conditional print");
    read_short(m_totalOffset, stream, "total instruction total offset");
    // In this layout the second title and its position sit before the lists, not at the end. A
    // version 1 record goes straight from the total offset to the cells, so reading them without
    // this test would consume the start of the cell list.
    if (version_has(version, kFirst4xVersionWithTitle2)) {
        read_string(m_title2, stream, "total instruction title 2");
        read_short(m_titlePos2, stream, "total instruction title position 2");
    }
    // The 4x layout needs its own list reader, and the reverse symbol and fonts have no place in
    // it. The class suffix must be taken last to leave the stream at the next record.
    read_4x_counted_list(m_totalCells, stream, kTotalCellList, "total instruction total cells");
    read_4x_counted_list(m_totalIDs, stream, kTotalIdList, "total instruction total ids");
    read_class_suffix(stream, "IOTotalInstrClass");
}
