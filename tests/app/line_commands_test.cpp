// The enabling of the commands that read the design window's current line, over a line of every
// kind, with one and with two lines selected.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <QAction>

#include "app/design_windows.h"
#include "app/main_frame.h"
#include "editor/design_frame.h"
#include "editor/design_window.h"
#include "editor/instr.h"
#include "editor/text_instr.h"
#include "platform/core/kv_command.h"
#include "tests/support/design_builder.h"
#include "tests/support/interactive_app.h"

namespace {

using testsupport::ChunkSpec;
using testsupport::DesignBuilder;

constexpr unsigned short kOpenTask = 1020;

class LineCommandsTest : public testsupport::InteractiveAppTest {};

// Clear Instruction (2105) is off on a blank line; Text Field (4080) is on a text or blank line; Split
// Text (4100) on a text line whose caret stands inside its element; Assign Total (4130) on one total
// line; Bold, Italics and Underline (4170 to 4190) on one line of a kind with characters.
TEST_F(LineCommandsTest, TheCommandsThatReadTheCurrentLine) {
    struct Case {
        const char* what;
        int line;
        bool two;
        std::map<unsigned short, bool> on;
    };
    auto row = [](bool clear, bool field, bool split, bool assign, bool font) {
        return std::map<unsigned short, bool>{{2105, clear}, {4080, field}, {4100, split}, {4130, assign},
                                              {4170, font},  {4180, font},  {4190, font}};
    };
    const Case cases[] = {
        {"text", 0, false, row(true, true, true, false, true)},
        {"text and the image", 0, true, row(true, true, true, false, false)},
        {"image", 1, false, row(true, false, false, false, false)},
        {"image and the column", 1, true, row(true, false, false, false, false)},
        {"column", 2, false, row(true, false, false, false, true)},
        {"column and the amount", 2, true, row(true, false, false, false, false)},
        {"amount", 3, false, row(true, false, false, false, true)},
        {"amount and the total", 3, true, row(true, false, false, false, false)},
        {"total", 4, false, row(true, false, false, true, true)},
        {"total and the page break", 4, true, row(true, false, false, false, false)},
        {"page break", 5, false, row(true, false, false, false, false)},
        {"page break and the blank", 5, true, row(true, false, false, false, false)},
        {"blank", 6, false, row(false, true, false, false, false)},
        {"blank and the closing line", 6, true, row(false, true, false, false, false)},
    };
    ASSERT_EQ(Start(), 1);
    DesignBuilder builder;
    builder.Text({ChunkSpec::Head(), ChunkSpec::Literal("Sales")})
        .Image()
        .Column({{"ATITLE", 0, 2000}})
        .Amount({}, {{}})
        .Total({}, {{}})
        .Page()
        .Blank()
        .Blank();
    ASSERT_EQ(builder.Write("KINDS"), 0);
    DesignWindow* design = m_app->OpenDesignWindow(kOpenTask, "KINDS", false);
    ASSERT_NE(design, nullptr);
    design->GetFrame()->MDIActivate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto line = design->GetModel()->GetLines().begin();
        std::advance(line, c.line);
        design->SetCurrentLine(line, c.two ? std::next(line) : line);
        design->SetCaretPosition(0);
        if (auto* text = dynamic_cast<TextInstr*>(line->get())) {
            // The caret two characters into "Sales".
            text->MoveCaret(*design, 3);
            text->MoveCaret(*design, 3);
            ASSERT_FALSE(text->IsCaretAtElementStart());
            ASSERT_FALSE(text->IsCaretAtElementEnd());
            design->SetCurrentLine(line, c.two ? std::next(line) : line);
        }
        Frame()->UpdateCommandStates();
        for (const auto& [id, on] : c.on) {
            const bool enabled =
                id >= 4170 ? platform::findAction(id)->IsEnabled() : Frame()->MenuAction(id)->isEnabled();
            EXPECT_EQ(enabled, on) << id;
        }
    }
}

// Edit > Copy fills the main frame's clipboard; the design it came from may close; Edit > Paste in
// another design inserts the copied lines above its current line, and Edit > Cut takes them out again
// while the clipboard keeps its copies.
TEST_F(LineCommandsTest, CutCopyAndPasteGoThroughTheMainFramesClipboard) {
    ASSERT_EQ(Start(), 1);
    DesignBuilder first;
    first.Column({{"ATITLE", 0, 2000}}).Amount({{2}}, {{}}).Total({}, {{}}).Blank();
    ASSERT_EQ(first.Write("FIRST"), 0);
    DesignBuilder second;
    second.Text({ChunkSpec::Head(), ChunkSpec::Literal("Top")}).Blank();
    ASSERT_EQ(second.Write("SECOND"), 0);

    DesignWindow* from = m_app->OpenDesignWindow(kOpenTask, "FIRST", false);
    ASSERT_NE(from, nullptr);
    from->GetFrame()->MDIActivate();
    auto lines = from->GetModel()->GetLines().begin();
    from->SetCurrentLine(std::next(lines, 2), lines);
    platform::findAction(2020)->Invoke();
    ASSERT_EQ(Frame()->Clipboard().size(), 3u);
    m_app->CloseDesignWindow(from);

    DesignWindow* to = m_app->OpenDesignWindow(kOpenTask, "SECOND", false);
    ASSERT_NE(to, nullptr);
    to->GetFrame()->MDIActivate();
    auto last = std::prev(to->GetModel()->GetLines().end());
    to->SetCurrentLine(last, last);
    Frame()->UpdateCommandStates();
    ASSERT_TRUE(Frame()->MenuAction(2030)->isEnabled());
    platform::findAction(2030)->Invoke();
    std::vector<int> kinds;
    for (const auto& line : to->GetModel()->GetLines()) {
        kinds.push_back(line->Kind());
    }
    EXPECT_EQ(kinds,
              (std::vector<int>{Instr::kText, Instr::kColumn, Instr::kAmount, Instr::kTotal, Instr::kBlank}));
    EXPECT_TRUE(to->IsModified());

    auto pasted = std::next(to->GetModel()->GetLines().begin());
    to->SetCurrentLine(pasted, std::next(pasted, 2));
    platform::findAction(2010)->Invoke();
    EXPECT_EQ(to->GetModel()->GetLines().size(), 2u);
    EXPECT_EQ(Frame()->Clipboard().size(), 3u);
    to->SetModifiedFlag(false);
}

} // namespace
