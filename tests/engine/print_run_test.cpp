/*
 * Drives a whole statement run, from the choosers to the hub job, and checks how it ends: the
 * task's status, the log lines, the message boxes and that it ended once. A test first lays out
 * the ledger, designs, prefix groups and stored choices through the fixture, then installs a
 * ModalRun whose callback answers the dialogs, and only then calls Run. Status kvTaskStatusNone
 * afterwards means the hub job was reached; Ended and Cancelled mean the run stopped earlier.
 * Table tests share one fixture, so they replace the task for each case and count boxes from where
 * the previous case stopped. The last tests call single steps directly on a GeneralPrintInfo.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/bfit_list_ctrl.h"
#include "engine/design_chooser_dlg.h"
#include "engine/prefix_chooser_dlg.h"
#include "gl/rls_statement_design_cache.h"
#include "tests/engine/print_run_fixture.h"
#include "tests/support/modal_run.h"

namespace {

using printrun::DesignSpec;
using printrun::kCommand;
using printrun::PrintRunTest;

std::string selected_name(const BFitListCtrl& list) {
    // A negative row means that nothing is selected, so RowName is not asked for it.
    return list.SelectedRow() < 0 ? "<none>" : list.RowName(list.SelectedRow());
}

// Selects the row named `name` of a chooser's list ("" selects none).
void select_named(BFitListCtrl& list, const std::string& name) {
    // The chooser opens with a row of its own selected. Clearing it first means that a name which
    // matches no row leaves nothing selected, instead of keeping that first choice.
    list.SelectRow(-1);
    // The loop does not stop at a match, so of several rows with the same name the last one stays
    // selected.
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        if (list.RowName(row) == name) {
            list.SelectRow(row);
        }
    }
}

// Answers the design chooser with `design` (individual mode) and the prefix chooser with `group`;
// notes the names each showed selected at first.
struct Answers {
    // Left empty, this clears the chooser's selection and still presses OK, which is how a test
    // says "nothing chosen".
    std::string design;
    std::string group;
    // Takes precedence over `design`: the dialog is cancelled before a row is selected. The prefix
    // chooser does not look at it.
    bool cancelDesign = false;
    // Gets one entry for each dialog answered, in the order they show, and also when the dialog is
    // then cancelled. Two entries therefore mean design chooser first, prefix chooser second.
    std::vector<std::string> preselected;
};

// The callback keeps a reference to `answers`, so the caller's object must outlive the returned
// ModalRun. The callers declare it before the run for that reason.
testsupport::ModalRun answer(Answers& answers) {
    return testsupport::ModalRun([&answers](kvDialog& d) {
        // The cast is unchecked, so only tests whose dialogs are all choosers can use this helper.
        auto& chooser = static_cast<ChooserDlg&>(d);
        answers.preselected.push_back(selected_name(*chooser.List()));
        // Template 2000 is the design chooser; a dialog with another id is taken for the prefix
        // chooser.
        if (d.GetTemplateId() == 2000) {
            if (answers.cancelDesign) {
                d.OnCancel();
                return;
            }
            select_named(*chooser.List(), answers.design);
        } else {
            select_named(*chooser.List(), answers.group);
        }
        d.OnOK();
    });
}

// The application's run modes: the policy the set-up works under, whether the stored choices come
// first (the design chooser then starts on the stored design) and whether the choosers show. Every
// mode reaches the hub job: macro state 3 replays the stored choices as the background run does.
TEST_F(PrintRunTest, RunModes) {
    Ledger(true, true);
    WritePrefixGroups({"All"});
    // Both are entity-comparison designs that name their own prefix group, "All". No prefix
    // chooser is needed for them, so the cases below expect at most one chooser.
    WriteDesign("Alpha", {true, "All", ""});
    WriteDesign("Beta", {true, "All", ""});
    StoreRun({"Beta.ZVD"});

    struct Case {
        const char* name;
        bool background;
        MacroStatusType macro;
        // The value that each recorded walk of the case must have been made under, not just the
        // first.
        RLS_AUTH_POLICY policy;
        int choosers;
        std::vector<std::string> preselected;
    };
    // Beta is the stored design. Macro state 2 starts the chooser on it, while states 0 and 1
    // start on Alpha. The background run and state 3 show no chooser and take the stored design as
    // it is.
    const std::vector<Case> cases = {
        {"background", true, kvMacroNone, 2, 0, {}},        {"macro 0", false, kvMacroNone, 2, 1, {"Alpha"}},
        {"macro 1", false, kvMacroRecord, 0, 1, {"Alpha"}}, {"macro 2", false, kvMacroChange, 0, 1, {"Beta"}},
        {"macro 3", false, kvMacroRun, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode(c.background, c.macro);
        // A run that reaches the hub stores its own choices; each case starts from the same ones.
        StoreRun({"Beta.ZVD"});
        // The record of policies is shared between cases. Without clearing it, walks of the
        // previous case would be compared with this case's policy.
        printrun::walk_policies().clear();
        // A new task for each case, so that the status checked below cannot be one left by the
        // case before.
        m_task.emplace(kCommand);
        // The user takes the design the chooser starts on.
        Answers answers{c.preselected.empty() ? "" : c.preselected[0], "", false, {}};
        {
            testsupport::ModalRun run = answer(answers);
            Run();
            // Read inside the block, while the ModalRun still exists.
            EXPECT_EQ(run.runs(), c.choosers);
        }
        EXPECT_EQ(answers.preselected, c.preselected);
        // With no walk recorded, the loop below would check nothing and pass.
        ASSERT_FALSE(printrun::walk_policies().empty());
        for (RLS_AUTH_POLICY policy : printrun::walk_policies()) {
            EXPECT_EQ(policy, c.policy);
        }
        EXPECT_EQ(xio_rls_get_auth_policy(static_cast<short>(kCommand), 1), 0); // put back
        EXPECT_EQ(Task().GetStatus(), kvTaskStatusNone);                        // the hub job ran
        ExpectEndedOnce();
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PrintRunTest, MasterFileThatDoesNotOpenEndsTheRunWithALogLineAndNoBox) {
    // Ledger is not called here, so there is no master file to open. The fixture's own task
    // carries the run.
    Run();
    EXPECT_EQ(Task().GetStatus(), kvTaskStatusEnded);
    EXPECT_EQ(m_log.textsOf(kCommand),
              std::vector<std::string>{"The GL master file could not be opened; no statement was printed."});
    EXPECT_TRUE(BoxTexts().empty());
    ExpectEndedOnce();
}

TEST_F(PrintRunTest, RecordSecurityThatCannotBeSetUpEndsTheRunWithThreeLogLines) {
    Ledger(false);
    auto job = std::make_unique<GeneralPrintInfo>();
    job->m_glm_file =
        std::make_unique<GlmDataFile>(static_cast<short>(kCommand), kvioFile::ReadOnly, kvioFile::Shared);
    // The null cache manager is what makes the set-up fail. The job is passed as the owning
    // pointer itself, and on failure the function releases it and leaves the pointer null, so a
    // caller must not use the job after a false result.
    EXPECT_FALSE(start_record_security(nullptr, &Task(), job, 0));
    EXPECT_EQ(job, nullptr);
    EXPECT_EQ(Task().GetStatus(), kvTaskStatusEnded);
    EXPECT_EQ(m_log.textsOf(kCommand), (std::vector<std::string>{
                                           "Can't create CacheManager in Print Statement...",
                                           "  Either you don't have enough memory in your",
                                           "  machine or existing memory may be dysfunctional.",
                                       }));
    ExpectEndedOnce();
}

// The ways an interactive run ends before the hub job, with the task's status and the boxes shown.
TEST_F(PrintRunTest, InteractiveRunsThatEndBeforeTheHub) {
    struct Case {
        const char* name;
        Answers answers;
        bool withPrefixGroups;
        short status;
        std::vector<std::string> boxes;
    };
    // Cancelling gives the status Cancelled, while pressing OK without a usable choice gives
    // Ended. "Plain" is an ordinary design and needs a prefix group, so it fails when none is
    // chosen and, with a box, when there is no file of groups.
    const std::vector<Case> cases = {
        {"design chooser cancelled", {"Plain", "", true, {}}, true, kvTaskStatusCancelled, {}},
        {"nothing chosen", {"", "", false, {}}, true, kvTaskStatusEnded, {}},
        {"needed prefix group not chosen", {"Plain", "", false, {}}, true, kvTaskStatusEnded, {}},
        {"no prefix-groups file",
         {"Plain", "", false, {}},
         false,
         kvTaskStatusEnded,
         {"No prefix groups found.  Please set up a prefix group before printing."}},
    };
    Ledger(true);
    WriteDesign("Plain");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one company directory, so the file of an earlier case would otherwise
        // still be there for the last one. If there is no file yet, the removal fails and the
        // result is ignored.
        std::remove(m_company.typeFile("ZVP", "PREFIXES.ZVP").c_str());
        if (c.withPrefixGroups) {
            WritePrefixGroups({"All"});
        }
        m_task.emplace(kCommand);
        // Boxes pile up over the cases. The count taken here is the offset at which this case's
        // texts begin in BoxTexts; if one box was shown before, the comparison starts at index 1.
        const std::size_t boxesBefore = m_boxes.asked().size();
        // A copy, because the cases are const and the callback appends to `preselected`.
        Answers answers = c.answers;
        {
            testsupport::ModalRun run = answer(answers);
            Run();
        }
        EXPECT_EQ(Task().GetStatus(), c.status);
        const std::vector<std::string> texts = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(boxesBefore), texts.end()),
                  c.boxes);
        ExpectEndedOnce();
    }
}

TEST_F(PrintRunTest, PrefixChooserCancelledEndsAsCancelled) {
    Ledger(true);
    WritePrefixGroups({"All"});
    WriteDesign("Plain");
    // Written out by hand because Answers can cancel only the design chooser.
    testsupport::ModalRun run([](kvDialog& d) {
        if (d.GetTemplateId() == 2000) {
            select_named(*static_cast<ChooserDlg&>(d).List(), "Plain");
            d.OnOK();
        } else {
            d.OnCancel();
        }
    });
    Run();
    // Two dialogs prove that the cancel came from the prefix chooser, after a design had been
    // accepted.
    EXPECT_EQ(run.runs(), 2);
    EXPECT_EQ(Task().GetStatus(), kvTaskStatusCancelled);
    ExpectEndedOnce();
}

TEST_F(PrintRunTest, ChosenPrefixGroupReachesTheHub) {
    Ledger(true);
    WritePrefixGroups({"All", "East"});
    WriteDesign("Plain");
    Answers answers{"Plain", "East", false, {}};
    testsupport::ModalRun run = answer(answers);
    Run();
    EXPECT_EQ(run.runs(), 2);
    // The design chooser's entry comes first. "All" was the starting row of the prefix chooser, so
    // choosing "East" is a real change of selection.
    EXPECT_EQ(answers.preselected, (std::vector<std::string>{"Plain", "All"}));
    EXPECT_EQ(Task().GetStatus(), kvTaskStatusNone);
    ExpectEndedOnce();
}

// Statement groups chosen in group mode: unreadable, empty, and one whose entity-comparison design
// comes before an ordinary one.
TEST_F(PrintRunTest, StatementGroups) {
    Ledger(true);
    WritePrefixGroups({"All"});
    WriteDesign("Comparison", {true, "All", ""});
    WriteDesign("Plain");
    WriteGroup("Empty", {});
    WriteGroup("Mixed", {"Comparison", "Plain", "Comparison", "Plain"});
    // The group is valid when written; its case fails only because the file is removed while the
    // chooser is open.
    WriteGroup("Gone", {"Plain"});

    struct Case {
        const char* group;
        bool removeFirst; // the file goes after the chooser listed it
        short status;
        std::vector<std::string> boxes;
    };
    // Only the first two cases stop the run. The order message of "Mixed" is a warning, after
    // which the run goes on to the hub. That case must stay last, since the icon check after the
    // loop looks at the last box shown.
    const std::vector<Case> cases = {
        {"Gone", true, kvTaskStatusEnded, {"Unable to read the statement group Gone."}},
        {"Empty", false, kvTaskStatusEnded, {"No statements found to print."}},
        {"Mixed",
         false,
         kvTaskStatusNone,
         {"Statements will be printed out of order.  Entity comparison statements will be printed last."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        m_task.emplace(kCommand);
        const std::size_t boxesBefore = m_boxes.asked().size();
        {
            testsupport::ModalRun run([&](kvDialog& d) {
                auto& list = *static_cast<ChooserDlg&>(d).List();
                if (d.GetTemplateId() == 2000) {
                    // In group mode the rows are statement groups rather than designs, so the name
                    // selected next would otherwise not be found. A failed ASSERT leaves only this
                    // callback, with the dialog not answered.
                    ASSERT_EQ(static_cast<DesignChooserDlg&>(d).GetMode(), DesignChooserDlg::kGroupMode);
                    select_named(list, c.group);
                    // Removed before OnOK, so the name can still be selected but the file is gone
                    // when the run comes to read it.
                    if (c.removeFirst) {
                        std::remove(m_company.typeFile("ZVN", std::string(c.group) + ".ZVN").c_str());
                    }
                } else {
                    select_named(list, "All");
                }
                d.OnOK();
            });
            Run();
        }
        EXPECT_EQ(Task().GetStatus(), c.status);
        const std::vector<std::string> texts = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(boxesBefore), texts.end()),
                  c.boxes);
        ExpectEndedOnce();
    }
    // The order warning shows without an icon.
    EXPECT_EQ(m_boxes.asked().back().style & MB_ICONMASK, 0u);
}

TEST_F(PrintRunTest, UnreadableAccumulatorsFileIsLoggedInTheBackgroundAndShownOtherwise) {
    Ledger(false);
    // An ordinary design that names the accumulators "Sales". No accumulators file is written, so
    // reading it fails in both halves of the test.
    WriteDesign("Ratios", {false, "", "Sales"});
    StoreRun({"Ratios.ZVD"});

    // In the background the stored design is used without a chooser, so no ModalRun is needed for
    // this half.
    Mode(true, kvMacroNone);
    Run();
    EXPECT_EQ(Task().GetStatus(), kvTaskStatusEnded);
    // The logged text has one space between its sentences and the box text below has two, so the
    // two strings are not interchangeable.
    EXPECT_EQ(m_log.textsOf(kCommand),
              std::vector<std::string>{"Accumulator file cannot be read. Make sure accumulators exist."});
    EXPECT_TRUE(BoxTexts().empty());
    ExpectEndedOnce();

    Mode(false, kvMacroNone);
    m_task.emplace(kCommand);
    Answers answers{"Ratios", "", false, {}};
    {
        testsupport::ModalRun run = answer(answers);
        Run();
    }
    EXPECT_EQ(Task().GetStatus(), kvTaskStatusEnded);
    // The background half showed no box, so the total for the whole test is exactly the one from
    // this run.
    ASSERT_EQ(m_boxes.asked().size(), 1u);
    EXPECT_EQ(m_boxes.asked()[0].text, "Accumulator file cannot be read.  Make sure accumulators exist.");
    EXPECT_EQ(m_boxes.asked()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
    ExpectEndedOnce();
}

// The framework's report system: a task among the report commands runs, and its clean-up ends the
// framework's report rather than the task; an id no task has ends the report at once.
TEST_F(PrintRunTest, ReportSystemEntry) {
    struct Case {
        unsigned short taskId;
        short asked;
        bool runs;
    };
    // 6000 and 6998 are the ends of the accepted range, and 5999 and 6999 lie just outside it even
    // though a task has the id asked for. 6002 is within the range, but the task made for that
    // case is 6001.
    const std::vector<Case> cases = {
        {6001, 6001, true},  {6000, 6000, true},  {6998, 6998, true},
        {6001, 6002, false}, {5999, 5999, false}, {6999, 6999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        kvTask task(c.taskId);
        // A recording log for each case, so the line counts below are not raised by earlier cases.
        testsupport::RecordingLog log;
        const std::size_t boxesBefore = m_boxes.asked().size();
        zv_rpt_print_statements(c.asked, 5);
        EXPECT_EQ(task.EndCount(), 0);
        EXPECT_EQ(task.GetStatus(), c.runs ? kvTaskStatusEnded : kvTaskStatusNone); // no ledger: ends at once
        const std::vector<std::string> lines = log.textsOf(static_cast<unsigned short>(c.asked));
        // Stops the test here when nothing was logged, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Report run ended (option 5).");
        EXPECT_EQ(lines.size(), c.runs ? 2u : 1u); // the run's own line about the master file
        const std::vector<std::string> texts = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(boxesBefore), texts.end()),
                  c.runs
                      ? std::vector<std::string>{}
                      : std::vector<std::string>{"Unable to initiate the printing of a financial statement"});
    }
}

// In macro state 2 the chooser starts on the stored choice, and after OK the new choice replaces
// the stored names; otherwise the stored names are dropped before the chooser.
TEST_F(PrintRunTest, StatementChooserInMacroStates) {
    Ledger(false);
    WriteDesign("Alpha");
    WriteDesign("Beta");
    WriteDesign("Gamma");
    struct Case {
        MacroStatusType macro;
        std::string preselected;
    };
    for (const Case& c : {Case{kvMacroChange, "Beta"}, Case{kvMacroNone, "Alpha"}}) {
        SCOPED_TRACE(c.macro);
        Mode(false, c.macro);
        GeneralPrintInfo job;
        job.m_run_names = {"Beta.ZVD"};
        job.m_rollback = 2;
        // Turns the stored names into design items before the chooser step. The checks below
        // expect a single item, "Gamma", so the item built here for "Beta" must be replaced and
        // not added to.
        build_design_items(job);
        Answers answers{"Gamma", "", false, {}};
        bool cancelled = false;
        {
            testsupport::ModalRun run = answer(answers);
            choose_statements(job, cancelled);
        }
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(answers.preselected, std::vector<std::string>{c.preselected});
        EXPECT_EQ(job.m_run_names, std::vector<std::string>{"Gamma.ZVD"});
        ASSERT_EQ(job.m_design_items.size(), 1u);
        EXPECT_EQ(job.m_design_items[0]->name, "Gamma");
    }
}

TEST_F(PrintRunTest, NothingChosenInMacroStateTwoLeavesNoStoredDesign) {
    Ledger(false);
    WriteDesign("Alpha");
    Mode(false, kvMacroChange);
    StoreRun({"Alpha.ZVD"});
    // OK with no selection, not a cancel: the run has to end with the status Ended. If the stored
    // "Alpha" survived the empty choice, there would still be a design to print.
    Answers answers{"", "", false, {}};
    testsupport::ModalRun run = answer(answers);
    Run();
    EXPECT_EQ(answers.preselected, std::vector<std::string>{"Alpha"});
    EXPECT_EQ(Task().GetStatus(), kvTaskStatusEnded);
    ExpectEndedOnce();
}

TEST_F(PrintRunTest, PrefixChooserInMacroStates) {
    Ledger(true);
    WritePrefixGroups({"All", "East", "West"});
    struct Case {
        MacroStatusType macro;
        std::vector<std::string> before;
        std::string chosen;
        std::string preselected;
        std::vector<std::string> after;
    };
    // In the second case "West" is dropped before the chooser shows, so it starts on "All" and the
    // result is only "East", not "East" and "West". In the third, choosing nothing leaves an empty
    // list.
    const std::vector<Case> cases = {
        // The stored group is preselected, then replaced.
        {kvMacroChange, {"West"}, "East", "West", {"East"}},
        {kvMacroNone, {"West"}, "East", "All", {"East"}},
        {kvMacroNone, {}, "", "All", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        Mode(false, c.macro);
        GeneralPrintInfo job;
        job.m_run_names = {"Plain.ZVD"};
        job.m_prefix_groups = std::make_unique<std::vector<std::string>>(c.before);
        Answers answers{"", c.chosen, false, {}};
        bool cancelled = false;
        {
            testsupport::ModalRun run = answer(answers);
            choose_prefix_groups(job, cancelled);
        }
        EXPECT_FALSE(cancelled);
        EXPECT_FALSE(job.m_no_prefix_group);
        EXPECT_EQ(answers.preselected, std::vector<std::string>{c.preselected});
        // An empty choice still leaves a vector in place, not a null pointer. The check also has
        // to come before the dereference below.
        ASSERT_NE(job.m_prefix_groups, nullptr);
        EXPECT_EQ(*job.m_prefix_groups, c.after);
    }
}

TEST(InsertSortedName, AscendingCaseSensitiveWithoutRepeats) {
    struct Case {
        std::vector<std::string> before;
        std::string name;
        std::vector<std::string> after;
    };
    // The order is by character code, so capitals come before small letters: "east" goes after
    // "West" and counts as different from "East". An exact repeat leaves the list as it was.
    const std::vector<Case> cases = {
        {{}, "East", {"East"}},
        {{"East", "West"}, "North", {"East", "North", "West"}},
        {{"East", "West"}, "East", {"East", "West"}},
        {{"East", "West"}, "east", {"East", "West", "east"}},
        {{"East", "West"}, "Alpha", {"Alpha", "East", "West"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names = c.before;
        insert_sorted_name(names, c.name);
        EXPECT_EQ(names, c.after);
    }
}

} // namespace

namespace {

// Entity-comparison designs: one entry per design, in design-name order, with the statements of
// its prefix groups. Under record security a group the operator may not see in full withholds the
// entry and the design.
class EntityComparisonGroups : public PrintRunTest {
protected:
    void Check(bool recordSecurity) {
        Ledger(true, recordSecurity, true);
        WritePrefixGroups({"All"});
        WriteDesign("Zeta", {true, "All", ""});
        WriteDesign("Alpha", {true, "All", ""});
        WriteDesign("Plain");

        GeneralPrintInfo job;
        // Out of order and with "Zeta" twice, to show both rules at once: four items are built,
        // but they give only two entries, Alpha and then Zeta.
        job.m_run_names = {"Zeta.ZVD", "Alpha.ZVD", "Plain.ZVD", "Zeta.ZVD"};
        build_design_items(job);
        job.m_glm_file =
            std::make_unique<GlmDataFile>(static_cast<short>(kCommand), kvioFile::ReadOnly, kvioFile::Shared);
        RLSCacheManager* manager = GetCacheManager();
        // The manager gets a plain pointer to the master file while the job keeps ownership, so
        // the job has to outlive the manager's use of it.
        ASSERT_TRUE(manager->Initialize(job.m_glm_file.get()));
        // The statement design cache exists only under record security. Without it the pointer is
        // null, which is why the lookups further down are made only in that mode.
        ASSERT_EQ(manager->getStatementDesignCM() != nullptr, recordSecurity);

        bool accumsNeeded = false;
        EXPECT_TRUE(examine_run_designs(job.m_design_items, job, accumsNeeded)); // "Plain" needs one
        EXPECT_FALSE(accumsNeeded);
        std::vector<bool> flags;
        for (const auto& item : job.m_design_items) {
            flags.push_back(item->entity_comparison);
        }
        // The flags follow the order of the run names and keep the repeat: Zeta, Alpha, Plain,
        // Zeta. Only the entries in m_ec_groups are sorted and made unique.
        EXPECT_EQ(flags, (std::vector<bool>{true, true, false, true}));
        ASSERT_EQ(job.m_ec_groups.size(), 2u);
        EXPECT_EQ(job.m_ec_groups[0]->design_name, "Alpha");
        EXPECT_EQ(job.m_ec_groups[1]->design_name, "Zeta");
        for (const auto& entry : job.m_ec_groups) {
            EXPECT_EQ(entry->authorized, !recordSecurity);
            // A group already judged refused is not expanded again for the next design.
            if (!recordSecurity) {
                EXPECT_EQ(entry->stmt_prefix_lists.size(), 1u);
            }
        }
        if (recordSecurity) {
            for (const char* design : {"Alpha.ZVD", "Zeta.ZVD"}) {
                // The cache is keyed by the design's file name with its extension, unlike
                // design_name in the entries, which has none.
                EXPECT_EQ(manager->getStatementDesignCM()->GetCacheObject(design)->m_authorization,
                          NOT_AUTHORIZED);
            }
        }
        // Called while the job, and with it the master file, still exists.
        manager->Uninitialize();
    }
};

TEST_F(EntityComparisonGroups, WithoutRecordSecurity) {
    Check(false);
}

TEST_F(EntityComparisonGroups, APrefixWithheldWithholdsTheEntryAndTheDesign) {
    Check(true);
}

} // namespace
