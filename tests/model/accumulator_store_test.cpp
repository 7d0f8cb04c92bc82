/*
 * Checks how AccumulatorCollection loads, saves and refuses to save its file, by comparing the
 * bytes on disk with bytes built by hand. Its constructor reads the file and keeps a status and a
 * generation level. WriteOutAccums goes on from both: it refuses when the file could not be read,
 * is held open elsewhere or has moved to another level, and otherwise writes the level plus one.
 * Tests therefore put the file in place first, then construct the collection, then save. Child
 * processes, a racing thread and a hook inside the save bring about the collisions and crashes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "model/accumulator_collection.h"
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
using store_fixtures::in_child;

// Gives each test its own company and scripted message boxes. put and onDisk go straight to the
// file, past the collection, so a mistake shared by its reader and writer cannot hide.
class AccumulatorStore : public ::testing::Test {
protected:
    std::string path() const { return company.typeFile("ZVA", "ACCUM.ZVA"); }
    std::string onDisk() const { return testsupport::readBytes(path()); }
    void put(const Bytes& bytes) const { testsupport::writeBytes(path(), as_text(bytes)); }

    testsupport::TempCompany company;
    testsupport::ScriptedMessageBox boxes;
};

// The current file: signature, level, version, then the accumulators.
Bytes current_file(std::uint16_t level, const std::vector<std::string>& names) {
    // The signature takes a 4-byte length and 4 characters, which puts the level at bytes 8 and 9,
    // where the two-process test looks for it.
    Builder b;
    b.str("5xZV").i16(level).i32(1).i32(static_cast<std::int64_t>(names.size()));
    for (const std::string& name : names) {
        // A version number, then name and description, then a count of one range. The values must
        // stay equal to those in add_accumulator, or the byte comparisons after a save fail.
        b.i32(1).str(name).str("about " + name).i32(1);
        // the account range, then the accumulator's own fields
        b.i32(1).i16(1).str("1000").str("1999");
        b.i32(1).i16(1).str("BAL").i16(2).i16(-1);
    }
    return b;
}

void add_accumulator(AccumulatorCollection& accums, const std::string& name) {
    auto accum = std::make_unique<Accumulator>(name, "about " + name);
    accum->m_acctRanges.push_back(
        std::make_unique<IOAccumAcctRangeClass>(1, "1000", "1999", 1, "BAL", 2, -1));
    accums.m_accumulators.push_back(std::move(accum));
}

TEST_F(AccumulatorStore, NoFileGivesAnEmptyCollectionWhoseSaveStartsTheFileAtLevelOne) {
    AccumulatorCollection accums;
    EXPECT_EQ(accums.GetConstructorStatus(), AccumulatorCollection::kAccumNoFile);
    EXPECT_EQ(accums.GetGenerationLevel(), 0);
    EXPECT_TRUE(accums.m_accumulators.empty());

    add_accumulator(accums, "A");
    EXPECT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    EXPECT_EQ(accums.GetGenerationLevel(), 1);
    EXPECT_EQ(onDisk(), as_text(current_file(1, {"A"})));
}

TEST_F(AccumulatorStore, ReadSortsByNameIgnoringCaseAndSavesTheNextLevel) {
    put(current_file(41, {"beta", "Alpha", "gamma"}));
    AccumulatorCollection accums;
    ASSERT_EQ(accums.GetConstructorStatus(), AccumulatorCollection::kAccumOk);
    EXPECT_EQ(accums.GetGenerationLevel(), 41);
    EXPECT_EQ(accumulator_collection_names(accums), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    const IOAccumAcctRangeClass& range = *accums.m_accumulators[0]->m_acctRanges.at(0);
    EXPECT_EQ(range, IOAccumAcctRangeClass(1, "1000", "1999", 1, "BAL", 2, -1));

    EXPECT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    // The save keeps the sorted order and not the order first stored, and raises the level from 41
    // to 42.
    EXPECT_EQ(onDisk(), as_text(current_file(42, {"Alpha", "beta", "gamma"})));
}

TEST_F(AccumulatorStore, OldFormatFileConvertsAndIsRewrittenInTheCurrentFormatAtLevelOne) {
    // The old level, 9 here, is not carried over: the converted collection starts at 0, so its
    // first save in the current format writes level 1.
    Builder b;
    b.raw({0x3A, 0x01, 0x01, 0x00, 0x00}).i16(9).i32(1); // header, dropped level, one accumulator
    b.i8(2).prefix("Accumulator").i32(0).str("A").str("about A").i32(1); // version 0 is accepted
    b.i8(2).prefix("IOAccumAcctRangeClass").i32(1);
    b.i32(1).i16(1).str("1000").str("1999"); // the base range's old fields
    b.i16(1).str("BAL").i16(2).i16(-1).suffix();
    b.suffix();
    put(b);

    AccumulatorCollection accums;
    ASSERT_EQ(accums.GetConstructorStatus(), AccumulatorCollection::kAccumOk);
    EXPECT_EQ(accums.GetGenerationLevel(), 0);
    ASSERT_EQ(accums.m_accumulators.size(), 1u);
    EXPECT_EQ(accums.m_accumulators[0]->GetAccumDesc(), "about A");
    EXPECT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    EXPECT_EQ(onDisk(), as_text(current_file(1, {"A"})));
}

TEST_F(AccumulatorStore, OldFormatRefusesLaterVersionsWithTheConversionMessage) {
    // Version 2 is refused for either record. The second case gives the accumulator version 1, so
    // that reading gets past it and stops at the range. Its reason names the range list before the
    // accumulator list, as the failure leaves the inner list first.
    struct Case {
        int accumVersion;
        int rangeVersion;
        const char* reason;
    } cases[] = {
        {2, 1, "accumulator version number accumulators, accumulator 1"},
        {1, 2,
         "accumulator range version number accumulator account ranges, accumulator range 1 accumulators, "
         "accumulator 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Builder b;
        b.raw({0x3A, 0x01, 0x01, 0x00, 0x00}).i16(9).i32(1);
        b.i8(2).prefix("Accumulator").i32(c.accumVersion).str("A").str("").i32(1);
        b.i8(2).prefix("IOAccumAcctRangeClass").i32(c.rangeVersion).i32(1).i16(1).str("1").str("2");
        b.i16(0).str("BAL").i16(0).i16(0).suffix().suffix();
        put(b);
        boxes.answer(IDOK);
        AccumulatorCollection accums;
        EXPECT_EQ(accums.GetConstructorStatus(), AccumulatorCollection::kAccumCannotRead);
        EXPECT_TRUE(accums.m_accumulators.empty());
        EXPECT_EQ(boxes.lastText(),
                  std::string("Error converting 4x accumulator file.  Error occurred while reading ") +
                      c.reason + ".");
    }
}

TEST_F(AccumulatorStore, FileCutAtAnyByteIsUnreadableAndIsNeverOverwritten) {
    const Bytes whole = current_file(3, {"A", "B"});
    // Starts at a size of 0: a file that exists but is empty counts as unreadable, unlike a
    // missing one, which gives kAccumNoFile. The loop stops one byte short of the whole file,
    // which would read.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        put(cut);
        boxes.answer(IDOK);
        AccumulatorCollection accums;
        EXPECT_EQ(accums.GetConstructorStatus(), AccumulatorCollection::kAccumCannotRead);
        EXPECT_TRUE(accums.m_accumulators.empty());
        // rfind from position 0 can match only at the start, so this tests for a prefix; the rest
        // of the text changes with the field that is cut.
        EXPECT_EQ(boxes.lastText().rfind(
                      "The accumulator file could not be read.  An error occurred while reading ", 0),
                  0u)
            << boxes.lastText();
        add_accumulator(accums, "new");
        EXPECT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumCannotWrite);
        EXPECT_EQ(onDisk(), as_text(cut));
    }
    // The reason names the field and the list positions.
    Bytes cut(whole.begin(), whole.end() - 1);
    // Dropping one byte halves the two-byte budget year offset, the last field of B's single
    // range, hence range 1 of accumulator 2.
    put(cut);
    boxes.answer(IDOK);
    AccumulatorCollection accums;
    EXPECT_EQ(boxes.lastText(),
              "The accumulator file could not be read.  An error occurred while reading accumulator "
              "range budget year offset accumulator account ranges, accumulator range 1 "
              "accumulators, accumulator 2.");
}

TEST_F(AccumulatorStore, SecondProcessSavingAfterTheFirstIsRefusedAndTheFileKeepsTheFirstSave) {
    put(current_file(7, {"A"}));
    AccumulatorCollection mine;
    ASSERT_EQ(mine.GetConstructorStatus(), 0);

    // The child reads at level 7 and signals, the parent saves level 8 and signals, and only then
    // does the child save. Its level 7 no longer matches the file, so it gets kAccumLevelChanged;
    // without the handshake either side could come first.
    store_fixtures::Handshake steps;
    const pid_t pid = ::fork();
    if (pid == 0) {
        AccumulatorCollection theirs; // read at level 7 like ours
        steps.tellParent();
        steps.waitForParent();
        // The child ends with _exit, which skips exit handlers and the destructors of the fixture
        // copied by fork, and hands the save's status to the parent as the exit code.
        add_accumulator(theirs, "theirs");
        ::_exit(theirs.WriteOutAccums());
    }
    ASSERT_TRUE(steps.waitForChild());
    add_accumulator(mine, "mine");
    EXPECT_EQ(mine.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    const std::string firstSave = onDisk();
    steps.tellChild();
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), AccumulatorCollection::kAccumLevelChanged);
    EXPECT_EQ(onDisk(), firstSave);
    // The explicit length of 2 keeps the zero byte, which would otherwise end the literal after
    // one character.
    EXPECT_EQ(onDisk().substr(8, 2), std::string("\x08\x00", 2)); // level 8
}

TEST_F(AccumulatorStore, FileHeldByAnotherProcessIsInUse) {
    put(current_file(1, {"A"}));
    AccumulatorCollection accums;
    ASSERT_EQ(accums.GetConstructorStatus(), 0);
    {
        std::optional<platform::SharedFile> reader = platform::SharedFile::openRead(path());
        ASSERT_TRUE(reader);
        EXPECT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumInUse);
        EXPECT_EQ(in_child([&] { return AccumulatorCollection().WriteOutAccums(); }),
                  AccumulatorCollection::kAccumInUse);
    }
    {
        std::optional<platform::SharedFile> writer = platform::SharedFile::openUpdate(path(), false);
        ASSERT_TRUE(writer);
        AccumulatorCollection unread;
        EXPECT_EQ(unread.GetConstructorStatus(), AccumulatorCollection::kAccumInUse);
        // Released first, so that the refusal that follows comes from the failed read and not from
        // the lock.
        writer.reset();
        // It never read the file, so it may not replace it.
        EXPECT_EQ(unread.WriteOutAccums(), AccumulatorCollection::kAccumCannotWrite);
        EXPECT_EQ(onDisk(), as_text(current_file(1, {"A"})));
    }
    EXPECT_EQ(accums.GetGenerationLevel(), 1); // a refused save raises nothing
    EXPECT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumOk);
}

// A reader that keeps trying to open the file while it is saved for the first time: it never finds
// an empty file, every first save succeeds, and so does the save after it.
TEST_F(AccumulatorStore, ReaderRacingAFirstSaveNeverSeesOrLeavesAnEmptyFile) {
    std::atomic<bool> stop{false};
    std::atomic<int> emptySeen{0};
    std::atomic<int> opened{0};
    std::thread reader([&] {
        while (!stop) {
            // Opening fails while the file is missing between rounds, which is expected, so the
            // reader just tries again.
            if (std::optional<platform::SharedFile> file = platform::SharedFile::openRead(path())) {
                ++opened;
                if (file->size() == 0) {
                    ++emptySeen;
                }
            }
        }
    });
    int failedSaves = 0;
    int emptyLeft = 0;
    for (int round = 0; round < 300; ++round) {
        // Removing the file makes each round a first save, at level 1. If there is nothing to
        // remove, the call just returns false.
        std::filesystem::remove(path());
        AccumulatorCollection accums;
        add_accumulator(accums, "A");
        // Failures are counted and not asserted, because a fatal assertion would leave the test
        // with the reader still joinable, and destroying such a std::thread ends the program.
        if (accums.WriteOutAccums() != AccumulatorCollection::kAccumOk) {
            ++failedSaves;
        }
        if (std::filesystem::exists(path()) && std::filesystem::file_size(path()) == 0) {
            ++emptyLeft;
        }
    }
    stop = true;
    reader.join();
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(emptyLeft, 0);
    EXPECT_EQ(emptySeen, 0);
    EXPECT_GT(opened, 0) << "the reader never met a saved file: the race did not run";

    AccumulatorCollection next;
    ASSERT_EQ(next.GetConstructorStatus(), AccumulatorCollection::kAccumOk);
    add_accumulator(next, "B");
    EXPECT_EQ(next.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    EXPECT_EQ(onDisk(), as_text(current_file(2, {"A", "B"})));
}

TEST_F(AccumulatorStore, FailedWriteKeepsTheOldFileAndTheOldLevel) {
    put(current_file(5, {"A"}));
    AccumulatorCollection accums;
    add_accumulator(accums, "B");
    // The hook throws from within the save, and the text of its exception becomes the end of the
    // message.
    store_file::set_after_body_hook([] { throw ZVIOException("accumulator name"); });
    boxes.answer(IDOK);
    EXPECT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumCannotWrite);
    // The hook is not tied to this collection, so it has to be cleared or the second save below
    // would fail as well.
    store_file::set_after_body_hook(nullptr);
    EXPECT_EQ(
        boxes.lastText(),
        "The accumulator file could not be written.  An error occurred while writing accumulator name.");
    EXPECT_EQ(onDisk(), as_text(current_file(5, {"A"})));
    EXPECT_EQ(accums.GetGenerationLevel(), 5);
    // The folder holds the file itself and nothing else, so the failed save left no partly written
    // file beside it.
    EXPECT_EQ(platform::listFiles(company.typeFolder("ZVA"), "*"), std::vector<std::string>{"ACCUM.ZVA"});
    // The next save still matches the file.
    EXPECT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    EXPECT_EQ(accums.GetGenerationLevel(), 6);
}

TEST_F(AccumulatorStore, CrashBeforeTheRenameLeavesTheOldFileWhole) {
    put(current_file(5, {"A"}));
    // The child empties its list and dies inside the hook, so a save that had already touched the
    // file would show. The exit code 42 tells this from the 0 returned if the hook had not run.
    const int code = in_child([] {
        AccumulatorCollection accums;
        accums.m_accumulators.clear();
        store_file::set_after_body_hook([] { ::_exit(42); });
        accums.WriteOutAccums();
        return 0;
    });
    EXPECT_EQ(code, 42);
    EXPECT_EQ(onDisk(), as_text(current_file(5, {"A"})));
    AccumulatorCollection after;
    EXPECT_EQ(after.GetConstructorStatus(), 0);
    EXPECT_EQ(after.m_accumulators.size(), 1u);
    EXPECT_EQ(after.WriteOutAccums(), AccumulatorCollection::kAccumOk);
}

TEST_F(AccumulatorStore, CursorWalksTheList) {
    put(current_file(1, {"c", "a", "b"}));
    AccumulatorCollection accums;
    // The cursor starts at the first accumulator of the sorted list a, b, c, so two steps reach c.
    EXPECT_TRUE(accums.CurrentIsFirst());
    EXPECT_EQ(accums.GetCurrentAccumDesc(), "about a");
    accums.IncCurrentAccumIter();
    accums.IncCurrentAccumIter();
    EXPECT_TRUE(accums.CurrentIsLast());
    EXPECT_EQ((*accums.GetCurrentAccumIter())->GetAccumName(), "c");
    accums.SetCurrentAccumIter(accums.m_accumulators.begin() + 1);
    EXPECT_EQ(accums.GetCurrentAccumDesc(), "about b");
    EXPECT_FALSE(accums.CurrentIsFirst() || accums.CurrentIsLast());
}

TEST(AccumulatorRecords, OperatorTextsAndEquality) {
    for (short op : {0, 2, -1}) {
        std::string text;
        IOAccumAcctRangeClass(0, "", "", op, "", 0, 0).TranslateOperator(text);
        EXPECT_EQ(text, "+") << op;
    }
    std::string text;
    IOAccumAcctRangeClass(0, "", "", 1, "", 0, 0).TranslateOperator(text);
    EXPECT_EQ(text, "-");
    IOAccumAcctRangeClass(0, "", "", 1, "", 0, -3).TranslateBudgetYearOffset(text);
    EXPECT_EQ(text, "-3");

    const IOAccumAcctRangeClass base(1, "1000", "1999", 1, "BAL", 2, -1);
    EXPECT_NE(base, IOAccumAcctRangeClass(1, "1000", "1999", 1, "bal", 2, -1)); // GL field with case
    EXPECT_NE(base, IOAccumAcctRangeClass(1, "1000", "1999", 0, "BAL", 2, -1));
    EXPECT_NE(base, IOAccumAcctRangeClass(1, "1000", "1999", 1, "BAL", 2, 0));
    EXPECT_EQ(base, IOAccumAcctRangeClass(base));

    Accumulator a("Sales", "");
    a.m_acctRanges.push_back(std::make_unique<IOAccumAcctRangeClass>(base));
    const Accumulator copy(a);
    EXPECT_NE(copy.m_acctRanges[0].get(), a.m_acctRanges[0].get());
    EXPECT_EQ(*copy.m_acctRanges[0], base);
    // Equality looks at the name alone and ignores case: these two differ in description and in
    // their ranges and are still equal.
    EXPECT_EQ(a, Accumulator("SALES", "other"));
    // In plain byte order B, 0x42, comes before a, 0x61, so this holds only when case is ignored.
    EXPECT_LT(Accumulator("alpha", ""), Accumulator("Beta", ""));
}

} // namespace
