/*
 * Checks how valid_path turns a type code into a folder path and a flag telling whether that
 * folder differs from the company's data folder. One test rewrites the ZVD row before each lookup;
 * the other looks up types without changing the control data. Both work on a temporary company.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/valid_path.h"
#include "platform/core/text.h"
#include "tests/support/temp_company.h"

namespace {

// Changes an existing ZVD row only; with no such row the update does nothing and raises no error.
void set_design_folder(testsupport::TempCompany& company, const std::string& folder) {
    company.database()
        .prepare("UPDATE file_control SET folder = ?1 WHERE type_code = 'ZVD'")
        .bind(1, folder)
        .run();
}

TEST(ValidPath, FoldersOfTheFileControlDefinition) {
    testsupport::TempCompany company;
    const std::string data = company.folder();
    const std::string longName(300, 'd');
    struct Case {
        const char* name;
        std::string stored; // the design folder as the company's control data hold it
        std::string path;
        bool notDataFolder;
    };
    // In the last row, 1 + 253 + 2 makes 256 characters; the cut to 255 drops the x, and trimming
    // the exposed space leaves 254.
    const std::vector<Case> cases = {
        {"absolute", "/srv/designs", "/srv/designs", true},
        {"relative", "statements/designs", data + "/statements/designs", true},
        {"relative with '\\'", "statements\\designs", data + "/statements/designs", true},
        {"absolute with '\\'", "\\srv\\designs", "/srv/designs", true},
        {"the data folder", data, data, false},
        {"the data folder in another case", platform::toUpper(data), platform::toUpper(data), false},
        {"cut to 255 characters", "/" + longName, "/" + longName.substr(0, 254), true},
        {"cut, then trimmed", "/" + std::string(253, 'e') + " x", "/" + std::string(253, 'e'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_design_folder(company, c.stored);
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails.
        bool notDataFolder = !c.notDataFolder;
        EXPECT_EQ(valid_path("ZVD", notDataFolder), c.path);
        EXPECT_EQ(notDataFolder, c.notDataFolder);
    }
}

TEST(ValidPath, TheCompanyFolderAndAnUnknownType) {
    testsupport::TempCompany company;
    bool notDataFolder = true;
    EXPECT_EQ(valid_path("glm", notDataFolder), company.folder());
    EXPECT_FALSE(notDataFolder);
    // A type the company has no folder for opens the data folder, which is not its folder.
    EXPECT_EQ(valid_path("XYZ", notDataFolder), company.folder());
    EXPECT_TRUE(notDataFolder);
}

} // namespace
