/*
 * Runs the statement group options sheet modally and checks what its General, Amount and Rounding
 * pages show, what OK stores in the StmtGrp, and when the changed flag is set. Most tests build a
 * group in memory and hand it to run_sheet with a script that works the controls and ends by
 * pressing OK or Cancel; the group and the flag are then read back. Tests that also need files
 * create a StmtGrpCompany first. The last test opens the sheet from "Set Up Statement Groups"
 * instead, to see when that dialog writes the group's file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "app/set_up_stmt_grps_dlg.h"
#include "app/stmt_grp_opts_dlg.h"
#include "model/stmt_grp.h"
#include "platform/core/message_box.h"
#include "platform/ui/kv_combo_box.h"
#include "tests/app/stmt_grp_fixture.h"

namespace {

using namespace stmtgrptest;
using General = StmtGrpGeneralPage;
using Amount = StmtGrpAmountPage;
using Rounding = StmtGrpRoundingPage;

// The cast is unchecked, so call this only from a script that runs on the options sheet. In
// run_set_up_with the first script receives the Set Up dialog, and only the second may use this.
StmtGrpOptsDlg& sheet_of(kvDialog& d) {
    return static_cast<StmtGrpOptsDlg&>(d);
}

// Runs the sheet on `group` through `script`; answers DoModal's result and sets `changed`.
int run_sheet(StmtGrp& group, bool& changed, const Script& script) {
    // The sheet gets pointers to the caller's group and flag, so both must outlive DoModal; tests
    // read their results from these same objects afterwards.
    StmtGrpOptsDlg sheet(nullptr, &group, &changed);
    // The script must be in place before DoModal, which does not return until the sheet has
    // closed.
    testsupport::ModalRun run(script);
    const int result = sheet.DoModal();
    // Many checks sit inside the scripts, so a script that never ran would otherwise let a test
    // pass with those checks skipped.
    EXPECT_EQ(run.runs(), 1);
    return result;
}

// Sets the text through the dialog call instead of key clicks. The test of the typing filters
// sends key clicks to the edits for that reason.
void set_text(kvDialog& page, int id, const std::string& text) {
    page.SetDlgItemText(id, text);
}

// Clicks a check box or radio button on its box, as a user does (its caption may be narrower than
// the control's cell).
void tick(kvDialog& page, int id) {
    QWidget* button = page.GetDlgItem(id);
    // Without a position QTest clicks the centre of the widget. This point is 6 pixels in from the
    // left edge and halfway down, for example (6, 10) in a control 20 pixels high.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void click_ok(kvDialog& d) {
    click(d, IDOK);
}

// The checked buttons of a radio group, as ids.
std::vector<int> checked(const kvDialog& page, std::initializer_list<int> ids) {
    // A list is returned, not one id, so that "none checked" and "two checked" give results a test
    // can tell apart. The ids come back in the order they were passed.
    std::vector<int> on;
    for (const int id : ids) {
        if (page.IsDlgButtonChecked(id) != 0) {
            on.push_back(id);
        }
    }
    return on;
}

// A group with values on every page that the sheet must keep when the user changes nothing: a
// rounding level and method outside their lists and a currency position that is neither 0 nor 1.
StmtGrp odd_group() {
    StmtGrp group;
    group.SetStmtGrpDesc("Odd");
    group.SetStartingPageNum(12);
    // With restart off the sheet opens with the starting page edit disabled, and the 12 set above
    // must still survive OK.
    group.SetRestartPageNums(0);
    group.SetDateFormat(kDateNumeric);
    group.SetDateFormatOverride(1);
    group.SetCurrencySymbol("CR");
    group.SetZeroPrintString("0.00");
    group.SetAbnormalSignMask("(#)");
    group.SetPercentDecPlaces(3);
    // The values 5, 9 and 7 have no button of their own. The sheet shows Fixed for position 5, No
    // Rounding for level 9 and no button at all for method 7, and it must not store that display
    // in place of the value.
    group.SetCurrencySymbolPos(static_cast<CurrencySymbolPosOpts>(5));
    group.SetRoundToNearestOpt(static_cast<RoundToNearestOpts>(9));
    group.SetRoundingMethodOpt(static_cast<RoundingMethodOpts>(7));
    group.SetTruncZerosOverride(1);
    return group;
}

// Runs "Set Up Statement Groups" through the scripts: its own, then the sheet's.
void run_set_up_with(std::vector<Script> scripts) {
    SetUpStmtGrpsDlg dialog(nullptr, 1000);
    // Scripts are used in the order the dialogs open. The sheet opens inside the first script's
    // click on Options, so its script runs nested in the first one, which then goes on to close
    // Set Up. A script left over means that the sheet never appeared.
    testsupport::ModalRun run(std::move(scripts));
    dialog.DoModal();
    EXPECT_EQ(run.scriptsLeft(), 0U);
}

class StmtGrpOptsSheet : public ::testing::Test {
protected:
    // Qt needs its application object before any widget is made. StmtGrpCompany also ensures this,
    // but several tests here create no company.
    void SetUp() override { testsupport::ensureApplication(); }
};

// The two passes press OK with Amount and Rounding never activated, and again after both have been
// shown. Neither an unopened page nor a displayed fallback may alter the group.
TEST_F(StmtGrpOptsSheet, OkWithNothingChangedKeepsEveryValueWhetherOrNotThePagesWereOpened) {
    StmtGrpCompany fixture(false);
    ASSERT_EQ(odd_group().WriteStmtGrp("Odd"), StmtGrp::kGrpOk);
    const std::string bytes = fixture.Bytes("Odd");
    for (const bool openPages : {false, true}) {
        SCOPED_TRACE(openPages ? "all pages opened" : "only General opened");
        // Each pass reads the group from disk and writes it back at its end, so the second pass
        // starts from what the first one stored.
        std::unique_ptr<StmtGrp> group = StmtGrpCompany::Read("Odd");
        bool changed = false;
        std::vector<int> levels;
        std::vector<int> methods;
        const int result = run_sheet(*group, changed, [&](kvDialog& d) {
            StmtGrpOptsDlg& sheet = sheet_of(d);
            EXPECT_EQ(sheet.GetWindowText(), "Statement Group Options");
            EXPECT_EQ(sheet.GetHelpId(), 1330);
            EXPECT_EQ(sheet.GetActivePage(), sheet.General());
            EXPECT_EQ(sheet.General()->GetDlgItemText(General::kIdStartPage), "12");
            if (openPages) {
                // A failed ASSERT returns from the script lambda only, not from the test, and the
                // rest of the script, including the OK click, is then skipped.
                ASSERT_TRUE(sheet.SetActivePage(1));
                EXPECT_EQ(checked(*sheet.Amount(), {Amount::kIdFixed, Amount::kIdFloating}),
                          std::vector<int>{Amount::kIdFixed});
                ASSERT_TRUE(sheet.SetActivePage(2));
                Rounding& r = *sheet.Rounding();
                levels = checked(r, {Rounding::kIdNoRounding, Rounding::kIdNearest1, Rounding::kIdNearest10,
                                     Rounding::kIdNearest100, Rounding::kIdNearest1000});
                methods = checked(
                    r, {Rounding::kIdEachLine, Rounding::kIdAddThenRound, Rounding::kIdRoundAndCarry});
            }
            click_ok(d);
        });
        EXPECT_EQ(result, IDOK);
        // Showing Fixed for 5 or No Rounding for 9 does not count as a difference.
        EXPECT_FALSE(changed);
        if (openPages) {
            EXPECT_EQ(levels, std::vector<int>{Rounding::kIdNoRounding});
            EXPECT_TRUE(methods.empty());
        }
        // Writing and reading back also shows that the values outside the lists survive the
        // group's file format.
        ASSERT_EQ(group->WriteStmtGrp("Odd"), StmtGrp::kGrpOk);
        std::unique_ptr<StmtGrp> back = StmtGrpCompany::Read("Odd");
        EXPECT_EQ(back->GetRoundToNearestOpt(), 9);
        EXPECT_EQ(back->GetRoundingMethodOpt(), 7);
        EXPECT_EQ(back->GetCurrencySymbolPos(), 5);
        EXPECT_EQ(back->GetStartingPageNum(), 12);
        EXPECT_EQ(back->GetDateFormatA(), kDateNumeric);
        EXPECT_EQ(back->GetZeroPrintString(), "0.00");
        EXPECT_EQ(back->GetAbnormalSignMask(), "(#)");
        EXPECT_EQ(back->GetPercentDecPlaces(), 3);
        EXPECT_EQ(back->GetTruncZerosOverride(), 1);
    }
}

TEST_F(StmtGrpOptsSheet, RadioAndComboMappingsShowAndStoreTheirValues) {
    // One row is one trip through the sheet: store a value, check which button it lights, click
    // another one and compare the number stored. `pick` differs from `shown` in every row, so the
    // click always moves the selection.
    struct Case {
        const char* what;
        std::function<void(StmtGrp&)> store;
        int page;
        std::vector<int> buttons; // the radio group, in order
        int shown;                // the id checked, 0 for none
        int pick;                 // the id the user then clicks
        std::function<int(const StmtGrp&)> stored;
        int expected;
    };
    const std::vector<int> position{Amount::kIdFixed, Amount::kIdFloating};
    const std::vector<int> levels{Rounding::kIdNoRounding, Rounding::kIdNearest1, Rounding::kIdNearest10,
                                  Rounding::kIdNearest100, Rounding::kIdNearest1000};
    const std::vector<int> methods{Rounding::kIdEachLine, Rounding::kIdAddThenRound,
                                   Rounding::kIdRoundAndCarry};
    // These helpers return a setter for one value. They capture `v` by copy because the returned
    // lambda is called after the helper has returned.
    auto pos = [](int v) {
        return [v](StmtGrp& g) { g.SetCurrencySymbolPos(static_cast<CurrencySymbolPosOpts>(v)); };
    };
    auto lvl = [](int v) {
        return [v](StmtGrp& g) { g.SetRoundToNearestOpt(static_cast<RoundToNearestOpts>(v)); };
    };
    auto mth = [](int v) {
        return [v](StmtGrp& g) { g.SetRoundingMethodOpt(static_cast<RoundingMethodOpts>(v)); };
    };
    auto storedPos = [](const StmtGrp& g) { return static_cast<int>(g.GetCurrencySymbolPos()); };
    auto storedLvl = [](const StmtGrp& g) { return static_cast<int>(g.GetRoundToNearestOpt()); };
    auto storedMth = [](const StmtGrp& g) { return static_cast<int>(g.GetRoundingMethodOpt()); };
    // Positions and levels follow button order: Fixed is 0 and Floating 1, No Rounding is 0 and
    // Nearest 1000 is 4. Methods do not: Each Line is 1, Add Then Round is 2 and Round And Carry
    // is 0, although that button comes last. The rows with 5, 9 and 7 cover values that match no
    // button.
    const std::vector<Case> cases{
        {"position 1", pos(1), 1, position, Amount::kIdFloating, Amount::kIdFixed, storedPos, 0},
        {"position 0", pos(0), 1, position, Amount::kIdFixed, Amount::kIdFloating, storedPos, 1},
        {"position 5", pos(5), 1, position, Amount::kIdFixed, Amount::kIdFloating, storedPos, 1},
        {"level 0", lvl(0), 2, levels, Rounding::kIdNoRounding, Rounding::kIdNearest1000, storedLvl, 4},
        {"level 1", lvl(1), 2, levels, Rounding::kIdNearest1, Rounding::kIdNoRounding, storedLvl, 0},
        {"level 2", lvl(2), 2, levels, Rounding::kIdNearest10, Rounding::kIdNearest100, storedLvl, 3},
        {"level 3", lvl(3), 2, levels, Rounding::kIdNearest100, Rounding::kIdNearest10, storedLvl, 2},
        {"level 4", lvl(4), 2, levels, Rounding::kIdNearest1000, Rounding::kIdNearest1, storedLvl, 1},
        {"level 9", lvl(9), 2, levels, Rounding::kIdNoRounding, Rounding::kIdNearest10, storedLvl, 2},
        {"method 1", mth(1), 2, methods, Rounding::kIdEachLine, Rounding::kIdRoundAndCarry, storedMth, 0},
        {"method 2", mth(2), 2, methods, Rounding::kIdAddThenRound, Rounding::kIdEachLine, storedMth, 1},
        {"method 0", mth(0), 2, methods, Rounding::kIdRoundAndCarry, Rounding::kIdAddThenRound, storedMth, 2},
        {"method 7", mth(7), 2, methods, 0, Rounding::kIdEachLine, storedMth, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StmtGrp group;
        c.store(group);
        bool changed = false;
        run_sheet(group, changed, [&](kvDialog& d) {
            StmtGrpOptsDlg& sheet = sheet_of(d);
            ASSERT_TRUE(sheet.SetActivePage(c.page));
            // Taken after the page switch, so the same script serves the Amount and the Rounding
            // rows.
            kvDialog& page = *sheet.GetActivePage();
            std::vector<int> on;
            for (const int id : c.buttons) {
                if (page.IsDlgButtonChecked(id) != 0) {
                    on.push_back(id);
                }
            }
            EXPECT_EQ(on, c.shown == 0 ? std::vector<int>{} : std::vector<int>{c.shown});
            // The override box unlocks the radio buttons.
            int override = Rounding::kIdMethodOverride;
            // Page 1 has a single radio group, but levels and methods share page 2, so there the
            // button list, compared by its contents, decides which override box belongs to the
            // row.
            if (c.page == 1) {
                override = Amount::kIdPositionOverride;
            } else if (c.buttons == levels) {
                override = Rounding::kIdLevelOverride;
            }
            // The order matters, because a click on a disabled button does nothing. A tick also
            // toggles, so this relies on a new StmtGrp having its overrides clear; with the
            // override already set it would lock the buttons.
            tick(page, override);
            tick(page, c.pick);
            click_ok(d);
        });
        EXPECT_TRUE(changed);
        EXPECT_EQ(c.stored(group), c.expected);
    }
}

TEST_F(StmtGrpOptsSheet, DateFormatComboListsTheSixSamplesAndStoresTheIndexChosen) {
    for (int format = 0; format < 6; ++format) {
        SCOPED_TRACE(format);
        StmtGrp group;
        group.SetDateFormat(static_cast<DateFormatOpts>(format));
        // The two indexes always add up to 5, an odd number, so they are never equal: format 0
        // chooses 5 and format 2 chooses 3. Every pass therefore changes the selection, and all
        // six indexes get stored once.
        const int chosen = 5 - format;
        bool changed = false;
        run_sheet(group, changed, [&](kvDialog& d) {
            kvDialog& general = *sheet_of(d).General();
            auto* combo = general.GetDlgItemAs<kvComboBox>(General::kIdDateFormat);
            ASSERT_EQ(combo->GetCount(), 6);
            for (int i = 0; i < 6; ++i) {
                // The entries must stand in enum order, since the index chosen is compared
                // directly with the stored format.
                EXPECT_EQ(combo->GetLBText(i),
                          translate_text_date_format_opt(static_cast<DateFormatOpts>(i)));
            }
            EXPECT_EQ(combo->currentIndex(), format);
            // Enables the combo box, and is itself checked after the run, where the override must
            // be stored as 1.
            tick(general, General::kIdDateFormatOverride);
            combo->setCurrentIndex(chosen);
            click_ok(d);
        });
        EXPECT_EQ(group.GetDateFormatA(), chosen);
        EXPECT_EQ(group.GetDateFormatOverride(), 1);
    }
    // The loop compares the combo box with this function's own output, so one sample is also
    // pinned as literal text.
    EXPECT_EQ(translate_text_date_format_opt(kDateMonthName), "December 31, 1999");
}

TEST_F(StmtGrpOptsSheet, StartingPageOutOfRangeKeepsTheSheetOpenAndCancelWritesNothing) {
    StmtGrpCompany fixture;
    const std::string annual = fixture.Bytes("Annual");
    std::unique_ptr<StmtGrp> group = StmtGrpCompany::Read("Annual");
    // A copy is needed for the comparison below, because the sheet works on `group` through a
    // pointer.
    const StmtGrp before = *group;
    testsupport::ScriptedMessageBox boxes;
    // Queued before the sheet runs, because the message box comes up inside the OK click.
    boxes.answer(IDOK);
    bool changed = false;
    const int result = run_sheet(*group, changed, [&](kvDialog& d) {
        StmtGrpOptsDlg& sheet = sheet_of(d);
        ASSERT_TRUE(sheet.SetActivePage(1));
        // A valid edit on another page, made before the bad one, shows that the refused OK and the
        // Cancel leave the whole group alone and not just the starting page.
        set_text(*sheet.Amount(), Amount::kIdCurrency, "EUR");
        ASSERT_TRUE(sheet.SetActivePage(0));
        // 1000 is the first value above the allowed range of 0 to 999.
        set_text(*sheet.General(), General::kIdStartPage, "1000");
        click_ok(d);
        // Checked between the two clicks: the refused OK must leave the sheet running on the page
        // with the bad value, so that the user can correct it.
        EXPECT_TRUE(sheet.IsRunning());
        EXPECT_FALSE(sheet.IsEnding());
        EXPECT_EQ(sheet.GetActivePage(), sheet.General());
        click(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(boxes.asked().size(), 1U);
    EXPECT_EQ(boxes.lastText(), "Enter an integer between 0 and 999.");
    EXPECT_FALSE(changed);
    EXPECT_EQ(group->GetCurrencySymbol(), before.GetCurrencySymbol());
    EXPECT_EQ(group->GetStartingPageNum(), 3);
    EXPECT_EQ(fixture.Bytes("Annual"), annual);
}

TEST_F(StmtGrpOptsSheet, TheChangedFlagIsSetByARealDifferenceOnlyAndNeverCleared) {
    struct Case {
        const char* stored;
        const char* typed;
        bool preset;
        bool expected;
    };
    // Equal text leaves the flag false; "CR" to "cr" sets it, so the comparison is case-sensitive;
    // and a flag that was already true stays true after an OK without a difference, which lets a
    // caller collect changes over several runs.
    for (const Case& c :
         {Case{"$", "$", false, false}, Case{"CR", "cr", false, true}, Case{"$", "$", true, true}}) {
        SCOPED_TRACE(std::string(c.stored) + " to " + c.typed);
        StmtGrp group;
        group.SetPercentSymbol(c.stored);
        bool changed = c.preset;
        run_sheet(group, changed, [&](kvDialog& d) {
            StmtGrpOptsDlg& sheet = sheet_of(d);
            ASSERT_TRUE(sheet.SetActivePage(1));
            // The script does not tick the percent override, and the text is stored all the same.
            set_text(*sheet.Amount(), Amount::kIdPercent, c.typed);
            click_ok(d);
        });
        EXPECT_EQ(changed, c.expected);
        EXPECT_EQ(group.GetPercentSymbol(), c.typed);
    }
}

TEST_F(StmtGrpOptsSheet, OverrideBoxesEnableTheirControlsAndLabelsAtOnce) {
    struct Case {
        int page;
        int check;
        std::vector<int> unlocked;
    };
    // A row gives the page, its override box and the controls that box unlocks. Amount labels are
    // found by adding kLabelOffset to the edit's id, while General has ids of its own for them.
    // For the level and method groups only the first and last buttons are listed.
    const std::vector<Case> cases{
        {0, General::kIdRestart, {General::kIdStartPageLabel, General::kIdStartPage}},
        {0, General::kIdDateFormatOverride, {General::kIdDateFormatLabel, General::kIdDateFormat}},
        {0, General::kIdHeaderOverride, {General::kIdPrintHeader}},
        {0, General::kIdRepeatOverride, {General::kIdRepeatHeadings}},
        {1, Amount::kIdCurrencyOverride, {Amount::kIdCurrency + Amount::kLabelOffset, Amount::kIdCurrency}},
        {1,
         Amount::kIdUnitsPlacesOverride,
         {Amount::kIdUnitsPlaces + Amount::kLabelOffset, Amount::kIdUnitsPlaces}},
        {1, Amount::kIdPositionOverride, {Amount::kIdFixed, Amount::kIdFloating}},
        {1, Amount::kIdMaskOverride, {Amount::kIdMask + Amount::kLabelOffset, Amount::kIdMask}},
        {1, Amount::kIdCommasOverride, {Amount::kIdCommas}},
        {2, Rounding::kIdLevelOverride, {Rounding::kIdNoRounding, Rounding::kIdNearest1000}},
        {2, Rounding::kIdMethodOverride, {Rounding::kIdEachLine, Rounding::kIdRoundAndCarry}},
        {2, Rounding::kIdTruncateOverride, {Rounding::kIdTruncate}},
    };
    auto enabled = [](const kvDialog& page, const std::vector<int>& ids) {
        std::vector<bool> states;
        states.reserve(ids.size());
        for (const int id : ids) {
            states.push_back(page.GetDlgItem(id)->isEnabled());
        }
        return states;
    };
    // Nothing overridden: every box opens clear and its controls disabled; a click enables them, a
    // second disables them again.
    StmtGrp plain;
    // Restart is set explicitly in both halves of the test; the other boxes in the table start
    // clear in a new StmtGrp.
    plain.SetRestartPageNums(0);
    bool changed = false;
    run_sheet(plain, changed, [&](kvDialog& d) {
        StmtGrpOptsDlg& sheet = sheet_of(d);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.check);
            ASSERT_TRUE(sheet.SetActivePage(c.page));
            kvDialog& page = *sheet.GetActivePage();
            const std::vector<bool> off(c.unlocked.size(), false);
            const std::vector<bool> on(c.unlocked.size(), true);
            EXPECT_EQ(enabled(page, c.unlocked), off);
            tick(page, c.check);
            EXPECT_EQ(enabled(page, c.unlocked), on);
            // The second click also puts the box back as it was, so no row affects the rows after
            // it.
            tick(page, c.check);
            EXPECT_EQ(enabled(page, c.unlocked), off);
        }
        click(d, IDCANCEL);
    });
    // Everything overridden: each page opens with its controls enabled.
    StmtGrp all;
    // There is one setter here for each row of the table. A row added above needs its setter too,
    // or its controls will open disabled in the second run.
    all.SetRestartPageNums(1);
    all.SetDateFormatOverride(1);
    all.SetPrintHeaderOn1stPgOverride(1);
    all.SetRepeatColHdgsOverride(1);
    all.SetCurrencySymbolOverride(1);
    all.SetUnitsDecPlacesOverride(1);
    all.SetCurrencySymbolPosOverride(1);
    all.SetAbnormalSignMaskOverride(1);
    all.SetPrintThousandsSepOverride(1);
    all.SetRoundToNearestOverride(1);
    all.SetRoundingMethodOverride(1);
    all.SetTruncZerosOverride(1);
    run_sheet(all, changed, [&](kvDialog& d) {
        StmtGrpOptsDlg& sheet = sheet_of(d);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.check);
            ASSERT_TRUE(sheet.SetActivePage(c.page));
            EXPECT_EQ(enabled(*sheet.GetActivePage(), c.unlocked),
                      std::vector<bool>(c.unlocked.size(), true));
        }
        click(d, IDCANCEL);
    });
    // Both runs share this flag and end with Cancel, so the boxes ticked in the first run must not
    // have set it.
    EXPECT_FALSE(changed);
}

TEST_F(StmtGrpOptsSheet, AmountEditsFilterWhatIsTypedAndKeepTheirLimits) {
    struct Case {
        int id;
        const char* typed;
        const char* kept;
    };
    // For "1$+-EU9R" the digits and signs are dropped and "$EU" fills the edit's three places, so
    // the R no longer fits. In "0-19.0--" the 1 and 9 go, and the last minus falls beyond the
    // fifth place, leaving "0-.0-".
    const std::vector<Case> cases{
        {Amount::kIdCurrency, "1$+-EU9R", "$EU"}, {Amount::kIdPercent, "%%%%", "%%%"},
        {Amount::kIdRatio, "x-2", "x"},           {Amount::kIdPercentPlaces, "45", "4"},
        {Amount::kIdZero, "0-19.0--", "0-.0-"},
    };
    StmtGrp group;
    // The overrides are set beforehand so that the edits open enabled; a disabled edit ignores key
    // presses.
    group.SetCurrencySymbolOverride(1);
    group.SetPercentSymbolOverride(1);
    group.SetRatioSymbolOverride(1);
    group.SetPercentDecPlacesOverride(1);
    group.SetZeroPrintOverride(1);
    group.SetAbnormalSignMaskOverride(1);
    bool changed = false;
    run_sheet(group, changed, [&](kvDialog& d) {
        StmtGrpOptsDlg& sheet = sheet_of(d);
        ASSERT_TRUE(sheet.SetActivePage(1));
        kvDialog& page = *sheet.Amount();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            auto* edit = page.GetDlgItemAs<QLineEdit>(c.id);
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            EXPECT_EQ(platform::fromQt(edit->text()), c.kept);
        }
        // The mask edit keeps its "#": typed digits go, a cleared mask becomes "#".
        auto* mask = page.GetDlgItemAs<QLineEdit>(Amount::kIdMask);
        EXPECT_EQ(mask->maxLength(), 7);
        mask->clear();
        EXPECT_EQ(platform::fromQt(mask->text()), "#");
        // The cursor is placed on each side of the "#" in turn: "(" goes in before it while the 1
        // is dropped, then end(false) moves past it without selecting, and ")" completes "(#)".
        mask->setCursorPosition(0);
        QTest::keyClicks(mask, QStringLiteral("(1"));
        mask->end(false);
        QTest::keyClicks(mask, QStringLiteral(")"));
        EXPECT_EQ(platform::fromQt(mask->text()), "(#)");
        click_ok(d);
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(group.GetCurrencySymbol(), "$EU");
    EXPECT_EQ(group.GetZeroPrintString(), "0-.0-");
    EXPECT_EQ(group.GetAbnormalSignMask(), "(#)");
    EXPECT_EQ(group.GetPercentDecPlaces(), 4);
}

TEST_F(StmtGrpOptsSheet, OptionsInSetUpWritesTheGroupOnlyWhenTheSheetChangedIt) {
    StmtGrpCompany fixture;
    testsupport::ScriptedMessageBox boxes;
    // The level changes when the group is written, so comparing it tells a rewrite from an
    // untouched file.
    const std::uint16_t level = StmtGrpCompany::Read("Annual")->GetGenerationLevel();
    // No group is picked here: the checks below rely on Set Up opening with Annual selected. The
    // click on Options returns once the sheet has closed, and only then is Close pressed.
    auto set_up_script = [](kvDialog& d) {
        activate(d);
        click(d, SetUpStmtGrpsDlg::kIdOptions);
        click(d, SetUpStmtGrpsDlg::kIdClose);
    };
    // OK without a change: nothing is written.
    const std::string annual = fixture.Bytes("Annual");
    run_set_up_with({set_up_script, [](kvDialog& d) {
                         EXPECT_EQ(d.GetWindowText(), "Statement Group Options");
                         click_ok(d);
                     }});
    EXPECT_EQ(fixture.Bytes("Annual"), annual);
    EXPECT_EQ(StmtGrpCompany::Read("Annual")->GetGenerationLevel(), level);
    // One override set: the group is written with it.
    run_set_up_with({set_up_script, [](kvDialog& d) {
                         StmtGrpOptsDlg& sheet = sheet_of(d);
                         ASSERT_TRUE(sheet.SetActivePage(2));
                         // This single tick is the only difference made, so the checks that follow
                         // can show that the symbol, its override and the starting page were
                         // carried over unchanged.
                         tick(*sheet.Rounding(), Rounding::kIdTruncateOverride);
                         click_ok(d);
                     }});
    std::unique_ptr<StmtGrp> back = StmtGrpCompany::Read("Annual");
    EXPECT_EQ(back->GetTruncZerosOverride(), 1);
    EXPECT_EQ(back->GetCurrencySymbol(), "$");
    EXPECT_EQ(back->GetCurrencySymbolOverride(), 1);
    EXPECT_EQ(back->GetStartingPageNum(), 3);
    // Only a different level is required, so the test does not depend on how the level advances.
    EXPECT_NE(back->GetGenerationLevel(), level);
    EXPECT_TRUE(boxes.asked().empty());
}

} // namespace
