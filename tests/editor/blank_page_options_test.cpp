#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QTest>

#include "editor/blank_instr.h"
#include "editor/blank_options.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/page_break_opts_dlg.h"
#include "editor/page_instr.h"
#include "model/io_blank_instr_class.h"
#include "model/io_page_break_class.h"
#include "model/io_stmt_des.h"
#include "platform/ui/kv_combo_box.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/modal_run.h"

namespace {

using testsupport::DesignBuilder;

// A blank line of 10 points and a page break without the footer, above two plain blank lines, in
// the application's own view.
class LineOptions : public editortest::EditorTest {
protected:
    ~LineOptions() override {
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
    }
    DesignWindow* OpenLines(const std::string& name) {
        DesignBuilder design;
        design.Blank(10).Page(false).Blank().Blank();
        return WriteAndShow(design, name, 800, 500);
    }
    static void MakeCurrent(DesignWindow* window, int index) {
        auto it = window->GetModel()->GetLines().begin();
        std::advance(it, index);
        window->SetCurrentLine(it, it);
    }
    static BlankInstr& Blank(DesignWindow* window) { return static_cast<BlankInstr&>(*LineAt(window, 0)); }
    static PageInstr& Page(DesignWindow* window) { return static_cast<PageInstr&>(*LineAt(window, 1)); }
    // Runs the current line's options with `script`; the answer of its Options.
    static int RunOptions(DesignWindow* window, Instr& line, const std::function<void(kvDialog&)>& script) {
        testsupport::ModalRun run(script);
        return line.Options(window->GetView());
    }
    static void click(kvDialog& d, int id) { QTest::mouseClick(d.GetDlgItem(id), Qt::LeftButton); }
};

// The texts typed into the size: the default, 0 and nothing give 0; 1 to 999 are taken; anything
// else, a long run of digits included, is refused with the range message and the dialog stays open.
TEST_F(LineOptions, BlankOptionsTakesSizesFrom1To999) {
    struct Case {
        const char* typed;
        int stored; // -1: refused
    };
    const Case cases[] = {
        {"(default)", 0},    {"0", 0},     {"", 0},         {"12", 12},        {"999", 999},
        {"0012", 12},        {"1000", -1}, {"12a", -1},     {"(Default)", -1}, {"4294967297", -1},
        {"99999999999", -1}, {"-5", -1},   {"0001000", -1},
    };
    DesignWindow* window = OpenLines("BLANKS");
    ASSERT_NE(window, nullptr);
    MakeCurrent(window, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Blank(window).Record()->SetFontSize(10);
        testsupport::ScriptedMessageBox boxes;
        if (c.stored < 0) {
            boxes.answer(IDOK);
        }
        const int answer = RunOptions(window, Blank(window), [&](kvDialog& d) {
            auto* combo = d.GetDlgItemAs<kvComboBox>(BlankOptions::kIdSize);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->GetWindowText(), "10");
            ASSERT_EQ(combo->GetCount(), 17);
            EXPECT_EQ(combo->GetLBText(0), "(default)");
            EXPECT_EQ(combo->GetLBText(16), "72");
            combo->SetWindowText(c.typed);
            click(d, IDOK);
            if (c.stored < 0) {
                EXPECT_TRUE(d.IsRunning());
                EXPECT_EQ(boxes.lastText(), "Enter an integer between 1 and 999.");
                click(d, IDCANCEL);
            }
        });
        EXPECT_EQ(answer, c.stored < 0 ? 1 : 0);
        EXPECT_EQ(Blank(window).Record()->GetFontSize(), c.stored < 0 ? 10 : c.stored);
        EXPECT_EQ(boxes.asked().size(), c.stored < 0 ? 1U : 0U);
    }

