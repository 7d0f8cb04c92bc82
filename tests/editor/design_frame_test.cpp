/*
 * Runs the design frame inside a started program and checks what surrounds the design view: the
 * assign-totals tool bar, menu commands, closing and the ruler. The fixture's OpenDesign starts
 * the program if needed, opens a window and lets pending events run; tests then go from the window
 * to its frame and view. Command states are asked of the main frame, where the open design's frame
 * gets to answer first. The ruler tests grab the bar as an image and read pixels back, so they
 * depend on known colours and a known resolution. A last test checks MulDiv alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include "editor/design_frame.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/instr.h"
#include "editor/ruler_bar.h"
#include "editor/total_tool_bar.h"
#include "platform/core/kv_command.h"
#include "platform/core/message_box.h"
#include "platform/ui/kv_button.h"
#include "tests/support/design_builder.h"
#include "tests/support/interactive_app.h"

namespace {

constexpr unsigned short kOpenTask = 1020;

class DesignFrameTest : public testsupport::InteractiveAppTest {
protected:
    // Starts the program and opens `name` (written by the design builder when `existing`).
    DesignWindow* OpenDesign(const std::string& name, bool existing = false, int frameWidth = 1000) {
        // The program is started once, so a second call adds another window to the same program.
        // If the test has already called Start itself, the main frame keeps its size and
        // frameWidth has no effect.
        if (m_app == nullptr) {
            EXPECT_EQ(Start(), 1);
            Frame()->resize(frameWidth, 500);
        }
        // The last argument is true for a new design, which is why `existing` is inverted.
        DesignWindow* window = m_app->OpenDesignWindow(kOpenTask, name, !existing);
        EXPECT_NE(window, nullptr);
        // Pending show and layout events run here, so that the sizes and visibility a test reads
        // next are settled.
        ProcessEvents();
        return window;
    }
    DesignFrame* FrameOf(const DesignWindow* window) const { return window->GetFrame(); }
    // The result is null when the frame's view is of another type.
    static DesignView* ViewOf(const DesignFrame* frame) { return dynamic_cast<DesignView*>(frame->View()); }
};

// An action that records its invocations.
class RecordingAction : public kvAction {
public:
    RecordingAction(unsigned short id, std::vector<unsigned short>& record)
        : kvAction("Recorder", id), m_record(record) {}
    // The id is stored and no command is carried out, so an empty record proves that this action
    // was not invoked.
    void Invoke() override { m_record.push_back(ID()); }

private:
    std::vector<unsigned short>& m_record;
};

// The switches from entering assign-totals mode on, step by step: Add and Subtract both flip the
// one add switch (so the pressed Add gives subtract), '+' and '-' flip it too, '%' and Percent flip
// the percent switch, other characters do nothing, and entering again starts from add, no percent.
TEST_F(DesignFrameTest, TheAssignTotalSwitchesStepByStep) {
    DesignWindow* window = OpenDesign("Sales");
    DesignFrame* frame = FrameOf(window);
    DesignView* view = ViewOf(frame);
    ASSERT_NE(view, nullptr);
    // The height is kept to show that the tool bar takes its room from the view when the mode is
    // entered and gives it back when the mode is left.
    const int viewHeight = view->height();
    frame->SetAssignTotalMode(true);
    TotalToolBar* bar = frame->GetTotalToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), "Assign Total");
    EXPECT_LT(view->height(), viewHeight);
    EXPECT_EQ(bar->Label()->text(), "Assign to entire total");

    enum Step { kClickAdd, kClickSubtract, kClickPercent, kKey, kReenter };
    struct Case {
        const char* what;
        Step step;
        unsigned key;
        bool add;
        bool percent;
    };
    // The rows run in order on one frame, and each starts from the state the row before it left,
    // so moving or removing a row changes what the later ones must expect. From add without
    // percent, the first click gives subtract and the second gives add again.
    const Case cases[] = {
        {"click the pressed Add", kClickAdd, 0, false, false},
        {"click Add again", kClickAdd, 0, true, false},
        {"click Subtract", kClickSubtract, 0, false, false},
        {"click Percent", kClickPercent, 0, false, true},
        {"'+'", kKey, '+', true, true},
        {"'-'", kKey, '-', false, true},
        {"'%'", kKey, '%', false, false},
        {"'%' again", kKey, '%', false, true},
        {"another character", kKey, 'a', false, true},
        {"leave and enter again", kReenter, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bar is fetched anew in each round because the step that leaves and enters again
        // replaces it, and an older pointer would then be stale.
        bar = frame->GetTotalToolBar();
        ASSERT_NE(bar, nullptr);
        switch (c.step) {
        case kClickAdd:
        case kClickSubtract:
        case kClickPercent: {
            const unsigned short id = c.step == kClickAdd        ? TotalToolBar::kAddId
                                      : c.step == kClickSubtract ? TotalToolBar::kSubtractId
                                                                 : TotalToolBar::kPercentId;
            // The click goes through the tool button, where Qt toggles a checkable action by
            // itself before it reports the trigger. The checks below therefore also show that the
            // marks end up in step with the frame's switches.
            QWidget* button = bar->widgetForAction(bar->SwitchAction(id));
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        case kKey:
            // The character is handed straight to the frame, so the step does not depend on which
            // widget has the focus.
            frame->OnAssignKey(c.key);
            break;
        case kReenter:
            frame->SetAssignTotalMode(false);
            frame->SetAssignTotalMode(true);
            break;
        }
        bar = frame->GetTotalToolBar();
        EXPECT_EQ(frame->GetAddSwitch(), c.add);
        EXPECT_EQ(frame->GetPercentSwitch(), c.percent);
        EXPECT_EQ(bar->SwitchAction(TotalToolBar::kAddId)->isChecked(), c.add);
        // Add and Subtract show one switch from two sides, so exactly one of them is checked after
        // every step.
        EXPECT_EQ(bar->SwitchAction(TotalToolBar::kSubtractId)->isChecked(), !c.add);
        EXPECT_EQ(bar->SwitchAction(TotalToolBar::kPercentId)->isChecked(), c.percent);
    }

    frame->SetAssignLabel(true);
    EXPECT_EQ(frame->GetTotalToolBar()->Label()->text(), "Assign to total cell");
    frame->SetAssignLabel(false);
    EXPECT_EQ(frame->GetTotalToolBar()->Label()->text(), "Assign to entire total");

    // A QPointer turns null by itself when its object is destroyed, so it can show that the bar is
    // really gone and not just forgotten by the frame.
    const QPointer<TotalToolBar> gone = frame->GetTotalToolBar();
    frame->SetAssignTotalMode(false);
    // The bar's deletion waits as a posted DeferredDelete event. Sending it by hand lets the test
    // check the result at once, without returning to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->GetTotalToolBar(), nullptr);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(view->height(), viewHeight);
}

// The tool bar's Close button leaves assign-totals mode through the design window.
TEST_F(DesignFrameTest, TheCloseButtonLeavesAssignTotalsMode) {
    DesignWindow* window = OpenDesign("Sales");
    DesignFrame* frame = FrameOf(window);
    // The window's mode and the frame's tool bar are set by separate calls, so the test makes
    // both, and the Close button has to undo both.
    window->SetMode(DesignWindow::kAssignTotals);
    frame->SetAssignTotalMode(true);
    TotalToolBar* bar = frame->GetTotalToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->CloseButton()->text(), "Close");
    EXPECT_EQ(bar->CloseButton()->width(), TotalToolBar::kCloseWidth);
    EXPECT_EQ(bar->SwitchAction(TotalToolBar::kAddId)->toolTip(), "Add");
    EXPECT_EQ(bar->SwitchAction(TotalToolBar::kAddId)->statusTip(), "Add to the current total");
    QTest::mouseClick(bar->CloseButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->GetTotalToolBar(), nullptr);
    EXPECT_EQ(window->GetMode(), DesignWindow::kIdle);
}

// The design frame answers for Entity Comparison before the main frame, which alone disables it:
// enabled with a prefix level, checked for an entity-comparison design.
TEST_F(DesignFrameTest, TheFrameAnswersForEntityComparisonFirst) {
    struct Case {
        const char* what;
        std::array<int, 3> prefixes;
        bool comparison;
        bool enabled;
        bool checked;
    };
    // The check mark follows the design's flag alone and the enabled state follows the prefix
    // level alone. The first row is therefore checked though disabled, and the last is enabled
    // though unchecked.
    const Case cases[] = {
        {"no prefix level", {0, 0, 0}, true, false, true},
        {"one prefix level, comparison", {2, 0, 0}, true, true, true},
        {"one prefix level, plain", {2, 0, 0}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // OpenDesign starts the program only when m_app is null. Dropping it here gives every case
        // a fresh start with the prefixes BuildLedger is given next.
        m_app.reset();
        BuildLedger(c.prefixes);
        DesignWindow* window = OpenDesign("Compare");
        ASSERT_NE(window, nullptr);
        window->GetStmtDes()->SetEntityCompStmtFlag(c.comparison ? 1 : 0);
        const kvCommandState state = Frame()->CommandState(DesignFrame::kEntityComparisonId);
        EXPECT_EQ(state.enabled, c.enabled);
        EXPECT_EQ(state.checked, c.checked);
        m_app->CloseDesignWindow(window);
        ProcessEvents();
        // With the design closed, the main frame is left to answer, and the entry must be off even
        // for the rows that had it enabled.
        EXPECT_FALSE(Frame()->CommandState(DesignFrame::kEntityComparisonId).enabled);
    }
}

// Bold, Italics and Underline are enabled on a line that prints text and off on a blank line.
TEST_F(DesignFrameTest, TheFontEntriesFollowTheCurrentLine) {
    ASSERT_EQ(Start(), 1);
    ASSERT_EQ(testsupport::DesignBuilder().Column({{"ATITLE", 0, 2500}}).Blank().Write("Fonts"), 0);
    DesignWindow* window = OpenDesign("Fonts", true);
    // The column comes first and the blank line follows it, so the loop can reach the blank line
    // with std::next.
    ASSERT_EQ(window->CurrentLine()->Kind(), Instr::kColumn);
    for (unsigned short id : {DesignFrame::kBoldId, DesignFrame::kItalicId, DesignFrame::kUnderlineId}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Frame()->CommandState(id).enabled);
        window->SetCurrentLine(std::next(window->GetCurrent()), std::next(window->GetCurrent()));
        EXPECT_FALSE(Frame()->CommandState(id).enabled);
        // This goes back to the column line, or the next id would start on the blank one and fail
        // its first check.
        window->SetCurrentLine(window->GetModel()->GetLines().begin(),
                               window->GetModel()->GetLines().begin());
    }
}

// The close box asks about a modified design: Cancel keeps the frame, No closes it.
TEST_F(DesignFrameTest, CancelKeepsAModifiedDesignOpen) {
    DesignWindow* window = OpenDesign("Kept");
    window->SetModified();
    m_boxes.answer(IDCANCEL);
    // QWidget::close returns false when the close event was refused, so its result reflects the
    // answer given in the box.
    EXPECT_FALSE(FrameOf(window)->close());
    ProcessEvents();
    ASSERT_EQ(m_app->OpenDesignWindows().size(), 1U);
    EXPECT_EQ(m_boxes.lastText(), "Do you want to save changes to Kept?");
    // The design is still modified after Cancel, so closing asks again. The final count of 2 shows
    // that each attempt asks exactly once.
    m_boxes.answer(IDNO);
    EXPECT_TRUE(FrameOf(window)->close());
    ProcessEvents();
    EXPECT_TRUE(m_app->OpenDesignWindows().empty());
    EXPECT_EQ(m_boxes.asked().size(), 2U);
}

// View > Ruler runs the frame's own handler (not the command of the registry): it hides the ruler,
// the entry's check mark follows, and the next design window starts without it.
TEST_F(DesignFrameTest, ViewRulerIsTheFramesOwnCommand) {
    DesignWindow* first = OpenDesign("First");
    DesignFrame* frame = FrameOf(first);
    // The ruler is switched on explicitly because a new window takes over the last setting, and
    // the test must not depend on what that was.
    frame->SetRulerVisible(true);
    ProcessEvents();
    ASSERT_NE(frame->GetRulerBar(), nullptr);
    EXPECT_TRUE(frame->GetRulerBar()->isVisible());
    EXPECT_EQ(frame->GetRulerBar()->height(),
              RulerBar::kScaleHeight + RulerBar::kTopInset + RulerBar::kBottomInset);
    std::vector<unsigned short> record;
    RecordingAction registered(DesignFrame::kRulerId, record);
    // This pass refreshes the entry's enabled state and check mark, so it has to run before they
    // are read.
    Frame()->UpdateCommandStates();
    QAction* entry = Frame()->MenuAction(DesignFrame::kRulerId);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_TRUE(entry->isChecked());

    entry->trigger();
    EXPECT_FALSE(frame->IsRulerVisible());
    EXPECT_FALSE(frame->GetRulerBar()->isVisible());
    EXPECT_FALSE(entry->isChecked());
    EXPECT_TRUE(record.empty());

    // The newly opened window is the one the next trigger acts on. The first frame keeps a state
    // of its own, so its ruler stays hidden while the second one's is shown.
    DesignWindow* second = OpenDesign("Second");
    EXPECT_FALSE(FrameOf(second)->IsRulerVisible());
    EXPECT_FALSE(FrameOf(second)->GetRulerBar()->isVisible());
    entry->trigger();
    EXPECT_TRUE(FrameOf(second)->GetRulerBar()->isVisible());
    EXPECT_FALSE(frame->IsRulerVisible());
    EXPECT_TRUE(record.empty());
}

// The ruler's picture, read from a grab of the bar with colours of its own: rows count from the top
// border inset, bar x = 1 + ruler x - scroll position.
class RulerPicture : public DesignFrameTest {
protected:
    // Among the colours ShowRuler sets, this is the only one whose channels differ, so text and
    // ticks can be told from page, border and background by their tint.
    static constexpr QRgb kText = qRgb(255, 0, 0);
    static constexpr QRgb kPage = qRgb(255, 255, 255);

    RulerBar* ShowRuler(DesignWindow* window) {
        DesignFrame* frame = FrameOf(window);
        frame->SetRulerVisible(true);
        RulerBar* ruler = frame->GetRulerBar();
        // The colours are set on the bar itself, so the picture does not depend on the desktop's
        // theme.
        QPalette colours = ruler->palette();
        colours.setColor(QPalette::WindowText, QColor::fromRgb(kText));
        colours.setColor(QPalette::Base, QColor::fromRgb(kPage));
        colours.setColor(QPalette::Button, QColor(192, 192, 192));
        colours.setColor(QPalette::Dark, QColor(128, 128, 128));
        colours.setColor(QPalette::Shadow, QColor(0, 0, 0));
        colours.setColor(QPalette::Light, QColor(250, 250, 250));
        ruler->setPalette(colours);
        ProcessEvents();
        return ruler;
    }
    static QImage Grab(RulerBar* ruler) {
        // RGB32 gives every pixel full alpha, as qRgb does, so pixels can be compared with the
        // constants directly.
        return ruler->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static bool IsInk(QRgb pixel) {
        // Smoothed digit edges blend red with the ground, so red only has to lead both other
        // channels by more than 60. Half red on white is about (255, 127, 127) and counts as ink,
        // while white, black and the greys have a lead of 0.
        return qRed(pixel) - qGreen(pixel) > 60 && qRed(pixel) - qBlue(pixel) > 60;
    }
    // The middle of the ink between columns from and to (both included) in the scale's rows; -1
    // when there is none.
    static double InkCentre(const QImage& image, int from, int to) {
        int left = -1;
        int right = -1;
        // The range is clipped to the image, so one that lies partly outside is still searched.
        // The first column with ink sets left and later ones move right: ink from column 94 to 100
        // gives 97.
        for (int x = std::max(0, from); x <= std::min(image.width() - 1, to); ++x) {
            for (int y = RulerBar::kTopInset; y < RulerBar::kTopInset + RulerBar::kScaleHeight; ++y) {
                if (IsInk(image.pixel(x, y))) {
                    left = left < 0 ? x : left;
                    right = x;
                }
            }
        }
        return left < 0 ? -1.0 : (left + right) / 2.0;
    }
    // The scale rows (from the inset) in which column x is exactly the text colour.
    static std::vector<int> InkRows(const QImage& image, int x) {
        std::vector<int> rows;
        for (int row = 0; row < RulerBar::kScaleHeight; ++row) {
            // Unlike InkCentre, this accepts only the exact text colour, which suits the solid
            // ticks and passes over blended digit edges. The column must lie inside the image, as
            // it is not clipped here.
            if (image.pixel(x, RulerBar::kTopInset + row) == kText) {
                rows.push_back(row);
            }
        }
        return rows;
    }
};

TEST_F(RulerPicture, InchNumbersStandInsideThePageOnly) {
    struct Case {
        int thousandths;
        int numbers;
    };
    DesignWindow* window = OpenDesign("Sales");
    RulerBar* ruler = ShowRuler(window);
    DesignView* view = ViewOf(FrameOf(window));
    // The pixel positions below hold at 96 pixels per inch, so another resolution ends the test
    // here.
    ASSERT_EQ(view->PixelsPerInch(), 96);
    // Number 8 is centred at 1 + 8 * 96 = 769 and is searched for up to column 775, so the bar has
    // to reach beyond that.
    ASSERT_GT(ruler->width(), 8 * 96 + 20);
    // 8500 thousandths are 816 pixels, and number 8 at 768 lies inside the page. At 8000 the page
    // ends at exactly 768, and a number on the edge itself is not drawn, which leaves 7.
    for (const Case c : {Case{8500, 8}, Case{8000, 7}}) {
        SCOPED_TRACE(c.thousandths);
        window->SetPageWidth(view->ToPixels(c.thousandths));
        const QImage image = Grab(ruler);
        EXPECT_EQ(ruler->PixelsPerInch(), 96);
        // The left edge of the page carries no 0.
        EXPECT_EQ(InkCentre(image, 0, 6), -1.0);
        for (int n = 1; n <= 8; ++n) {
            SCOPED_TRACE(n);
            const int x = 1 + 96 * n;
            // Six pixels to each side are enough for a digit and stop short of the neighbouring
            // ticks, which are 12 pixels away.
            const double centre = InkCentre(image, x - 6, x + 6);
            if (n <= c.numbers) {
                EXPECT_NEAR(centre, x, 1.5);
            } else {
                EXPECT_EQ(centre, -1.0);
            }
        }
        // The white page strip ends at the page width.
        EXPECT_EQ(image.pixel(1 + 20, RulerBar::kTopInset + 4), kPage);
        // This looks three pixels past the page edge, at column 820 for 8500 and 772 for 8000.
        EXPECT_NE(image.pixel(1 + view->ToPixels(c.thousandths) + 3, RulerBar::kTopInset + 4), kPage);
    }
}

TEST_F(RulerPicture, TicksFollowTheHorizontalScroll) {
    // The main frame is made only 600 pixels wide so that the page does not fit and the view can
    // scroll.
    DesignWindow* window = OpenDesign("Sales", false, 600);
    RulerBar* ruler = ShowRuler(window);
    DesignView* view = ViewOf(FrameOf(window));
    // Ticks stand on eighths of an inch, 12 pixels apart, and half inches have the long ones. With
    // the offset of 1, column 13 is 1/8 inch, 49 is 1/2, 241 is 2 1/2 and 253 is 2 5/8, and number
    // 3 stands at 289.
    const std::vector<int> shortTick = {7, 8};
    const std::vector<int> longTick = {6, 7, 8, 9, 10};
    QImage image = Grab(ruler);
    EXPECT_EQ(InkRows(image, 13), shortTick);
    EXPECT_EQ(InkRows(image, 49), longTick);
    EXPECT_EQ(InkRows(image, 241), longTick);
    EXPECT_EQ(InkRows(image, 253), shortTick);
    EXPECT_TRUE(InkRows(image, 12).empty());
    EXPECT_NEAR(InkCentre(image, 283, 295), 289, 1.5);

    ASSERT_GT(view->ScrollArea()->horizontalScrollBar()->maximum(), 100);
    view->ScrollToPosition(100, 0);
    ProcessEvents();
    // The ruler has to move by the same 100 pixels as the view, so the marks seen before are found
    // again at 241 - 100 = 141, 253 - 100 = 153 and 289 - 100 = 189.
    EXPECT_EQ(ruler->ScrollPosition(), 100);
    image = Grab(ruler);
    EXPECT_EQ(InkRows(image, 141), longTick);
    EXPECT_EQ(InkRows(image, 153), shortTick);
    EXPECT_NEAR(InkCentre(image, 183, 195), 189, 1.5);

    // A scroll that bypasses the view's signal is caught by the idle pass.
    const QSignalBlocker quiet(view->ScrollArea()->horizontalScrollBar());
    // The blocker silences the scroll bar until the test ends, while its value still changes. The
    // ruler therefore stays at 100 until UpdateCommandStates brings it to 40.
    view->ScrollToPosition(40, 0);
    EXPECT_EQ(ruler->ScrollPosition(), 100);
    Frame()->UpdateCommandStates();
    EXPECT_EQ(ruler->ScrollPosition(), 40);
}

// A change of the application's colours repaints the page strip in the new window colour.
TEST_F(RulerPicture, APaletteChangeRepaintsInTheNewColours) {
    DesignWindow* window = OpenDesign("Sales");
    DesignFrame* frame = FrameOf(window);
    // ShowRuler is not used here: a colour set on the bar's own palette takes precedence over the
    // application's, and the change below would not show.
    frame->SetRulerVisible(true);
    ProcessEvents();
    RulerBar* ruler = frame->GetRulerBar();
    const QPalette kept = QApplication::palette();
    QPalette changed = kept;
    changed.setColor(QPalette::Base, QColor(255, 255, 0));
    QApplication::setPalette(changed);
    ProcessEvents();
    // The picture is taken while the changed palette is in force. The old one is put back right
    // after, because the palette is shared by the whole application and would carry over into
    // other tests.
    const QImage image = Grab(ruler);
    QApplication::setPalette(kept);
    EXPECT_EQ(image.pixel(1 + 30, RulerBar::kTopInset + 4), qRgb(255, 255, 0));
}

// MulDiv rounds half away from zero with a 64-bit product; a zero divisor or a quotient beyond an
// int gives -1.
TEST(RulerArithmetic, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int number, numerator, denominator, result;
    };
    // Halves go outwards: 2.5 gives 3, and -2.5 gives -3 whichever operand is negative, while 7 /
    // 3 goes down to 2. 2000000000 * 3 does not fit in 32 bits, yet divided by 4 it gives
    // 1500000000, which does. Divided by 2 it is 3000000000, beyond an int, so the result is -1.
    const Case cases[] = {
        {816, 1440, 96, 12240}, {180, 96, 1440, 12}, {5, 1, 2, 3},  {-5, 1, 2, -3},
        {7, 1, 3, 2},           {5, 1, -2, -3},      {1, 1, 0, -1}, {2000000000, 3, 4, 1500000000},
        {2000000000, 3, 2, -1}};
    for (const Case& c : cases) {
        // -1 is also the true result of -1 * 1 / 1, so a caller cannot recognise a failure from
        // the value alone.
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

} // namespace
