#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QMdiArea>

#include "editor/amount_instr.h"
#include "editor/blank_instr.h"
#include "editor/column_instr.h"
#include "editor/design_frame.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "editor/image_instr.h"
#include "editor/page_instr.h"
#include "editor/text_instr.h"
#include "editor/total_instr.h"
#include "model/io_blank_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/io_text_chunk_class.h"
#include "model/io_text_instr_class.h"
#include "platform/core/message_box.h"
#include "tests/support/design_builder.h"
#include "tests/support/interactive_app.h"

namespace {

using testsupport::ChunkSpec;
using testsupport::DesignBuilder;

constexpr unsigned short kOpenTask = 1020;
constexpr const char* kReminder =
    "Remember to assign a prefix group to all numeric columns and accumulator text fields.";

class HeaderFooterTest : public testsupport::InteractiveAppTest {
protected:
    void SetUp() override { ASSERT_EQ(Start(), 1); }

    // "Sales": a column line and an amount in the body, a text line and a blank in the header, no
    // footer.
    static void WriteSales() {
        ASSERT_EQ(DesignBuilder()
                      .Column({{"ATITLE", 0, 2500}, {"AP1", 3000, 1400}})
                      .Amount()
                      .Blank()
                      .Header()
                      .Text({ChunkSpec::Head(), ChunkSpec::Literal("Sales report")})
                      .Blank()
                      .Write("Sales"),
                  0);
    }
    DesignWindow* Open(const std::string& name, bool isNew = false) {
        DesignWindow* window = m_app->OpenDesignWindow(kOpenTask, name, isNew);
        EXPECT_NE(window, nullptr);
        ProcessEvents();
        return window;
    }
    // Closes a window's frame as its close box does.
    static void CloseFrame(DesignWindow* window) {
        window->GetFrame()->close();
        ProcessEvents();
    }
    int ChildCount() const { return static_cast<int>(Frame()->MdiArea()->subWindowList().size()); }
    // The record type of every record of a list, by the model's own classes.
    static std::vector<std::string> Kinds(const IOStmtDes::InstrList& list) {
        std::vector<std::string> kinds;
        for (const std::unique_ptr<IOInstrClass>& record : list) {
            kinds.push_back(dynamic_cast<const IOTextInstrClass*>(record.get())    ? "text"
                            : dynamic_cast<const IOBlankInstrClass*>(record.get()) ? "blank"
                                                                                   : "other");
        }
        return kinds;
    }
};

// A design takes every kind of line; a header or footer only blank, text and image lines.
TEST_F(HeaderFooterTest, KindsAllowedInADesignAndInAHeader) {
    DesignWindow* design = Open("Kinds", true);
    design->OpenHeader();
    HeaderFooterWindow* header = design->GetHeaderWindow();
    ASSERT_NE(header, nullptr);
    struct Case {
        std::unique_ptr<Instr> line;
        bool inHeader;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<TextInstr>(), true});
    cases.push_back({std::make_unique<ImageInstr>(), true});
    cases.push_back({std::make_unique<AmountInstr>(), false});
    cases.push_back({std::make_unique<ColumnInstr>(), false});
    cases.push_back({std::make_unique<TotalInstr>(), false});
    cases.push_back({std::make_unique<PageInstr>(), false});
    cases.push_back({std::make_unique<BlankInstr>(), true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line->Kind());
        EXPECT_TRUE(design->IsKindAllowed(c.line.get()));
        EXPECT_EQ(header->IsKindAllowed(c.line.get()), c.inHeader);
        EXPECT_TRUE(header->IsHeaderFooter());
        EXPECT_FALSE(design->IsHeaderFooter());
    }
}

