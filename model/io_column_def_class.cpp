/*
 * Keeps the definition of one report column: its stored form, its heading and column fonts, and
 * the expression it may print. Read and ReadBorland load the current and the old record layout,
 * and Write stores the current one. ReadBorland may mark an expression as being in the old syntax;
 * GetExpression then converts it on first use, once an expression service is available. Heading
 * and column have separate attributes, which the small helpers at the top read and change in the
 * font if there is one, otherwise in the characteristics.
 */
#include "model/io_column_def_class.h"

#include <cstdint>

#include "model/expression_service.h"
#include "model/field_description_service.h"
#include "model/gl_field_codes.h"
#include "model/record_version.h"

namespace {

// The current and the old layout have separate version limits: Write stamps 4, while ReadBorland
// accepts nothing above 3.
constexpr std::int32_t kColumnDefVersion = 4;
constexpr std::int32_t kColumnDef4xVersion = 3;
// The first current-format version with the draw line and the two fonts.
constexpr std::int32_t kFirstVersionWithFonts = 4;
// The first old-format versions with the current expression syntax and with horizontal totals.
constexpr std::int32_t kFirst4xVersionWithCurrentSyntax = 2;
constexpr std::int32_t kFirst4xVersionWithHorzTotals = 3;

// Shared by the heading and the column justification, so both show the same words. The setters
// take any short, which is why an unknown number needs a text too.
void translate_justification(short justification, std::string& text) {
    switch (justification) {
    case JustifyLeft:
        text = "Left";
        break;
    case JustifyCenter:
        text = "Center";
        break;
    case JustifyRight:
        text = "Right";
        break;
    default:
        text = "Error - Invalid Value";
        break;
    }
}

// Answers for the heading or the column, depending on which pair is passed in. A set font decides
// alone, and the characteristics are not consulted even if they differ from it.
bool has_char(const std::unique_ptr<IOFontClass>& font, const FontCharacteristicsClass& characteristics,
              ZVFontChar c) {
    if (font) {
        switch (c) {
        case ZVFontBold:
            return font->IsBold();
        case ZVFontItalic:
            return font->IsItalic();
        // Underline has no case of its own, so a value other than bold or italic is answered as
        // underline, here and in the switch below.
        default:
            return font->IsUnderline();
        }
    }
    switch (c) {
    case ZVFontBold:
        return characteristics.IsBold();
    case ZVFontItalic:
        return characteristics.IsItalic();
    default:
        return characteristics.IsUnderline();
    }
}

// Changes only the place that has_char will read for the same pair. While a font is set the
// characteristics stay as they were, so they do not follow changes made through the font.
void set_char(std::unique_ptr<IOFontClass>& font, FontCharacteristicsClass& characteristics, ZVFontChar c) {
    if (font) {
        font->SetFontChar(c);
    } else {
        characteristics.SetFontCharacteristic(c);
    }
}

void unset_char(std::unique_ptr<IOFontClass>& font, FontCharacteristicsClass& characteristics, ZVFontChar c) {
    if (font) {
        font->UnsetFontChar(c);
    } else {
        characteristics.UnsetFontCharacteristic(c);
    }
}

} // namespace

// The fonts are copied through copy_font_slot because unique_ptr members cannot be copied
// directly. m_convertExpression has to travel with m_expression: without the mark, a copy of an
// unconverted column would hand out old-syntax text as if it were current.
IOColumnDefClass::IOColumnDefClass(const IOColumnDefClass& other)
    : m_headingCharacteristics(other.m_headingCharacteristics),
      m_columnCharacteristics(other.m_columnCharacteristics), m_headingLines(other.m_headingLines),
      m_horzTotals(other.m_horzTotals), m_convertExpression(other.m_convertExpression), m_type(other.m_type),
      m_glField(other.m_glField), m_expressionName(other.m_expressionName), m_expression(other.m_expression),
      m_headingJustification(other.m_headingJustification),
      m_columnJustification(other.m_columnJustification), m_printSymbolOpt(other.m_printSymbolOpt),
      m_startingPos(other.m_startingPos), m_width(other.m_width), m_columnType(other.m_columnType),
      m_prefixGroup(other.m_prefixGroup), m_budgetType(other.m_budgetType),
      m_budgetYearOffset(other.m_budgetYearOffset), m_calculationOpt(other.m_calculationOpt),
      m_drawLine(other.m_drawLine), m_headingFont(copy_font_slot(other.m_headingFont)),
      m_columnFont(copy_font_slot(other.m_columnFont)) {}

