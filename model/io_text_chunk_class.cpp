/*
 * Turns the elements of a text line into display text and carries them to and from a record
 * stream. Display text starts at GetChunkText, which returns a literal as it is and sends a text
 * field through TranslateTextField to the placeholder tables. Storage has one writer and two
 * readers, and each lists the fields in the same order, so a field added to or moved in Write
 * needs the same change in Read. The optional font comes last and depends on the version number at
 * the head of the record; the older format has no font but wraps the fields in a class prefix and
 * suffix.
 */
#include "model/io_text_chunk_class.h"

#include <cstdint>
#include <string_view>

#include "model/font_slot.h"
#include "model/record_version.h"
#include "platform/core/terminology.h"
#include "platform/core/values.h"

namespace {

// Write stamps every record with this number, and Read uses the number it finds to decide whether
// a font follows. A field added later belongs at the end of the record, with this number raised
// and a first-version constant of its own, so that existing files still read.
constexpr std::int32_t kTextChunkVersion = 2;
constexpr std::int32_t kFirstVersionWithFont = 2;

struct FieldText {
    short id;
    std::string_view text;
};

// Text fields whose placeholder is used exactly as listed.
constexpr FieldText kFixedFieldTexts[] = {
    {1, "For the Month Ended <date>"},
    {2, "For the Period Ended <date>"},
    {3, "For the Quarter Ended <date>"},
    {4, "For the <#> Months Ended <date>"},
    {5, "For the <#> Periods Ended <date>"},
    {6, "For the <#> Quarters Ended <date>"},
    {100, "<Company name>"},
    {101, "<Period number>"},
    {102, "<Quarter number>"},
    {103, "<Report date>"},
    {104, "<Period ending date>"},
    {105, "<Period beginning date>"},
    {106, "<Quarter ending date>"},
    {107, "<Quarter beginning date>"},
    {108, "<Fiscal year ending date>"},
    {109, "<Fiscal year beginning date>"},
    {110, "<Design name>"},
    {111, "<Report time>"},
    {112, "<Data folder>"},
    {113, "<Page number>"},
    {1000, "<Accumulator>"},
    {3000, "<Prefix Group>"},
    {3001, "<Prefix Group Description>"},
    {3002, "<Federal ID>"},
};

// This field has no row in the tables because its wording comes from the terminology lookup at run
// time, while the tables are compile-time constants.
constexpr short kOtherIdField = 3003;
constexpr std::string_view kOtherIdTermCode = "<545F>";

// Prefix and partner fields: their texts name the prefix levels by token, which the company's own
// names replace, and the result is put in angle brackets.
constexpr FieldText kEntityFieldTexts[] = {
    {200, "<9.1> - description"},  {201, "<9.1> - address 1"},    {202, "<9.1> - address 2"},
    {203, "<9.1> - city"},         {204, "<9.1> - state"},        {205, "<9.1> - zip code"},
    {300, "<9.9> - description"},  {301, "<9.9> - address 1"},    {302, "<9.9> - address 2"},
    {303, "<9.9> - city"},         {304, "<9.9> - state"},        {305, "<9.9> - zip code"},
    {400, "<9.10> - description"}, {401, "<9.10> - address 1"},   {402, "<9.10> - address 2"},
    {403, "<9.10> - city"},        {404, "<9.10> - state"},       {405, "<9.10> - zip code"},
    {499, "Partner - number"},     {500, "Partner - name"},       {501, "Partner - address 1"},
    {502, "Partner - address 2"},  {503, "Partner - city"},       {504, "Partner - state"},
    {505, "Partner - zip code"},   {506, "Partner - federal ID"},
};

// Held without angle brackets, since the last return of translate_text_field adds them.
constexpr std::string_view kUnknownTextField = "Unknown text field";

} // namespace

// Looks the id up in the fixed texts, then the one terminology field, then the entity texts. No id
// stands in more than one of these, so the order does not affect the result. Only the fixed texts
// carry their own outer brackets; the other two paths add them.
std::string translate_text_field(short id) {
    for (const FieldText& field : kFixedFieldTexts) {
        if (field.id == id) {
            return std::string(field.text);
        }
    }
    if (id == kOtherIdField) {
        return "<" + zebRepTermCode(kOtherIdTermCode) + ">";
    }
    std::string_view text = kUnknownTextField;
    for (const FieldText& field : kEntityFieldTexts) {
        if (field.id == id) {
            text = field.text;
            break;
        }
    }
    // The unknown text takes this path too. For id 201 the table gives "<9.1> - address 1"; the
    // token is replaced first and the brackets go round the finished text, so they enclose the
    // whole placeholder and not just the level name.
    return "<" + kvString::ReplaceCustomDescriptions(text) + ">";
}

// Members not named here keep the defaults from the class declaration, so a new literal has no
// font of its own and is left justified.
IOTextChunkClass::IOTextChunkClass(const std::string& text) : m_type(LiteralString), m_textString(text) {}

IOTextChunkClass::IOTextChunkClass(Alignments alignment, unsigned short position)
    : m_type(AttribChange), m_alignment(alignment), m_position(position) {}

// Written out because the owned font pointer rules out a generated copy. A member added to the
// class must be added here as well, or copies will silently hold its default value.
IOTextChunkClass::IOTextChunkClass(const IOTextChunkClass& other)
    : FontCharacteristicsClass(other), m_type(other.m_type), m_alignment(other.m_alignment),
      m_textString(other.m_textString), m_textFieldID(other.m_textFieldID),
      m_closeUpSpace(other.m_closeUpSpace), m_position(other.m_position), m_accumName(other.m_accumName),
      m_accumColumnType(other.m_accumColumnType), m_ecPrefixGrpName(other.m_ecPrefixGrpName),
      m_unitsDecimalPlaces(other.m_unitsDecimalPlaces), m_font(copy_font_slot(other.m_font)) {}

