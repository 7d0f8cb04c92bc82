/*
 * Exercises loading and saving of the prefix group file against real files in a temporary company
 * folder. Most tests put hand-built bytes on disk, read them into a collection, change or save it,
 * and compare the file with bytes built the same way. The generation level ties the steps
 * together: a read takes it from the file, a save is refused when another save has moved it on,
 * and a successful save raises it by one. Later tests add held locks, a second process and hooks
 * that break a save halfway, and check that the old file survives.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/prefix_grp_collection.h"
#include "model/store_file.h"
#include "platform/core/file_names.h"
#include "platform/core/shared_file.h"
#include "platform/core/terminology.h"
#include "tests/model/store_fixtures.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

using record_bytes::Builder;
using record_bytes::Bytes;
using store_fixtures::as_text;
using store_fixtures::in_child;
using Status = PrefixGrpCollection::StatusType;

// The framework builds a new fixture for each test, so each starts with its own company folder and
// its own message box script. A test that expects an error box queues the answer before the call
// that raises it.
class PrefixGroupStore : public ::testing::Test {
protected:
    std::string path() const { return company.typeFile("ZVP", "PREFIXES.ZVP"); }
    std::string onDisk() const { return testsupport::readBytes(path()); }
    void put(const Bytes& bytes) const { testsupport::writeBytes(path(), as_text(bytes)); }
    // Returns null when the file can't be loaded; the reason is then in `status`.
    std::unique_ptr<PrefixGrpCollection> read(Status& status) {
        return PrefixGrpCollection::ReadPrefixGrpCollection("PREFIXES", &status);
    }

    testsupport::TempCompany company;
    testsupport::ScriptedMessageBox boxes;
};

// One group record of the current version with one row.
Builder& group_record(Builder& b, const std::string& name) {
    // The leading 2 is the record version. The values mirror sample_group, and tests compare a
    // saved sample_group with these bytes, so the two must change together.
    b.i32(2).str(name).str("about " + name).str("Heading two").str("Heading three");
    b.i16(0).i16(6).i16(1).str("BCA").i32(42); // separate, single partner, partnership, order, partner
    b.i32(1);                                  // one row
    // The row has its own version, 2, which stores the partner in 32 bits; 70000 would not fit in
    // the 16 bits of version 1.
    b.i32(2).i16(2).str("01").i16(3).str("").i16(1).str("").i16(4).i32(70000);
    return b;
}

// Writes the signature, the 16-bit level, a fixed 32-bit 1 and the group count, then the groups in
// the order given. A caller describing a saved file must therefore list the names in sorted order.
Bytes current_file(std::uint16_t level, const std::vector<std::string>& names) {
    Builder b;
    b.str("5xZV").i16(level).i32(1).i32(static_cast<std::int64_t>(names.size()));
    for (const std::string& name : names) {
        group_record(b, name);
    }
    return b;
}

// The in-memory twin of group_record: writing it has to give the same bytes.
PrefixGrp sample_group(const std::string& name) {
    PrefixGrp group(name, "about " + name);
    group.SetHeading2("Heading two");
    group.SetHeading3("Heading three");
    group.SetConsolidationOpt(PrefixGrp::SeparateStatements);
    group.SetSelectionCriteria(PrefixGrp::SinglePartner);
    group.SetPartnershipFlag(true);
    group.SetReportOrder("BCA");
    group.SetSinglePartner(42);
    group.m_prefixes.emplace_back(2, "01", 3, "", 1, "", 4, 70000);
    return group;
}

TEST_F(PrefixGroupStore, CollectionBuiltInMemoryIsSavedAtLevelOneOverAnyFileAndRemembersThePath) {
    // The existing file stands at level 12. A collection that was not read from it replaces it
    // without a level check and starts at 1, not 13.
    put(current_file(12, {"old"}));
    PrefixGrpCollection groups;
    groups.m_prefixGrps.push_back(sample_group("G"));
    EXPECT_EQ(groups.WritePrefixGrpCollection("prefixes"), Status::kPrefixOk);
    EXPECT_EQ(onDisk(), as_text(current_file(1, {"G"})));
    EXPECT_EQ(groups.GetInternalFilename(), path());
    // From now on it is checked against the file.
    EXPECT_EQ(groups.WritePrefixGrpCollection("PREFIXES"), Status::kPrefixOk);
    // The second save found level 1 in both the file and the collection, so it passed and raised
    // the level to 2.
    EXPECT_EQ(groups.GetGenerationLevel(), 2);
}

TEST_F(PrefixGroupStore, ReadSortsTheGroupsAndKeepsEveryField) {
    // Stored in reverse order so that the read has to sort. This pair would sort alike with or
    // without regard to case; EqualityAndOrder settles that point.
    put(current_file(4, {"zeta", "Alpha"}));
    Status status{};
    const auto groups = read(status);
    ASSERT_EQ(status, Status::kPrefixOk);
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->GetGenerationLevel(), 4);
    EXPECT_EQ(groups->GetInternalFilename(), path());
    ASSERT_EQ(groups->m_prefixGrps.size(), 2u);
    const PrefixGrp& alpha = groups->m_prefixGrps[0];
    EXPECT_EQ(alpha.GetPrefixGrpName(), "Alpha");
    EXPECT_EQ(alpha.GetHeading3(), "Heading three");
    EXPECT_EQ(alpha.GetSelectionCriteria(), PrefixGrp::SinglePartner);
    EXPECT_TRUE(alpha.GetPartnershipFlag());
    EXPECT_EQ(alpha.GetSinglePartner(), 42);
    EXPECT_EQ(alpha.m_prefixes, (std::vector<PrefixIOItem>{PrefixIOItem(2, "01", 3, "", 1, "", 4, 70000)}));
    // Saving writes the sorted order back and moves the level from 4 to 5.
    EXPECT_EQ(groups->WritePrefixGrpCollection("PREFIXES"), Status::kPrefixOk);
    EXPECT_EQ(onDisk(), as_text(current_file(5, {"Alpha", "zeta"})));
}

TEST_F(PrefixGroupStore, VersionOneRecordsWidenThePartnerAndHaveNoSinglePartner) {
    Builder b;
    b.str("5xZV").i16(1).i32(1).i32(1);
    // A version 1 group ends its fixed fields with the report order; the row count follows
    // directly, where version 2 has the single partner first.
    b.i32(1).str("G").str("").str("").str("").i16(1).i16(5).i16(2).str("ABC"); // no single partner
    // A version 1 row keeps the partner in 16 bits. 0xFFFF must widen without its sign, to 65535
    // and not -1.
    b.i32(1).i32(1).i16(2).str("01").i16(0).str("").i16(0).str("").i16(2).i16(0xFFFF);
    put(b);
    Status status{};
    const auto groups = read(status);
    ASSERT_EQ(status, Status::kPrefixOk);
    const PrefixGrp& group = groups->m_prefixGrps.at(0);
    EXPECT_EQ(group.GetSinglePartner(), 0);
    EXPECT_FALSE(group.GetPartnershipFlag()); // stored 2: only 1 reads as set
    EXPECT_EQ(group.m_prefixes.at(0).GetPartnerNumber(), 65535);
    EXPECT_EQ(group.m_prefixes.at(0).GetPartnerNumberAsString(), "65535");
}

// Builds a one-group file in the old format: a five-byte header, level 17 and the count, then
// named frames in brackets. The row's frame lies inside the group's frame, so the first suffix
// closes the row and the second the group.
Builder old_file(int itemVersion, std::int64_t wideFlag = 0x10001) {
    Builder b;
    b.raw({0x3A, 0x01, 0x01, 0x00, 0x00}).i16(17).i32(1);
    b.prefix("PrefixGrp").i32(1).str("G").str("about G").str("Heading two").str("Heading three");
    b.i16(0).i16(6).i32(wideFlag).str("BCA"); // the wide partnership flag keeps its low half
    b.i32(1).prefix("PrefixIOItem").i32(itemVersion).i16(2).str("01").i16(3).str("").i16(1).str("");
    b.i16(4).i16(0xFFFE).suffix();
    b.suffix();
    return b;
}

TEST_F(PrefixGroupStore, OldFormatFileKeepsItsLevelAndIsRewrittenInTheCurrentFormat) {
    put(old_file(1));
    Status status{};
    const auto groups = read(status);
    ASSERT_EQ(status, Status::kPrefixOk);
    EXPECT_EQ(groups->GetGenerationLevel(), 17);
    // The old file holds the sample's values except two: it has no single partner, which reads as
    // 0, and its 16-bit partner 0xFFFE reads as 65534.
    PrefixGrp expected = sample_group("G");
    expected.SetSinglePartner(0);
    expected.m_prefixes[0].SetPartnerNumber(65534);
    const PrefixGrp& got = groups->m_prefixGrps.at(0);
    EXPECT_TRUE(got.GetPartnershipFlag());
    EXPECT_EQ(got.GetSinglePartner(), 0);
    EXPECT_EQ(got.m_prefixes, expected.m_prefixes);

    EXPECT_EQ(groups->WritePrefixGrpCollection("PREFIXES"), Status::kPrefixOk); // an old file always matches
    PrefixGrpCollection written;
    written.m_prefixGrps.push_back(expected);
    // Seventeen raises bring the new collection to the level read from the file; the one after the
    // loop stands for the raise made by the save, giving 18.
    for (int i = 0; i < 17; ++i) {
        written.IncGenerationLevel();
    }
    written.IncGenerationLevel();
    MemoryRecordStream stream;
    // Serializing straight to memory gives the expected file, so the disk must hold exactly the
    // collection's own bytes.
    written.Write(stream);
    EXPECT_EQ(onDisk(), as_text(stream.Bytes()));
}

// The old format stores the partnership flag in 32 bits; the group keeps the low 16 of them, so only
// a low half of 1 reads as set and a rewrite stores the low half as it was.
TEST_F(PrefixGroupStore, OldFormatPartnershipFlagKeepsItsLowHalf) {
    struct Case {
        std::int64_t wide;
        bool set;
    };
    // -0xFFFF is stored as 0xFFFF0001.
    const Case cases[] = {
        {0x00000001, true},  {0x00010001, true},  {-0xFFFF, true},     {0x00000000, false},
        {0x00010000, false}, {0x00000002, false}, {0x00050002, false},
    };
    std::map<std::int64_t, std::string> rewritten;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wide);
        // Putting the old file back in each round makes all the saves start from level 17. The
        // rewritten files can then differ only in the flag, which lets the checks below compare
        // whole files.
        put(old_file(1, c.wide));
        Status status{};
        const auto groups = read(status);
        ASSERT_EQ(status, Status::kPrefixOk);
        EXPECT_EQ(groups->m_prefixGrps.at(0).GetPartnershipFlag(), c.set);
        ASSERT_EQ(groups->WritePrefixGrpCollection("PREFIXES"), Status::kPrefixOk);
        rewritten[c.wide] = onDisk();
    }
    EXPECT_EQ(rewritten[0x00010001], rewritten[0x00000001]);
    EXPECT_EQ(rewritten[0x00010000], rewritten[0x00000000]);
    EXPECT_EQ(rewritten[0x00050002], rewritten[0x00000002]);
    // 0 and 2 both read as not set but are rewritten differently, so the group must keep the
    // stored number and not just a yes or no.
    EXPECT_NE(rewritten[0x00000002], rewritten[0x00000000]);
    EXPECT_NE(rewritten[0x00000002], rewritten[0x00000001]);
}

TEST_F(PrefixGroupStore, OldFormatItemOfALaterVersionIsRefused) {
    // Row version 2 is valid in the current format, but the old-format reader accepts only version
    // 1.
    put(old_file(2));
    boxes.answer(IDOK);
    Status status{};
    EXPECT_FALSE(read(status));
    EXPECT_EQ(status, Status::kPrefixCannotRead);
    // The message names the innermost field first, then the lists around it with positions counted
    // from 1.
    EXPECT_EQ(boxes.lastText(),
              "The prefix group file could not be read.  An error occurred while reading Prefix item "
              "version number prefix group prefixes, prefix 1 prefix groups, prefix group 1.");
}

TEST_F(PrefixGroupStore, FileCutAtAnyByteIsUnreadableAndStaysAsItWas) {
    const Bytes whole = current_file(2, {"A"});
    // Size 0 is included: an empty file exists, so it counts as unreadable and not as missing.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        put(cut);
        // Each failed read raises its own box, so each round needs its own answer.
        boxes.answer(IDOK);
        Status status{};
        EXPECT_FALSE(read(status));
        EXPECT_EQ(status, Status::kPrefixCannotRead);
        // Searching backwards from position 0 can only match at the start. The rest of the message
        // depends on which field the cut falls in and is left open.
        EXPECT_EQ(boxes.lastText().rfind(
                      "The prefix group file could not be read.  An error occurred while reading ", 0),
                  0u);
        EXPECT_EQ(onDisk(), as_text(cut));
    }
}

TEST_F(PrefixGroupStore, OpeningFailuresHaveTheirOwnStatus) {
    Status status{};
    EXPECT_FALSE(read(status));
    EXPECT_EQ(status, Status::kPrefixNoFile);
    // A null status pointer is accepted, and the result alone reports the failure.
    EXPECT_FALSE(PrefixGrpCollection::ReadPrefixGrpCollection("PREFIXES", nullptr));

    put(current_file(1, {"A"}));
    // While the file is open for update, both reading and saving must report it as in use.
    std::optional<platform::SharedFile> writer = platform::SharedFile::openUpdate(path(), false);
    ASSERT_TRUE(writer);
    EXPECT_FALSE(read(status));
    EXPECT_EQ(status, Status::kPrefixInUse);
    PrefixGrpCollection fresh;
    EXPECT_EQ(fresh.WritePrefixGrpCollection("PREFIXES"), Status::kPrefixInUse);
    // The update handle has to go before the file can be opened for reading.
    writer.reset();
    std::optional<platform::SharedFile> reader = platform::SharedFile::openRead(path());
    ASSERT_TRUE(reader);
    EXPECT_TRUE(read(status)); // readers share
    // `fresh` was not read from the file, so no level stands in its way: the open reader alone
    // blocks the save.
    EXPECT_EQ(fresh.WritePrefixGrpCollection("PREFIXES"), Status::kPrefixInUse);
    // The same save from a child process, which shows that the lock holds between processes too.
    EXPECT_EQ(in_child([] { return PrefixGrpCollection().WritePrefixGrpCollection("PREFIXES"); }),
              Status::kPrefixInUse);
    reader.reset();
    EXPECT_EQ(onDisk(), as_text(current_file(1, {"A"})));
}

TEST_F(PrefixGroupStore, SecondProcessSavingAfterTheFirstIsRefusedAndTheFileKeepsTheFirstSave) {
    put(current_file(3, {"A"}));
    Status status{};
    // Both sides read level 3: the parent here, before the fork, and the child from the file
    // itself.
    const auto mine = read(status);
    ASSERT_TRUE(mine);
    store_fixtures::Handshake steps;
    const pid_t pid = ::fork();
    // The child reports its read, then waits until the parent has saved. Its own save still
    // carries level 3 while the file is at 4. It leaves through _exit, so it doesn't run the
    // fixture's cleanup on the folder the parent still uses; 99 means that its read failed.
    if (pid == 0) {
        Status childStatus{};
        const auto theirs = PrefixGrpCollection::ReadPrefixGrpCollection("PREFIXES", &childStatus);
        steps.tellParent();
        steps.waitForParent();
        ::_exit(theirs ? theirs->WritePrefixGrpCollection("PREFIXES") : 99);
    }
    // Waiting here is essential: if the parent saved first, the child would read level 4 and its
    // save would pass.
    ASSERT_TRUE(steps.waitForChild());
    mine->m_prefixGrps.push_back(sample_group("mine"));
    EXPECT_EQ(mine->WritePrefixGrpCollection("PREFIXES"), Status::kPrefixOk);
    const std::string firstSave = onDisk();
    steps.tellChild();
    int code = 0;
    ASSERT_EQ(::waitpid(pid, &code, 0), pid);
    ASSERT_TRUE(WIFEXITED(code));
    EXPECT_EQ(WEXITSTATUS(code), Status::kPrefixLevelChanged);
    EXPECT_EQ(onDisk(), firstSave);
    EXPECT_EQ(onDisk(), as_text(current_file(4, {"A", "mine"})));
}

TEST_F(PrefixGroupStore, FileNameIsTheUpperCasedNameInTheGroupsFolder) {
    std::string name = "prefixes";
    ASSERT_TRUE(PrefixGrpCollection::BuildPrefixGrpFilename(name));
    EXPECT_EQ(name, company.typeFolder("ZVP") + "/PREFIXES.ZVP");
    // A name with a path part is refused, and the string must come back unchanged.
    std::string bad = "../prefixes";
    EXPECT_FALSE(PrefixGrpCollection::BuildPrefixGrpFilename(bad));
    EXPECT_EQ(bad, "../prefixes");
}

TEST(PrefixGroupTexts, OptionTextsAndPrefixLevelNames) {
    std::string text;
    PrefixGrp group;
    struct Case {
        short value;
        const char* text;
    };
    for (const Case& c : {Case{0, "Print each on a separate statement"},
                          Case{1, "Consolidate onto a single statement"}, Case{2, "Error - Invalid Value"}}) {
        group.SetConsolidationOpt(c.value);
        group.TranslateConsolidationOpt(text);
        EXPECT_EQ(text, c.text);
    }
    // Selection 6 puts this number into its text, so it must be set before the loop.
    group.SetSinglePartner(42);
    for (const Case& c : {Case{0, "Single statement consolidating all prefixes"},
                          Case{4, "Separate statement for each Partner"}, Case{5, "Custom prefix group"},
                          Case{6, "Single statement for Partner 42"}, Case{7, "Error - Invalid Value"},
                          Case{-1, "Error - Invalid Value"}}) {
        group.SetSelectionCriteria(c.value);
        group.TranslateSelectionCriteria(text);
        EXPECT_EQ(text, c.text);
    }
    // The level tokens become the company's names of the levels.
    platform::setTermText("<9.1>", "Division");
    // Selections 1, 2 and 3 use the tokens 9.1, 9.9 and 9.10 in that order.
    platform::setTermText("<9.9>", "Region");
    platform::setTermText("<9.10>", "Branch");
    for (const Case& c :
         {Case{1, "Separate statement for each Division"}, Case{2, "Separate statement for each Region"},
          Case{3, "Separate statement for each Branch"}}) {
        group.SetSelectionCriteria(c.value);
        group.TranslateSelectionCriteria(text);
        EXPECT_EQ(text, c.text);
    }
    // The terms are set outside the group object and would otherwise still be in place for later
    // tests.
    platform::clearTermTexts();
}

TEST(PrefixGroupRecords, EqualityAndOrder) {
    // Groups are equal when their names match without regard to case; the descriptions differ here
    // and don't count.
    EXPECT_EQ(PrefixGrp("Main", "x"), PrefixGrp("MAIN", "y"));
    // By byte value "Banana" would come first, since capitals sort before small letters, so the
    // order must ignore case as well.
    EXPECT_LT(PrefixGrp("apple", ""), PrefixGrp("Banana", ""));
    const PrefixIOItem row(2, "01", 3, "", 1, "", 4, 7);
    // The second row has the letter O where the first has a zero.
    EXPECT_FALSE(row == PrefixIOItem(2, "O1", 3, "", 1, "", 4, 7));
    EXPECT_FALSE(row == PrefixIOItem(2, "01", 3, "", 1, "", 4, 8));
    PrefixGrp group = sample_group("G");
    group.ClearPrefixList();
    EXPECT_TRUE(group.m_prefixes.empty());
}

TEST_F(PrefixGroupStore, FailedWriteKeepsTheOldFileAndTheOldLevel) {
    put(current_file(3, {"A"}));
    Status status{};
    const auto groups = read(status);
    ASSERT_TRUE(groups);
    groups->m_prefixGrps.push_back(sample_group("B"));
    // The hook throws once the body has been written, so the save fails at a point where new data
    // already exists.
    store_file::set_after_body_hook([] { throw ZVIOException("prefix group name"); });
    boxes.answer(IDOK);
    EXPECT_EQ(groups->WritePrefixGrpCollection("PREFIXES"), Status::kPrefixCannotWrite);
    // The hook stays installed until it is cleared, and the save at the end of this test would
    // fail too.
    store_file::set_after_body_hook(nullptr);
    EXPECT_EQ(
        boxes.lastText(),
        "The prefix group file could not be written.  An error occurred while writing prefix group name.");
    EXPECT_EQ(onDisk(), as_text(current_file(3, {"A"})));
    // The level in memory must fall back with the failed save. If it stayed at 4 against the
    // file's 3, the next save would no longer match.
    EXPECT_EQ(groups->GetGenerationLevel(), 3);
    // The pattern takes in all names, so a temporary file left by the failed save would show up
    // here.
    EXPECT_EQ(platform::listFiles(company.typeFolder("ZVP"), "*"), std::vector<std::string>{"PREFIXES.ZVP"});
    // The next save still matches the file and raises the level once.
    EXPECT_EQ(groups->WritePrefixGrpCollection("PREFIXES"), Status::kPrefixOk);
    EXPECT_EQ(onDisk(), as_text(current_file(4, {"A", "B"})));
}

TEST_F(PrefixGroupStore, CrashBeforeTheRenameLeavesTheOldFileWhole) {
    put(current_file(3, {"A"}));
    const int code = in_child([] {
        Status status{};
        const auto groups = PrefixGrpCollection::ReadPrefixGrpCollection("PREFIXES", &status);
        if (!groups) {
            return 99;
        }
        // Emptying the collection makes the new content differ from the old, so a file that was
        // partly replaced could not go unnoticed.
        groups->m_prefixGrps.clear();
        // _exit ends the child at once, without destructors or other cleanup, much like a crash.
        store_file::set_after_body_hook([] { ::_exit(42); });
        groups->WritePrefixGrpCollection("PREFIXES");
        return 0;
    });
    // 42 proves that the hook was reached; 99 would mean a failed read and 0 a save that ran to
    // its end.
    EXPECT_EQ(code, 42);
    EXPECT_EQ(onDisk(), as_text(current_file(3, {"A"})));
    // Unlike the failed write above, only .ZVP names are listed, because a killed process can't
    // remove a temporary file.
    EXPECT_EQ(platform::listFiles(company.typeFolder("ZVP"), "*.ZVP"),
              std::vector<std::string>{"PREFIXES.ZVP"});
    Status status{};
    const auto after = read(status);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->m_prefixGrps.size(), 1u);
    // Whatever the dead process left behind must not block a later save.
    EXPECT_EQ(after->WritePrefixGrpCollection("PREFIXES"), Status::kPrefixOk);
}

} // namespace
