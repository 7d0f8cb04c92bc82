/*
 * Drives the amount options dialog through scripts that run while DoModal is active, on designs
 * that are built, written and opened for the test. Passing a null line starts new mode, where
 * saved lines go in before the current line; passing a line edits it in place, and Previous and
 * Next step to neighbouring amount lines. The fixture is a template on whether the account key has
 * a suffix, which changes the ledger and the stored account text. Results are read from the line
 * records, the window and, at the end, a design file read back. Indexes in the tests count lines
 * from 0, while captions and line numbers count from 1.
 */
#include "editor/amount_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "editor/acct_range_grid.h"
#include "editor/amount_instr.h"
#include "editor/column_instr.h"
#include "editor/design_view.h"
#include "model/io_amount_instr_class.h"
#include "model/io_font_class.h"
#include "platform/grid/zere_string_mem_data_source.h"
#include "platform/ui/font_choice_dlg.h"
#include "platform/ui/kv_combo_box.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/grid_typing.h"
#include "tests/support/modal_run.h"

namespace {

using testsupport::ColumnSpec;
using testsupport::DesignBuilder;
using testsupport::ModalRun;
using G = AcctRangeGrid::Column;

constexpr const char* kItemizedNeedsRange =
    "An itemized amount instruction must contain at least one account range.";
constexpr const char* kNoColumn = "A column instruction must be defined in order to set up cell overrides.";
// Comes when Itemize is clicked. kItemizedOverride is about the same conflict but comes when the
// dialog is about to close.
constexpr const char* kSummarizeFirst =
    "Amount instruction must be summarized when account range overrides exist";
constexpr const char* kItemizedOverride =
    "An itemized amount instruction may not have an account range cell override.\r"
    "Save the amount instruction as summarized or remove the account range cell override.";

// Counts the times Cell Override would open, without opening it.
class CountingAmountDlg : public AmountDlg {
public:
    using AmountDlg::AmountDlg;
    int m_overrideRuns = 0;

protected:
    // Opens no second modal dialog, so a test needs a script for the amount dialog alone, and
    // answers as a cancelled one would.
    int RunCellOverrides(bool /*summarized*/) override {
        ++m_overrideRuns;
        return IDCANCEL;
    }
};

// A design of a column line (title, two amounts), two amount lines, a total and the closing line, on a
// company whose account key has a suffix.
template <bool kSuffixes> class AmountDlgFixture : public editortest::EditorTest {
protected:
    // The ledger is written here so that it exists before a test body opens a window on it.
    AmountDlgFixture() { BuildLedger(kSuffixes); }
    // Closes what a test left open, for instance after a failed ASSERT. The base class members,
    // the app among them, still exist while this body runs.
    ~AmountDlgFixture() override {
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
    }

    // The base part has 4 digits and the suffix 2 or none. With suffixes each account ends in 00,
    // so 1000 is stored as 100000, which is why the suffix tests type six digits.
    void BuildLedger(bool suffixes) {
        testsupport::LedgerBuilder builder(m_company.folder());
        builder.Key({0, 0, 0}, 4, suffixes ? 2 : 0).Company(1);
        const char* suffix = suffixes ? "00" : "";
        builder.Account("", "", "", "1000", suffix, "Cash", 1)
            .Account("", "", "", "2000", suffix, "Bank", 1)
            .Account("", "", "", "4000", suffix, "Sales", 7);
        builder.Build();
    }

    // The tests rely on these indexes: 0 is the column line, 1 Cash, 2 Sales, 3 the total and 4
    // the closing blank line. Both amount lines and the total carry three cell entries, one for
    // each column.
    static DesignBuilder Standard() {
        DesignBuilder design;
        design.Column({{"ATITLE", 0, 2000}, {"ACRBAL", 2500, 1000}, {"ACRBUD", 4000, 1000}})
            .Amount({}, {{}, {}, {}}, "Cash");
        AddRange(design, "1000", "1000");
        design.Amount({}, {{}, {}, {}}, "Sales");
        AddRange(design, "4000", "4000");
        design.Total({}, {{}, {}, {}}, "Total").Blank();
        return design;
    }
    // The cast is to a reference, so it throws when the last line is not an amount line. Call it,
    // and AddRange with it, before another kind of line is added.
    static IOAmountInstrClass& LastAmount(DesignBuilder& design) {
        return dynamic_cast<IOAmountInstrClass&>(design.Last());
    }
    // Takes accounts without a suffix and adds 00 where the key has one: 1000 becomes 100000 in
    // AmountDlgTest and stays 1000 in AmountDlgNoSuffixTest.
    static void AddRange(DesignBuilder& design, const std::string& from, const std::string& to) {
        LastAmount(design).m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(
            IOAcctRangeClass::FullAccounts, from + (kSuffixes ? "00" : ""), to + (kSuffixes ? "00" : "")));
    }

