#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include "editor/amount_instr.h"
#include "editor/blank_instr.h"
#include "editor/column_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/instr.h"
#include "editor/text_instr.h"
#include "editor/total_instr.h"
#include "model/io_text_chunk_class.h"
#include "platform/core/message_box.h"
#include "tests/editor/editor_fixture.h"

namespace {

using testsupport::ChunkSpec;
using testsupport::ColumnSpec;
using testsupport::DesignBuilder;
using Lines = std::vector<std::string>;

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kGrey192 = 0xC0C0C0;
constexpr QRgb kGrey128 = 0x808080;
constexpr unsigned short kCompanyNameField = 1;

// One input of a script: a key going down (with Shift or Ctrl) or a typed character.
struct Step {
    bool isChar = false;
    unsigned code = 0;
    bool shift = false;
    bool ctrl = false;
};
Step key(unsigned vk) {
    return Step{false, vk, false, false};
}
Step shifted(unsigned vk) {
    return Step{false, vk, true, false};
}
Step ctrl(unsigned vk) {
    return Step{false, vk, false, true};
}
Step chr(char c) {
    return Step{true, static_cast<unsigned char>(c), false, false};
}
// Return as the view hands it on: the key, then its character.
std::vector<Step> enter() {
    return {key(VK_RETURN), Step{true, 13, false, false}};
}
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<Step> times(int n, Step step) {
    return std::vector<Step>(static_cast<std::size_t>(n), step);
}
std::vector<Step> typed(const std::string& text) {
    std::vector<Step> steps;
    for (char c : text) {
        steps.push_back(chr(c));
    }
    return steps;
}

// The place of `line` in the window's list, from 1; 0 when it is not there.
int line_number(DesignWindow& window, const Instr* line) {
    int n = 1;
    for (const auto& held : window.GetModel()->GetLines()) {
        if (held.get() == line) {
            return n;
        }
        ++n;
    }
    return 0;
}

// A line in a compact form: "B" blank (with "@x" for a remembered x), "P" page break, "C<n>" a
// column line of n columns, "A(<line of its column>,<cells>)" an amount line, "T" and then each
// element as "[alignment@position]runs", runs separated by "|" and a field as "{id}".
std::string describe(DesignWindow& window, Instr* line) {
    if (auto* blank = dynamic_cast<BlankInstr*>(line)) {
        return blank->GetClickPosition() == 0 ? "B" : "B@" + std::to_string(blank->GetClickPosition());
    }
    if (auto* column = dynamic_cast<ColumnInstr*>(line)) {
        return "C" + std::to_string(column->ColumnCount());
    }
    if (auto* amount = dynamic_cast<AmountInstr*>(line)) {
        return "A(" + std::to_string(line_number(window, amount->GoverningColumn())) + "," +
               std::to_string(amount->SlotCount()) + ")";
    }
    if (auto* text = dynamic_cast<TextInstr*>(line)) {
        std::string out = "T";
        for (const TextInstr::Element& element : text->Elements()) {
            out += "[" + std::to_string(element.front()->GetAlignment()) + "@" +
                   std::to_string(element.front()->GetPosition()) + "]";
            for (std::size_t r = 1; r < element.size(); ++r) {
                out += r > 1 ? "|" : "";
                out += element[r]->IsTextField() ? "{" + std::to_string(element[r]->GetTextFieldID()) + "}"
                                                 : element[r]->GetTextString();
            }
        }
        return out;
    }
    return line->Kind() == Instr::kPage ? "P" : "?";
}

std::unique_ptr<DesignView> show_view(DesignWindow* window, QSize size) {
    auto view = std::make_unique<DesignView>();
    window->AddView(view.get());
    view->resize(size);
    view->show();
    QCoreApplication::processEvents();
    view->OnInitialUpdate();
    QCoreApplication::processEvents();
    view->UpdateWindow();
    return view;
}

class KeyEditing : public editortest::EditorTest {
protected:
    ~KeyEditing() override {
        m_view.reset();
        if (m_window != nullptr) {
            Close(m_window);
        }
    }

