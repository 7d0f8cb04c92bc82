#include "engine/listing_lines.h"

#include <cstdio>

#include "engine/report.h"
#include "platform/print/print_line.h"
#include "platform/print/xpf_font.h"

namespace {

constexpr short kValueColumn = 4400;

void print_fields(Report* report, const std::string& first, short firstPos, short firstFont,
                  const std::string* second) {
    const platform::print::PrintLinePtr line =
        second == nullptr ? platform::print::makeLine({{first, firstFont, firstPos}})
                          : platform::print::makeLine(
                                {{first, firstFont, firstPos}, {*second, report->GetFont(), kValueColumn}});
    report->PrintLine(line.get());
}

} // namespace

std::string listing_line_number(unsigned short lineNumber) {
    return lineNumber == 0 ? std::string() : std::to_string(lineNumber) + " - ";
}

void print_instruction_title(const std::string& text, short indent, Report* report) {
    short font = xpf_font_modify(report->GetFont(), kFontItalic, 0);
    if (font == 0) {
        font = report->GetFont();
    }
    print_fields(report, text, indent, font, nullptr);
}

void print_text_value(const std::string& label, const std::string& value, short indent, Report* report) {
    print_fields(report, label, indent, report->GetFont(), &value);
}

void print_bool_value(const std::string& label, short value, short indent, Report* report) {
    const std::string text = value != 0 ? "Yes" : "No";
    print_fields(report, label, indent, report->GetFont(), &text);
}

void print_measurement_value(const std::string& label, long value, short indent, Report* report) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f inches", static_cast<double>(value) / 1000.0);
    const std::string text = buffer;
    print_fields(report, label, indent, report->GetFont(), &text);
}