    // Writes the design and opens it with line `current` current, its view shown.
    DesignWindow* OpenBuilt(DesignBuilder& design, int current, const std::string& name = "AMOUNTS") {
        DesignWindow* window = WriteAndShow(design, name, 900, 600);
        // A failed open is passed on as null, so that the ASSERT in the calling test reports it.
        if (window != nullptr && window->GetView() != nullptr) {
            MakeCurrent(window, current);
        }
        return window;
    }
    // Gives null when the line at the index is of another kind.
    static AmountInstr* AmountAt(DesignWindow* window, int index) {
        return dynamic_cast<AmountInstr*>(LineAt(window, index));
    }
    // std::advance does not check for the end, so the index has to be below LineCount.
    static void MakeCurrent(DesignWindow* window, int index) {
        auto it = window->GetModel()->GetLines().begin();
        std::advance(it, index);
        window->SetCurrentLine(it, it);
        window->UpdateStatusLine();
    }
    static int LineCount(DesignWindow* window) {
        return static_cast<int>(window->GetModel()->GetLines().size());
    }

    // An unchecked cast from the type that scripts receive. It holds for the amount dialog but not
    // for others, such as the font dialog in the last test.
    static AmountDlg& Dlg(kvDialog& d) { return static_cast<AmountDlg&>(d); }
    // Works for push buttons, check boxes and radio buttons alike. Qt ignores click() on a
    // disabled button, so whether a button is usable is tested with Enabled.
    static void Click(kvDialog& d, int id) {
        auto* button = d.GetDlgItemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr);
        button->click();
    }
    static bool Enabled(kvDialog& d, int id) { return d.GetDlgItem(id)->isEnabled(); }
    static void Type(kvDialog& d, int id, const std::string& text) { d.SetDlgItemText(id, text); }
    // Clicks a grid cell, types `text` over it and leaves it with Tab.
    static void Enter(kvDialog& d, long row, int column, const std::string& text) {
        testsupport::type_into_cell(*Dlg(d).Grid()->DataSource(), row, column, text);
    }
    // To comes last because leaving it by Tab leaves the row and starts its range check, and From
    // has to be in place by then.
    static void EnterRange(kvDialog& d, long row, const std::string& from, const std::string& to) {
        Enter(d, row, G::kFrom, from);
        Enter(d, row, G::kTo, to);
    }

    // The script must be registered before DoModal, which blocks until the dialog ends. Ending it
    // is up to the script, by a Close click or by EndDialog.
    int Run(AmountDlg& dialog, ModalRun::Script script) {
        ModalRun run(std::move(script));
        return dialog.DoModal();
    }
};
using AmountDlgTest = AmountDlgFixture<true>;
using AmountDlgNoSuffixTest = AmountDlgFixture<false>;

// --- The Part's edge cases ---------------------------------------------------------------------

