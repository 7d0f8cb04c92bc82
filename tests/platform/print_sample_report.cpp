/*
 * Prints a fixed three-page report through the formatter calls and supplies its fonts and texts,
 * so that tests of different backends share the same input. Each printed line is built, sent and
 * destroyed by one helper, while skips, the bitmap and page changes go to the printer directly.
 * The recorded events, the text golden and the positions checked in the PDF depend on this content
 * and its order.
 */
#include "print_sample_report.h"

#include "platform/bitmap/re_varod.h"
#include "platform/print/print_line.h"
#include "platform/print/printer.h"
#include "platform/print/xpf_font.h"
#include "tests/support/qt_application.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace print_sample {

void line(short printer, std::initializer_list<Field> fields, bool advance) {
    _print_line* l = xpf_pl_construct();
    for (const auto& f : fields) {
        _field_desc* d = xpf_fd_construct(f.text, f.font, f.pos, f.width, f.format, f.decimals);
        // The border is not among the constructor's arguments here, so it is set separately,
        // before the descriptor goes into the line.
        xpf_fd_set_border(d, f.border);
        xpf_pl_insert_field(l, d);
        xpf_fd_destruct(d);
    }
    // A new line advances unless told otherwise, so only the false case needs a call.
    if (!advance) {
        xpf_pl_set_line_adv(l, 0);
    }
    xpf_ptr_line_print(printer, l);
    xpf_pl_destruct(l);
}

namespace {

// A 40 x 20 picture, red with a blue top-left quarter, so that a flipped or shifted drawing shows
// in the colours. Painting is ended before the image is handed on.
reVarod sample_picture() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 10, QColor(30, 30, 200));
    painter.end();
    reVarod picture;
    picture.SetImage(image);
    return picture;
}

} // namespace

Fonts fonts() {
    Fonts f;
    f.body = xpf_font_default(0);
    // The title starts from the default font's spec, so only its size differs before bold is
    // added.
    auto spec = xpf_fs_construct(f.body);
    spec->point_size = 12;
    spec->point_width = 12;
    f.title = xpf_font_modify(xpf_fs_font_num(*spec), kFontBold, 0);
    f.italic = xpf_font_modify(f.body, kFontItalic, 0);
    return f;
}

void print(short p) {
    const Fonts f = fonts();
    const short b = f.body;
    line(p, {{"Example Company", f.title, 0, 8000, kFieldCentre}, {"Page 1", b, 0, 8000, kFieldRight}});
    line(p, {{"", b, 0, 0, kFieldLeftAlt}});
    line(p, {{"Current Month", b, 3000, 1500, kFieldRight, kBorderBelow},
             {"Year to Date", b, 5000, 1500, kFieldRight, kBorderBelow}});
    // In these lists the border comes before the decimals, so "0, 2" means no border and two
    // decimals.
    line(p, {{"Cash", b, 0, 0, kFieldLeftAlt},
             {"1,234.00", b, 3000, 1500, kFieldNumeric, 0, 2},
             {"5,678.00", b, 5000, 1500, kFieldNumeric, 0, 2}});
    // The amount's box is 100 narrower than its neighbours and ends at 4400, where the ")"
    // follows. The digits thus stay aligned with the column.
    line(p, {{"Receivables", b, 0, 0, kFieldLeft},
             {"(120.00", b, 3000, 1400, kFieldNumeric, 0, 2},
             {")", b, 4400, 0, kFieldFollows},
             {"40.00", b, 5000, 1500, kFieldNumeric, 0, 2}});
    // The rule before the total: an empty line that does not advance, so the total shares its band.
    line(p, {{"", b, 3000, 1500, kFieldLeftAlt, kBorderTop}, {"", b, 5000, 1500, kFieldLeftAlt, kBorderTop}},
         false);
    line(p, {{"Total current assets", b, 0, 0, kFieldLeftAlt},
             {"1,114.00", b, 3000, 1500, kFieldNumeric, kBorderDoubleBelow, 2},
             {"5,718.00", b, 5000, 1500, kFieldNumeric, kBorderDoubleBelow, 2}});
    // An image as the page driver prints one: skip 50, draw from the position down, skip its height.
    const reVarod picture = sample_picture();
    // The skip returns the position after moving, 9508 - 50 = 9458 in the recorded run. Positions
    // fall towards the bottom, so the lower edge is top - 1000. Drawing does not move the
    // position, hence the second skip.
    const short top = xpf_ptr_vertical_skip(p, 50);
    xpf_ptr_draw_bitmap(p, &picture, 0, top, 2000, top - 1000);
    xpf_ptr_vertical_skip(p, 1000);
    line(p, {{"After the image", f.italic, 0, 0, kFieldLeft}});

    _printer_setup setup;
    setup.orientation = kOrientationLandscape;
    // The orientation is set before the new page is started, so that page 2 already opens as
    // landscape.
    xp_reset_printer(p, &setup, true);
    xpf_ptr_new_page(p);
    line(p, {{"Landscape page", b, 0, 10500, kFieldCentre},
             {"99.99", b, 9000, 1500, kFieldRight, kBorderTop | kBorderBelow, 2}});

    setup.orientation = kOrientationPortrait;
    xp_reset_printer(p, &setup, true);
    xpf_ptr_new_page(p);
    line(p, {{"End of report", b, 0, 6000, kFieldLeftAlt}});
}

void ensure_gui_application() {
    // One application type for the whole test program, so the widget tests can run in it too.
    testsupport::ensureApplication();
}

// The order has to match print(). The amount "(120.00" and its ")" are two fields there but one
// text here, as they touch on the page.
std::vector<std::string> texts() {
    return {"Example Company",
            "Page 1",
            "Current Month",
            "Year to Date",
            "Cash",
            "1,234.00",
            "5,678.00",
            "Receivables",
            "(120.00)",
            "40.00",
            "Total current assets",
            "1,114.00",
            "5,718.00",
            "After the image",
            "Landscape page",
            "99.99",
            "End of report"};
}

} // namespace print_sample