    // Writes `design`, opens it and shows it in a view of `size`.
    DesignWindow& OpenShown(DesignBuilder& design, QSize size = QSize(900, 500)) {
        EXPECT_EQ(design.Write("KEYS"), IOStmtDes::kDesOk);
        m_window = Open("KEYS");
        m_view = show_view(m_window, size);
        return *m_window;
    }
    DesignWindow& OpenNewShown(QSize size = QSize(900, 500)) {
        m_window = Open("New design", true);
        m_view = show_view(m_window, size);
        return *m_window;
    }

    DesignWindow& window() { return *m_window; }
    DesignView& view() { return *m_view; }
    Instr* LineAt(int number) {
        return std::next(window().GetModel()->GetLines().begin(), number - 1)->get();
    }
    Lines Described() {
        Lines lines;
        for (const auto& line : window().GetModel()->GetLines()) {
            lines.push_back(describe(window(), line.get()));
        }
        return lines;
    }

    // Runs `steps` through the window's handlers, checking the editing state after each.
    void Run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (step.isChar) {
                window().OnChar(step.code);
            } else {
                window().OnKeyDown(step.code, step.shift, step.ctrl);
            }
            CheckInvariants();
        }
    }

    // What every operation keeps: the current and anchor lines are lines of the design, the line
    // number is the current line's place, the caret is one of its positions (for a text line the
    // same place as the line's own caret), the lines lie one below the other, and the design ends
    // with a blank line.
    void CheckInvariants() {
        DesignModel::Lines& lines = window().GetModel()->GetLines();
        ASSERT_FALSE(lines.empty());
        const int current = line_number(window(), window().CurrentLine());
        ASSERT_GT(current, 0);
        ASSERT_GT(line_number(window(), window().GetAnchor()->get()), 0);
        EXPECT_EQ(window().GetLineNumber(), current);
        Instr* line = window().CurrentLine();
        EXPECT_GE(window().GetCaretPosition(), 0);
        EXPECT_LE(window().GetCaretPosition(), line->LastPosition());
        if (auto* text = dynamic_cast<TextInstr*>(line); text != nullptr && !text->Elements().empty()) {
            const TextInstr::Location caret{text->GetCaretElement(), text->GetCaretRun(),
                                            text->GetCaretOffset()};
            EXPECT_EQ(text->PositionOf(caret), window().GetCaretPosition());
        }
        int top = 0;
        for (const auto& held : lines) {
            EXPECT_EQ(held->GetTop(), top);
            top += held->Height(window());
        }
        EXPECT_EQ(lines.back()->Kind(), Instr::kBlank);
    }

    DesignWindow* m_window = nullptr;
    std::unique_ptr<DesignView> m_view;
};

// Two column lines with amounts under them, two text lines (the second a single character at
// 2.00 inches), a page break, a blank line and the closing line.
DesignBuilder edit_design() {
    DesignBuilder design;
    design.Column({{"ATITLE", 0, 2500}, {"ACRBAL", 3000, 1400}})
        .Amount({}, {{}, {}})
        .Column({{"ACRBAL", 3000, 1400}})
        .Amount({}, {{}})
        .Amount({}, {{}})
        .Text({ChunkSpec::Head(0, 0), ChunkSpec::Literal("Net")})
        .Text({ChunkSpec::Head(3, 2000), ChunkSpec::Literal("A")})
        .Page()
        .Blank()
        .Blank();
    return design;
}

const Lines kEditLines{"C2", "A(1,2)", "C1", "A(3,1)", "A(3,1)", "T[0@0]Net", "T[3@2000]A", "P", "B", "B"};