TEST_F(AmountDlgTest, EdgeCasesAsOneTable) {
    // record changes the stored line before the design is written, act works in the open dialog,
    // and check runs after it while the dialog still exists. A null record or check skips that
    // step.
    struct Case {
        const char* name;
        bool columnLine;
        std::function<void(IOAmountInstrClass&)> record; // the amount line as stored
        std::function<void(kvDialog&)> act;
        const char* box; // the last message, empty for none
        std::function<void(kvDialog&, IOAmountInstrClass&)> check;
    };
    const auto noRanges = [](IOAmountInstrClass& r) { r.m_acctRanges.clear(); };
    const Case cases[] = {
        {"cell overrides without a column line", false, nullptr,
         [](kvDialog& d) { Click(d, AmountDlg::kIdCellOverrides); }, kNoColumn, nullptr},
        {"itemized with an empty grid", true, noRanges, [](kvDialog& d) { Click(d, AmountDlg::kIdSave); },
         kItemizedNeedsRange, nullptr},
        {"summarized, every numeric cell an accumulator", true,
         [](IOAmountInstrClass& r) {
             r.m_acctRanges.clear();
             r.SetItemizationFlag(IOAmountInstrClass::Summarize);
             // With an accumulator behind every cell, no figure depends on account ranges, so Save
             // accepts an empty grid. The case before this one has no ranges either but is
             // itemized, and is refused.
             for (auto& cell : r.m_amountCells) {
                 cell->SetOverrideColumnField(1);
                 cell->SetOverridingType(IOAmountCellClass::AccumulatorOverride);
             }
         },
         [](kvDialog& d) {
             Type(d, AmountDlg::kIdTitle, "From accumulators");
             Click(d, AmountDlg::kIdSave);
         },
         "",
         [](kvDialog& d, IOAmountInstrClass& r) {
             EXPECT_FALSE(Dlg(d).UsesAccountRanges());
             EXPECT_EQ(r.GetSummarizationTitle(), "From accumulators") << "saved without ranges";
         }},
        {"an indent within nine thousandths", true, [](IOAmountInstrClass& r) { r.SetTitleStartingPos(500); },
         [](kvDialog& d) {
             // The stored 500 shows as 0.50. Typing 0.504 is 0.004 away and counts as no change,
             // so m_indent stays 0.5; 0.510 is 0.010 away, counts as a change and is stored as
             // 510.
             Type(d, AmountDlg::kIdIndent, "0.504");
             EXPECT_FALSE(Dlg(d).IsModified());
             EXPECT_DOUBLE_EQ(Dlg(d).m_indent, 0.5);
             Type(d, AmountDlg::kIdIndent, "0.510");
             EXPECT_TRUE(Dlg(d).IsModified());
             Click(d, AmountDlg::kIdSave);
         },
         "", [](kvDialog&, IOAmountInstrClass& r) { EXPECT_EQ(r.GetTitleStartingPos(), 510); }},
        {"itemize with an account-range override", true,
         [](IOAmountInstrClass& r) {
             r.SetItemizationFlag(IOAmountInstrClass::Summarize);
             // Cell 1 belongs to the ACRBAL column; cell 0 is the title.
             r.m_amountCells[1]->SetOverrideAcctRange(1);
         },
         [](kvDialog& d) { Click(d, AmountDlg::kIdItemize); }, kSummarizeFirst,
         [](kvDialog& d, IOAmountInstrClass&) {
             // The refused click must not leave the radio buttons showing a state that the line
             // does not have.
             EXPECT_EQ(d.IsDlgButtonChecked(AmountDlg::kIdItemize), 0);
             EXPECT_EQ(d.IsDlgButtonChecked(AmountDlg::kIdSummarize), 1);
         }},
        {"No on close, itemized with an account-range override", true,
         [](IOAmountInstrClass& r) { r.m_amountCells[1]->SetOverrideAcctRange(1); },
         [](kvDialog& d) {
             // The new title makes Close ask about saving, and the answer is No. The line as
             // stored still breaks the rule about overrides, so a second message follows and the
             // dialog does not close.
             Type(d, AmountDlg::kIdTitle, "Changed");
             Click(d, AmountDlg::kIdClose);
             EXPECT_TRUE(Dlg(d).IsRunning()) << "the dialog stays open";
         },
         kItemizedOverride, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignBuilder design;
        if (c.columnLine) {
            design.Column({{"ATITLE", 0, 2000}, {"ACRBAL", 2500, 1000}, {"ACRBUD", 4000, 1000}});
        }
        design.Amount(
            {}, c.columnLine ? testsupport::CellContributions{{}, {}, {}} : testsupport::CellContributions{},
            "Line");
        AddRange(design, "1000", "2000");
        if (c.record) {
            c.record(LastAmount(design));
        }
        design.Blank();
        // Without a column line the amount line is the first in the design.
        const int amountIndex = c.columnLine ? 1 : 0;
        DesignWindow* window = OpenBuilt(design, amountIndex);
        ASSERT_NE(window, nullptr);
        AmountInstr* amount = AmountAt(window, amountIndex);
        ASSERT_NE(amount, nullptr);
        testsupport::ScriptedMessageBox boxes;
        // The first box is answered with No, which the close case needs. Further boxes may come
        // without a prepared answer.
        boxes.answer(IDNO).allowUnscripted();
        AmountDlg dialog(window->GetView(), window, amount);
        Run(dialog, [&](kvDialog& d) {
            c.act(d);
            if (c.check) {
                c.check(d, *amount->Record());
            }
            // Some cases leave the dialog open on purpose, so the script ends it itself; otherwise
            // DoModal would not return.
            d.EndDialog(AmountDlg::kUnsavedClose);
        });
        EXPECT_EQ(boxes.lastText(), c.box);
        Close(window);
    }
}

// --- New mode ----------------------------------------------------------------------------------

TEST_F(AmountDlgTest, NewModeInsertsEverySavedLineBeforeThePlaceholder) {
    DesignBuilder design = Standard();
    // Index 4 is the closing blank line, the placeholder that new lines go in front of.
    DesignWindow* window = OpenBuilt(design, 4);
    ASSERT_NE(window, nullptr);
    Instr* placeholder = LineAt(window, 4);
    const int before = LineCount(window);
    AmountDlg dialog(window->GetView(), window, nullptr);
    const int result = Run(dialog, [&](kvDialog& d) {
        EXPECT_FALSE(Enabled(d, AmountDlg::kIdPrevious));
        EXPECT_FALSE(Enabled(d, AmountDlg::kIdNext));
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            // Row 0 is used every time because the grid starts empty again after a save.
            EnterRange(d, 0, "100000", "200000");
            Type(d, AmountDlg::kIdTitle, "New " + std::to_string(i));
            Click(d, AmountDlg::kIdSave);
            EXPECT_EQ(window->GetLineNumber(), 5 + i);
            // rfind with position 0 can match at the start alone, so this tests how the pane text
            // begins.
            EXPECT_EQ(Pane(editortest::kLinePane).rfind(std::to_string(5 + i) + " ", 0), 0u);
            EXPECT_EQ(d.GetWindowText(), "Amount Options -- Instruction " + std::to_string(5 + i));
            EXPECT_EQ(d.GetDlgItemText(AmountDlg::kIdTitle), "") << "a fresh line";
        }
        Click(d, AmountDlg::kIdClose);
    });
    // Three lines were saved, yet the result is kUnsavedClose: it tells what Close did, and the
    // fresh line had no changes by then.
    EXPECT_EQ(result, AmountDlg::kUnsavedClose);
    ASSERT_EQ(LineCount(window), before + 3);
    for (int i = 0; i < 3; ++i) {
        AmountInstr* made = AmountAt(window, 4 + i);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Record()->GetSummarizationTitle(), "New " + std::to_string(i + 1));
        EXPECT_EQ(static_cast<Instr*>(made->GoverningColumn()), LineAt(window, 0))
            << "bound to the column line";
        // One slot for each of the three columns in the governing line.
        EXPECT_EQ(made->SlotCount(), 3);
        ASSERT_EQ(made->Record()->m_acctRanges.size(), 1u);
        EXPECT_EQ(made->Record()->m_acctRanges[0]->GetFromAcct(), "100000");
    }
    // The placeholder must be the same object as before, moved from index 4 to 7 and still
    // current.
    EXPECT_EQ(LineAt(window, 7), placeholder);
    EXPECT_EQ(window->GetCurrent()->get(), placeholder);
}

