#include <gtest/gtest.h>

#include <QImage>

#include "engine/blank_instr_class.h"
#include "engine/image_instr_class.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "model/io_blank_instr_class.h"
#include "model/io_image_instr_class.h"
#include "platform/bitmap/re_varod.h"
#include "platform/print/xpf_font.h"
#include "tests/engine/report_fixture.h"

namespace {

using Events = std::vector<std::string>;

// Header records of a design that is too wide for its page: a 20-point blank and a picture 12000
// wide on a page 8000 wide, so shrink to fit scales everything by 2/3.
struct WideHeader {
    IOBlankInstrClass blank;
    IOImageInstrClass image;

    WideHeader() {
        blank.SetFontSize(20);
        image.SetSize(CSize{12000, 400});
        QImage pixels(30, 10, QImage::Format_RGB32);
        pixels.fill(Qt::black);
        auto bitmap = std::make_unique<reVarod>();
        bitmap->SetImage(pixels);
        image.SetBitmap(bitmap.release());
    }

    // The header's print objects, made afresh for each statement as the print run does.
    std::unique_ptr<Report::InstrList> Objects() {
        auto list = std::make_unique<Report::InstrList>();
        auto b = std::make_unique<BlankInstrClass>();
        b->SetIOInstr(&blank);
        list->push_back(std::move(b));
        auto i = std::make_unique<ImageInstrClass>();
        i->SetIOInstr(&image);
        list->push_back(std::move(i));
        return list;
    }
};

// Prints one statement of twenty report-font blanks under the wide header, shrunk to fit.
void print_shrunk_statement(Report& report, WideHeader& header, short designFont) {
    IOBlankInstrClass bodyBlank;
    StmtDes design;
    for (int i = 0; i < 20; ++i) {
        auto blank = std::make_unique<BlankInstrClass>();
        blank->SetIOInstr(&bodyBlank);
        design.AppendInstruction(std::move(blank));
    }
    report.InitReport(true, false, false, true, 1, false);
    report.SetFont(designFont);
    report.SetDesignInfo(&design, nullptr, nullptr);
    report.SetHeader(header.Objects());
    // What the print run does for a design with shrink to fit that is 12000 wide.
    report.SetScale(true);
    report.SetScaleFactor(static_cast<float>(report.PageWidth()) / 12000.0f);
    report.SetFont(report.ScaleFont(report.GetFont()));
    auto& body = design.GetInstructions();
    for (std::size_t k = 0; k < body.size(); ++k) {
        design.SetCurrentInstruction(static_cast<int>(k));
        body[k]->Print(&design, nullptr, nullptr, &report);
    }
    report.TerminateReport();
}

TEST(ReportScaling, ShrinkToFitScalesOnceForEveryPageAndEveryStatement) {
    RecordingPrinter printer(8000, 2000);
    WideHeader header;
    const short designFont = xpf_font_default(printer.Number()); // 10 points
    {
        Report report(printer.Number());
        print_shrunk_statement(report, header, designFont);
        print_shrunk_statement(report, header, designFont);
    }

    // Every page, of both statements, starts with the same header: the blank at 20 x 2/3 = 13 points
    // (208 high), then the picture at 8000 x 266, 50 below it.
    const Events pageHeader = {"line 2000+208", "skip 1792+50", "image 0,1742-8000,1476", "skip 1742+266"};
    const Events events = printer.Events();
    int pages = 0;
    int bodyLines = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].rfind("page ", 0) == 0) {
            ++pages;
            SCOPED_TRACE(events[i]);
            ASSERT_LE(i + pageHeader.size(), events.size() - 1);
            EXPECT_EQ(Events(events.begin() + static_cast<long>(i) + 1,
                             events.begin() + static_cast<long>(i + 1 + pageHeader.size())),
                      pageHeader);
        } else if (events[i].size() > 3 && events[i].compare(events[i].size() - 3, 3, "+96") == 0) {
            ++bodyLines; // a report-font blank at 10 x 2/3 = 6 points
        }
    }
    // 1476 of room under the header holds 15 lines of 96; twenty lines take two pages per statement.
    EXPECT_EQ(pages, 4);
    EXPECT_EQ(bodyLines, 40);
    // The records keep their own sizes.
    EXPECT_EQ(header.blank.GetFontSize(), 20);
    EXPECT_EQ(header.image.GetSize().cx, 12000);
    EXPECT_EQ(header.image.GetSize().cy, 400);
}

TEST(ReportScaling, ScaledFieldsAndFonts) {
    RecordingPrinter printer;
    Report report(printer.Number());
    report.SetScaleFactor(0.5f);
    struct Case {
        short position, width, scaledPosition, scaledWidth;
    };
    // A width that scales to nothing keeps 1.
    for (const Case& c : {Case{1000, 3001, 500, 1500}, Case{7, 1, 3, 1}, Case{0, 0, 0, 1}}) {
        _field_desc* field = xpf_fd_construct("x", 0, c.position, c.width, 1, 0);
        report.ScaleField(field);
        EXPECT_EQ(xpf_fd_get_pos(field), c.scaledPosition);
        EXPECT_EQ(xpf_fd_get_width(field), c.scaledWidth);
        xpf_fd_destruct(field);
    }
    struct FontCase {
        short points;
        short scaled;
    };
    for (const FontCase& c : {FontCase{10, 5}, FontCase{9, 4}, FontCase{1, 1}}) {
        SCOPED_TRACE(c.points);
        std::unique_ptr<xpf_font_spec> spec = xpf_fs_construct(xpf_font_default(0));
        spec->point_size = c.points;
        spec->point_width = c.points;
        const short font = xpf_fs_font_num(*spec);
        std::unique_ptr<xpf_font_spec> scaled = xpf_fs_construct(report.ScaleFont(font));
        EXPECT_EQ(scaled->point_size, c.scaled);
        EXPECT_EQ(scaled->FaceName(), spec->FaceName());
        // The font asked for is left as it was.
        EXPECT_EQ(xpf_fs_construct(font)->point_size, c.points);
    }
}

} // namespace
