/*
 * Checks the functions that build or print the lines of a design listing by recording what reaches
 * the printer and comparing it field by field. printed_lines runs a callback on a fresh report and
 * collects the recorded lines, and expect_fields holds each one against a table of expected
 * fields. The construct_ functions return a line that the test must print through print_made,
 * while the print_ functions print by themselves; both end in the same comparison. A second test
 * covers the splitting of long or multi-line text, which appends lines to a vector and leaves the
 * printing to the caller.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/listing_lines.h"
#include "engine/report.h"
#include "model/font_characteristics_class.h"
#include "model/io_font_class.h"
#include "platform/print/print_line.h"
#include "platform/print/recording_backend.h"
#include "platform/print/xpf_font.h"
#include "tests/engine/report_fixture.h"

namespace {

using platform::print::PrintEvent;

// A field as the listing must print it. `modifiers` names the font: the report font with these
// characteristic bits added (0: the report font itself).
struct Field {
    std::string text;
    short position = 0;
    std::uint16_t modifiers = 0;
    // Width and format stay 0 except in the font data row, whose single field has width 6000 and
    // format 1.
    short width = 0;
    short format = 0;
};

// The report font of the listings in these tests: not the formatter's default, so that a field in
// the default font, or a variant of it, shows.
short listing_font() {
    // The spec is copied out through the returned pointer, so the changes below leave the original
    // alone. Starting from a complete spec also means that members not set here keep usable
    // values.
    xpf_font_spec spec = *xpf_fs_construct(xpf_font_default(0));
    spec.SetFaceName("Times New Roman");
    spec.point_size = 9;
    spec.point_width = 9;
    return xpf_fs_font_num(spec);
}

// A font of another face, size and characteristic whose display name is known.
short bold_courier() {
    // The display name of this font is "Courier New, 12 pt, Bold", which the font rows expect as
    // their text. The number returned here is what the line functions take.
    xpf_font_spec spec = *xpf_fs_construct(xpf_font_default(0));
    spec.SetFaceName("Courier New");
    spec.point_size = 12;
    spec.point_width = 12;
    spec.modifiers = kFontBold;
    return xpf_fs_font_num(spec);
}

// Runs `print` on a fresh report in the listing font and gives back the fields of every line printed.
std::vector<std::vector<_field_desc>> printed_lines(const std::function<void(Report*)>& print) {
    // The printer is declared outside the inner block, so its events can still be read after the
    // report is gone.
    RecordingPrinter printer;
    std::vector<std::vector<_field_desc>> lines;
    {
        // The report is destroyed at the end of this block, before the events are read, so lines
        // it might print while closing would be seen too.
        Report report(printer.Number());
        report.SetFont(listing_font());
        report.InitReport(false, false, false, true, 1, false);
        print(&report);
    }
    for (const PrintEvent& event : printer.Backend().events()) {
        // Other kinds of event are passed over. A callback that prints no line therefore gives an
        // empty result, which the rows with an empty list of lines depend on.
        if (event.kind == PrintEvent::Kind::Line) {
            std::vector<_field_desc> fields;
            for (const auto& placed : event.line.fields) {
                // The fields are copied by value, because the printer that holds the events goes
                // away when this function returns.
                fields.push_back(placed.field);
            }
            lines.push_back(fields);
        }
    }
    return lines;
}

// Whether `font` is the listing font with exactly the bits `modifiers` added.
::testing::AssertionResult is_listing_font_with(short font, std::uint16_t modifiers) {
    // The modifiers are replaced, not or-ed in, so 0 asks for a font with no characteristic at
    // all, and kFontItalic for one that is italic and nothing else.
    const xpf_font_spec want = [modifiers] {
        xpf_font_spec spec = *xpf_fs_construct(listing_font());
        spec.modifiers = modifiers;
        return spec;
    }();
    const xpf_font_spec got = *xpf_fs_construct(font);
    // Whole specs are compared and not font numbers, so a field with the right characteristic but
    // another face or size still fails.
    if (got == want) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "font " << font << " is " << platform::font_pretty_name(got)
                                         << ", not " << platform::font_pretty_name(want);
}

void expect_fields(const std::vector<_field_desc>& got, const std::vector<Field>& want) {
    // A wrong count returns from this helper alone and the caller goes on; it keeps the loop from
    // reading got past its end.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("field " + std::to_string(i));
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].position, want[i].position);
        EXPECT_EQ(got[i].width, want[i].width);
        EXPECT_EQ(got[i].format, want[i].format);
        // Decimals and border must be 0 in each field of these listings, which is why Field has no
        // members for them.
        EXPECT_EQ(got[i].decimals, 0);
        EXPECT_EQ(got[i].border, 0);
        EXPECT_TRUE(is_listing_font_with(got[i].font, want[i].modifiers));
    }
}

// A label line: the label at the indent and the value at 4400, both in the report font.
std::vector<Field> label(const std::string& text, short indent, const std::string& value) {
    // Members left out take their defaults, so both fields expect width 0 and format 0. The value
    // column is fixed: 4400 holds for an indent of 0 as well as for 750.
    return {{text, indent}, {value, 4400}};
}

// Prints a line made by a construct_ function. A null line fails the test here, before it is used;
// the report is lent the raw pointer while the parameter keeps hold of the line until the call
// ends.
void print_made(platform::print::PrintLinePtr line, Report* report) {
    ASSERT_NE(line, nullptr);
    report->PrintLine(line.get());
}

TEST(ListingLines, EveryBlockPrintsItsFields) {
    struct Case {
        const char* name;
        std::function<void(Report*)> print;
        // One inner list for each printed line, with one Field for each of its fields. An empty
        // outer list means that nothing may be printed.
        std::vector<std::vector<Field>> lines;
    };
    const std::vector<Case> cases = {
        {"text line",
         [](Report* r) { print_made(construct_text_line("Name =", "logo.bmp", 250, r), r); },
         {label("Name =", 250, "logo.bmp")}},
        {"text value",
         [](Report* r) { print_text_value("Description =", "Cash at bank", 500, r); },
         {label("Description =", 500, "Cash at bank")}},
        {"bool line 1",
         [](Report* r) { print_made(construct_bool_line("Underlay =", 1, 250, r), r); },
         {label("Underlay =", 250, "Yes")}},
        {"bool line -1",
         [](Report* r) { print_made(construct_bool_line("Underlay =", -1, 250, r), r); },
         {label("Underlay =", 250, "Yes")}},
        {"bool value 0",
         [](Report* r) { print_bool_value("Underlay =", 0, 250, r); },
         {label("Underlay =", 250, "No")}},
        {"bool value -1",
         [](Report* r) { print_bool_value("Keep aspect ratio =", -1, 0, r); },
         {label("Keep aspect ratio =", 0, "Yes")}},
        {"numeric line negative",
         [](Report* r) { print_made(construct_numeric_line("Decimals =", -42, 250, r), r); },
         {label("Decimals =", 250, "-42")}},
        {"numeric value beyond 32 bits",
         [](Report* r) { print_numeric_value("Count =", 3000000000L, 750, r); },
         {label("Count =", 750, "3000000000")}},
        {"measurement line",
         [](Report* r) { print_made(construct_measurement_line("Width =", 1250, 250, r), r); },
         {label("Width =", 250, "1.25 inches")}},
        {"measurement value negative",
         [](Report* r) { print_measurement_value("Offset =", -500, 250, r); },
         {label("Offset =", 250, "-0.50 inches")}},
        {"measurement value zero",
         [](Report* r) { print_measurement_value("Offset =", 0, 250, r); },
         {label("Offset =", 250, "0.00 inches")}},
        {"font line",
         [](Report* r) { print_made(construct_font_line(bold_courier(), 250, r, "Font ="), r); },
         {label("Font =", 250, "Courier New, 12 pt, Bold")}},
        {"font value",
         [](Report* r) { print_font_value(bold_courier(), 500, r, "Heading font ="); },
         {label("Heading font =", 500, "Courier New, 12 pt, Bold")}},
        {"text only line",
         [](Report* r) { print_made(construct_text_only_line("Accumulators", 750, r), r); },
         {{{"Accumulators", 750}}}},
        {"text only value",
         [](Report* r) { print_text_only_line("Revenue and expenses", 250, r); },
         {{{"Revenue and expenses", 250}}}},
        {"section title",
         [](Report* r) { print_made(construct_section_title("Prefix Groups", r), r); },
         {{{"Prefix Groups", 0, kFontUnderline}}}},
        {"section title printed",
         [](Report* r) { print_section_title("Statement Groups", r); },
         {{{"Statement Groups", 0, kFontUnderline}}}},
        {"instruction title",
         [](Report* r) { print_made(construct_instruction_title("3 - Blank Instruction", 250, r), r); },
         {{{"3 - Blank Instruction", 250, kFontItalic}}}},
        {"instruction title printed",
         [](Report* r) { print_instruction_title("Page Break Instruction", 0, r); },
         {{{"Page Break Instruction", 0, kFontItalic}}}},
        {"font characteristic normal",
         [](Report* r) {
             // A characteristic of 0 makes a line that says "Normal" here, whereas
             // print_font_characteristic prints nothing at all for 0, as a later row shows.
             print_made(construct_font_characteristic_line(FontCharacteristicsClass(0), 250, r, ""), r);
         },
         {label("Font Characteristic =", 250, "Normal")}},
        {"font characteristic bold italic with prefix",
         [](Report* r) {
             // The prefix goes straight in front of the label, so it has to bring its own blank:
             // "Total " gives "Total Font Characteristic =". The value keeps a blank after its
             // last word.
             print_made(construct_font_characteristic_line(
                            FontCharacteristicsClass(ZVFontBold | ZVFontItalic), 250, r, "Total "),
                        r);
         },
         {label("Total Font Characteristic =", 250, "Bold Italicized ")}},
        {"font characteristic all three",
         [](Report* r) {
             // Or-ing gives the same value in whatever order the bits are named, so the words come
             // in the function's own order: bold, underlined, italicized.
             print_made(
                 construct_font_characteristic_line(
                     FontCharacteristicsClass(ZVFontItalic | ZVFontUnderline | ZVFontBold), 500, r, ""),
                 r);
         },
         {label("Font Characteristic =", 500, "Bold Underlined Italicized ")}},
        {"font characteristic printed, underline",
         [](Report* r) { print_font_characteristic(FontCharacteristicsClass(ZVFontUnderline), 250, r); },
         {label("Font Characteristic =", 250, "Underlined ")}},
        {"font characteristic printed, normal",
         [](Report* r) { print_font_characteristic(FontCharacteristicsClass(0), 250, r); },
         {}},
        {"column type 0",
         [](Report* r) { print_made(construct_column_type_line(0, 250, r), r); },
         {label("Column type =", 250, "Units")}},
        {"column type 1",
         [](Report* r) { print_made(construct_column_type_line(1, 250, r), r); },
         {label("Column type =", 250, "Currency")}},
        {"column type 2",
         [](Report* r) { print_made(construct_column_type_line(2, 250, r), r); },
         {label("Column type =", 250, "Percent")}},
        {"column type 3",
         [](Report* r) { print_made(construct_column_type_line(3, 250, r), r); },
         {label("Column type =", 250, "Ratio")}},
        {"column type 4",
         [](Report* r) { print_made(construct_column_type_line(4, 250, r), r); },
         {label("Column type =", 250, "Error - Invalid column type")}},
        {"column type -1",
         [](Report* r) { print_made(construct_column_type_line(-1, 250, r), r); },
         {label("Column type =", 250, "Error - Invalid column type")}},
        {"print test 0",
         [](Report* r) { print_made(construct_print_test_line(0, 250, r), r); },
         {label("Print Test =", 250, "Always print")}},
        {"print test 1",
         [](Report* r) { print_made(construct_print_test_line(1, 250, r), r); },
         {label("Print Test =", 250, "Do not print when zero")}},
        {"print test 2",
         [](Report* r) { print_made(construct_print_test_line(2, 250, r), r); },
         {label("Print Test =", 250, "Print only when credit")}},
        {"print test 3",
         [](Report* r) { print_made(construct_print_test_line(3, 250, r), r); },
         {label("Print Test =", 250, "Print only when debit")}},
        {"print test 4",
         [](Report* r) { print_made(construct_print_test_line(4, 250, r), r); },
         {label("Print Test =", 250, "Print only when credit or zero")}},
        {"print test 5",
         [](Report* r) { print_made(construct_print_test_line(5, 250, r), r); },
         {label("Print Test =", 250, "Print only when debit or zero")}},
        {"print test 6",
         [](Report* r) { print_made(construct_print_test_line(6, 250, r), r); },
         {label("Print Test =", 250, "Never print")}},
        {"print test 7",
         [](Report* r) { print_print_test(7, 500, r); },
         {label("Print Test =", 500, "Error - Invalid print test")}},
        {"print test -1",
         [](Report* r) { print_print_test(-1, 500, r); },
         {label("Print Test =", 500, "Error - Invalid print test")}},
        {"font data",
         [](Report* r) {
             // Label and font name form a single field at the indent here, instead of a label and
             // a value at 4400. The row after this one shows that a null font object is allowed
             // and prints nothing.
             IOFontClass font;
             font.SetFont(bold_courier());
             print_font_data(&font, 250, r);
         },
         {{{"Font = Courier New, 12 pt, Bold", 250, 0, 6000, 1}}}},
        {"font data without a font", [](Report* r) { print_font_data(nullptr, 250, r); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::vector<_field_desc>> lines = printed_lines(c.print);
        // A different number of lines ends the whole test, so the rows after it do not run; it
        // also keeps the index below within both vectors.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            expect_fields(lines[i], c.lines[i]);
        }
    }
}

TEST(ListingLines, SplitTextIntoLines) {
    const std::string sixty(60, 'a');
    // Eleven words of four letters and one more: 59 characters, then a blank at the 60th.
    std::string words;
    // Twelve times five characters make 60, with the last blank at index 59. When "xyz" follows,
    // the cut falls on that blank, which is dropped: the first line is the 59 characters before
    // it, the second is "xyz".
    for (int i = 0; i < 12; ++i) {
        words += "abcd ";
    }
    struct Case {
        const char* name;
        std::string text;
        // An empty string stands for a line that is made but has no text; an empty list means that
        // no line is made.
        std::vector<std::string> lines;
    };
    // Two sets of rules show in these rows. Text without line feeds is cut into pieces of at most
    // 60 characters, at the last blank if there is a usable one and otherwise at 60; a blank in
    // the first place is not used, as the piece before it would be empty. Text with line feeds is
    // cut at those alone, whatever the length, and a run of them makes no empty lines. Empty text
    // still gives one line, while line breaks alone give none.
    const std::vector<Case> cases = {
        {"short text", "Net income", {"Net income"}},
        {"empty text", "", {""}},
        {"exactly 60 characters", sixty, {sixty}},
        {"61 characters, the 61st a blank", sixty + " ", {sixty, ""}},
        {"70 characters without blanks", std::string(70, 'b'), {std::string(60, 'b'), std::string(10, 'b')}},
        {"cut at the last blank within 60", words + "xyz", {words.substr(0, 59), "xyz"}},
        {"a blank only in the first place",
         " " + std::string(69, 'c'),
         {" " + std::string(59, 'c'), std::string(10, 'c')}},
        {"three lines of blank-separated words",
         std::string(50, 'd') + " " + std::string(50, 'e') + " " + std::string(50, 'f'),
         {std::string(50, 'd'), std::string(50, 'e'), std::string(50, 'f')}},
        {"lines ending in CR LF, blank lines between",
         "First line\r\nSecond line\r\n\r\n\r\nThird line\r\n",
         {"First line", "Second line", "Third line"}},
        {"line feeds only", "One\nTwo\n\n\nThree\n", {"One", "Two", "Three"}},
        {"a long line among line feeds stays whole",
         std::string(70, 'g') + "\nshort",
         {std::string(70, 'g'), "short"}},
        {"leading line breaks are skipped", "\r\n\nHeading\nBody", {"Heading", "Body"}},
        {"only line breaks", "\n\r\n", {}},
    };
    // Splitting prints nothing itself.
    EXPECT_TRUE(printed_lines([&](Report* report) {
                    std::vector<platform::print::PrintLinePtr> lines;
                    // The last row's text is nothing but line breaks, so the words are added
                    // behind it to give the split something to make a line of.
                    split_text_into_lines(cases.back().text + words, 375, report, lines);
                }).empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set inside the callback and checked after it, because the vector of lines is gone by
        // then.
        std::size_t made = 0;
        const std::vector<std::vector<_field_desc>> printed = printed_lines([&](Report* report) {
            std::vector<platform::print::PrintLinePtr> lines;
            // This line is there before the split, so the count shows whether the split appends to
            // the vector or replaces its contents.
            lines.push_back(construct_text_only_line("kept", 0, report));
            split_text_into_lines(c.text, 375, report, lines);
            made = lines.size();
            // Starts behind the "kept" line, so that the printed lines match c.lines index for
            // index.
            for (std::size_t i = 1; i < lines.size(); ++i) {
                report->PrintLine(lines[i].get());
            }
        });
        ASSERT_EQ(made, c.lines.size() + 1) << "the lines are appended after the one already there";
        ASSERT_EQ(printed.size(), c.lines.size());
        for (std::size_t i = 0; i < printed.size(); ++i) {
            // Each piece must be a line with one field, at the indent 375 that was handed to the
            // split, in the plain listing font.
            expect_fields(printed[i], {{c.lines[i], 375}});
        }
    }
}

} // namespace
