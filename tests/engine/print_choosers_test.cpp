/*
 * Drives the two chooser dialogs for printing statements, and the list control they share, with
 * mouse and key events and checks what they show, choose and store. ChooserTest gives each test a
 * temporary company with design files and a main frame whose status bar the list writes to.
 * run_with opens a dialog and hands it to a script that makes checks and then ends it; the choice
 * and the rollback are read from the dialog object afterwards. SecuredRun turns record security on
 * for as long as it lives, so texts and layout can be compared with and without it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "engine/bfit_list_ctrl.h"
#include "engine/design_chooser_dlg.h"
#include "engine/prefix_chooser_dlg.h"
#include "gl/glm_data_file.h"
#include "gl/rls_cache_manager.h"
#include "model/io_stmt_des.h"
#include "model/prefix_grp_collection.h"
#include "model/stmt_grp.h"
#include "platform/core/account_key.h"
#include "platform/core/app_context.h"
#include "platform/core/message_box.h"
#include "platform/core/preferences.h"
#include "platform/security/record_security.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/kv_dialog_unit.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/modal_run.h"
#include "tests/support/operator_override.h"
#include "tests/support/qt_application.h"
#include "tests/support/temp_company.h"

namespace {

// The column widths are stored under these two sections, one for each dialog. Both start with
// "zv", the name the fixture gives its application.
const char* const kDesignSection = "zv\\PrintStatements Design Chooser";
const char* const kPrefixSection = "zv\\PrintStatements Prefix Chooser";
// Shown in the description column in place of a description when the file cannot be read; the row
// itself stays in the list.
const char* const kUnreadable = "Unable to get the description.";

using Rows = std::vector<std::pair<std::string, std::string>>;

Rows rows_of(const BFitListCtrl& list) {
    Rows rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        rows.emplace_back(list.RowName(row), list.topLevelItem(row)->text(1).toStdString());
    }
    return rows;
}

std::string selected_name(const BFitListCtrl& list) {
    // A negative row means that nothing is selected. It is caught here so that RowName is not
    // asked for such a row.
    return list.SelectedRow() < 0 ? "<none>" : list.RowName(list.SelectedRow());
}

double stored_width(const char* section, const char* key) {
    // -1 stands for "nothing stored" and is returned whenever the read reports a failure. The
    // tests store 0 or more, so the two cannot be confused.
    double value = -1;
    return xpref_get_value(1, section, key, 1, value) == 0 ? value : -1;
}

// A company with three designs (one of them not a design at all) and, unless told otherwise,
// three statement groups (one unreadable); the application is "zv" with a main frame whose status
// bar the lists write to.
class ChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before a widget can be created, so this comes ahead of
        // the frame.
        testsupport::ensureApplication();
        m_frame = std::make_unique<kvAppFrame>();
        m_frame->SetStatusBar(new kvStatusBar(1));
        m_app.SetMainWindow(m_frame.get());
        WriteDesign("IncS", "Income statement");
        WriteDesign("BalS", "Balance sheet");
        // Written as raw bytes and not through IOStmtDes, which gives a file that has a design's
        // extension but cannot be read as one.
        testsupport::writeBytes(m_company.typeFile("ZVD", "Bad.ZVD"), "not a design");
    }
    // Takes the frame out of the application while both exist. Members are destroyed in reverse
    // order, so m_frame goes before m_app, which would otherwise be left with a pointer to a
    // destroyed window.
    void TearDown() override { m_app.SetMainWindow(nullptr); }

    // The name carries neither folder nor extension. Tests that need an empty start make another
    // TempCompany first and then write their designs again.
    void WriteDesign(const std::string& name, const std::string& description) {
        IOStmtDes design;
        design.SetStmtDesDesc(description);
        ASSERT_EQ(design.WriteStmtDes(name, nullptr), IOStmtDes::kDesOk);
    }
    // Left to the tests that want groups, because the design chooser starts in individual mode
    // when the company has none, and some cases check just that.
    void WriteGroups() {
        for (const auto& [name, description] : Rows{{"Annual", "Year end"}, {"Q1", "First quarter"}}) {
            StmtGrp group;
            group.SetStmtGrpDesc(description);
            ASSERT_EQ(group.WriteStmtGrp(name), StmtGrp::kGrpOk);
        }
        testsupport::writeBytes(m_company.typeFile("ZVN", "Broken.ZVN"), "not a group");
    }
    std::string PaneText() const { return m_frame->StatusBar()->GetPaneText(0); }

    // Declared first and so destroyed last, after the frame and the application.
    testsupport::TempCompany m_company;
    kvApplication m_app{"zv"};
    std::unique_ptr<kvAppFrame> m_frame;
};

// Record security applies to the run: prefixes in the key, the switch on for the GL master file and
// operator "alice", without privileges, signed on; the manager is set up on the master file.
class SecuredRun {
public:
    // Signs the operator on before the ledger is built. m_operator is the first member, so it is
    // also the last to be undone, after the destructor body has run.
    explicit SecuredRun(const std::string& folder) : m_operator("alice") {
        testsupport::LedgerBuilder builder(folder);
        builder.Key({2, 2, 0}, 4).Company(1).Prefix("10", "", "", "Main").Prefix("10", "20", "", "Sales");
        builder.RecordSecurity(true).Operator("alice");
        builder.Build();
        // Opened after Build, which has to put the ledger in the folder first.
        m_glm = std::make_unique<GlmDataFile>(7010, kvioFile::ReadOnly, kvioFile::Shared);
        platform::record_security_flush();
        GetCacheManager()->Initialize(m_glm.get());
    }
    ~SecuredRun() {
        // The manager was given a bare pointer to the master file, so it is terminated before the
        // file is released. A default key definition then replaces the one with prefixes, so that
        // the tests that follow do not run with it.
        RLSCacheManager::Terminate();
        m_glm.reset();
        platform::xk_use_definition(platform::AccountKeyDefinition{});
    }
    // A copy would bring a second destructor, which would terminate the manager and reset the
    // account key while the first run still needs them.
    SecuredRun(const SecuredRun&) = delete;
    SecuredRun& operator=(const SecuredRun&) = delete;

private:
    testsupport::ScopedOperator m_operator;
    std::unique_ptr<GlmDataFile> m_glm;
};

// Runs `dialog` with `script`; answers DoModal's result.
template <class Dialog> int run_with(Dialog& dialog, const std::function<void(Dialog&)>& script) {
    // Must be in place before DoModal, which does not return until the dialog has ended. The cast
    // is unchecked: it holds because the dialog that opens during the run is the one passed in.
    testsupport::ModalRun run([&](kvDialog& d) { script(static_cast<Dialog&>(d)); });
    return dialog.DoModal();
}

QPoint row_centre(const BFitListCtrl& list, int row) {
    // The point is in viewport coordinates, so a click at it has to be sent to list.viewport() and
    // not to the list itself.
    return list.visualItemRect(list.topLevelItem(row)).center();
}

// The order of the rows becomes the order of the collection. The caller keeps ownership and lends
// the dialogs a pointer, so the result has to outlive them.
std::unique_ptr<PrefixGrpCollection> prefix_groups(const Rows& rows) {
    auto groups = std::make_unique<PrefixGrpCollection>();
    for (const auto& [name, description] : rows) {
        PrefixGrp group;
        group.SetPrefixGrpName(name);
        group.SetPrefixGrpDesc(description);
        groups->m_prefixGrps.push_back(group);
    }
    return groups;
}

// The mode and first row follow the run's names: the first name's extension (exactly ".ZVD" for a
// design) picks the mode, its name without extension the row, whatever its case.
TEST_F(ChooserTest, DesignChooserStartsFromTheRunsNames) {
    struct Case {
        const char* what;
        // Whether the company has statement groups. Without them the mode is individual even when
        // the run names a group.
        bool groups;
        std::vector<std::string> runNames;
        int mode;
        std::string selected;
    };
    // A name that is missing or not listed leaves row 0 selected: "Annual" among the groups, "Bad"
    // among the designs. "IncS.zvd" shows both rules at once: its extension is not exactly ".ZVD",
    // which gives group mode, and no group is called IncS, which gives row 0.
    const std::vector<Case> cases = {
        {"a group, then a design", true, {"Q1.ZVN", "A.ZVD"}, DesignChooserDlg::kGroupMode, "Q1"},
        {"a design", true, {"IncS.ZVD"}, DesignChooserDlg::kIndividualMode, "IncS"},
        {"the row ignores case", true, {"incs.ZVD"}, DesignChooserDlg::kIndividualMode, "IncS"},
        {"the extension does not", true, {"IncS.zvd"}, DesignChooserDlg::kGroupMode, "Annual"},
        {"a name that is not listed", true, {"Gone.ZVN"}, DesignChooserDlg::kGroupMode, "Annual"},
        {"no run names", true, {}, DesignChooserDlg::kGroupMode, "Annual"},
        {"no groups, no names", false, {}, DesignChooserDlg::kIndividualMode, "Bad"},
        {"no groups, a group named", false, {"Q1.ZVN"}, DesignChooserDlg::kIndividualMode, "Bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A company for each row keeps the groups written for one case out of the next.
        testsupport::TempCompany company;
        WriteDesign("IncS", "Income statement");
        // Sorts before "IncS", so a fall back to row 0 can be told from a match by name. Here it
        // is a proper design with an empty description.
        WriteDesign("Bad", "");
        if (c.groups) {
            WriteGroups();
        }
        DesignChooserDlg dialog(m_frame.get(), 2000, &c.runNames, 0);
        EXPECT_EQ(run_with<DesignChooserDlg>(dialog,
                                             [&](DesignChooserDlg& d) {
                                                 EXPECT_EQ(d.GetMode(), c.mode);
                                                 EXPECT_EQ(d.GetDlgItemAs<QRadioButton>(1010)->isChecked(),
                                                           c.mode == DesignChooserDlg::kGroupMode);
                                                 EXPECT_EQ(d.GetDlgItemAs<QRadioButton>(1020)->isChecked(),
                                                           c.mode == DesignChooserDlg::kIndividualMode);
                                                 EXPECT_EQ(selected_name(*d.List()), c.selected);
                                                 d.OnCancel();
                                             }),
                  IDCANCEL);
        // Cancel leaves the choice empty although a row was selected.
        EXPECT_EQ(dialog.GetChoice(), "");
    }
}

// Each mode lists its files with their descriptions; a file that cannot be read says so. A click
// on the other radio refills the list and starts it at row 0.
TEST_F(ChooserTest, DesignChooserListsDesignsOrGroupsAndARadioClickRefills) {
    WriteGroups();
    // The rows come sorted by name and not in the order of writing: IncS was written before BalS,
    // and Broken after Q1.
    const Rows groups = {{"Annual", "Year end"}, {"Broken", kUnreadable}, {"Q1", "First quarter"}};
    const Rows designs = {{"Bad", kUnreadable}, {"BalS", "Balance sheet"}, {"IncS", "Income statement"}};
    const std::vector<std::string> names = {"Q1.ZVN"};
    DesignChooserDlg dialog(nullptr, 2000, &names, 0);
    run_with<DesignChooserDlg>(dialog, [&](DesignChooserDlg& d) {
        EXPECT_EQ(rows_of(*d.List()), groups);
        QTest::mouseClick(d.GetDlgItemAs<QRadioButton>(1020), Qt::LeftButton);
        EXPECT_EQ(d.GetMode(), DesignChooserDlg::kIndividualMode);
        EXPECT_EQ(rows_of(*d.List()), designs);
        EXPECT_EQ(selected_name(*d.List()), "Bad");
        QTest::mouseClick(d.GetDlgItemAs<QRadioButton>(1010), Qt::LeftButton);
        EXPECT_EQ(d.GetMode(), DesignChooserDlg::kGroupMode);
        EXPECT_EQ(rows_of(*d.List()), groups);
        // Back in group mode the list starts at "Annual" and not at "Q1", so the run's name counts
        // for the first filling only.
        EXPECT_EQ(selected_name(*d.List()), "Annual");
        d.OnCancel();
    });
}

// OK takes the selected row and the rollback; with no row selected the choice stays "". Enter in
// the list is OK too.
TEST_F(ChooserTest, DesignChooserOkReadsTheRowAndTheRollback) {
    WriteGroups();
    {
        DesignChooserDlg dialog(nullptr, 2000, nullptr, 3);
        EXPECT_EQ(run_with<DesignChooserDlg>(dialog,
                                             [](DesignChooserDlg& d) {
                                                 auto* combo = d.GetDlgItemAs<QComboBox>(1030);
                                                 // The items run from 0 to 25, so an item's index is
                                                 // also its rollback: the 3 passed in shows as "3",
                                                 // and index 12 is read back as 12.
                                                 ASSERT_EQ(combo->count(), 26);
                                                 EXPECT_EQ(combo->itemText(0), "0");
                                                 EXPECT_EQ(combo->itemText(25), "25");
                                                 EXPECT_EQ(combo->currentText(), "3");
                                                 combo->setCurrentIndex(12);
                                                 // Rows are Annual, Broken and Q1, so row 2 is "Q1".
                                                 d.List()->SelectRow(2);
                                                 QTest::mouseClick(d.GetDlgItemAs<QPushButton>(IDOK),
                                                                   Qt::LeftButton);
                                             }),
                  IDOK);
        EXPECT_EQ(dialog.GetChoice(), "Q1");
        EXPECT_EQ(dialog.GetRollback(), 12);
        EXPECT_EQ(dialog.GetMode(), DesignChooserDlg::kGroupMode);
    }
    {
        DesignChooserDlg dialog(nullptr, 2000, nullptr, 25);
        EXPECT_EQ(run_with<DesignChooserDlg>(dialog,
                                             [](DesignChooserDlg& d) {
                                                 // OK without a selection still ends the dialog with
                                                 // IDOK, so a caller has to be ready for an empty
                                                 // choice. The rollback, here the largest item, is
                                                 // kept.
                                                 d.List()->clearSelection();
                                                 d.OnOK();
                                             }),
                  IDOK);
        EXPECT_EQ(dialog.GetChoice(), "");
        EXPECT_EQ(dialog.GetRollback(), 25);
    }
    {
        DesignChooserDlg dialog(nullptr, 2000, nullptr, 0);
        EXPECT_EQ(run_with<DesignChooserDlg>(dialog,
                                             [](DesignChooserDlg& d) {
                                                 d.List()->setFocus();
                                                 // Without run names the list starts on row 0, so one
                                                 // step down reaches "Broken". A group that cannot be
                                                 // read can be chosen all the same.
                                                 QTest::keyClick(d.List(), Qt::Key_Down);
                                                 QTest::keyClick(d.List(), Qt::Key_Return);
                                             }),
                  IDOK);
        EXPECT_EQ(dialog.GetChoice(), "Broken");
    }
}

// A double click chooses the row under the mouse and ends the dialog; beside the rows, with no row
// selected, it chooses the double-clicked text, which is "".
TEST_F(ChooserTest, DesignChooserDoubleClick) {
    WriteGroups();
    {
        DesignChooserDlg dialog(nullptr, 2000, nullptr, 4);
        EXPECT_EQ(run_with<DesignChooserDlg>(dialog,
                                             [](DesignChooserDlg& d) {
                                                 QTest::mouseDClick(d.List()->viewport(), Qt::LeftButton, {},
                                                                    row_centre(*d.List(), 2));
                                             }),
                  IDOK);
        EXPECT_EQ(dialog.GetChoice(), "Q1");
        EXPECT_EQ(dialog.GetRollback(), 4);
        EXPECT_EQ(dialog.List()->GetDblClkText(), "Q1");
        EXPECT_EQ(dialog.List()->GetDblClkPos(), 2);
    }
    {
        DesignChooserDlg dialog(nullptr, 2000, nullptr, 0);
        EXPECT_EQ(run_with<DesignChooserDlg>(dialog,
                                             [](DesignChooserDlg& d) {
                                                 d.List()->clearSelection();
                                                 // Three rows do not fill the list, so a point three
                                                 // pixels above the lower edge, close to the left
                                                 // side, lies on no row.
                                                 const QPoint below(5, d.List()->viewport()->height() - 3);
                                                 QTest::mouseDClick(d.List()->viewport(), Qt::LeftButton, {},
                                                                    below);
                                             }),
                  IDOK);
        EXPECT_EQ(dialog.GetChoice(), "");
        EXPECT_EQ(dialog.List()->GetDblClkText(), "");
        // -1 is the position for a double click that hit no row; the dialog ends with IDOK even
        // so.
        EXPECT_EQ(dialog.List()->GetDblClkPos(), -1);
    }
}

// Widths below 1 (stored 0, or none stored) fall back to 45 % of the client width less 14 for the
// name and the rest less 16 for the description; stored widths are used as they are (whole
// pixels). OK and the design chooser's double click store the widths; the prefix chooser's double
// click does not.
TEST_F(ChooserTest, ColumnWidthsFromAndToThePreferences) {
    struct Case {
        const char* what;
        double name;        // stored; < 0 for none
        double description; // stored; < 0 for none
        int expectName;     // -1: the fallback
        int expectDescription;
    };
    // The fallback applies to each column by itself: in the third row the name is taken from the
    // preferences and the description is computed. The stored 120.9 is cut to 120, not rounded to
    // 121.
    const std::vector<Case> cases = {
        {"both 0", 0, 0, -1, -1},
        {"none stored", -1, -1, -1, -1},
        {"name stored, description 0", 120.9, 0, 120, -1},
        {"both stored", 80, 200, 80, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempCompany company;
        WriteDesign("IncS", "Income statement");
        // The name alone decides, since no row stores just one of the two widths.
        if (c.name >= 0) {
            xpref_put_value(1, kDesignSection, "Name", 1, c.name);
            xpref_put_value(1, kDesignSection, "Description", 1, c.description);
        }
        DesignChooserDlg dialog(nullptr, 2000, nullptr, 0);
        run_with<DesignChooserDlg>(dialog, [&](DesignChooserDlg& d) {
            const int client = d.List()->viewport()->width();
            // With a viewport 314 pixels wide the name gets (314 - 14) * 45 / 100 = 135 and the
            // description 314 - 135 - 16 = 163.
            const int name = c.expectName >= 0 ? c.expectName : (client - 14) * 45 / 100;
            EXPECT_EQ(d.List()->columnWidth(0), name);
            EXPECT_EQ(d.List()->columnWidth(1),
                      c.expectDescription >= 0 ? c.expectDescription : client - name - 16);
            EXPECT_EQ(d.List()->headerItem()->text(0), "Name");
            EXPECT_EQ(d.List()->headerItem()->text(1), "Description");
            d.OnCancel();
        });
        // Cancel keeps what was stored.
        EXPECT_EQ(stored_width(kDesignSection, "Name"), c.name);
    }

    struct Ending {
        const char* what;
        bool prefixChooser;
        std::function<void(BFitListCtrl&)> end;
        // Whether this way of ending the dialog must write the column widths to the preferences.
        bool saved;
    };
    const auto ok = [](BFitListCtrl& list) { QTest::keyClick(&list, Qt::Key_Return); };
    const auto dblclk = [](BFitListCtrl& list) {
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row_centre(list, 0));
    };
    const std::vector<Ending> endings = {
        {"design chooser, OK", false, ok, true},
        {"design chooser, double click", false, dblclk, true},
        {"prefix chooser, OK", true, ok, true},
        {"prefix chooser, double click", true, dblclk, false},
    };
    const auto groups = prefix_groups({{"CORP", ""}});
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        testsupport::TempCompany company;
        WriteDesign("IncS", "Income statement");
        // Takes the base class and looks the list up by its type, so that one script serves both
        // dialogs.
        const auto script = [&](kvDialog& d) {
            auto* list = d.findChild<BFitListCtrl*>();
            // The widths are changed before the dialog ends; these two numbers are what must turn
            // up in the preferences, or must not.
            list->header()->resizeSection(0, 91);
            list->header()->resizeSection(1, 152);
            list->setFocus();
            e.end(*list);
        };
        // Used directly in place of run_with because the type of the dialog is chosen below. It
        // has to exist before either DoModal is called.
        testsupport::ModalRun run(script);
        int answer = 0;
        if (e.prefixChooser) {
            PrefixChooserDlg dialog(nullptr, 2010, groups.get(), "IncS", false, nullptr);
            answer = dialog.DoModal();
        } else {
            DesignChooserDlg dialog(nullptr, 2000, nullptr, 0);
            answer = dialog.DoModal();
        }
        EXPECT_EQ(answer, IDOK);
        const char* section = e.prefixChooser ? kPrefixSection : kDesignSection;
        // The company is new for each ending and holds no widths, so -1 proves that this ending
        // stored none.
        EXPECT_EQ(stored_width(section, "Name"), e.saved ? 91 : -1);
        EXPECT_EQ(stored_width(section, "Description"), e.saved ? 152 : -1);
    }
}

// The prefix chooser lists the collection in its order, starts on the first chosen group (without
// regard to case) and names the statement or group in its prompt.
TEST_F(ChooserTest, PrefixChooserRowsPreselectionAndPrompt) {
    const Rows rows = {{"CORP", "Whole company"}, {"EAST", "Eastern region"}, {"WEST", ""}};
    const auto groups = prefix_groups(rows);
    struct Case {
        std::string name;
        bool groupMode;
        std::vector<std::string> chosen;
        std::string prompt;
        std::string selected;
    };
    // Of several chosen names the first decides: "west" before "EAST" selects "WEST". "NORTH" is
    // not in the collection, so row 0 stays selected. With an empty name the prompt also loses the
    // blank before it and ends in "group:" or "statement:".
    const std::vector<Case> cases = {
        {"Q1",
         true,
         {"west", "EAST"},
         "&Select the prefix group to be used while printing statement group Q1:",
         "WEST"},
        {"IncS", false, {}, "&Select the prefix group to be used while printing statement IncS:", "CORP"},
        {"", true, {"NORTH"}, "&Select the prefix group to be used while printing statement group:", "CORP"},
        {"", false, {}, "&Select the prefix group to be used while printing statement:", "CORP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        PrefixChooserDlg dialog(m_frame.get(), 2010, groups.get(), c.name, c.groupMode, &c.chosen);
        EXPECT_EQ(run_with<PrefixChooserDlg>(dialog,
                                             [&](PrefixChooserDlg& d) {
                                                 EXPECT_EQ(rows_of(*d.List()), rows);
                                                 EXPECT_EQ(d.GetDlgItemText(1010), c.prompt);
                                                 EXPECT_EQ(selected_name(*d.List()), c.selected);
                                                 // Filling the list and selecting a row must not
                                                 // count as a change by the user.
                                                 EXPECT_FALSE(d.GetModified());
                                                 d.OnOK();
                                             }),
                  IDOK);
        EXPECT_EQ(dialog.GetChoice(), c.selected);
    }
    // A key going down in the list leaves the dialog and its choice alone.
    PrefixChooserDlg dialog(nullptr, 2010, groups.get(), "Q1", true, nullptr);
    run_with<PrefixChooserDlg>(dialog, [](PrefixChooserDlg& d) {
        d.List()->setFocus();
        QTest::keyClick(d.List(), Qt::Key_F2);
        EXPECT_TRUE(d.IsRunning());
        EXPECT_EQ(selected_name(*d.List()), "CORP");
        // With the selection gone OK gives "" and does not fall back to row 0.
        d.List()->clearSelection();
        d.OnOK();
    });
    EXPECT_EQ(dialog.GetChoice(), "");
}

// The double click goes to row 1 while the list starts on row 0, so "EAST" can come from the click
// alone and not from the starting selection.
TEST_F(ChooserTest, PrefixChooserDoubleClickTakesTheDoubleClickedText) {
    const auto groups = prefix_groups({{"CORP", ""}, {"EAST", ""}});
    PrefixChooserDlg dialog(nullptr, 2010, groups.get(), "Q1", true, nullptr);
    EXPECT_EQ(run_with<PrefixChooserDlg>(dialog,
                                         [](PrefixChooserDlg& d) {
                                             QTest::mouseDClick(d.List()->viewport(), Qt::LeftButton, {},
                                                                row_centre(*d.List(), 1));
                                         }),
              IDOK);
    EXPECT_EQ(dialog.GetChoice(), "EAST");
}

// With record security active both dialogs say so in their captions and their notes; the design
// chooser's note names what the mode chooses. Without it the notes are hidden.
TEST_F(ChooserTest, RecordSecurityTexts) {
    WriteGroups();
    const auto groups = prefix_groups({{"CORP", ""}});
    // The two blanks after %s belong to the expected text: with "group" put in, it reads
    // "statement group  you choose".
    const std::string note2000 =
        "If you do not have security rights to parts of the statement %s  you choose, "
        "associated statements will not print.";
    const auto note_for = [&](const char* what) {
        std::string text = note2000;
        return text.replace(text.find("%s"), 2, what);
    };
    const std::string note2010 =
        "If you do not have security rights to parts of the prefix group you choose, "
        "statements associated with that prefix group will not print.";
    for (bool secured : {false, true}) {
        SCOPED_TRACE(secured);
        std::unique_ptr<SecuredRun> run;
        if (secured) {
            // Lives for this pass of the loop. The dialogs are declared after it and so are
            // destroyed first, while record security is still on.
            run = std::make_unique<SecuredRun>(m_company.folder());
            // Makes sure that the setup took effect; otherwise the checks below would fail for a
            // reason that has nothing to do with the dialogs.
            ASSERT_TRUE(GetCacheManager()->GetRLSPreprocessingNecessary());
        }
        DesignChooserDlg design(nullptr, 2000, nullptr, 0);
        run_with<DesignChooserDlg>(design, [&](DesignChooserDlg& d) {
            EXPECT_EQ(d.GetWindowText(),
                      secured ? "Print Statement (Record security active)" : "Print Statement");
            EXPECT_EQ(d.GetDlgItem(1001)->isHidden(), !secured);
            if (secured) {
                EXPECT_EQ(d.GetDlgItemText(1001), note_for("group"));
                // The change of mode has to rewrite the note while the dialog is open, from
                // "group" to "design".
                QTest::mouseClick(d.GetDlgItemAs<QRadioButton>(1020), Qt::LeftButton);
                EXPECT_EQ(d.GetDlgItemText(1001), note_for("design"));
            }
            EXPECT_EQ(d.GetDlgItemText(1040), "Choose either a statement group or an individual statement:");
            d.OnCancel();
        });
        PrefixChooserDlg prefix(nullptr, 2010, groups.get(), "Q1", true, nullptr);
        run_with<PrefixChooserDlg>(prefix, [&](PrefixChooserDlg& d) {
            EXPECT_EQ(d.GetWindowText(),
                      secured ? "Select Prefix Group (Record security active)" : "Select Prefix Group");
            EXPECT_EQ(d.GetDlgItem(1002)->isHidden(), !secured);
            // Checked in both passes, because this note holds its text even while it is hidden.
            // The design chooser's note is read only in the pass where it is shown.
            EXPECT_EQ(d.GetDlgItemText(1002), note2010);
            d.OnCancel();
        });
    }
}

// Pixel geometry of a control within its dialog.
QRect in_dialog(const QWidget& dialog, const QWidget* control) {
    // mapTo goes up through all parents in between, so a control nested in another widget still
    // gives its place within the dialog.
    return QRect(control->mapTo(&dialog, QPoint(0, 0)), control->size());
}

// The layout in dialog units, at the designed size and after a resize; a resize below 300 x 150
// units is refused.
TEST_F(ChooserTest, LayoutInDialogUnits) {
    WriteGroups();
    const auto groups = prefix_groups({{"CORP", ""}});
    const auto check = [](kvDialog& d, int listId, int promptId, bool noteShown, QWidget* band) {
        const kvDialogUnit du(d);
        const QRect ok = in_dialog(d, d.GetDlgItem(IDOK));
        const QRect cancel = in_dialog(d, d.GetDlgItem(IDCANCEL));
        const QRect help = in_dialog(d, d.GetDlgItem(9));
        for (const QRect& button : {ok, cancel, help}) {
            EXPECT_EQ(button.size(), du.Size(47, 21));
            // QRect's bottom() and right() name the last pixel inside, so + 1 gives the outer edge
            // from which the distances are counted.
            EXPECT_EQ(button.bottom() + 1, d.height() - du.Y(7));
        }
        // The buttons are placed from the right: Help ends 7 units from the edge, with Cancel and
        // then OK to its left and gaps of 3 units between them.
        EXPECT_EQ(help.right() + 1, d.width() - du.X(7));
        EXPECT_EQ(cancel.right() + 1 + du.X(3), help.left());
        EXPECT_EQ(ok.right() + 1 + du.X(3), cancel.left());

        const QRect prompt = in_dialog(d, d.GetDlgItem(promptId));
        // A visible security note takes 20 units above the prompt. The list hangs below the prompt
        // and ends above the buttons, so it is the list that gives up the height.
        EXPECT_EQ(prompt.top(), du.Y(7) + (noteShown ? du.Y(20) : 0));
        EXPECT_EQ(prompt.left(), du.X(7));
        const QRect list = in_dialog(d, d.GetDlgItem(listId));
        EXPECT_EQ(list.left(), du.X(7));
        EXPECT_EQ(list.top(), prompt.bottom() + 1 + du.Y(3));
        EXPECT_EQ(list.bottom() + 1 + du.Y(7), ok.top());
        // The design chooser has a box of 97 units to the right of its list, level with its top.
        // The prefix chooser passes null, and its list then reaches the right margin.
        if (band != nullptr) {
            const QRect box = in_dialog(d, band);
            EXPECT_EQ(box.width(), du.X(97));
            EXPECT_EQ(box.left(), list.right() + 1 + du.X(3));
            EXPECT_EQ(box.right() + 1, d.width() - du.X(7));
            EXPECT_EQ(box.top(), list.top());
        } else {
            EXPECT_EQ(list.right() + 1, d.width() - du.X(7));
        }
    };
    // Runs the same checks three times: at the designed size, after growing the dialog by 40 by 30
    // pixels, and after asking for less than the minimum.
    const auto check_sizes = [&](kvDialog& d, QSize designed, const std::function<void()>& again) {
        const kvDialogUnit du(d);
        EXPECT_EQ(d.size(), designed);
        again();
        d.resize(d.width() + 40, d.height() + 30);
        again();
        // Asks for 20 and 10 pixels less than the minimum; the dialog has to end up at exactly 300
        // by 150 units, with its controls laid out for that size.
        d.resize(du.X(300) - 20, du.Y(150) - 10);
        EXPECT_EQ(d.size(), du.Size(300, 150));
        again();
    };
    for (bool secured : {false, true}) {
        SCOPED_TRACE(secured);
        std::unique_ptr<SecuredRun> run;
        if (secured) {
            run = std::make_unique<SecuredRun>(m_company.folder());
        }
        DesignChooserDlg design(nullptr, 2000, nullptr, 0);
        run_with<DesignChooserDlg>(design, [&](DesignChooserDlg& d) {
            check_sizes(d, kvDialogUnit(d).Size(387, 216),
                        [&] { check(d, 2020, 1040, secured, d.GetDlgItem(1050)); });
            d.OnCancel();
        });
        PrefixChooserDlg prefix(nullptr, 2010, groups.get(), "Q1", true, nullptr);
        run_with<PrefixChooserDlg>(prefix, [&](PrefixChooserDlg& d) {
            check_sizes(d, kvDialogUnit(d).Size(386, 206), [&] { check(d, 2030, 1010, secured, nullptr); });
            d.OnCancel();
        });
    }
}

// Typing in the list: the best fit is selected and the status pane shows what was typed; a
// character that fits worse beeps and is not kept (the list's own search does not run); moving in
// the list and leaving it clear the pane.
TEST_F(ChooserTest, TypeAheadInTheList) {
    const auto groups = prefix_groups({{"CASH", ""}, {"CAPITAL", ""}, {"RECEIVABLES", ""}});
    PrefixChooserDlg dialog(m_frame.get(), 2010, groups.get(), "", false, nullptr);
    run_with<PrefixChooserDlg>(dialog, [&](PrefixChooserDlg& d) {
        BFitListCtrl& list = *d.List();
        list.setFocus();
        // Typed in small letters but shown in capitals. "CA" would still fit "CASH", the first
        // row; the P moves the selection to "CAPITAL".
        QTest::keyClicks(&list, "cap");
        EXPECT_EQ(selected_name(list), "CAPITAL");
        EXPECT_EQ(PaneText(), "Find: CAP");
        // The counter keeps running over the whole program, so the test takes the difference.
        const int beeps = platform::beepCount();
        QTest::keyClicks(&list, "c");
        EXPECT_EQ(platform::beepCount() - beeps, 1);
        EXPECT_EQ(PaneText(), "Find: CAP");
        EXPECT_EQ(selected_name(list), "CAPITAL");
        QTest::keyClick(&list, Qt::Key_Backspace);
        // Two steps back leave "C", which fits "CASH" as well, yet the selection stays on
        // "CAPITAL": taking characters away does not move it.
        QTest::keyClick(&list, Qt::Key_Backspace);
        EXPECT_EQ(PaneText(), "Find: C");
        EXPECT_EQ(selected_name(list), "CAPITAL");
        QTest::keyClick(&list, Qt::Key_Home);
        EXPECT_EQ(PaneText(), "");
        EXPECT_EQ(list.Search().Typed(), "");
        // The search starts anew after Home; had the "C" been kept, this would be "CR" and would
        // fit no row.
        QTest::keyClicks(&list, "r");
        EXPECT_EQ(selected_name(list), "RECEIVABLES");
        EXPECT_EQ(PaneText(), "Find: R");
        // The event is built and sent by hand. sendEvent delivers it before it returns, so the
        // pane can be checked at once and no other widget has to take the focus.
        QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&list, &leaving);
        EXPECT_EQ(PaneText(), "");
        EXPECT_EQ(list.Search().Typed(), "");
        d.OnCancel();
    });
}

} // namespace