IOColumnDefClass::~IOColumnDefClass() = default;

// Not const, because the first call may rewrite m_expression. Without an expression service the
// text comes back unconverted and stays marked, so a later call can still convert it.
std::string IOColumnDefClass::GetExpression(const GlmDataFile* glm) {
    ConvertExpression(glm);
    return m_expression;
}

short IOColumnDefClass::GetHeadingFontNum() const {
    return font_slot_number(m_headingFont);
}

void IOColumnDefClass::SetHeadingFont(short fontNumber) {
    set_font_slot(m_headingFont, fontNumber);
}

short IOColumnDefClass::GetColumnFontNum() const {
    return font_slot_number(m_columnFont);
}

void IOColumnDefClass::SetColumnFont(short fontNumber) {
    set_font_slot(m_columnFont, fontNumber);
}

// The data file is used only to describe a GL field. A type number outside the enum also ends up
// there and is treated as a GL field column.
std::string IOColumnDefClass::GetPrettyName(const GlmDataFile* glm) const {
    switch (m_type) {
    case ExpressionColumn:
        return "(Expr) " + m_expressionName;
    case HorzTotalColumn:
        return "Horizontal Total";
    default:
        return describe_gl_field(m_glField, glm);
    }
}

std::string IOColumnDefClass::GetTextLine(short n) const {
    if (n <= 0 || static_cast<std::size_t>(n) > m_headingLines.size()) {
        return {};
    }
    return m_headingLines[static_cast<std::size_t>(n - 1)];
}

// Does nothing unless ReadBorland, or a copy of such a column, left the mark set. The converted
// text goes into a local string first, so a failed conversion cannot damage m_expression.
void IOColumnDefClass::ConvertExpression(const GlmDataFile* glm) {
    if (!m_convertExpression) {
        return;
    }
    ExpressionService* service = expression_service();
    if (service == nullptr) {
        // Nothing can convert the text yet; it stays marked for a later call.
        return;
    }
    std::string stored;
    // A text that does not parse is kept as the user wrote it rather than replaced by a partly
    // converted one that no syntax reads; the parse error then shows where the expression is used.
    if (service->ConvertVersion1Expression(m_expression, glm, stored)) {
        m_expression = stored;
    }
    // Cleared after a failed parse as well as after a success. A second run would otherwise take
    // text that is already in the current syntax for old syntax.
    m_convertExpression = false;
}

// Expression and total columns are numeric whatever m_glField holds; for other columns the GL
// field must be a currency field.
bool IOColumnDefClass::IsNumericColumn() const {
    return m_type == ExpressionColumn || m_type == HorzTotalColumn || is_currency_field(m_glField);
}

// Covers the three options that put a symbol on the first line but not on every line. EveryLine is
// left out, so a caller interested in any symbol on the first line must test it separately.
bool IOColumnDefClass::IsFirstLineSymbolOpt() const {
    return m_printSymbolOpt == FirstLineOnly || m_printSymbolOpt == FirstLineAndTotals ||
           m_printSymbolOpt == FirstLineTotalsAndAfterTotal;
}

bool IOColumnDefClass::HdgIsBold() const {
    return has_char(m_headingFont, m_headingCharacteristics, ZVFontBold);
}

bool IOColumnDefClass::HdgIsItalic() const {
    return has_char(m_headingFont, m_headingCharacteristics, ZVFontItalic);
}

bool IOColumnDefClass::HdgIsUnderline() const {
    return has_char(m_headingFont, m_headingCharacteristics, ZVFontUnderline);
}

