/*
 * Prints small jobs into a string and compares whole pages of characters, so columns, row spacing,
 * borders and page headings are checked together. Each test hands a callable to render, which
 * opens a printer on a text backend, passes its number to the callable and returns what was
 * written. Fonts are passed by number too.
 */
#include <gtest/gtest.h>

#include "platform/print/print_line.h"
#include "platform/print/printer.h"
#include "platform/print/text_backend.h"
#include "platform/print/xpf_font.h"
#include "print_sample_report.h"

#include <initializer_list>
#include <sstream>
#include <string>

namespace {

short font_of_size(short points) {
    auto spec = xpf_fs_construct(xpf_font_default(0));
    spec->point_size = points;
    spec->point_width = points;
    return xpf_fs_font_num(*spec);
}

using print_sample::line;

// The text is taken after close_printer, so anything written on closing is included.
template <typename Body> std::string render(Body body) {
    std::ostringstream out;
    const short p = platform::print::open_printer(std::make_unique<platform::print::TextBackend>(out),
                                                  platform::print::PageSetup::printable(4000, 1600));
    body(p);
    platform::print::close_printer(p);
    return out.str();
}

// Repeats the page size set in render; the two must change together.
const std::string kPage = "=== page 1 (portrait 4000x1600) ===\n";

TEST(TextBackend, OverlappingTextsMoveRightOneBlankAfterTheEarlierOne) {
    const short f = xpf_font_default(0);
    // Right-aligned "Receivables" ends at 1000 and so starts at -100; the amount at 500 would overlap.
    EXPECT_EQ(render([&](short p) {
                  // A column is 100 units wide here. "Receivables" is pushed to column 0 and fills
                  // columns 0 to 10, so the amount moves from column 5 to column 12.
                  line(p, {{"Receivables", f, 0, 1000, kFieldRight}, {"12.00", f, 500, 0, kFieldLeft}});
              }),
              kPage + "Receivables 12.00\n");
    // Inserted out of order, fields still take their columns from left to right.
    EXPECT_EQ(render([&](short p) {
                  line(p, {{"Page 1", f, 2000, 0, kFieldLeft}, {"Title", f, 0, 0, kFieldLeft}});
              }),
              kPage + "Title               Page 1\n");
}

TEST(TextBackend, SmallFontsNeverShareARowAndAdvanceZeroAlwaysDoes) {
    const short f8 = font_of_size(8);
    const short f10 = xpf_font_default(0);
    // 8 pt lines are 128 high: rows 0, 0.8, 1.6, 2.4 would round onto each other.
    EXPECT_EQ(render([&](short p) {
                  // A row is 160 units, so 1.6 and 2.4 would both round to row 2 and put "c" and
                  // "d" together.
                  for (const char* text : {"a", "b", "c", "d"}) {
                      line(p, {{text, f8, 0, 0, kFieldLeft}});
                  }
              }),
              kPage + "a\nb\nc\nd\n");
    EXPECT_EQ(render([&](short p) {
                  // Passing false keeps the position, so this top border and the total belong to
                  // the same line. The width of 500 gives five rule characters.
                  line(p, {{"", f10, 0, 500, kFieldLeft, kBorderTop}}, false);
                  line(p, {{"total", f10, 0, 500, kFieldLeft, kBorderDoubleBelow | kBorderBelow}});
              }),
              kPage + "-----\ntotal\n=====\n");
}

TEST(TextBackend, SkipsLeaveBlankRowsAndPagesStartAfresh) {
    const short f = xpf_font_default(0);
    EXPECT_EQ(render([&](short p) {
                  line(p, {{"top", f, 0, 0, kFieldLeft}});
                  // 320 units are two rows of 160, hence two empty rows before the next text.
                  xpf_ptr_vertical_skip(p, 320);
                  line(p, {{"after two", f, 100, 0, kFieldLeft}});
                  xpf_ptr_new_page(p);
                  line(p, {{"next", f, 0, 0, kFieldLeft}});
              }),
              kPage + "top\n\n\n after two\n=== page 2 (portrait 4000x1600) ===\nnext\n");
}

} // namespace
