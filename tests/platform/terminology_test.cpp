/*
 * Checks the replacement of bracketed tokens inside longer text and the lookup of a single term
 * code, first with the built-in texts and then with texts set at run time. Those texts are shared
 * state outside any object, so the fixture clears them after each test and no test sees another's
 * names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/terminology.h"
#include "platform/core/values.h"

namespace {

class TerminologyTest : public ::testing::Test {
protected:
    void TearDown() override { platform::clearTermTexts(); }
};

} // namespace

TEST_F(TerminologyTest, ReplacesLevelTokensWithDefaultsThenCompanyNames) {
    struct Case {
        std::string in, out;
    };
    // Unknown tokens, tokens without their closing bracket and %s markers must come through
    // unchanged.
    const std::vector<Case> defaults = {
        {"Separate statement for each <9.1>", "Separate statement for each Prefix A"},
        {"<9.10> in <9.1> %s <9.9> %s", "Prefix C in Prefix A %s Prefix B %s"},
        {"<9.2> and <9.1", "<9.2> and <9.1"},
        {"", ""},
    };
    for (const Case& c : defaults) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(kvString::ReplaceCustomDescriptions(c.in), c.out);
    }

    platform::setTermText("<9.1>", "Division");
    platform::setTermText("<9.10>", "Region <9.9>");
    kvAlpha text("<9.1> - <9.10>");
    text.ReplaceCustomDescriptions();
    // A name is not scanned again, so the token inside "Region <9.9>" stays as written.
    EXPECT_EQ(text.Text(), "Division - Region <9.9>");

    // An empty text counts as none set, so the default returns.
    platform::setTermText("<9.1>", "");
    EXPECT_EQ(kvString::ReplaceCustomDescriptions("<9.1>"), "Prefix A");
}

TEST_F(TerminologyTest, TermCodes) {
    EXPECT_EQ(zebRepTermCode("<545F>"), "Other ID");
    platform::setTermText("<545F>", "State ID");
    EXPECT_EQ(zebRepTermCode("<545F>"), "State ID");
    EXPECT_EQ(zebRepTermCode("<999X>"), "<999X>");
}