bool IOColumnDefClass::ColIsBold() const {
    return has_char(m_columnFont, m_columnCharacteristics, ZVFontBold);
}

bool IOColumnDefClass::ColIsItalic() const {
    return has_char(m_columnFont, m_columnCharacteristics, ZVFontItalic);
}

bool IOColumnDefClass::ColIsUnderline() const {
    return has_char(m_columnFont, m_columnCharacteristics, ZVFontUnderline);
}

void IOColumnDefClass::SetHeadingFontChar(ZVFontChar c) {
    set_char(m_headingFont, m_headingCharacteristics, c);
}

void IOColumnDefClass::UnsetHeadingFontChar(ZVFontChar c) {
    unset_char(m_headingFont, m_headingCharacteristics, c);
}

void IOColumnDefClass::SetColumnFontChar(ZVFontChar c) {
    set_char(m_columnFont, m_columnCharacteristics, c);
}

void IOColumnDefClass::UnsetColumnFontChar(ZVFontChar c) {
    unset_char(m_columnFont, m_columnCharacteristics, c);
}

// Heading and column are handled separately, so one may change in its font and the other in its
// characteristics. Afterwards both have the attribute, which is what IsBold, IsItalic and
// IsUnderline require.
void IOColumnDefClass::SetFontChar(ZVFontChar c) {
    SetHeadingFontChar(c);
    SetColumnFontChar(c);
}

void IOColumnDefClass::UnsetFontChar(ZVFontChar c) {
    UnsetHeadingFontChar(c);
    UnsetColumnFontChar(c);
}

void IOColumnDefClass::TranslateColHeadingJust(std::string& text) const {
    translate_justification(m_headingJustification, text);
}

void IOColumnDefClass::TranslateColJust(std::string& text) const {
    translate_justification(m_columnJustification, text);
}

void IOColumnDefClass::TranslatePrintSymbolOpt(std::string& text) const {
    // Indexed directly by the option number, so the order must follow PrintSymbolOpts: option 3
    // gives "First line and all totals". A new option needs its text at the same position and a
    // new upper limit in the check below.
    static const char* const kTexts[] = {"Do not print symbols",
                                         "First line only",
                                         "Every line",
                                         "First line and all totals",
                                         "1st line, totals, 1st after total",
                                         "Totals only"};
    // Must come before the table access: -1 or 6 would otherwise read outside the six texts.
    if (m_printSymbolOpt < NoSymbols || m_printSymbolOpt > TotalsOnly) {
        text = "Error - Invalid Value";
        return;
    }
    text = kTexts[m_printSymbolOpt];
}

// The order of the reads is the record layout and has to match Write field by field. The version
// comes first because it decides whether the last three fields are present.
void IOColumnDefClass::Read(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "column def version number");
    read_short(m_type, stream, "column def type");
    read_string(m_glField, stream, "column def GL field");
    read_string(m_expressionName, stream, "column def expression name");
    read_string(m_expression, stream, "column def expression");
    read_counted_list(m_headingLines, stream, kStringList, "column def heading");
    read_short(m_headingJustification, stream, "column def heading justification");
    read_short(m_columnJustification, stream, "column def column justification");
    read_short(m_printSymbolOpt, stream, "column def print symbol option");
    read_short(m_startingPos, stream, "column def starting position");
    read_short(m_width, stream, "column def width");
    read_short(m_columnType, stream, "column def column symbol type");
    m_headingCharacteristics.Read(stream);
    m_columnCharacteristics.Read(stream);
    read_string(m_prefixGroup, stream, "column def prefix group");
    read_short(m_budgetType, stream, "column def budget type");
    read_short(m_budgetYearOffset, stream, "column def budget year offset");
    read_short(m_calculationOpt, stream, "column def calculation option");
    read_counted_list(m_horzTotals, stream, kHorzTotalList, "column def horizontal total");
    // Version 3 records stop after the horizontal totals. The draw line and both fonts then keep
    // their values, which are no line and no fonts in a new object; reading on would consume data
    // that belongs to whatever follows.
    if (!version_has(version, kFirstVersionWithFonts)) {
        return;
    }
    read_short(m_drawLine, stream, "column def draw line");
    read_optional_font(m_headingFont, stream, "column def heading font assigned");
    read_optional_font(m_columnFont, stream, "column def column font assigned");
}