IOTextChunkClass::~IOTextChunkClass() = default;

short IOTextChunkClass::GetFontNum() const {
    return font_slot_number(m_font);
}

void IOTextChunkClass::SetFont(short fontNumber) {
    set_font_slot(m_font, fontNumber);
}

bool IOTextChunkClass::IsBold() const {
    return m_font && m_font->IsBold();
}

bool IOTextChunkClass::IsItalic() const {
    return m_font && m_font->IsItalic();
}

bool IOTextChunkClass::IsUnderline() const {
    return m_font && m_font->IsUnderline();
}

void IOTextChunkClass::ToggleFontChar(std::uint16_t c) {
    if (m_font) {
        toggle_font_char(*m_font, c);
    }
}

std::string IOTextChunkClass::TranslateAlignment() const {
    switch (m_alignment) {
    case LeftJustified:
        return "Left justified";
    case CenteredOnPage:
        return "Centered on page";
    case RightJustified:
        return "Right justified";
    case SpecificPosition:
        return "Specific position";
    case CenterOnPosition:
        return "Center on position";
    // The alignment is a plain short that Read and SetAlignment store without a range check, so a
    // value outside 0 to 4 ends here.
    default:
        return "Error - Invalid Value";
    }
}

std::string IOTextChunkClass::TranslateTextField() const {
    if (m_type != TextField) {
        return {};
    }
    // The accumulator field shows the name stored in the element, so it is handled before the
    // table lookup. The "<Accumulator>" row for id 1000 serves callers that have only an id. An
    // empty name gives "<>".
    if (m_textFieldID == kAccumulatorTextField) {
        return "<" + m_accumName + ">";
    }
    // The stored id is unsigned and the tables use short. An id above 32767, such as 65535,
    // becomes negative here, matches no row and gives the unknown text.
    return translate_text_field(static_cast<short>(m_textFieldID));
}

std::string IOTextChunkClass::GetChunkText() const {
    switch (m_type) {
    case LiteralString:
        return m_textString;
    case TextField:
        return TranslateTextField();
    // A change of alignment or position has no text of its own, so it adds nothing to the line.
    default:
        return {};
    }
}

void IOTextChunkClass::Read(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "text chunk version number");
    read_short(m_type, stream, "text chunk type");
    FontCharacteristicsClass::Read(stream);
    read_short(m_alignment, stream, "text chunk alignment");
    read_string(m_textString, stream, "text chunk text string");
    read_short(m_textFieldID, stream, "text chunk text field id");
    read_short(m_closeUpSpace, stream, "text chunk close up space option");
    read_short(m_position, stream, "text chunk position");
    read_string(m_accumName, stream, "text chunk accumulator name");
    read_short(m_accumColumnType, stream, "text chunk accumulator column type");
    read_string(m_ecPrefixGrpName, stream, "text chunk EC prefix group name");
    read_short(m_unitsDecimalPlaces, stream, "text chunk accumulator decimal places");
    // Version 1 records end at the decimal places. Reading a font from one would consume the start
    // of whatever follows it in the stream.
    if (version_has(version, kFirstVersionWithFont)) {
        read_optional_font(m_font, stream, "text chunk font");
    }
}

void IOTextChunkClass::Write(RecordStream& stream) const {
    write_long(kTextChunkVersion, stream, "text chunk version number");
    write_short(m_type, stream, "text chunk type");
    FontCharacteristicsClass::Write(stream);
    write_short(m_alignment, stream, "text chunk alignment");
    write_string(m_textString, stream, "text chunk text string");
    write_short(m_textFieldID, stream, "text chunk text field id");
    write_short(m_closeUpSpace, stream, "text chunk close up space option");
    write_short(m_position, stream, "text chunk position");
    write_string(m_accumName, stream, "text chunk accumulator name");
    write_short(m_accumColumnType, stream, "text chunk accumulator column type");
    write_string(m_ecPrefixGrpName, stream, "text chunk EC prefix group name");
    write_short(m_unitsDecimalPlaces, stream, "text chunk accumulator decimal places");
    // Called even when there is no font, because a version 2 record has a font entry that Read
    // will look for.
    write_optional_font(m_font.get(), stream, "text chunk font");
}

// The class prefix stands before the version number and the suffix after the last field, so both
// must be consumed to leave the stream at the next element. No font is read, and the element's
// font stays as it was.
void IOTextChunkClass::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "IOTextChunkClass");
    // Every old-format version of an element has the same fields.
    std::int32_t version = 0;
    // Read to move past it; the value selects nothing below.
    read_long(version, stream, "text chunk version number");
    read_short(m_type, stream, "text chunk type");
    FontCharacteristicsClass::ReadBorland(stream);
    read_short(m_alignment, stream, "text chunk alignment");
    read_string(m_textString, stream, "text chunk text string");
    read_short(m_textFieldID, stream, "text chunk text field id");
    read_short(m_closeUpSpace, stream, "text chunk close up space option");
    read_short(m_position, stream, "text chunk position");
    read_string(m_accumName, stream, "text chunk accumulator name");
    read_short(m_accumColumnType, stream, "text chunk accumulator column type");
    read_string(m_ecPrefixGrpName, stream, "text chunk EC prefix group name");
    read_short(m_unitsDecimalPlaces, stream, "text chunk accumulator decimal places");
    read_class_suffix(stream, "IOTextChunkClass");
}
