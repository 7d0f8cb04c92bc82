/*
 * Runs the design listing and the statement group listing end to end and compares the printed
 * lines with expected text. A test writes design or group files into a temporary company, stores
 * the names to list, runs the print function with a task, and reads back the lines the hub
 * recorded for the last job. The fixture fixes the clock and the macro status first, since the
 * printed date and the prompt-free run depend on them. Besides the text, the tests check page
 * numbering, cancelling, damaged or absent files, and that the task ends exactly once.
 */
#include "app/design_group_bodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/design_group_listings.h"
#include "app/setup_listing.h"
#include "model/io_blank_instr_class.h"
#include "model/io_page_break_class.h"
#include "model/io_stmt_des.h"
#include "model/stmt_grp.h"
#include "platform/core/app_context.h"
#include "platform/core/clock.h"
#include "platform/core/kv_task.h"
#include "platform/print/printer.h"
#include "tests/support/hub_recorder.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

using Lines = std::vector<std::string>;

// Each id serves twice: the names to list are saved under it, and the task that prints them is
// created with it.
constexpr unsigned short kDesigns = kPrintDesignListingId;
constexpr unsigned short kGroups = kPrintStatementGroupListingId;

// A point size of 0 lists as plain "Blank Instruction"; any other size used here adds a suffix, so
// 8 gives "Blank Instruction  (point size = 8)".
std::unique_ptr<IOBlankInstrClass> blank(short pointSize) {
    auto record = std::make_unique<IOBlankInstrClass>();
    record->SetFontSize(pointSize);
    return record;
}

// The flag shows up in the listing as the answer to "Print the statement footer? ", 1 as Yes and 0
// as No.
std::unique_ptr<IOPageBreakClass> page_break(unsigned short printFooter) {
    auto record = std::make_unique<IOPageBreakClass>();
    record->SetPrintFooter(printFooter);
    return record;
}

// The lines of `lines` from the first line `from` up to, not including, the first line `to` after it.
Lines between(const Lines& lines, const std::string& from, const std::string& to) {
    // A missing start line comes back as a one-line message, so the failed comparison names the
    // line that was not found.
    auto begin = std::find(lines.begin(), lines.end(), from);
    if (begin == lines.end()) {
        return {"no line " + from};
    }
    // The search starts after the opening line. If `to` never occurs, everything up to the end of
    // the listing is returned, which one test uses on purpose.
    auto end = std::find(begin + 1, lines.end(), to);
    return Lines(begin + 1, end);
}

