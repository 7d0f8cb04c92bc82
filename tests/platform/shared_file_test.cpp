#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/file_names.h"
#include "platform/core/io_status.h"
#include "platform/core/shared_file.h"
#include "tests/support/temp_company.h"

using platform::SharedFile;
using testsupport::TempDir;

TEST(SharedFile, ReadersShareWritersExclude) {
    TempDir dir;
    const std::string path = dir.file("ACCUM.ZVA");
    ASSERT_TRUE(platform::atomicReplace(path, std::string("old bytes")));

    std::optional<SharedFile> reader = SharedFile::openRead(path);
    ASSERT_TRUE(reader);
    // A second reader is allowed while the first holds the file.
    std::optional<SharedFile> secondReader = SharedFile::openRead(path);
    ASSERT_TRUE(secondReader);
    EXPECT_EQ(secondReader->readAll(), "old bytes");

    // A writer gets the in-use status and empties nothing.
    EXPECT_FALSE(SharedFile::openWrite(path));
    EXPECT_EQ(x_io_status(), platform::kIoInUse);
    EXPECT_FALSE(SharedFile::openUpdate(path, false));
    EXPECT_EQ(x_io_status(), platform::kIoInUse);
    EXPECT_EQ(testsupport::readBytes(path), "old bytes");

    reader.reset();
    secondReader.reset();
    std::optional<SharedFile> writer = SharedFile::openWrite(path);
    ASSERT_TRUE(writer);
    // While a writer holds it, neither readers nor other writers get in.
    EXPECT_FALSE(SharedFile::openRead(path));
    EXPECT_EQ(x_io_status(), platform::kIoInUse);
    EXPECT_FALSE(SharedFile::openWrite(path));
    EXPECT_EQ(x_io_status(), platform::kIoInUse);
    ASSERT_TRUE(writer->write(std::string("new")));
    writer.reset();
    EXPECT_EQ(testsupport::readBytes(path), "new");
}

TEST(SharedFile, StatusTellsMissingFileFromMissingFolder) {
    TempDir dir;
    EXPECT_FALSE(SharedFile::openRead(dir.file("none.ZVD")));
    EXPECT_EQ(x_io_status(), platform::kIoFileNotFound);
    EXPECT_FALSE(SharedFile::openRead(dir.file("no-folder/none.ZVD")));
    EXPECT_EQ(x_io_status(), platform::kIoFolderNotFound);
    EXPECT_FALSE(SharedFile::openWrite(dir.file("no-folder/new.ZVD")));
    EXPECT_EQ(x_io_status(), platform::kIoFolderNotFound);
    ASSERT_TRUE(SharedFile::openWrite(dir.file("new.ZVD")));
    EXPECT_EQ(x_io_status(), platform::kIoOk);
}

TEST(SharedFile, FailedReplaceLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string path = dir.file("PREFIXES.ZVP");
    ASSERT_TRUE(platform::atomicReplace(path, std::string("level 1 contents")));

    // The writer fails half-way, after it has written part of the new contents.
    const bool replaced = platform::atomicReplace(
        path, [](SharedFile& f) { return f.write(std::string("half of the new")) && false; });
    EXPECT_FALSE(replaced);
    EXPECT_EQ(testsupport::readBytes(path), "level 1 contents");
    // No temporary file is left beside it.
    EXPECT_EQ(platform::listFiles(dir.path(), "*"), std::vector<std::string>{"PREFIXES.ZVP"});
    EXPECT_TRUE(platform::listFiles(dir.path(), ".*").empty());

    // A replace into a folder that is gone fails without creating anything.
    EXPECT_FALSE(platform::atomicReplace(dir.file("gone/x.ZVP"), std::string("x")));
    EXPECT_EQ(x_io_status(), platform::kIoFolderNotFound);

    ASSERT_TRUE(platform::atomicReplace(path, std::string("level 2")));
    EXPECT_EQ(testsupport::readBytes(path), "level 2");
}

TEST(SharedFile, ReplaceWhileTheSaverHoldsTheLockAndReadersSeeOneVersion) {
    TempDir dir;
    const std::string path = dir.file("ACCUM.ZVA");
    ASSERT_TRUE(platform::atomicReplace(path, std::string("v1")));
    {
        // The save pattern: hold the exclusive lock, check what is on disk, replace.
        std::optional<SharedFile> held = SharedFile::openUpdate(path, false);
        ASSERT_TRUE(held);
        EXPECT_EQ(held->readAll(), "v1");
        EXPECT_FALSE(SharedFile::openUpdate(path, false));
        ASSERT_TRUE(platform::atomicReplace(path, std::string("v2")));
    }
    std::optional<SharedFile> reader = SharedFile::openRead(path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->readAll(), "v2");
}

