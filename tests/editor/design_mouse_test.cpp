#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "editor/blank_instr.h"
#include "editor/blank_options.h"
#include "editor/column_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/instr.h"
#include "editor/page_break_opts_dlg.h"
#include "editor/text_instr.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/modal_run.h"

namespace {

using testsupport::ChunkSpec;
using testsupport::ColumnSpec;
using testsupport::DesignBuilder;

// Three columns at 0, 1500 and 3000 thousandths, 1400 wide: at 96 pixels an inch [0, 134],
// [144, 278] and [288, 422].
const std::vector<ColumnSpec> kColumns{{"ATITLE", 0, 1400}, {"ACRBAL", 1500, 1400}, {"ACRBUD", 3000, 1400}};

constexpr int kTextLine = 0;
constexpr int kColumnLine = 1;
constexpr int kOtherColumnLine = 4;
constexpr int kPageLine = 6;
constexpr int kFirstBlank = 7;
constexpr int kBlankCount = 30;
constexpr QSize kClient{600, 400};

int from_pixels(int pixels) {
    return pixels * 1000 / 96;
}

// A column as (start, width) in thousandths.
using Columns = std::vector<std::pair<int, int>>;

Columns columns_of(const ColumnInstr& line) {
    Columns columns;
    for (int i = 0; i < line.ColumnCount(); ++i) {
        columns.emplace_back(line.ColumnStart(i), line.Column(i)->GetWidth());
    }
    return columns;
}

const Columns kBuilt{{0, 1400}, {1500, 1400}, {3000, 1400}};

// One input of a mouse script, at a document x (or a client x, taken at the scroll position of the
// moment) and at `dy` below the top of line `line`, or at the document y `y` when one is given.
struct Step {
    enum Kind { kDown, kDrag, kMove, kUp, kTick, kScroll } kind = kDown;
    int x = 0;
    int line = kColumnLine;
    int dy = 5;
    bool client = false;
    std::optional<int> y;
};
Step step(Step::Kind kind, int x, int line, int dy) {
    Step made;
    made.kind = kind;
    made.x = x;
    made.line = line;
    made.dy = dy;
    return made;
}
Step down(int x, int line = kColumnLine, int dy = 5) {
    return step(Step::kDown, x, line, dy);
}
Step drag(int x, int line = kColumnLine, int dy = 5) {
    return step(Step::kDrag, x, line, dy);
}
Step move(int x, int line = kColumnLine, int dy = 5) {
    return step(Step::kMove, x, line, dy);
}
Step up(int x, int line = kColumnLine, int dy = 5) {
    return step(Step::kUp, x, line, dy);
}
Step tick() {
    return step(Step::kTick, 0, kColumnLine, 0);
}
Step scroll_to(int x) {
    return step(Step::kScroll, x, kColumnLine, 0);
}
Step at_client(Step step) {
    step.client = true;
    return step;
}
Step at_y(Step step, int y) {
    step.y = y;
    return step;
}

// The design of these tests, opened in the application's own view with a client of 600 x 400: a
// text line, the column line with two amount lines, a second column line of the same columns with
// an amount line, a page break, thirty blank lines and the closing line.
class DesignMouse : public editortest::EditorTest {
protected:
    ~DesignMouse() override {
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
    }

    static DesignBuilder MouseDesign() {
        DesignBuilder design;
        design.Text({ChunkSpec::Head(0, 0), ChunkSpec::Literal("Statement")})
            .Column(kColumns)
            .Amount({}, {{}, {}, {}})
            .Amount({}, {{}, {}, {}})
            .Column(kColumns)
            .Amount({}, {{}, {}, {}})
            .Page();
        for (int i = 0; i < kBlankCount; ++i) {
            design.Blank();
        }
        design.Blank();
        return design;
    }