TEST_F(AmountDlgTest, NewModeCloseThenYesInsertsAndCloseWithNothingLeavesNoLine) {
    DesignBuilder design = Standard();
    DesignWindow* window = OpenBuilt(design, 4);
    ASSERT_NE(window, nullptr);
    const int before = LineCount(window);
    {
        // The inner scope destroys this dialog, together with its unused line, before the second
        // one opens on the same window.
        AmountDlg dialog(window->GetView(), window, nullptr);
        EXPECT_EQ(Run(dialog, [&](kvDialog& d) { Click(d, AmountDlg::kIdClose); }), AmountDlg::kUnsavedClose);
    }
    EXPECT_EQ(LineCount(window), before) << "nothing saved, nothing inserted (and the fresh line freed)";
    EXPECT_TRUE(m_boxes.asked().empty());

    m_boxes.answer(IDYES);
    AmountDlg dialog(window->GetView(), window, nullptr);
    // Here no Save is clicked. Close finds changes and asks, and Yes inserts the line and turns
    // the result into kSavedClose.
    EXPECT_EQ(Run(dialog,
                  [&](kvDialog& d) {
                      EnterRange(d, 0, "400000", "400000");
                      Type(d, AmountDlg::kIdTitle, "Via close");
                      Click(d, AmountDlg::kIdClose);
                  }),
              AmountDlg::kSavedClose);
    EXPECT_EQ(m_boxes.lastText(), "Do you want to save changes to this amount instruction?");
    ASSERT_EQ(LineCount(window), before + 1);
    AmountInstr* made = AmountAt(window, 4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Record()->GetSummarizationTitle(), "Via close");
    // The current line is still the blank one, pushed from number 5 to 6.
    EXPECT_EQ(window->GetLineNumber(), 6);
}

