// The file choosers of one file kind: where they start, what they ask, and the names they hand
// back; and the folder comparison their callers use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/file_names.h"
#include "platform/ui/file_choosers.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/temp_company.h"

namespace {

namespace fs = std::filesystem;

// A file's name without its extension, by the last '.'; a name whose only '.' is its first
// character, or without one, stays whole.
TEST(FileChoosers, NamesWithoutTheirExtension) {
    struct Case {
        const char* chosen;
        const char* withoutAny;     // fileNameWithoutExtension, kvfdlgFileChooseOne::FileName
        const char* withoutOwnKind; // the restrictive choosers of "ZVD"
    };
    const Case cases[] = {
        {"a.b.ZVD", "a.b", "a.b"},    {".ZVD", ".ZVD", ".ZVD"},
        {"plain", "plain", "plain"},  {"Sample.zvd", "Sample", "Sample"},
        {"Q1.2024", "Q1", "Q1.2024"}, {"trailing.", "trailing", "trailing."},
    };
    testsupport::TempCompany company;
    testsupport::ScriptedChooser chooser;
    const kvfdlgChooseExistingEventMgr noEvents;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(platform::fileNameWithoutExtension(c.chosen), c.withoutAny);
        chooser.choose(company.typeFolder("ZVD"), c.chosen);
        chooser.choose(company.typeFolder("ZVD"), c.chosen);
        chooser.choose(company.typeFolder("ZVD"), c.chosen);
        const zebRestrictiveFileChooseOne one("Open", "ZVD", "Statement design");
        const zebRestrictiveFileChooseNew create("", "Save As", "ZVD", "Statement design");
        const kvfdlgFileChooseOne existing("Delete", "ZVD", "Statement design", "", "", noEvents);
        for (const kvFileChoice* choice : std::vector<const kvFileChoice*>{&one, &create, &existing}) {
            EXPECT_EQ(choice->Status(), 0);
            EXPECT_EQ(choice->NameOnly(), c.chosen);
            EXPECT_EQ(choice->PathOnly(), company.typeFolder("ZVD"));
        }
        EXPECT_EQ(one.FileName(), c.withoutOwnKind);
        EXPECT_EQ(create.FileName(), c.withoutOwnKind);
        EXPECT_EQ(existing.FileName(), c.withoutAny);
    }
}

// Each chooser starts in the folder of its kind unless given one, and offers its initial name; a
// cancelled chooser answers a status other than 0 and no names.
TEST(FileChoosers, WhereTheyStartAndWhatACancelAnswers) {
    testsupport::TempCompany company;
    testsupport::ScriptedChooser chooser;
    chooser.cancel().cancel().cancel();
    const zebRestrictiveFileChooseOne kindFolder("Print Statement Group", "ZVN", "Statement Group", "Q1", "");
    const zebRestrictiveFileChooseOne given("Pick", "ZVD", "Statement design", "", "/srv/elsewhere");
    const zebRestrictiveFileChooseNew create("Sample.ZVD", "Save As", "ZVD", "Statement design");
    ASSERT_EQ(chooser.asked().size(), 3U);
    const std::vector<platform::ChooserRequest>& asked = chooser.asked();
    EXPECT_EQ(asked[0].kind, platform::ChooserKind::OpenFile);
    EXPECT_EQ(asked[0].folder, company.typeFolder("ZVN"));
    EXPECT_EQ(asked[0].extension, "ZVN");
    EXPECT_EQ(asked[0].description, "Statement Group");
    EXPECT_EQ(asked[0].name, "Q1");
    EXPECT_EQ(asked[1].folder, "/srv/elsewhere");
    EXPECT_EQ(asked[2].kind, platform::ChooserKind::SaveFile);
    EXPECT_EQ(asked[2].folder, company.typeFolder("ZVD"));
    EXPECT_EQ(asked[2].name, "Sample.ZVD");
    for (const kvFileChoice* choice : std::vector<const kvFileChoice*>{&kindFolder, &given, &create}) {
        EXPECT_NE(choice->Status(), 0);
        EXPECT_EQ(choice->NameOnly(), "");
        EXPECT_EQ(choice->PathOnly(), "");
    }
}

// Folders are the same when they resolve to the same folder, letter case included.
TEST(FileChoosers, SameFolderComparesResolvedPathsExactly) {
    testsupport::TempDir dir;
    fs::create_directories(dir.file("Designs/sub"));
    fs::create_directories(dir.file("designs"));
    fs::create_directory_symlink(dir.file("Designs"), dir.file("link"));
    struct Case {
        std::string a, b;
        bool same;
    };
    const std::vector<Case> cases = {
        {dir.file("Designs"), dir.file("Designs"), true},
        {dir.file("Designs"), dir.file("Designs") + "/", true},
        {dir.file("Designs"), dir.file("Designs/sub/.."), true},
        {dir.file("Designs"), dir.file("link"), true},
        {dir.file("Designs"), dir.file("designs"), false},
        {dir.file("Designs"), dir.file("Designs/sub"), false},
        {dir.file("Designs"), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(platform::sameFolder(c.a, c.b), c.same);
        EXPECT_EQ(platform::sameFolder(c.b, c.a), c.same);
    }
}

} // namespace
