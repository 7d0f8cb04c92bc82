/*
 * Runs the accumulators and prefix groups listing tasks against a temporary company and compares
 * what they print, save, log and report with literal expectations. The fixture fixes the clock and
 * builds the ledger first; a test then writes its accumulator or prefix group files, creates a
 * task and passes both to Run, which returns the lines the hub recorder captured for the latest
 * print job. Saved file names, the run mode and the recorded jobs are shared state that outlives a
 * single run, so tests with several runs reset or count them between runs.
 */
#include "app/setup_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/accum_prefix_listings.h"
#include "model/accumulator_collection.h"
#include "model/prefix_grp_collection.h"
#include "platform/core/app_context.h"
#include "platform/core/clock.h"
#include "platform/core/company.h"
#include "platform/core/kv_task.h"
#include "platform/core/options.h"
#include "platform/core/shared_file.h"
#include "platform/kvio/kvio_data_file.h"
#include "platform/print/printer.h"
#include "tests/support/hub_recorder.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The same id creates the task, keys the saved file name, selects the log entries and names the
// open GL master file, so the tests pass it to each of those calls.
constexpr unsigned short kAccums = kPrintAccumulatorsListingId;
constexpr unsigned short kPrefixes = kPrintPrefixGroupsListingId;

// The two listings of one set-up file, as the tests run them.
struct Listing {
    const char* name;
    unsigned short id;
    // The task stays owned by the caller. The tests keep it on the stack and read its end count
    // and status once this call has returned.
    void (*run)(kvTask*);
    const char* defaultName;
    // The trailing space belongs to the printed title. With the separator added by page_header the
    // line shows two spaces before the bar.
    const char* pageTitle;
};
const Listing kAccumListing{"accumulators", kAccums, print_accumulators_listing, "ACCUM.ZVA",
                            "Accumulator Report "};
const Listing kPrefixListing{"prefix groups", kPrefixes, print_prefix_groups_listing, "PREFIXES.ZVP",
                             "Prefix Group Report "};

// Shortens the range tables below. An op of 0 is expected to print as "+" and 1 as "-"; type 2
// with offset -1 on a budget field prints as "[Revised,-1]".
IOAccumAcctRangeClass range(short flag, const std::string& from, const std::string& to, short op,
                            const std::string& field, short type = 0, short offset = 0) {
    return IOAccumAcctRangeClass(flag, from, to, op, field, type, offset);
}

// A company "Acme Ltd" whose accounts are "AA-BBBB" (prefix level "Division"), with budget type 2
// "Revised" and descriptions for ACRBAL and BAPER3, on a fixed day.
class SetupListingTest : public testing::Test {
protected:
    void SetUp() override {
        platform::setClock(std::make_shared<platform::FixedClock>(platform::ClockReading::at(2026, 3, 5, 9)));
        // Two prefix characters and a base of four make six-character keys, so the stored account
        // 101000 is expected in print as 10-1000.
        Build({2, 0, 0}, 4);
        boxes.allowUnscripted();
    }
    void TearDown() override {
        // The clock is global to the process, so the fixed one is removed here. TearDown also runs
        // after a fatal assertion, which covers tests that stop halfway with a mode still set.
        platform::setClock(nullptr);
        app.SetBackground(false);
        app.SetMacroStatus(kvMacroNone);
    }

    void Build(std::array<int, 3> prefixes, int base) {
        testsupport::LedgerBuilder(company.folder())
            .Key(prefixes, base)
            .Company(1, 3, "Acme Ltd")
            .BudgetType(2, "Revised")
            .FieldDescription("ACRBAL", "Current balance")
            .FieldDescription("BAPER3", "Period 3 budget")
            .Build();
    }

    std::string AccumPath() const { return company.typeFile("ZVA", AccumulatorCollection::kFileName); }