// Only whole lines match, including the leading number and colon; a search for part of a line
// needs its own predicate.
long count(const Lines& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

// Recorded lines join their cells with " | ", each cell led by a number and a colon. Title "T" on
// page 2 gives "0:T | 7400:Page  | 7401:2", with two spaces after "Page" that must stay.
std::string page_header(const std::string& title, int n) {
    return "0:" + title + " | 7400:Page  | 7401:" + std::to_string(n);
}

// The value cell always carries 4400, whatever the indent: 250, "Ratio symbol =" and ":1" give
// "250:Ratio symbol = | 4400::1".
std::string label(short indent, const std::string& text, const std::string& value) {
    return std::to_string(indent) + ":" + text + " | 4400:" + value;
}

// A company "Acme Ltd" on a fixed day; the listings are replayed stored runs (macro status 3), so
// they print without asking.
class DesignGroupBodiesTest : public testing::Test {
protected:
    // The fixed day is what makes "0:Report date = 03/05/2026" a constant in the expected
    // listings.
    void SetUp() override {
        platform::setClock(std::make_shared<platform::FixedClock>(platform::ClockReading::at(2026, 3, 5, 9)));
        testsupport::LedgerBuilder(company.folder()).Key({2, 0, 0}, 4).Company(1, 3, "Acme Ltd").Build();
        boxes.allowUnscripted();
        app.SetMacroStatus(kvMacroRun);
    }
    // The hook, the clock and the macro status are set outside the fixture's own data, so they are
    // put back after each test. The hook must go before the fixture is destroyed, because the
    // cancel test installs one that captures `this`.
    void TearDown() override {
        platform::print::set_hub_printer_hook({});
        platform::setClock(nullptr);
        app.SetMacroStatus(kvMacroNone);
    }

    std::string DesignPath(const std::string& name) const { return company.typeFile("ZVD", name + ".ZVD"); }

    // ASSERT_EQ leaves only this helper, so after a failed write the test is marked failed but its
    // body carries on.
    void Write(IOStmtDes& design, const std::string& name) {
        ASSERT_EQ(design.WriteStmtDes(name, nullptr), IOStmtDes::kDesOk);
    }

    // A design of body `blanks` point sizes (the last is the closing line), described "about <name>".
    void WriteDesign(const std::string& name, const std::vector<short>& blanks) {
        // With {0, 6, 0} the listing shows items 1 and 2, the second with point size 6; the last 0
        // is the closing line and gets no number.
        IOStmtDes design;
        design.SetStmtDesDesc("about " + name);
        for (short size : blanks) {
            design.m_body.push_back(blank(size));
        }
        Write(design, name);
    }

    // The print function receives only the task, so the names have to be saved first. The result
    // is the last recorded job, or no lines when nothing was printed; without the empty check,
    // size() - 1 would wrap around.
    Lines ListDesigns(const std::vector<std::string>& names, kvTask& task) {
        save_design_listing_names(kDesigns, names);
        print_design_listing(&task);
        return hub.jobs().empty() ? Lines{} : hub.lines(hub.jobs().size() - 1);
    }

    // Works like ListDesigns but with a single name. An empty result is a real outcome here,
    // expected for unreadable and missing groups.
    Lines ListGroup(const std::string& name, kvTask& task) {
        save_group_listing_name(kGroups, name);
        print_statement_group_listing(&task);
        return hub.jobs().empty() ? Lines{} : hub.lines(hub.jobs().size() - 1);
    }

    kvApplication app{"Corvalo"};
    testsupport::TempCompany company;
    testsupport::ScriptedMessageBox boxes;
    testsupport::HubRecorder hub;
};

TEST_F(DesignGroupBodiesTest, ADesignLineByLine) {
    IOStmtDes design;
    design.SetStmtDesDesc("Balance sheet");
    design.SetStartingPageNum(4);
    design.SetEntityCompStmtFlag(1);
    design.SetLandscape(true);
    design.SetAbnormalSignMask("(#)");
    design.SetDateFormat(kDateShortMonth);
    design.SetColumnDateFormat(kColDateMonthFullYear);
    design.SetPrintHeaderOn1stPg(1);
    design.SetPrintFooterOn1stPg(0);
    design.SetPrintPageNumOn1stPg(1);
    design.SetRepeatColHdgs(0);
    design.SetRoundToNearestOpt(kRoundToTen);
    design.SetRoundingMethodOpt(kAddThenRound);
    design.SetTruncZerosAfterRound(1);
    design.SetCurrencySymbol("$");
    design.SetCurrencySymbolPos(kCurrencySymbolFloating);
    design.SetRatioSymbol(":1");
    design.SetRatioDecPlaces(2);
    design.SetPercentSymbol("%");
    design.SetPercentDecPlaces(1);
    design.SetUnitsDecPlaces(3);
    design.SetPrintThousandsSeparator(0);
    design.SetZeroPrintString("-");
    // Header and footer records are listed without a number, while body records are numbered from
    // 1. The four body records therefore print as items 1 to 3, the closing line being left out.
    design.m_header.push_back(blank(12));
    design.m_footer.push_back(page_break(1));
    design.m_body.push_back(blank(0));
    design.m_body.push_back(page_break(0));
    design.m_body.push_back(blank(8));
    design.m_body.push_back(blank(0)); // the closing line
    Write(design, "Balance");
    // The font name is read from the design, so the expected line holds whatever the default font
    // is called.
    const std::string font = "0:Font = " + design.m_defaultFont.GetFontName();

    kvTask task(kDesigns);
    const Lines lines = ListDesigns({"Balance"}, task);
    // The whole listing is compared, so order and blank lines count too. Every listed record is
    // followed by "0:", and one more "0:" precedes "Statement Instructions:", which is why two
    // stand together after the footer's page break.
    const Lines expected = {
        "page 1",
        page_header("Design Filename: " + DesignPath("Balance"), 1),
        "0:",
        "0:Design description = Balance sheet",
        "0:Company name = Acme Ltd",
        "0:Report date = 03/05/2026",
        "0:",
        "0:Starting page number = 4",
        "0:Entity comparison statement = Yes",
        font,
        "0:Print in landscape orientation",
        "0:",
        "0:Statement Design Options:",
        label(250, "Abnormal sign =", "(#)"),
        label(250, "Text field date format option =", "Dec 31, 1999"),
        label(250, "Column date format option =", "12/1999"),
        label(250, "Print the header on the first page?", "Yes"),
        label(250, "Print the footer on the first page?", "No"),
        label(250, "Print the page number on the first page?", "Yes"),
        label(250, "Repeat the column headings?", "No"),
        label(250, "Round to the nearest", "Ten"),
        label(250, "Rounding method =", "Add, then round"),
        label(250, "Truncate zeros after rounding?", "Yes"),
        label(250, "Currency symbol =", "$"),
        label(250, "Currency symbol position =", "Floating"),
        label(250, "Ratio symbol =", ":1"),
        label(250, "Decimal places for ratios =", "2"),
        label(250, "Percent symbol =", "%"),
        label(250, "Decimal places for percentages =", "1"),
        label(250, "Decimal places for unit values =", "3"),
        label(250, "Print the thousands separator?", "No"),
        label(250, "Zero print string =", "-"),
        "0:",
        "0:Statement Header:",
        "0:Blank Instruction  (point size = 12)",
        "0:",
        "0:Statement Footer:",
        "0:Page Break Instruction",
        label(250, "Print the statement footer? ", "Yes"),
        "0:End of Page Break Instruction",
        "0:",
        "0:",
        "0:Statement Instructions:",
        "0:1 - Blank Instruction",
        "0:",
        "0:2 - Page Break Instruction",
        label(250, "Print the statement footer? ", "No"),
        "0:End of Page Break Instruction",
        "0:",
        "0:3 - Blank Instruction  (point size = 8)",
        "0:",
        "0:--- End of Report ---",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(task.EndCount(), 1);
    EXPECT_EQ(task.GetStatus(), kvTaskStatusNone);
}

TEST_F(DesignGroupBodiesTest, AnEmptyBodyAPortraitDesignAndAnUnknownRoundingMethod) {
    IOStmtDes design;
    design.SetStmtDesDesc("Bare");
    // The cast stores a value the listing has no wording for; it must print an error text in that
    // place and still finish the design.
    design.SetRoundingMethodOpt(static_cast<RoundingMethodOpts>(7));
    design.m_body.push_back(blank(0)); // the closing line only
    Write(design, "Bare");

    kvTask task(kDesigns);
    const Lines lines = ListDesigns({"Bare"}, task);
    EXPECT_EQ(count(lines, "0:Print in landscape orientation"), 0);
    EXPECT_EQ(count(lines, "0:Entity comparison statement = No"), 1);
    EXPECT_EQ(count(lines, label(250, "Rounding method =", "Error - Invalid Value")), 1);
    // An empty header has no blank line after its message, whereas the footer's message is
    // followed by the "0:" that leads into the instructions.
    EXPECT_EQ(between(lines, "0:Statement Header:", "0:Statement Footer:"),
              Lines{"250:No statement header was entered"});
    EXPECT_EQ(between(lines, "0:Statement Footer:", "0:Statement Instructions:"),
              (Lines{"250:No statement footer was entered", "0:"}));
    // No line reads "none", so this takes everything after the heading. It shows both that the
    // closing line is not listed and that nothing follows the end line.
    EXPECT_EQ(between(lines, "0:Statement Instructions:", "none"), Lines{"0:--- End of Report ---"});
}

TEST_F(DesignGroupBodiesTest, EachDesignOnItsOwnPageAndADamagedOneLeftOut) {
    WriteDesign("First", {0, 0});
    WriteDesign("Third", {0, 0});
    {
        // The inner scope closes the stream, so the damaged content is on disk before the listing
        // reads it.
        std::ofstream bad(DesignPath("Second"), std::ios::binary);
        bad << "not a design";
    }
    kvTask task(kDesigns);
    const Lines lines = ListDesigns({"First", "Second", "Third"}, task);
    // Page numbers run on across designs and the damaged one uses none up: First is on page 1 and
    // Third on page 2.
    EXPECT_EQ(count(lines, "page 1"), 1);
    EXPECT_EQ(count(lines, "page 2"), 1);
    EXPECT_EQ(count(lines, "page 3"), 0);
    EXPECT_EQ(count(lines, page_header("Design Filename: " + DesignPath("First"), 1)), 1);
    EXPECT_EQ(count(lines, page_header("Design Filename: " + DesignPath("Third"), 2)), 1);
    EXPECT_EQ(count(lines, "0:Design description = about First"), 1);
    EXPECT_EQ(count(lines, "0:Design description = about Third"), 1);
    EXPECT_EQ(count(lines, "0:--- End of Report ---"), 2);
    // Looks for the name anywhere in a line, so a heading, path or description of the damaged
    // design would be caught.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("Second") != std::string::npos; }),
              0);
    EXPECT_EQ(task.EndCount(), 1);
}

TEST_F(DesignGroupBodiesTest, ACancelDuringTheFirstBodySkipsTheLaterDesigns) {
    WriteDesign("First", {0, 6, 0});
    WriteDesign("Second", {0, 0});
    WriteDesign("Third", {0, 0});
    // The poll hook cancels once the first job's recorded lines contain item 1, which places the
    // cancel inside the first design's body. The condition stays true afterwards, so any later
    // poll cancels again.
    platform::print::set_hub_printer_hook([this](short, platform::print::PrinterJob& job) {
        job.setPollHook([this, &job] {
            if (count(hub.lines(0), "0:1 - Blank Instruction") > 0) {
                job.cancel();
            }
        });
    });
    kvTask task(kDesigns);
    const Lines lines = ListDesigns({"First", "Second", "Third"}, task);
    // Item 1 is already out when the cancel takes effect and item 2 must not follow, yet the end
    // line still closes the first design.
    EXPECT_EQ(count(lines, "0:1 - Blank Instruction"), 1);
    EXPECT_EQ(count(lines, "0:2 - Blank Instruction  (point size = 6)"), 0);
    EXPECT_EQ(count(lines, "0:--- End of Report ---"), 1) << "the first design's end line only";
    EXPECT_EQ(lines.back(), "0:--- End of Report ---");
    EXPECT_EQ(count(lines, "0:Design description = about Second"), 0);
    EXPECT_EQ(count(lines, "0:Design description = about Third"), 0);
    EXPECT_EQ(task.EndCount(), 1);
}

class GroupListingBodyTest : public DesignGroupBodiesTest {
protected:
    std::string GroupPath(const std::string& name) const { return company.typeFile("ZVN", name + ".ZVN"); }

    // Changes the caller's group: options are set beforehand, and the description and design names
    // are added here. The names need no matching design files for the write to succeed.
    void WriteGroup(StmtGrp& group, const std::string& name, const std::vector<std::string>& designs) {
        group.SetStmtGrpDesc("about " + name);
        for (const std::string& design : designs) {
            group.m_designs.emplace_back(design);
        }
        ASSERT_EQ(group.WriteStmtGrp(name), StmtGrp::kGrpOk);
    }
};

// The order is the printed order, since both group tests build their expected lines by walking
// this list.
const Lines kOverrideLabels = {
    "Override print header on 1st page?",
    "Override print footer on 1st page?",
    "Override print page number on 1st page?",
    "Override abnormal sign mask?",
    "Override date format option?",
    "Override repeat column headings?",
    "Override rounding option?",
    "Override rounding method?",
    "Override truncate zeros after rounding?",
    "Override currency symbol?",
    "Override currency symbol position?",
    "Override ratio symbol?",
    "Override ratio decimal places?",
    "Override percent symbol?",
    "Override percent decimal places?",
    "Override units decimal places?",
    "Override print thousands separator?",
    "Override zero print string?",
};

TEST_F(GroupListingBodyTest, AGroupLineByLineWithTwoOverrides) {
    // A closing line alone is enough, because the group listing shows only each design's
    // description.
    WriteDesign("Income", {0});
    WriteDesign("Balance", {0});
    StmtGrp group;
    group.SetRestartPageNums(1);
    group.SetCurrencySymbolOverride(1);
    group.SetCurrencySymbol("CHF");
    // The value 0 is deliberate in effect: the set flag alone decides that a value line is
    // printed, so "Units decimal places = 0" must appear.
    group.SetUnitsDecPlacesOverride(1);
    group.SetUnitsDecPlaces(0);
    group.SetRatioSymbol("x"); // not overridden: not listed
    WriteGroup(group, "Quarter", {"Income", "Gone", "Balance"});

    kvTask task(kGroups);
    const Lines lines = ListGroup("Quarter", task);
    Lines expected = {
        "page 1",
        page_header("Statement Group Filename: " + GroupPath("Quarter"), 1),
        "0:",
        "0:Statement Group Description = about Quarter",
        "0:Company name = Acme Ltd",
        "0:Report date = 03/05/2026",
        "0:",
        "0:Statement Group Options:",
        label(250, "Restart page numbering?", "Yes"),
    };
    // Every flag has its own line, and a set flag is followed by its value at indent 500. Two set
    // flags out of 18 thus give 20 lines.
    for (const std::string& text : kOverrideLabels) {
        const bool set = text == "Override currency symbol?" || text == "Override units decimal places?";
        expected.push_back(label(250, text, set ? "Yes" : "No"));
        if (text == "Override currency symbol?") {
            expected.push_back(label(500, "Currency symbol =", "CHF"));
        }
        if (text == "Override units decimal places?") {
            expected.push_back(label(500, "Units decimal places =", "0"));
        }
    }
    // Designs appear in the order they were added, not sorted. "Gone" has no file, so it gets a
    // fallback text and the listing goes on to Balance.
    expected.insert(expected.end(), {
                                        "0:",
                                        "0:Statement design files in this statement group:",
                                        "250:Income :  about Income",
                                        "250:Gone :  Unable to get the description.",
                                        "250:Balance :  about Balance",
                                        "0:",
                                        "0:--- End of Report ---",
                                    });
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(task.EndCount(), 1);
    EXPECT_EQ(task.GetStatus(), kvTaskStatusNone);
}

TEST_F(GroupListingBodyTest, AGroupWithoutOverridesListsEveryFlagAsNo) {
    StmtGrp group;
    group.SetRestartPageNums(0);
    // With no designs the section heading must still be printed; otherwise the range taken below
    // would run to the end of the listing and not match.
    WriteGroup(group, "Plain", {});
    kvTask task(kGroups);
    const Lines lines = ListGroup("Plain", task);
    Lines expected = {label(250, "Restart page numbering?", "No")};
    for (const std::string& text : kOverrideLabels) {
        expected.push_back(label(250, text, "No"));
    }
    expected.push_back("0:");
    EXPECT_EQ(
        between(lines, "0:Statement Group Options:", "0:Statement design files in this statement group:"),
        expected);
}

TEST_F(GroupListingBodyTest, AnUnreadableGroupFailsAndAMissingOneListsNothing) {
    {
        std::ofstream bad(GroupPath("Broken"), std::ios::binary);
        bad << "not a group";
    }
    struct Case {
        const char* name;
        short status;
        std::size_t logLines;
    };
    // A damaged group ends the task with kvTaskStatusEnded and logs one text, while a missing one
    // leaves the status at none and logs nothing.
    for (const Case& c : {Case{"Broken", kvTaskStatusEnded, 1}, Case{"Missing", kvTaskStatusNone, 0}}) {
        SCOPED_TRACE(c.name);
        // Log and task are new for each case, so their counts start afresh. The hub is shared, so
        // a job printed for "Broken" would also show up in the check for "Missing".
        testsupport::RecordingLog log;
        kvTask task(kGroups);
        const Lines lines = ListGroup(c.name, task);
        EXPECT_TRUE(lines.empty()) << "nothing is printed";
        EXPECT_EQ(task.GetStatus(), c.status);
        EXPECT_EQ(task.EndCount(), 1);
        EXPECT_EQ(log.textsOf(kGroups).size(), c.logLines);
    }
}

} // namespace
