/*
 * Checks that the settings of a print job survive the trip through the options database, where one
 * command's job is split over numbered binary records. Most tests either store a job and inspect
 * the raw records and the description, or write raw records by hand and load them into a fresh
 * job. Records 1 to 4 hold the rollback, the no-prefix-group switch, the name count and the group
 * count. The names follow, and the groups start right after the last counted name, so the name
 * count decides where groups are looked for.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/options.h"
#include "tests/engine/print_run_fixture.h"

namespace {

using printrun::DesignSpec;
using printrun::kCommand;
using printrun::PrintRunTest;

// A record's bytes: `text`, then zero bytes up to `size`.
std::vector<char> padded(const std::string& text, std::size_t size) {
    // The text must not be longer than the size, because the copy below is not bounded by it.
    std::vector<char> bytes(size, '\0');
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
}

// The buffer starts as 'x' rather than zero, so padding that was not really stored shows up as a
// mismatch. It uses EXPECT because gtest's ASSERT macros need a void function; after a failed read
// the caller still gets the buffer and its own comparison runs.
std::vector<char> read_record(short option, short size) {
    std::vector<char> bytes(static_cast<std::size_t>(size), 'x');
    EXPECT_EQ(xm_get_options(kCommand, bytes.data(), size, option, 0, 1), 1) << "option " << option;
    return bytes;
}

// A failed ASSERT here leaves only this helper, and the calling test goes on. The size is passed
// as a short, so a record must stay below 32768 bytes.
void put_raw(short option, const std::vector<char>& bytes, short flag = 0) {
    ASSERT_EQ(xm_put_options(kCommand, bytes.data(), static_cast<short>(bytes.size()), option, flag), 1);
}

// Writes the low byte first, the order in which the first test finds its numbers stored: 3 becomes
// {3, 0} and -4 becomes {0xFC, 0xFF}.
void put_short(short option, short value) {
    put_raw(option, {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)});
}

class PrintOptionsTest : public PrintRunTest {
protected:
    // Option number, flag and size of every record stored for the command.
    std::vector<std::vector<int>> Records() {
        // Reads the table directly instead of going through the options calls, so a record that
        // should not exist, such as option 5, is noticed too. The ordering makes the rows
        // comparable with a fixed list.
        std::vector<std::vector<int>> rows;
        platform::Statement q =
            m_company.database().prepare("SELECT option_no, flag, length(bytes) FROM command_option WHERE "
                                         "command_id = ?1 ORDER BY option_no");
        q.bind(1, static_cast<int>(kCommand));
        while (q.step()) {
            rows.push_back({static_cast<int>(q.columnInt(0)), static_cast<int>(q.columnInt(1)),
                            static_cast<int>(q.columnInt(2))});
        }
        return rows;
    }
};

TEST_F(PrintOptionsTest, StoredByteForByteAndLoadedBack) {
    GeneralPrintInfo job;
    job.m_run_names = {"Default Statements.ZVN", "IncSAccr.ZVD", "BalSAccr.ZVD", "TBalAccr.ZVD"};
    job.m_prefix_groups =
        std::make_unique<std::vector<std::string>>(std::vector<std::string>{"Example - All Prefixes"});
    job.m_rollback = 3;
    job.m_no_prefix_group = false;
    store_print_options(job, kCommand);

    // Options 1 to 4, no option 5, the names with flag 1 and the prefix group.
    EXPECT_EQ(Records(), (std::vector<std::vector<int>>{{1, 0, 2},
                                                        {2, 0, 2},
                                                        {3, 0, 2},
                                                        {4, 0, 2},
                                                        {6, 1, 254},
                                                        {7, 1, 254},
                                                        {8, 1, 254},
                                                        {9, 1, 254},
                                                        {10, 0, 51}}));
    EXPECT_EQ(read_record(1, 2), (std::vector<char>{3, 0}));
    EXPECT_EQ(read_record(2, 2), (std::vector<char>{0, 0}));
    EXPECT_EQ(read_record(3, 2), (std::vector<char>{4, 0}));
    EXPECT_EQ(read_record(4, 2), (std::vector<char>{1, 0}));
    // Four names fill options 6 to 9, which puts the single group at 6 + 4 = 10.
    for (short i = 0; i < 4; ++i) {
        EXPECT_EQ(read_record(static_cast<short>(6 + i), 254), padded(job.m_run_names[i], 254));
    }
    // The description is cut at 79 characters, which here falls inside the fourth name.
    EXPECT_EQ(read_record(10, 51), padded("Example - All Prefixes", 51));
    EXPECT_EQ(xm_get_option_desc(kCommand),
              "Print statement group Default Statements.ZVN, IncSAccr.ZVD, BalSAccr.ZVD, TBalA");

    GeneralPrintInfo loaded;
    load_stored_print_options(loaded, kCommand);
    EXPECT_EQ(loaded.m_run_names, job.m_run_names);
    ASSERT_NE(loaded.m_prefix_groups, nullptr);
    EXPECT_EQ(*loaded.m_prefix_groups, *job.m_prefix_groups);
    EXPECT_EQ(loaded.m_rollback, 3);
    EXPECT_FALSE(loaded.m_no_prefix_group);
    // Only the three .ZVD names become design items, without their extension; the .ZVN name in
    // front stays in the run names alone.
    std::vector<std::string> items;
    for (const auto& item : loaded.m_design_items) {
        items.push_back(item->name);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"IncSAccr", "BalSAccr", "TBalAccr"}));
}

TEST_F(PrintOptionsTest, Descriptions) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> groups;
        short rollback;
        std::string description;
    };
    // No groups leaves out the "using" part and a rollback of 0 leaves out the "rollback" part.
    // The last text is 81 characters long, so its final two are lost, while the first has 76 and
    // is kept whole.
    const std::vector<Case> cases = {
        {{"IncSAccr.ZVD"},
         {"Example - All Prefixes"},
         3,
         "Print statement IncSAccr.ZVD using Example - All Prefixes rollback 3 periods"},
        {{"IncSAccr.ZVD"}, {}, 0, "Print statement IncSAccr.ZVD"},
        {{"Year.ZVN", "A.ZVD", "B.ZVD"},
         {"East", "West"},
         12,
         "Print statement group Year.ZVN, A.ZVD, B.ZVD using East, West rollback 12 periods"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        GeneralPrintInfo job;
        job.m_run_names = c.names;
        if (!c.groups.empty()) {
            job.m_prefix_groups = std::make_unique<std::vector<std::string>>(c.groups);
        }
        job.m_rollback = c.rollback;
        store_print_options(job, kCommand);
        EXPECT_EQ(xm_get_option_desc(kCommand), c.description.substr(0, 79));
    }
}

// In this layout the names start at option 5 and take 50 bytes instead of 254. With two names
// counted, the group is found at 5 + 2 = 7.
TEST_F(PrintOptionsTest, OlderLayoutLoads) {
    put_short(1, 2);
    put_short(2, 1);
    put_short(3, 2);
    put_short(4, 1);
    put_raw(5, padded("IncS.ZVD", 50), 1);
    put_raw(6, padded("BalS.ZVD", 50), 1);
    put_raw(7, padded("East", 51));
    GeneralPrintInfo job;
    load_stored_print_options(job, kCommand);
    EXPECT_EQ(job.m_run_names, (std::vector<std::string>{"IncS.ZVD", "BalS.ZVD"}));
    ASSERT_NE(job.m_prefix_groups, nullptr);
    EXPECT_EQ(*job.m_prefix_groups, std::vector<std::string>{"East"});
    EXPECT_EQ(job.m_rollback, 2);
    EXPECT_TRUE(job.m_no_prefix_group);
    EXPECT_EQ(job.m_design_items.size(), 2u);
}

// Stored options are outside input: names are cut to their records on write, read only up to
// their record's last byte, and the counts never read past the records there are.
TEST_F(PrintOptionsTest, NamesAndCountsAreBounded) {
    GeneralPrintInfo job;
    job.m_run_names = {std::string(300, 'n')};
    job.m_prefix_groups =
        std::make_unique<std::vector<std::string>>(std::vector<std::string>{std::string(60, 'g')});
    store_print_options(job, kCommand);
    // One byte of each record is kept for the closing zero: 253 of 300 characters remain for the
    // name and 50 of 60 for the group. With one name the group lies at option 7.
    EXPECT_EQ(read_record(6, 254), padded(std::string(253, 'n'), 254));
    EXPECT_EQ(read_record(7, 51), padded(std::string(50, 'g'), 51));

    // Records filled to their last byte, more names and groups counted than stored.
    put_short(3, 5);
    // Five counted names move the start of the groups to 6 + 5 = 11, although only options 6 and 7
    // hold names. Of the three counted groups only option 11 exists. Option 7, a group until now,
    // is overwritten as a name.
    put_short(4, 3);
    put_raw(6, std::vector<char>(254, 'a'), 1);
    put_raw(7, padded("Second.ZVD", 254), 1);
    put_raw(11, std::vector<char>(51, 'e'));
    GeneralPrintInfo loaded;
    load_stored_print_options(loaded, kCommand);
    // The records without a closing zero lose their last byte on loading, 254 to 253 and 51 to 50,
    // and the missing records add no empty entries.
    EXPECT_EQ(loaded.m_run_names, (std::vector<std::string>{std::string(253, 'a'), "Second.ZVD"}));
    ASSERT_NE(loaded.m_prefix_groups, nullptr);
    EXPECT_EQ(*loaded.m_prefix_groups, std::vector<std::string>{std::string(50, 'e')});

    // Counts that are negative read nothing.
    put_short(3, -4);
    put_short(4, -1);
    GeneralPrintInfo negative;
    load_stored_print_options(negative, kCommand);
    EXPECT_TRUE(negative.m_run_names.empty());
    // With no groups to load the pointer stays null rather than pointing to an empty list.
    EXPECT_EQ(negative.m_prefix_groups, nullptr);
}

// A stored design name that would leave the designs folder is never read, though a design of that
// name lies where it points.
TEST_F(PrintOptionsTest, StoredNamesStayInsideTheDesignsFolder) {
    Ledger(false);
    WriteDesign("Inside", {false, "", "Sales"});
    const std::filesystem::path designs = m_company.typeFolder("ZVD");
    std::filesystem::create_directories(designs / "sub");
    // Both copies are real designs, so a name that is not read was turned down for its path and
    // not because the file is absent.
    std::filesystem::copy_file(designs / "Inside.ZVD", designs.parent_path() / "x.ZVD");
    std::filesystem::copy_file(designs / "Inside.ZVD", designs / "sub" / "x.ZVD");

    struct Case {
        std::string name;
        bool read;
    };
    for (const Case& c : {Case{"Inside.ZVD", true}, Case{"../x.ZVD", false}, Case{"sub/x.ZVD", false}}) {
        SCOPED_TRACE(c.name);
        StoreRun({c.name});
        GeneralPrintInfo job;
        job.m_glm_file =
            std::make_unique<GlmDataFile>(static_cast<short>(kCommand), kvioFile::ReadOnly, kvioFile::Shared);
        load_stored_print_options(job, kCommand);
        // A name that leads elsewhere still gets its design item; what shows that the design was
        // not read is that its accum_names stays null and accumsNeeded stays false.
        ASSERT_EQ(job.m_design_items.size(), 1u);
        bool accumsNeeded = false;
        examine_run_designs(job.m_design_items, job, accumsNeeded);
        EXPECT_EQ(accumsNeeded, c.read);
        EXPECT_EQ(job.m_design_items[0]->accum_names != nullptr, c.read);
    }
}

} // namespace
