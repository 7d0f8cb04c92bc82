/*
 * Prints two blank instructions, two image instructions and a page break into one report and
 * compares its text rendering with a golden file. The settings live in model objects, which the
 * engine objects are given by address and turn into listing lines when PrintData runs.
 */
#include <gtest/gtest.h>

#include "engine/blank_instr_class.h"
#include "engine/image_instr_class.h"
#include "engine/page_break_class.h"
#include "engine/report.h"
#include "model/io_blank_instr_class.h"
#include "model/io_image_instr_class.h"
#include "model/io_page_break_class.h"
#include "tests/engine/golden.h"
#include "tests/support/text_report.h"

namespace {

// The design listing's lines for the three simple instructions, in the text rendering.
TEST(InstrPrintData, ListingLinesOfBlankImageAndPageBreak) {
    // One blank keeps its defaults and the other gets a font size; likewise one image is centred
    // at a position and the other right-justified, so the listing shows both forms.
    IOBlankInstrClass plainBlank;
    IOBlankInstrClass sizedBlank;
    sizedBlank.SetFontSize(12);
    IOImageInstrClass logo;
    logo.SetName("C:\\pictures\\logo.bmp");
    logo.SetJust(ImageCenteredAtPosition);
    logo.SetCenterPos(4250);
    logo.SetSize(CSize{2000, 500});
    logo.SetIsUnderlay(true);
    IOImageInstrClass rule;
    rule.SetJust(ImageRight);
    rule.SetSize(CSize{1500, 250});
    rule.SetKeepAspect(false);
    IOPageBreakClass pageBreak;
    pageBreak.SetPrintFooter(0);

    // The model objects are declared first and therefore outlive the engine objects that were
    // given their addresses.
    BlankInstrClass blank1, blank2;
    blank1.SetIOInstr(&plainBlank);
    blank2.SetIOInstr(&sizedBlank);
    ImageInstrClass image1, image2;
    image1.SetIOInstr(&logo);
    image2.SetIOInstr(&rule);
    PageBreakClass breaker;
    breaker.SetIOInstr(&pageBreak);

    const std::string rendering = testsupport::render_report(8000, 4000, [&](Report& report) {
        blank1.PrintData(&report, nullptr, nullptr, 1);
        blank2.PrintData(&report, nullptr, nullptr, 2);
        image1.PrintData(&report, nullptr, nullptr, 3);
        image2.PrintData(&report, nullptr, nullptr, 4);
        breaker.PrintData(&report, nullptr, nullptr, 0);
    });

    const std::string expected = golden_text("engine/data/design_listing.txt", rendering);
    EXPECT_EQ(rendering, expected);
}

} // namespace