    // Opens `design` with the client at 600 x 400 and the caret on the second column of the column
    // line, drawn.
    DesignWindow* OpenDesign(DesignBuilder& design, const std::string& name = "MOUSE") {
        DesignWindow* window = WriteAndShow(design, name, 700, 500);
        if (window == nullptr || window->GetView() == nullptr) {
            return nullptr;
        }
        DesignView* view = window->GetView();
        for (int pass = 0; pass < 4 && view->ClientSize() != kClient; ++pass) {
            QWidget* top = view->window();
            top->resize(top->size() + (kClient - view->ClientSize()));
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(view->ClientSize(), kClient);
        EXPECT_EQ(view->PixelsPerInch(), 96);
        m_window = window;
        return window;
    }
    DesignWindow* OpenMouseDesign() {
        DesignBuilder design = MouseDesign();
        DesignWindow* window = OpenDesign(design);
        if (window != nullptr) {
            MakeCurrent(kColumnLine, 1);
        }
        return window;
    }

    DesignWindow& window() { return *m_window; }
    DesignView& view() { return *m_window->GetView(); }
    ColumnInstr& ColumnLine(int index = kColumnLine) {
        return *dynamic_cast<ColumnInstr*>(LineAt(m_window, index));
    }
    int Top(int line) { return LineAt(m_window, line)->GetTop(); }
    int Index(DesignModel::Lines::iterator it) {
        return static_cast<int>(std::distance(window().GetModel()->GetLines().begin(), it));
    }
    int LastIndex() { return static_cast<int>(window().GetModel()->GetLines().size()) - 1; }
    // The line that owns document row y: the last one whose top lies above it.
    int LineOwning(int y) {
        int index = 0;
        int i = 0;
        for (const auto& line : window().GetModel()->GetLines()) {
            if (line->GetTop() < y) {
                index = i;
            }
            ++i;
        }
        return index;
    }
    void MakeCurrent(int index, int caret) {
        auto it = std::next(window().GetModel()->GetLines().begin(), index);
        window().SetCurrentLine(it, it);
        window().SetCaretPosition(caret);
        window().SetModifiedFlag(false);
        view().Invalidate();
        view().UpdateWindow();
    }

    void Run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            const int x = step.client ? step.x + view().ScrollX() : step.x;
            const int y = step.y ? *step.y : Top(step.line) + step.dy;
            switch (step.kind) {
            case Step::kDown:
                window().OnLButtonDown(x, y);
                break;
            case Step::kDrag:
                window().OnMouseMove(x, y, true);
                break;
            case Step::kMove:
                window().OnMouseMove(x, y, false);
                break;
            case Step::kUp:
                window().OnLButtonUp(x, y);
                break;
            case Step::kTick:
                window().OnTimer();
                break;
            case Step::kScroll:
                view().ScrollToPosition(step.x, view().ScrollY());
                break;
            }
        }
    }

    // The backing image with the pixels of a vertical line, or of the outline of a rectangle, in
    // document pixels inverted.
    QImage Inverted(const QImage& image, int x, int y, int width, int height, bool outline) {
        QImage out = image.copy();
        const int left = x - view().ScrollX();
        const int top = y - view().ScrollY();
        for (int row = top; row < top + height; ++row) {
            for (int col = left; col < left + width; ++col) {
                const bool edge = !outline || row == top || row == top + height - 2 || col == left ||
                                  col == left + width - 2;
                const bool inside = !outline || (row <= top + height - 2 && col <= left + width - 2);
                if (edge && inside && out.rect().contains(col, row)) {
                    out.setPixel(col, row, out.pixel(col, row) ^ 0xFFFFFF);
                }
            }
        }
        return out;
    }
    // What a fresh drawing of the design at the same scroll position gives.
    QImage Redrawn() {
        view().Invalidate();
        view().UpdateWindow();
        return view().Image().copy();
    }

    DesignWindow* m_window = nullptr;
};

