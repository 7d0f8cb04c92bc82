/*
 * Drives the three-page design options sheet through a real design window and checks what reaches
 * the design record. A test writes and opens a design, usually with prepared values, then hands a
 * script to the fixture, which opens the sheet and lets the script click, type and end it with OK
 * or Cancel. Afterwards the test compares the record, the modified flag and sometimes the page
 * width with what they were before. The window pointer is shared state of the fixture, so a design
 * has to be open before the sheet is run or the record is read. Pages other than the first are
 * activated by the script before their controls are used.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "editor/design_opts_dlg.h"
#include "editor/design_units.h"
#include "editor_fixture.h"
#include "model/io_stmt_des.h"
#include "model/option_enums.h"
#include "platform/core/message_box.h"
#include "platform/print/font_chooser.h"
#include "platform/print/xpf_font.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/qt_text.h"
#include "tests/support/modal_run.h"

namespace {

using General = DesGeneralDlg;
using Amount = DesAmountDlg;
using Rounding = DesRoundDlg;
using testsupport::DesignBuilder;
using testsupport::ModalRun;
using Script = ModalRun::Script;

// The cast is unchecked, so it holds only for the dialog that RunOptions hands to its script, the
// sheet opened by DesignOptions().
DesignOptsDlg& sheet_of(kvDialog& d) {
    return static_cast<DesignOptsDlg&>(d);
}

// Clicks a button as a user does, on its box or caption.
void click(kvDialog& page, int id) {
    QWidget* button = page.GetDlgItem(id);
    // A fatal assertion returns only from this helper. The calling script goes on, so a missing
    // button shows up as this failure plus whatever the later checks report.
    ASSERT_NE(button, nullptr) << id;
    // The point lies 6 pixels from the left edge at half height, which falls on the box or
    // caption. The centre of a wide button can lie beyond a short caption, where Qt's radio
    // buttons and check boxes ignore the click.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Calls the handler directly rather than clicking a button. The sheet may still be running
// afterwards, because OK is refused when a page holds a bad value.
void click_ok(kvDialog& sheet) {
    sheet.OnOK();
}

// The checked buttons among `ids`.
std::vector<int> checked(const kvDialog& page, const std::vector<int>& ids) {
    // The result keeps the order of `ids` and holds each button found on. Comparing it with a
    // one-element list therefore proves both that the expected button is on and that its
    // neighbours are off.
    std::vector<int> on;
    for (const int id : ids) {
        if (page.IsDlgButtonChecked(id) != 0) {
            on.push_back(id);
        }
    }
    return on;
}

std::string text_of(const kvDialog& page, int id) {
    return page.GetDlgItemText(id);
}

class DesignOptionsTest : public editortest::EditorTest {
protected:
    // The hook is set through a free function and would outlive the test that installed it, so it
    // is replaced by an empty one after each test, whether or not it was used.
    ~DesignOptionsTest() override { platform::print::set_font_chooser_hook({}); }

    // Writes a design of a few lines whose record `setUp` prepares, and opens it.
    DesignWindow* OpenDesign(const std::function<void(IOStmtDes&)>& setUp = {}) {
        DesignBuilder design;
        design.Column({{"CD", 3000, 1200}}).Amount().Blank();
        if (setUp) {
            // Runs after the lines are added but before the design is written, so prepared values
            // also pass through the file before the sheet sees them.
            setUp(design.Design());
        }
        // Overwrites the previous pointer. Tests that open several designs close the current one
        // first, since no other reference to it is kept here.
        m_window = WriteAndShow(design, "Options", 700, 400);
        return m_window;
    }
    // Runs Design > Design Options through `script`.
    void RunOptions(const Script& script) {
        // The script has to be registered before DesignOptions() is called, because that call does
        // not come back until the modal sheet has ended.
        ModalRun run(script);
        m_window->DesignOptions();
        // Guards the checks inside the script: if no sheet appeared, they would be skipped
        // silently and the test would pass without having tested anything.
        EXPECT_EQ(run.runs(), 1);
    }
    // Needs a successful OpenDesign first, as neither pointer is checked. The reference is to the
    // window's live record, so a test that wants the state before a run must copy it.
    IOStmtDes& Record() const { return *m_window->GetStmtDes(); }

    DesignWindow* m_window = nullptr;
};

// A record with a value off the defaults on every page.
void odd_values(IOStmtDes& d) {
    // A page that failed to load one of these values, or wrote a default over it, would change the
    // record. With default values such a mistake would go unnoticed.
    d.SetStmtDesDesc("Balance sheet");
    d.SetStartingPageNum(12);
    d.SetDateFormat(kDateShortMonth);
    d.SetColumnDateFormat(kColDateMonthYear);
    d.SetPrintHeaderOn1stPg(0);
    d.SetRepeatColHdgs(0);
    d.SetCurrencySymbol("CR");
    d.SetPercentSymbol("pc");
    d.SetRatioDecPlaces(4);
    d.SetCurrencySymbolPos(kCurrencySymbolFixed);
    d.SetZeroPrintString("nil");
    d.SetAbnormalSignMask("<#>");
    d.SetPrintThousandsSeparator(0);
    d.SetRoundToNearestOpt(kRoundToHundred);
    d.SetRoundingMethodOpt(kAddThenRound);
    d.SetTruncZerosAfterRound(1);
}

TEST_F(DesignOptionsTest, OkWithNothingChangedLeavesTheDesignUnmodifiedWhetherOrNotThePagesWereOpened) {
    // The two passes take different paths: first only General is shown before OK, then the Amount
    // and Rounding pages are opened too, so that their controls are filled and read back.
    for (const bool openPages : {false, true}) {
        SCOPED_TRACE(openPages ? "every page opened" : "General only");
        ASSERT_NE(OpenDesign(odd_values), nullptr);
        // A copy, taken before the sheet runs, so that it cannot follow changes made to the record
        // by OK.
        const StmtOpts before = Record().GetOptions();
        const int width = m_window->GetPageWidth();
        RunOptions([&](kvDialog& d) {
            DesignOptsDlg& sheet = sheet_of(d);
            EXPECT_EQ(sheet.GetWindowText(), "Design Options");
            EXPECT_EQ(sheet.GetHelpId(), 1320);
            ASSERT_EQ(sheet.GetPageCount(), 3);
            EXPECT_EQ(sheet.GetActivePage(), sheet.General());
            EXPECT_EQ(sheet.General()->GetTemplateId(), 1170U);
            EXPECT_EQ(sheet.Amount()->GetTemplateId(), 1180U);
            EXPECT_EQ(sheet.Rounding()->GetTemplateId(), 1190U);
            EXPECT_EQ(text_of(*sheet.General(), General::kIdDescription), "Balance sheet");
            EXPECT_EQ(text_of(*sheet.General(), General::kIdStartPage), "12");
            if (openPages) {
                ASSERT_TRUE(sheet.SetActivePage(1));
                EXPECT_EQ(text_of(*sheet.Amount(), Amount::kIdMask), "<#>");
                EXPECT_EQ(text_of(*sheet.Amount(), Amount::kIdRatioPlaces), "4");
                ASSERT_TRUE(sheet.SetActivePage(2));
            }
            click_ok(d);
            // An accepted OK ends the sheet within the call itself. The test for refused values
            // relies on the opposite result.
            EXPECT_FALSE(sheet.IsRunning());
        });
        EXPECT_FALSE(m_window->IsModified());
        EXPECT_EQ(Record().GetOptions(), before);
        EXPECT_EQ(Record().GetStmtDesDesc(), "Balance sheet");
        EXPECT_EQ(Record().GetStartingPageNum(), 12);
        EXPECT_EQ(Record().GetColumnDateFormat(), kColDateMonthYear);
        EXPECT_EQ(m_window->GetPageWidth(), width);
        // Both passes write a design under the same name, so the first window is closed before the
        // second is opened.
        Close(m_window);
    }
}

// Each stored value shows as its radio button; the one the user picks is stored. A stored value
// outside its list shows: a level "No rounding", written back as 0 at OK; a method no button, kept.
TEST_F(DesignOptionsTest, RadioMappingsShowAndStoreTheirValues) {
    const std::vector<int> position{Amount::kIdFixed, Amount::kIdFloating};
    // The list follows the stored numbers: position 0 is level 0 and position 4 is level 4, the
    // nearest 1000.
    const std::vector<int> levels{Rounding::kIdNoRounding, Rounding::kIdNearest1, Rounding::kIdNearest10,
                                  Rounding::kIdNearest100, Rounding::kIdNearest1000};
    // Unlike the levels, these positions are not the stored numbers. Each line is stored as 1, add
    // then round as 2, and round and carry as 0, so an index must not be used as the value.
    const std::vector<int> methods{Rounding::kIdEachLine, Rounding::kIdAddThenRound,
                                   Rounding::kIdRoundAndCarry};
    struct Case {
        const char* what;
        std::function<void(IOStmtDes&)> store;
        int page;
        // Points at one of the three lists above, which live in the test body and so outlast the
        // table.
        const std::vector<int>* buttons;
        int shown; // the id checked, 0 for none
        int pick;  // the id the user clicks, 0 for none
        std::function<int(const IOStmtDes&)> stored;
        int expected;
        bool modified;
    };
    auto lvl = [](int v) {
        // The cast lets a case store numbers that have no button, such as level 9 or method 7, as
        // a design file might hold them.
        return [v](IOStmtDes& d) { d.SetRoundToNearestOpt(static_cast<RoundToNearestOpts>(v)); };
    };
    auto mth = [](int v) {
        return [v](IOStmtDes& d) { d.SetRoundingMethodOpt(static_cast<RoundingMethodOpts>(v)); };
    };
    auto pos = [](int v) {
        return [v](IOStmtDes& d) { d.SetCurrencySymbolPos(static_cast<CurrencySymbolPosOpts>(v)); };
    };
    // Casting to int gives the three getters one signature, so a single table can hold levels,
    // methods and positions.
    auto storedLvl = [](const IOStmtDes& d) { return static_cast<int>(d.GetRoundToNearestOpt()); };
    auto storedMth = [](const IOStmtDes& d) { return static_cast<int>(d.GetRoundingMethodOpt()); };
    auto storedPos = [](const IOStmtDes& d) { return static_cast<int>(d.GetCurrencySymbolPos()); };
    // For "method 1" the record holds 1, the sheet shows "each line", the click picks "add then
    // round", and OK stores 2 and marks the design modified. "level 9" is modified without any
    // click, because the page shows "No rounding" and OK writes 0 over the 9. "method 7" has no
    // button on, so OK leaves both the 7 and the modified flag alone.
    const std::vector<Case> cases{
        {"method 0", mth(0), 2, &methods, Rounding::kIdRoundAndCarry, Rounding::kIdEachLine, storedMth, 1,
         true},
        {"method 1", mth(1), 2, &methods, Rounding::kIdEachLine, Rounding::kIdAddThenRound, storedMth, 2,
         true},
        {"method 2", mth(2), 2, &methods, Rounding::kIdAddThenRound, Rounding::kIdRoundAndCarry, storedMth, 0,
         true},
        {"method 7", mth(7), 2, &methods, 0, 0, storedMth, 7, false},
        {"method 7 picked", mth(7), 2, &methods, 0, Rounding::kIdAddThenRound, storedMth, 2, true},
        {"level 0", lvl(0), 2, &levels, Rounding::kIdNoRounding, Rounding::kIdNearest1000, storedLvl, 4,
         true},
        {"level 2", lvl(2), 2, &levels, Rounding::kIdNearest10, Rounding::kIdNearest1, storedLvl, 1, true},
        {"level 4", lvl(4), 2, &levels, Rounding::kIdNearest1000, Rounding::kIdNoRounding, storedLvl, 0,
         true},
        {"level 9", lvl(9), 2, &levels, Rounding::kIdNoRounding, 0, storedLvl, 0, true},
        {"position 0", pos(0), 1, &position, Amount::kIdFixed, Amount::kIdFloating, storedPos, 1, true},
        {"position 1", pos(1), 1, &position, Amount::kIdFloating, Amount::kIdFixed, storedPos, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(OpenDesign(c.store), nullptr);
        RunOptions([&](kvDialog& d) {
            DesignOptsDlg& sheet = sheet_of(d);
            // The page has to be active before its buttons are read or clicked, and
            // GetActivePage() below then returns it.
            ASSERT_TRUE(sheet.SetActivePage(c.page));
            kvDialog& page = *sheet.GetActivePage();
            // The whole group is compared, so a second button left on fails the case just as a
            // wrong one does. For 0 the expected list is empty.
            EXPECT_EQ(checked(page, *c.buttons),
                      c.shown == 0 ? std::vector<int>{} : std::vector<int>{c.shown});
            if (c.pick != 0) {
                click(page, c.pick);
            }
            click_ok(d);
        });
        EXPECT_EQ(c.stored(Record()), c.expected);
        EXPECT_EQ(m_window->IsModified(), c.modified);
        Close(m_window);
    }
}

TEST_F(DesignOptionsTest, DateFormatCombosListTheSamplesAndAFormatOutsideTheListIsKept) {
    ASSERT_NE(OpenDesign([](IOStmtDes& d) {
                  d.SetDateFormat(kDateNumeric);
                  d.SetColumnDateFormat(kColDatePeriod);
              }),
              nullptr);
    RunOptions([&](kvDialog& d) {
        kvDialog& general = *sheet_of(d).General();
        auto* text = general.GetDlgItemAs<kvComboBox>(General::kIdTextDateFormat);
        auto* col = general.GetDlgItemAs<kvComboBox>(General::kIdColDateFormat);
        ASSERT_EQ(text->GetCount(), 6);
        ASSERT_EQ(col->GetCount(), 10);
        // Entry i must be the sample for format number i. The checks below compare the selected
        // index directly with the stored enum value, which works only while the two run in step.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(text->GetLBText(i), translate_text_date_format_opt(static_cast<DateFormatOpts>(i)));
        }
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(col->GetLBText(i), translate_col_date_format_opt(static_cast<ColDateFormatOpts>(i)));
        }
        EXPECT_EQ(text->GetLBText(0), "December 31, 1999");
        EXPECT_EQ(text->GetCurSel(), kDateNumeric);
        EXPECT_EQ(col->GetCurSel(), kColDatePeriod);
        // Both new selections differ from the stored ones, so each combo box has something to
        // write at OK.
        text->setCurrentIndex(kDateMonthNameUpper);
        col->setCurrentIndex(kColDateShortMonth);
        click_ok(d);
    });
    EXPECT_EQ(Record().GetDateFormatA(), kDateMonthNameUpper);
    EXPECT_EQ(Record().GetColumnDateFormat(), kColDateShortMonth);
    EXPECT_TRUE(m_window->IsModified());
    // The second half opens a fresh design under the same name, with an unmodified flag to start
    // from.
    Close(m_window);

    // Stored formats the lists do not hold: no selection, and OK keeps them.
    ASSERT_NE(OpenDesign([](IOStmtDes& d) {
                  // The text list has entries 0 to 5 and the column list 0 to 9, so 7 and 12 both
                  // lie past the end.
                  d.SetDateFormat(static_cast<DateFormatOpts>(7));
                  d.SetColumnDateFormat(static_cast<ColDateFormatOpts>(12));
              }),
              nullptr);
    RunOptions([&](kvDialog& d) {
        kvDialog& general = *sheet_of(d).General();
        // CB_ERR means that nothing is selected. Writing it back as an index would damage the
        // record, so the checks after OK expect the old 7 and 12 and an unmodified design.
        EXPECT_EQ(general.GetDlgItemAs<kvComboBox>(General::kIdTextDateFormat)->GetCurSel(), CB_ERR);
        EXPECT_EQ(general.GetDlgItemAs<kvComboBox>(General::kIdColDateFormat)->GetCurSel(), CB_ERR);
        click_ok(d);
    });
    EXPECT_EQ(Record().GetDateFormatA(), 7);
    EXPECT_EQ(Record().GetColumnDateFormat(), 12);
    EXPECT_FALSE(m_window->IsModified());
}

TEST_F(DesignOptionsTest, RefusedValuesKeepTheSheetOpenOnTheirPage) {
    struct Case {
        int page;
        int id;
        const char* typed;
        const char* message;
    };
    // The decimals fail because the text is not a number, whether it is a letter or empty. The
    // start page fails on range: 1000 is one above the top of 0 to 999 and -1 is one below the
    // bottom, hence the different message.
    const std::vector<Case> cases{
        {1, Amount::kIdPercentPlaces, "x", "Enter an integer."},
        {1, Amount::kIdUnitsPlaces, "", "Enter an integer."},
        {0, General::kIdStartPage, "1000", "Enter an integer between 0 and 999."},
        {0, General::kIdStartPage, "-1", "Enter an integer between 0 and 999."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NE(OpenDesign(odd_values), nullptr);
        const StmtOpts before = Record().GetOptions();
        // Supplies the reply to the message box that the refused OK brings up.
        m_boxes.answer(IDOK);
        // The list of boxes asked grows over the loop, so each case counts from its own starting
        // size.
        const std::size_t asked = m_boxes.asked().size();
        RunOptions([&](kvDialog& d) {
            DesignOptsDlg& sheet = sheet_of(d);
            // A change on the other page that Cancel must throw away.
            ASSERT_TRUE(sheet.SetActivePage(1 - c.page));
            // Picks the field to change on the page that is not under test: the currency symbol
            // when General holds the bad value, otherwise the description. The casts give both ids
            // the common type the conditional needs.
            sheet.GetActivePage()->SetDlgItemText(c.page == 0 ? static_cast<int>(Amount::kIdCurrency)
                                                              : static_cast<int>(General::kIdDescription),
                                                  "EUR");
            ASSERT_TRUE(sheet.SetActivePage(c.page));
            kvDialog& page = *sheet.GetActivePage();
            // Sets the text directly instead of typing it, so the value meets the check made at OK
            // rather than a filter on the keys.
            page.SetDlgItemText(c.id, c.typed);
            click_ok(d);
            // A refused OK must leave the sheet neither ended nor about to end, with the page at
            // fault still in front.
            EXPECT_TRUE(sheet.IsRunning());
            EXPECT_FALSE(sheet.IsEnding());
            EXPECT_EQ(sheet.GetActiveIndex(), c.page);
            // The sheet is still running after the refusal, so the script has to end it for the
            // modal call to return.
            sheet.OnCancel();
        });
        // Fatal, so that the message compared next is known to come from this case and not from an
        // earlier one.
        ASSERT_EQ(m_boxes.asked().size(), asked + 1);
        EXPECT_EQ(m_boxes.lastText(), c.message);
        // Covers both the refused value and the valid "EUR" on the other page: neither may have
        // reached the record, even though OK was attempted.
        EXPECT_EQ(Record().GetOptions(), before);
        EXPECT_EQ(Record().GetStmtDesDesc(), "Balance sheet");
        EXPECT_EQ(Record().GetStartingPageNum(), 12);
        EXPECT_FALSE(m_window->IsModified());
        Close(m_window);
    }
}

// What each edit of the Amount page lets in, typed key by key: the symbols refuse digits, "+" and
// "-" with a beep, the zero text the digits 1 to 9; the decimals take one character, so no number
// above 9 can be typed; the limits drop what is typed beyond them without a beep.
TEST_F(DesignOptionsTest, AmountEditsFilterWhatIsTypedAndKeepTheirLimits) {
    struct Case {
        int id;
        const char* typed;
        const char* kept;
        int beeps;
        int limit;
    };
    // For the currency, "1", "+", "-" and "9" are refused with four beeps, "$", "E" and "U" fill
    // the three places, and "R" is dropped in silence. For the zero text, "1" and "9" beep,
    // "0-.0-" fills the five places, and the last "-" is dropped. The units decimals accept "x"
    // while typing, since a non-number is caught only at OK.
    const std::vector<Case> cases{
        {Amount::kIdCurrency, "1$+-EU9R", "$EU", 4, 3}, {Amount::kIdPercent, "%%%%", "%%%", 0, 3},
        {Amount::kIdRatio, "x-2", "x", 2, 3},           {Amount::kIdPercentPlaces, "12", "1", 0, 1},
        {Amount::kIdRatioPlaces, "9", "9", 0, 1},       {Amount::kIdUnitsPlaces, "x", "x", 0, 1},
        {Amount::kIdZero, "0-19.0--", "0-.0-", 2, 5},
    };
    ASSERT_NE(OpenDesign(), nullptr);
    RunOptions([&](kvDialog& d) {
        DesignOptsDlg& sheet = sheet_of(d);
        ASSERT_TRUE(sheet.SetActivePage(1));
        kvDialog& page = *sheet.Amount();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            auto* edit = page.GetDlgItemAs<QLineEdit>(c.id);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->maxLength(), c.limit);
            // The page filled the edit from the record, and that text would use up part of the
            // limit.
            edit->clear();
            // The beep count is cumulative, so each case measures the difference from here.
            const int beeps = platform::beepCount();
            // Sends separate key events, which the filter needs in order to judge each character.
            // Setting the text in one go would not test that.
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            EXPECT_EQ(platform::fromQt(edit->text()), c.kept);
            EXPECT_EQ(platform::beepCount() - beeps, c.beeps);
        }
        EXPECT_EQ(page.GetDlgItemAs<QLineEdit>(Amount::kIdMask)->maxLength(), 7);
        // Ended with Cancel because the units decimals now hold "x", and OK refuses a decimals
        // edit without an integer.
        sheet.OnCancel();
    });
}

// The abnormal-sign mask edit of the sheet after a change: (text before, selection, change, text
// after). It never stays without its "#" and removes what it does not take without a beep.
TEST_F(DesignOptionsTest, TheMaskEditKeepsItsHash) {
    enum Kind { kType, kPaste, kClear };
    struct Case {
        const char* before;
        int selStart;
        int selLength;
        Kind kind;
        const char* change;
        const char* after;
    };
    // Deleting all of "(#)" brings the hash back alone. Pasting "<abcde>" over the hash fills the
    // seven places, and the hash takes the last one instead of ">", giving "<abcde#". Pasting
    // "-x9." after the hash keeps "-x" and loses the digit and the point. Typing "5" changes
    // nothing, while the letter "A" is taken.
    const std::vector<Case> cases{
        {"(#)", 0, 3, kClear, "", "#"},    {"#", 0, 0, kType, "(", "(#"},
        {"(#", 2, 0, kType, ")", "(#)"},   {"(#)", 3, 0, kType, "5", "(#)"},
        {"(#)", 1, 1, kType, "A", "(A#)"}, {"#", 0, 1, kPaste, "<abcde>", "<abcde#"},
        {"(#)", 3, 0, kPaste, "1", "(#)"}, {"#", 1, 0, kPaste, "-x9.", "#-x"},
    };
    ASSERT_NE(OpenDesign(), nullptr);
    RunOptions([&](kvDialog& d) {
        DesignOptsDlg& sheet = sheet_of(d);
        ASSERT_TRUE(sheet.SetActivePage(1));
        auto* mask = sheet.Amount()->GetDlgItemAs<QLineEdit>(Amount::kIdMask);
        ASSERT_NE(mask, nullptr);
        const int beeps = platform::beepCount();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.before) + " / " + c.change);
            mask->setText(QString::fromLatin1(c.before));
            // The starting text must itself survive the edit's own correction, or the case would
            // begin from a different state than the table says.
            ASSERT_EQ(platform::fromQt(mask->text()), c.before);
            mask->setSelection(c.selStart, c.selLength);
            // A selection of length 0 stands for a cursor position. With "#" and position 0, the
            // typed "(" has to land before the hash to give "(#"; at the end, where setting the
            // text leaves the cursor, it would follow it.
            if (c.selLength == 0) {
                mask->setCursorPosition(c.selStart);
            }
            switch (c.kind) {
            case kType:
                QTest::keyClicks(mask, QString::fromLatin1(c.change));
                break;
            case kPaste:
                // Replaces the selection and inserts the whole string as one change, as a paste
                // does, without depending on the clipboard.
                mask->insert(QString::fromLatin1(c.change));
                break;
            case kClear:
                QTest::keyClick(mask, Qt::Key_Delete);
                break;
            }
            EXPECT_EQ(platform::fromQt(mask->text()), c.after);
        }
        // Checked once for the whole table, so a beep in any case fails here. This is where the
        // mask differs from the symbol edits, which beep at refused keys.
        EXPECT_EQ(platform::beepCount(), beeps);
        // What the edit holds is what OK stores.
        mask->setText(QStringLiteral("[#]"));
        click_ok(d);
    });
    EXPECT_EQ(Record().GetAbnormalSignMask(), "[#]");
}

TEST_F(DesignOptionsTest, OrientationLaysTheWindowOutAtOnce) {
    ASSERT_NE(OpenDesign(), nullptr);
    DesignView* view = m_window->GetView();
    ASSERT_NE(view, nullptr);
    const int portrait = m_window->GetPageWidth();
    // The page width is held in view pixels, so the constant is converted by the same view before
    // the comparison.
    EXPECT_EQ(portrait, view->ToPixels(kPortraitPageWidth));
    RunOptions([&](kvDialog& d) {
        DesignOptsDlg& sheet = sheet_of(d);
        EXPECT_EQ(checked(*sheet.General(), {General::kIdPortrait, General::kIdLandscape}),
                  std::vector<int>{General::kIdPortrait});
        click(*sheet.General(), General::kIdLandscape);
        // Nothing changes before OK.
        EXPECT_EQ(m_window->GetPageWidth(), portrait);
        click_ok(d);
    });
    // OK has to change the record and lay out the open window again, with no need to close and
    // reopen the design.
    EXPECT_TRUE(Record().IsLandscape());
    EXPECT_EQ(m_window->GetPageWidth(), view->ToPixels(kLandscapePageWidth));
    EXPECT_TRUE(m_window->IsModified());

    // The second run starts from the landscape record left by the first. It shows that the radio
    // buttons follow the record and that the change can be undone to exactly the first width.
    RunOptions([&](kvDialog& d) {
        DesignOptsDlg& sheet = sheet_of(d);
        EXPECT_EQ(checked(*sheet.General(), {General::kIdPortrait, General::kIdLandscape}),
                  std::vector<int>{General::kIdLandscape});
        click(*sheet.General(), General::kIdPortrait);
        click_ok(d);
    });
    EXPECT_FALSE(Record().IsLandscape());
    EXPECT_EQ(m_window->GetPageWidth(), portrait);
}

TEST_F(DesignOptionsTest, DefaultFontChangesTheDesignFontAtOnceAndCancelKeepsIt) {
    ASSERT_NE(OpenDesign(), nullptr);
    const short original = m_window->DesignFontNumber();
    const QFont serif(QStringLiteral("Liberation Serif"), 14, QFont::Bold, true);
    // Worked out beforehand in the same way a chosen font is turned into a font number, so the
    // results can be compared by number.
    const short expected = platform::print::font_for_qfont(serif, original);
    // If both numbers were equal, the checks below would pass even if the button did nothing.
    ASSERT_NE(expected, original);
    // Stands in for the font chooser and returns the prepared font at once. The font is captured
    // by value, so the hook does not depend on the test's local variable.
    platform::print::set_font_chooser_hook([serif](const QFont&) { return std::optional<QFont>(serif); });
    m_boxes.answer(IDNO); // keep the positions
    std::string shownBefore;
    std::string shownAfter;
    short fontWhileOpen = 0;
    RunOptions([&](kvDialog& d) {
        DesGeneralDlg& general = *sheet_of(d).General();
        shownBefore = text_of(general, General::kIdFontName);
        click(general, General::kIdDefaultFont);
        shownAfter = text_of(general, General::kIdFontName);
        // Read while the sheet is still open, to show that the font is applied by the button and
        // not by the way the sheet ends.
        fontWhileOpen = m_window->DesignFontNumber();
        // Cancel discards the edits on the pages but does not take back the font, which the window
        // already uses. The checks after the run expect the new number in both window and record,
        // and a modified design.
        sheet_of(d).OnCancel();
    });
    EXPECT_EQ(shownBefore, platform::font_pretty_name(*xpf_fs_construct(original)));
    EXPECT_EQ(shownAfter, platform::font_pretty_name(*xpf_fs_construct(expected)));
    // The whole name, though longer than 32 characters.
    EXPECT_EQ(shownAfter, "Liberation Serif, 14 pt, Bold Italic");
    EXPECT_EQ(fontWhileOpen, expected);
    EXPECT_EQ(m_window->DesignFontNumber(), expected);
    EXPECT_EQ(Record().m_defaultFont.GetFontNum(), expected);
    EXPECT_TRUE(m_window->IsModified());
}

// A page the user never opens keeps what the sheet read from the record: OK writes nothing for it.
TEST_F(DesignOptionsTest, APageNeverOpenedWritesNothing) {
    ASSERT_NE(OpenDesign(odd_values), nullptr);
    const StmtOpts before = Record().GetOptions();
    RunOptions([&](kvDialog& d) {
        DesignOptsDlg& sheet = sheet_of(d);
        sheet.General()->SetDlgItemText(General::kIdDescription, "Income statement");
        ASSERT_TRUE(sheet.SetActivePage(2));
        // The prepared record has this option on, so one click turns it off.
        click(*sheet.Rounding(), Rounding::kIdTruncate);
        click_ok(d);
        // Proves the premise of the test: the Amount page was not set up even by OK, so it had no
        // controls to read values from.
        EXPECT_FALSE(sheet.Amount()->IsSetUp());
    });
    EXPECT_TRUE(m_window->IsModified());
    EXPECT_EQ(Record().GetStmtDesDesc(), "Income statement");
    EXPECT_EQ(Record().GetTruncZerosAfterRound(), 0);
    // Starts from the old options and changes just the one that was clicked. Comparing the whole
    // set then catches any other option that OK might have altered, including those of the
    // unopened page.
    StmtOpts expected = before;
    expected.SetTruncZerosAfterRound(0);
    EXPECT_EQ(Record().GetOptions(), expected);
    EXPECT_EQ(Record().GetCurrencySymbol(), "CR");
    EXPECT_EQ(Record().GetAbnormalSignMask(), "<#>");
    EXPECT_EQ(Record().GetZeroPrintString(), "nil");
}

// Every option of the three pages changed, OK, saved and read back with the model's reader.
TEST_F(DesignOptionsTest, EveryOptionRoundTripsThroughTheDesignFile) {
    ASSERT_NE(OpenDesign(), nullptr);
    RunOptions([&](kvDialog& d) {
        DesignOptsDlg& sheet = sheet_of(d);
        kvDialog& general = *sheet.General();
        general.SetDlgItemText(General::kIdDescription, "Cash flow");
        general.GetDlgItemAs<kvComboBox>(General::kIdTextDateFormat)->setCurrentIndex(kDateNumericFullYear);
        general.GetDlgItemAs<kvComboBox>(General::kIdColDateFormat)->setCurrentIndex(kColDateMonthFullYear);
        click(general, General::kIdLandscape);
        // Each click flips a check box from its default. The first four start on and end as 0,
        // while shrink to fit starts off and ends as 1.
        for (const int id : {General::kIdHeaderOn1stPg, General::kIdFooterOn1stPg, General::kIdPageNumOn1stPg,
                             General::kIdRepeatHeadings, General::kIdShrinkToFit}) {
            click(general, id);
        }
        // The highest start page that OK accepts.
        general.SetDlgItemText(General::kIdStartPage, "999");

        ASSERT_TRUE(sheet.SetActivePage(1));
        kvDialog& amount = *sheet.Amount();
        const std::pair<int, const char*> texts[] = {
            {Amount::kIdCurrency, "EUR"},    {Amount::kIdPercent, "pct"},   {Amount::kIdRatio, "x"},
            {Amount::kIdPercentPlaces, "9"}, {Amount::kIdRatioPlaces, "0"}, {Amount::kIdUnitsPlaces, "3"},
            {Amount::kIdZero, "-0-"},        {Amount::kIdMask, "#CR"}};
        // Setting the text directly skips the key filters, so these values are chosen to respect
        // the limits anyway: at most three characters for a symbol, one for decimals and five for
        // the zero text.
        for (const auto& [id, text] : texts) {
            amount.SetDlgItemText(id, text);
        }
        click(amount, Amount::kIdFixed);
        // Commas are on by default, so the click turns the thousands separator off, stored as 0.
        click(amount, Amount::kIdCommas);

        ASSERT_TRUE(sheet.SetActivePage(2));
        click(*sheet.Rounding(), Rounding::kIdNearest1000);
        click(*sheet.Rounding(), Rounding::kIdEachLine);
        click(*sheet.Rounding(), Rounding::kIdTruncate);
        click_ok(d);
    });
    ASSERT_TRUE(m_window->IsModified());
    // Must return 0 before the file is read; otherwise the reader could be given the design as it
    // was first written by OpenDesign.
    ASSERT_EQ(m_window->WriteDesign("Options"), 0);
    short status = -1;
    // Builds a second record from the file, owned by the test. The checks below use it rather than
    // the window's record, so a value that was set in memory but not saved is caught.
    const std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("Options", false, &status);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(status, IOStmtDes::kDesOk);
    EXPECT_EQ(back->GetStmtDesDesc(), "Cash flow");
    EXPECT_EQ(back->GetDateFormatA(), kDateNumericFullYear);
    EXPECT_EQ(back->GetColumnDateFormat(), kColDateMonthFullYear);
    EXPECT_TRUE(back->IsLandscape());
    EXPECT_EQ(back->GetPrintHeaderOn1stPg(), 0);
    EXPECT_EQ(back->GetPrintFooterOn1stPg(), 0);
    EXPECT_EQ(back->GetPrintPageNumOn1stPg(), 0);
    EXPECT_EQ(back->GetRepeatColHdgs(), 0);
    EXPECT_EQ(back->GetShrinkToFit(), 1);
    EXPECT_EQ(back->GetStartingPageNum(), 999);
    EXPECT_EQ(back->GetCurrencySymbol(), "EUR");
    EXPECT_EQ(back->GetPercentSymbol(), "pct");
    EXPECT_EQ(back->GetRatioSymbol(), "x");
    EXPECT_EQ(back->GetPercentDecPlaces(), 9);
    EXPECT_EQ(back->GetRatioDecPlaces(), 0);
    EXPECT_EQ(back->GetUnitsDecPlaces(), 3);
    EXPECT_EQ(back->GetZeroPrintString(), "-0-");
    EXPECT_EQ(back->GetAbnormalSignMask(), "#CR");
    EXPECT_EQ(back->GetCurrencySymbolPos(), kCurrencySymbolFixed);
    EXPECT_EQ(back->GetPrintThousandsSeparator(), 0);
    EXPECT_EQ(back->GetRoundToNearestOpt(), kRoundToThousand);
    EXPECT_EQ(back->GetRoundingMethodOpt(), kRoundEachLine);
    EXPECT_EQ(back->GetTruncZerosAfterRound(), 1);
}

} // namespace
