/*
 * Checks the rules a dialog applies to one cell at a time, by calling its validation and
 * conversion methods directly on small ledgers. A table of cases runs through check(), which sets
 * the mode and the Partner statement box, calls the method for the case's cell and hands back the
 * text of the box shown. The other tests cover what the table cannot show: whether a partner
 * lookup took place, how cell texts become a record and come back, what is taken from the group,
 * and where the focus is when a box opens. The counters of gl_watch() outlive a single call, so
 * they are cleared before each measured step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QTest>

#include "app/prefixes_dlg.h"
#include "gl/account_keys.h"
#include "model/prefix_grp.h"
#include "platform/grid/zere_grid_wnd.h"
#include "tests/app/prefix_fixture.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"

namespace {

using prefixdlgtest::gl_watch;
using prefixdlgtest::LedgerSpec;
using prefixdlgtest::PrefixDlgLedger;

// The same text is expected from all four cells, so a change of its wording in the dialog must
// reach the Partner, A, B and C checks alike.
const char* const kOneEach = "\"one each\" may not be used with single statement consolidation.";

// Chooses the Validate method that check() calls; it is not a column position of the grid.
enum class Cell { Partner, A, B, C };

// One call of a check with its expected answer. Cells that the chosen method does not take stay
// "". The partner also matters to prefix A, because a keyword there is accepted or refused
// depending on it.
struct RuleCase {
    // Picks the ledger as well: a case runs only against the ledger with this number of levels,
    // since prefix 01-10 is complete with two levels and lacks its C with three.
    int levels;
    bool single;
    bool box; // Partner statement
    Cell cell;
    const char* partner;
    const char* a;
    const char* b;
    const char* c;
    const char* message; // "" when accepted
};

// Runs one cell's check and answers the text of the box it showed ("" for none); fails the test
// when more than one box is shown.
std::string check(PrefixesDlg& dialog, const RuleCase& rc) {
    // Local to the call, so the boxes counted and the last text belong to this case alone.
    testsupport::ScriptedMessageBox boxes;
    // No answers are queued here, because whether a box appears is the very thing being found out.
    boxes.allowUnscripted();
    // Both settings are made anew for each case. The dialog is shared by all cases of a ledger,
    // and a mode left over from the case before would change the answer: "one each" under A 01 is
    // accepted in Separate and refused in Single.
    dialog.SetStatementMode(rc.single ? PrefixesDlg::kSingle : PrefixesDlg::kSeparate);
    dialog.SetPartnerStatement(rc.box);
    bool refused = false;
    // Each method takes the values of the levels above its own as well, because a B or C prefix
    // exists only under its parents.
    switch (rc.cell) {
    case Cell::Partner:
        refused = dialog.ValidatePartner(rc.partner, rc.a, rc.b, rc.c);
        break;
    case Cell::A:
        // The prefix comes first and the partner second, the reverse of the order in RuleCase;
        // both are plain texts, so the compiler would not notice a swap.
        refused = dialog.ValidatePrefixA(rc.a, rc.partner);
        break;
    case Cell::B:
        refused = dialog.ValidatePrefixB(rc.a, rc.b);
        break;
    case Cell::C:
        refused = dialog.ValidatePrefixC(rc.a, rc.b, rc.c);
        break;
    }
    // Ties the return value to what the user sees: true must come with exactly one box, false with
    // none. Comparing the text alone would miss a refusal without a box.
    EXPECT_EQ(boxes.asked().size(), refused ? 1U : 0U) << "one box for a refusal, none otherwise";
    for (const auto& box : boxes.asked()) {
        EXPECT_EQ(box.style, MB_OK | MB_ICONINFORMATION);
    }
    // Stays "" when no box was shown, which is how an accepted case is written in the table.
    return boxes.lastText();
}

// Two levels: A 01 with B 10 and 20, A 02 with B 10, A 03 without B. Partners 5 and 7 share in the
// company, which is its one fiscal entity; partner 9 shares in none.
LedgerSpec two_levels() {
    LedgerSpec spec;
    spec.levels = 2;
    // Two characters per level: "0120" is A 01 with B 20.
    spec.prefixes = {"0110", "0120", "0210"};
    spec.more = [](testsupport::LedgerBuilder& b) {
        // A prefix that exists at level A with nothing below it. It leads to "No Department found
        // for Division 03", a different answer from the one for a B that is missing among others.
        b.Prefix("03", "", "", "Desc 03");
        b.Partner(5, "Five").Partner(7, "Seven").Partner(9, "Nine");
        // Partner 9 gets no share on purpose. The GL knows it but the entity does not, so it draws
        // "not found for fiscal entity", while partner 4, unknown to the GL, draws "Please enter a
        // valid partner".
        b.Share("", 1, 5, 50000000).Share("", 2, 7, 50000000);
    };
    return spec;
}

// Three levels: 01/10 with C 20 and 21, 01/20 with C 30, 02/10 with C 40, 02/50 without C.
LedgerSpec three_levels() {
    LedgerSpec spec;
    spec.levels = 3;
    spec.prefixes = {"011020", "011021", "012030", "021040"};
    spec.more = [](testsupport::LedgerBuilder& b) {
        // B 50 exists under 02 without any C, so the C checks can tell an empty level from a wrong
        // value.
        b.Prefix("02", "50", "", "Desc 0250");
        b.Partner(5, "Five");
        b.Share("", 1, 5, 100000000);
    };
    return spec;
}

// The table is built on the first call and shared after that. The order of its rows carries no
// meaning, because check() sets everything a row depends on.
const std::vector<RuleCase>& rule_cases() {
    // Neighbouring rows often differ in one field, which shows the rule. A "one each" with partner
    // 5 and the box checked passes in Separate; with single set it draws kOneEach. "ONE EACH",
    // "Consol" and "N/A" show that the case of a keyword does not matter. An empty A or B above
    // the checked cell is accepted, as with A "" and B "10": the check of B does not report the
    // missing A.
    static const std::vector<RuleCase> cases = {
        // Prefix A.
        {2, false, false, Cell::A, "", "", "", "", "Please enter a value for Division."},
        {2, false, false, Cell::A, "", "01", "", "", ""},
        {2, false, false, Cell::A, "", "09", "", "",
         "Division 09 not found.  Please enter a valid Division."},
        {2, false, false, Cell::A, "", "consol", "", "", "Please enter a valid Division."},
        {2, false, false, Cell::A, "5", "consol", "", "", "Please enter a valid Division."}, // box clear
        {2, false, true, Cell::A, "n/a", "consol", "", "", "Division must be specified when Partner is n/a."},
        {2, true, true, Cell::A, "consol", "ONE EACH", "", "",
         "Division must be specified when Partner is consol."},
        {2, false, true, Cell::A, "5", "consol", "", "", ""},
        {2, true, true, Cell::A, "5", "consol", "", "", ""},
        {2, true, true, Cell::A, "5", "one each", "", "", kOneEach},
        {2, false, true, Cell::A, "5", "one each", "", "", ""},
        // Prefix B, two levels.
        {2, false, false, Cell::B, "", "01", "", "", "Please enter a value for Department."},
        {2, false, false, Cell::B, "", "consol", "one each", "",
         "Department must be \"consol\" when Division is \"consol\"."},
        {2, false, false, Cell::B, "", "one each", "consol", "", ""},
        {2, false, false, Cell::B, "", "consol", "10", "",
         "Department must be \"consol\" when Division is \"consol\"."},
        {2, false, false, Cell::B, "", "one each", "10", "",
         "Department must be \"consol\" or \"one each\" when Division is \"one each\"."},
        {2, false, false, Cell::B, "", "01", "10", "", ""},
        {2, false, false, Cell::B, "", "01", "30", "",
         "Department 30 not found for Division 01.  Please enter a valid Department."},
        {2, false, false, Cell::B, "", "", "10", "", ""},
        {2, false, false, Cell::B, "", "01", "Consol", "", ""},
        {2, false, false, Cell::B, "", "03", "consol", "", "No Department found for Division 03"},
        {2, true, false, Cell::B, "", "01", "one each", "", kOneEach},
        {2, false, false, Cell::B, "", "01", "one each", "", ""},
        // The last reason that holds is the one shown.
        {2, true, false, Cell::B, "", "03", "one each", "", "No Department found for Division 03"},
        // Prefix C, three levels.
        {3, false, false, Cell::C, "", "01", "10", "", "Please enter a value for Location."},
        {3, false, false, Cell::C, "", "01", "one each", "20",
         "Location must be \"consol\" or \"one each\" when Department is \"one each\"."},
        {3, false, false, Cell::C, "", "01", "consol", "20",
         "Location must be \"consol\" when Department is \"consol\"."},
        {3, false, false, Cell::C, "", "01", "consol", "one each",
         "Location must be \"consol\" when Department is \"consol\"."},
        {3, false, false, Cell::C, "", "01", "consol", "consol", ""},
        {3, false, false, Cell::C, "", "01", "10", "20", ""},
        {3, false, false, Cell::C, "", "01", "10", "30",
         "Location 30 not found for Division 01 Department 10.  Please enter a valid Location."},
        {3, false, false, Cell::C, "", "", "10", "20", ""},
        {3, false, false, Cell::C, "", "01", "", "20", ""},
        {3, false, false, Cell::C, "", "02", "50", "consol",
         "No Location found for Division 02 Department 50"},
        {3, false, false, Cell::C, "", "02", "10", "one each", ""},
        {3, true, false, Cell::C, "", "01", "10", "one each", kOneEach},
        // Partner.
        {2, false, true, Cell::Partner, "", "01", "10", "", "Please enter a Partner."},
        {2, true, true, Cell::Partner, "one each", "01", "10", "", kOneEach},
        {2, false, true, Cell::Partner, "one each", "01", "10", "", ""},
        {2, true, true, Cell::Partner, "CONSOL", "01", "10", "", ""},
        {2, true, true, Cell::Partner, "N/A", "01", "10", "", ""},
        {2, false, true, Cell::Partner, "5", "01", "10", "", ""},
        {2, false, true, Cell::Partner, "0007", "01", "10", "", ""},
        {2, false, true, Cell::Partner, "4", "01", "10", "",
         "Partner 4 not found.  Please enter a valid partner."},
        {2, false, true, Cell::Partner, "9", "01", "10", "", "Partner 9 not found for fiscal entity."},
        {2, false, true, Cell::Partner, "5a", "01", "10", "",
         "Partner 5a not found.  Please enter a valid partner."},
        {2, false, true, Cell::Partner, " 5", "01", "10", "",
         "Partner  5 not found.  Please enter a valid partner."},
        // 2^32 + 5 is no partner 5, and twenty digits read no number at all.
        {2, false, true, Cell::Partner, "4294967301", "01", "10", "",
         "Partner 4294967301 not found.  Please enter a valid partner."},
        {2, false, true, Cell::Partner, "99999999999999999999", "01", "10", "",
         "Partner 99999999999999999999 not found.  Please enter a valid partner."},
    };
    return cases;
}

class PrefixRules : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is made, and a PrefixesDlg is a
    // widget even when it is not shown.
    void SetUp() override { testsupport::ensureApplication(); }
};

TEST_F(PrefixRules, RuleMatrix) {
    for (int levels : {2, 3}) {
        // Declared before the dialog, so it is destroyed after it; the dialog looks prefixes up
        // through the Glm() it was given.
        PrefixDlgLedger ledger(levels == 2 ? two_levels() : three_levels());
        // No group is needed, as check() sets the mode and the box that a group would otherwise
        // supply.
        PrefixesDlg dialog(nullptr, 1290, nullptr, ledger.Glm());
        for (const RuleCase& rc : rule_cases()) {
            if (rc.levels != levels) {
                continue;
            }
            // A mismatch does not end the loop, so one run reports every failing row. The streamed
            // fields identify the row, since the table has no names.
            EXPECT_EQ(check(dialog, rc), rc.message)
                << "levels " << levels << (rc.single ? " Single" : " Separate") << (rc.box ? " box" : "")
                << " cell " << static_cast<int>(rc.cell) << " partner '" << rc.partner << "' A '" << rc.a
                << "' B '" << rc.b << "' C '" << rc.c << "'";
        }
    }
}

// A partner text that is not digits alone, or a number beyond 32 bits, is refused before any
// partner cursor is made; a number is looked up.
TEST_F(PrefixRules, PartnerTextsThatAreNoNumberAreNotLookedUp) {
    PrefixDlgLedger ledger(two_levels());
    PrefixesDlg dialog(nullptr, 1290, nullptr, ledger.Glm());
    dialog.SetPartnerStatement(true);
    testsupport::ScriptedMessageBox boxes;
    boxes.allowUnscripted();
    // 4294967301 would become the existing partner 5 if it were cut to 32 bits. 2147483648 is one
    // above the largest signed 32-bit number, and so the smallest value that must be refused
    // unread.
    for (const char* text : {"5a", "x", "-5", "+5", "5 ", "4294967301", "2147483648"}) {
        // Drops the count of the text before, so that 0 speaks for this text only.
        gl_watch().Clear();
        EXPECT_TRUE(dialog.ValidatePartner(text, "01", "10", "")) << text;
        EXPECT_EQ(gl_watch().partnerCursors, 0) << text;
    }
    gl_watch().Clear();
    // The largest number that still fits. It is refused too, as no such partner exists, so the
    // return value cannot tell the two paths apart; the single cursor shows that this one was
    // looked up.
    EXPECT_TRUE(dialog.ValidatePartner("2147483647", "01", "10", ""));
    EXPECT_EQ(gl_watch().partnerCursors, 1);
}

TEST_F(PrefixRules, HasPrefixesBelowAValue) {
    PrefixDlgLedger ledger(three_levels());
    PrefixesDlg dialog(nullptr, 1290, nullptr, ledger.Glm());
    EXPECT_TRUE(dialog.HasPrefixesB("01"));
    EXPECT_TRUE(dialog.HasPrefixesB("02"));
    EXPECT_FALSE(dialog.HasPrefixesB("09"));
    EXPECT_TRUE(dialog.HasPrefixesC("01", "20"));
    EXPECT_TRUE(dialog.HasPrefixesC("02", "10"));
    // 02-50 is in the ledger but has no C below it, whereas in the next line B 50 does not exist
    // under 01 at all. Both answer false.
    EXPECT_FALSE(dialog.HasPrefixesC("02", "50"));
    EXPECT_FALSE(dialog.HasPrefixesC("01", "50"));
}

// Cells to a record and back: keywords without regard to case, B and C only as far as the levels
// go, the partner only with the box checked.
TEST_F(PrefixRules, CellsToRecordAndBack) {
    // With two levels the C text must be dropped: "99" and "consol" both end as option 0 with an
    // empty value.
    PrefixDlgLedger ledger(two_levels());
    PrefixesDlg dialog(nullptr, 1290, nullptr, ledger.Glm());
    dialog.SetPartnerStatement(true);
    // The record and the texts made from it are given separately because the way back need not
    // restore the input: "007" becomes number 7 and returns as "7", "Consol" returns in lower
    // case, and "99999999999" does not fit and is stored as 0.
    struct Case {
        const char* a;
        const char* b;
        const char* c;
        const char* partner;
        PrefixIOItem item;
        PrefixRowTexts back;
    };
    using P = PrefixIOItem;
    // Mind the two orders: the inputs run A, B, C, partner, while the texts that come back start
    // with the partner.
    const std::vector<Case> cases = {
        {"01",
         "10",
         "99",
         "5",
         P(P::OneValue, "01", P::OneValue, "10", 0, "", P::OneValue, 5),
         {"5", "01", "10", ""}},
        {"Consol",
         "ONE EACH",
         "consol",
         "N/A",
         P(P::ConsolidateAll, "", P::OneStatementEach, "", 0, "", P::NotApplicable, 0),
         {"n/a", "consol", "one each", ""}},
        {"", "", "", "", P(P::OneValue, "", P::OneValue, "", 0, "", P::NothingEntered, 0), {"", "", "", ""}},
        {"01",
         "10",
         "",
         "one each",
         P(P::OneValue, "01", P::OneValue, "10", 0, "", P::OneStatementEach, 0),
         {"one each", "01", "10", ""}},
        {"01",
         "10",
         "",
         "007",
         P(P::OneValue, "01", P::OneValue, "10", 0, "", P::OneValue, 7),
         {"7", "01", "10", ""}},
        {"01",
         "10",
         "",
         "99999999999",
         P(P::OneValue, "01", P::OneValue, "10", 0, "", P::OneValue, 0),
         {"0", "01", "10", ""}},
    };
    for (const Case& c : cases) {
        const PrefixIOItem item = dialog.RowToPrefixItem(c.a, c.b, c.c, c.partner);
        EXPECT_EQ(item, c.item) << c.a << "|" << c.b << "|" << c.partner;
        // A static call: the way back uses the record alone, without the dialog's levels or its
        // Partner statement setting.
        const PrefixRowTexts back = PrefixesDlg::PrefixItemToRow(item);
        EXPECT_EQ(back.partner, c.back.partner);
        EXPECT_EQ(back.a, c.back.a);
        EXPECT_EQ(back.b, c.back.b);
        EXPECT_EQ(back.c, c.back.c);
    }
    // With the box clear the typed "5" is ignored, and both the partner option and the number are
    // 0.
    dialog.SetPartnerStatement(false);
    EXPECT_EQ(dialog.RowToPrefixItem("01", "10", "", "5"),
              P(P::OneValue, "01", P::OneValue, "10", 0, "", 0, 0));
}

// The dialog's mode and Partner statement value start from the group.
TEST_F(PrefixRules, ModeFromTheGroup) {
    PrefixGrp group("G", "");
    group.SetConsolidationOpt(PrefixGrp::SeparateStatements);
    group.SetPartnershipFlag(true);
    // No ledger is passed; the group is enough to read the two settings.
    const PrefixesDlg separate(nullptr, 1290, &group, nullptr);
    EXPECT_EQ(separate.GetStatementMode(), PrefixesDlg::kSeparate);
    EXPECT_TRUE(separate.GetPartnerStatement());
    // The group is changed only after the first dialog has been checked, and a second dialog is
    // made to read the new values at construction.
    group.SetConsolidationOpt(PrefixGrp::ConsolidateStatements);
    group.SetPartnershipFlag(false);
    const PrefixesDlg single(nullptr, 1290, &group, nullptr);
    EXPECT_EQ(single.GetStatementMode(), PrefixesDlg::kSingle);
    EXPECT_FALSE(single.GetPartnerStatement());
}

// A refusal hands the focus to the grid before its box shows.
TEST_F(PrefixRules, RefusalFocusesTheGridFirst) {
    PrefixDlgLedger ledger(two_levels());
    // The grid keeps working with this source, so it is declared before the dialog that owns the
    // grid.
    zereStringMemDataSource source(zereRows{}, std::vector<std::string>{"Division"},
                                   std::vector<std::string>{""}, "", true);
    auto dialog = std::make_unique<PrefixesDlg>(nullptr, 1290, nullptr, ledger.Glm());
    // The dialog is the grid's parent and deletes it, hence the bare new.
    auto* grid = new zereGridWnd(
        dialog.get(), 1370, zereGridAttribs(STD_GRID_STYLE, STD_GRIDCOL_STYLE, STD_GRIDROW_STYLE), &source);
    dialog->SetGrid(grid);
    dialog->show();
    dialog->activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // focus checks below mean nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QWidget* button = dialog->GetDlgItem(PrefixesDlg::kIdList);
    // The focus starts outside the grid; otherwise finding it there later would prove nothing.
    button->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), button);

    QWidget* focusAtBox = nullptr;
    // The hook is called in place of the box, so it sees the focus at the moment the user would
    // see the message. Reading it after ValidatePrefixA returns could not show the order.
    const platform::MessageBoxAnswerer previous =
        platform::setMessageBoxHook([&](const platform::MessageBoxRequest&) {
            focusAtBox = QApplication::focusWidget();
            return IDOK;
        });
    // An empty A is refused whatever the mode, which makes it the simplest way to a box.
    EXPECT_TRUE(dialog->ValidatePrefixA("", ""));
    // The hook refers to local variables, so the earlier one is put back before they go out of
    // scope.
    platform::setMessageBoxHook(previous);
    ASSERT_NE(focusAtBox, nullptr);
    // The focus may be on a child of the grid, such as a cell editor, rather than on the grid
    // itself.
    EXPECT_TRUE(focusAtBox == grid || grid->isAncestorOf(focusAtBox));
    // Deletes the dialog together with its grid while the source and the ledger are still there.
    dialog.reset();
}

} // namespace
