/*
 * Saves, reads and lists statement groups in a temporary company folder and compares the files
 * byte for byte with ones built by hand. Each file carries a generation level: a group remembers
 * the level it was read at, a save compares it with the level on disk, and a match writes the next
 * level. The tests vary what is on disk between the read and the save (newer, deleted, damaged, in
 * use, old format) and check the status, the bytes and the group's own level. Reads that fail and
 * names that are refused show a message box, so an answer is queued before them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/stmt_grp.h"
#include "model/stmt_grp_collection.h"
#include "model/store_file.h"
#include "platform/core/file_names.h"
#include "platform/core/shared_file.h"
#include "tests/model/store_fixtures.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

using record_bytes::Builder;
using record_bytes::Bytes;
using store_fixtures::as_text;

class StmtGrpStore : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return company.typeFile("ZVN", name + ".ZVN"); }
    std::string onDisk(const std::string& name) const { return testsupport::readBytes(path(name)); }
    void put(const std::string& name, const Bytes& bytes) const {
        testsupport::writeBytes(path(name), as_text(bytes));
    }
    // The level is the little-endian short at bytes 8 and 9, right after the 8-byte signature
    // (length 4 and "5xZV"). A file too short to hold it gives 0xFFFF, which none of the tests
    // expects as a level.
    std::uint16_t levelOnDisk(const std::string& name) const {
        const std::string bytes = onDisk(name);
        return bytes.size() < 10 ? 0xFFFF
                                 : static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[8]) |
                                                              static_cast<unsigned char>(bytes[9]) << 8);
    }

    testsupport::TempCompany company;
    testsupport::ScriptedMessageBox boxes;
};

// Must stay in step with sample_file: each value set here appears there, and the three overrides
// are its entries 10, 18 and 20. The level of a new group is 0.
StmtGrp sample_group() {
    StmtGrp group;
    group.SetStmtGrpDesc("Year end");
    group.SetStartingPageNum(3);
    group.SetRestartPageNums(0);
    group.SetCurrencySymbol("EUR");
    group.SetCurrencySymbolOverride(1);
    group.SetZeroPrintOverride(1);
    group.SetThousandsSeparatorOverride(1);
    group.m_designs.emplace_back("Balance");
    group.m_designs.emplace_back("Income");
    return group;
}

// The file of sample_group at `level`. The options record itself is the print options' own layout.
Bytes sample_file(std::uint16_t level) {
    StmtOpts options;
    options.SetCurrencySymbol("EUR");
    Builder b;
    b.str("5xZV").i16(level).i32(1).str("Year end");
    b.raw(record_bytes::written(options)).i32(1);
    // restart, then the twenty overrides in order: the currency symbol (10th), the thousands
    // separator (18th) and the zero print text (20th) are set
    b.i16(0);
    for (int i = 1; i <= 20; ++i) {
        b.i16(i == 10 || i == 18 || i == 20 ? 1 : 0);
    }
    // Starting page 3, then the number of designs, then for each design an i32 of 1 and its name.
    b.i16(3).i32(2).i32(1).str("Balance").i32(1).str("Income");
    return b;
}

TEST_F(StmtGrpStore, NewGroupSavedTwiceWritesLevelsOneAndTwo) {
    StmtGrp group = sample_group();
    EXPECT_EQ(group.WriteStmtGrp("G1"), StmtGrp::kGrpOk);
    EXPECT_EQ(onDisk("G1"), as_text(sample_file(1)));
    EXPECT_EQ(group.GetInternalFilename(), path("G1"));
    // The first save left the group at level 1 with its file name set, so this one finds level 1
    // on disk, matches and writes 2.
    EXPECT_EQ(group.WriteStmtGrp("G1"), StmtGrp::kGrpOk);
    EXPECT_EQ(onDisk("G1"), as_text(sample_file(2)));

    short status = -1;
    const auto read = StmtGrp::ReadStmtGrp("G1", &status);
    ASSERT_EQ(status, StmtGrp::kGrpOk);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetGenerationLevel(), 2);
    EXPECT_EQ(read->GetCurrencySymbol(), "EUR");
    EXPECT_EQ(read->GetThousandsSeparatorOverride(), 1);
    EXPECT_EQ(read->GetRestartPageNums(), 0);
    EXPECT_EQ(read->m_designs, group.m_designs);
    // A null status pointer is accepted both when the group is found and when it is not.
    EXPECT_TRUE(StmtGrp::ReadStmtGrp("G1", nullptr)); // no place for the status
    EXPECT_FALSE(StmtGrp::ReadStmtGrp("none", nullptr));
}

TEST_F(StmtGrpStore, SaveAfterAnotherSaveIsRefusedAndTheFileIsUntouched) {
    put("G", sample_file(5));
    short status = -1;
    auto mine = StmtGrp::ReadStmtGrp("G", &status);
    ASSERT_TRUE(mine);
    auto other = StmtGrp::ReadStmtGrp("G", &status);
    ASSERT_EQ(other->WriteStmtGrp("G"), StmtGrp::kGrpOk); // level 6 on disk
    const std::string saved = onDisk("G");
    mine->SetStmtGrpDesc("mine");
    // The group was read at level 5 and the disk now holds 6, so the save is refused before it
    // changes the file. The group keeps level 5, so trying again would be refused as well.
    EXPECT_EQ(mine->WriteStmtGrp("G"), StmtGrp::kGrpLevelChanged);
    EXPECT_EQ(onDisk("G"), saved);
    EXPECT_EQ(mine->GetGenerationLevel(), 5);

    // Saved as new under another name: no check, a new file at level 1.
    mine->ClearInternalFilename();
    EXPECT_EQ(mine->WriteStmtGrp("Copy"), StmtGrp::kGrpOk);
    EXPECT_EQ(levelOnDisk("Copy"), 1);
    EXPECT_EQ(mine->GetInternalFilename(), path("Copy"));
    EXPECT_EQ(onDisk("G"), saved);
}

TEST_F(StmtGrpStore, FileDeletedSinceTheReadMatchesAndIsWrittenAgain) {
    put("G", sample_file(5));
    auto group = StmtGrp::ReadStmtGrp("G", nullptr);
    ASSERT_TRUE(group);
    ASSERT_TRUE(platform::deleteFile(path("G")));
    // With no file there is no level to disagree with. The count goes on from the level in memory,
    // 5 to 6, and does not start again at 1 as it does for a new group.
    EXPECT_EQ(group->WriteStmtGrp("G"), StmtGrp::kGrpOk);
    EXPECT_EQ(onDisk("G"), as_text(sample_file(6)));
}

// Builds an old-format group at level 8. The frames nest: the options close before the starting
// page, each design closes before the next one, and the last suffix closes the group. The item
// version goes into the first design alone, so a refusal must name design 1.
Builder old_group(int reference, int version, int itemVersion) {
    Builder b;
    b.raw({0x3A, 0x01, 0x01, 0x00, 0x00}).i16(8).i8(static_cast<std::uint8_t>(reference));
    b.prefix("StmtGrp").i32(version).str("Year end");
    b.prefix("StmtGrpOpts").i32(7); // any options version
    store_fixtures::old_options_fields(b);
    b.i16(0);
    for (int i = 1; i <= 20; ++i) {
        b.i16(i == 10 || i == 18 || i == 20 ? 1 : 0);
    }
    b.suffix().i16(3).i32(2);
    b.prefix("StmtDesIOArrayItem").i32(itemVersion).str("Balance").suffix();
    b.prefix("StmtDesIOArrayItem").i32(1).str("Income").suffix();
    return b.suffix();
}

TEST_F(StmtGrpStore, OldFormatGroupConvertsAndIsSavedInTheCurrentFormat) {
    put("Old", old_group(2, 1, 1));
    short status = -1;
    auto group = StmtGrp::ReadStmtGrp("Old", &status);
    ASSERT_EQ(status, StmtGrp::kGrpOk);
    EXPECT_EQ(group->GetGenerationLevel(), 8);
    EXPECT_EQ(group->m_designs, sample_group().m_designs);
    EXPECT_EQ(group->GetZeroPrintOverride(), 1);
    EXPECT_EQ(group->GetCurrencySymbolOverride(), 1);
    EXPECT_EQ(group->GetStartingPageNum(), 3);
    // sample_file holds EUR in its options, so the symbol is set here to make the saved bytes
    // comparable with it.
    group->SetCurrencySymbol("EUR");
    // An old file always matches; the save writes the current format at the next level.
    EXPECT_EQ(group->WriteStmtGrp("Old"), StmtGrp::kGrpOk);
    EXPECT_EQ(onDisk("Old"), as_text(sample_file(9)));
}

TEST_F(StmtGrpStore, OldFormatRefusalsNameTheirField) {
    // The accepted combination is 2, 1, 1, as in the conversion test. Each case changes one of the
    // three numbers, so the reason can come from that field alone.
    struct Case {
        int reference, version, itemVersion;
        const char* reason;
    } cases[] = {
        {1, 1, 1, "statement group reference"},
        {2, 2, 1, "statement group version"},
        {2, 1, 2, "design name version number statement group designs, design 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        put("Old", old_group(c.reference, c.version, c.itemVersion));
        boxes.answer(IDOK);
        short status = -1;
        EXPECT_FALSE(StmtGrp::ReadStmtGrp("Old", &status));
        EXPECT_EQ(status, StmtGrp::kGrpCannotRead);
        EXPECT_EQ(boxes.lastText(), "The statement group " + path("Old") +
                                        " could not be read.  An error occurred while reading " + c.reason +
                                        ".");
    }
}

TEST_F(StmtGrpStore, FileCutAtAnyByteIsUnreadableAndStaysAsItWas) {
    const Bytes whole = sample_file(4);
    // Starts with an empty file and stops one byte short of the whole, which would be readable.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        put("G", cut);
        boxes.answer(IDOK);
        short status = -1;
        EXPECT_FALSE(StmtGrp::ReadStmtGrp("G", &status));
        EXPECT_EQ(status, StmtGrp::kGrpCannotRead);
        // rfind with position 0 tests for a prefix. The rest of the message is not compared, since
        // the field being read depends on where the cut falls.
        EXPECT_EQ(boxes.lastText().rfind("The statement group " + path("G") + " could not be read.", 0), 0u);
        EXPECT_EQ(onDisk("G"), as_text(cut));
    }
}

TEST_F(StmtGrpStore, DamagedFileOnDiskDoesNotStopTheSave) {
    put("G", sample_file(4));
    auto group = StmtGrp::ReadStmtGrp("G", nullptr);
    ASSERT_TRUE(group);
    // Two bytes end inside the signature, so no level can be read from the disk. The save treats
    // this as no conflict and goes from level 4 to 5.
    put("G", Bytes{'5', 'x'});
    EXPECT_EQ(group->WriteStmtGrp("G"), StmtGrp::kGrpOk);
    EXPECT_EQ(levelOnDisk("G"), 5);
}

TEST_F(StmtGrpStore, InUseAndMissingFolder) {
    put("G", sample_file(1));
    StmtGrp group = sample_group();
    {
        std::optional<platform::SharedFile> reader = platform::SharedFile::openRead(path("G"));
        ASSERT_TRUE(reader);
        // An open reader is enough to block a save, even within one process. The refused save must
        // not raise the group's level, which stays 0.
        EXPECT_EQ(group.WriteStmtGrp("G"), StmtGrp::kGrpInUse);
        EXPECT_EQ(group.GetGenerationLevel(), 0);
        // The same refusal has to hold for a save from another process while this one keeps the
        // file open.
        EXPECT_EQ(store_fixtures::in_child([] { return sample_group().WriteStmtGrp("G"); }),
                  StmtGrp::kGrpInUse);
    }
    EXPECT_EQ(onDisk("G"), as_text(sample_file(1)));
    // The error_code overload does not throw; if the folder could not be removed, the status
    // expected below would show it.
    std::error_code ignored;
    std::filesystem::remove_all(company.typeFolder("ZVN"), ignored);
    EXPECT_EQ(group.WriteStmtGrp("G"), StmtGrp::kGrpCannotOpenForWrite);
}

TEST_F(StmtGrpStore, SecondProcessSavingAfterTheFirstIsRefused) {
    put("G", sample_file(2));
    auto mine = StmtGrp::ReadStmtGrp("G", nullptr);
    ASSERT_TRUE(mine);
    store_fixtures::Handshake steps;
    const pid_t pid = ::fork();
    // The child reads level 2, reports that it has done so and waits. It leaves through _exit, so
    // the fixture's destructors and the rest of the test run do not happen a second time in the
    // child. Its exit code is the save's status, or 99 if the read failed.
    if (pid == 0) {
        auto theirs = StmtGrp::ReadStmtGrp("G", nullptr);
        steps.tellParent();
        steps.waitForParent();
        ::_exit(theirs ? theirs->WriteStmtGrp("G") : 99);
    }
    // The parent may save only after the child has read; otherwise the child could read level 3
    // and its save would match.
    ASSERT_TRUE(steps.waitForChild());
    mine->SetStmtGrpDesc("first");
    EXPECT_EQ(mine->WriteStmtGrp("G"), StmtGrp::kGrpOk);
    const std::string first = onDisk("G");
    // The parent's save is finished and level 3 is on disk, so the child now tries to save from
    // level 2.
    steps.tellChild();
    int code = 0;
    ASSERT_EQ(::waitpid(pid, &code, 0), pid);
    ASSERT_TRUE(WIFEXITED(code));
    EXPECT_EQ(WEXITSTATUS(code), StmtGrp::kGrpLevelChanged);
    EXPECT_EQ(onDisk("G"), first);
    EXPECT_EQ(levelOnDisk("G"), 3);
}

TEST_F(StmtGrpStore, NamesThatCouldLeaveTheFolderAreRefusedAndNothingIsCreated) {
    // Covers parent steps, both kinds of slash, a drive prefix, an empty name and a control
    // character. The z ends the hex escape, as it is not a hex digit.
    for (const std::string& name :
         std::vector<std::string>{"../G", "a/b", "a\\b", "C:G", "..", "", "a\x01z"}) {
        SCOPED_TRACE(name);
        // One answer for the refused save and one for the refused read.
        boxes.answer(IDOK).answer(IDOK);
        StmtGrp group = sample_group();
        EXPECT_EQ(group.WriteStmtGrp(name), StmtGrp::kGrpCannotOpenForWrite);
        EXPECT_EQ(boxes.lastText().rfind("The name \"" + name + "\" is not allowed for a file: ", 0), 0u)
            << boxes.lastText();
        short status = -1;
        EXPECT_FALSE(StmtGrp::ReadStmtGrp(name, &status));
        EXPECT_EQ(status, StmtGrp::kGrpCannotOpenForRead);
        EXPECT_TRUE(group.GetInternalFilename().empty());
    }
    EXPECT_TRUE(platform::listFiles(company.typeFolder("ZVN"), "*").empty());
    // Also looks in the company's own folder, in case a name such as ../G got out of the type
    // folder.
    EXPECT_TRUE(platform::listFiles(company.folder(), "*G*").empty());
}

TEST_F(StmtGrpStore, GroupsAreListedWithoutExtensionSortedIgnoringCase) {
    // The extension matches in either case, only the last one is dropped (x.y.ZVN gives x.y), and
    // ZVD and txt files are left out.
    for (const char* name : {"B.ZVN", "a.ZVN", "C.ZVN", "x.y.ZVN", "low.zvn", "design.ZVD", "notes.txt"}) {
        testsupport::writeBytes(company.typeFile("ZVN", name), "x");
    }
    // What a save that died before its rename leaves behind is not a group.
    const int code = store_fixtures::in_child([] {
        store_file::set_after_body_hook([] { ::_exit(42); });
        return sample_group().WriteStmtGrp("C");
    });
    EXPECT_EQ(code, 42);
    EXPECT_EQ(onDisk("C"), "x");

    StmtGrpCollection groups;
    EXPECT_EQ(groups.m_grpFiles, (std::vector<std::string>{"a", "B", "C", "low", "x.y"}));
    EXPECT_FALSE(groups.EmptyStmtGrpCollection());
    EXPECT_EQ(groups.GetCurrentStmtGrpFile(), 0);
}

TEST_F(StmtGrpStore, EmptyOrMissingFolderListsNothing) {
    EXPECT_TRUE(StmtGrpCollection().EmptyStmtGrpCollection());
    std::error_code ignored;
    std::filesystem::remove_all(company.typeFolder("ZVN"), ignored);
    EXPECT_TRUE(StmtGrpCollection().EmptyStmtGrpCollection());
}

// Ignoring case, "B" does not sort below "b", so "b" is inserted before it. Names that differ only
// in case are both kept. The temporary company gives the collection an empty folder to start from.
TEST(StmtGrpCollectionNames, AddedNameGoesBeforeTheFirstThatDoesNotSortBelowIt) {
    testsupport::TempCompany company;
    StmtGrpCollection groups;
    groups.AddFilenameToCollection("B");
    groups.AddFilenameToCollection("a");
    groups.AddFilenameToCollection("C");
    EXPECT_EQ(groups.m_grpFiles, (std::vector<std::string>{"a", "B", "C"}));
    groups.AddFilenameToCollection("b");
    EXPECT_EQ(groups.m_grpFiles, (std::vector<std::string>{"a", "b", "B", "C"}));
}

TEST(StmtGrpRecords, CopiesCarryTheLevelAndTheFileAndItemsCompareIgnoringCase) {
    testsupport::TempCompany company;
    StmtGrp group = sample_group();
    ASSERT_EQ(group.WriteStmtGrp("G"), StmtGrp::kGrpOk);
    const StmtGrp copy(group);
    EXPECT_EQ(copy.GetGenerationLevel(), 1);
    EXPECT_EQ(copy.GetInternalFilename(), group.GetInternalFilename());
    EXPECT_EQ(copy.GetZeroPrintOverride(), 1);
    EXPECT_EQ(StmtDesIOArrayItem("Income"), StmtDesIOArrayItem("INCOME"));
    // Fails with a plain byte comparison, where the capital B (66) comes before the small a (97).
    EXPECT_LT(StmtDesIOArrayItem("apple"), StmtDesIOArrayItem("Banana"));
    const StmtGrpOpts defaults;
    EXPECT_EQ(defaults.GetRestartPageNums(), 1);
    EXPECT_EQ(defaults.GetDecimalCharOverride(), 0);
}

} // namespace