TEST(SharedFile, CaseOnlyDifferentNameOpensAndReplacesTheExistingFile) {
    TempDir dir;
    ASSERT_TRUE(platform::atomicReplace(dir.file("Income.zvd"), std::string("design")));

    std::optional<SharedFile> reader = SharedFile::openRead(dir.file("INCOME.ZVD"));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->path(), dir.file("Income.zvd"));
    EXPECT_EQ(reader->readAll(), "design");
    reader.reset();

    // Writing under another spelling writes over the existing file and keeps its spelling.
    ASSERT_TRUE(platform::atomicReplace(dir.file("income.ZVD"), std::string("changed")));
    std::optional<SharedFile> writer = SharedFile::openWrite(dir.file("INCOME.zvd"));
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->path(), dir.file("Income.zvd"));
    writer.reset();
    EXPECT_EQ(platform::listFiles(dir.path(), "*"), std::vector<std::string>{"Income.zvd"});

    // Two files that differ only in case: the exact name wins; another spelling is ambiguous.
    ASSERT_TRUE(platform::atomicReplace(dir.file("b.ZVD"), std::string("lower")));
    testsupport::writeBytes(dir.file("B.ZVD"), "upper");
    EXPECT_EQ(SharedFile::openRead(dir.file("b.ZVD"))->readAll(), "lower");
    EXPECT_EQ(SharedFile::openRead(dir.file("B.ZVD"))->readAll(), "upper");
    EXPECT_FALSE(SharedFile::openRead(dir.file("b.zvd")));
    EXPECT_EQ(x_io_status(), platform::kIoFileNotFound);
}

TEST(SharedFile, OtherFailuresHaveTheirOwnStatus) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("designs"));
    testsupport::writeBytes(dir.file("plain"), "a file");

    // A folder where a file is asked for is neither missing nor in use.
    EXPECT_FALSE(SharedFile::openWrite(dir.file("designs")));
    EXPECT_EQ(x_io_status(), platform::kIoFailed);
    EXPECT_FALSE(SharedFile::openUpdate(dir.file("designs"), false));
    EXPECT_EQ(x_io_status(), platform::kIoFailed);
    EXPECT_FALSE(platform::atomicReplace(dir.file("designs"), std::string("x")));
    EXPECT_NE(x_io_status(), platform::kIoOk);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("designs")));
    EXPECT_EQ(platform::listFiles(dir.path(), "*"), std::vector<std::string>{"plain"}); // no temporary file
    EXPECT_TRUE(platform::listFiles(dir.path(), ".*").empty());

    // A file standing where a folder should be counts as a missing folder.
    EXPECT_FALSE(SharedFile::openRead(dir.file("plain/x.ZVD")));
    EXPECT_EQ(x_io_status(), platform::kIoFolderNotFound);
    EXPECT_FALSE(SharedFile::openWrite(dir.file("plain/x.ZVD")));
    EXPECT_EQ(x_io_status(), platform::kIoFolderNotFound);
    EXPECT_EQ(testsupport::readBytes(dir.file("plain")), "a file");
}

// A first save makes the file only by renaming its finished temporary file, and never over a file
// that appeared meanwhile; a failed one leaves nothing behind.
TEST(SharedFile, CreateMakesACompleteFileOrNothing) {
    TempDir dir;
    const std::string path = dir.file("ACCUM.ZVA");
    EXPECT_FALSE(platform::atomicCreate(path, [&](SharedFile& file) {
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is at the path while the body is written";
        file.write(std::string("half"));
        return false; // the body writer gives up
    }));
    EXPECT_TRUE(platform::listFiles(dir.path(), "*").empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the temporary file is gone too";

    EXPECT_FALSE(platform::atomicCreate(path, [&](SharedFile& file) {
        // Another save puts its file in place first.
        EXPECT_TRUE(platform::atomicReplace(path, std::string("theirs")));
        return file.write(std::string("mine"));
    }));
    EXPECT_EQ(x_io_status(), platform::kIoInUse);
    EXPECT_EQ(testsupport::readBytes(path), "theirs");

    ASSERT_TRUE(std::filesystem::remove(path));
    ASSERT_TRUE(
        platform::atomicCreate(path, [](SharedFile& file) { return file.write(std::string("new")); }));
    EXPECT_EQ(testsupport::readBytes(path), "new");
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    EXPECT_EQ(platform::listFiles(dir.path(), "*"), std::vector<std::string>{"ACCUM.ZVA"});
}