// Stores the version 4 layout whichever version the column was loaded from, so the draw line and
// the two font entries are written even when no font is set.
void IOColumnDefClass::Write(RecordStream& stream) const {
    write_long(kColumnDefVersion, stream, "column def version number");
    write_short(m_type, stream, "column def type");
    write_string(m_glField, stream, "column def GL field");
    write_string(m_expressionName, stream, "column def expression name");
    write_string(m_expression, stream, "column def expression");
    write_counted_list(m_headingLines, stream, kStringList, "column def heading");
    write_short(m_headingJustification, stream, "column def heading justification");
    write_short(m_columnJustification, stream, "column def column justification");
    write_short(m_printSymbolOpt, stream, "column def print symbol option");
    write_short(m_startingPos, stream, "column def starting position");
    write_short(m_width, stream, "column def width");
    write_short(m_columnType, stream, "column def column symbol type");
    m_headingCharacteristics.Write(stream);
    m_columnCharacteristics.Write(stream);
    write_string(m_prefixGroup, stream, "column def prefix group");
    write_short(m_budgetType, stream, "column def budget type");
    write_short(m_budgetYearOffset, stream, "column def budget year offset");
    write_short(m_calculationOpt, stream, "column def calculation option");
    write_counted_list(m_horzTotals, stream, kHorzTotalList, "column def horizontal total");
    // The version 4 fields stay at the end, after the part that older records share; Read relies
    // on this when it returns early.
    write_short(m_drawLine, stream, "column def draw line");
    write_optional_font(m_headingFont.get(), stream, "column def heading font assigned");
    write_optional_font(m_columnFont.get(), stream, "column def column font assigned");
}

// Reads the old layout, where a class prefix and suffix enclose the fields. It holds no draw line
// and no fonts, so those members are left untouched.
void IOColumnDefClass::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "IOColumnDefClass");
    std::int32_t version = 0;
    read_long(version, stream, "column def version number");
    // Versions 1 to 3 pass. A higher number throws before any member has been changed.
    if (version_above(version, kColumnDef4xVersion)) {
        throw ZVIOException("column def version number");
    }
    read_short(m_type, stream, "column def type");
    read_string(m_glField, stream, "column def GL field");
    read_string(m_expressionName, stream, "column def expression name");
    read_string(m_expression, stream, "column def expression");
    read_4x_counted_list(m_headingLines, stream, kStringList, "column def heading");
    read_short(m_headingJustification, stream, "column def heading justification");
    read_short(m_columnJustification, stream, "column def column justification");
    read_short(m_printSymbolOpt, stream, "column def print symbol option");
    read_short(m_startingPos, stream, "column def starting position");
    read_short(m_width, stream, "column def width");
    read_short(m_columnType, stream, "column def column symbol type");
    m_headingCharacteristics.ReadBorland(stream);
    m_columnCharacteristics.ReadBorland(stream);
    read_string(m_prefixGroup, stream, "column def prefix group");
    read_short(m_budgetType, stream, "column def budget type");
    read_short(m_budgetYearOffset, stream, "column def budget year offset");
    read_short(m_calculationOpt, stream, "column def calculation option");
    // Versions 1 and 2 go straight from the calculation option to the class suffix, so looking for
    // a list there would misread the suffix.
    if (version_has(version, kFirst4xVersionWithHorzTotals)) {
        read_4x_counted_list(m_horzTotals, stream, kHorzTotalList, "column def horizontal total");
    }
    read_class_suffix(stream, "IOColumnDefClass");
    // Only marks the text, since conversion needs a data file and a service that are not at hand
    // here. A version 1 record with an expression is marked; versions 2 and 3, or an empty
    // expression, are not. Assigning the result also clears a mark left from an earlier load.
    m_convertExpression = !version_has(version, kFirst4xVersionWithCurrentSyntax) && !m_expression.empty();
}
