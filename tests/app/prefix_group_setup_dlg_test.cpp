/*
 * Drives the prefix group dialog through real mouse and key events against a small ledger, and
 * judges it by widget state, message texts and the stored group file. Each test makes its ledger
 * before it touches the group file, writes the groups it starts from where it needs some, then
 * opens the dialog, mostly through Run. DoModal blocks, so the actions are handed over beforehand
 * as a script that runs inside the dialog and has to close it. What was saved is then read back
 * with stored_groups or compared byte for byte with file_bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/prefix_group_setup_dlg.h"
#include "app/prefixes_dlg.h"
#include "app/setup_prefix_grps_task.h"
#include "editor/edit_filter.h"
#include "model/prefix_grp_collection.h"
#include "platform/core/app_context.h"
#include "platform/core/message_box.h"
#include "platform/core/shared_file.h"
#include "platform/grid/zere_grid_wnd.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_list_box.h"
#include "tests/app/prefix_fixture.h"
#include "tests/support/modal_run.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"

namespace {

using prefixdlgtest::LedgerSpec;
using prefixdlgtest::PrefixDlgLedger;
using Dlg = PrefixGroupSetupDlg;
using Status = PrefixGrpCollection::StatusType;

// A ledger of `levels` prefix levels with A 01 and 02 (and B and C under them), with partners 5 and
// 7 when `partners` is set.
LedgerSpec ledger_spec(int levels, bool partners) {
    LedgerSpec spec;
    spec.levels = levels;
    // Keys are given for the deepest level only, two characters a level. PrefixDlgLedger cuts the
    // parents out of them, so 011020 adds 01, 0110 and 011020, and one account. Any count other
    // than 1 or 2 gets the three-level keys.
    spec.prefixes = levels == 1   ? std::vector<std::string>{"01", "02"}
                    : levels == 2 ? std::vector<std::string>{"0110", "0210"}
                                  : std::vector<std::string>{"011020", "021030"};
    if (partners) {
        // PrefixDlgLedger calls this before it builds the ledger, so the partners exist by the
        // time the ledger is opened for the dialog.
        spec.more = [](testsupport::LedgerBuilder& b) { b.Partner(5, "Five").Partner(7, "Seven"); };
    }
    return spec;
}

PrefixGrp group_of(const std::string& name, short criterion, std::int32_t partner = 0) {
    // The description is derived from the name, and later checks rely on it: "North" gives "About
    // North". The partnership and consolidation flags are not set here, so a test that depends on
    // them sets them itself.
    PrefixGrp group(name, "About " + name);
    group.SetSelectionCriteria(criterion);
    group.SetSinglePartner(partner);
    return group;
}

// Starts from a fresh collection, not from one read from the file. The ASSERT leaves only this
// helper, so after a failed write the calling test is marked as failed but runs on.
void write_groups(const std::vector<PrefixGrp>& groups) {
    PrefixGrpCollection collection;
    collection.m_prefixGrps = groups;
    ASSERT_EQ(collection.WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);
}

// A read that returns no collection comes back as an empty vector and its status is dropped, so
// callers check the size before they look at an element.
std::vector<PrefixGrp> stored_groups() {
    Status status = PrefixGrpCollection::kPrefixOk;
    auto groups = PrefixGrpCollection::ReadPrefixGrpCollection("PREFIXES", &status);
    return groups == nullptr ? std::vector<PrefixGrp>{} : groups->m_prefixGrps;
}

// BuildPrefixGrpFilename changes its argument in place: the plain name goes in and the name of the
// file on disk comes out.
std::string file_path() {
    std::string name = "PREFIXES";
    PrefixGrpCollection::BuildPrefixGrpFilename(name);
    return name;
}

// Binary mode keeps line ends as they are, so two results can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string file_bytes() {
    std::ifstream in(file_path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the texts in list order, so an index into the result is the position that GetCurSel
// reports and choose_type takes.
std::vector<std::string> type_entries(const Dlg& d) {
    std::vector<std::string> entries;
    const auto* list = d.GetDlgItemAs<kvListBox>(Dlg::kIdType);
    entries.reserve(static_cast<std::size_t>(list->GetCount()));
    for (int i = 0; i < list->GetCount(); ++i) {
        entries.push_back(list->GetText(i));
    }
    return entries;
}

// Goes through Qt's event handling instead of calling a handler, so a disabled control ignores it,
// and a focus change caused by the click reaches the dialog as it would for a user.
void click(kvDialog& d, int id) {
    QTest::mouseClick(d.GetDlgItem(id), Qt::LeftButton);
}

// A click on an entry of the Type list, as the user makes it.
void choose_type(Dlg& d, int position) {
    // An item view receives its mouse events on the viewport, and visualItemRect is in viewport
    // coordinates, so the click goes there. The position must exist in the list, since the item is
    // used unchecked.
    auto* list = d.GetDlgItemAs<kvListBox>(Dlg::kIdType);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(position)).center());
}

// Types into the name combo box (which takes the focus) and presses Tab.
void type_name(Dlg& d, const std::string& name) {
    // The box may already show the current group's name, so it is cleared before typing. The final
    // Tab matters: the dialog takes up the name, to add, select or refuse it, when the focus
    // leaves the box.
    auto* combo = d.GetDlgItemAs<kvComboBox>(Dlg::kIdName);
    combo->setFocus();
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), QString::fromLatin1(name.c_str()));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
}

// Typing key by key lets the box's own input limits apply. The focus stays in the box, so checks
// made on leaving it run only with the caller's next step. An empty text just clears the box.
void set_text(Dlg& d, int id, const std::string& text) {
    auto* edit = d.GetDlgItemAs<QLineEdit>(id);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(text.c_str()));
}

class PrefixGroupSetup : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is made, so this comes ahead of
    // every test body.
    void SetUp() override { testsupport::ensureApplication(); }

    // Runs the dialog of the ledger's kind (after it is active) with `script`; the dialog's answer.
    int Run(const PrefixDlgLedger& ledger, bool partners, const std::function<void(Dlg&)>& script) {
        // The partners argument picks the template and has to agree with the ledger the caller
        // built, since only one of the two templates has the partner controls.
        Dlg dialog(nullptr, partners ? Dlg::kWithPartners : Dlg::kWithoutPartners, ledger.Glm());
        // When the groups cannot be read, the script never runs and -1 tells this apart from the
        // dialog's own answers.
        if (!dialog.ReadGroups()) {
            return -1;
        }
        // Has to exist before DoModal, which does not return until the dialog closes. The wait for
        // an active window comes first because Qt gives keyboard focus only within an active
        // window, and the scripts depend on focus moving.
        testsupport::ModalRun run([&](kvDialog& d) {
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            script(static_cast<Dlg&>(d));
        });
        return dialog.DoModal();
    }
};

// The Type list over the shapes of ledger: its entries with the level names, and every offered
// type shown at its place and stored back unchanged after moving over every group and OK.
TEST_F(PrefixGroupSetup, TheTypeListAndItsMapping) {
    // The two lists run in parallel: entries[i] is the text at position i and offered[i] the
    // criterion stored for it. Positions shift with the level count: criterion 4 sits at position
    // 3 with one level, 4 with two and 5 with three.
    struct Case {
        int levels;
        bool partners;
        std::vector<std::string> entries;
        std::vector<short> offered;
    };
    const std::string custom = "Custom prefix group";
    const std::string single = "Single statement consolidating all prefixes";
    const std::vector<Case> cases = {
        {1, false, {custom, single, "Separate statement for each Division"}, {5, 0, 1}},
        {1,
         true,
         {custom, single, "Separate statement for each Division", "Separate statement for each partner",
          "Single statement consolidating partner"},
         {5, 0, 1, 4, 6}},
        {2,
         false,
         {custom, single, "Separate statement for each Division", "Separate statement for each Department"},
         {5, 0, 1, 2}},
        {2,
         true,
         {custom, single, "Separate statement for each Division", "Separate statement for each Department",
          "Separate statement for each partner", "Single statement consolidating partner"},
         {5, 0, 1, 2, 4, 6}},
        {3,
         true,
         {custom, single, "Separate statement for each Division", "Separate statement for each Department",
          "Separate statement for each Location", "Separate statement for each partner",
          "Single statement consolidating partner"},
         {5, 0, 1, 2, 3, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + (c.partners ? " levels, partners" : " levels"));
        // Made inside the loop so that its destructor unregisters the module and clears the level
        // names before the next case sets up its own.
        PrefixDlgLedger ledger(ledger_spec(c.levels, c.partners));
        std::vector<PrefixGrp> groups;
        for (const short criterion : c.offered) {
            // Criterion 6 needs a partner that exists, because the dialog checks it on saving; 5
            // is one of the two in the ledger.
            groups.push_back(group_of("G" + std::to_string(criterion), criterion, criterion == 6 ? 5 : 0));
        }
        // The script steps through this vector and the dialog together, so both must be in the
        // same order. The offered lists start with 5, 0, which is not the order of the names G0,
        // G1 and so on.
        std::sort(groups.begin(), groups.end());
        write_groups(groups);
        const std::string before = file_bytes();
        const int answer = Run(ledger, c.partners, [&](Dlg& d) {
            EXPECT_EQ(type_entries(d), c.entries);
            for (std::size_t at = 0; at < groups.size(); ++at) {
                const short criterion = groups[at].GetSelectionCriteria();
                const int shown = d.GetDlgItemAs<kvListBox>(Dlg::kIdType)->GetCurSel();
                // The level count is needed to read a position: position 4 means criterion 6 with
                // one level, 4 with two and 3 with three.
                EXPECT_EQ(Dlg::PositionToCriterion(shown, c.levels), criterion)
                    << groups[at].GetPrefixGrpName();
                EXPECT_EQ(d.GetDlgItem(Dlg::kIdEnterPrefixes)->isEnabled(), criterion == 5);
                if (c.partners) {
                    EXPECT_EQ(d.GetDlgItem(Dlg::kIdPartner)->isEnabled(), criterion == 6);
                }
                // The last group has no next one, so seven groups take six clicks. The remaining
                // group is left to OK.
                if (at + 1 < groups.size()) {
                    click(d, Dlg::kIdNext);
                }
            }
            click(d, IDOK);
        });
        EXPECT_EQ(answer, IDOK);
        EXPECT_EQ(file_bytes(), before) << "nothing changed, nothing written";
    }
}

// The flags a new type gives, and the rows only a custom group keeps.
TEST_F(PrefixGroupSetup, SaveGroupSetsTheFlagsOfTheNewType) {
    PrefixDlgLedger ledger(ledger_spec(3, true));
    struct Case {
        short from;
        short to;
        short consolidation;
        bool partnership;
    };
    // Types 0 and 6 give consolidation 1; types 1 to 4 give 0; only 4 and 6 set the partnership
    // flag. Changing to 5 clears that flag, but consolidation depends on the start: 1 when coming
    // from 0 and 0 when coming from 4.
    const std::vector<Case> cases = {
        {5, 0, 1, false}, {5, 1, 0, false}, {5, 2, 0, false}, {5, 3, 0, false}, {5, 4, 0, true},
        {5, 6, 1, true},  {0, 5, 1, false}, {4, 5, 0, false}, {6, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        PrefixGrp group = group_of("North", c.from, c.from == 6 ? 5 : 0);
        // group_of leaves these flags alone, so the starting state is made here. Coming from 4 or
        // 6 the partnership flag is on, which lets the changes to 5 and 1 show that it is cleared.
        group.SetPartnershipFlag(c.from == 4 || c.from == 6);
        group.SetConsolidationOpt(c.from == 4 ? PrefixGrp::SeparateStatements
                                              : PrefixGrp::ConsolidateStatements);
        // Without a row to begin with, the check below that the rows are gone would prove nothing
        // for the cases that start from the custom type.
        if (c.from == PrefixGrp::CustomPrefixGroup) {
            PrefixIOItem row;
            row.SetPrefixAOpt(PrefixIOItem::OneValue);
            row.SetPrefixA("01");
            group.m_prefixes.push_back(row);
        }
        write_groups({group});
        const int answer = Run(ledger, true, [&](Dlg& d) {
            // With three levels and partners every type is offered, so each target has a position:
            // 1 is at 2, 4 at 5 and 6 at 6.
            choose_type(d, Dlg::CriterionToPosition(c.to, 3));
            // No case starts with 6 and ends with it, so the partner is still 0 here and OK would
            // be refused until an existing one is typed.
            if (c.to == 6) {
                set_text(d, Dlg::kIdPartner, "7");
            }
            click(d, IDOK);
        });
        EXPECT_EQ(answer, IDOK);
        const std::vector<PrefixGrp> stored = stored_groups();
        ASSERT_EQ(stored.size(), 1U);
        EXPECT_EQ(stored[0].GetSelectionCriteria(), c.to);
        EXPECT_EQ(stored[0].GetConsolidationOpt(), c.consolidation);
        EXPECT_EQ(stored[0].GetPartnershipFlag(), c.partnership);
        EXPECT_TRUE(stored[0].m_prefixes.empty())
            << "a custom group's rows go with its type; a new custom one has none";
        // The case from 6 to 1 starts with partner 5, so the expected 0 shows that leaving the
        // type also drops its partner.
        EXPECT_EQ(stored[0].GetSinglePartner(), c.to == 6 ? 7 : 0);
    }
}

// No groups are written first, and a missing file must still let the dialog open. The typed name
// loses its surrounding blanks, and the new group starts as a custom one, which is why the button
// for entering prefixes becomes available at once.
TEST_F(PrefixGroupSetup, WithoutAFileTheDialogOpensEmptyAndATypedNameMakesAGroup) {
    PrefixDlgLedger ledger(ledger_spec(2, false));
    const int answer = Run(ledger, false, [](Dlg& d) {
        for (const int id : {Dlg::kIdDelete, Dlg::kIdPrevious, Dlg::kIdNext, Dlg::kIdEnterPrefixes}) {
            EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << id;
        }
        EXPECT_EQ(d.GetDlgItemAs<kvComboBox>(Dlg::kIdName)->GetCount(), 0);
        type_name(d, "  West  ");
        ASSERT_EQ(d.Groups()->m_prefixGrps.size(), 1U);
        EXPECT_EQ(d.Groups()->m_prefixGrps[0].GetPrefixGrpName(), "West");
        EXPECT_TRUE(d.GetDlgItem(Dlg::kIdEnterPrefixes)->isEnabled());
        EXPECT_TRUE(d.GetDlgItem(Dlg::kIdDelete)->isEnabled());
        click(d, IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    const std::vector<PrefixGrp> stored = stored_groups();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0].GetPrefixGrpName(), "West");
    EXPECT_EQ(stored[0].GetSelectionCriteria(), PrefixGrp::CustomPrefixGroup);
}

// Typed names: at most 50 characters; another letter case selects the group that exists.
TEST_F(PrefixGroupSetup, TypedNames) {
    PrefixDlgLedger ledger(ledger_spec(2, false));
    write_groups({group_of("North", 0), group_of("South", 1)});
    const int answer = Run(ledger, false, [](Dlg& d) {
        testsupport::ScriptedMessageBox boxes;
        boxes.answer(IDOK);
        // 51 is the shortest length refused; the 50 characters further down are the longest
        // accepted. The count of one box also shows that the focus moving for the message does not
        // raise it a second time.
        type_name(d, std::string(51, 'x'));
        EXPECT_EQ(boxes.lastText(), "Prefix group must be 50 characters or less.");
        EXPECT_EQ(boxes.asked().size(), 1U) << "one box";
        EXPECT_EQ(d.Groups()->m_prefixGrps.size(), 2U);
        // Nothing is added for "south": the count stays at 2 and the current index moves to 1,
        // where "South" is.
        type_name(d, "south");
        EXPECT_EQ(d.CurrentIndex(), 1);
        EXPECT_EQ(d.Groups()->m_prefixGrps.size(), 2U);
        type_name(d, std::string(50, 'x'));
        EXPECT_EQ(d.Groups()->m_prefixGrps.size(), 3U);
        EXPECT_EQ(d.Groups()->m_prefixGrps[2].GetPrefixGrpName(), std::string(50, 'x'));
        // Leaving the name for Cancel settles nothing.
        auto* combo = d.GetDlgItemAs<kvComboBox>(Dlg::kIdName);
        // The text is set without key presses, so the name is still unsettled when the click on
        // Cancel takes the focus away.
        combo->setFocus();
        combo->SetWindowText("Typed");
        click(d, IDCANCEL);
    });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(stored_groups().size(), 2U) << "the new group was never saved";
}

// A blanked description keeps the stored one; the single partner is checked, on OK and when the
// focus leaves its box, one box for each refusal; a changed partner alone is written.
TEST_F(PrefixGroupSetup, DescriptionAndPartnerChecks) {
    PrefixDlgLedger ledger(ledger_spec(2, true));
    write_groups({group_of("North", 0), group_of("South", 6, 5)});
    const int answer = Run(ledger, true, [](Dlg& d) {
        testsupport::ScriptedMessageBox boxes;
        boxes.allowUnscripted();
        // An empty description raises no box; the check after the dialog closes shows that "About
        // North" survived.
        set_text(d, Dlg::kIdDescription, "");
        // North had criterion 0 and no partner, so this leaves it incomplete and the next OK has
        // to refuse it.
        choose_type(d, Dlg::CriterionToPosition(PrefixGrp::SinglePartner, 2));
        EXPECT_TRUE(d.GetDlgItem(Dlg::kIdPartner)->isEnabled());
        click(d, IDOK);
        EXPECT_EQ(boxes.lastText(), "Enter a partner.");
        EXPECT_TRUE(d.IsRunning());
        EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(Dlg::kIdPartner));

        set_text(d, Dlg::kIdPartner, "123456789");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdPartner), "12345678") << "8 digits at most";
        set_text(d, Dlg::kIdPartner, "77");
        // This click both takes the focus out of the partner box and presses OK, so the check
        // could be made twice. Two boxes in total, one for the empty partner and one for 77, show
        // that it speaks once each time.
        click(d, IDOK);
        EXPECT_EQ(boxes.lastText(), "Partner 77 not found.  Enter a valid partner.");
        EXPECT_TRUE(d.IsRunning());
        EXPECT_EQ(boxes.asked().size(), 2U) << "one box per refusal";

        set_text(d, Dlg::kIdPartner, "5");
        // Moving on saves North with partner 5, so South is shown with its own stored 5, not with
        // a leftover.
        click(d, Dlg::kIdNext);
        EXPECT_EQ(d.CurrentIndex(), 1);
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdPartner), "5");
        // Only the partner differs from what is stored for South, which shows that this change
        // alone is enough for OK to write.
        set_text(d, Dlg::kIdPartner, "7");
        click(d, IDOK);
        EXPECT_EQ(boxes.asked().size(), 2U);
    });
    EXPECT_EQ(answer, IDOK);
    const std::vector<PrefixGrp> stored = stored_groups();
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(stored[0].GetPrefixGrpDesc(), "About North");
    EXPECT_EQ(stored[0].GetSelectionCriteria(), PrefixGrp::SinglePartner);
    EXPECT_EQ(stored[0].GetSinglePartner(), 5);
    EXPECT_EQ(stored[1].GetSinglePartner(), 7);
}

TEST_F(PrefixGroupSetup, DeletingTheLastGroupLeavesAnEmptyDialog) {
    PrefixDlgLedger ledger(ledger_spec(2, false));
    write_groups({group_of("North", 0)});
    const int answer = Run(ledger, false, [](Dlg& d) {
        testsupport::ScriptedMessageBox boxes;
        boxes.answer(IDYES);
        click(d, Dlg::kIdDelete);
        EXPECT_EQ(boxes.lastText(), "Are you sure you want to delete prefix group North?");
        // The second button of a Yes/No box is No, so pressing Enter by habit does not delete the
        // group.
        EXPECT_EQ(boxes.asked().front().style, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
        // With no group left the index is -1, and OK must still close the dialog and save without
        // a current group.
        EXPECT_EQ(d.CurrentIndex(), -1);
        EXPECT_FALSE(d.GetDlgItem(Dlg::kIdDelete)->isEnabled());
        click(d, IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(stored_groups().empty());
}

// Another process saved the file while the dialog was open: the save is refused, the dialog
// closes and the other file stays.
TEST_F(PrefixGroupSetup, AFileWrittenByAnotherProcessIsNotOverwritten) {
    PrefixDlgLedger ledger(ledger_spec(2, false));
    write_groups({group_of("North", 0)});
    std::string theirs;
    const int answer = Run(ledger, false, [&](Dlg& d) {
        {
            // A second collection, read and written while the dialog holds its own, plays the
            // other process. Its block ends before the dialog tries to save.
            Status status = PrefixGrpCollection::kPrefixOk;
            auto other = PrefixGrpCollection::ReadPrefixGrpCollection("PREFIXES", &status);
            ASSERT_TRUE(other);
            other->m_prefixGrps.push_back(group_of("Theirs", 1));
            ASSERT_EQ(other->WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);
        }
        theirs = file_bytes();
        testsupport::ScriptedMessageBox boxes;
        boxes.answer(IDOK);
        // Some change is needed here, because OK with nothing changed writes nothing and would
        // never meet the other file. Position 2 is the separate statement for each Division.
        choose_type(d, 2);
        click(d, IDOK);
        EXPECT_EQ(boxes.lastText(),
                  "Another process has modified the prefix group file.  In order not to lose "
                  "information, you will have to reenter your changes.");
        EXPECT_FALSE(d.IsRunning());
    });
    // OK was pressed, yet the answer is that of Cancel, so a caller does not take the changes as
    // saved.
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(file_bytes(), theirs);
}

// A file held by a writer: the save says so, the dialog stays, and the next save writes.
TEST_F(PrefixGroupSetup, AWriteRefusedAsInUseIsTriedAgain) {
    PrefixDlgLedger ledger(ledger_spec(2, false));
    write_groups({group_of("North", 0)});
    const int answer = Run(ledger, false, [&](Dlg& d) {
        testsupport::ScriptedMessageBox boxes;
        boxes.answer(IDOK);
        // Held in an optional so that the file stays open for update until reset is called between
        // the two saves.
        std::optional<platform::SharedFile> writer = platform::SharedFile::openUpdate(file_path(), false);
        ASSERT_TRUE(writer);
        choose_type(d, 2);
        click(d, IDOK);
        EXPECT_EQ(boxes.lastText(),
                  "Unable to write because the prefix group file is in use by another process.");
        EXPECT_TRUE(d.IsRunning());
        // The group must still count as changed after the refusal; otherwise the second OK would
        // find nothing to write and the new type would be lost.
        EXPECT_TRUE(d.IsGroupChanged());
        writer.reset();
        click(d, IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(stored_groups().at(0).GetSelectionCriteria(), PrefixGrp::SeparateForEachA);
}

// A file that exists but cannot be read opens no dialog and is not written.
TEST_F(PrefixGroupSetup, AnUnreadableFileOpensNoDialog) {
    PrefixDlgLedger ledger(ledger_spec(2, false));
    write_groups({group_of("North", 0)});
    const std::string before = file_bytes();
    {
        testsupport::ScriptedMessageBox boxes;
        boxes.answer(IDOK);
        // Closed at the end of this block, before the file is overwritten below. While it is open
        // the read fails, so Run answers -1 and its script, which would report a failure, is not
        // called.
        std::optional<platform::SharedFile> writer = platform::SharedFile::openUpdate(file_path(), false);
        ASSERT_TRUE(writer);
        EXPECT_EQ(Run(ledger, false, [](Dlg&) { ADD_FAILURE() << "no dialog"; }), -1);
        EXPECT_EQ(boxes.lastText(), "Prefix group file is in use.");
    }
    {
        testsupport::ScriptedMessageBox boxes;
        boxes.allowUnscripted();
        // The temporary stream is closed at the end of this statement, so the new content is on
        // disk before Run reads it.
        std::ofstream(file_path(), std::ios::binary | std::ios::trunc) << "damaged";
        EXPECT_EQ(Run(ledger, false, [](Dlg&) { ADD_FAILURE() << "no dialog"; }), -1);
        EXPECT_EQ(boxes.lastText(), "Unable to read the prefix group file.");
    }
    EXPECT_EQ(file_bytes(), "damaged");
}

// A type the list does not offer is shown with its own text and kept.
TEST_F(PrefixGroupSetup, AStoredTypeTheListDoesNotOfferIsKept) {
    PrefixDlgLedger ledger(ledger_spec(2, false));
    // Criterion 4 belongs to partners, and this ledger is run without them, so the two-level list
    // has only its four usual entries at positions 0 to 3.
    write_groups({group_of("Each partner", 4), group_of("North", 0)});
    const std::string before = file_bytes();
    const int answer = Run(ledger, false, [](Dlg& d) {
        const std::vector<std::string> entries = type_entries(d);
        ASSERT_EQ(entries.size(), 5U);
        // The extra text has a capital P in "Partner", unlike the regular entry in a list with
        // partners. It is appended last, at position 4.
        EXPECT_EQ(entries.back(), "Separate statement for each Partner");
        EXPECT_EQ(d.GetDlgItemAs<kvListBox>(Dlg::kIdType)->GetCurSel(), 4);
        click(d, Dlg::kIdNext);
        EXPECT_EQ(type_entries(d).size(), 4U) << "the extra entry goes with its group";
        click(d, IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(file_bytes(), before);
}

TEST_F(PrefixGroupSetup, EnterMovesTheFocusAsTab) {
    PrefixDlgLedger ledger(ledger_spec(2, false));
    write_groups({group_of("North", 0)});
    const int answer = Run(ledger, false, [](Dlg& d) {
        QWidget* description = d.GetDlgItem(Dlg::kIdDescription);
        description->setFocus();
        QTest::keyClick(description, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(Dlg::kIdType));
        EXPECT_TRUE(d.IsRunning());
        // The first Return moved the focus to the Type list, so it is put back and both key
        // presses start from the same control.
        description->setFocus();
        QTest::keyClick(description, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(d.IsRunning()) << "Ctrl+Enter presses the default button, as Enter does in a dialog";
    });
    EXPECT_EQ(answer, IDOK);
}

// Tools > Prefix Groups: the dialog with or without the partner controls over the main window; a
// file that cannot be read opens none; the task ends once either way.
TEST_F(PrefixGroupSetup, TheTaskRunsTheDialogOfTheLedger) {
    kvApplication app{"zv"};
    kvAppFrame frame;
    // The frame is destroyed before the application object, so the pointer is taken back at the
    // end of the test while the frame still exists.
    app.SetMainWindow(&frame);
    for (const bool partners : {true, false}) {
        SCOPED_TRACE(partners ? "partners" : "no partners");
        PrefixDlgLedger ledger(ledger_spec(2, partners));
        unsigned shown = 0;
        QWidget* parent = nullptr;
        // The template and the parent are copied out here because the dialog no longer exists when
        // Start returns. This object also stays alive through the second task, so its count of
        // runs can show that no other dialog was opened.
        testsupport::ModalRun run([&](kvDialog& d) {
            shown = d.GetTemplateId();
            parent = d.parentWidget();
            EXPECT_EQ(d.GetWindowText(), "Set Up Prefix Groups");
            EXPECT_EQ(d.GetDlgItem(Dlg::kIdPartner) != nullptr, partners);
            click(d, IDCANCEL);
        });
        SetupPrefixGrpsTask task(false);
        task.Start();
        EXPECT_EQ(shown, partners ? Dlg::kWithPartners : Dlg::kWithoutPartners);
        EXPECT_EQ(parent, &frame);
        EXPECT_EQ(task.EndCount(), 1);

        std::ofstream(file_path(), std::ios::binary | std::ios::trunc) << "damaged";
        testsupport::ScriptedMessageBox boxes;
        boxes.allowUnscripted();
        SetupPrefixGrpsTask again(false);
        again.Start();
        // Still 1, from the first task: the damaged file was reported by a message and no dialog
        // came up for it.
        EXPECT_EQ(run.runs(), 1);
        EXPECT_EQ(boxes.lastText(), "Unable to read the prefix group file.");
        EXPECT_EQ(again.EndCount(), 1);
    }
    app.SetMainWindow(nullptr);
}

// "Enter prefixes..." edits the rows of the current custom group; a change is written at once,
// and stays written when the dialog is then cancelled.
TEST_F(PrefixGroupSetup, EnterPrefixesWritesTheEditedRows) {
    PrefixDlgLedger ledger(ledger_spec(2, false));
    write_groups({group_of("North", PrefixGrp::CustomPrefixGroup)});
    // Run handles a single script, but here one dialog opens another, so the dialog and its two
    // scripts are set up by hand.
    Dlg dialog(nullptr, Dlg::kWithoutPartners, ledger.Glm());
    ASSERT_TRUE(dialog.ReadGroups());
    // The scripts are used in the order in which the dialogs open. The second runs while the first
    // is still inside its click on the button, and the first goes on once the rows dialog has
    // closed.
    testsupport::ModalRun run({
        [](kvDialog& d) {
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            ASSERT_TRUE(d.GetDlgItem(Dlg::kIdEnterPrefixes)->isEnabled());
            click(d, Dlg::kIdEnterPrefixes);
            EXPECT_FALSE(static_cast<Dlg&>(d).IsGroupChanged());
            click(d, IDCANCEL);
        },
        [](kvDialog& d) {
            auto& prefixes = static_cast<PrefixesDlg&>(d);
            EXPECT_EQ(d.GetTemplateId(), 1290U);
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            // The cell is chosen first, row 0 and the column for A, and the grid then gets the
            // focus so that an editor is open there. CurrentEditor is asked again after Tab
            // because the typing has moved on to the next cell.
            prefixes.DataSource()->SetFocus(0, PrefixesDlg::kAPos);
            prefixes.Grid()->SetFocus();
            QTest::keyClicks(prefixes.Grid()->CurrentEditor(), "01");
            QTest::keyClick(prefixes.Grid()->CurrentEditor(), Qt::Key_Tab);
            QTest::keyClicks(prefixes.Grid()->CurrentEditor(), "10");
            click(d, IDOK);
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Shows that both dialogs really opened; the checks in the second script would otherwise be
    // skipped without a failure.
    EXPECT_EQ(run.scriptsLeft(), 0U);
    const std::vector<PrefixGrp> stored = stored_groups();
    ASSERT_EQ(stored.size(), 1U);
    ASSERT_EQ(stored[0].m_prefixes.size(), 1U);
    EXPECT_EQ(stored[0].m_prefixes[0].GetPrefixA(), "01");
    EXPECT_EQ(stored[0].m_prefixes[0].GetPrefixB(), "10");
}

// While a box of the dialog is up, the focus moving (as a box takes it) runs no focus-loss handler;
// and the handlers leave alone a focus that goes to Delete (the name) or to List... (the partner).
TEST_F(PrefixGroupSetup, FocusLossHandlersKeepOutOfTheWay) {
    PrefixDlgLedger ledger(ledger_spec(2, true));
    write_groups({group_of("North", PrefixGrp::SinglePartner, 5)});
    const int answer = Run(ledger, true, [](Dlg& d) {
        std::vector<std::string> texts;
        // A hook of its own, since the test has to move the focus while the box is up. The
        // previous hook is kept so that it can be put back.
        const platform::MessageBoxAnswerer previous =
            platform::setMessageBoxHook([&](const platform::MessageBoxRequest& request) {
                texts.push_back(request.text);
                // Takes the focus from the name box in the middle of its own check. If the handler
                // ran again here, a second text would be recorded.
                d.GetDlgItem(Dlg::kIdDescription)->setFocus();
                return IDOK;
            });
        type_name(d, std::string(51, 'y'));
        EXPECT_EQ(texts, std::vector<std::string>{"Prefix group must be 50 characters or less."});

        auto* combo = d.GetDlgItemAs<kvComboBox>(Dlg::kIdName);
        combo->setFocus();
        combo->SetWindowText("");
        d.GetDlgItem(Dlg::kIdDelete)->setFocus();
        EXPECT_EQ(texts.size(), 1U) << "no \"Enter a prefix group.\" on the way to Delete";

        // The ledger has only partners 5 and 7, so 77 would be refused if it were checked on
        // leaving the box.
        set_text(d, Dlg::kIdPartner, "77");
        d.GetDlgItem(Dlg::kIdPartnerList)->setFocus();
        EXPECT_EQ(texts.size(), 1U) << "the partner is not checked on the way to List...";
        // The hook refers to the local list of texts and to the dialog, so it has to be replaced
        // before this script returns.
        platform::setMessageBoxHook(previous);
        click(d, IDCANCEL);
    });
    EXPECT_EQ(answer, IDCANCEL);
}

// A name chosen from the list shows its group; an arrow saves the shown group before it moves.
TEST_F(PrefixGroupSetup, TheListAndTheArrowsMoveBetweenGroups) {
    PrefixDlgLedger ledger(ledger_spec(2, false));
    write_groups({group_of("North", 0), group_of("South", 1)});
    const int answer = Run(ledger, false, [](Dlg& d) {
        EXPECT_FALSE(d.GetDlgItem(Dlg::kIdPrevious)->isEnabled()) << "at the first group";
        auto* combo = d.GetDlgItemAs<kvComboBox>(Dlg::kIdName);
        combo->setFocus();
        // Selects the next name without any typing, and the dialog has to follow with the
        // description and the arrow buttons.
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(d.CurrentIndex(), 1);
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdDescription), "About South");
        EXPECT_FALSE(d.GetDlgItem(Dlg::kIdNext)->isEnabled()) << "at the last group";
        set_text(d, Dlg::kIdDescription, "Southern divisions");
        click(d, Dlg::kIdPrevious);
        EXPECT_EQ(d.CurrentIndex(), 0);
        EXPECT_EQ(d.GetDlgItemText(Dlg::kIdDescription), "About North");
        // Read from the file while the dialog is still open, so the save belongs to the arrow. The
        // Cancel that follows does not take it back.
        EXPECT_EQ(stored_groups().at(1).GetPrefixGrpDesc(), "Southern divisions") << "saved before the move";
        click(d, IDCANCEL);
    });
    EXPECT_EQ(answer, IDCANCEL);
}

} // namespace
