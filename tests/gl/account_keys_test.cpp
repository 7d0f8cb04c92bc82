/*
 * Checks how account keys are built, formatted, split and masked under key definitions with zero
 * to three prefix levels. A test first installs a definition with xk_use_definition; the key
 * functions take no definition argument, so they work from the installed one and that call has to
 * come first. The fixture puts the default definition back after each test. Tables of cases then
 * compare the results with literal texts, while the last test feeds texts far longer than a key
 * and checks size bounds instead.
 */
#include "gl/account_keys.h"

#include <gtest/gtest.h>

#include "platform/core/account_key.h"

namespace {

// Widths go in by position: slot 0 stays 0, slots 1 to 3 are the prefixes A, B and C, slot 4 is
// the base and slot 5 the suffix. A width of 0 leaves the section out, so definition(2, 2, 0, 4,
// 0) describes keys such as 01101000.
platform::AccountKeyDefinition definition(int a, int b, int c, int base, int suffix) {
    platform::AccountKeyDefinition d;
    d.width = {0, a, b, c, base, suffix};
    d.separator = '-';
    return d;
}

class AccountKeysTest : public testing::Test {
protected:
    void TearDown() override { platform::xk_use_definition(platform::AccountKeyDefinition()); }
};

TEST_F(AccountKeysTest, KeysOnEachNumberOfLevels) {
    struct Case {
        const char* what;
        platform::AccountKeyDefinition d;
        int prefixes;
        bool suffixes;
        std::string abc_key;        // build_abc_key("01", "10", "20")
        std::string account;        // build_acct_key("01", "10", "20", "1000", "01")
        std::string a_only;         // build_acct_key("01", "", "", "1000", "01")
        std::string formatted;      // build_formatted_acct_key("01", "10", "20", "1000", "01")
        std::string mask;           // account_mask()
        std::string base_mask;      // base_account_mask()
        std::string base;           // get_base_account(account)
        std::string formatted_base; // format_base_account("1000", "01")
    };
    // The input texts are the same in each case, and sections of width 0 drop out of the results.
    // An empty section that does have a width is filled with blanks to keep the later ones in
    // place: with three levels, empty B and C give 01, four blanks, then 100001.
    const Case cases[] = {
        {"no prefixes", definition(0, 0, 0, 4, 0), 0, false, "", "1000", "1000", "1000", "XXXX", "XXXX",
         "1000", "1000"},
        {"one level", definition(2, 0, 0, 4, 2), 1, true, "01", "01100001", "01100001", "01-1000-01",
         "XX-XXXX-XX", "XXXX-XX", "100001", "1000-01"},
        {"two levels", definition(2, 2, 0, 4, 0), 2, false, "0110", "01101000", "01  1000", "01-10-1000",
         "XX-XX-XXXX", "XXXX", "1000", "1000"},
        {"three levels", definition(2, 2, 2, 4, 2), 3, true, "011020", "011020100001", "01    100001",
         "01-10-20-1000-01", "XX-XX-XX-XXXX-XX", "XXXX-XX", "100001", "1000-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::xk_use_definition(c.d);
        EXPECT_EQ(number_of_prefixes(), c.prefixes);
        EXPECT_EQ(suffixes_defined(), c.suffixes);
        EXPECT_EQ(build_abc_key("01", "10", "20"), c.abc_key);
        EXPECT_EQ(build_acct_key("01", "10", "20", "1000", "01"), c.account);
        EXPECT_EQ(build_acct_key("01", "", "", "1000", "01"), c.a_only);
        EXPECT_EQ(build_formatted_acct_key("01", "10", "20", "1000", "01"), c.formatted);
        EXPECT_EQ(account_mask(), c.mask);
        EXPECT_EQ(base_account_mask(), c.base_mask);
        EXPECT_EQ(get_base_account(c.account), c.base);
        EXPECT_EQ(build_base_acct_key("1000", "01"), c.base);
        EXPECT_EQ(format_base_account("1000", "01"), c.formatted_base);
        EXPECT_EQ(get_base_account_base_part(c.base), "1000");
        EXPECT_EQ(get_account_base_part(c.account), "1000");
        // The bare base account is one only when the key has prefix levels.
        EXPECT_EQ(is_base_acct(c.base), c.prefixes > 0);
        EXPECT_EQ(is_base_acct(c.formatted_base), c.prefixes > 0);
        // Without prefix levels the full account and the base account are the same text, so these
        // checks hold only for keys that have a prefix A.
        if (c.prefixes > 0) {
            EXPECT_FALSE(is_base_acct(c.account));
            EXPECT_FALSE(is_base_acct(c.formatted));
            EXPECT_EQ(get_account_a_prefix(c.account), "01");
            EXPECT_EQ(build_a_key("01"), "01");
        }
    }
}

TEST_F(AccountKeysTest, PrefixKeysOfThreeLevels) {
    platform::xk_use_definition(definition(2, 2, 2, 4, 2));
    EXPECT_EQ(build_ab_key("01", "10"), "0110");
    // Empty trailing prefixes add no blanks here, unlike in a full account key, where the base
    // still has to follow them.
    EXPECT_EQ(build_abc_key("01", "10", ""), "0110");
    EXPECT_EQ(build_abc_key("01", "", ""), "01");
    EXPECT_EQ(build_ab_key("01", ""), "01");

    struct Case {
        std::string key;
        int combo;
        std::string a, b, c;
    };
    // The combo tells how the key is to be split. AB on 011020 stops after B and ignores the 20,
    // ABC on the short key 01 leaves B and C empty, and the value 7 leaves 0110 unsplit as prefix
    // A.
    const Case cases[] = {
        {"0110", kPrefixComboAB, "01", "10", ""},
        {"011020", kPrefixComboABC, "01", "10", "20"},
        {"011020", kPrefixComboAB, "01", "10", ""},
        {"01", 2, "01", "", ""},
        {"0110", 7, "0110", "", ""},
        {"01", kPrefixComboABC, "01", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + "/" + std::to_string(c.combo));
        EXPECT_EQ(get_a_prefix(c.key, c.combo), c.a);
        EXPECT_EQ(get_b_prefix(c.key, c.combo), c.b);
        EXPECT_EQ(get_c_prefix(c.key, c.combo), c.c);
    }

    EXPECT_EQ(format_ab_prefix("0110"), "01-10");
    EXPECT_EQ(format_abc_prefix("011020"), "01-10-20");
    EXPECT_EQ(format_full_prefix("011020"), "01-10-20");
    EXPECT_EQ(unformat_ab_prefix("01-10"), "0110");
    EXPECT_EQ(unformat_abc_prefix("01-10-20"), "011020");
    EXPECT_EQ(get_account_prefix_part("011020100001"), "011020");
    EXPECT_EQ(get_account_suffix("011020100001"), "01");
    EXPECT_EQ(get_base_account_suffix("100001"), "01");
}

TEST_F(AccountKeysTest, AccountInPrefix) {
    platform::xk_use_definition(definition(2, 2, 2, 4, 0));
    struct Case {
        const char* a;
        const char* b;
        const char* c;
        const char* account;
        bool in;
    };
    // An empty B or C below a given A matches whatever the account holds there, so 01 takes in
    // 0199991000. With A empty as well, the account must have blank prefixes: six blanks and 1000
    // match, 0102031000 does not. Letter case is ignored, as ab against AB shows.
    const Case cases[] = {
        {"01", "", "", "0102031000", true},      {"01", "", "", "0199991000", true},
        {"01", "02", "", "0103031000", false},   {"01", "02", "", "0102771000", true},
        {"01", "02", "03", "0102041000", false}, {"ab", "", "", "AB02031000", true},
        {"01", "Xy", "", "01XY031000", true},    {"", "", "", "0102031000", false},
        {"", "", "", "      1000", true},        {"02", "", "", "0102031000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "|" + c.b + "|" + c.c + " " + c.account);
        EXPECT_EQ(account_in_prefix(c.a, c.b, c.c, c.account), c.in);
    }
}

TEST_F(AccountKeysTest, OverlongTextsStayWithinBounds) {
    platform::xk_use_definition(definition(2, 2, 2, 4, 2));
    // 5000 characters exceed every width in the definition by far. The results must stay bounded,
    // and prefix A is still cut to its two characters.
    const std::string huge(5000, '9');
    EXPECT_LE(build_acct_key(huge, huge, huge, huge, huge).size(), 109u);
    EXPECT_LE(build_formatted_acct_key(huge, huge, huge, huge, huge).size(), 109u);
    EXPECT_LE(format_abc_prefix(huge).size(), 109u);
    EXPECT_LE(unformat_abc_prefix(huge + "-" + huge).size(), 109u);
    EXPECT_LE(get_a_prefix(huge, 5).size(), kKeyInputLength);
    EXPECT_EQ(get_account_a_prefix(huge), "99");
    EXPECT_FALSE(is_base_acct(huge));
    EXPECT_FALSE(account_in_prefix(huge, "", "", huge));
}

} // namespace
