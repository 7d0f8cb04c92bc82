/*
 * Checks how account codes are ordered and how ranges of accounts use that order. Codes compare by
 * length first and then without regard to case, so they need not be numbers. The tests for in,
 * above and at the end of a range follow this order, with both ends included. Equality of two
 * range records is stricter, as it compares case and the flag as well.
 */
#include "model/io_acct_range_class.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AccountOrder, LongerIsGreaterAndEqualLengthsIgnoreCase) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // "ZZZ" comes before "0000" because three characters are fewer than four; the characters count
    // only at equal length.
    const Case cases[] = {
        {"999", "1000", -1}, {"1000", "999", 1},   {"ZZZ", "0000", -1}, {"abc", "ABC", 0},
        {"1000", "1000", 0}, {"1005", "1999", -1}, {"", "0", -1},       {"a-1", "A-2", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int result = compare_accounts(c.a, c.b);
        // Reduces the result to -1, 0 or 1, as only its sign matters.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

TEST(AccountOrder, RangeTestsFollowTheOrder) {
    struct Case {
        const char* from;
        const char* to;
        const char* account;
        bool inRange;
        bool aboveRange;
        bool atEnd;
    };
    // "10050" lies above 1999 because it is longer. "2000" is not at the end of the range up to
    // "02000", since the leading zero makes that end longer and so greater.
    const Case cases[] = {
        {"1000", "1999", "1005", true, false, false},  {"1000", "1999", "10050", false, true, false},
        {"1000", "1999", "999", false, false, false},  {"1000", "1999", "1000", true, false, false},
        {"1000", "1999", "1999", true, false, true},   {"1000", "1999", "2000", false, true, false},
        {"ABC", "ABC", "abc", true, false, true},      {"2000", "2000", "2000", true, false, true},
        {"2000", "02000", "2000", true, false, false}, {"100", "99999", "5000", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " in " + c.from + " to " + c.to);
        IOAcctRangeClass range(IOAcctRangeClass::FullAccounts, c.from, c.to);
        EXPECT_EQ(range.AcctInRange(c.account), c.inRange);
        EXPECT_EQ(range.AcctAboveRange(c.account), c.aboveRange);
        EXPECT_EQ(range.AcctAtEndOfRange(c.account), c.atEnd);
    }
}

TEST(AccountRange, EqualityIsExactAndIncludesTheFlag) {
    const IOAcctRangeClass range(IOAcctRangeClass::BaseAccounts, "A100", "A200");
    EXPECT_EQ(range, IOAcctRangeClass(IOAcctRangeClass::BaseAccounts, "A100", "A200"));
    // Differs in case alone, which compare_accounts would ignore.
    EXPECT_NE(range, IOAcctRangeClass(IOAcctRangeClass::BaseAccounts, "a100", "A200"));
    EXPECT_NE(range, IOAcctRangeClass(IOAcctRangeClass::FullAccounts, "A100", "A200"));
    EXPECT_NE(range, IOAcctRangeClass(IOAcctRangeClass::BaseAccounts, "A100", "A201"));
}

TEST(AccountRange, FlagTexts) {
    std::string text;
    for (auto [flag, expected] : {std::pair<short, const char*>{0, "Base accounts"},
                                  {1, "Full accounts"},
                                  {2, "Error - Invalid value"}}) {
        IOAcctRangeClass range;
        range.SetBaseOrFullFlag(flag);
        range.TranslateBaseOrFullFlag(text);
        EXPECT_EQ(text, expected);
    }
}

} // namespace