// --- Existing mode -----------------------------------------------------------------------------

TEST_F(AmountDlgTest, PreviousAndNextStepBetweenAmountLinesSavingTheShownOne) {
    DesignBuilder design = Standard();
    DesignWindow* window = OpenBuilt(design, 1);
    ASSERT_NE(window, nullptr);
    AmountDlg dialog(window->GetView(), window, AmountAt(window, 1));
    // A step needs an amount line directly above or below, so the column line and the total end
    // the walk. Each step stores the shown line first, which is why the title typed before Next is
    // there again after Previous.
    Run(dialog, [&](kvDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Amount Options -- Instruction 2");
        EXPECT_FALSE(Enabled(d, AmountDlg::kIdPrevious)) << "the column line is above";
        EXPECT_TRUE(Enabled(d, AmountDlg::kIdNext));
        Type(d, AmountDlg::kIdTitle, "Cash at hand");
        Click(d, AmountDlg::kIdNext);
        EXPECT_EQ(Dlg(d).Instruction(), AmountAt(window, 2));
        EXPECT_EQ(d.GetDlgItemText(AmountDlg::kIdTitle), "Sales");
        EXPECT_EQ(d.GetWindowText(), "Amount Options -- Instruction 3");
        EXPECT_TRUE(Enabled(d, AmountDlg::kIdPrevious));
        EXPECT_FALSE(Enabled(d, AmountDlg::kIdNext)) << "the total is below";
        Type(d, AmountDlg::kIdTitle, "Revenue");
        Click(d, AmountDlg::kIdPrevious);
        EXPECT_EQ(Dlg(d).Instruction(), AmountAt(window, 1));
        EXPECT_EQ(d.GetDlgItemText(AmountDlg::kIdTitle), "Cash at hand");
        Click(d, AmountDlg::kIdClose);
    });
    EXPECT_EQ(AmountAt(window, 1)->Record()->GetSummarizationTitle(), "Cash at hand");
    EXPECT_EQ(AmountAt(window, 2)->Record()->GetSummarizationTitle(), "Revenue");
    // Stepping moves the window's current line along: 1, then 2, then back to 1.
    EXPECT_EQ(window->GetCurrent()->get(), LineAt(window, 1));
    EXPECT_TRUE(window->IsModified());
}

// The itemization level group is there only for an account key with a suffix.
TEST_F(AmountDlgTest, TheLevelGroupShowsWithSuffixes) {
    DesignBuilder design = Standard();
    DesignWindow* window = OpenBuilt(design, 1);
    ASSERT_NE(window, nullptr);
    AmountDlg dialog(window->GetView(), window, AmountAt(window, 1));
    Run(dialog, [&](kvDialog& d) {
        for (const int id : {AmountDlg::kIdLevelGroup, AmountDlg::kIdByBase, AmountDlg::kIdBySuffix}) {
            // Qt reports a control as visible only while its window is shown, so this has to be
            // checked inside the script.
            EXPECT_TRUE(d.GetDlgItem(id)->isVisible()) << id;
        }
        EXPECT_FALSE(d.GetDlgItem(AmountDlg::kIdAddBeforeTest)->isVisible());
        Click(d, AmountDlg::kIdClose);
    });
}

