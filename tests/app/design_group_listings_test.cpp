/*
 * Runs the two printing listings, one for designs and one for statement groups, and checks which
 * name reaches the hub, what stays saved for the next run and how the task ends. The fixture
 * installs a chooser that records its arguments and returns `answer`, while the hub recorder keeps
 * the jobs. A run takes its name either from the chooser or from the saved option records,
 * depending on the background flag and the macro state. Those settings and the chooser outlast a
 * single run, so they are set before a task starts and put back afterwards.
 */
#include "app/design_group_listings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/setup_listing.h"
#include "platform/core/app_context.h"
#include "platform/core/company.h"
#include "platform/core/kv_task.h"
#include "platform/core/options.h"
#include "platform/core/text.h"
#include "tests/support/hub_recorder.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Each id is both the key of the saved option records and the id of the task that reads them.
constexpr unsigned short kDesigns = kPrintDesignListingId;
constexpr unsigned short kGroups = kPrintStatementGroupListingId;

// Builds the expected bytes of a record: the text at the front and zeros up to N, so
// record<254>("A") is one letter and 253 zeros. The text must fit in N bytes, as memcpy copies its
// full length.
template <std::size_t N> std::array<char, N> record(const std::string& text) {
    std::array<char, N> bytes{};
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

// Reads one record back at a size of N bytes. A failed read is reported with its record number but
// does not stop the test, so the comparison on the result still runs.
template <std::size_t N> std::array<char, N> stored(unsigned short id, short number) {
    std::array<char, N> bytes{};
    EXPECT_EQ(xm_get_options(id, bytes.data(), static_cast<short>(N), number, 0, 1), 1)
        << "record " << number;
    return bytes;
}

// One chooser call as the listing made it.
struct ChooserCall {
    std::string title, extension, kind, initialName, folder;
    // Compares all five strings, which lets a single EXPECT_EQ on a vector check the number of
    // calls and their arguments together.
    bool operator==(const ChooserCall&) const = default;
};

class DesignGroupListingTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::LedgerBuilder(company.folder()).Key({2, 0, 0}, 4).Build();
        boxes.allowUnscripted();
        // The lambda reads `answer` when it is called, so a test may change the answer between two
        // runs. It holds the fixture's address and must not stay installed once the fixture is
        // gone; TearDown removes it.
        set_listing_file_chooser([this](const std::string& title, const std::string& extension,
                                        const std::string& kind, const std::string& initialName,
                                        const std::string& folder) {
            calls.push_back({title, extension, kind, initialName, folder});
            return answer;
        });
    }
    void TearDown() override {
        set_listing_file_chooser({});
        // A failed ASSERT leaves a test before its own resets, so the mode is restored here too.
        app.SetBackground(false);
        app.SetMacroStatus(kvMacroNone);
    }

    // The chooser's answer: `name` chosen in the folder of `type`.
    void Choose(const std::string& type, const std::string& name) {
        // The leading 0 says that a file was chosen; the cancelled cases below use 1.
        answer = {0, company.typeFolder(type), name};
    }

    kvApplication app{"Corvalo"};
    testsupport::TempCompany company;
    testsupport::ScriptedMessageBox boxes;
    testsupport::HubRecorder hub;
    std::vector<ChooserCall> calls;
    ListingFileChoice answer;
};

TEST_F(DesignGroupListingTest, TheSavedOptionsByteForByteAndTheirOlderRecords) {
    save_design_listing_names(kDesigns, {"A", "B"});
    // Record 1 is the number of names as a two-byte integer, low byte first, so two names give {2,
    // 0}. The names follow from record 2 on, one record each.
    EXPECT_EQ((stored<2>(kDesigns, 1)), (std::array<char, 2>{2, 0}));
    EXPECT_EQ((stored<254>(kDesigns, 2)), record<254>("A"));
    EXPECT_EQ((stored<254>(kDesigns, 3)), record<254>("B"));
    EXPECT_EQ(xm_get_option_desc(kDesigns), "Print design A, B");
    EXPECT_EQ(read_saved_design_listing_names(kDesigns), (Names{"A", "B"}));

    save_group_listing_name(kGroups, "Q1");
    // A group listing saves one name, so there is no count and the name itself is record 1.
    EXPECT_EQ((stored<254>(kGroups, 1)), record<254>("Q1"));
    EXPECT_EQ(xm_get_option_desc(kGroups), "Print statement group Q1");
    EXPECT_EQ(read_saved_group_listing_name(kGroups), "Q1");

    // The older records of 50 bytes.
    xm_delete_options(kDesigns);
    // The older layout has the same two-byte count and numbering; its name records are shorter, so
    // the reader has to accept 50 bytes where the save functions write 254.
    const std::int16_t one = 1;
    xm_put_options(kDesigns, &one, 2, 1, 0);
    const auto old = record<50>("OLDDES");
    xm_put_options(kDesigns, old.data(), 50, 2, 0);
    EXPECT_EQ(read_saved_design_listing_names(kDesigns), Names{"OLDDES"});
    xm_delete_options(kGroups);
    const auto oldGroup = record<50>("OLDGRP");
    xm_put_options(kGroups, oldGroup.data(), 50, 1, 0);
    EXPECT_EQ(read_saved_group_listing_name(kGroups), "OLDGRP");

    // Nothing saved: no names.
    xm_delete_options(kDesigns);
    xm_delete_options(kGroups);
    EXPECT_TRUE(read_saved_design_listing_names(kDesigns).empty());
    EXPECT_EQ(read_saved_group_listing_name(kGroups), "");
}

