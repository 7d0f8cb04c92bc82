/*
 * Checks a design view by reading back the pixels of its image, the primitives it records and the
 * scroll ranges it sets. show_view builds the views: the DesignViewPrimitives tests draw by hand
 * on a view without a window, while the DesignViewDocument tests attach theirs to a design of
 * mostly blank lines opened through EditorTest. Positions are document coordinates, which pixel()
 * turns into image coordinates, so expectations hold after scrolling too. Recording is switched on
 * only once the view has been shown and drawn, so the records hold just what the step under test
 * caused.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>

#include "editor/blank_instr.h"
#include "editor/design_units.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "model/io_font_class.h"
#include "platform/bitmap/re_varod.h"
#include "platform/print/xpf_font.h"
#include "tests/editor/editor_fixture.h"

namespace {

// These values have no alpha byte, because pixel() masks it off before the comparison.
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kGrey192 = 0xC0C0C0;
constexpr QRgb kGrey128 = 0x808080;

// A design view shown on the offscreen screen, optionally over a design window.
std::unique_ptr<DesignView> show_view(DesignWindow* window, QSize size) {
    auto view = std::make_unique<DesignView>();
    if (window != nullptr) {
        // The window gets a plain pointer and the caller keeps ownership. The view joins the
        // window before it is shown, so the initial update already finds the design.
        window->AddView(view.get());
    }
    view->resize(size);
    view->show();
    // Pending show and resize events are handled before OnInitialUpdate, so that it works with the
    // size asked for. The final UpdateWindow leaves no drawing outstanding that a test could
    // mistake for its own.
    QCoreApplication::processEvents();
    view->OnInitialUpdate();
    QCoreApplication::processEvents();
    view->UpdateWindow();
    return view;
}

// The colour of a document pixel on the view's image.
QRgb pixel(const DesignView& view, int x, int y) {
    // The image covers only the visible area, so the scroll position is taken off first: scrolled
    // down by 40, document row 60 is image row 20. The position must lie in the visible area.
    return view.Image().pixel(x - view.ScrollX(), y - view.ScrollY()) & 0xFFFFFF;
}

// Counts the records whose name matches exactly; a primitive that was not drawn gives 0.
int count_records(const DesignView& view, const std::string& primitive) {
    int n = 0;
    for (const DrawnPrimitive& p : view.Recorded()) {
        n += p.primitive == primitive ? 1 : 0;
    }
    return n;
}

// With no design window attached, the image starts out white where these tests draw, and each test
// gets a new view, so fixed coordinates can be used without clearing anything.
class DesignViewPrimitives : public testing::Test {
protected:
    DesignViewPrimitives() {
        // Qt needs its application object before the first widget is created.
        testsupport::ensureApplication();
        m_view = show_view(nullptr, QSize(420, 320));
        IOFontClass font;
        m_view->SelectDesignFont(&font);
    }
    DesignView& view() { return *m_view; }

    std::unique_ptr<DesignView> m_view;
};

TEST_F(DesignViewPrimitives, ConversionsAndFonts) {
    ASSERT_EQ(view().PixelsPerInch(), 96);
    // Lengths are thousandths of an inch and fractions are cut off: 8500 * 96 / 1000 is 816, while
    // 1 gives 0.096 and so 0. Backwards, 1 pixel is 10.4 thousandths and gives 10, so small
    // lengths do not survive a round trip.
    const std::pair<int, int> toPixels[] = {{8500, 816}, {1000, 96}, {1, 0}};
    for (const auto& [thousandths, pixels] : toPixels) {
        EXPECT_EQ(view().ToPixels(thousandths), pixels) << thousandths;
    }
    const std::pair<int, int> fromPixels[] = {{816, 8500}, {1, 10}};
    for (const auto& [pixels, thousandths] : fromPixels) {
        EXPECT_EQ(view().FromPixels(pixels), thousandths) << pixels;
    }

    struct Case {
        const char* face;
        std::uint16_t modifiers;
        int height, weight;
        bool underline, italic, strikeOut;
    };
    // Each row sets at most one modifier and expects only its own field to change. The height is
    // 10 points in thousandths of an inch, 10 * 1000 / 72 = 138.9 cut to 138; it is negative
    // because a LOGFONT height below zero means the character height, not the cell height.
    const Case cases[] = {
        {"Arial", 0, -138, 400, false, false, false},
        {"Arial", kFontBold, -138, 700, false, false, false},
        {"Arial", kFontUnderline, -138, 400, true, false, false},
        {"Arial", kFontItalic, -138, 400, false, true, false},
        {"Arial", kFontStrikeOut, -138, 400, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        xpf_font_spec spec;
        spec.SetFaceName(c.face);
        spec.point_size = 10;
        spec.modifiers = c.modifiers;
        const LogFont font = font_spec_to_logfont(spec);
        EXPECT_EQ(font.lfFaceName, c.face);
        EXPECT_EQ(font.lfHeight, c.height);
        EXPECT_EQ(font.lfWeight, c.weight);
        EXPECT_EQ(font.lfUnderline, c.underline);
        EXPECT_EQ(font.lfItalic, c.italic);
        EXPECT_EQ(font.lfStrikeOut, c.strikeOut);
    }
    // Without a face name the size and the bold modifier are ignored as well, and the result is a
    // default LogFont.
    xpf_font_spec empty;
    empty.point_size = 10;
    empty.modifiers = kFontBold;
    EXPECT_EQ(font_spec_to_logfont(empty), LogFont{});

    // The default font is 10-point Arial: 138 thousandths are 13 pixels at 96 pixels per inch.
    IOFontClass arial;
    view().SelectDesignFont(&arial);
    EXPECT_EQ(view().ViewFont().pixelSize(), 13);
    EXPECT_GT(view().TextHeight(), 13);
    EXPECT_EQ(view().BaselineOffset(), view().TextAscent() + view().ExternalLeading());
    EXPECT_GT(view().TextWidth("Page Break"), view().TextWidth("Page"));
}

TEST_F(DesignViewPrimitives, FillBoxAndFramesKeepTheirPixelRules) {
    // A fill stops at x + width - 2 and y + height - 2: 30 x 20 at 10,10 colours columns 10 to 38
    // and rows 10 to 28. The loops go beyond the box on all sides to catch a fill that is one
    // pixel too large.
    view().FillBox(true, 10, 10, 30, 20, false);
    for (int y = 9; y <= 30; ++y) {
        for (int x = 9; x <= 40; ++x) {
            const bool inside = x >= 10 && x <= 38 && y >= 10 && y <= 28;
            ASSERT_EQ(pixel(view(), x, y), inside ? kGrey192 : kWhite) << x << "," << y;
        }
    }
    // The same box with the first argument false paints white, which is how a grey band is taken
    // away again.
    view().FillBox(false, 10, 10, 30, 20, false);
    EXPECT_EQ(pixel(view(), 10, 10), kWhite);
    EXPECT_EQ(pixel(view(), 38, 28), kWhite);

    view().DrawFrame(100, 10, 40, 20, false, 0);
    EXPECT_EQ(pixel(view(), 100, 15), kGrey128);
    EXPECT_EQ(pixel(view(), 138, 15), kGrey128); // the right column is x + width - 2
    EXPECT_EQ(pixel(view(), 139, 15), kWhite);
    EXPECT_EQ(pixel(view(), 120, 20), kWhite); // hollow

    // With colour 0 the flag picks the look: grey when false, as above, and black here.
    view().DrawFrame(200, 10, 40, 20, true, 0);
    EXPECT_EQ(pixel(view(), 200, 15), kBlack);
    EXPECT_EQ(pixel(view(), 220, 10), kWhite); // one pixel lower
    EXPECT_EQ(pixel(view(), 220, 11), kBlack);

    // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so this colour reads back
    // as 0x0000FF.
    const COLORREF blue = RGB(0, 0, 255);
    view().DrawFrame(300, 10, 40, 20, false, blue);
    // A frame with a colour of its own has a broken outline. The left column has 19 rows, 10 to
    // 28, and each must be either blue or white; the exact pattern is left open as long as both
    // occur more than five times.
    int coloured = 0;
    int gaps = 0;
    for (int y = 10; y <= 28; ++y) {
        const QRgb p = pixel(view(), 300, y);
        coloured += p == 0x0000FF ? 1 : 0;
        gaps += p == kWhite ? 1 : 0;
    }
    EXPECT_GT(coloured, 5);
    EXPECT_GT(gaps, 5);
    EXPECT_EQ(coloured + gaps, 19);
}

TEST_F(DesignViewPrimitives, RulesMarkersAndPageBreaks) {
    // With the flag false the rule is double, on rows 50 and 52 with a white row between. With it
    // true, further down, only row 50 is drawn.
    view().DrawRule(10, 50, 40, false);
    for (int x = 10; x < 50; ++x) {
        ASSERT_EQ(pixel(view(), x, 50), kBlack) << x;
        ASSERT_EQ(pixel(view(), x, 51), kWhite) << x;
        ASSERT_EQ(pixel(view(), x, 52), kBlack) << x;
    }
    EXPECT_EQ(pixel(view(), 50, 50), kWhite); // a line excludes its end point
    view().DrawRule(100, 50, 40, true);
    EXPECT_EQ(pixel(view(), 100, 50), kBlack);
    EXPECT_EQ(pixel(view(), 100, 52), kWhite);

    // The marker is a black line over columns 1 to 24 of the given row; column 0 and column 25
    // stay white.
    view().DrawEndMarker(70);
    for (int x = 1; x <= 24; ++x) {
        ASSERT_EQ(pixel(view(), x, 70), kBlack) << x;
    }
    EXPECT_EQ(pixel(view(), 0, 70), kWhite);
    EXPECT_EQ(pixel(view(), 25, 70), kWhite);

    // The caption hides the dotted line under it: on the middle row the caption's pixels are those of
    // the caption drawn alone, and the dots show either side of it.
    const int height = view().TextHeight();
    const int top = 100;
    // The dotted line runs through the middle row of the band, so this is the row where caption
    // and dots could collide.
    const int middle = top + height / 2;
    const int captionWidth = view().TextWidth(DesignView::kPageBreakCaption);
    const int captionX = (400 - captionWidth) / 2;
    view().DrawPageBreak(0, 400, top, height);
    const int referenceTop = 200;
    // One acquisition spans the whole sequence, because the outermost release puts the background
    // mode back: released after SetOpaqueBackground, the reference text would no longer be drawn
    // opaque.
    view().AcquireDrawDC();
    view().SetOpaqueBackground();
    view().PutText(captionX, referenceTop, DesignView::kPageBreakCaption);
    view().RestoreBackgroundMode();
    view().ReleaseDrawDC();
    for (int x = captionX; x < captionX + captionWidth; ++x) {
        ASSERT_EQ(pixel(view(), x, middle), pixel(view(), x, referenceTop + height / 2)) << x;
    }
    int dotsLeft = 0;
    for (int x = 1; x < captionX; ++x) {
        dotsLeft += pixel(view(), x, middle) == kBlack ? 1 : 0;
    }
    // Only a lower bound is set, so the spacing of the dots may vary while a missing line still
    // fails.
    EXPECT_GT(dotsLeft, captionX / 3);
    EXPECT_EQ(pixel(view(), 0, middle), kWhite);

    // A picture is scaled into its rectangle without smoothing: a black and a white pixel become two
    // solid halves.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 255, 255));
    reVarod image;
    image.SetImage(picture);
    // The position is in pixels but the size is in thousandths: 250 gives 24 columns and 125 gives
    // 12 rows. The halves therefore meet at column 300 + 12 = 312, and row 205 lies inside the
    // picture.
    view().DrawImage(300, 200, 250, 125, image); // 24 x 12 pixels
    for (int x = 300; x < 324; ++x) {
        ASSERT_EQ(pixel(view(), x, 205), x < 312 ? kBlack : kWhite) << x;
    }
}

TEST_F(DesignViewPrimitives, TextIsPlacedByItsTopLeftCorner) {
    const int x = 50;
    const int y = 60;
    // Neither letter has a descender, which the baseline check at the end relies on.
    const int width = view().TextWidth("HW");
    const int height = view().TextHeight();
    view().AcquireDrawDC();
    // Cyan differs from both the white page and the black ink, so the exact extent of the text
    // cell can be seen in the image.
    view().SetBackColour(RGB(0, 255, 255));
    view().SetOpaqueBackground();
    view().PutText(x, y, "HW");
    view().RestoreBackgroundMode();
    view().RestoreBackColour();
    view().ReleaseDrawDC();
    int ink = 0;
    // The scan takes in three extra pixels on each side. Outside the measured cell everything must
    // still be white, so TextWidth and TextHeight have to agree with what PutText really covers.
    for (int py = y - 3; py < y + height + 3; ++py) {
        for (int px = x - 3; px < x + width + 3; ++px) {
            const QRgb p = pixel(view(), px, py);
            const bool inside = px >= x && px < x + width && py >= y && py < y + height;
            if (!inside) {
                ASSERT_EQ(p, kWhite) << px << "," << py;
            } else if (p != 0x00FFFF) {
                ++ink; // the glyphs, on the opaque background
            }
        }
    }
    EXPECT_GT(ink, 10);
    // The capitals stand on the baseline: nothing of them lies below the ascent.
    for (int px = x; px < x + width; ++px) {
        ASSERT_EQ(pixel(view(), px, y + view().TextAscent() + 1), 0x00FFFFu) << px;
    }
}

TEST_F(DesignViewPrimitives, XorShapesInvertExactlyTheirOutline) {
    // The box reaches column 118 and row 58, so the rectangle below lies partly on grey and partly
    // on white.
    view().FillBox(true, 0, 0, 120, 60, false); // grey under part of the shapes
    // A deep copy is needed, as the view goes on drawing into its own image.
    const QImage before = view().Image().copy();

    view().BeginXorDraw();
    view().DrawXorRect(100, 40, 50, 30);
    view().DrawXorVLine(200, 20, 25);
    view().EndXorDraw();
    const QImage once = view().Image().copy();
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            // The outline follows the same rule as a fill: 50 x 30 at 100,40 has its far edges at
            // column 148 and row 68. The corners count once; a corner drawn by two edges would be
            // inverted twice and look untouched. The vertical line covers rows 20 to 44, without
            // its end point.
            const bool onRect = (x >= 100 && x <= 148 && (y == 40 || y == 68)) ||
                                (y >= 40 && y <= 68 && (x == 100 || x == 148));
            const bool onLine = x == 200 && y >= 20 && y < 45;
            const QRgb expected = (before.pixel(x, y) ^ ((onRect || onLine) ? 0xFFFFFF : 0)) & 0xFFFFFF;
            ASSERT_EQ(once.pixel(x, y) & 0xFFFFFF, expected) << x << "," << y;
        }
    }
    // 0xC0 ^ 0xFF is 0x3F in each channel.
    EXPECT_EQ(once.pixel(100, 50) & 0xFFFFFF, 0x3F3F3F); // grey inverted

    // Inverting the same pixels a second time restores them, so feedback can be removed without
    // redrawing what lies beneath. This works only if both passes use identical coordinates.
    view().BeginXorDraw();
    view().DrawXorRect(100, 40, 50, 30);
    view().DrawXorVLine(200, 20, 25);
    view().EndXorDraw();
    EXPECT_EQ(view().Image(), before);
}

TEST_F(DesignViewPrimitives, PrimitivesOutsideTheClipBoxDrawNothing) {
    const QSize client = view().ClientSize();
    // Fifty rows under the visible area, so that no primitive placed here can reach into it.
    const int below = client.height() + 50;
    const QImage before = view().Image().copy();
    view().SetRecording(true);
    view().PutText(10, below, "hidden");
    view().FillBox(true, 10, below, 50, 20, true);
    view().DrawFrame(10, below, 50, 20, true, 0);
    view().DrawRule(10, below, 50, false);
    view().DrawPageBreak(0, 300, below, 20);
    // The two XOR shapes test the sides instead: one starts right of the visible area, the other
    // lies left of column 0.
    view().DrawXorRect(client.width() + 10, 10, 20, 20);
    view().DrawXorVLine(-5, 10, 20);
    view().EraseBelow(below);
    EXPECT_EQ(view().Image(), before);
    // An unchanged image alone would not show that the work was skipped; the empty list shows that
    // the clip test comes before recording.
    EXPECT_TRUE(view().Recorded().empty());
    EXPECT_FALSE(view().IsBandVisible(below, 10));
    EXPECT_FALSE(view().IsBandVisible(-20, 20)); // ends where the visible area starts
    // One row more and the band covers row 0, since -20 + 21 = 1.
    EXPECT_TRUE(view().IsBandVisible(-20, 21));
}

TEST_F(DesignViewPrimitives, NestedAcquisitionsOpenOnePainterAndTheOutermostReleaseRestores) {
    // A restore without a set puts back the colour kept at the initial update.
    view().AcquireDrawDC();
    // The kept colour is red, unlike the black of a new acquisition, so the check can tell where
    // the value came from.
    view().RestoreTextColour();
    EXPECT_EQ(view().CurrentTextColour(), RGB(255, 0, 0));
    view().ReleaseDrawDC();
    EXPECT_EQ(view().CurrentTextColour(), RGB(0, 0, 0));

    // Earlier drawing has opened painters too, so only the difference counts.
    const int openings = view().PainterOpenings();
    view().AcquireDrawDC();
    view().AcquireDrawDC();
    view().SetTextColour(RGB(0, 0, 255));
    view().SetOpaqueBackground();
    view().PutText(10, 10, "nested");
    view().FillBox(false, 0, 40, 10, 10, false);
    // The inner release must leave colour and background mode alone; only the release that matches
    // the first acquisition resets them. The single opening also shows that PutText and FillBox
    // used the painter already open.
    view().ReleaseDrawDC();
    EXPECT_EQ(view().CurrentTextColour(), RGB(0, 0, 255));
    EXPECT_TRUE(view().IsOpaqueBackground());
    view().ReleaseDrawDC();
    EXPECT_EQ(view().PainterOpenings(), openings + 1);
    EXPECT_EQ(view().CurrentTextColour(), RGB(0, 0, 0));
    EXPECT_FALSE(view().IsOpaqueBackground());

    // Outside an acquisition the colour calls have no drawing context and change nothing.
    view().SetTextColour(RGB(0, 255, 0));
    EXPECT_EQ(view().CurrentTextColour(), RGB(0, 0, 0));
}

TEST(DesignViewHelpers, InsertCharsClampsItsIndex) {
    struct Case {
        std::string target;
        std::uint16_t index;
        const char* text;
        std::string expected;
    };
    const Case cases[] = {{"abc", 1, "XY", "aXYbc"},
                          {"abc", 0, "X", "Xabc"},
                          {"abc", 3, "d", "abcd"},
                          {"abc", 200, "d", "abcd"},
                          {"", 65535, "x", "x"}};
    // Each case is copied because insert_chars changes its target in place and the table is const.
    // An index past the end appends: 200 in a text of three characters acts as 3.
    for (Case c : cases) {
        insert_chars(c.target, c.index, c.text);
        EXPECT_EQ(c.target, c.expected) << c.index;
    }
    // Right and bottom edges are exclusive, so rectangles that merely touch at x = 10 have nothing
    // in common and give the zero rectangle.
    EXPECT_TRUE(is_zero_rect(intersect_rect(ViewRect{0, 0, 10, 10}, ViewRect{10, 0, 20, 10})));
    EXPECT_EQ(intersect_rect(ViewRect{0, 0, 10, 10}, ViewRect{5, 5, 20, 20}), (ViewRect{5, 5, 10, 10}));
    EXPECT_TRUE(is_negative(-1));
    EXPECT_FALSE(is_negative(0));
}

// A line wider than any page.
class WideLine : public BlankInstr {
public:
    int RightEdgeX(DesignWindow& /*window*/) override { return 1500; }
};

