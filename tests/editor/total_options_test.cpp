/*
 * Drives the options dialog of a total line from scripts and checks what reaches the line's
 * record, the design's modified mark, the message boxes and the layout. A test builds a small
 * design through the fixture, opens it in a window and hands over one script per dialog it expects
 * to open. The scripts run while the Options call is still in progress, so checks inside them see
 * the live dialog and checks after the call see what was left behind. Positions and offsets are
 * thousandths of an inch in the record and decimal inches in the dialog.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>

#include "editor/column_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/total_instr.h"
#include "editor/total_options_dlg.h"
#include "model/column_types.h"
#include "model/io_column_instr_class.h"
#include "model/io_font_class.h"
#include "model/io_total_instr_class.h"
#include "platform/ui/font_choice_dlg.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/modal_run.h"

namespace {

using testsupport::CellContributions;
using testsupport::DesignBuilder;
using testsupport::ModalRun;
using Dlg = TotalOptDlg;

// Total Options on the first of two totals under a column line with one or two title columns and
// a currency column, after two amount lines.
class TotalOptions : public editortest::EditorTest {
protected:
    // Zero-based positions in the design that OpenTotals builds: the column line is 0, the amounts
    // A and B are 1 and 2, the tested total is 3 and the next total is 4. A line added before them
    // there must move both constants.
    static constexpr int kTotal = 3;
    static constexpr int kNextTotal = 4;

    // Closing happens here rather than in the tests, so that windows are also closed when an
    // ASSERT ends a test early.
    ~TotalOptions() override {
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
    }

    // Builds, writes and shows the design, then makes the tested total the current line. `edit`
    // changes that total's record before the design is written, so the window starts out with
    // those values. The result can be null, and callers must check it before use.
    DesignWindow* OpenTotals(bool twoTitleColumns, const std::function<void(IOTotalInstrClass&)>& edit = {}) {
        DesignBuilder design;
        if (twoTitleColumns) {
            design.Column({{"ATITLE", 0, 1400}, {"ATITLE", 1500, 1400}, {"ACRBAL", 3000, 1200}});
        } else {
            design.Column({{"ATITLE", 0, 2500}, {"ACRBAL", 3000, 1200}});
        }
        // Last() is the line added most recently, so the column line has to be taken and changed
        // before the first amount is added.
        auto& columns = static_cast<IOColumnInstrClass&>(design.Last());
        columns.m_columnDefs.back()->SetColumnType(ColumnCurrency);
        // One entry per column, three or two, shared by the amount and total lines so that they
        // match the column line.
        const CellContributions cells(columns.m_columnDefs.size());
        design.Amount({}, cells, "A").Amount({}, cells, "B").Total({}, cells, "Total");
        // An empty function tests false, so a test without edits gets the total as the builder
        // makes it. The call must come before the next total is added, or Last() would give that
        // one.
        if (edit) {
            edit(static_cast<IOTotalInstrClass&>(design.Last()));
        }
        design.Total({}, cells, "Next").Blank();
        DesignWindow* window = WriteAndShow(design, twoTitleColumns ? "TWO" : "ONE", 1000, 700);
        if (window != nullptr) {
            auto it = window->GetModel()->GetLines().begin();
            std::advance(it, kTotal);
            // Both arguments are the same iterator, so the current line is the tested total alone.
            window->SetCurrentLine(it, it);
        }
        return window;
    }
    // The cast is unchecked, so kTotal has to stay the position of a total line.
    static TotalInstr& Total(DesignWindow* window) {
        return static_cast<TotalInstr&>(*LineAt(window, kTotal));
    }
    static void Click(kvDialog& d, int id) {
        auto* button = d.GetDlgItemAs<QAbstractButton>(id);
        // A failed ASSERT leaves only this helper, and the calling script carries on with its next
        // step.
        ASSERT_NE(button, nullptr);
        button->click();
    }
    // Runs the total's options through `scripts` (the dialog's first); the answer of Options.
    static int RunOptions(DesignWindow* window, std::vector<ModalRun::Script> scripts) {
        // Has to exist before Options is called, since that call does not return until the dialog
        // has closed.
        ModalRun run(std::move(scripts));
        const int result = Total(window).Options(window->GetView());
        // A script left over means that an expected dialog never opened.
        EXPECT_EQ(run.scriptsLeft(), 0U);
        return result;
    }
};

// The dialog shows the record; OK stores what was typed, in thousandths, and marks the design.
TEST_F(TotalOptions, LoadsTheRecordAndStoresWhatChanged) {
    DesignWindow* window = OpenTotals(true, [](IOTotalInstrClass& r) {
        r.SetTitleStartingPos(250);
        r.SetTitle2("Second");
        r.SetIndent2(1500);
        r.SetAfterUnderlineFlag(IOTotalInstrClass::DoubleUnderlineAfterTotal);
        r.SetReverseSymbolFlag(1);
        // Deliberately not a whole hundredth: 1234 is shown as 1.23, and reading that text back
        // would give 1230.
        r.SetTotalOffset(1234);
    });
    ASSERT_NE(window, nullptr);
    const int result = RunOptions(window, {[](kvDialog& d) {
                                      EXPECT_EQ(d.GetTemplateId(), Dlg::kTwoTitlesTemplate)
                                          << "two title columns";
                                      EXPECT_EQ(d.GetWindowText(), "Total Options");
                                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdTitle), "Total");
                                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdTitlePos), "0.25");
                                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdTitle2), "Second");
                                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdTitle2Pos), "1.50");
                                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdOffset), "1.23");
                                      EXPECT_EQ(d.IsDlgButtonChecked(Dlg::kIdBeforeSingle), 1);
                                      EXPECT_EQ(d.IsDlgButtonChecked(Dlg::kIdAfterDouble), 1);
                                      EXPECT_EQ(d.IsDlgButtonChecked(Dlg::kIdConditional), 0);
                                      EXPECT_EQ(d.IsDlgButtonChecked(Dlg::kIdReverse), 1);
                                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdTotalFont), "Tota&l font...");
                                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdTitleFont), "Title &font...");
                                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdTitleFont2), "Title &font 2...");
                                      d.SetDlgItemText(Dlg::kIdTitle, "total");
                                      // 65.535 becomes 65535, the largest value that 16 unsigned
                                      // bits can hold.
                                      d.SetDlgItemText(Dlg::kIdTitlePos, "65.535");
                                      // 2.01 has no exact binary form, and 2.01 * 1000 in double
                                      // comes out just below 2010. A conversion that cut off the
                                      // fraction would store 2009, so the 2010 expected below
                                      // needs rounding.
                                      d.SetDlgItemText(Dlg::kIdTitle2Pos, "2.01");
                                      // The old choice is cleared as well as the new one set, so
                                      // that one button of the group is on when OK reads them.
                                      d.CheckDlgButton(Dlg::kIdBeforeSingle, 0);
                                      d.CheckDlgButton(Dlg::kIdBeforeNone, 1);
                                      d.CheckDlgButton(Dlg::kIdAfterDouble, 0);
                                      d.CheckDlgButton(Dlg::kIdAfterSingle, 1);
                                      d.CheckDlgButton(Dlg::kIdConditional, 1);
                                      d.OnOK();
                                  }});
    EXPECT_EQ(result, 0);
    const IOTotalInstrClass& r = *Total(window).Record();
    EXPECT_EQ(r.GetTitle(), "total") << "a change of case is a change";
    EXPECT_EQ(r.GetTitleStartingPos(), 65535);
    EXPECT_EQ(r.GetIndent2(), 2010);
    EXPECT_EQ(r.GetTitle2(), "Second");
    EXPECT_EQ(r.GetBeforeUnderlineFlag(), IOTotalInstrClass::NoUnderlineBefore);
    EXPECT_EQ(r.GetAfterUnderlineFlag(), IOTotalInstrClass::SingleUnderlineAfterTotal);
    EXPECT_EQ(r.GetConditionalPrintFlag(), 1);
    EXPECT_EQ(r.GetReverseSymbolFlag(), 1);
    EXPECT_EQ(r.GetTotalOffset(), 1234) << "an offset shown with two decimals and not edited is kept";
    EXPECT_TRUE(window->IsModified());
    EXPECT_TRUE(m_boxes.asked().empty());
}

// Distances beyond what the record holds are refused with the range message and the dialog stays
// open; nothing changed and OK leaves the design unmodified, a stored position past 32.767 in.
// included. Under one title column the dialog has one title, and OK clears the second.
TEST_F(TotalOptions, RefusesDistancesTheRecordCannotHoldAndChangesNothingUnasked) {
    DesignWindow* window = OpenTotals(false, [](IOTotalInstrClass& r) {
        // 40000 is above 32767, so a position handled as a signed 16-bit number would turn
        // negative and not show as 40.00.
        r.SetTitleStartingPos(40000);
        r.SetTitle2("Stale");
        r.SetIndent2(700);
    });
    ASSERT_NE(window, nullptr);
    // One answer for each refusal to come: two title positions and one offset.
    m_boxes.answer(IDOK).answer(IDOK).answer(IDOK);
    const int result = RunOptions(window, {[](kvDialog& d) {
                                      EXPECT_EQ(d.GetTemplateId(), Dlg::kTemplate);
                                      EXPECT_EQ(d.GetDlgItem(Dlg::kIdTitle2), nullptr);
                                      EXPECT_EQ(d.GetDlgItem(Dlg::kIdTitleFont2), nullptr);
                                      EXPECT_EQ(d.GetDlgItemText(Dlg::kIdTitlePos), "40.00");
                                      // As thousandths these are 100000 and 70000, both above
                                      // 65535.
                                      for (const char* typed : {"100", "70.00"}) {
                                          d.SetDlgItemText(Dlg::kIdTitlePos, typed);
                                          d.OnOK();
                                          EXPECT_TRUE(d.IsRunning()) << typed;
                                      }
                                      // The valid position goes back first, so that the offset,
                                      // 66000 in thousandths, is the only reason for the third
                                      // refusal.
                                      d.SetDlgItemText(Dlg::kIdTitlePos, "40.00");
                                      d.SetDlgItemText(Dlg::kIdOffset, "66");
                                      d.OnOK();
                                      EXPECT_TRUE(d.IsRunning());
                                      d.SetDlgItemText(Dlg::kIdOffset, "0.00");
                                      d.OnOK();
                                  }});
    EXPECT_EQ(result, 0);
    ASSERT_EQ(m_boxes.asked().size(), 3U);
    for (const auto& box : m_boxes.asked()) {
        EXPECT_EQ(box.text, "Enter a number between 0.00 and 65.53.");
    }
    const IOTotalInstrClass& r = *Total(window).Record();
    EXPECT_EQ(r.GetTitleStartingPos(), 40000);
    // The dialog for one title column has no controls for the second title, so OK empties its text
    // and its indent of 700.
    EXPECT_EQ(r.GetTitle2(), "");
    EXPECT_EQ(r.GetIndent2(), 0);
    EXPECT_FALSE(window->IsModified()) << "clearing the second title alone is no change";

    // Cancel stores nothing.
    EXPECT_EQ(RunOptions(window, {[](kvDialog& d) {
                             d.SetDlgItemText(Dlg::kIdTitle, "Other");
                             d.OnCancel();
                         }}),
              1);
    EXPECT_EQ(Total(window).Record()->GetTitle(), "Total");
    EXPECT_FALSE(window->IsModified());
}

// A change of the offset alone redraws the total and the next total below, whose rule before
// follows it; a wider line widens the page.
TEST_F(TotalOptions, AChangedOffsetRedrawsTheNextTotal) {
    DesignWindow* window = OpenTotals(false);
    ASSERT_NE(window, nullptr);
    DesignView* view = window->GetView();
    // Pending painting is finished before recording starts, so that what is recorded comes from
    // the new offset.
    view->UpdateWindow();
    view->SetRecording(true);
    view->ClearRecorded();
    Instr* next = LineAt(window, kNextTotal);
    RunOptions(window, {[&](kvDialog& d) {
                   d.SetDlgItemText(Dlg::kIdOffset, "7.00");
                   d.OnOK();
                   bool nextDrawn = false;
                   // Looks for text drawn at the top of the next total. Running inside the script,
                   // it requires the redraw to be done by the time OnOK returns.
                   for (const DrawnPrimitive& p : view->Recorded()) {
                       nextDrawn = nextDrawn || (p.primitive == "PutText" && p.box.top == next->GetTop());
                   }
                   EXPECT_TRUE(nextDrawn);
               }});
    EXPECT_EQ(Total(window).Record()->GetTotalOffset(), 7000);
    EXPECT_TRUE(window->IsModified());
    // The last column ends at 3000 + 1200 = 4200 and the offset adds 7000. Each part is converted
    // by itself, because rounding to pixels once for 11200 could differ by a pixel.
    EXPECT_EQ(Total(window).RightEdgeX(*window), view->ToPixels(4200) + view->ToPixels(7000));
    EXPECT_EQ(window->GetPageWidth(), Total(window).RightEdgeX(*window));
}

// A font chosen in its own dialog is stored at once and stars its button, even when Total Options
// is then cancelled; the total font's dialog opens with the line's characteristics.
TEST_F(TotalOptions, FontsAreStoredAtOnce) {
    DesignWindow* window = OpenTotals(true, [](IOTotalInstrClass& r) { r.ToggleFontChar(ZVFontBold); });
    ASSERT_NE(window, nullptr);
    RunOptions(
        window,
        {
            [](kvDialog& d) {
                // The click opens the font dialog, which the second script answers, and returns
                // once that dialog has closed. The next line can therefore check the button's new
                // text.
                Click(d, Dlg::kIdTotalFont);
                EXPECT_EQ(d.GetDlgItemText(Dlg::kIdTotalFont), "*Tota&l font...*");
                Click(d, Dlg::kIdTitleFont2);
                EXPECT_EQ(d.GetDlgItemText(Dlg::kIdTitleFont2), "Title &font 2...")
                    << "that font dialog was cancelled";
                d.OnCancel();
            },
            [](kvDialog& font) {
                EXPECT_EQ(font.GetWindowText(), "Total Instruction Font");
                // Bold comes from the ToggleFontChar edit, as no total font has been chosen yet.
                EXPECT_TRUE(font.GetDlgItemAs<QAbstractButton>(FontChoiceDlg::kIdBold)->isChecked());
                font.GetDlgItemAs<QComboBox>(FontChoiceDlg::kIdSize)->setCurrentText(QStringLiteral("14"));
                font.OnOK();
            },
            [](kvDialog& font) {
                EXPECT_EQ(font.GetWindowText(), "Total Title 2 Font");
                font.OnCancel();
            },
        });
    const IOTotalInstrClass& r = *Total(window).Record();
    ASSERT_NE(r.GetTotalFont(), nullptr);
    EXPECT_EQ(r.GetTotalFont()->GetFontSpec().point_size, 14);
    EXPECT_EQ(r.GetTitle2Font(), nullptr);
    // Total Options was cancelled, so the mark comes from the font stored by its own dialog.
    EXPECT_TRUE(window->IsModified());
    // A second run shows that the star is worked out from the stored record when the dialog opens,
    // and is not just left from the click.
    RunOptions(window, {[](kvDialog& d) {
                   EXPECT_EQ(d.GetDlgItemText(Dlg::kIdTotalFont), "*Tota&l font...*");
                   EXPECT_EQ(d.GetDlgItemText(Dlg::kIdTitleFont), "Title &font...");
                   d.OnCancel();
               }});
    // The taller font makes the line taller, and the lines below move down.
    EXPECT_EQ(LineAt(window, kNextTotal)->GetTop(), Total(window).GetTop() + Total(window).Height(*window));
}

} // namespace