    void WriteAccums(const std::vector<std::pair<std::string, std::vector<IOAccumAcctRangeClass>>>& accums) {
        // Starts from no file, so nothing from an earlier call in the same test can remain.
        // Removing a missing file is not an error.
        fs::remove(AccumPath());
        AccumulatorCollection collection;
        for (const auto& [name, ranges] : accums) {
            auto accum = std::make_unique<Accumulator>(name, "about " + name);
            for (const auto& each : ranges) {
                // The accumulator holds its ranges through unique pointers, so each range of the
                // caller's table is copied into a new object.
                accum->m_acctRanges.push_back(std::make_unique<IOAccumAcctRangeClass>(each));
            }
            collection.m_accumulators.push_back(std::move(accum));
        }
        // A fatal assertion in a helper returns from the helper alone. The calling test is marked
        // failed but carries on with its next statement.
        ASSERT_EQ(collection.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    }

    // A standard group, a custom group without rows and a custom partnership group with a
    // consolidated row and a partner row.
    void WritePrefixGroups() {
        PrefixGrpCollection groups;
        PrefixGrp standard("All", "every prefix");
        standard.SetSelectionCriteria(PrefixGrp::SingleConsolidated);
        PrefixGrp empty("Bare", "no rows yet");
        empty.SetSelectionCriteria(PrefixGrp::CustomPrefixGroup);
        PrefixGrp partners("Shares", "by partner");
        partners.SetSelectionCriteria(PrefixGrp::CustomPrefixGroup);
        partners.SetConsolidationOpt(PrefixGrp::ConsolidateStatements);
        partners.SetPartnershipFlag(true);
        PrefixIOItem consol;
        // Option 1 is the row expected to print as "consol". The other row uses option 2, which
        // prints its own prefix value "10" and, for the partner, the number 7.
        consol.SetPrefixAOpt(1);
        PrefixIOItem partner;
        partner.SetPrefixAOpt(2);
        partner.SetPrefixA("10");
        partner.SetPartnerOpt(2);
        partner.SetPartnerNumber(7);
        // The braces copy the rows, and the next line copies the groups in the same way, so every
        // setter has to run before these assignments; later changes to the local objects would not
        // reach the file.
        partners.m_prefixes = {consol, partner};
        groups.m_prefixGrps = {standard, empty, partners};
        ASSERT_EQ(groups.WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);
    }

    // Runs a listing's task; the lines of its job (none when the hub was not called).
    Lines Run(const Listing& listing, kvTask& task) {
        listing.run(&task);
        if (hub.jobs().empty()) {
            return {};
        }
        // Returns the newest job, whichever run made it. After a run that hands over no job, an
        // earlier job's lines come back, so a test with several runs has to compare the job count
        // before it trusts them.
        return hub.lines(hub.jobs().size() - 1);
    }

    // The members are built before SetUp and destroyed after TearDown, so SetUp can already use
    // the company's folder and TearDown can still reach the application.
    kvApplication app{"Corvalo"};
    testsupport::TempCompany company;
    testsupport::ScriptedMessageBox boxes;
    testsupport::HubRecorder hub;
};

// The header line of page `n` of a listing.
std::string page_header(const std::string& title, int n) {
    // A recorded line is a series of "position:text" pieces joined by " | ". Page 2 of the
    // accumulator listing gives "0:Accumulator Report  | 7400:Page  | 7401:2".
    return "0:" + title + " | 7400:Page  | 7401:" + std::to_string(n);
}

TEST_F(SetupListingTest, TheRunModesDecideWhatIsReadSavedAndPrinted) {
    WriteAccums({{"Net", {range(1, "101000", "109999", 0, "ACRBAL")}}});
    WritePrefixGroups();
    struct Mode {
        const char* name;
        bool background;
        MacroStatusType macro;
        bool optionsSaved;
        bool pages;
    };
    // Recording or changing a macro stores the file name but prints no pages. A background run and
    // a macro run print from the name already saved and leave it as it was.
    const Mode modes[] = {
        {"background", true, kvMacroNone, false, true}, {"M 0", false, kvMacroNone, true, true},
        {"M 1", false, kvMacroRecord, true, false},     {"M 2", false, kvMacroChange, true, false},
        {"M 3", false, kvMacroRun, true, true},
    };
    // Two listings, five modes and two saved states make 20 runs. Background and macro runs
    // without a saved name hand over nothing, which is four of them, so 16 jobs are expected.
    for (const Listing* listing : {&kAccumListing, &kPrefixListing}) {
        for (const Mode& mode : modes) {
            SCOPED_TRACE(std::string(listing->name) + ", " + mode.name);
            for (const bool saved : {true, false}) {
                SCOPED_TRACE(saved ? "a name saved" : "nothing saved");
                // The previous round may have saved a name. Without this deletion the "nothing
                // saved" rounds would find it and print.
                xm_delete_options(listing->id);
                if (saved) {
                    save_listing_file_name(listing->id, "OLD.NAM");
                }
                app.SetBackground(mode.background);
                app.SetMacroStatus(mode.macro);
                // The hub keeps the jobs of earlier rounds, so only the growth in the count tells
                // whether this run handed one over.
                const std::size_t jobsBefore = hub.jobs().size();
                kvTask task(listing->id);
                const Lines lines = Run(*listing, task);
                // Back to the plain mode before the checks, so that reading the saved name here
                // and preparing the next round do not happen in the mode under test, even when the
                // loop continues early.
                app.SetBackground(false);
                app.SetMacroStatus(kvMacroNone);
                EXPECT_EQ(task.EndCount(), 1);
                // Without a saved name a run that only reads it has no file to list.
                const bool hasName = saved || !(mode.background || mode.macro == kvMacroRun);
                // A job is expected in the two modes without pages as well; it is handed over and
                // simply has no lines.
                EXPECT_EQ(hub.jobs().size(), jobsBefore + (hasName ? 1 : 0));
                EXPECT_EQ(task.GetStatus(), hasName ? kvTaskStatusNone : kvTaskStatusEnded);
                if (!hasName) {
                    continue;
                }
                EXPECT_EQ(hub.jobs().back().title,
                          listing->id == kAccums ? "Print Accumulators " : "Print Prefix Groups ");
                const std::string kept = saved ? "OLD.NAM" : "";
                const bool defaulted = !mode.background && mode.macro != kvMacroRun;
                // An interactive run replaces even an existing name: with "OLD.NAM" saved, mode "M
                // 0" leaves ACCUM.ZVA for the accumulators, while a background run still reads
                // "OLD.NAM".
                EXPECT_EQ(read_saved_listing_file_name(listing->id),
                          mode.optionsSaved ? (defaulted ? listing->defaultName : kept) : kept);
                EXPECT_EQ(!lines.empty(), mode.pages);
                if (mode.pages) {
                    EXPECT_EQ(lines.at(1), page_header(listing->pageTitle, 1));
                }
            }
        }
    }
}

TEST_F(SetupListingTest, TheSavedFileNameIsOneRecordOfFiftyBytesEndedByAZero) {
    kvTask task(kAccums);
    WriteAccums({});
    Run(kAccumListing, task);
    std::array<char, 50> record{};
    ASSERT_EQ(xm_get_options(kAccums, record.data(), 50, 1, 0, 1), 1);
    std::array<char, 50> expected{};
    // Copies the nine letters without a terminator, as the array is already zero. Comparing whole
    // arrays thus also requires zeros in the 41 bytes after the name.
    std::memcpy(expected.data(), "ACCUM.ZVA", 9);
    EXPECT_EQ(record, expected);
    std::array<char, 254> other{};
    EXPECT_EQ(xm_get_options(kAccums, other.data(), 254, 1, 0, 1), 0) << "one record of 50 bytes, no other";

    // A name too long for the record is cut and still ended by a zero; a record without a zero is
    // read up to its end, never past it.
    save_listing_file_name(kAccums, std::string(60, 'n'));
    // Of the 60 letters 49 are kept, which leaves the last of the 50 bytes for the zero.
    EXPECT_EQ(read_saved_listing_file_name(kAccums), std::string(49, 'n'));
    const std::string full(50, 'x');
    // Written directly to the options, because save_listing_file_name would cut the name to 49
    // characters and a record without a zero could not be made.
    xm_put_options(kAccums, full.data(), 50, 1, 0);
    EXPECT_EQ(read_saved_listing_file_name(kAccums), full);
}

TEST_F(SetupListingTest, TheAccumulatorListingLineByLine) {
    // One accumulator without ranges shows that its headings and end line still print. The other
    // has a range with the flag set, printed with its prefix as 10-1000, and one with the flag
    // clear, where 4000 prints as a bare base account.
    WriteAccums(
        {{"Empty", {}},
         {"Net", {range(1, "101000", "109999", 0, "ACRBAL"), range(0, "4000", "4999", 1, "BAPER3", 2, -1)}}});
    kvTask task(kAccums);
    const Lines lines = Run(kAccumListing, task);
    const Lines expected = {
        "page 1",
        page_header("Accumulator Report ", 1),
        "0:",
        "0:File = " + AccumPath(),
        "0:Company name = Acme Ltd",
        "0:Report date = 03/05/2026",
        "0:",
        "0:Accumulator name: Empty",
        "0:Accumulator description: about Empty",
        "0:Account Ranges | 3800:+/- | 4200:Field",
        "0:End of account ranges",
        "0:",
        "0:Accumulator name: Net",
        "0:Accumulator description: about Net",
        "0:Account Ranges | 3800:+/- | 4200:Field",
        "100:10-1000 to 10-9999 | 3900:+ | 4200:Current balance",
        "100:4000 to 4999 | 3900:- | 4200:Period 3 budget[Revised,-1]",
        "0:End of account ranges",
        "0:",
        "0:--- End of Report ---",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(task.EndCount(), 1);
    EXPECT_EQ(task.GetStatus(), kvTaskStatusNone);
    EXPECT_FALSE(xio_file_open(kAccums)) << "the clean-up closes the GL master file";
}

TEST_F(SetupListingTest, AnAccountKeyOfSeventeenCharactersTakesTwoLinesPerRange) {
    // This second company is the one the listing then reads, as the 15-digit bases in the expected
    // lines show. AccumPath() still points into the fixture's company, so the file is written
    // through the collection and not through WriteAccums.
    testsupport::TempCompany wide;
    testsupport::LedgerBuilder(wide.folder())
        .Key({2, 0, 0}, 15)
        .Company(1, 3, "Acme Ltd")
        .FieldDescription("ACRBAL", "Current balance")
        .Build();
    AccumulatorCollection collection;
    auto accum = std::make_unique<Accumulator>("Net", "");
    accum->m_acctRanges.push_back(std::make_unique<IOAccumAcctRangeClass>(
        range(1, "10100000000000000", "10999999999999999", 0, "ACRBAL")));
    collection.m_accumulators.push_back(std::move(accum));
    ASSERT_EQ(collection.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    kvTask task(kAccums);
    const Lines lines = Run(kAccumListing, task);
    // Seven lines of page heading and two of name and description come first, so indexes 9 to 12
    // hold the column heading, the range's two lines and the end line.
    const Lines block(lines.begin() + 9, lines.begin() + 13);
    EXPECT_EQ(block, (Lines{"0:Account Ranges | 3800:+/- | 4200:Field",
                            "100:10-100000000000000 to 10-999999999999999", "3900:+ | 4200:Current balance",
                            "0:End of account ranges"}));
}

TEST_F(SetupListingTest, ThePrefixGroupListingLineByLine) {
    WritePrefixGroups();
    kvTask task(kPrefixes);
    const Lines lines = Run(kPrefixListing, task);
    std::string path = "PREFIXES";
    // Replaces the bare name in place with the full path, which the listing is expected to print
    // in its "File" line.
    ASSERT_TRUE(PrefixGrpCollection::BuildPrefixGrpFilename(path));
    // The layout differs from the accumulator listing: the file line follows the report date, and
    // two spaces stand after the colon in the group lines.
    const Lines expected = {
        "page 1",
        page_header("Prefix Group Report ", 1),
        "0:",
        "0:Company name = Acme Ltd",
        "0:Report date = 03/05/2026",
        "0:File = " + path,
        "0:",
        // A standard group: no rows; no partners in the GL and no flag: no partnership line.
        "0:Prefix group name:  All",
        "0:Prefix group description:  every prefix",
        "0:Prefix group type:  Single statement consolidating all prefixes",
        "0:",
        // A custom group without rows: the row heading alone.
        "0:Prefix group name:  Bare",
        "0:Prefix group description:  no rows yet",
        "0:Prefix group type:  Custom prefix group -- Consolidate onto a single statement",
        "500:Prefix A | 2000: | 3500: | 500:",
        "0:",
        // Partner columns move A, B and C to 2000, 3500 and 5000.
        "0:Prefix group name:  Shares",
        "0:Prefix group description:  by partner",
        "0:Prefix group type:  Custom prefix group -- Consolidate onto a single statement",
        "0:Partnership group = | 4400:Yes",
        "2000:Prefix A | 3500: | 5000: | 500:Partner",
        "2000:consol | 3500: | 5000: | 500:",
        "2000:10 | 3500: | 5000: | 500:7",
        "0:",
        "0:--- End of Report ---",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(task.EndCount(), 1);
    EXPECT_EQ(task.GetStatus(), kvTaskStatusNone);
}

TEST_F(SetupListingTest, AFileThatCannotBeReadFailsTheTaskAndNoFileListsNothing) {
    struct Case {
        const char* name;
        const Listing* listing;
        std::function<void()> prepare;
        short status;
    };
    // A file that exists but cannot be read ends the task with an error status, and a folder in
    // the file's place counts as such. A missing file is a normal, empty result and leaves the
    // status at none.
    const std::vector<Case> cases = {
        {"accumulators damaged", &kAccumListing, [this] { testsupport::writeBytes(AccumPath(), "5xZV\x01"); },
         kvTaskStatusEnded},
        {"accumulators a folder", &kAccumListing, [this] { fs::create_directories(AccumPath()); },
         kvTaskStatusEnded},
        {"no accumulators file", &kAccumListing, [] {}, kvTaskStatusNone},
        {"prefix groups damaged", &kPrefixListing,
         [this] { testsupport::writeBytes(company.typeFile("ZVP", "PREFIXES.ZVP"), "5xZV\x01"); },
         kvTaskStatusEnded},
        {"no prefix groups file", &kPrefixListing, [] {}, kvTaskStatusNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, be it a file or a folder, so that the "no file"
        // cases really start without one.
        fs::remove_all(AccumPath());
        fs::remove(company.typeFile("ZVP", "PREFIXES.ZVP"));
        c.prepare();
        // A new log for each case keeps the count below to this run's entries: one for a failure,
        // none for a missing file.
        testsupport::RecordingLog log;
        kvTask task(c.listing->id);
        const Lines lines = Run(*c.listing, task);
        EXPECT_TRUE(lines.empty()) << "nothing is printed";
        EXPECT_EQ(task.EndCount(), 1);
        EXPECT_EQ(task.GetStatus(), c.status);
        EXPECT_EQ(log.textsOf(c.listing->id).size(), c.status == kvTaskStatusEnded ? 1U : 0U);
    }
}

TEST_F(SetupListingTest, WithoutTheGLMasterFileNothingIsHandedOver) {
    fs::remove(fs::path(company.folder()) / platform::Company::kDatabaseName);
    for (const Listing* listing : {&kAccumListing, &kPrefixListing}) {
        SCOPED_TRACE(listing->name);
        kvTask task(listing->id);
        // Called directly because no lines are wanted. The hub must still be empty after both
        // listings, so no job count has to be taken beforehand.
        listing->run(&task);
        EXPECT_TRUE(hub.jobs().empty());
        EXPECT_EQ(task.EndCount(), 1);
        EXPECT_EQ(task.GetStatus(), kvTaskStatusEnded);
    }
}

TEST_F(SetupListingTest, EveryPageShowsItsNumber) {
    std::vector<std::pair<std::string, std::vector<IOAccumAcctRangeClass>>> many;
    many.reserve(40);
    for (int i = 0; i < 40; ++i) {
        // Starting at 100 gives names of equal length, A100 to A139. Each accumulator prints six
        // lines, from its name to the blank line after the ranges, so about 240 lines have to
        // spread over several pages.
        many.push_back({"A" + std::to_string(100 + i), {range(1, "101000", "109999", 0, "ACRBAL")}});
    }
    WriteAccums(many);
    kvTask task(kAccums);
    const Lines lines = Run(kAccumListing, task);
    int pages = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Matches only at the start of a line. Printed text begins with its position number, so an
        // ordinary line cannot be taken for a page marker.
        if (lines[i].rfind("page ", 0) == 0) {
            ++pages;
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i + 1], page_header("Accumulator Report ", pages));
        }
    }
    // A lower bound, so the test does not depend on the exact number of lines that fit on a page.
    EXPECT_GE(pages, 3);
    EXPECT_EQ(lines.back(), "0:--- End of Report ---");
}

TEST_F(SetupListingTest, ACancelledPrinterStopsBeforeTheNextAccumulator) {
    WriteAccums({{"First", {range(1, "101000", "109999", 0, "ACRBAL")}},
                 {"Second", {range(1, "101000", "109999", 0, "ACRBAL")}}});
    platform::print::set_hub_printer_hook([this](short, platform::print::PrinterJob& job) {
        job.setPollHook([this, &job] {
            // The poll looks at what this test's first job has printed so far and cancels once the
            // first accumulator is complete. That places the cancel between the two accumulators
            // without counting polls.
            for (const std::string& line : hub.lines(0)) {
                if (line == "0:End of account ranges") {
                    job.cancel();
                }
            }
        });
    });
    kvTask task(kAccums);
    const Lines lines = Run(kAccumListing, task);
    // The hook is global and its lambda holds this fixture's pointer, so it is removed before the
    // test ends; a later test's job would otherwise call into a destroyed object.
    platform::print::set_hub_printer_hook({});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "0:Accumulator name: First"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "0:Accumulator name: Second"), 0);
    // A cancelled listing still prints its closing line and ends its task exactly once.
    EXPECT_EQ(lines.back(), "0:--- End of Report ---");
    EXPECT_EQ(task.EndCount(), 1);
}

} // namespace