// Presses, moves, timer ticks and releases on the column line (the caret on its second column)
// and on the lines below it, each from the design as opened, with what they leave: the columns of
// the column line, the current and anchor lines, the caret, the mode and whether the design is
// modified.
TEST_F(DesignMouse, PressMoveTickAndReleaseScripts) {
    ASSERT_NE(OpenMouseDesign(), nullptr);
    const int m = window().MinimumColumnWidthPixels();
    ASSERT_GT(m, 0);
    const int dx = view().LineScrollSize().width();
    const int dy = view().LineScrollSize().height();
    ASSERT_GT(dx, 0);
    ASSERT_GT(dy, 0);
    const int page = window().GetPageWidth();
    ASSERT_EQ(page, 816);
    const int band = view().AutoScrollBand();
    const int bottom = Top(LastIndex()) + LineAt(m_window, LastIndex())->Height(window());
    // Where a drag in the right band stands after the view was scrolled to its right end, and the
    // page width after the first timer tick there.
    const int rightBandX = page - 10;
    const int widenedPage = rightBandX + dx + 2 * dx + 1;
    // After two ticks the view has scrolled by 2 dx - 11 and a release 10 pixels inside the right
    // edge of the client lands there; the third column's end then widens the page again.
    const int dropX = rightBandX - 11 + 2 * dx;
    const int dropShift = from_pixels(dropX) - 2900;
    const int dropPage = std::max(widenedPage, (3000 + dropShift + 1400) * 96 / 1000);
    // A line drag in the bottom band: the y it starts at and the anchor after two ticks.
    const int bandY = kClient.height() - 2;
    ASSERT_GT(band, 2);
    const int anchorAfterTicks = LineOwning(bandY + 2 * dy);
    ASSERT_LT(anchorAfterTicks, LastIndex());

    struct Case {
        const char* what;
        std::vector<Step> steps;
        Columns columns;
        int current;
        int anchor;
        int caret;
        int mode;
        bool modified;
        int pageWidth = 816;
    };
    const int n = kColumnLine;
    const Case cases[] = {
        {"3 px left of the left edge: an edge drag", {down(141)}, kBuilt, n, n, 1, 2, false},
        {"3 px right of the right edge: an edge drag", {down(281)}, kBuilt, n, n, 1, 2, false},
        {"4 px inside the left edge: the press selects and grabs the column",
         {down(148)},
         kBuilt,
         n,
         n,
         1,
         3,
         false},
        {"4 px left of the left edge: the press selects", {down(140), up(140)}, kBuilt, n, n, 1, 0, false},
        {"a press in the first column selects it", {down(60), up(60)}, kBuilt, n, n, 0, 0, false},
        {"the right edge dragged 50 px right",
         {down(278), drag(300), drag(328), up(328)},
         {{0, 1400}, {1500, from_pixels(328) - 1500}, {3000 + from_pixels(328) - 2900, 1400}},
         n,
         n,
         1,
         0,
         true},
        {"the right edge dragged left",
         {down(278), drag(250), up(250)},
         {{0, 1400}, {1500, from_pixels(250) - 1500}, {3000 + from_pixels(250) - 2900, 1400}},
         n,
         n,
         1,
         0,
         true},
        {"the left edge dragged right changes that column only",
         {down(144), drag(160), up(160)},
         {{0, 1400}, {from_pixels(160), 2900 - from_pixels(160)}, {3000, 1400}},
         n,
         n,
         1,
         0,
         true},
        {"the right edge stops short of the minimum width",
         {down(278), drag(200), drag(144 + m + 1), drag(144 + m), up(144 + m)},
         {{0, 1400}, {1500, from_pixels(144 + m + 1) - 1500}, {3000 + from_pixels(144 + m + 1) - 2900, 1400}},
         n,
         n,
         1,
         0,
         true},
        {"the left edge stops short of the minimum width",
         {down(144), drag(278 - m - 1), drag(278 - m), up(278 - m)},
         {{0, 1400}, {from_pixels(277 - m), 2900 - from_pixels(277 - m)}, {3000, 1400}},
         n,
         n,
         1,
         0,
         true},
        {"the left edge stops after the previous column's end",
         {down(144), drag(135), drag(134), up(120)},
         {{0, 1400}, {from_pixels(135), 2900 - from_pixels(135)}, {3000, 1400}},
         n,
         n,
         1,
         0,
         true},
        {"a column moved right takes the later columns along",
         {down(200), drag(230), drag(250), up(250)},
         {{0, 1400}, {1500 + from_pixels(50), 1400}, {3000 + from_pixels(50), 1400}},
         n,
         n,
         1,
         0,
         true},
        {"a column moved left stops where its left edge would cross the previous end",
         {down(200), drag(191), drag(190), up(180)},
         {{0, 1400}, {1500 - from_pixels(9), 1400}, {3000 - from_pixels(9), 1400}},
         n,
         n,
         1,
         0,
         true},
        {"a press and release on an edge change nothing", {down(278), up(278)}, kBuilt, n, n, 1, 0, false},
        {"a press and release in the column change nothing", {down(200), up(200)}, kBuilt, n, n, 1, 0, false},
        {"a drag that ends where it began changes nothing",
         {down(200), drag(230), drag(200), up(200)},
         kBuilt,
         n,
         n,
         1,
         0,
         false},
        {"a move without the button cancels an edge drag",
         {down(278), drag(328), move(328), up(328)},
         kBuilt,
         n,
         n,
         1,
         0,
         false},
        {"an edge dragged past the page's right edge: the page widens by two steps and a pixel",
         {scroll_to(page - kClient.width()), down(278), drag(rightBandX - 30), drag(rightBandX), tick()},
         kBuilt,
         n,
         n,
         1,
         2,
         false,
         widenedPage},
        {"the drop after auto-scrolling takes the pointer's place",
         {scroll_to(page - kClient.width()), down(278), drag(rightBandX - 30), drag(rightBandX), tick(),
          tick(), at_client(up(kClient.width() - 10))},
         {{0, 1400}, {1500, from_pixels(dropX) - 1500}, {3000 + dropShift, 1400}},
         n,
         n,
         1,
         0,
         true,
         dropPage},
        {"a line drag in the bottom band extends by one step a tick",
         {down(0, kTextLine), at_y(drag(0), bandY), tick(), tick()},
         Columns(kBuilt),
         kTextLine,
         anchorAfterTicks,
         0,
         5,
         false},
        {"a line drag released keeps the selection",
         {down(0, kTextLine), drag(0, kFirstBlank), up(0, kFirstBlank)},
         kBuilt,
         kTextLine,
         kFirstBlank,
         0,
         0,
         false},
        {"released outside the view unheard, a move without the button collapses the selection",
         {down(0, kTextLine), drag(0, kFirstBlank), move(0, kFirstBlank)},
         kBuilt,
         kTextLine,
         kTextLine,
         0,
         0,
         false},
        {"a click below the last line selects the closing line",
         {at_y(down(50), bottom + 5), at_y(up(50), bottom + 5)},
         kBuilt,
         LastIndex(),
         LastIndex(),
         0,
         0,
         false},
        {"a click on a line's top row selects the line above",
         {down(50, kFirstBlank + 1, 0), up(50, kFirstBlank + 1, 0)},
         kBuilt,
         kFirstBlank,
         kFirstBlank,
         0,
         0,
         false},
        {"a click one row lower selects the line",
         {down(50, kFirstBlank + 1, 1), up(50, kFirstBlank + 1, 1)},
         kBuilt,
         kFirstBlank + 1,
         kFirstBlank + 1,
         0,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close(m_window);
        ASSERT_NE(OpenMouseDesign(), nullptr);
        Run(c.steps);
        EXPECT_EQ(columns_of(ColumnLine()), c.columns);
        EXPECT_EQ(columns_of(ColumnLine(kOtherColumnLine)), kBuilt);
        EXPECT_EQ(Index(window().GetCurrent()), c.current);
        EXPECT_EQ(Index(window().GetAnchor()), c.anchor);
        EXPECT_EQ(window().GetLineNumber(), c.current + 1);
        EXPECT_EQ(window().GetCaretPosition(), c.caret);
        EXPECT_EQ(window().GetMode(), c.mode);
        EXPECT_EQ(window().IsModified(), c.modified);
        EXPECT_EQ(window().GetPageWidth(), c.pageWidth);
        if (c.mode == 0) {
            EXPECT_FALSE(window().IsAutoScrolling());
            EXPECT_FALSE(view().HasCapture());
        }
    }
}

// Where a click puts the caret and how far the view scrolls for it, by the kind of line: a blank
// line remembers the x, a text line clicked beside its text keeps it as its free x, a column line
// brings the clicked column into view, a line cut off at the bottom of the view is scrolled up; the
// status line follows.
TEST_F(DesignMouse, AClickPlacesTheCaretByTheKindOfLine) {
    ASSERT_NE(OpenMouseDesign(), nullptr);
    // The blank line that the bottom of the client cuts through.
    const int cut = LineOwning(kClient.height());
    Instr* cutLine = LineAt(m_window, cut);
    ASSERT_GT(cutLine->GetTop() + cutLine->Height(window()), kClient.height());
    struct Click {
        const char* what;
        int x;
        int line;
        int scrollX; // the view's scroll position before the click
        int caretX;  // where the caret is shown (document pixels)
        QPoint scroll;
        std::string pane;
    };
    const Click clicks[] = {
        {"a blank line", 50, kFirstBlank, 0, view().ToPixels(from_pixels(50)), {0, 0}, "8 "},
        {"beside the text of a text line", 300, kTextLine, 0, 300, {0, 0}, "1  text"},
        {"the third column", 300, kColumnLine, 0, 288, {0, 0}, "2  column"},
        {"a column scrolled out to the left", 60, kColumnLine, 100, 0, {0, 0}, "2  column"},
        {"a line cut off at the bottom",
         20,
         cut,
         0,
         view().ToPixels(from_pixels(20)),
         {0, cutLine->GetTop() + cutLine->Height(window()) - kClient.height()},
         std::to_string(cut + 1) + " "},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        view().ScrollToPosition(c.scrollX, 0);
        window().OnLButtonDown(c.x, Top(c.line) + 3);
        window().OnLButtonUp(c.x, Top(c.line) + 3);
        EXPECT_EQ(Index(window().GetCurrent()), c.line);
        EXPECT_EQ(view().CaretDocumentPos(), QPoint(c.caretX, Top(c.line)));
        EXPECT_EQ(QPoint(view().ScrollX(), view().ScrollY()), c.scroll);
        EXPECT_EQ(Pane(editortest::kLinePane), c.pane);
    }
    EXPECT_EQ(dynamic_cast<BlankInstr*>(LineAt(m_window, kFirstBlank))->GetClickPosition(),
              static_cast<unsigned>(from_pixels(50)));
    EXPECT_EQ(dynamic_cast<TextInstr*>(LineAt(m_window, kTextLine))->GetFreeX(), 300);
}

// Each tick of a line drag in the bottom band scrolls one line step and moves the anchor to the
// line now at the drag's y; the capture is held while the timer runs and every move gives it up
// first. Leaving the band stops both.
TEST_F(DesignMouse, AutoScrollHoldsTheCaptureOnlyWhileItRuns) {
    ASSERT_NE(OpenMouseDesign(), nullptr);
    const int dy = view().LineScrollSize().height();
    const int y = kClient.height() - 2;
    window().OnLButtonDown(50, Top(kFirstBlank) + 5);
    window().OnMouseMove(50, Top(kFirstBlank) + 8, true);
    EXPECT_EQ(window().GetMode(), DesignWindow::kLineSelectDrag);
    EXPECT_FALSE(window().IsAutoScrolling());
    window().OnMouseMove(50, y, true);
    EXPECT_TRUE(window().IsAutoScrolling());
    EXPECT_TRUE(view().IsScrollTimerRunning());
    EXPECT_TRUE(view().HasCapture());
    for (int step = 1; step <= 3; ++step) {
        window().OnTimer();
        EXPECT_EQ(view().ScrollY(), y + step * dy - kClient.height()) << step;
        EXPECT_EQ(Index(window().GetAnchor()), LineOwning(y + step * dy)) << step;
    }
    EXPECT_EQ(Index(window().GetCurrent()), kFirstBlank);
    // A move in the band gives the capture up and takes it again; one out of the band ends it.
    const int scrolled = view().ScrollY();
    window().OnMouseMove(52, scrolled + y, true);
    EXPECT_TRUE(view().HasCapture());
    window().OnMouseMove(52, scrolled + kClient.height() / 2, true);
    EXPECT_FALSE(window().IsAutoScrolling());
    EXPECT_FALSE(view().IsScrollTimerRunning());
    EXPECT_FALSE(view().HasCapture());
    window().OnLButtonUp(52, scrolled + kClient.height() / 2);
    EXPECT_EQ(window().GetMode(), DesignWindow::kIdle);
}

// Over an edge of the caret's column of the current column line the cursor is the sizing arrow;
// anywhere else, and over another column line's edges, it is the arrow.
TEST_F(DesignMouse, TheSizingCursorShowsOverTheCaretColumnsEdges) {
    ASSERT_NE(OpenMouseDesign(), nullptr);
    struct Hover {
        int x;
        int line;
        int cursor;
    };
    const Hover hovers[] = {{144, kColumnLine, 2},     {281, kColumnLine, 2}, {200, kColumnLine, 0},
                            {134, kColumnLine, 0},     {288, kColumnLine, 0}, {278, kOtherColumnLine, 0},
                            {278, kColumnLine + 1, 0}, {275, kColumnLine, 2}};
    for (const Hover& h : hovers) {
        window().OnMouseMove(h.x, Top(h.line) + 5, false);
        EXPECT_EQ(view().CursorMode(), h.cursor) << h.x << " on line " << h.line;
    }
    EXPECT_EQ(view().ScrollArea()->viewport()->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(window().GetMode(), DesignWindow::kIdle);
}

// While an edge is dragged only the pixels of the line at the drag x over the column line's band
// are inverted; the drop leaves the picture a fresh drawing gives.
TEST_F(DesignMouse, EdgeDragFeedbackIsOneInvertedLineThatLeavesNoTrace) {
    ASSERT_NE(OpenMouseDesign(), nullptr);
    const int top = Top(kColumnLine);
    const int height = ColumnLine().Height(window());
    const QImage before = view().Image().copy();
    window().OnMouseMove(278, top + 5, false);
    window().OnLButtonDown(278, top + 5);
    EXPECT_EQ(view().Image(), before);
    window().OnMouseMove(300, top + 5, true);
    EXPECT_EQ(view().Image(), Inverted(before, 300, top, 1, height, false));
    window().OnMouseMove(328, top + 6, true);
    EXPECT_EQ(view().Image(), Inverted(before, 328, top, 1, height, false));
    // Too near the left edge: the line stays.
    window().OnMouseMove(150, top + 6, true);
    EXPECT_EQ(view().Image(), Inverted(before, 328, top, 1, height, false));

    window().OnLButtonUp(150, top + 6);
    EXPECT_EQ(ColumnLine().Column(1)->GetWidth(), from_pixels(328) - 1500);
    view().UpdateWindow();
    const QImage dropped = view().Image().copy();
    EXPECT_NE(dropped, before);
    EXPECT_EQ(Redrawn(), dropped);
}

// The move rectangle is the column's outline at the drag x less the grab offset; a cancel and a drop
// leave no trace of it.
TEST_F(DesignMouse, MoveFeedbackIsTheColumnsOutlineAndLeavesNoTrace) {
    ASSERT_NE(OpenMouseDesign(), nullptr);
    const int top = Top(kColumnLine);
    const int height = ColumnLine().Height(window());
    const int width = view().ToPixels(1400);
    window().OnLButtonDown(200, top + 5);
    ASSERT_EQ(window().GetMode(), DesignWindow::kColumnMoveDrag);
    const QImage before = view().Image().copy();
    window().OnMouseMove(230, top + 5, true);
    EXPECT_EQ(view().Image(), Inverted(before, 230 - 56, top, width, height, true));
    window().OnMouseMove(215, top + 5, true);
    EXPECT_EQ(view().Image(), Inverted(before, 215 - 56, top, width, height, true));
    // A move without the button cancels: no trace and nothing changed.
    window().OnMouseMove(215, top + 5, false);
    EXPECT_EQ(window().GetMode(), DesignWindow::kIdle);
    EXPECT_EQ(view().Image(), before);
    EXPECT_EQ(columns_of(ColumnLine()), kBuilt);

    window().OnLButtonDown(200, top + 5);
    window().OnMouseMove(240, top + 5, true);
    window().OnLButtonUp(240, top + 5);
    EXPECT_EQ(ColumnLine().ColumnStart(1), 1500 + from_pixels(40));
    EXPECT_TRUE(window().IsModified());
    view().UpdateWindow();
    const QImage dropped = view().Image().copy();
    EXPECT_EQ(Redrawn(), dropped);
}

// An edge drag released over the other column line changes neither line, and its line is erased.
TEST_F(DesignMouse, AnEdgeDragReleasedOverAnotherColumnLineChangesNothing) {
    ASSERT_NE(OpenMouseDesign(), nullptr);
    const QImage before = view().Image().copy();
    const int top = Top(kColumnLine);
    const int other = Top(kOtherColumnLine) + 5;
    for (const int edge : {278, 144}) {
        SCOPED_TRACE(edge);
        window().OnLButtonDown(edge, top + 5);
        window().OnMouseMove(edge + 20, top + 5, true);
        window().OnMouseMove(edge + 25, other, true);
        EXPECT_EQ(window().GetDragCurrentX(), edge + 20);
        window().OnLButtonUp(edge + 25, other);
        EXPECT_EQ(window().GetMode(), DesignWindow::kIdle);
        EXPECT_EQ(columns_of(ColumnLine()), kBuilt);
        EXPECT_EQ(columns_of(ColumnLine(kOtherColumnLine)), kBuilt);
        EXPECT_FALSE(window().IsModified());
        view().UpdateWindow();
        EXPECT_EQ(view().Image(), before);
    }
    // A column move released there changes nothing either.
    window().OnLButtonDown(200, top + 5);
    window().OnMouseMove(230, top + 5, true);
    window().OnLButtonUp(230, other);
    EXPECT_EQ(columns_of(ColumnLine()), kBuilt);
    EXPECT_EQ(columns_of(ColumnLine(kOtherColumnLine)), kBuilt);
    EXPECT_FALSE(window().IsModified());
}

// Widening a right edge and moving a column right store the later starts through the clamp at
// 65535 instead of wrapping.
TEST_F(DesignMouse, StartsPushedPast65535StopThere) {
    DesignBuilder design;
    design.Column({{"ATITLE", 60000, 1000}, {"ACRBAL", 65000, 400}}).Blank().Blank();
    ASSERT_NE(OpenDesign(design, "FARRIGHT"), nullptr);
    MakeCurrent(0, 0);
    const int y = Top(0) + 5;
    const int rightEdge = view().ToPixels(61000);
    window().OnLButtonDown(rightEdge, y);
    ASSERT_EQ(window().GetMode(), DesignWindow::kColumnEdgeDrag);
    window().OnMouseMove(rightEdge + 100, y, true);
    window().OnLButtonUp(rightEdge + 100, y);
    EXPECT_EQ(columns_of(ColumnLine(0)),
              (Columns{{60000, from_pixels(rightEdge + 100) - 60000}, {65535, 400}}));

    const int inside = view().ToPixels(60000) + 10;
    window().OnLButtonDown(inside, y);
    ASSERT_EQ(window().GetMode(), DesignWindow::kColumnMoveDrag);
    window().OnMouseMove(inside + 10, y, true);
    window().OnLButtonUp(inside + 10, y);
    EXPECT_EQ(ColumnLine(0).ColumnStart(0), 60000 + from_pixels(10));
    EXPECT_EQ(ColumnLine(0).ColumnStart(1), 65535);
    EXPECT_GE(window().GetPageWidth(), ColumnLine(0).RightEdgeX(window()));
}

// A column-move tick with nothing hidden on either side leaves the scroll position and the picture
// as they were, and the drag goes on.
TEST_F(DesignMouse, AMoveTickWithNothingHiddenDoesNothing) {
    ASSERT_NE(OpenMouseDesign(), nullptr);
    view().ScrollToPosition(50, 0);
    view().UpdateWindow();
    const int top = Top(kColumnLine);
    window().OnLButtonDown(200, top + 5);
    window().OnMouseMove(210, top + 5, true);
    const QImage during = view().Image().copy();
    window().OnTimer();
    window().OnTimer();
    EXPECT_EQ(view().ScrollX(), 50);
    EXPECT_EQ(view().Image(), during);
    EXPECT_EQ(window().GetMode(), DesignWindow::kColumnMoveDrag);
    window().OnMouseMove(220, top + 5, true);
    window().OnLButtonUp(220, top + 5);
    EXPECT_EQ(ColumnLine().ColumnStart(1), 1500 + from_pixels(20));
}

// A double click opens the options of the line under it; below the last line it opens nothing.
TEST_F(DesignMouse, ADoubleClickOpensTheLinesOptions) {
    ASSERT_NE(OpenMouseDesign(), nullptr);
    std::vector<unsigned> opened;
    testsupport::ModalRun run([&](kvDialog& d) {
        opened.push_back(d.GetTemplateId());
        d.OnCancel();
    });
    const int bottom = Top(LastIndex()) + LineAt(m_window, LastIndex())->Height(window());
    struct Click {
        int y;
        std::vector<unsigned> opened;
    };
    const Click clicks[] = {
        {Top(kFirstBlank) + 3, {BlankOptions::kTemplate}},
        {Top(kPageLine) + 3, {PageBreakOptsDlg::kTemplate}},
        {bottom + 4, {}},
    };
    for (const Click& c : clicks) {
        opened.clear();
        window().OnLButtonDown(40, c.y);
        window().OnLButtonUp(40, c.y);
        window().OnLButtonDblClk(40, c.y);
        window().OnLButtonUp(40, c.y);
        EXPECT_EQ(opened, c.opened) << c.y;
    }
    EXPECT_EQ(Index(window().GetCurrent()), LastIndex());
    // Nothing opens in assign-totals mode.
    window().SetMode(DesignWindow::kAssignTotals);
    opened.clear();
    window().OnLButtonDblClk(40, Top(kFirstBlank) + 3);
    EXPECT_TRUE(opened.empty());
    window().SetMode(DesignWindow::kIdle);
}

// Through the view in an active window: a click selects the second column, a press on its right
// edge, three moves and a release widen it, and the saved design reads back with the new width and
// the third column's new start.
TEST_F(DesignMouse, DraggingAnEdgeOnTheViewIsSaved) {
    ASSERT_NE(OpenMouseDesign(), nullptr);
    MakeCurrent(kTextLine, 0);
    QWidget* top = view().window();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    QWidget* viewport = view().ScrollArea()->viewport();
    const int y = Top(kColumnLine) + 5 - view().ScrollY();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(200, y));
    ASSERT_EQ(Index(window().GetCurrent()), kColumnLine);
    ASSERT_EQ(window().GetCaretPosition(), 1);
    QTest::mouseMove(viewport, QPoint(278, y));
    EXPECT_EQ(viewport->cursor().shape(), Qt::SizeHorCursor);
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(278, y));
    EXPECT_EQ(window().GetMode(), DesignWindow::kColumnEdgeDrag);
    for (const int x : {290, 310, 330}) {
        QTest::mouseMove(viewport, QPoint(x, y));
    }
    EXPECT_EQ(window().GetDragCurrentX(), 330);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(330, y));
    EXPECT_EQ(window().GetMode(), DesignWindow::kIdle);
    const int width = from_pixels(330) - 1500;
    EXPECT_EQ(ColumnLine().Column(1)->GetWidth(), width);

    ASSERT_EQ(window().WriteDesign("MOUSE"), 0);
    std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("MOUSE", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    ASSERT_GT(back->m_body.size(), static_cast<std::size_t>(kColumnLine));
    const auto* record = dynamic_cast<const IOColumnInstrClass*>(back->m_body[kColumnLine].get());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->m_columnDefs.size(), 3U);
    EXPECT_EQ(record->m_columnDefs[0]->GetStartingPos(), 0);
    EXPECT_EQ(record->m_columnDefs[1]->GetStartingPos(), 1500);
    EXPECT_EQ(record->m_columnDefs[1]->GetWidth(), width);
    EXPECT_EQ(record->m_columnDefs[2]->GetStartingPos(), 3000 + width - 1400);
}