// The view is a member of this class, so it is destroyed before the application and the frame,
// which belong to the base class.
class DesignViewDocument : public editortest::EditorTest {
protected:
    // A new design with `lines` blank lines in all, in a view of `size`.
    DesignWindow* OpenShown(int lines, QSize size) {
        DesignWindow* window = Open("LAYOUT", true);
        // Tops the design up to the wanted count, including any lines a new design already has; it
        // does not remove lines. This comes before show_view so that the first drawing sees them
        // all.
        while (static_cast<int>(window->GetModel()->GetLines().size()) < lines) {
            window->GetModel()->GetLines().push_back(std::make_unique<BlankInstr>());
        }
        m_view = show_view(window, size);
        return window;
    }
    DesignView& view() { return *m_view; }
    // The pointers are a snapshot: they do not follow later insertions and must not be used after
    // their line is erased.
    std::vector<Instr*> Lines(DesignWindow* window) {
        std::vector<Instr*> lines;
        for (auto& line : window->GetModel()->GetLines()) {
            lines.push_back(line.get());
        }
        return lines;
    }

    std::unique_ptr<DesignView> m_view;
};

TEST_F(DesignViewDocument, ExposeCopiesAndInvalidationDrawsBeforeTheNextCopy) {
    DesignWindow* window = OpenShown(40, QSize(400, 300));
    view().SetRecording(true);
    // A repaint of the viewport alone copies the finished image, so no OnDraw is recorded.
    view().ScrollArea()->viewport()->repaint();
    EXPECT_EQ(count_records(view(), "OnDraw"), 0);

    // The top of the sixth line, so that there are lines above it that must stay out of the
    // drawing.
    const int y = Lines(window)[5]->GetTop();
    view().InvalidateFrom(y);
    EXPECT_TRUE(view().Recorded().empty()); // nothing is drawn until the copy
    view().ScrollArea()->viewport()->repaint();
    ASSERT_EQ(count_records(view(), "OnDraw"), 1);
    const DrawnPrimitive& draw = view().Recorded().front();
    EXPECT_EQ(draw.box.top, y);
    EXPECT_EQ(draw.box.bottom, view().ClientSize().height());
    // Only the lines in the invalid region draw their band.
    for (const DrawnPrimitive& p : view().Recorded()) {
        if (p.primitive == "FillBox") {
            // A band that ended at or above y would belong to a line outside the invalid region.
            EXPECT_GT(p.box.bottom, y);
        }
    }
    EXPECT_GT(count_records(view(), "FillBox"), 1);
}

