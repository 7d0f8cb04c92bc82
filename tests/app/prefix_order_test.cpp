/*
 * Checks the order of prefix keys, the sorting and thinning of rows built on it, and the
 * preference that switches sorting on. prefix_key_less is tried first on chosen pairs and then on
 * random keys, because order_prefix_rows needs a consistent order to give one result whatever the
 * input sequence. The row tests then cover which rows are dropped and which of two equal ones
 * stays. The preference test stores values and reads them back through sort_prefix_groups_pref.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/prefix_rows.h"
#include "platform/core/preferences.h"
#include "tests/support/temp_company.h"

namespace {

using P = PrefixIOItem;

// An empty text becomes NothingEntered and any other text OneValue, so row("") is a row with
// nothing entered in A, B or C. The partner stays out unless both partner arguments are given.
PrefixIOItem row(const std::string& a, const std::string& b = "", short partnerOpt = 0,
                 std::int32_t partner = 0) {
    return P(a.empty() ? P::NothingEntered : P::OneValue, a, b.empty() ? P::NothingEntered : P::OneValue, b,
             P::NothingEntered, "", partnerOpt, partner);
}

// "A/B" of each row.
std::vector<std::string> texts(const std::vector<PrefixIOItem>& rows) {
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const PrefixIOItem& r : rows) {
        out.push_back(r.GetPrefixA() + "/" + r.GetPrefixB());
    }
    return out;
}

TEST(PrefixKeyOrder, PairsOfTexts) {
    struct Case {
        const char* left;
        const char* right;
        bool less;
        bool greater;
    };
    // Digit texts compare by value, so 9 comes before 10, and they come before letters; an empty
    // text precedes everything. Equal values still need an order, and 007 goes before 7. The 20
    // and 21 digit numbers exceed a signed 64-bit integer, so the order can't rest on converting
    // to one. Both flags are false only for identical texts.
    const std::vector<Case> cases = {
        {"9", "10", true, false},
        {"10", "A1", true, false},
        {"A1", "a1", true, false},
        {"", "0", true, false},
        {"007", "7", true, false},
        {"7", "7", false, false},
        {"", "A", true, false},
        {"0", "", false, true},
        {"12345678901234567890", "9", false, true},
        {"99999999999999999999", "100000000000000000000", true, false},
        {"ab", "b", true, false},
        {"consol", "one each", true, false},
    };
    for (const Case& c : cases) {
        // Only the A text differs; the partner, B and C are empty on both sides and can't decide.
        const PrefixGroupKey left("", c.left, "", "");
        const PrefixGroupKey right("", c.right, "", "");
        EXPECT_EQ(prefix_key_less(left, right), c.less) << c.left << " < " << c.right;
        EXPECT_EQ(prefix_key_less(right, left), c.greater) << c.right << " < " << c.left;
    }
    // The first field that differs decides; partner first, then A, B and C.
    EXPECT_TRUE(prefix_key_less(PrefixGroupKey("5", "9", "", ""), PrefixGroupKey("6", "1", "", "")));
    // B decides here, 9 before 10, although C alone would put "Z" after "A".
    EXPECT_TRUE(prefix_key_less(PrefixGroupKey("", "01", "9", "Z"), PrefixGroupKey("", "01", "10", "A")));
    // With B equal, the tie between 007 and 7 is settled within A, and the next line checks that
    // it is not also true the other way round.
    EXPECT_TRUE(prefix_key_less(PrefixGroupKey("", "007", "A", ""), PrefixGroupKey("", "7", "A", "")));
    EXPECT_FALSE(prefix_key_less(PrefixGroupKey("", "7", "A", ""), PrefixGroupKey("", "007", "A", "")));
}

// A few hundred keys of digits and letters: never both a < b and b < a, keys equivalent only when
// equal, and the order transitive; sorting them twice from different starts gives one order.
TEST(PrefixKeyOrder, StrictWeakOrderingOnRandomKeys) {
    // The fixed seed makes the engine give the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(52);
    // Three of the eight characters are zeros, which makes leading zeros frequent, and both cases
    // of A are present. With lengths of 0 to 3, empty texts and duplicates turn up as well.
    const std::string alphabet = "0007Aa19";
    const auto text = [&] {
        std::string t;
        const int length = static_cast<int>(random() % 4);
        for (int i = 0; i < length; ++i) {
            t += alphabet[random() % alphabet.size()];
        }
        return t;
    };
    std::vector<PrefixGroupKey> keys;
    keys.reserve(300);
    for (int i = 0; i < 300; ++i) {
        keys.emplace_back(text(), text(), text(), "");
    }
    int problems = 0;
    // Each key also meets itself, so a key that counted as less than itself would be caught by the
    // first sum. Failures are counted and reported once instead of for each of the 90,000 pairs.
    for (const PrefixGroupKey& x : keys) {
        for (const PrefixGroupKey& y : keys) {
            const bool xy = prefix_key_less(x, y);
            const bool yx = prefix_key_less(y, x);
            problems += (xy && yx) ? 1 : 0;
            problems += (!xy && !yx && !(x == y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(problems, 0);
    // Takes 100 separate triples and checks those that happen to form a chain x < y < z.
    for (std::size_t i = 0; i + 2 < keys.size(); i += 3) {
        const PrefixGroupKey& x = keys[i];
        const PrefixGroupKey& y = keys[i + 1];
        const PrefixGroupKey& z = keys[i + 2];
        if (prefix_key_less(x, y) && prefix_key_less(y, z)) {
            EXPECT_TRUE(prefix_key_less(x, z));
        }
    }
    std::vector<PrefixIOItem> rows;
    rows.reserve(keys.size());
    for (const PrefixGroupKey& k : keys) {
        // Only A and B are carried over, so rows with equal keys are identical. Which of them is
        // kept then makes no difference, and the two results can be compared whole.
        rows.push_back(P(P::OneValue, k.A(), P::OneValue, k.B(), 0, "", 0, 0));
    }
    std::vector<PrefixIOItem> reversed(rows.rbegin(), rows.rend());
    EXPECT_EQ(order_prefix_rows(rows, false, 2), order_prefix_rows(reversed, false, 2));
}

TEST(PrefixKeyOrder, OrderingTheRows) {
    struct Case {
        const char* what;
        std::vector<PrefixIOItem> rows;
        std::vector<std::string> expected;
    };
    // In the 007 cases A is settled before B is looked at, so 007/C precedes 7/B. In the last case
    // an empty B comes first, then 3 before 20 by value.
    const std::vector<Case> cases = {
        {"numbers by value", {row("10"), row("9"), row("A1")}, {"9/", "10/", "A1/"}},
        {"a1 and A1 both kept", {row("a1"), row("A1")}, {"A1/", "a1/"}},
        {"empty rows dropped", {row(""), row("01"), row("", "")}, {"01/"}},
        {"7 and 007 kept, one order",
         {row("7", "B"), row("007", "A"), row("007", "C")},
         {"007/A", "007/C", "7/B"}},
        {"same the other way", {row("007", "C"), row("7", "B"), row("007", "A")}, {"007/A", "007/C", "7/B"}},
        {"B decides under one A", {row("01", "20"), row("01", "3"), row("01", "")}, {"01/", "01/3", "01/20"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texts(order_prefix_rows(c.rows, false, 2)), c.expected) << c.what;
    }
    // Of two rows with equal keys the first stays; the partner counts only with the box checked, B
    // only with two levels.
    const std::vector<PrefixIOItem> partners = {row("01", "", P::OneValue, 7), row("01", "", P::OneValue, 5)};
    // Without the partner in the key the two rows are equal, and 7 stays because it came first in
    // the input, not because of its number. Counting the partner keeps both rows, with 5 ahead of
    // 7.
    const std::vector<PrefixIOItem> kept = order_prefix_rows(partners, false, 2);
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept[0].GetPartnerNumber(), 7);
    const std::vector<PrefixIOItem> both = order_prefix_rows(partners, true, 2);
    ASSERT_EQ(both.size(), 2U);
    EXPECT_EQ(both[0].GetPartnerNumber(), 5);
    // With one level, B takes no part in the comparison, yet the row that stays keeps its own B,
    // here 20.
    EXPECT_EQ(texts(order_prefix_rows({row("01", "20"), row("01", "10")}, false, 1)),
              (std::vector<std::string>{"01/20"}));
}

TEST(PrefixKeyOrder, SortPreference) {
    testsupport::TempCompany company;
    const std::string section = "zv\\Setup Prefix Groups";
    // Has to run before anything is stored, as it checks that a missing preference means no
    // sorting.
    EXPECT_FALSE(sort_prefix_groups_pref()) << "missing";
    for (const auto& [value, on] : std::vector<std::pair<std::string, bool>>{{"Yes", true},
                                                                             {"yes", true},
                                                                             {"YES", true},
                                                                             {"No", false},
                                                                             {"", false},
                                                                             {"Yes please", false}}) {
        // Each value replaces the one before under the same name. The whole text must be "yes" in
        // any case: "YES" counts, "Yes please" does not. A failed write ends the test, since the
        // next read would otherwise see the previous value.
        ASSERT_EQ(xpref_put_value(1, section, "Sort Prefix Groups", 0, value), 0);
        EXPECT_EQ(sort_prefix_groups_pref(), on) << value;
    }
    // The same name holds "Yes" in one section and "No" in the one that counts, so a lookup by
    // name alone could return the wrong one.
    ASSERT_EQ(xpref_put_value(1, "zv\\Other", "Sort Prefix Groups", 0, std::string("Yes")), 0);
    ASSERT_EQ(xpref_put_value(1, section, "Sort Prefix Groups", 0, std::string("No")), 0);
    EXPECT_FALSE(sort_prefix_groups_pref()) << "another section";
}

} // namespace
