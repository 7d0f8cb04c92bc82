/*
 * Reads, changes and writes back two flags held in the GL master file, with a fresh database in a
 * temporary folder for each test. The path is to open a GlmDataFile under a file number, build
 * zvSettings on it, call Get, change the flags through the setters and store them with Update.
 * ColumnState records which columns differ from the value first read; the tests check those marks
 * along with the values, also when the file cannot be opened.
 */
#include "gl/zv_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gl/glm_data_file.h"
#include "platform/core/account_key.h"
#include "platform/core/company.h"
#include "platform/kvio/kvio_schema.h"
#include "platform/kvio/sqlite_db.h"

namespace {

namespace fs = std::filesystem;

// A company folder with an empty company store, made the current company for the test.
class SettingsTest : public testing::Test {
protected:
    // The process id keeps test processes that run at the same time apart, and a leftover folder
    // of that name is cleared first. The database is closed before its folder becomes the current
    // company, so the tests start without this connection open.
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("zv_settings_test_" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        platform::SqliteDb db;
        ASSERT_TRUE(db.Open((m_folder / platform::Company::kDatabaseName).string(),
                            platform::SqliteDb::Mode::Create));
        ASSERT_TRUE(platform::kvio_create_schema(db)) << db.LastError();
        ASSERT_TRUE(platform::xk_store_definition(db, platform::AccountKeyDefinition())) << db.LastError();
        db.Close();
        platform::kvio_set_company_folder(m_folder.string());
    }
    // The current company is reset before its folder is deleted.
    void TearDown() override {
        platform::kvio_set_company_folder("");
        fs::remove_all(m_folder);
    }

    fs::path m_folder;
};

TEST_F(SettingsTest, ChangeMarksFollowTheFirstReadValue) {
    GlmDataFile glm(31, kvioFile::Update, kvioFile::Shared);
    ASSERT_EQ(glm.getConstructorStatus(), GlmDataFile::kOpened);
    zvSettings settings(glm);
    ASSERT_EQ(settings.Get(false), kvioStatus::OK);
    EXPECT_FALSE(settings.GetPrintErrorPage());
    EXPECT_FALSE(settings.GetPrintEnhancedErrorInfo());

    settings.SetPrintErrorPage(true);
    EXPECT_TRUE(settings.GetPrintErrorPage());
    EXPECT_TRUE(settings.ColumnState().ColumnChanged("PRERRPG"));
    EXPECT_FALSE(settings.ColumnState().ColumnChanged("PRENHNC"));

    // Back to the value first read: the value is false and the column unmarked.
    settings.SetPrintErrorPage(false);
    EXPECT_FALSE(settings.GetPrintErrorPage());
    EXPECT_FALSE(settings.ColumnState().ColumnChanged("PRERRPG"));
    // The value first read stays saved although the column is unmarked, so a later change can
    // still be compared with it.
    EXPECT_TRUE(settings.ColumnState().ColumnSaved("PRERRPG"));
    EXPECT_FALSE(settings.ColumnState().AnyColumnChanged());

    settings.SetPrintEnhancedErrorInfo(true);
    // Setting the same value twice must keep the mark: the comparison is with the value first
    // read, false, and not with the value set last.
    settings.SetPrintEnhancedErrorInfo(true);
    EXPECT_TRUE(settings.ColumnState().ColumnChanged("PRENHNC"));

    // A successful write forgets the marks.
    ASSERT_EQ(settings.Update(), kvioStatus::OK);
    EXPECT_FALSE(settings.ColumnState().AnyColumnChanged());
    EXPECT_FALSE(settings.ColumnState().ColumnSaved("PRENHNC"));
}

TEST_F(SettingsTest, ValuesAreSharedThroughTheGLMasterFile) {
    {
        // The blocks end the life of file and settings before the next open, so the values can
        // pass through the stored record alone.
        GlmDataFile glm(32, kvioFile::Update, kvioFile::Shared);
        zvSettings settings(glm);
        ASSERT_EQ(settings.Get(true), kvioStatus::OK);
        settings.SetPrintErrorPage(true);
        ASSERT_EQ(settings.Update(), kvioStatus::OK);
    }
    {
        GlmDataFile glm(33, kvioFile::Update, kvioFile::Shared);
        zvSettings settings(glm);
        ASSERT_EQ(settings.Get(false), kvioStatus::OK);
        EXPECT_TRUE(settings.GetPrintErrorPage());
        EXPECT_FALSE(settings.GetPrintEnhancedErrorInfo());
        settings.SetPrintErrorPage(false);
        settings.SetPrintEnhancedErrorInfo(true);
        ASSERT_EQ(settings.Update(), kvioStatus::OK);
    }
    // A reader through a second file object, wrapping the first by its number.
    GlmDataFile glm(34, kvioFile::ReadOnly, kvioFile::Shared);
    // The wrapper goes by number 34, so glm has to stay open for as long as the wrapper is used.
    GlmDataFile wrapped(34, true);
    EXPECT_EQ(wrapped.getConstructorStatus(), GlmDataFile::kOpened);
    zvSettings settings(wrapped);
    ASSERT_EQ(settings.Get(false), kvioStatus::OK);
    EXPECT_FALSE(settings.GetPrintErrorPage());
    EXPECT_TRUE(settings.GetPrintEnhancedErrorInfo());
}

TEST_F(SettingsTest, FailedGLMasterFileAnswers15AndTouchesNothing) {
    fs::remove(m_folder / platform::Company::kDatabaseName);
    GlmDataFile glm(35, kvioFile::Update, kvioFile::Shared);
    EXPECT_EQ(glm.getConstructorStatus(), GlmDataFile::kOpenFailed);
    zvSettings settings(glm);
    settings.SetPrintErrorPage(true);
    EXPECT_EQ(settings.Get(false), 15);
    EXPECT_EQ(settings.Update(), 15);
    // The marks of the change are kept: nothing was read or written.
    EXPECT_TRUE(settings.ColumnState().ColumnChanged("PRERRPG"));
    EXPECT_TRUE(settings.GetPrintErrorPage());
    // The failed open must not leave a new, empty database behind.
    EXPECT_FALSE(fs::exists(m_folder / platform::Company::kDatabaseName));
}

} // namespace