TEST_F(DesignViewDocument, ScrollingDrawsOnlyTheUncoveredStripAndKeepsFeedbackInPlace) {
    // Sixty lines make the design much taller than the view, which gives the scroll bar the range
    // of more than 40 that is checked below.
    OpenShown(60, QSize(400, 300));
    const int clientHeight = view().ClientSize().height();
    ASSERT_GT(view().ScrollArea()->verticalScrollBar()->maximum(), 40);

    // The rectangle is drawn before scrolling, so it has to move along with the copied part of the
    // image.
    view().BeginXorDraw();
    view().DrawXorRect(20, 60, 80, 30);
    view().EndXorDraw();
    view().SetRecording(true);
    view().ScrollArea()->verticalScrollBar()->setValue(40);
    view().UpdateWindow();
    ASSERT_EQ(count_records(view(), "OnDraw"), 1);
    const ViewRect strip = view().Recorded().front().box;
    // Scrolling down by 40 uncovers 40 rows at the bottom, given here in document coordinates; the
    // rest is moved, not drawn again.
    EXPECT_EQ(strip.top, clientHeight);
    EXPECT_EQ(strip.bottom, clientHeight + 40);

    // Drawing the rectangle again at the same document place erases it: the image is then what a
    // full drawing of the scrolled design gives.
    view().BeginXorDraw();
    view().DrawXorRect(20, 60, 80, 30);
    view().EndXorDraw();
    const QImage afterErase = view().Image().copy();
    view().Invalidate();
    view().UpdateWindow();
    EXPECT_EQ(view().Image(), afterErase);
}

