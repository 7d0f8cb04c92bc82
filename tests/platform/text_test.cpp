/*
 * Checks the text helpers: comparison and search without regard to case, trimming, printf-style
 * formatting, fixed-size buffers, and the score that ranks list items against typed text. Most
 * tests walk a table and name the current input in the trace. The helpers are called as plain
 * functions on values, so the tests depend on no order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/text.h"

using namespace platform;

TEST(Text, CompareNoCaseFoldsAsciiOnly) {
    struct Case {
        std::string a, b;
        int sign;
    };
    const std::vector<Case> cases = {
        {"ACCUM.ZVA", "accum.zva", 0},
        {"abc", "ABD", -1},
        {"abd", "ABC", 1},
        {"ab", "ABC", -1},
        {"", "", 0},
        {"", "a", -1},
        // Bytes above 127 are not letters here: E-acute (0xC9) and e-acute (0xE9) differ.
        {"\xC9", "\xE9", -1},
        // '_' (0x5F) sorts after upper case letters but before lower case: folding puts letters low.
        {"a_", "AB", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        const int r = compareNoCase(c.a, c.b);
        // Only the sign of the result is part of the contract, so it is reduced to -1, 0 or 1.
        // Equality must agree with a comparison result of 0.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        EXPECT_EQ(equalsNoCase(c.a, c.b), c.sign == 0);
    }
}

TEST(Text, SortingIgnoresCase) {
    // No two names are equal when case is ignored; std::sort is not stable, so such a pair would
    // have no fixed order.
    std::vector<std::string> names = {"beta", "Alpha", "gamma", "ALPHA2", "Beta1"};
    std::sort(names.begin(), names.end(), NoCaseLess());
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "Beta1", "gamma"}));
}

TEST(Text, UpperLowerAndTrim) {
    // The blank after \xE9 matters: a hex escape swallows every hex digit that follows it.
    EXPECT_EQ(toUpper("Caf\xE9 one each"), "CAF\xE9 ONE EACH");
    EXPECT_EQ(toLower("ConSol"), "consol");
    EXPECT_EQ(trim(" \t name \r\n"), "name");
    EXPECT_EQ(trimLeft("  a b  "), "a b  ");
    EXPECT_EQ(trimRight("  a b  "), "  a b");
    EXPECT_EQ(trim("   "), "");
}

TEST(Text, FindNoCase) {
    EXPECT_EQ(findNoCase("Print Design ABC", "design"), 6u);
    // The search starts at 1 and so misses the match at 0, but the answer still counts from the
    // start of the text.
    EXPECT_EQ(findNoCase("abcabc", "ABC", 1), 3u);
    EXPECT_EQ(findNoCase("abc", "abcd"), std::string::npos);
    EXPECT_TRUE(startsWithNoCase("EnablePerformanceTimings.txt", "enableperf"));
    EXPECT_TRUE(endsWithNoCase("design.zvd", ".ZVD"));
    // The suffix is longer than the text, which must answer false rather than compute a negative
    // start.
    EXPECT_FALSE(endsWithNoCase("zvd", ".ZVD"));
}

TEST(Text, FormatGrowsAndBoundedCuts) {
    const std::string longName(300, 'x');
    EXPECT_EQ(format("%s:%.5d", longName.c_str(), 42), longName + ":00042");
    // The limit counts characters of the result: "Period 12 " is exactly ten, including the
    // trailing blank.
    EXPECT_EQ(formatBounded(10, "Period %d of %s", 12, "the year"), "Period 12 ");
    EXPECT_EQ(formatBounded(50, "%d", 7), "7");
}

TEST(Text, TerminatedBuffers) {
    char buffer[6];
    // Six bytes hold five characters and the terminator. The answer is the number copied, not the
    // length of the source.
    EXPECT_EQ(copyTerminated("ABCDEFGH", buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "ABCDE");
    EXPECT_EQ(copyTerminated("AB", buffer, sizeof buffer), 2u);
    EXPECT_STREQ(buffer, "AB");
    const char field[5] = {'a', 'b', 0, 'z', 'z'};
    EXPECT_EQ(fromTerminated(field, sizeof field), "ab");
    // With no zero in the field, the size alone ends the read.
    const char full[3] = {'a', 'b', 'c'};
    EXPECT_EQ(fromTerminated(full, sizeof full), "abc");
}

TEST(Text, FitScoreRewardsLongerMatchesAndDropsOnAWrongCharacter) {
    struct Case {
        std::string typed, item;
        short mode;
        short score;
    };
    // In mode 1 case is ignored and a wrong or surplus character costs one point: "INX" scores 2 -
    // 1 = 1 and "INCOMES" 6 - 1 = 5. In mode 0 case counts, and "INC" gets -1 instead of a partial
    // score.
    const std::vector<Case> cases = {
        {"", "Income", 1, 0},        {"I", "Income", 1, 1},    {"INC", "Income", 1, 3},
        {"INX", "Income", 1, 1},     {"INC", "Income", 0, -1}, {"Inc", "Income", 0, 3},
        {"INCOMES", "Income", 1, 5}, {"B", "Income", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " / " + c.item);
        EXPECT_EQ(x_fit_score(c.typed, c.item, c.mode), c.score);
    }
    // Typing on: the best item's score only falls when the text leads away from every item.
    const std::vector<std::string> items = {"Balance", "Income", "Income Detail"};
    auto best = [&](const std::string& typed) {
        short top = -9999;
        for (const auto& item : items) {
            top = std::max(top, x_fit_score(typed, item, 1));
        }
        return top;
    };
    // "INCOME" scores 6, the added blank makes 7 through "Income Detail", and "INCOMEX" drops to
    // 5.
    EXPECT_LT(best("INCOME"), best("INCOME "));
    EXPECT_GT(best("INCOME "), best("INCOMEX"));
}

TEST(StripChar, RemovesTheRunOfTheCharacterAtTheEndsTheModeNames) {
    struct Case {
        std::string text;
        int mode;
        char c;
        std::string expected;
    };
    // Mode 0 strips the front, 1 the back and 2 both; other modes change nothing. Only the given
    // character goes, so a tab stops the run of blanks.
    const std::vector<Case> cases = {
        {"  a b  ", 0, ' ', "a b  "},
        {"  a b  ", 1, ' ', "  a b"},
        {"  a b  ", 2, ' ', "a b"},
        {"  a b  ", 3, ' ', "  a b  "},
        {"  a b  ", -1, ' ', "  a b  "},
        {"    ", 2, ' ', ""},
        {"    ", 0, ' ', ""},
        {"    ", 1, ' ', ""},
        {"", 2, ' ', ""},
        {" \tx\t ", 2, ' ', "\tx\t"},
        {"--x--", 2, '-', "x"},
        {"x", 2, ' ', "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.text + "] mode " + std::to_string(c.mode));
        std::string text = c.text;
        strip_char(text, c.mode, c.c);
        EXPECT_EQ(text, c.expected);
    }
}
