/*
 * Runs a shown, focused design view against a design window that records what it receives, and
 * checks both ends. The fixture builds the pair on a 2000 × 2000 document. Scroll, caret and timer
 * tests call the view and window directly and read the resulting state. Input tests post Qt key
 * and mouse events to the scroll area or its viewport, then compare the strings that reach the
 * window, with mouse positions already in document points. The call list is shared within a test,
 * so it has to be cleared between steps that compare it whole.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/instr.h"
#include "platform/core/message_box.h"
#include "tests/editor/editor_fixture.h"

namespace {

// A design window that records the input the view hands it.
class RecordingWindow : public DesignWindow {
public:
    // Keys are written as decimal numbers with the modifier state after them, as in "key 38
    // shift". Like the other overrides it does not call the base class, so input is only recorded
    // and the document stays as the fixture set it up.
    void OnKeyDown(unsigned key, bool shift, bool ctrl) override {
        calls.push_back("key " + std::to_string(key) + (shift ? " shift" : "") + (ctrl ? " ctrl" : ""));
    }
    void OnChar(unsigned character) override { calls.push_back("char " + std::to_string(character)); }
    void OnLButtonDown(int x, int y) override { Point("down", x, y); }
    void OnLButtonUp(int x, int y) override { Point("up", x, y); }
    void OnLButtonDblClk(int x, int y) override { Point("dblclk", x, y); }
    void OnMouseMove(int x, int y, bool button) override { Point(button ? "drag" : "move", x, y); }
    // Ticks are counted apart from `calls`, so a running scroll timer cannot disturb a comparison
    // of recorded input.
    void OnTimer() override { ++ticks; }

    std::vector<std::string> calls;
    int ticks = 0;

private:
    // Writes one mouse call as name, space, x, comma, y. The tests compare this text exactly, for
    // example "down 10,110".
    void Point(const char* what, int x, int y) {
        calls.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

using Calls = std::vector<std::string>;

// Lets events run for `ms` milliseconds.
void run_events(int ms) {
    QElapsedTimer clock;
    clock.start();
    // processEvents returns early when nothing is pending, so the loop keeps calling it until the
    // time is up. The 10 bounds one pass, which keeps the overrun past `ms` small.
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// A design view, shown, activated and focused, over a recording window with a 2000 × 2000 document.
class DesignViewInput : public editortest::EditorTest {
protected:
    // Uses EXPECT rather than ASSERT because a fatal assertion returns from the function, which
    // gtest does not support in a constructor. A failed check here is therefore reported and the
    // setup goes on.
    DesignViewInput() {
        m_window = std::make_unique<RecordingWindow>();
        m_window->Init(nullptr, nullptr, "INPUT", true);
        m_view = std::make_unique<DesignView>();
        // The window gets a plain pointer; the fixture keeps ownership of the view.
        m_window->AddView(m_view.get());
        m_view->resize(400, 300);
        m_view->show();
        m_view->activateWindow();
        // Keyboard focus needs an active window, so the wait comes before setFocus and the focus
        // check below.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
        m_view->OnInitialUpdate();
        // Larger than the 400 × 300 view in both directions, which leaves room to scroll on either
        // axis.
        m_window->SetPageWidth(2000);
        m_window->SetTotalHeight(2000);
        m_view->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(area()->hasFocus());
        m_view->UpdateWindow();
        // Caret tests read visibility and grab pixels, so their result must not depend on the
        // moment within a blink.
        m_view->SetCaretBlinkHeld(true);
        // Drops anything the setup itself recorded, so each test starts from an empty list.
        m_window->calls.clear();
    }
    // The view goes first, while the window it is attached to still exists. A test may already
    // have destroyed the view; resetting an empty pointer does nothing.
    ~DesignViewInput() override {
        m_view.reset();
        m_window.reset();
    }

    DesignView& view() { return *m_view; }
    QAbstractScrollArea* area() { return m_view->ScrollArea(); }
    QWidget* viewport() { return m_view->ScrollArea()->viewport(); }
    // Delivers the event synchronously and straight to the viewport, so `at` may lie outside it.
    // `button` is the one that changed and `buttons` are those held down: a plain move has
    // neither, a drag has only the second.
    void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), viewport()->mapToGlobal(QPointF(at)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &event);
    }
    // The colour of a client pixel of what the viewport shows on the screen.
    QRgb ShownPixel(int x, int y) { return viewport()->grab().toImage().pixel(x, y) & 0xFFFFFF; }

    std::unique_ptr<RecordingWindow> m_window;
    std::unique_ptr<DesignView> m_view;
};

// --- Scrolling -----------------------------------------------------------------------------------

TEST_F(DesignViewInput, ScrollingBringsACoordinateToTheNearestEdge) {
    // Measured rather than taken from the 400 × 300 window size, since scroll bars and frames can
    // take part of it.
    const int h = view().ClientSize().height();
    const int w = view().ClientSize().width();
    struct Case {
        const char* what;
        bool vertical;
        QPoint start;
        int coordinate;
        QPoint end;
    };
    // With the view at y 100, its bottom edge is 100 + h. A target 50 below that moves the scroll
    // by 50, to 150, while a target on the edge counts as visible and moves nothing. A target
    // above or left of the view becomes the new scroll position itself, as 300 does from 500.
    const Case cases[] = {
        {"y below the view", true, {0, 100}, 100 + h + 50, {0, 150}},
        {"y on the bottom edge", true, {0, 100}, 100 + h, {0, 100}},
        {"y above the view", true, {0, 500}, 300, {0, 300}},
        {"y visible", true, {0, 100}, 200, {0, 100}},
        {"x right of the view", false, {100, 0}, 100 + w + 30, {130, 0}},
        {"x left of the view", false, {500, 0}, 200, {200, 0}},
        {"x visible", false, {100, 0}, 150, {100, 0}},
    };
    for (const Case& c : cases) {
        // Sets both axes anew, so no case depends on where the previous one ended.
        view().ScrollToPosition(c.start.x(), c.start.y());
        if (c.vertical) {
            view().ScrollToY(c.coordinate, false);
        } else {
            view().ScrollToX(c.coordinate, false);
        }
        EXPECT_EQ(QPoint(view().ScrollX(), view().ScrollY()), c.end) << c.what;
    }
    // A y below the view ends exactly at the bottom edge.
    view().ScrollToPosition(0, 0);
    view().ScrollToY(1000, false);
    // The scroll is now 1000 - h. The bottom edge is inclusive: 1000 is still visible, 1001 is
    // not, and neither is the point just above the scroll position.
    EXPECT_EQ(1000 - view().ScrollY(), h);
    EXPECT_FALSE(view().IsYHidden(1000));
    EXPECT_TRUE(view().IsYHidden(1001));
    EXPECT_TRUE(view().IsYHidden(view().ScrollY() - 1));
}

TEST_F(DesignViewInput, ScrollToXWithTheCaretCheckBringsTheCaretsYBack) {
    // Puts the caret at y 1200, then scrolls away so that it lies far below the view. Only then
    // can the check in ScrollToX have an effect on y. It is the caret's top, 1200, that lands on
    // the bottom edge, not its lower end at 1215.
    view().ShowCaretAt(40, 1200, 15, false);
    view().ScrollToPosition(0, 0);
    view().ScrollToX(900, true);
    EXPECT_EQ(view().ScrollX(), 900 - view().ClientSize().width());
    EXPECT_EQ(view().ScrollY(), 1200 - view().ClientSize().height());
    // Without the check the y stays.
    view().ScrollToPosition(0, 0);
    view().ScrollToX(900, false);
    EXPECT_EQ(view().ScrollY(), 0);
}

TEST_F(DesignViewInput, AutoScrollBandsAreTwiceTheScrollBarExtent) {
    // Taken from the current style, so the test holds whatever the width of its scroll bars.
    const int band = 2 * area()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area());
    ASSERT_GT(band, 0);
    EXPECT_EQ(view().AutoScrollBand(), band);
    view().ScrollToPosition(100, 200);
    const int w = view().ClientSize().width();
    const int h = view().ClientSize().height();
    struct Case {
        int cx;
        int cy;
        int direction;
        bool in;
    };
    // Directions 0 to 3 are left, right, top and bottom; 4 matches no band even in a corner. Both
    // ends of a band belong to it, and points outside the client area do not. With a band of 32
    // and a width of 380, left would be 0 to 32 and right 348 to 380.
    const Case cases[] = {
        {0, 100, 0, true},
        {band, 100, 0, true},
        {band + 1, 100, 0, false},
        {-1, 100, 0, false},
        {w - band, 100, 1, true},
        {w, 100, 1, true},
        {w - band - 1, 100, 1, false},
        {w + 1, 100, 1, false},
        {100, band, 2, true},
        {100, band + 1, 2, false},
        {100, h - band, 3, true},
        {100, h - band - 1, 3, false},
        {100, h + 1, 3, false},
        {0, 0, 4, false},
    };
    for (const Case& c : cases) {
        // The test takes document points: client point plus scroll position.
        EXPECT_EQ(view().AutoScrollDirection(c.cx + 100, c.cy + 200, c.direction), c.in)
            << c.cx << "," << c.cy << " direction " << c.direction;
    }
}

// --- The caret -----------------------------------------------------------------------------------

TEST_F(DesignViewInput, CaretAtDocumentXZeroIsAtTheLeftEdgeOfAViewScrolledRight) {
    // Plain subtraction would put document x 0 at client x -300, but it is held at the left edge.
    // Document x 350 gives the usual 350 - 300 = 50, and y is 100 - 40 = 60 in both cases.
    view().ScrollToPosition(300, 40);
    view().ShowCaretAt(0, 100, 15, false);
    EXPECT_EQ(view().CaretClientPos(), QPoint(0, 60));
    view().ShowCaretAt(350, 100, 15, false);
    EXPECT_EQ(view().CaretClientPos(), QPoint(50, 60));
    EXPECT_EQ(view().CaretScrollOrigin(), QPoint(300, 40));
    EXPECT_TRUE(view().IsCaretShown());

    // The caret of a blank line, refreshed on the second line: at the left edge, at its top.
    auto second = std::next(m_window->GetModel()->GetLines().begin());
    m_window->SetCurrentLine(second, second);
    view().ScrollToPosition(300, 0);
    m_window->RefreshCaret();
    const int top = (*second)->GetTop();
    // If the second line also started at 0, the position checks below could not tell it from the
    // first.
    ASSERT_GT(top, 0);
    EXPECT_EQ(view().CaretDocumentPos(), QPoint(0, top));
    EXPECT_EQ(view().CaretClientPos(), QPoint(0, top));
    EXPECT_EQ(view().CaretHeight(), (*second)->Height(*m_window));
}

TEST_F(DesignViewInput, PlaceCaretKeepsTheClientYAndRecordsTheScrollOrigin) {
    view().ShowCaretAt(50, 100, 15, false);
    view().ScrollToPosition(20, 0);
    // A scroll moves the caret with the content.
    EXPECT_EQ(view().CaretClientPos(), QPoint(30, 100));
    // Only x is given, in document points: 120 - 20 = 100 in the client area. The y stays at
    // client 100, and the scroll origin is taken afresh.
    view().PlaceCaret(120);
    EXPECT_EQ(view().CaretClientPos(), QPoint(100, 100));
    EXPECT_EQ(view().CaretDocumentPos(), QPoint(120, 100));
    EXPECT_EQ(view().CaretScrollOrigin(), QPoint(20, 0));
    EXPECT_TRUE(view().IsCaretShown());
}

TEST_F(DesignViewInput, HidesCountAndFocusKeepsTheClientPosition) {
    view().ShowCaretAt(50, 100, 15, false);
    // Two hides need two shows, so the first ShowCaret below still leaves the caret hidden.
    view().HideCaret();
    view().HideCaret();
    view().ShowCaret();
    EXPECT_FALSE(view().IsCaretShown());
    view().ShowCaret();
    EXPECT_TRUE(view().IsCaretShown());
    view().ShowCaret(); // no credit for later hides
    view().HideCaret();
    EXPECT_FALSE(view().IsCaretShown());
    view().ShowCaret();

    // The caret exists only while the view has the focus.
    area()->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view().CaretExists());
    view().ShowCaretAt(70, 100, 15, false); // placed without the focus: shown when it comes back
    EXPECT_FALSE(view().CaretExists());
    // The caret must return at x 70, the position set while the focus was away, not at the earlier
    // 50.
    area()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view().CaretExists());
    EXPECT_TRUE(view().IsCaretShown());
    EXPECT_EQ(view().CaretClientPos(), QPoint(70, 100));
}

TEST_F(DesignViewInput, ResetCaretHeightTakesTheHeightOfI) {
    // Starts from a height of 40, which differs from that of the letter, so the change can be
    // seen. Position and visibility must survive the reset.
    view().ShowCaretAt(50, 100, 40, false);
    view().ResetCaretHeight();
    EXPECT_EQ(view().CaretHeight(), text_extent(view().ViewFont(), "i").height());
    EXPECT_NE(view().CaretHeight(), 40);
    EXPECT_EQ(view().CaretClientPos(), QPoint(50, 100));
    EXPECT_TRUE(view().IsCaretShown());
}

TEST_F(DesignViewInput, TheCaretIsAnInvertedTwoPixelBarOverThePicture) {
    // The bar covers x 50 to 51 and y 100 to 114. On the white page inversion makes it black; the
    // pixels just left, right and below must stay white.
    view().ShowCaretAt(50, 100, 15, false);
    EXPECT_EQ(ShownPixel(50, 100), 0x000000u);
    EXPECT_EQ(ShownPixel(51, 114), 0x000000u);
    EXPECT_EQ(ShownPixel(52, 100), 0xFFFFFFu);
    EXPECT_EQ(ShownPixel(50, 115), 0xFFFFFFu);
    EXPECT_EQ(ShownPixel(49, 100), 0xFFFFFFu);
    // Not in the backing image: the picture under it stays as the document drew it.
    EXPECT_EQ(view().Image().pixel(50, 100) & 0xFFFFFF, 0xFFFFFFu);
    // Hiding must restore the screen pixel as well.
    view().HideCaret();
    EXPECT_EQ(ShownPixel(50, 100), 0xFFFFFFu);
}

// --- The timer -----------------------------------------------------------------------------------

TEST_F(DesignViewInput, OneScrollTimerReachesOnTimer) {
    view().EndScrollTimer(); // without a timer: nothing
    EXPECT_FALSE(view().IsScrollTimerRunning());
    ASSERT_TRUE(view().StartScrollTimer());
    // A second start succeeds but must not leave a second timer behind: the single EndScrollTimer
    // further down has to stop all ticks.
    EXPECT_TRUE(view().StartScrollTimer());
    EXPECT_EQ(view().ScrollTimerInterval(), 100);
    QElapsedTimer clock;
    clock.start();
    // Waits for the first tick however slow the machine is, with a limit so that a missing timer
    // fails the test instead of hanging it.
    while (m_window->ticks == 0 && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_GT(m_window->ticks, 0);
    view().EndScrollTimer();
    EXPECT_FALSE(view().IsScrollTimerRunning());
    const int ticks = m_window->ticks;
    // 250 ms is room for two ticks at the 100 ms interval, so a timer still running would show.
    run_events(250);
    EXPECT_EQ(m_window->ticks, ticks);
}

TEST_F(DesignViewInput, AutoScrollHoldsTheCaptureAndTheViewsEndStopsTheTimer) {
    m_window->StartAutoScroll();
    EXPECT_TRUE(m_window->IsAutoScrolling());
    EXPECT_TRUE(view().IsScrollTimerRunning());
    EXPECT_TRUE(view().HasCapture());
    m_window->StopAutoScroll();
    EXPECT_FALSE(m_window->IsAutoScrolling());
    EXPECT_FALSE(view().IsScrollTimerRunning());
    EXPECT_FALSE(view().HasCapture());

    // The view goes while the timer runs: the window forgets it and no tick arrives any more.
    m_window->StartAutoScroll();
    m_view.reset();
    EXPECT_EQ(m_window->GetView(), nullptr);
    EXPECT_FALSE(m_window->IsAutoScrolling());
    // Asked of Qt itself, since there is no view left to query for the capture.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    const int ticks = m_window->ticks;
    run_events(250);
    EXPECT_EQ(m_window->ticks, ticks);
    m_window->StartAutoScroll(); // without a view: no timer, no capture
    EXPECT_FALSE(m_window->IsAutoScrolling());
}

// --- The input relay -----------------------------------------------------------------------------

TEST_F(DesignViewInput, KeysGiveTheKeyAndTheCharactersTheyType) {
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        Calls calls;
    };
    // QTest presses the modifier keys before the key, so Shift+Up gives two calls. Tab, Return and
    // Backspace also give a character; Delete and Escape do not, although Qt supplies text for
    // them. Ctrl suppresses the character, but Ctrl with Alt, as AltGr arrives, lets it through.
    // Characters are single-byte codes: the euro sign gives 128 rather than its Unicode value
    // 8364, and a macron, which has no such code, gives only its key call and a beep.
    const Case cases[] = {
        {"Left", Qt::Key_Left, Qt::NoModifier, "", {"key 37"}},
        {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, "", {"key 16 shift", "key 38 shift"}},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, "", {"key 17 ctrl", "key 36 ctrl"}},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", {"key 9", "char 9"}},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", {"key 16 shift", "key 9 shift", "char 9"}},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", {"key 46"}},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", {"key 27"}},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01", {"key 17 ctrl", "key 65 ctrl"}},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, "\r", {"key 17 ctrl", "key 13 ctrl"}},
        {"Return", Qt::Key_Return, Qt::NoModifier, "\r", {"key 13", "char 13"}},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", {"key 13", "char 13"}},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", {"key 8", "char 8"}},
        {"a", Qt::Key_A, Qt::NoModifier, "a", {"key 65", "char 97"}},
        {"e acute", Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), {"key 0", "char 233"}},
        {"AltGr euro",
         Qt::Key_E,
         Qt::ControlModifier | Qt::AltModifier,
         QString(QChar(0x20AC)),
         {"key 17 ctrl", "key 18 ctrl", "key 69 ctrl", "char 128"}},
        {"a macron", Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0101)), {"key 0"}},
    };
    for (const Case& c : cases) {
        m_window->calls.clear();
        // The counter runs on across cases, so only the difference is compared.
        const int beeps = platform::beepCount();
        QTest::sendKeyEvent(QTest::Press, area(), c.key, c.text, c.modifiers);
        // The expected lists hold presses only, so a release must add nothing.
        QTest::sendKeyEvent(QTest::Release, area(), c.key, c.text, c.modifiers);
        EXPECT_EQ(m_window->calls, c.calls) << c.what;
        EXPECT_EQ(platform::beepCount() - beeps, c.key == Qt::Key_unknown ? 1 : 0) << c.what;
        // Qt normally uses Tab and Shift+Tab to move the focus; here they belong to the document.
        EXPECT_TRUE(area()->hasFocus()) << c.what;
    }
}

TEST_F(DesignViewInput, ButtonsArriveInDocumentPoints) {
    // With the view scrolled down by 100, client point 10,10 is document point 10,110.
    view().ScrollToPosition(0, 100);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(m_window->calls, (Calls{"down 10,110", "up 10,110"}));

    // A double click comes as press, release, double click, release; the double click is not also
    // a press.
    m_window->calls.clear();
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    // The click before and the release after are sent separately to make up the whole sequence.
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    EXPECT_EQ(m_window->calls, (Calls{"down 20,130", "up 20,130", "dblclk 20,130", "up 20,130"}));

    // Other buttons are not the document's.
    m_window->calls.clear();
    QTest::mouseClick(viewport(), Qt::RightButton, Qt::NoModifier, QPoint(20, 30));
    EXPECT_TRUE(m_window->calls.empty());
}

TEST_F(DesignViewInput, MovesOnlyInsideAndReleasesOutsideOnlyUnderCapture) {
    view().ScrollToPosition(5, 0);
    // The x scroll of 5 turns 10 into 15 and 12 into 17. The last two moves are dropped: -3 is
    // left of the viewport, and y equal to the height is one past its last row.
    SendMouse(QEvent::MouseMove, QPoint(10, 20), Qt::NoButton, Qt::NoButton);
    SendMouse(QEvent::MouseMove, QPoint(12, 22), Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, QPoint(-3, 20), Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, QPoint(10, viewport()->height()), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_window->calls, (Calls{"move 15,20", "drag 17,22"}));

    m_window->calls.clear();
    SendMouse(QEvent::MouseButtonRelease, QPoint(-8, 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(m_window->calls.empty());
    // Auto-scrolling is the means of taking the capture here. The same release now arrives, and
    // its position is not clamped to the view: -8 + 5 = -3.
    m_window->StartAutoScroll();
    ASSERT_TRUE(view().HasCapture());
    SendMouse(QEvent::MouseButtonRelease, QPoint(-8, 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_window->calls, (Calls{"up -3,20"}));
    m_window->StopAutoScroll();
}

TEST_F(DesignViewInput, TheCursorFollowsTheCursorMode) {
    // Mode 0 comes after 2, so the arrow has to replace another shape. Mode 7 shows that a value
    // without a cursor of its own gives the arrow too.
    const std::pair<int, Qt::CursorShape> cases[] = {
        {1, Qt::CrossCursor}, {2, Qt::SizeHorCursor}, {0, Qt::ArrowCursor}, {7, Qt::ArrowCursor}};
    for (const auto& [mode, shape] : cases) {
        view().SetCursorMode(mode);
        EXPECT_EQ(viewport()->cursor().shape(), shape) << mode;
    }
}

} // namespace