TEST_F(DesignViewDocument, AResizeDrawsOnlyWhatItUncovers) {
    OpenShown(60, QSize(400, 300));
    const QSize before = view().ClientSize();
    view().SetRecording(true);
    view().resize(view().width() + 60, view().height());
    QCoreApplication::processEvents();
    view().UpdateWindow();
    ASSERT_EQ(count_records(view(), "OnDraw"), 1);
    const ViewRect strip = view().Recorded().front().box;
    // Sixty columns wider, the view draws a strip that starts at the old right edge and has the
    // full height.
    EXPECT_EQ(strip, (ViewRect{before.width(), 0, before.width() + 60, before.height()}));
    EXPECT_EQ(view().Image().size(), view().ClientSize());

    // Narrowing uncovers nothing.
    view().ClearRecorded();
    view().resize(view().width() - 100, view().height());
    QCoreApplication::processEvents();
    view().UpdateWindow();
    EXPECT_EQ(count_records(view(), "OnDraw"), 0);
    EXPECT_EQ(view().Image().size(), view().ClientSize());
}

TEST_F(DesignViewDocument, ScrollSizesFollowTheClientAndTheDesign) {
    DesignWindow* window = OpenShown(60, QSize(1000, 300));
    const int average = view().AverageCharWidth();
    ASSERT_GT(average, 0);
    // In a wide view a horizontal step is ten average characters; in the narrow view further down
    // it is a tenth of the client width.
    EXPECT_EQ(view().LineScrollSize().width(), 10 * average);
    EXPECT_EQ(view().LineScrollSize().height(), view().TextHeight());

    window->Layout();
    const QSize client = view().ClientSize();
    QScrollBar* h = view().ScrollArea()->horizontalScrollBar();
    QScrollBar* v = view().ScrollArea()->verticalScrollBar();
    EXPECT_EQ(h->maximum(), 0); // the page fits
    EXPECT_EQ(v->maximum(), window->GetTotalHeight() - client.height());

    view().resize(60, 120);
    QCoreApplication::processEvents();
    const QSize narrow = view().ClientSize();
    // Fractions are cut off: a client 45 pixels wide would give a line step of 4 and a page step
    // of 40.
    EXPECT_EQ(view().LineScrollSize().width(), static_cast<int>(0.1 * narrow.width()));
    EXPECT_EQ(h->pageStep(), static_cast<int>(0.9 * narrow.width()));
    EXPECT_EQ(v->pageStep(), static_cast<int>(0.9 * narrow.height()));
    window->Layout();
    // The client size is asked for again because a scroll bar that appears takes room from it.
    EXPECT_EQ(h->maximum(), window->GetPageWidth() - view().ClientSize().width());
    EXPECT_EQ(v->maximum(), window->GetTotalHeight() - view().ClientSize().height());
}

