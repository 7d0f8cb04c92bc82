/*
 * Converts between registry font numbers, LogFont values and font records, and measures how much
 * wider one font prints than another. The unit of the LogFont height depends on the direction:
 * font_number_to_logfont fills in points, while logfont_to_font_spec expects thousandths of an
 * inch. chosen_font_number bridges the two by rewriting the height before it looks up the number.
 * The width functions print nothing; they format a sample line on a printer job, opening a layout
 * job for the purpose when the caller has none.
 */
#include "editor/design_fonts.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/print/layout_backend.h"
#include "platform/print/print_line.h"
#include "platform/print/printer.h"
#include "platform/print/xpf_font.h"

namespace {

// Every letter in both cases, a space and the digits: 63 characters.
constexpr const char* kWidthSample = "aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ 1234567890";
// Has to match the sample's length, since the measured width is divided by it to give the average.
constexpr int kWidthSampleLength = 63;

double measured_char_width(short printer, short font) {
    const platform::print::FieldDescPtr field =
        platform::print::makeField(kWidthSample, font, 0, 1000, kFieldLeft, 0);
    return static_cast<double>(xpf_ptr_print_width(printer, field.get())) / kWidthSampleLength;
}

} // namespace

int thousandths_to_points(int thousandths) {
    // Rounded in floating point: in integers 138 thousandths (10 points) would give 9.
    return static_cast<int>(std::lround(thousandths * 72 / 1000.0));
}

void font_number_to_logfont(short font, LogFont& logFont) {
    logFont = LogFont{};
    std::unique_ptr<xpf_font_spec> spec = xpf_fs_construct(font);
    const std::string face = spec->FaceName();
    if (!face.empty()) {
        logFont.lfFaceName = face.substr(0, kFontFaceSize - 1);
        logFont.lfHeight = spec->point_size;
        logFont.lfCharSet = spec->char_set;
        logFont.lfWeight = spec->IsBold() ? 700 : 400;
        logFont.lfItalic = spec->IsItalic();
        logFont.lfUnderline = spec->IsUnderline();
        logFont.lfStrikeOut = spec->IsStrikeOut();
        logFont.lfPitchAndFamily = spec->IsFixedPitch() ? 1 : 0;
    }
    xpf_fs_destruct(std::move(spec));
}

void logfont_to_font_spec(const LogFont& logFont, xpf_font_spec& spec) {
    spec = xpf_font_spec{};
    // The sign is dropped because character heights are negative: -138 gives 9.936, rounded to 10
    // points.
    const auto points = static_cast<std::int16_t>(std::lround(std::abs(logFont.lfHeight) * 72 / 1000.0));
    spec.point_size = points;
    spec.point_width = points;
    spec.char_set = static_cast<std::int16_t>(logFont.lfCharSet);
    if ((logFont.lfPitchAndFamily & 1) != 0) {
        spec.attributes |= kFontAttrFixedPitch;
    }
    std::uint16_t modifiers = 0;
    modifiers |= logFont.lfWeight >= 700 ? kFontBold : 0;
    modifiers |= logFont.lfItalic ? kFontItalic : 0;
    modifiers |= logFont.lfUnderline ? kFontUnderline : 0;
    modifiers |= logFont.lfStrikeOut ? kFontStrikeOut : 0;
    spec.modifiers = modifiers;
    spec.SetFaceName(logFont.lfFaceName);
}

short chosen_font_number(const LogFont& chosen, int sizeTenths, std::uint32_t colour) {
    LogFont font = chosen;
    // The first division drops the fraction of a point: 105 tenths give 10 points, then 10000 / 72
    // = 138 thousandths. Truncating there loses less than 0.072 of a point, so the rounding in
    // logfont_to_font_spec gets the 10 back.
    font.lfHeight = -(sizeTenths / 10 * 1000 / 72);
    std::unique_ptr<xpf_font_spec> spec = xpf_fs_construct(xpf_font_default(0));
    logfont_to_font_spec(font, *spec);
    // Has to follow the conversion, which starts by clearing the whole record and would wipe the
    // colour.
    spec->SetColour(colour);
    const short number = xpf_fs_font_num(*spec);
    xpf_fs_destruct(std::move(spec));
    return number;
}

double average_char_width(short font, short baseFont, short printer) {
    short job = printer;
    if (job == 0) {
        job = platform::print::open_printer(std::make_unique<platform::print::LayoutOnlyBackend>(),
                                            platform::print::PageSetup::letter());
    }
    const double base = measured_char_width(job, baseFont);
    const double width = measured_char_width(job, font);
    // A job passed in by the caller stays open; the one opened above is closed here.
    if (printer == 0 && job != 0) {
        platform::print::close_printer(job);
    }
    // A font that does not measure (or no job to measure on) keeps positions where they are.
    if (base <= 0 || width <= 0) {
        return 1.0;
    }
    return width / base;
}

double font_width_ratio(short newFont, short oldFont, short defaultFont, short printer) {
    // When both numbers are 0, the default font is measured against itself and positions keep
    // their scale.
    return average_char_width(newFont != 0 ? newFont : defaultFont, oldFont != 0 ? oldFont : defaultFont,
                              printer);
}