    // "Default size" closes with the default; a line at the default shows "(default)".
    const int answer = RunOptions(window, Blank(window), [&](kvDialog& d) {
        click(d, BlankOptions::kIdDefaultSize);
        EXPECT_FALSE(d.IsRunning());
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Blank(window).Record()->GetFontSize(), 0);
    RunOptions(window, Blank(window), [&](kvDialog& d) {
        auto* combo = d.GetDlgItemAs<kvComboBox>(BlankOptions::kIdSize);
        EXPECT_EQ(combo->GetCurSel(), 0);
        EXPECT_EQ(combo->GetWindowText(), "(default)");
        click(d, IDCANCEL);
    });
}

// A new size measures the line again, moves the lines below and marks the design modified; the same
// size changes nothing.
TEST_F(LineOptions, ANewBlankSizeMovesTheLinesBelow) {
    DesignWindow* window = OpenLines("RESIZE");
    ASSERT_NE(window, nullptr);
    MakeCurrent(window, 0);
    window->SetModifiedFlag(false);
    const int tenPoints = Blank(window).Height(*window);
    ASSERT_EQ(Page(window).GetTop(), tenPoints);

    auto typeSize = [&](const char* size) {
        return RunOptions(window, Blank(window), [&](kvDialog& d) {
            d.GetDlgItemAs<kvComboBox>(BlankOptions::kIdSize)->SetWindowText(size);
            click(d, IDOK);
        });
    };
    EXPECT_EQ(typeSize("10"), 0);
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(window->GetTitle().find('*'), std::string::npos);

    EXPECT_EQ(typeSize("36"), 0);
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(window->GetTitle().back(), '*');
    const int big = Blank(window).Height(*window);
    EXPECT_GT(big, 2 * tenPoints);
    EXPECT_EQ(Blank(window).GetCachedHeight(), big);
    EXPECT_EQ(Page(window).GetTop(), big);
    EXPECT_EQ(LineAt(window, 2)->GetTop(), big + Page(window).Height(*window));
}

// Page Break Options shows the record's flag and marks the design modified only when it changed.
TEST_F(LineOptions, PageBreakOptionsStoresTheFooterFlag) {
    DesignWindow* window = OpenLines("PAGES");
    ASSERT_NE(window, nullptr);
    MakeCurrent(window, 1);
    struct Case {
        bool toggle;
        bool ok;
        int answer;
        unsigned short flag;
        bool modified;
    };
    const Case cases[] = {
        {false, true, 0, 0, false}, // OK with no change
        {true, false, 1, 0, false}, // the change cancelled
        {true, true, 0, 1, true},   {false, true, 0, 1, false}, {true, true, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toggle << c.ok);
        window->SetModifiedFlag(false);
        const unsigned short before = Page(window).Record()->GetPrintFooter();
        const int answer = RunOptions(window, Page(window), [&](kvDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Page Break Options");
            EXPECT_EQ(d.IsDlgButtonChecked(PageBreakOptsDlg::kIdPrintFooter), before);
            if (c.toggle) {
                click(d, PageBreakOptsDlg::kIdPrintFooter);
            }
            click(d, c.ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Page(window).Record()->GetPrintFooter(), c.flag);
        EXPECT_EQ(window->IsModified(), c.modified);
    }
}

// A blank given 14 points and a page break given its footer through their dialogs are written and
// read back by the model's reader with those values.
TEST_F(LineOptions, SizesAndFlagsAreSaved) {
    DesignWindow* window = OpenLines("SAVED");
    ASSERT_NE(window, nullptr);
    MakeCurrent(window, 0);
    RunOptions(window, Blank(window), [&](kvDialog& d) {
        d.GetDlgItemAs<kvComboBox>(BlankOptions::kIdSize)->SetWindowText("14");
        click(d, IDOK);
    });
    MakeCurrent(window, 1);
    RunOptions(window, Page(window), [&](kvDialog& d) {
        click(d, PageBreakOptsDlg::kIdPrintFooter);
        click(d, IDOK);
    });
    ASSERT_EQ(window->WriteDesign("SAVED"), 0);
    Close(window);

    std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("SAVED", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    ASSERT_GE(back->m_body.size(), 2U);
    const auto* blank = dynamic_cast<const IOBlankInstrClass*>(back->m_body[0].get());
    const auto* page = dynamic_cast<const IOPageBreakClass*>(back->m_body[1].get());
    ASSERT_NE(blank, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(blank->GetFontSize(), 14);
    EXPECT_EQ(page->GetPrintFooter(), 1);
}

} // namespace