TEST_F(AmountDlgNoSuffixTest, TheLevelGroupIsHiddenWithoutSuffixes) {
    DesignBuilder design = Standard();
    DesignWindow* window = OpenBuilt(design, 1);
    ASSERT_NE(window, nullptr);
    AmountDlg dialog(window->GetView(), window, AmountAt(window, 1));
    Run(dialog, [&](kvDialog& d) {
        for (const int id : {AmountDlg::kIdLevelGroup, AmountDlg::kIdByBase, AmountDlg::kIdBySuffix}) {
            EXPECT_FALSE(d.GetDlgItem(id)->isVisible()) << id;
        }
        // A control outside the group must be visible, which proves that the group is hidden by
        // itself and not because the dialog is not shown.
        EXPECT_TRUE(d.GetDlgItem(AmountDlg::kIdTitle)->isVisible());
        Click(d, AmountDlg::kIdClose);
    });
}

// --- The indent and the cells that cannot be overridden ----------------------------------------

TEST_F(AmountDlgTest, TheIndentTakesWhatTheRecordHolds) {
    // The record keeps thousandths in an unsigned short, so 65.535 gives the largest value, 65535.
    // 70.00 would need 70000 and is refused, which leaves 500. 2.01 tests the rounding: as
    // doubles, 2.01 times 1000 comes out just below 2010, and cutting off the fraction would store
    // 2009.
    const struct {
        const char* typed;
        bool taken;
        unsigned short stored;
    } cases[] = {{"70.00", false, 500}, {"65.535", true, 65535}, {"2.01", true, 2010}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DesignBuilder design = Standard();
        DesignWindow* window = OpenBuilt(design, 1);
        ASSERT_NE(window, nullptr);
        AmountInstr* amount = AmountAt(window, 1);
        amount->Record()->SetTitleStartingPos(500);
        testsupport::ScriptedMessageBox boxes;
        boxes.allowUnscripted();
        AmountDlg dialog(window->GetView(), window, amount);
        Run(dialog, [&](kvDialog& d) {
            Type(d, AmountDlg::kIdIndent, c.typed);
            Click(d, AmountDlg::kIdSave);
            // A refused Save leaves the dialog open, so the script ends it in every case.
            d.EndDialog(AmountDlg::kUnsavedClose);
        });
        EXPECT_EQ(amount->Record()->GetTitleStartingPos(), c.stored);
        if (c.taken) {
            EXPECT_TRUE(boxes.asked().empty());
        } else {
            EXPECT_EQ(boxes.lastText().rfind("Enter a number between 0.00 and", 0), 0u) << boxes.lastText();
        }
        Close(window);
    }
}

TEST_F(AmountDlgTest, AStoredIndentAbove32767LeavesTheDesignUnmodified) {
    DesignBuilder design = Standard();
    // Standard already ends with its blank line at index 4, so this line gets index 5.
    design.Amount({}, {{}, {}, {}}, "Far");
    AddRange(design, "1000", "1000");
    // 40000 fits an unsigned short but not a signed one, where it would turn into -25536. Opening
    // and closing the dialog must show 40.00, ask nothing and leave the design unmodified.
    LastAmount(design).SetTitleStartingPos(40000);
    design.Blank();
    DesignWindow* window = OpenBuilt(design, 5);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->IsModified());
    AmountDlg dialog(window->GetView(), window, AmountAt(window, 5));
    EXPECT_EQ(Run(dialog,
                  [&](kvDialog& d) {
                      EXPECT_EQ(d.GetDlgItemText(AmountDlg::kIdIndent), "40.00");
                      Click(d, AmountDlg::kIdClose);
                  }),
              AmountDlg::kUnsavedClose);
    EXPECT_TRUE(m_boxes.asked().empty());
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(AmountAt(window, 5)->Record()->GetTitleStartingPos(), 40000);
}

// A column line without columns gets the same message as no column line at all. The run count
// shows whether the click got as far as opening the overrides: 0 times without columns, once with
// them.
TEST_F(AmountDlgTest, CellOverridesNeedAColumnLineWithColumns) {
    for (const bool columns : {false, true}) {
        SCOPED_TRACE(columns);
        DesignBuilder design;
        if (columns) {
            design.Column({{"ATITLE", 0, 2000}, {"ACRBAL", 2500, 1000}});
        } else {
            design.Column({});
        }
        design.Amount({}, {}, "Line");
        AddRange(design, "1000", "1000");
        design.Blank();
        DesignWindow* window = OpenBuilt(design, 1);
        ASSERT_NE(window, nullptr);
        testsupport::ScriptedMessageBox boxes;
        boxes.allowUnscripted();
        CountingAmountDlg dialog(window->GetView(), window, AmountAt(window, 1));
        Run(dialog, [&](kvDialog& d) {
            Click(d, AmountDlg::kIdCellOverrides);
            Click(d, AmountDlg::kIdClose);
        });
        EXPECT_EQ(dialog.m_overrideRuns, columns ? 1 : 0);
        EXPECT_EQ(boxes.lastText(), columns ? "" : kNoColumn);
        Close(window);
    }
}

