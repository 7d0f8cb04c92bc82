/*
 * Writes preferences by scope, section and key, reads them back as numbers or text, and checks the
 * file that keeps them beside the company's folder. These calls return 0 for success, the reverse
 * of the option calls. The second test checks that the operator's login follows a scoped override
 * but not the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/operator_identity.h"
#include "platform/core/preferences.h"
#include "tests/support/operator_override.h"
#include "tests/support/temp_company.h"

TEST(Preferences, ValuesRoundTripBySectionAndKey) {
    testsupport::TempCompany company;
    EXPECT_EQ(platform::preferencesFile(),
              std::filesystem::path(company.folder()).parent_path().string() + "/preferences.ini");

    const std::string chooser = "zv\\PrintStatements Design Chooser";
    const std::string setup = "zv\\Setup Prefix Groups";
    EXPECT_EQ(xpref_put_value(1, chooser, "Name", 1, 187.0), 0);
    EXPECT_EQ(xpref_put_value(1, chooser, "Description", 1, 240.5), 0);
    EXPECT_EQ(xpref_put_value(1, setup, "Sort Prefix Groups", 0, std::string("Yes")), 0);
    // The key has a byte above 127 and the value has characters with a meaning in ini files; both
    // must come back unchanged.
    EXPECT_EQ(xpref_put_value(1, setup, "Caf\xE9", 0, std::string("na\xEFve = 1; [x]")), 0);

    double width = -1;
    EXPECT_EQ(xpref_get_value(1, chooser, "Name", 1, width), 0);
    EXPECT_EQ(width, 187.0);
    EXPECT_EQ(xpref_get_value(1, chooser, "Description", 1, width), 0);
    EXPECT_EQ(width, 240.5);
    std::string text = "stale";
    EXPECT_EQ(xpref_get_value(1, setup, "Sort Prefix Groups", 0, text), 0);
    EXPECT_EQ(text, "Yes");
    EXPECT_EQ(xpref_get_value(1, setup, "Caf\xE9", 0, text), 0);
    EXPECT_EQ(text, "na\xEFve = 1; [x]");

    // Missing values: non-zero, cleared.
    EXPECT_NE(xpref_get_value(1, chooser, "Missing", 1, width), 0);
    // The variable held 240.5 from the last read, so 0 shows that a failed read clears it.
    EXPECT_EQ(width, 0);
    // The key exists in another section, so the section must be part of the lookup.
    EXPECT_NE(xpref_get_value(1, "zv\\Other", "Sort Prefix Groups", 0, text), 0);
    EXPECT_EQ(text, "");
    // A text that is not a number reads as missing for a number.
    EXPECT_NE(xpref_get_value(1, setup, "Sort Prefix Groups", 1, width), 0);
    // Only the operator's own scope exists.
    EXPECT_NE(xpref_put_value(2, setup, "Sort Prefix Groups", 0, std::string("No")), 0);
    EXPECT_NE(xpref_get_value(2, setup, "Sort Prefix Groups", 0, text), 0);

    // The file holds them for the next run.
    EXPECT_NE(testsupport::readBytes(platform::preferencesFile()).find("Sort%20Prefix%20Groups=Yes"),
              std::string::npos);
}

TEST(OperatorIdentity, IsTheProcessAccountUnlessATestStandsIn) {
    const std::string real = platform::operatorLogin();
    EXPECT_FALSE(real.empty());
    {
        // The override lasts until the end of this block, after which the real login must be back.
        testsupport::ScopedOperator op("clerk7");
        EXPECT_EQ(platform::operatorLogin(), "clerk7");
    }
    EXPECT_EQ(platform::operatorLogin(), real);
    // The environment does not name the operator.
    const char* user = std::getenv("USER");
    // Copied because the pointer from getenv may not survive the setenv below.
    const std::string savedUser = user ? user : "";
    ::setenv("USER", "someone-else", 1);
    EXPECT_EQ(platform::operatorLogin(), real);
    // A variable that was not set is removed again, not left behind as an empty one.
    if (user) {
        ::setenv("USER", savedUser.c_str(), 1);
    } else {
        ::unsetenv("USER");
    }
}