TEST_F(DesignViewDocument, LayoutOfBlankLinesAndThePageWidth) {
    DesignWindow* window = OpenShown(4, QSize(500, 400));
    // The cast is unchecked, so the third line has to be a BlankInstr.
    auto* large = static_cast<BlankInstr*>(Lines(window)[2]);
    large->Record()->SetFontSize(20);
    window->Layout();
    const int lineHeight = window->GetLineHeight();
    ASSERT_GT(lineHeight, 0);
    EXPECT_GT(large->Height(*window), lineHeight);
    EXPECT_EQ(window->GetLineHeight(), lineHeight); // measuring selected the design font again
    // Each line must start exactly where the one before it ends, the taller third line included.
    int sum = 0;
    for (Instr* line : Lines(window)) {
        EXPECT_EQ(line->GetTop(), sum);
        sum += line->Height(*window);
    }
    // Layout leaves three line heights of room below the last line, whereas RelayoutFrom sets the
    // total to the bare sum of the lines.
    EXPECT_EQ(window->GetTotalHeight(), sum + 3 * lineHeight);
    window->RelayoutFrom(window->GetModel()->GetLines().begin());
    EXPECT_EQ(window->GetTotalHeight(), sum);

    const int portrait = view().ToPixels(kPortraitPageWidth);
    const int landscape = view().ToPixels(kLandscapePageWidth);
    EXPECT_EQ(window->GetPageWidth(), portrait);
    window->ChangeOrientation(true);
    EXPECT_EQ(window->GetPageWidth(), landscape);
    window->ChangeOrientation(false);
    EXPECT_EQ(window->GetPageWidth(), portrait);

    // A landscape design lays out on the landscape page.
    window->GetStmtDes()->SetLandscape(true);
    // Zero drops the width left by ChangeOrientation, so the width checked below can only come
    // from Layout reading the design.
    window->SetPageWidth(0);
    window->Layout();
    EXPECT_EQ(window->GetPageWidth(), landscape);
    window->GetStmtDes()->SetLandscape(false);

    // A wider line widens the page at the next layout and keeps it wide in portrait.
    auto& lines = window->GetModel()->GetLines();
    const auto wide = lines.insert(std::next(lines.begin()), std::make_unique<WideLine>());
    window->Layout();
    EXPECT_EQ(window->GetPageWidth(), 1500);
    window->ChangeOrientation(false);
    EXPECT_EQ(window->GetPageWidth(), 1500);
    // ChangeOrientation takes the lines into account: with the wide line it kept 1500, and once
    // that line is gone the width falls back to the portrait page without a Layout.
    lines.erase(wide);
    window->ChangeOrientation(false);
    EXPECT_EQ(window->GetPageWidth(), portrait);
}