// Runs both listings in all five modes. Each run starts with "Saved" in the options and "Chosen"
// ready in the chooser, so the job's title tells where the name came from.
TEST_F(DesignGroupListingTest, TheChooserAndTheSavedNamesFollowTheRunMode) {
    struct Mode {
        const char* name;
        bool background;
        MacroStatusType macro;
        bool chooser;
        std::string initial; // of the chooser
        std::string listed;  // the hub job's title
        std::string savedAfter;
    };
    // In the background and while a macro runs nobody is asked: the saved name is listed and stays
    // saved. In the other three states the chooser's name is listed and replaces the saved one,
    // and only a macro being changed offers the saved name as the initial name.
    const std::vector<Mode> modes = {
        {"background", true, kvMacroNone, false, "", "Saved", "Saved"},
        {"M 0", false, kvMacroNone, true, "", "Chosen", "Chosen"},
        {"M 1", false, kvMacroRecord, true, "", "Chosen", "Chosen"},
        {"M 2", false, kvMacroChange, true, "Saved", "Chosen", "Chosen"},
        {"M 3", false, kvMacroRun, false, "", "Saved", "Saved"},
    };
    struct Listing {
        const char* name;
        unsigned short id;
        void (*run)(kvTask*);
        const char* type;
        ChooserCall call; // without its initial name
    };
    const Listing listings[] = {
        {"design",
         kDesigns,
         print_design_listing,
         "ZVD",
         {"Print Statement Design Data", "ZVD", "Statement Design", "", ""}},
        {"group",
         kGroups,
         print_statement_group_listing,
         "ZVN",
         {"Print Statement Group", "ZVN", "Statement Group", "", company.typeFolder("ZVN")}},
    };
    for (const Listing& listing : listings) {
        for (const Mode& mode : modes) {
            SCOPED_TRACE(std::string(listing.name) + ", " + mode.name);
            if (listing.id == kDesigns) {
                // Two names are saved, but the run sends one job, titled with the first of them.
                save_design_listing_names(kDesigns, {"Saved", "Other"});
            } else {
                save_group_listing_name(kGroups, "Saved");
            }
            Choose(listing.type, "Chosen");
            calls.clear();
            app.SetBackground(mode.background);
            app.SetMacroStatus(mode.macro);
            // The hub keeps the jobs of earlier runs, so the check is on growth: the third run
            // starts at 2 and must reach 3.
            const std::size_t jobs = hub.jobs().size();
            kvTask task(listing.id);
            listing.run(&task);
            app.SetBackground(false);
            app.SetMacroStatus(kvMacroNone);
            if (mode.chooser) {
                ChooserCall expected = listing.call;
                expected.initialName = mode.initial;
                EXPECT_EQ(calls, std::vector<ChooserCall>{expected});
            } else {
                EXPECT_TRUE(calls.empty());
            }
            ASSERT_EQ(hub.jobs().size(), jobs + 1);
            EXPECT_EQ(hub.jobs().back().title, mode.listed);
            EXPECT_EQ(task.EndCount(), 1);
            EXPECT_EQ(task.GetStatus(), kvTaskStatusNone);
            if (listing.id == kDesigns) {
                const Names after = read_saved_design_listing_names(kDesigns);
                // "Saved" stands for the untouched pair. A chosen design replaces the whole list,
                // so "Other" goes as well.
                EXPECT_EQ(after, mode.savedAfter == "Saved" ? (Names{"Saved", "Other"}) : Names{"Chosen"});
            } else {
                EXPECT_EQ(read_saved_group_listing_name(kGroups), mode.savedAfter);
            }
        }
    }
}

