/*
 * Builds and prints the lines of a design listing. Most settings become a label at the caller's
 * indent and a value at a fixed column, both in the report's font; titles use an underlined or
 * italic variant of it. The construct functions return a line that the caller owns, and the
 * matching print functions build the same line, print it and free it. Long texts are first cut
 * into pieces, each of which becomes a line of its own.
 */
#include "engine/listing_lines.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/report.h"
#include "model/font_characteristics_class.h"
#include "model/io_font_class.h"
#include "platform/core/text.h"
#include "platform/print/xpf_font.h"

using platform::print::PrintLinePtr;

namespace {

// Texts without a line feed are cut into lines of at most this many characters.
constexpr std::size_t kSplitWidth = 60;

// The report font with the characteristic `bit` added; the report font itself when the registry
// cannot give the variant.
short report_font_variant(Report* report, std::uint16_t bit) {
    const short font = xpf_font_modify(report->GetFont(), bit, 0);
    return font == 0 ? report->GetFont() : font;
}

// The shared layout behind the labelled lines. Values line up at kListingValueColumn whatever the
// indent, since the indent moves only the label.
PrintLinePtr label_line(const std::string& label, const std::string& value, short indent, Report* report) {
    return platform::print::makeLine(
        {{label, report->GetFont(), indent}, {value, report->GetFont(), kListingValueColumn}});
}

// Taking the pointer by value makes this function the owner: the report gets a plain pointer for
// the call, and the line is freed on return.
void print_and_free(PrintLinePtr line, Report* report) {
    report->PrintLine(line.get());
}

// Each word brings its own trailing blank, so bold and italic together give "Bold Italicized "
// with a blank at the end.
std::string characteristic_words(const FontCharacteristicsClass& characteristics) {
    if (characteristics.IsNormal()) {
        return "Normal";
    }
    std::string words;
    if (characteristics.IsBold()) {
        words += "Bold ";
    }
    if (characteristics.IsUnderline()) {
        words += "Underlined ";
    }
    if (characteristics.IsItalic()) {
        words += "Italicized ";
    }
    return words;
}

std::string column_type_text(short columnType) {
    // The order of the texts is the meaning of the codes: 0 is "Units" and 3 is "Ratio". Codes
    // such as -1 or 4 give the error text, so a bad record still gets a line in the listing.
    static constexpr std::array<const char*, 4> kTexts{"Units", "Currency", "Percent", "Ratio"};
    if (columnType < 0 || static_cast<std::size_t>(columnType) >= kTexts.size()) {
        return "Error - Invalid column type";
    }
    return kTexts[static_cast<std::size_t>(columnType)];
}

std::string print_test_text(short printTest) {
    // The print test is the index into this table, so 2 gives "Print only when credit" and 6
    // "Never print". A new test belongs at the end, or the texts of existing codes shift.
    static constexpr std::array<const char*, 7> kTexts{
        "Always print",          "Do not print when zero",         "Print only when credit",
        "Print only when debit", "Print only when credit or zero", "Print only when debit or zero",
        "Never print",
    };
    if (printTest < 0 || static_cast<std::size_t>(printTest) >= kTexts.size()) {
        return "Error - Invalid print test";
    }
    return kTexts[static_cast<std::size_t>(printTest)];
}

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

// The lines of a text holding a line feed: cut at each line end, without empty lines.
std::vector<std::string> paragraph_lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        // Line ends before a line (at the start of the text, or between paragraphs) are dropped.
        while (start < text.size() && is_line_end(text[start])) {
            ++start;
        }
        if (start == text.size()) {
            break;
        }
        std::size_t end = start;
        while (end < text.size() && !is_line_end(text[end])) {
            ++end;
        }
        out.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return out;
}

// The lines of a text without a line feed: at most 60 characters each, cut at the last blank that
// leaves no more than 60 characters before it.
std::vector<std::string> width_lines(std::string_view text) {
    std::vector<std::string> out;
    while (text.size() > kSplitWidth) {
        // The search starts at index 60, one past the longest line, because a blank there still
        // leaves exactly 60 characters before it. With blanks at 40 and 55 and none from 56 to 60,
        // the cut is at 55 and the next line starts at 56.
        std::size_t blank = kSplitWidth;
        while (blank > 0 && text[blank] != ' ') {
            --blank;
        }
        // A blank at index 0 does not count as a cut, since it would give an empty line. Such a
        // text, like one with no blank in reach, is cut hard at 60 characters.
        if (blank > 0) {
            out.emplace_back(text.substr(0, blank));
            // The one blank at the cut is dropped; further blanks after it stay at the start of
            // the next line.
            text.remove_prefix(blank + 1);
        } else {
            out.emplace_back(text.substr(0, kSplitWidth));
            text.remove_prefix(kSplitWidth);
        }
    }
    // The rest, at most 60 characters, is added unconditionally, so an empty text gives one empty
    // line, unlike in paragraph_lines.
    out.emplace_back(text);
    return out;
}

} // namespace