TEST_F(KeyEditing, KeyScriptsEditTheLinesAndMoveTheCaretAndTheSelection) {
    struct Case {
        const char* what;
        std::vector<Step> script;
        std::vector<int> answers; // of the questions the script asks
        std::string question;     // the last of them
        Lines lines;
        int current, anchor, caret;
        std::string pane;
    };
    const Lines& e = kEditLines;
    Lines afterX = e;
    afterX.insert(afterX.end() - 1, "T[0@0]x");
    Lines closingThenBlank = e;
    closingThenBlank.push_back("B");
    Lines netThenBlank = e;
    netThenBlank.insert(netThenBlank.begin() + 6, "B");
    Lines backspaced = e;
    backspaced[6] = "B@2000";
    Lines retyped = e;
    retyped[6] = "T[3@2000]B";
    Lines inserted = e;
    // The caret came down to the amount line's second stop, its right edge, which the new blank
    // line remembers.
    inserted.insert(inserted.begin() + 3, "B@4395");
    const Lines columnGone{"C2", "A(1,2)", "B", "A(1,2)", "A(1,2)", "T[0@0]Net", "T[3@2000]A", "P", "B", "B"};
    const std::vector<Step> toLine7 = times(6, key(VK_DOWN));
    const std::vector<Step> selectFrom2 = {key(VK_DOWN), shifted(VK_DOWN), shifted(VK_DOWN),
                                           shifted(VK_DOWN)};
    const std::vector<Step> enterOnClosing = std::vector<Step>{ctrl(VK_END)} + enter();
    const std::vector<Step> enterAfterNet = times(5, key(VK_DOWN)) + std::vector<Step>{key(VK_END)} + enter();
    const std::vector<Step> backspace = toLine7 + std::vector<Step>{key(VK_END), chr(8)};
    const std::vector<Step> retype = backspace + std::vector<Step>{chr('B')};
    const std::vector<Step> insert = times(3, key(VK_DOWN)) + std::vector<Step>{key(VK_INSERT)};
    const std::vector<Step> deleteOnLine3 = {key(VK_DOWN), key(VK_DOWN), key(VK_DELETE)};
    const std::string lineQuestion = "Are you sure you want to delete this column instruction?";
    const std::string columnQuestion = "Are you sure you want to delete this column?";

    const Case cases[] = {
        {"a letter on the closing line", {ctrl(VK_END), chr('x')}, {}, "", afterX, 10, 10, 1, "10  text"},
        {"Enter on the closing line", enterOnClosing, {}, "", closingThenBlank, 11, 11, 0, "11 "},
        {"Enter at the end of a text line", enterAfterNet, {}, "", netThenBlank, 7, 7, 0, "7 "},
        {"Backspace on a one-character text line", backspace, {}, "", backspaced, 7, 7, 0, "7 "},
        {"typing again where the text was", retype, {}, "", retyped, 7, 7, 1, "7  text"},
        {"Ctrl+End", {ctrl(VK_END)}, {}, "", e, 10, 10, 0, "10 "},
        {"Ctrl+End, Ctrl+Home", {ctrl(VK_END), ctrl(VK_HOME)}, {}, "", e, 1, 1, 0, "1  column"},
        {"Shift+Down three times from line 2", selectFrom2, {}, "", e, 2, 5, 0, "2  amount"},
        {"then Down", selectFrom2 + std::vector<Step>{key(VK_DOWN)}, {}, "", e, 3, 3, 0, "3  column"},
        {"Insert on line 4", insert, {}, "", inserted, 4, 4, 0, "4 "},
        {"Delete on a one-column line, Yes", deleteOnLine3, {IDYES}, lineQuestion, columnGone, 3, 3, 0, "3 "},
        {"Delete on a one-column line, No", deleteOnLine3, {IDNO}, lineQuestion, e, 3, 3, 0, "3  column"},
        {"Delete on a two-column line", {key(VK_DELETE)}, {IDNO}, columnQuestion, e, 1, 1, 0, "1  column"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignBuilder design = edit_design();
        OpenShown(design);
        ASSERT_EQ(Described(), e);
        const auto boxesBefore = m_boxes.asked().size();
        for (int answer : c.answers) {
            m_boxes.answer(answer);
        }
        const int beeps = platform::beepCount();
        Run(c.script);
        EXPECT_EQ(platform::beepCount(), beeps);
        EXPECT_EQ(Described(), c.lines);
        EXPECT_EQ(line_number(window(), window().CurrentLine()), c.current);
        EXPECT_EQ(line_number(window(), window().GetAnchor()->get()), c.anchor);
        EXPECT_EQ(window().GetCaretPosition(), c.caret);
        EXPECT_EQ(Pane(editortest::kLinePane), c.pane);
        ASSERT_EQ(m_boxes.asked().size(), boxesBefore + c.answers.size());
        if (!c.answers.empty()) {
            const platform::MessageBoxRequest& asked = m_boxes.asked().back();
            EXPECT_EQ(asked.text, c.question);
            EXPECT_EQ(asked.style, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
        }
        m_view.reset();
        Close(m_window);
        m_window = nullptr;
    }
}

// Refused moves and keys beep once and change nothing; only a typed Return marks the design
// modified, as every typed key does on a text line.
TEST_F(KeyEditing, RefusedKeysBeepOnceAndChangeNothing) {
    struct Case {
        const char* what;
        std::vector<Step> setup;
        std::vector<Step> probe;
        bool modifies;
    };
    const std::vector<Step> toClosing{ctrl(VK_END)};
    const Case cases[] = {
        {"Up on the first line", {}, {key(VK_UP)}, false},
        {"Down on the last line", toClosing, {key(VK_DOWN)}, false},
        {"Left at the start of line 1", {}, {key(VK_LEFT)}, false},
        {"Right at the end of the last line", toClosing, {key(VK_RIGHT)}, false},
        {"Shift+Up with the anchor on line 1", {}, {shifted(VK_UP)}, false},
        {"Shift+Down with the anchor on the last line", toClosing, {shifted(VK_DOWN)}, false},
        {"a second Ctrl+Home", {key(VK_DOWN), ctrl(VK_HOME)}, {ctrl(VK_HOME)}, false},
        {"a second Ctrl+End", toClosing, {ctrl(VK_END)}, false},
        {"Enter inside a text line", times(5, key(VK_DOWN)) + std::vector<Step>{key(VK_HOME), key(VK_RIGHT)},
         enter(), true},
        {"a letter on a page-break line", times(7, key(VK_DOWN)), {chr('x')}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignBuilder design = edit_design();
        OpenShown(design);
        const int beepsBefore = platform::beepCount();
        Run(c.setup);
        ASSERT_EQ(platform::beepCount(), beepsBefore);
        ASSERT_FALSE(window().IsModified());
        const Lines lines = Described();
        const auto current = window().GetCurrent();
        const auto anchor = window().GetAnchor();
        const int caret = window().GetCaretPosition();
        const std::string pane = Pane(editortest::kLinePane);

        Run(c.probe);
        EXPECT_EQ(platform::beepCount(), beepsBefore + 1);
        EXPECT_EQ(Described(), lines);
        EXPECT_EQ(window().GetCurrent(), current);
        EXPECT_EQ(window().GetAnchor(), anchor);
        EXPECT_EQ(window().GetCaretPosition(), caret);
        EXPECT_EQ(Pane(editortest::kLinePane), pane);
        EXPECT_EQ(window().IsModified(), c.modifies);
        m_view.reset();
        Close(m_window);
        m_window = nullptr;
    }
}

// During a drag the drop applies to the lines as they were when it began: keys change nothing.
TEST_F(KeyEditing, KeysDuringADragChangeNothing) {
    DesignBuilder design = edit_design();
    OpenShown(design);
    Run({key(VK_DOWN), key(VK_DOWN)}); // the one-column column line
    const int beeps = platform::beepCount();
    for (int mode :
         {DesignWindow::kColumnEdgeDrag, DesignWindow::kColumnMoveDrag, DesignWindow::kLineSelectDrag}) {
        SCOPED_TRACE(mode);
        window().SetMode(mode);
        Run(std::vector<Step>{key(VK_DELETE), key(VK_INSERT), key(VK_DOWN), chr('x'), chr(8)} + enter());
        EXPECT_EQ(Described(), kEditLines);
        EXPECT_EQ(window().GetLineNumber(), 3);
    }
    window().SetMode(DesignWindow::kIdle);
    EXPECT_EQ(platform::beepCount(), beeps);
    EXPECT_FALSE(window().IsModified());
    EXPECT_TRUE(m_boxes.asked().empty());
}

// The caret of a text line: the window's caret index and the line's own place agree, clicks and
// arrows choose between the two runs at a boundary, and typing goes where the caret stands.
TEST_F(KeyEditing, TheTextCaretAndWhereTypingGoes) {
    DesignBuilder design;
    design
        .Text({ChunkSpec::Head(0, 0), ChunkSpec::Literal("ab"), ChunkSpec::Head(3, 4000),
               ChunkSpec::Field(kCompanyNameField)})
        .Text({ChunkSpec::Head(0, 0), ChunkSpec::Literal("ab"), ChunkSpec::Literal("cd")})
        .Text({ChunkSpec::Head(0, 0), ChunkSpec::Literal("ab"), ChunkSpec::Literal("cd")})
        .Text({ChunkSpec::Head(0, 0), ChunkSpec::Field(kCompanyNameField), ChunkSpec::Literal("cd")})
        .Text({ChunkSpec::Head(0, 0), ChunkSpec::Literal("ab"), ChunkSpec::Field(kCompanyNameField)})
        .Text({ChunkSpec::Head(0, 0), ChunkSpec::Literal("ab")})
        .Text({ChunkSpec::Head(0, 0), ChunkSpec::Literal("abcdefghijklmnop")})
        .Blank();
    OpenShown(design);
    auto* twoElements = dynamic_cast<TextInstr*>(LineAt(1));
    ASSERT_NE(twoElements, nullptr);
    EXPECT_EQ(twoElements->LastPosition(), 4);
    using Location = TextInstr::Location;
    const std::pair<int, Location> located[] = {
        {0, {0, 1, 0}}, {2, {0, 1, 2}}, {3, {1, 1, 0}}, {4, {1, 1, 1}}};
    for (const auto& [position, location] : located) {
        EXPECT_EQ(twoElements->LocatePosition(position), location) << position;
        EXPECT_EQ(twoElements->PositionOf(location), position) << position;
    }
    // x grows with the position, and the second element starts at its position.
    EXPECT_EQ(twoElements->PositionX(window(), 3), view().ToPixels(4000));
    EXPECT_LT(twoElements->PositionX(window(), 1), twoElements->PositionX(window(), 2));
    EXPECT_LT(twoElements->PositionX(window(), 3), twoElements->PositionX(window(), 4));

    // A click at the boundary of two literal runs: the caret ends the first run, the arrow that
    // comes from inside the second run starts the second.
    const int boundaryX = dynamic_cast<TextInstr*>(LineAt(2))->PositionX(window(), 2);
    struct Case {
        const char* what;
        int line;
        std::vector<Step> keys;
        int clickX; // -1: no click
        std::string after;
        int caret;
        Location own;
    };
    const Case cases[] = {
        {"a click at the boundary of two runs", 2, {}, boundaryX, "T[0@0]abX|cd", 3, {0, 1, 3}},
        {"Left from inside the second run",
         3,
         {key(VK_END), key(VK_LEFT), key(VK_LEFT)},
         -1,
         "T[0@0]ab|Xcd",
         3,
         {0, 2, 1}},
        {"after a field that a run follows",
         4,
         {key(VK_HOME), key(VK_RIGHT)},
         -1,
         "T[0@0]{1}|Xcd",
         2,
         {0, 2, 1}},
        {"after a field that ends its element", 5, {key(VK_END)}, -1, "T[0@0]ab|{1}|X", 4, {0, 3, 1}},
        {"a click right of all text", 6, {}, 400, "T[0@0]ab[3@4166]X", 4, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run({ctrl(VK_END)});
        while (window().GetLineNumber() > c.line) {
            Run({key(VK_UP)});
        }
        auto* text = dynamic_cast<TextInstr*>(window().CurrentLine());
        ASSERT_NE(text, nullptr);
        Run(c.keys);
        if (c.clickX >= 0) {
            window().SetCaretPosition(text->ClickAt(window(), c.clickX));
            window().RefreshCaret();
        }
        Run({chr('X')});
        EXPECT_EQ(describe(window(), text), c.after);
        EXPECT_EQ(window().GetCaretPosition(), c.caret);
        EXPECT_EQ((Location{text->GetCaretElement(), text->GetCaretRun(), text->GetCaretOffset()}), c.own);
        EXPECT_EQ(view().CaretDocumentPos().x(), text->CaretX(window()));
    }

    // HitTest exactly between two positions takes the later one.
    auto* plain = dynamic_cast<TextInstr*>(LineAt(7));
    int tested = 0;
    for (int p = 0; p < plain->LastPosition(); ++p) {
        const int left = plain->PositionX(window(), p);
        const int right = plain->PositionX(window(), p + 1);
        if ((right - left) % 2 == 0) {
            EXPECT_EQ(plain->HitTest(window(), (left + right) / 2), p + 1) << p;
            EXPECT_EQ(plain->HitTest(window(), (left + right) / 2 - 1), p) << p;
            ++tested;
        }
    }
    EXPECT_GT(tested, 0);
}

// Return at the end of a text line puts a blank line after it and stores nothing in the text.
TEST_F(KeyEditing, ReturnAtTheEndOfATextLineAddsABlankLine) {
    DesignBuilder design;
    design.Text({ChunkSpec::Head(0, 0), ChunkSpec::Literal("Sales")}).Blank();
    OpenShown(design);
    Run({key(VK_END), Step{true, 13, false, false}});
    EXPECT_EQ(Described(), (Lines{"T[0@0]Sales", "B", "B"}));
    EXPECT_EQ(window().GetLineNumber(), 2);
    ASSERT_EQ(window().WriteDesign("KEYS"), 0);
    std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("KEYS", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    const auto* text = dynamic_cast<const IOTextInstrClass*>(back->m_body.front().get());
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->m_textChunks.size(), 2U);
    EXPECT_EQ(text->m_textChunks[1]->GetTextString(), "Sales");
}

// The selection is drawn grey to the visible right edge; the caret's element on the current text
// line is framed.
TEST_F(KeyEditing, TheSelectionAndTheCaretElementOnTheImage) {
    DesignBuilder design;
    design.Text({ChunkSpec::Head(3, 1000), ChunkSpec::Literal("Title")}).Blank().Blank().Blank().Blank();
    OpenShown(design, QSize(600, 300));
    ASSERT_LT(view().ClientSize().width(), window().GetPageWidth());
    Run({shifted(VK_DOWN), shifted(VK_DOWN)});
    view().UpdateWindow();
    const QImage image = view().Image();
    auto pixel = [&](int x, int y) {
        return image.pixel(x - view().ScrollX(), y - view().ScrollY()) & 0xFFFFFF;
    };
    const int right = view().ClientSize().width() - 2;
    for (int n = 1; n <= 3; ++n) {
        Instr* line = LineAt(n);
        const int y = line->GetTop() + line->Height(window()) - 1;
        EXPECT_EQ(pixel(0, y), kGrey192) << n;
        EXPECT_EQ(pixel(right, y), kGrey192) << n;
    }
    EXPECT_EQ(pixel(30, LineAt(4)->GetTop() + 2), kWhite);
    auto* text = dynamic_cast<TextInstr*>(LineAt(1));
    const int start = text->ElementStartX(window(), 0);
    ASSERT_EQ(start, view().ToPixels(1000));
    EXPECT_EQ(pixel(start - 1, text->GetTop() + 3), kGrey128);
    EXPECT_EQ(pixel(start - 2, text->GetTop() + 3), kGrey192);
    // Some of the text is drawn inside the frame.
    int dark = 0;
    for (int x = start; x < start + text->ElementTextWidth(window(), 0); ++x) {
        for (int y = text->GetTop() + 1; y < text->GetTop() + text->Height(window()) - 1; ++y) {
            dark += qGray(pixel(x, y)) < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 10);

    // Moving the current line away from the anchor clears the whole old selection.
    Run({ctrl(VK_END)});
    view().UpdateWindow();
    const QImage moved = view().Image();
    for (int n = 1; n <= 4; ++n) {
        Instr* line = LineAt(n);
        const int y = line->GetTop() + line->Height(window()) - 1;
        EXPECT_EQ(moved.pixel(right - view().ScrollX(), y - view().ScrollY()) & 0xFFFFFF, kWhite) << n;
    }
}

// Typing through real key events gives what the handlers give.
TEST_F(KeyEditing, KeyEventsOnTheViewTypeLikeTheHandlers) {
    OpenNewShown();
    Run(typed("Sales") + enter() + typed("Net"));
    const Lines byHandlers = Described();
    const std::string paneByHandlers = Pane(editortest::kLinePane);
    EXPECT_EQ(byHandlers, (Lines{"T[0@0]Sales", "T[0@0]Net", "B"}));
    EXPECT_EQ(paneByHandlers, "2  text");
    m_view.reset();
    Close(m_window);
    m_boxes.answer(IDNO); // no save of the changed design
    m_window = nullptr;

    OpenNewShown();
    view().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view()));
    view().ScrollArea()->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(view().ScrollArea(), "Sales");
    QTest::keyClick(view().ScrollArea(), Qt::Key_Return);
    QTest::keyClicks(view().ScrollArea(), "Net");
    EXPECT_EQ(Described(), byHandlers);
    EXPECT_EQ(Pane(editortest::kLinePane), paneByHandlers);
    EXPECT_EQ(window().GetCaretPosition(), 3);
}

// Text typed on a blank line in the middle and on the closing line is saved as text records; the
// closing line stays last.
TEST_F(KeyEditing, TypedTextIsSavedAndReadBack) {
    DesignBuilder design;
    design.Blank().Blank().Blank();
    OpenShown(design);
    Run({key(VK_DOWN)});
    // A click on the blank line remembers where typing starts.
    dynamic_cast<BlankInstr*>(window().CurrentLine())->SetClickPosition(1500);
    Run(typed("Mid") + std::vector<Step>{ctrl(VK_END)} + typed("End"));
    EXPECT_EQ(Described(), (Lines{"B", "T[3@1500]Mid", "T[0@0]End", "B"}));
    ASSERT_EQ(window().WriteDesign("KEYS"), 0);

    std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("KEYS", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->m_body.size(), 4U);
    struct Expected {
        int at;
        short alignment;
        unsigned short position;
        const char* text;
    };
    for (const Expected& e : {Expected{1, 3, 1500, "Mid"}, Expected{2, 0, 0, "End"}}) {
        const auto* text =
            dynamic_cast<const IOTextInstrClass*>(back->m_body[static_cast<std::size_t>(e.at)].get());
        ASSERT_NE(text, nullptr) << e.at;
        ASSERT_EQ(text->m_textChunks.size(), 2U);
        EXPECT_TRUE(text->m_textChunks[0]->IsAttribChange());
        EXPECT_EQ(text->m_textChunks[0]->GetAlignment(), e.alignment);
        EXPECT_EQ(text->m_textChunks[0]->GetPosition(), e.position);
        EXPECT_TRUE(text->m_textChunks[1]->IsString());
        EXPECT_EQ(text->m_textChunks[1]->GetTextString(), e.text);
    }
    for (int at : {0, 3}) {
        EXPECT_NE(dynamic_cast<const IOBlankInstrClass*>(back->m_body[static_cast<std::size_t>(at)].get()),
                  nullptr)
            << at;
    }
}

// The walks over the lines: which line a y falls on, the lines above a line, and the amount
// dialog's moves to the next and previous line.
TEST_F(KeyEditing, WalkingTheLines) {
    DesignBuilder blanks;
    blanks.Text({ChunkSpec::Head(0, 0), ChunkSpec::Literal("abcdefgh")})
        .Text({ChunkSpec::Head(0, 0), ChunkSpec::Literal("abcdefgh")})
        .Blank()
        .Blank();
    OpenShown(blanks);
    const int top2 = LineAt(2)->GetTop();
    const int top4 = LineAt(4)->GetTop();
    const int bottom = top4 + LineAt(4)->Height(window());
    ASSERT_GT(top2, 0);
    const std::pair<int, int> atY[] = {{0, 1},        {1, 1},        {top2, 1},
                                       {top2 + 1, 2}, {top4 + 1, 4}, {bottom + 50, 4}};
    for (const auto& [y, count] : atY) {
        const DesignWindow::LineAtY found = window().FindLineAtY(y);
        EXPECT_EQ(found.count, count) << y;
        EXPECT_EQ(found.line->get(), LineAt(count)) << y;
    }
    EXPECT_FALSE(window().IsBelowLastLine(bottom));
    EXPECT_TRUE(window().IsBelowLastLine(bottom + 1));

    // Down keeps the caret's x: the same place on a line of the same text.
    Run({key(VK_HOME), key(VK_RIGHT), key(VK_RIGHT), key(VK_RIGHT), key(VK_DOWN)});
    EXPECT_EQ(window().GetLineNumber(), 2);
    EXPECT_EQ(window().GetCaretPosition(), 3);
    EXPECT_EQ(view().CaretDocumentPos(), QPoint(LineAt(2)->PositionX(window(), 3), LineAt(2)->GetTop()));
    m_view.reset();
    Close(m_window);
    m_window = nullptr;

    // Up from the third column of a column line: the nearest caret stop of the text above.
    DesignBuilder columns;
    columns.Text({ChunkSpec::Head(3, 4000), ChunkSpec::Literal("abcdefghij")})
        .Column({{"ATITLE", 0, 2500}, {"ACRACT", 3000, 1400}, {"ACRBAL", 4500, 1400}})
        .Blank();
    OpenShown(columns);
    Run({key(VK_DOWN), key(VK_END)});
    ASSERT_EQ(window().GetCaretPosition(), 2);
    const int x = view().CaretDocumentPos().x();
    Run({key(VK_UP)});
    Instr* text = LineAt(1);
    const int p = window().GetCaretPosition();
    ASSERT_GT(p, 0);
    ASSERT_LT(p, text->LastPosition());
    auto distance = [&](int position) { return std::abs(text->PositionX(window(), position) - x); };
    EXPECT_LE(distance(p), distance(p - 1));
    EXPECT_LT(distance(p), distance(p + 1));
    m_view.reset();
    Close(m_window);
    m_window = nullptr;

    DesignBuilder design = edit_design();
    OpenShown(design);
    auto* firstColumn = dynamic_cast<ColumnInstr*>(LineAt(1));
    auto* secondColumn = dynamic_cast<ColumnInstr*>(LineAt(3));
    auto& lines = window().GetModel()->GetLines();
    EXPECT_EQ(window().FindGoverningColumn(lines.begin()), nullptr);
    EXPECT_EQ(window().FindGoverningColumn(std::next(lines.begin(), 2)), firstColumn);
    EXPECT_EQ(window().FindGoverningColumn(std::next(lines.begin(), 3)), secondColumn);
    EXPECT_EQ(window().FindGoverningColumn(std::prev(lines.end())), secondColumn);
    EXPECT_EQ(window().FindAmountOrTotalAbove(0), nullptr);
    EXPECT_EQ(window().FindAmountOrTotalAbove(LineAt(6)->GetTop() + 1), LineAt(5));

    // The amount dialog's moves: current and anchor move together.
    EXPECT_TRUE(window().NextLineIsAmount());
    EXPECT_FALSE(window().PreviousLineIsAmount());
    window().SelectNextLine();
    EXPECT_EQ(window().GetLineNumber(), 2);
    EXPECT_EQ(window().GetAnchor(), window().GetCurrent());
    EXPECT_FALSE(window().NextLineIsAmount());
    window().SelectNextLine();
    window().SelectNextLine();
    EXPECT_FALSE(window().PreviousLineIsAmount()); // line 3 is a column line
    EXPECT_TRUE(window().NextLineIsAmount());
    window().SelectNextLine();
    EXPECT_TRUE(window().PreviousLineIsAmount());
    window().SelectPreviousLine();
    EXPECT_EQ(window().GetLineNumber(), 4);
    EXPECT_EQ(window().CurrentLine(), LineAt(4));
    EXPECT_EQ(window().GetAnchor(), window().GetCurrent());
    CheckInvariants();
}

} // namespace