TEST_F(DesignGroupListingTest, FailuresEndTheTaskOnceWithoutAHubCall) {
    const std::string designs = company.typeFolder("ZVD");
    const fs::path folder(designs);
    // The sibling has the same parent and the same name in capitals, and it is created so that its
    // refusal cannot come from a missing folder. The folder check must therefore respect letter
    // case.
    const std::string sibling =
        (folder.parent_path() / platform::toUpper(folder.filename().string())).string();
    fs::create_directories(sibling);
    struct Case {
        const char* name;
        void (*run)(kvTask*);
        unsigned short id;
        ListingFileChoice answer;
        bool removeDatabase;
        short status;
        std::string box;
    };
    const char* outside = "The selected file must be in the directory specified in File Locations.";
    // The cases that remove the database come last, because the removal is not undone. The very
    // last one shows that a cancel still counts as a cancel when the database is missing.
    const std::vector<Case> cases = {
        {"design, cancelled",
         print_design_listing,
         kDesigns,
         {1, designs, ""},
         false,
         kvTaskStatusCancelled,
         ""},
        {"group, cancelled",
         print_statement_group_listing,
         kGroups,
         {1, "", ""},
         false,
         kvTaskStatusCancelled,
         ""},
        {"design, another folder",
         print_design_listing,
         kDesigns,
         {0, company.folder(), "X"},
         false,
         kvTaskStatusEnded,
         outside},
        {"design, a sibling differing in case",
         print_design_listing,
         kDesigns,
         {0, sibling, "X"},
         false,
         kvTaskStatusEnded,
         outside},
        {"group, another folder",
         print_statement_group_listing,
         kGroups,
         {0, designs, "X"},
         false,
         kvTaskStatusEnded,
         outside},
        {"design, no GL master file",
         print_design_listing,
         kDesigns,
         {0, designs, "X"},
         true,
         kvTaskStatusEnded,
         ""},
        {"design, no GL master file, cancelled",
         print_design_listing,
         kDesigns,
         {1, designs, ""},
         true,
         kvTaskStatusCancelled,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.removeDatabase) {
            fs::remove(fs::path(company.folder()) / platform::Company::kDatabaseName);
        }
        answer = c.answer;
        // A recorder of its own starts each case without boxes, so a text left by an earlier case
        // cannot satisfy or spoil the check.
        testsupport::ScriptedMessageBox asked;
        asked.allowUnscripted();
        kvTask task(c.id);
        c.run(&task);
        EXPECT_TRUE(hub.jobs().empty());
        EXPECT_EQ(task.EndCount(), 1);
        EXPECT_EQ(task.GetStatus(), c.status);
        EXPECT_EQ(asked.lastText(), c.box);
        if (!c.box.empty()) {
            EXPECT_EQ(asked.asked().back().style, MB_OK | MB_ICONEXCLAMATION);
        }
    }
}

TEST_F(DesignGroupListingTest, AGroupFolderThatIsTheDataFolderNamesTheCurrentFolder) {
    // Only the group type is moved to the data folder. The design folder used next is then outside
    // it, and the refusal has its own wording for this arrangement.
    company.database()
        .prepare("UPDATE file_control SET folder = ?1 WHERE type_code = 'ZVN'")
        .bind(1, company.folder())
        .run();
    answer = {0, company.typeFolder("ZVD"), "X"};
    testsupport::ScriptedMessageBox asked;
    asked.allowUnscripted();
    kvTask task(kGroups);
    print_statement_group_listing(&task);
    EXPECT_EQ(asked.lastText(), "The selected file must be in the current folder.");
    EXPECT_EQ(task.GetStatus(), kvTaskStatusEnded);

    // A file of that folder is listed.
    answer = {0, company.folder(), "Q1"};
    kvTask again(kGroups);
    print_statement_group_listing(&again);
    // The count of 1 also proves that the refused run above sent no job.
    ASSERT_EQ(hub.jobs().size(), 1U);
    EXPECT_EQ(hub.jobs()[0].title, "Q1");
}

TEST_F(DesignGroupListingTest, LongTitlesAreCutForThePrinterAndForTheHub) {
    const std::string name(45, 'g');
    save_group_listing_name(kGroups, name);
    // A running macro takes the saved name without asking, so all 45 characters reach the listing.
    app.SetMacroStatus(kvMacroRun);
    kvTask task(kGroups);
    print_statement_group_listing(&task);
    app.SetMacroStatus(kvMacroNone);
    ASSERT_EQ(hub.jobs().size(), 1U);
    EXPECT_EQ(hub.jobs()[0].title, name.substr(0, 40));

    _printer_setup setup;
    xh_hub_def def;
    // Called directly because the printer's title has a shorter limit than the hub's: the same 45
    // characters are cut to 30 in `setup` and to 40 in `def`.
    fill_listing_definitions(kGroups, name, nullptr, nullptr, nullptr, setup, def);
    EXPECT_EQ(setup.title, name.substr(0, 30));
    EXPECT_EQ(def.title, name.substr(0, 40));
    EXPECT_EQ(def.command_id, static_cast<short>(kGroups));
    EXPECT_EQ(def.flag, 1);
}

TEST_F(DesignGroupListingTest, WithoutAChooserAnInteractiveRunSaysWhyAndFails) {
    // An empty function takes away the chooser that SetUp installed.
    set_listing_file_chooser({});
    for (auto* run : {print_design_listing, print_statement_group_listing}) {
        kvTask task(run == print_design_listing ? kDesigns : kGroups);
        run(&task);
        EXPECT_TRUE(hub.jobs().empty());
        EXPECT_EQ(task.EndCount(), 1);
        EXPECT_EQ(task.GetStatus(), kvTaskStatusEnded);
    }
}

} // namespace