// A release outside the view during a line drag does not reach the window (no capture); the next
// move inside, without the button, leaves only the current line selected.
TEST_F(DesignMouse, AReleaseOutsideTheViewLeavesOnlyTheCurrentLineSelected) {
    ASSERT_NE(OpenMouseDesign(), nullptr);
    QWidget* viewport = view().ScrollArea()->viewport();
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    const int y = Top(kFirstBlank) + 3;
    send(QEvent::MouseButtonPress, QPoint(50, y), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(52, y + 40), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(window().GetMode(), DesignWindow::kLineSelectDrag);
    const int anchor = Index(window().GetAnchor());
    EXPECT_GT(anchor, kFirstBlank);
    EXPECT_FALSE(view().HasCapture());
    send(QEvent::MouseButtonRelease, QPoint(-30, y + 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window().GetMode(), DesignWindow::kLineSelectDrag);
    send(QEvent::MouseMove, QPoint(60, y + 40), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(window().GetMode(), DesignWindow::kIdle);
    EXPECT_EQ(Index(window().GetCurrent()), kFirstBlank);
    EXPECT_EQ(Index(window().GetAnchor()), kFirstBlank);
    EXPECT_FALSE(window().IsSelected(LineAt(m_window, anchor)));
    // The lines that lost the selection are drawn as unselected.
    view().UpdateWindow();
    const QImage shown = view().Image().copy();
    EXPECT_EQ(Redrawn(), shown);
}

} // namespace
