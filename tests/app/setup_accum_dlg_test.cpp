/*
 * Drives the accumulator setup dialog through its real widgets and checks both what it shows and
 * what ends up in the accumulator file. A test first writes a known file, then runs the dialog
 * with a script that types, clicks and closes, and finally reads the file again through a fresh
 * collection. Message boxes are answered from queues, so the answers have to be queued before the
 * click that raises the question. The last two tests start the same dialog through its task and
 * look at the parent window, the end count and the status.
 */
#include "app/setup_accum_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/accum_range_grid.h"
#include "app/copy_accum_dlg.h"
#include "app/setup_accums_task.h"
#include "model/accumulator_collection.h"
#include "platform/core/app_context.h"
#include "platform/core/company.h"
#include "platform/core/message_box.h"
#include "platform/core/shared_file.h"
#include "platform/kvio/kvio_data_file.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/kv_combo_box.h"
#include "tests/app/fake_accum_checks.h"
#include "tests/model/store_fixtures.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/modal_run.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

namespace fs = std::filesystem;
using C = AccumRangeGrid::Column;
using D = SetUpAccumDlg;
using Names = std::vector<std::string>;

// The dialog runs under this number, and the tests use the same number to ask whether the GL
// master file is open and to find log texts. It has to equal the ID of SetupAccumsTask.
constexpr unsigned short kCommand = 7030;
// type_range enters this description in the Field column, while the saved range is compared with
// full_range, which holds the field code. SetUp ties the two together, so a change here must go
// through FieldDescription as well.
constexpr const char* kCurrentBalance = "Current balance"; // ACRBAL
constexpr const char* kEmptyQuestion =
    "Accumulators must have at least one account range. Instead of saving an "
    "empty accumulator, would you rather delete it?";
constexpr const char* kSaveQuestion = "Do you want to save changes to this Accumulator?";
constexpr const char* kLevelText =
    "Another process has modified the accumulator file while you were making changes "
    "to it. In order not to lose information, you will have to redo your changes.";

// An accumulator as the tests write and read it: name, description and ranges.
struct Accum {
    std::string name;
    std::string description;
    std::vector<IOAccumAcctRangeClass> ranges;
};

// Operator and field are fixed to what a row typed by type_range is expected to hold, so typed and
// constructed ranges can be compared with ==.
IOAccumAcctRangeClass full_range(const std::string& from, const std::string& to) {
    return IOAccumAcctRangeClass(IOAcctRangeClass::FullAccounts, from, to, IOAccumAcctRangeClass::AddOperator,
                                 "ACRBAL", 0, 0);
}

// Appends in the order of the calls and writes nothing; the caller still has to call
// WriteOutAccums. The collection owns its accumulators and ranges, so the ranges are copied and
// `accum` stays usable.
void add_to(AccumulatorCollection& accums, const Accum& accum) {
    auto made = std::make_unique<Accumulator>(accum.name, accum.description);
    for (const auto& range : accum.ranges) {
        made->m_acctRanges.push_back(std::make_unique<IOAccumAcctRangeClass>(range));
    }
    accums.m_accumulators.push_back(std::move(made));
}