// OpenHeader opens one window and activates it the second time; an edit in it marks the design,
// not the header; closing it hands the lines back into the header list and the design forgets it.
TEST_F(HeaderFooterTest, TheHeaderWindowOpensOnceAndHandsItsLinesBack) {
    WriteSales();
    DesignWindow* design = Open("Sales");
    design->OpenHeader();
    HeaderFooterWindow* header = design->GetHeaderWindow();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetTitle(), "Sales -- Header");
    EXPECT_EQ(header->GetFrame()->GetWindowText(), "Sales -- Header");
    EXPECT_EQ(header->GetModel()->GetLines().size(), 2U);
    EXPECT_EQ(header->GetGlm(), design->GetGlm());
    design->ActivateWindow();
    EXPECT_EQ(Frame()->ActiveChild(), design->GetFrame());
    design->OpenHeader();
    EXPECT_EQ(design->GetHeaderWindow(), header);
    EXPECT_EQ(ChildCount(), 2);
    EXPECT_EQ(Frame()->ActiveChild(), header->GetFrame());

    header->SetModified();
    EXPECT_EQ(design->GetTitle(), "Sales*");
    EXPECT_TRUE(design->IsModified());
    EXPECT_FALSE(header->IsModified());
    EXPECT_EQ(header->GetTitle(), "Sales -- Header");

    // The header's frame closes without a question.
    const IOInstrClass* first = header->GetModel()->GetLines().front()->GetIOInstr();
    CloseFrame(header);
    EXPECT_EQ(design->GetHeaderWindow(), nullptr);
    EXPECT_EQ(ChildCount(), 1);
    const IOStmtDes::InstrList& list = design->GetStmtDes()->m_header;
    EXPECT_EQ(Kinds(list), (std::vector<std::string>{"text", "blank"}));
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().get(), first);
    EXPECT_TRUE(m_boxes.asked().empty());
}

// A save with the header window open writes the window's lines; a save under another name retitles
// the open window.
TEST_F(HeaderFooterTest, ASaveWritesTheOpenHeaderAndRetitlesIt) {
    WriteSales();
    DesignWindow* design = Open("Sales");
    design->OpenHeader();
    HeaderFooterWindow* header = design->GetHeaderWindow();
    ASSERT_NE(header, nullptr);
    header->GetModel()->GetLines().push_back(std::make_unique<BlankInstr>());
    header->SetModified();
    ASSERT_EQ(design->WriteDesign("Sales"), 0);

    std::unique_ptr<IOStmtDes> read = IOStmtDes::ReadStmtDes("Sales", false, nullptr, false);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Kinds(read->m_header), (std::vector<std::string>{"text", "blank", "blank"}));
    EXPECT_TRUE(read->m_footer.empty());

    ASSERT_EQ(design->WriteDesign("Sales2"), 0);
    EXPECT_EQ(design->GetTitle(), "Sales2");
    EXPECT_EQ(header->GetTitle(), "Sales2 -- Header");
    EXPECT_EQ(header->GetFrame()->GetWindowText(), "Sales2 -- Header");
    // The window is still the design's, and its lines are still its own.
    EXPECT_EQ(design->GetHeaderWindow(), header);
    EXPECT_EQ(header->GetModel()->GetLines().size(), 3U);
}

// Closing the design answered No, with both windows open: one question, both hand back before the
// design record goes, and every frame is gone.
TEST_F(HeaderFooterTest, ClosingTheDesignTakesItsHeaderAndFooterAlong) {
    WriteSales();
    DesignWindow* design = Open("Sales");
    design->OpenHeader();
    design->OpenFooter();
    ASSERT_NE(design->GetHeaderWindow(), nullptr);
    ASSERT_NE(design->GetFooterWindow(), nullptr);
    EXPECT_EQ(design->GetFooterWindow()->GetTitle(), "Sales -- Footer");
    EXPECT_TRUE(design->GetFooterWindow()->IsFooter());
    design->GetFooterWindow()->SetModified();
    EXPECT_EQ(ChildCount(), 3);

    m_boxes.answer(IDNO);
    CloseFrame(design);
    ASSERT_EQ(m_boxes.asked().size(), 1U);
    EXPECT_EQ(m_boxes.lastText(), "Do you want to save changes to Sales?");
    EXPECT_EQ(ChildCount(), 0);
    EXPECT_TRUE(m_app->OpenDesignWindows().empty());
}