std::string listing_line_number(unsigned short lineNumber) {
    // The number 12 gives "12 - ", ready to stand in front of a title.
    return lineNumber == 0 ? std::string() : std::to_string(lineNumber) + " - ";
}

PrintLinePtr construct_text_line(const std::string& label, const std::string& value, short indent,
                                 Report* report) {
    return label_line(label, value, indent, report);
}

void print_text_value(const std::string& label, const std::string& value, short indent, Report* report) {
    print_and_free(construct_text_line(label, value, indent, report), report);
}

PrintLinePtr construct_bool_line(const std::string& label, short value, short indent, Report* report) {
    return label_line(label, value != 0 ? "Yes" : "No", indent, report);
}

void print_bool_value(const std::string& label, short value, short indent, Report* report) {
    print_and_free(construct_bool_line(label, value, indent, report), report);
}

PrintLinePtr construct_numeric_line(const std::string& label, long value, short indent, Report* report) {
    return label_line(label, platform::format("%ld", value), indent, report);
}

void print_numeric_value(const std::string& label, long value, short indent, Report* report) {
    print_and_free(construct_numeric_line(label, value, indent, report), report);
}

PrintLinePtr construct_measurement_line(const std::string& label, long value, short indent, Report* report) {
    // The value counts thousandths of an inch: 1250 prints as "1.25 inches".
    return label_line(label, platform::format("%.2f inches", static_cast<double>(value) / 1000.0), indent,
                      report);
}

void print_measurement_value(const std::string& label, long value, short indent, Report* report) {
    print_and_free(construct_measurement_line(label, value, indent, report), report);
}

PrintLinePtr construct_font_line(short font, short indent, Report* report, const std::string& label) {
    // A temporary font record serves only to turn the font number into its name.
    IOFontClass named;
    named.SetFont(font);
    return label_line(label, named.GetFontName(), indent, report);
}

void print_font_value(short font, short indent, Report* report, const std::string& label) {
    print_and_free(construct_font_line(font, indent, report, label), report);
}

PrintLinePtr construct_text_only_line(const std::string& text, short indent, Report* report) {
    return platform::print::makeLine({{text, report->GetFont(), indent}});
}

void print_text_only_line(const std::string& text, short indent, Report* report) {
    print_and_free(construct_text_only_line(text, indent, report), report);
}

PrintLinePtr construct_section_title(const std::string& text, Report* report) {
    return platform::print::makeLine({{text, report_font_variant(report, kFontUnderline), 0}});
}

void print_section_title(const std::string& text, Report* report) {
    print_and_free(construct_section_title(text, report), report);
}

PrintLinePtr construct_instruction_title(const std::string& text, short indent, Report* report) {
    return platform::print::makeLine({{text, report_font_variant(report, kFontItalic), indent}});
}

void print_instruction_title(const std::string& text, short indent, Report* report) {
    print_and_free(construct_instruction_title(text, indent, report), report);
}

PrintLinePtr construct_font_characteristic_line(const FontCharacteristicsClass& characteristics, short indent,
                                                Report* report, const std::string& labelPrefix) {
    // The prefix goes directly in front of the label, so it has to bring its own separating blank.
    return label_line(labelPrefix + "Font Characteristic =", characteristic_words(characteristics), indent,
                      report);
}

void print_font_characteristic(const FontCharacteristicsClass& characteristics, short indent,
                               Report* report) {
    // Normal characteristics print no line at all, whereas the construct function would return one
    // reading "Normal".
    if (characteristics.IsNormal()) {
        return;
    }
    print_and_free(construct_font_characteristic_line(characteristics, indent, report, std::string()),
                   report);
}

PrintLinePtr construct_column_type_line(short columnType, short indent, Report* report) {
    return label_line("Column type =", column_type_text(columnType), indent, report);
}

PrintLinePtr construct_print_test_line(short printTest, short indent, Report* report) {
    return label_line("Print Test =", print_test_text(printTest), indent, report);
}

void print_print_test(short printTest, short indent, Report* report) {
    print_and_free(construct_print_test_line(printTest, indent, report), report);
}

void print_font_data(const IOFontClass* font, short indent, Report* report) {
    if (font == nullptr) {
        return;
    }
    // This goes straight to the report as one text, so the font name follows its label directly
    // instead of standing in the value column.
    report->PrintText("Font = " + font->GetFontName(), indent, 6000, kFieldLeftAlt);
}

void split_text_into_lines(const std::string& text, short indent, Report* report,
                           std::vector<PrintLinePtr>& lines) {
    // A line feed anywhere selects cutting at line ends, and those lines are then not limited to
    // 60 characters. A text with only carriage returns is cut by width.
    const std::vector<std::string> parts =
        text.find('\n') != std::string::npos ? paragraph_lines(text) : width_lines(text);
    for (const std::string& part : parts) {
        // Lines are added behind those already in the vector, so several texts can be collected in
        // turn; the vector owns them.
        lines.push_back(construct_text_only_line(part, indent, report));
    }
}