// Focus events reach only the active window.
void activate(kvDialog& dialog) {
    dialog.activateWindow();
    // Activation is only a request to the window system. Without the wait, the keystrokes and
    // focus checks that follow could run before the dialog is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

kvComboBox& name_combo(kvDialog& d) {
    return *d.GetDlgItemAs<kvComboBox>(D::kIdName);
}

// Keeps the order of the list, so comparing the result also checks the sorting.
Names combo_names(kvDialog& d) {
    Names names;
    for (int i = 0; i < name_combo(d).GetCount(); ++i) {
        names.push_back(name_combo(d).GetLBText(i));
    }
    return names;
}

// Types `text` over the name combo's edit field and leaves it with Tab.
void type_name(kvDialog& d, const std::string& text) {
    kvComboBox& combo = name_combo(d);
    combo.setFocus();
    combo.lineEdit()->selectAll();
    // Deleting explicitly lets an empty `text` work too: typing nothing over a selection would
    // leave the old name in place.
    combo.lineEdit()->del();
    QTest::keyClicks(combo.lineEdit(), QString::fromStdString(text));
    // The Tab goes to the widget that has the focus, be it the combo or its edit field, so the
    // dialog must have been activated first. Losing the focus is what makes the dialog take or
    // refuse the name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

void set_description(kvDialog& d, const std::string& text) {
    auto* edit = d.GetDlgItemAs<QLineEdit>(D::kIdDescription);
    edit->setFocus();
    edit->selectAll();
    // The first key replaces the selected text. `text` must not be empty, since then no key is
    // sent and the old description stays.
    QTest::keyClicks(edit, QString::fromStdString(text));
}

// QAbstractButton::click does nothing on a disabled button, so a test notices that only through
// the effect it checks afterwards.
void click(kvDialog& d, int id) {
    d.GetDlgItemAs<QAbstractButton>(id)->click();
}

zereStringMemDataSource& grid_source(kvDialog& d) {
    // The cast holds only for the setup dialog; a script for the copy dialog must not come here.
    return *static_cast<SetUpAccumDlg&>(d).Grid()->DataSource();
}

// Types a range of full accounts over ACRBAL into row `row`.
void type_range(kvDialog& d, long row, const std::string& from, const std::string& to) {
    zereStringMemDataSource& source = grid_source(d);
    ASSERT_NE(accum_test::enter_cell(source, row, C::kFrom, from), zereMoveResult::Refused);
    ASSERT_NE(accum_test::enter_cell(source, row, C::kTo, to), zereMoveResult::Refused);
    ASSERT_NE(accum_test::enter_cell(source, row, C::kField, kCurrentBalance), zereMoveResult::Refused);
}

// A company whose accounts are "AA-BBBB", with a field description for ACRBAL; the grid's account
// checks are the fake's.
class SetUpAccumDlgTest : public testing::Test {
protected:
    // The application object comes first because Qt widgets cannot be created without it. With a
    // key of 2 and 4 characters, "101000" is prefix 10 and account 1000, which the grid shows as
    // "10-1000".
    void SetUp() override {
        testsupport::ensureApplication();
        testsupport::LedgerBuilder(company.folder())
            .Key({2, 0, 0}, 4)
            .FieldDescription("ACRBAL", kCurrentBalance)
            .Prefix("10", "", "", "Head office")
            .Account("10", "", "", "1000", "", "Cash", 1)
            .Build();
        set_accum_range_account_checks(&checks);
    }
    // Google Test calls this before the fixture's members are destroyed, so the global pointer
    // never outlives `checks`.
    void TearDown() override { set_accum_range_account_checks(nullptr); }

    std::string path() const { return company.typeFile("ZVA", AccumulatorCollection::kFileName); }

    // Replaces the file with one holding `accums`.
    void Write(const std::vector<Accum>& accums) {
        // The constructor of the collection loads an existing file, so the removal has to come
        // before it. Otherwise a second call, as in the tests that loop, would add to the
        // accumulators left by the first.
        fs::remove(path());
        AccumulatorCollection collection;
        for (const Accum& accum : accums) {
            add_to(collection, accum);
        }
        ASSERT_EQ(collection.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    }

    // The accumulators the file holds now.
    std::vector<Accum> ReadBack() {
        AccumulatorCollection collection;
        EXPECT_EQ(collection.GetConstructorStatus(), AccumulatorCollection::kAccumOk);
        std::vector<Accum> accums;
        for (const auto& each : collection.m_accumulators) {
            Accum accum{each->GetAccumName(), each->GetAccumDesc(), {}};
            for (const auto& range : each->m_acctRanges) {
                accum.ranges.push_back(*range);
            }
            accums.push_back(accum);
        }
        return accums;
    }

    Names FileNames() {
        Names names;
        for (const Accum& accum : ReadBack()) {
            names.push_back(accum.name);
        }
        return names;
    }

    // Runs the dialog as the command does, through `script`; how many dialogs ran.
    int Run(const testsupport::ModalRun::Script& script) {
        // The script must be in place before the call below, which returns only after the dialog
        // has ended. The result is 0 when the dialog is turned down before it opens, for example
        // for a damaged file.
        testsupport::ModalRun run(script);
        run_setup_accum_dialog(nullptr, D::kTemplateId, kCommand);
        return run.runs();
    }

    // Alpha comes first in name order and is therefore the current accumulator when the dialog
    // opens. It has a single range: one Delete Range empties its grid, and row 1 is the first free
    // row.
    void WriteTwo() {
        Write({{"Alpha", "about Alpha", {full_range("101000", "101000")}},
               {"Beta", "about Beta", {full_range("100000", "109000")}}});
    }

    testsupport::TempCompany company;
    // A test that creates a ScriptedMessageBox of its own gets the questions there while that one
    // lives; after its scope they come here again.
    testsupport::ScriptedMessageBox boxes;
    accum_test::FakeAccumChecks checks;
};

TEST_F(SetUpAccumDlgTest, TheRunFollowsTheStatusOfTheFileAndClosesTheGLMasterFile) {
    using Prepare =
        std::function<void(const testsupport::TempCompany&, std::optional<platform::SharedFile>&)>;
    // The fixture's path() points into `company`, while each case here works in a company of its
    // own.
    auto file = [](const testsupport::TempCompany& c) {
        return c.typeFile("ZVA", AccumulatorCollection::kFileName);
    };
    auto writeTwo = [](const testsupport::TempCompany&, std::optional<platform::SharedFile>&) {
        AccumulatorCollection collection;
        // Beta is added before Alpha on purpose for the "read" case, whose expected list is Alpha,
        // Beta: the names must come out sorted and not in the order of adding.
        add_to(collection, {"Beta", "", {}});
        add_to(collection, {"Alpha", "", {}});
        ASSERT_EQ(collection.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    };
    struct Case {
        const char* name;
        Prepare prepare;
        bool runs;
        Names shown;
        std::string lastBox;
    };
    const std::vector<Case> cases = {
        {"no GL master file",
         [](const testsupport::TempCompany& c, auto&) {
             // Without the GL master file the run ends with no dialog and no message box, unlike
             // the cases where the accumulator file is the trouble.
             fs::remove(fs::path(c.folder()) / platform::Company::kDatabaseName);
         },
         false,
         {},
         ""},
        {"read", writeTwo, true, {"Alpha", "Beta"}, ""},
        {"no file yet", [](const testsupport::TempCompany&, auto&) {}, true, {}, ""},
        {"a folder in the file's place",
         [&file](const testsupport::TempCompany& c, auto&) { fs::create_directories(file(c)); },
         false,
         {},
         "Unable to read the accumulator file."},
        {"a damaged file",
         [&file](const testsupport::TempCompany& c, auto&) { testsupport::writeBytes(file(c), "5xZV\x01"); },
         false,
         {},
         "Unable to read the accumulator file."},
        {"held by another writer",
         [&file, &writeTwo](const testsupport::TempCompany& c, std::optional<platform::SharedFile>& writer) {
             // The file is written first, so there is something to open, and is then kept open for
             // update through `writer`. The dialog meets it in use until the end of the loop's
             // pass.
             writeTwo(c, writer);
             writer = platform::SharedFile::openUpdate(file(c), false);
             ASSERT_TRUE(writer.has_value());
         },
         false,
         {},
         "Accumulator file is in use."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new company for each case keeps one case's file from reaching the next. It is declared
        // before `writer`, so the handle is released before the company is destroyed.
        testsupport::TempCompany other;
        testsupport::LedgerBuilder(other.folder()).Key({2, 0, 0}, 4).Build();
        std::optional<platform::SharedFile> writer;
        c.prepare(other, writer);
        testsupport::ScriptedMessageBox caseBoxes;
        caseBoxes.allowUnscripted();
        // Filled only by the script, so it stays empty, as the table expects, when no dialog
        // opens.
        Names shown;
        const int runs = Run([&shown](kvDialog& d) {
            shown = combo_names(d);
            EXPECT_TRUE(xio_file_open(kCommand)) << "the dialog reads the GL master file of its command";
            click(d, D::kIdClose);
        });
        EXPECT_EQ(runs, c.runs ? 1 : 0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(caseBoxes.lastText(), c.lastBox);
        if (c.lastBox.empty()) {
            EXPECT_TRUE(caseBoxes.asked().empty());
        } else {
            EXPECT_EQ(caseBoxes.asked().back().style, MB_OK | MB_ICONEXCLAMATION);
        }
        // Checked for the refused cases too: each way out of the run must leave the GL master file
        // closed.
        EXPECT_FALSE(xio_file_open(kCommand));
    }
}

TEST_F(SetUpAccumDlgTest, ANameTypedInAnEmptyFolderReachesTheFileOnlyWhenSaved) {
    const int runs = Run([this](kvDialog& d) {
        activate(d);
        EXPECT_TRUE(name_combo(d).hasFocus() || name_combo(d).lineEdit()->hasFocus());
        EXPECT_TRUE(d.GetDlgItem(D::kIdSave)->property("default").toBool());
        // With no accumulator there is nothing to save, copy, delete, describe or move between, so
        // the user can only enter a name or close.
        for (int id : {D::kIdSave, D::kIdCopy, D::kIdDelete, D::kIdList, D::kIdDeleteRange, D::kIdDescription,
                       D::kIdPrevious, D::kIdNext}) {
            EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << id;
        }

        type_name(d, "  Net income  ");
        // The blanks at both ends are dropped, in the list as well as in the edit field, while the
        // one inside the name stays.
        EXPECT_EQ(combo_names(d), Names{"Net income"});
        EXPECT_EQ(name_combo(d).GetWindowText(), "Net income");
        // The description was disabled until the name was accepted, so it must have been enabled
        // by the time the Tab settles.
        EXPECT_TRUE(d.GetDlgItem(D::kIdDescription)->hasFocus());
        EXPECT_TRUE(d.GetDlgItem(D::kIdSave)->isEnabled());
        EXPECT_FALSE(fs::exists(path())) << "nothing is written before Save";

        set_description(d, "Income less expenses");
        // The higher range goes into row 0 and the lower into row 1; the file is expected to hold
        // them the other way round.
        type_range(d, 0, "109000", "109000");
        type_range(d, 1, "100000", "101000");
        click(d, D::kIdSave);
        EXPECT_TRUE(boxes.asked().empty()) << boxes.lastText();
        click(d, D::kIdClose);
    });
    EXPECT_EQ(runs, 1);
    const std::vector<Accum> saved = ReadBack();
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0].name, "Net income");
    EXPECT_EQ(saved[0].description, "Income less expenses");
    // The outer parentheses are needed because the preprocessor would otherwise split the braced
    // list at its comma into further macro arguments.
    EXPECT_EQ(saved[0].ranges, (std::vector<IOAccumAcctRangeClass>{full_range("100000", "101000"),
                                                                   full_range("109000", "109000")}))
        << "ranges are saved in range order";
}

TEST_F(SetUpAccumDlgTest, SavingAnEmptyGridAsksWhetherToDeleteInstead) {
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        WriteTwo();
        testsupport::ScriptedMessageBox asked;
        // Just one answer is queued. After Yes, the close must therefore ask nothing; after No,
        // the script queues a second answer itself.
        asked.answer(answer);
        Run([&](kvDialog& d) {
            activate(d);
            // Alpha's only range is the current row, so this leaves the grid empty.
            click(d, D::kIdDeleteRange);
            click(d, D::kIdSave);
            ASSERT_EQ(asked.asked().size(), 1U);
            EXPECT_EQ(asked.asked()[0].text, kEmptyQuestion);
            // MB_DEFBUTTON2 makes No the default, so pressing Enter without reading does not
            // delete.
            EXPECT_EQ(asked.asked()[0].style, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
            if (answer == IDYES) {
                EXPECT_EQ(combo_names(d), Names{"Beta"});
                EXPECT_EQ(static_cast<D&>(d).CurrentName(), "Beta");
                EXPECT_EQ(d.GetDlgItemText(D::kIdDescription), "about Beta");
            } else {
                // No neither saves nor deletes: Alpha stays current with its range missing from
                // the grid, and that still counts as a change.
                EXPECT_EQ(static_cast<D&>(d).CurrentName(), "Alpha");
                asked.answer(IDNO); // the close question, about the deleted range
            }
            click(d, D::kIdClose);
            EXPECT_FALSE(d.IsRunning());
        });
        EXPECT_EQ(FileNames(), answer == IDYES ? Names{"Beta"} : (Names{"Alpha", "Beta"}));
    }
}

TEST_F(SetUpAccumDlgTest, NextSavesValidChangesWithoutAQuestionAndStaysOnAnInvalidRow) {
    WriteTwo();
    const std::vector<Accum> before = ReadBack();
    Run([&](kvDialog& d) {
        activate(d);
        auto& dlg = static_cast<D&>(d);
        EXPECT_FALSE(d.GetDlgItem(D::kIdPrevious)->isEnabled());
        EXPECT_TRUE(d.GetDlgItem(D::kIdNext)->isEnabled());

        // Only the case of the description changed: moving does not save it.
        set_description(d, "ABOUT ALPHA");
        click(d, D::kIdNext);
        EXPECT_EQ(dlg.CurrentName(), "Beta");
        EXPECT_EQ(ReadBack()[0].description, "about Alpha");
        click(d, D::kIdPrevious);
        EXPECT_EQ(dlg.CurrentName(), "Alpha");

        set_description(d, "Alpha, changed");
        // Row 0 already holds 101000, so this adds a lower range after it. The move saves both,
        // and 100000 comes first in the file.
        type_range(d, 1, "100000", "100000");
        click(d, D::kIdNext);
        EXPECT_TRUE(boxes.asked().empty()) << boxes.lastText();
        EXPECT_EQ(dlg.CurrentName(), "Beta");
        EXPECT_TRUE(d.GetDlgItem(D::kIdPrevious)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(D::kIdNext)->isEnabled());
        const std::vector<Accum> saved = ReadBack();
        EXPECT_EQ(saved[0].description, "Alpha, changed");
        EXPECT_EQ(saved[0].ranges, (std::vector<IOAccumAcctRangeClass>{full_range("100000", "100000"),
                                                                       full_range("101000", "101000")}));

        // A row without its field fails the row checks: nothing moves, nothing is written.
        const std::string file = testsupport::readBytes(path());
        set_description(d, "Beta, changed");
        // Only From is filled in; a later step needs the row to stay incomplete.
        ASSERT_NE(accum_test::enter_cell(grid_source(d), 1, C::kFrom, "101000"), zereMoveResult::Refused);
        {
            testsupport::ScriptedMessageBox refusals;
            refusals.allowUnscripted();
            click(d, D::kIdPrevious);
            EXPECT_FALSE(refusals.asked().empty()) << "the user is told why";
        }
        EXPECT_EQ(dlg.CurrentName(), "Beta");
        EXPECT_EQ(d.GetDlgItemText(D::kIdDescription), "Beta, changed");
        EXPECT_EQ(testsupport::readBytes(path()), file);
        // The refused move left the changes in the dialog, so closing asks about them. No drops
        // them, and Beta keeps its old description in the file.
        boxes.answer(IDNO);
        click(d, D::kIdClose);
    });
    EXPECT_EQ(ReadBack()[1].description, before[1].description);
}

TEST_F(SetUpAccumDlgTest, DeletingTheEmptiedAccumulatorOnAMoveLandsOnItsNeighbour) {
    struct Case {
        // Deleting B with Next lands on C, with Previous on A. Next on C and Previous on A have no
        // case because those buttons are disabled at the ends of the list.
        int from; // clicks of Next before the range is deleted
        int button;
        std::string lands;
    };
    const std::vector<Case> cases = {
        {0, D::kIdNext, "B"},
        {1, D::kIdNext, "C"},
        {1, D::kIdPrevious, "A"},
        {2, D::kIdPrevious, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.button == D::kIdNext ? " next" : " previous"));
        Write({{"A", "", {full_range("100000", "100000")}},
               {"B", "", {full_range("100000", "100000")}},
               {"C", "", {full_range("100000", "100000")}}});
        testsupport::ScriptedMessageBox asked;
        // The single Yes is for the delete question; the moves before it and the close after it
        // must ask nothing.
        asked.answer(IDYES);
        std::string deleted;
        Run([&](kvDialog& d) {
            activate(d);
            for (int i = 0; i < c.from; ++i) {
                click(d, D::kIdNext);
            }
            // Read before the click, since afterwards the neighbour is current. The expected file
            // is the three names without this one.
            deleted = static_cast<D&>(d).CurrentName();
            click(d, D::kIdDeleteRange);
            click(d, c.button);
            EXPECT_EQ(asked.lastText(), kEmptyQuestion);
            EXPECT_EQ(static_cast<D&>(d).CurrentName(), c.lands);
            click(d, D::kIdClose);
        });
        Names left = {"A", "B", "C"};
        std::erase(left, deleted);
        EXPECT_EQ(FileNames(), left);
    }
}

TEST_F(SetUpAccumDlgTest, ChoosingAnotherNameFromTheListDropsTheChanges) {
    WriteTwo();
    Run([&](kvDialog& d) {
        activate(d);
        set_description(d, "never saved");
        click(d, D::kIdDeleteRange);
        name_combo(d).setFocus();
        // Unlike Next and Previous, which save valid changes, a choice from the list throws them
        // away without asking, even with the grid emptied.
        QTest::keyClick(&name_combo(d), Qt::Key_Down);
        EXPECT_EQ(static_cast<D&>(d).CurrentName(), "Beta");
        EXPECT_TRUE(boxes.asked().empty()) << boxes.lastText();
        QTest::keyClick(&name_combo(d), Qt::Key_Up);
        EXPECT_EQ(d.GetDlgItemText(D::kIdDescription), "about Alpha");
        // The deleted range is back, so returning to Alpha shows the stored accumulator and not
        // the edited one.
        EXPECT_EQ(grid_source(d).CellValue(0, C::kFrom), "10-1000");
        click(d, D::kIdClose);
        EXPECT_FALSE(d.IsRunning()) << "nothing left to ask about";
    });
    EXPECT_EQ(ReadBack()[0].description, "about Alpha");
    EXPECT_EQ(ReadBack()[0].ranges.size(), 1U);
}

TEST_F(SetUpAccumDlgTest, NamesOfBlanksAndEmptyNamesAreRefused) {
    WriteTwo();
    Run([&](kvDialog& d) {
        activate(d);
        boxes.answer(IDOK);
        type_name(d, "   ");
        ASSERT_EQ(boxes.asked().size(), 1U);
        EXPECT_EQ(boxes.asked()[0].text,
                  "An accumulator must have a non-blank name.  Enter an accumulator name.");
        EXPECT_EQ(boxes.asked()[0].style, MB_OK);
        // A name of blanks sends the user back to the edit field, whereas an empty one, below,
        // puts the current name back.
        EXPECT_TRUE(name_combo(d).lineEdit()->hasFocus());

        boxes.answer(IDOK);
        type_name(d, "");
        ASSERT_EQ(boxes.asked().size(), 2U);
        EXPECT_EQ(boxes.asked()[1].text, "Enter an accumulator name.");
        EXPECT_EQ(boxes.asked()[1].style, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(name_combo(d).GetWindowText(), "Alpha") << "the current name is shown again";
        EXPECT_EQ(combo_names(d), (Names{"Alpha", "Beta"}));

        // A name of the list in another case selects that accumulator; the same name does nothing.
        type_name(d, "beta");
        EXPECT_EQ(static_cast<D&>(d).CurrentName(), "Beta");
        EXPECT_EQ(combo_names(d), (Names{"Alpha", "Beta"}));
        EXPECT_EQ(boxes.asked().size(), 2U);

        // Leaving an empty name for [Close] asks nothing.
        name_combo(d).setFocus();
        name_combo(d).lineEdit()->clear();
        // Leaving the empty field with Tab brought up a box above; moving to the close button must
        // not, or the user could not get out without a name.
        d.GetDlgItem(D::kIdClose)->setFocus();
        EXPECT_EQ(boxes.asked().size(), 2U);
        click(d, D::kIdClose);
    });
    EXPECT_EQ(FileNames(), (Names{"Alpha", "Beta"}));
}

TEST_F(SetUpAccumDlgTest, CopyAsksBeforeReplacingAndIsRefusedWithUnsavedChanges) {
    Write({{"Alpha", "about Alpha", {full_range("100000", "109000"), full_range("101000", "101000")}},
           {"Beta", "about Beta", {}},
           {"Gamma", "about Gamma", {full_range("100000", "100000")}}});
    // The copy dialog's scripts: OK with a name, after a first OK with blanks only.
    auto copyAs = [](const std::string& name) {
        // `name` is captured by value because the script runs long after copyAs has returned.
        return [name](kvDialog& copy) {
            EXPECT_EQ(copy.GetTemplateId(), CopyAccumDlg::kTemplateId);
            auto* edit = copy.GetDlgItemAs<QLineEdit>(CopyAccumDlg::kIdName);
            // The refused blank name raises a box, so each copy that opens this dialog needs an
            // IDOK queued before any other answer.
            edit->setText("   ");
            copy.OnOK();
            EXPECT_TRUE(copy.IsRunning()) << "a blank name is refused";
            edit->setText(QString::fromStdString("  " + name + " "));
            copy.OnOK();
            EXPECT_FALSE(copy.IsRunning());
        };
    };
    // The scripts are used in the order in which dialogs open: the setup dialog, then one for each
    // copy dialog opened from inside it.
    testsupport::ModalRun run({
        [&](kvDialog& d) {
            activate(d);
            // Unsaved changes: refused before the copy dialog opens.
            set_description(d, "about alpha");
            boxes.answer(IDOK);
            click(d, D::kIdCopy);
            EXPECT_EQ(boxes.lastText(), "Save changes to this accumulator before copying it.");
            EXPECT_EQ(boxes.asked().back().style, MB_OK | MB_ICONEXCLAMATION);
            // Typing the stored text again leaves no difference from the file, so copying is
            // allowed without a save.
            set_description(d, "about Alpha");

            // Onto an existing name, No: nothing is copied.
            boxes.answer(IDOK).answer(IDNO);
            click(d, D::kIdCopy);
            // Entry 0 is the refusal over unsaved changes, entry 1 the blank name, and the last
            // one the question about replacing.
            EXPECT_EQ(boxes.asked()[1].text, "Enter an accumulator name.");
            EXPECT_EQ(boxes.lastText(), "The accumulator beta already exists.  Do you want to replace it?");
            EXPECT_EQ(boxes.asked().back().style, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
            EXPECT_EQ(static_cast<D&>(d).CurrentName(), "Alpha");
            EXPECT_EQ(ReadBack()[1].ranges.size(), 0U);

            // Yes: the copy takes the existing one's place and becomes current.
            boxes.answer(IDOK).answer(IDYES);
            click(d, D::kIdCopy);
            EXPECT_EQ(static_cast<D&>(d).CurrentName(), "beta");
            EXPECT_EQ(combo_names(d), (Names{"Alpha", "beta", "Gamma"}));
            EXPECT_EQ(d.GetDlgItemText(D::kIdDescription), "about Alpha");

            // A new name goes to its place in name order.
            boxes.answer(IDOK);
            // The copy is taken from the current "beta", which by now equals Alpha. That is why
            // both copies are compared with Alpha at the end.
            click(d, D::kIdCopy);
            EXPECT_EQ(static_cast<D&>(d).CurrentName(), "Delta");
            EXPECT_EQ(combo_names(d), (Names{"Alpha", "beta", "Delta", "Gamma"}));
            click(d, D::kIdClose);
        },
        copyAs("beta"),
        copyAs("beta"),
        copyAs("Delta"),
    });
    // Called directly because Run accepts only a single script.
    run_setup_accum_dialog(nullptr, D::kTemplateId, kCommand);
    // One setup dialog and three copy dialogs; the first click on Copy was refused before a dialog
    // opened. Save is never clicked, so the copies found in the file were written by Copy itself.
    EXPECT_EQ(run.runs(), 4);
    const std::vector<Accum> saved = ReadBack();
    ASSERT_EQ(saved.size(), 4U);
    EXPECT_EQ(FileNames(), (Names{"Alpha", "beta", "Delta", "Gamma"}));
    for (const std::size_t copy : {std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(saved[copy].name);
        EXPECT_EQ(saved[copy].description, "about Alpha");
        EXPECT_EQ(saved[copy].ranges, saved[0].ranges);
    }
}

// All five cases run for each of the three ways to close, 15 runs in all, each on a newly written
// file.
TEST_F(SetUpAccumDlgTest, ClosingAsksAboutChangesOnlyWhenThereAreAny) {
    struct Case {
        const char* name;
        bool change;
        bool invalidRow;
        std::vector<int> answers;
        bool closes;
        std::string description; // in the file afterwards
    };
    const std::vector<Case> cases = {
        {"no changes", false, false, {}, true, "about Alpha"},
        {"Yes", true, false, {IDYES}, true, "ABOUT ALPHA"},
        {"Yes with an invalid row", true, true, {IDYES}, false, "about Alpha"},
        {"No", true, false, {IDNO}, true, "about Alpha"},
        {"Cancel", true, false, {IDCANCEL}, false, "about Alpha"},
    };
    // How the user closes: [Close], Escape and the window's close box ask the same question.
    const std::vector<std::pair<const char*, std::function<void(kvDialog&)>>> ways = {
        {"[Close]", [](kvDialog& d) { click(d, D::kIdClose); }},
        {"Escape", [](kvDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](kvDialog& d) { d.close(); }},
    };
    for (const auto& way : ways) {
        const std::function<void(kvDialog&)>& close = way.second;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.first) + ", " + c.name);
            WriteTwo();
            const std::string file = testsupport::readBytes(path());
            testsupport::ScriptedMessageBox asked;
            // With the invalid row, further boxes may follow the question once Yes has been given,
            // so only the first one is compared.
            asked.allowUnscripted();
            for (const int answer : c.answers) {
                asked.answer(answer);
            }
            Run([&](kvDialog& d) {
                activate(d);
                if (c.change) {
                    set_description(d, "ABOUT ALPHA"); // a change of case alone counts here
                }
                if (c.invalidRow) {
                    // From alone makes the row incomplete: Yes then cannot save, and the dialog
                    // stays open with the file untouched.
                    ASSERT_NE(accum_test::enter_cell(grid_source(d), 1, C::kFrom, "101000"),
                              zereMoveResult::Refused);
                }
                close(d);
                if (c.change) {
                    ASSERT_FALSE(asked.asked().empty());
                    EXPECT_EQ(asked.asked()[0].text, kSaveQuestion);
                    EXPECT_EQ(asked.asked()[0].style, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
                } else {
                    EXPECT_TRUE(asked.asked().empty());
                }
                EXPECT_EQ(d.IsRunning(), !c.closes);
                if (d.IsRunning()) {
                    // After Cancel or a failed save the dialog is still open, and it has to end
                    // for Run to return.
                    d.EndDialog(IDCANCEL);
                }
            });
            EXPECT_EQ(ReadBack()[0].description, c.description);
            if (c.description == "about Alpha") {
                EXPECT_EQ(testsupport::readBytes(path()), file) << "nothing was written";
            }
        }
    }
}

TEST_F(SetUpAccumDlgTest, AnotherProcessSavingMeanwhileCancelsTheDialogAndKeepsItsAccumulators) {
    WriteTwo();
    boxes.answer(IDOK);
    Run([&](kvDialog& d) {
        activate(d);
        // The other save must come from a real second process and after the dialog has read the
        // file, so that the file changes behind the dialog's back.
        const int written = store_fixtures::in_child([] {
            AccumulatorCollection theirs;
            // The child's collection has loaded Alpha and Beta first, so the file holds three
            // accumulators afterwards.
            add_to(theirs, {"Theirs", "from the other process", {full_range("100000", "100000")}});
            return static_cast<int>(theirs.WriteOutAccums());
        });
        ASSERT_EQ(written, AccumulatorCollection::kAccumOk);
        set_description(d, "mine");
        click(d, D::kIdSave);
        ASSERT_EQ(boxes.asked().size(), 1U) << "no question about saving";
        EXPECT_EQ(boxes.asked()[0].text, kLevelText);
        EXPECT_EQ(boxes.asked()[0].style, MB_OK | MB_ICONEXCLAMATION);
        // No script step closes the dialog here: it ends by itself after the box, and "mine" is
        // dropped.
        EXPECT_FALSE(d.IsRunning());
    });
    EXPECT_EQ(FileNames(), (Names{"Alpha", "Beta", "Theirs"}));
    EXPECT_EQ(ReadBack()[0].description, "about Alpha");
}

// Tools > Accumulators over the program's main window.
class SetupAccumsTaskTest : public SetUpAccumDlgTest {
protected:
    void SetUp() override {
        // The base class creates the application object, which has to exist before the frame
        // widget.
        SetUpAccumDlgTest::SetUp();
        frame = std::make_unique<kvAppFrame>();
        app.SetMainWindow(frame.get());
    }
    void TearDown() override {
        // `frame` is destroyed after this and before `app`, so the application must let go of the
        // pointer first.
        app.SetMainWindow(nullptr);
        SetUpAccumDlgTest::TearDown();
    }

    kvApplication app{"Corvalo"};
    std::unique_ptr<kvAppFrame> frame;
};

TEST_F(SetupAccumsTaskTest, RunsTheDialogOverTheMainWindowAndEndsOnceWithStatusZero) {
    struct Case {
        const char* name;
        bool readable;
    };
    for (const Case c : {Case{"read", true}, Case{"unreadable", false}}) {
        SCOPED_TRACE(c.name);
        if (c.readable) {
            WriteTwo();
        } else {
            testsupport::writeBytes(path(), "5xZV");
        }
        testsupport::ScriptedMessageBox asked;
        asked.allowUnscripted();
        SetupAccumsTask task;
        EXPECT_EQ(task.ID(), 7030);
        EXPECT_EQ(task.Name(), "Set Up Accumulators");
        EXPECT_EQ(task.Flags(), 4);
        // Set only by the script, so it stays null when the dialog never opens.
        QWidget* parent = nullptr;
        testsupport::ModalRun run([&parent](kvDialog& d) {
            parent = d.parentWidget();
            EXPECT_EQ(d.GetTemplateId(), D::kTemplateId);
            EXPECT_EQ(d.GetWindowText(), "Set Up Accumulators");
            click(d, D::kIdClose);
        });
        task.Start();
        EXPECT_EQ(run.runs(), c.readable ? 1 : 0);
        if (c.readable) {
            EXPECT_EQ(parent, frame.get());
        } else {
            EXPECT_EQ(asked.lastText(), "Unable to read the accumulator file.");
        }
        // Start has returned only after the dialog closed, so the task must have ended by now. An
        // unreadable file also ends it once with status 0; the user learns of the failure from the
        // box alone.
        EXPECT_EQ(task.EndCount(), 1);
        EXPECT_EQ(task.GetStatus(), 0);
        EXPECT_FALSE(xio_file_open(kCommand));
    }
}

TEST_F(SetupAccumsTaskTest, WithoutTheAccountChecksTheTaskFailsAndSaysWhy) {
    // Undoes what SetUp installed, leaving the grid without account checks.
    set_accum_range_account_checks(nullptr);
    testsupport::RecordingLog log;
    // No dialog is expected; should one open all the same, the script ends it and the test fails
    // on the count instead of waiting.
    testsupport::ModalRun run([](kvDialog& d) { d.EndDialog(IDCANCEL); });
    SetupAccumsTask task;
    task.Start();
    EXPECT_EQ(run.runs(), 0);
    EXPECT_EQ(task.EndCount(), 1);
    // Unlike an unreadable file, this failure shows in the status, and the reason goes to the log
    // as a single text under the command's number.
    EXPECT_EQ(task.GetStatus(), kvTaskStatusEnded);
    EXPECT_EQ(log.textsOf(kCommand).size(), 1U);
}

} // namespace