// --- A round trip through the file -------------------------------------------------------------

TEST_F(AmountDlgTest, TheOptionsSetHereAreReadBackFromTheFile) {
    DesignBuilder design = Standard();
    DesignWindow* window = OpenBuilt(design, 1);
    ASSERT_NE(window, nullptr);
    m_boxes.allowUnscripted();
    AmountDlg dialog(window->GetView(), window, AmountAt(window, 1));
    // The scripts are used in order, one for each modal dialog. Clicking Font opens the second
    // dialog from within the first script, which goes on when the second script has closed it.
    ModalRun run(std::vector<ModalRun::Script>{
        [&](kvDialog& d) {
            // Replaces the range that Standard put in row 0. The two ranges are typed in
            // descending order, so that the order in the file shows the sorting.
            EnterRange(d, 0, "400000", "400000");
            EnterRange(d, 1, "100000", "200000");
            Click(d, AmountDlg::kIdSummarize);
            Type(d, AmountDlg::kIdTitle, "Cash and sales");
            Type(d, AmountDlg::kIdIndent, "1.25");
            // The index of the chosen entry is the value stored as the print test.
            d.GetDlgItemAs<kvComboBox>(AmountDlg::kIdPrintTest)->setCurrentIndex(3);
            d.CheckDlgButton(AmountDlg::kIdReverseSign, 1);
            Click(d, AmountDlg::kIdFont);
            // The caption carries asterisks once a font has been chosen for the line.
            EXPECT_EQ(d.GetDlgItemText(AmountDlg::kIdFont), "* &Font... *");
            Click(d, AmountDlg::kIdSave);
            Click(d, AmountDlg::kIdClose);
        },
        [](kvDialog& font) {
            EXPECT_EQ(font.GetWindowText(), "Amount Instruction Font");
            font.GetDlgItemAs<QComboBox>(FontChoiceDlg::kIdSize)->setCurrentText(QStringLiteral("14"));
            font.OnOK();
        }});
    dialog.DoModal();
    // None left means that the font dialog did open and its script ran.
    EXPECT_EQ(run.scriptsLeft(), 0u);
    ASSERT_EQ(window->WriteDesign("ROUND"), IOStmtDes::kDesOk);

    short status = -1;
    // The design is read into a new object, so the values below come from the file and not from
    // the open window.
    const std::unique_ptr<IOStmtDes> read = IOStmtDes::ReadStmtDes("ROUND", false, &status);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(status, IOStmtDes::kDesOk);
    ASSERT_GE(read->m_body.size(), 2u);
    // The column line is element 0 of the body, so the amount line is element 1; the size check
    // above covers this access.
    const auto* record = dynamic_cast<const IOAmountInstrClass*>(read->m_body[1].get());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->m_acctRanges.size(), 2u);
    EXPECT_EQ(record->m_acctRanges[0]->GetFromAcct(), "100000") << "sorted as the grid sorts";
    EXPECT_EQ(record->m_acctRanges[0]->GetToAcct(), "200000");
    EXPECT_EQ(record->m_acctRanges[1]->GetFromAcct(), "400000");
    EXPECT_EQ(record->GetItemizationFlag(), IOAmountInstrClass::Summarize);
    EXPECT_EQ(record->GetSummarizationTitle(), "Cash and sales");
    // The typed 1.25 in thousandths.
    EXPECT_EQ(record->GetTitleStartingPos(), 1250);
    EXPECT_EQ(record->GetPrintTest(), 3);
    EXPECT_EQ(record->GetReverseSign(), 1);
    ASSERT_NE(record->GetFont(), nullptr);
    EXPECT_EQ(record->GetFont()->GetFontSpec().point_size, 14);
}

} // namespace