// The closing of a header or footer window gives its lines back unless it was opened on an empty
// list and never edited: looking at an empty header must not add two blank header lines.
TEST_F(HeaderFooterTest, OnlyAHeaderOrFooterWithContentHandsBack) {
    ASSERT_EQ(
        DesignBuilder().Blank().Footer().Text({ChunkSpec::Head(), ChunkSpec::Literal("Page")}).Write("Plain"),
        0);
    struct Case {
        const char* what;
        bool footer;
        bool edit;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {"empty header, looked at", false, false, {}},
        {"empty header, edited", false, true, {"blank", "blank"}},
        {"footer of one text line, looked at", true, false, {"text"}},
        {"footer of one text line, edited", true, true, {"text"}},
    };
    DesignWindow* design = Open("Plain");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.footer ? design->OpenFooter() : design->OpenHeader();
        HeaderFooterWindow* window = c.footer ? design->GetFooterWindow() : design->GetHeaderWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetModel()->GetLines().size(), c.footer ? 1U : 2U);
        if (c.edit) {
            window->SetModified();
        }
        EXPECT_EQ(window->HandsLinesBack(), c.footer || c.edit);
        CloseFrame(window);
        const IOStmtDes::InstrList& list =
            c.footer ? design->GetStmtDes()->m_footer : design->GetStmtDes()->m_header;
        EXPECT_EQ(Kinds(list), c.kinds);
        if (!c.kinds.empty() && !c.footer) {
            // The header now has lines of its own; the next case starts from the empty list again.
            IOStmtDes::InstrList& header = design->GetStmtDes()->m_header;
            header.clear();
        }
    }
    // A save of the unedited, empty header writes no header lines either.
    design->OpenHeader();
    design->SetModified();
    ASSERT_EQ(design->WriteDesign("Plain"), 0);
    std::unique_ptr<IOStmtDes> read = IOStmtDes::ReadStmtDes("Plain", false, nullptr, false);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->m_header.empty());
    EXPECT_EQ(Kinds(read->m_footer), (std::vector<std::string>{"text"}));
}

// View > Design from a header window activates the design's window.
TEST_F(HeaderFooterTest, ShowDesignActivatesTheDesign) {
    DesignWindow* design = Open("Shown", true);
    design->OpenFooter();
    HeaderFooterWindow* footer = design->GetFooterWindow();
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(Frame()->ActiveChild(), footer->GetFrame());
    footer->ShowDesign();
    EXPECT_EQ(Frame()->ActiveChild(), design->GetFrame());
    // A design never saved names its header and footer after its title.
    EXPECT_EQ(footer->GetTitle(), "Shown -- Footer");
}

// The entity-comparison flag flips in the design and in the open footer's record; turning it on
// reminds of the prefix groups once, when a column line or an accumulator text field is there.
TEST_F(HeaderFooterTest, ToggleEntityComparisonAndItsReminder) {
    ASSERT_EQ(DesignBuilder().Column({{"ATITLE", 0, 2500}}).Blank().Write("Columns"), 0);
    ASSERT_EQ(DesignBuilder().Blank().Write("Blanks"), 0);
    ASSERT_EQ(DesignBuilder()
                  .Blank()
                  .Footer()
                  .Text({ChunkSpec::Head(), ChunkSpec::Field(kAccumulatorTextField)})
                  .Write("Accumulator"),
              0);
    struct Case {
        const char* name;
        bool reminds;
    };
    for (const Case c : {Case{"Columns", true}, Case{"Blanks", false}, Case{"Accumulator", true}}) {
        SCOPED_TRACE(c.name);
        DesignWindow* design = Open(c.name);
        design->OpenFooter();
        HeaderFooterWindow* footer = design->GetFooterWindow();
        ASSERT_NE(footer, nullptr);
        const std::size_t asked = m_boxes.asked().size();
        if (c.reminds) {
            m_boxes.answer(IDOK);
        }
        for (const std::uint16_t expected : {1, 0}) {
            footer->ToggleEntityComparison();
            EXPECT_EQ(design->GetStmtDes()->GetEntityCompStmtFlag(), expected);
            EXPECT_EQ(footer->GetStmtDes()->GetEntityCompStmtFlag(), expected);
        }
        EXPECT_TRUE(design->IsModified());
        ASSERT_EQ(m_boxes.asked().size(), asked + (c.reminds ? 1U : 0U));
        if (c.reminds) {
            EXPECT_EQ(m_boxes.lastText(), kReminder);
            EXPECT_EQ(m_boxes.asked().back().style, MB_OK);
        }
        // A footer opened on a comparison design takes its flag.
        CloseFrame(footer);
        if (c.reminds) {
            m_boxes.answer(IDOK);
        }
        design->ToggleEntityComparison();
        design->OpenFooter();
        EXPECT_EQ(design->GetFooterWindow()->GetStmtDes()->GetEntityCompStmtFlag(), 1);
        m_boxes.answer(IDNO);
        CloseFrame(design);
    }
}

} // namespace