TEST_F(DesignViewDocument, RedrawShowsTheSelectionAndTheEndMarker) {
    // The visible area is wider than the page: the current line's band reaches its right edge.
    DesignWindow* window = OpenShown(3, QSize(1000, 300));
    const std::vector<Instr*> lines = Lines(window);
    ASSERT_LT(window->GetPageWidth(), view().ClientSize().width());
    // The fill rule leaves the last column free: in a client 1000 pixels wide the band covers
    // columns 0 to 998 and column 999 stays white.
    const int right = view().ClientSize().width() - 2; // the last column a fill reaches
    const Instr* current = window->CurrentLine();
    ASSERT_EQ(current, lines[0]);
    const int h = lines[0]->Height(*window);
    for (int y = 0; y < h; ++y) {
        ASSERT_EQ(pixel(view(), 0, y), kGrey192) << y;
        ASSERT_EQ(pixel(view(), right, y), kGrey192) << y;
        ASSERT_EQ(pixel(view(), right + 1, y), kWhite) << y;
    }
    EXPECT_EQ(pixel(view(), 30, lines[1]->GetTop() + 1), kWhite);

    Instr* last = lines.back();
    // The end marker lies on the middle row of the last line, which is not selected here, so the
    // columns beyond the marker are white.
    const int middle = last->GetTop() + last->Height(*window) / 2;
    for (int x = 1; x <= 24; ++x) {
        ASSERT_EQ(pixel(view(), x, middle), kBlack) << x;
    }
    EXPECT_EQ(pixel(view(), 30, middle), kWhite);

    // Moving the current line and redrawing both lines moves the grey band.
    auto second = std::next(window->GetModel()->GetLines().begin());
    // Current line and anchor on the same line make a selection of one. Both lines are redrawn,
    // the first to lose its band and the second to gain it.
    window->SetCurrentLine(second, second);
    lines[0]->Redraw(*window);
    lines[1]->Redraw(*window);
    EXPECT_EQ(pixel(view(), 30, 1), kWhite);
    EXPECT_EQ(pixel(view(), 30, lines[1]->GetTop() + 1), kGrey192);

    // The selection runs from the anchor to the current line whichever is above.
    auto first = window->GetModel()->GetLines().begin();
    auto third = std::next(first, 2);
    // Lines one and three take turns as current line and anchor, so the middle line must be
    // selected in either direction.
    for (const auto& [current, anchor] : {std::pair{first, third}, std::pair{third, first}}) {
        window->SetCurrentLine(current, anchor);
        window->DrawAll(nullptr);
        for (Instr* line : lines) {
            EXPECT_TRUE(window->IsSelected(line));
            EXPECT_EQ(pixel(view(), 30, line->GetTop() + 1), kGrey192);
        }
    }
    window->SetCurrentLine(second, second);
    // IsSelected follows the new selection at once, without a redraw.
    EXPECT_FALSE(window->IsSelected(lines[0]));
    EXPECT_FALSE(window->IsSelected(lines[2]));
}

} // namespace
