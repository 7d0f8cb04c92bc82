// The account-key service on company keys of 0 to 3 prefix levels.

#include "platform/core/account_key.h"

#include <gtest/gtest.h>

namespace {

// Puts a key definition with the given widths in force for one scope. The definition in force
// before is saved ahead of the change and put back by the destructor, so a test that returns early
// does not pass its layout on. Widths 1 to 3 are the prefix levels, 4 is the base account and 5
// the suffix; a width of 0 means that the layout lacks that section.
struct KeyScope {
    explicit KeyScope(std::array<int, 6> widths) : saved(platform::xk_definition()) {
        platform::AccountKeyDefinition d;
        d.width = widths;
        platform::xk_use_definition(d);
    }
    ~KeyScope() { platform::xk_use_definition(saved); }
    platform::AccountKeyDefinition saved;
};

constexpr short K = kGLAccountKey;

// One layout with one account, given in parts and in the forms the service should make of it. In
// the last row A, bc, De, 4000 and x join to AbcDe4000x, or to A-bc-De-4000-x with a hyphen
// between the sections in use.
struct Definition {
    const char* name;
    std::array<int, 6> widths;
    // An account and what the service makes of it.
    const char* a;
    const char* b;
    const char* c;
    const char* base;
    const char* suffix;
    const char* unformatted;
    const char* formatted;
    // One X for each character of a section, with hyphens where the formatted text has them.
    const char* mask;
    const char* prefixPart;  // section 6
    // Base account and suffix together, so 4000 and x give 4000x.
    const char* baseAccount; // section 7
    // Only the first two prefix levels: Abc in the last row, where section 6 gives AbcDe.
    const char* abKey;       // section 9
};

const Definition kDefinitions[] = {
    {"no prefixes",
     {0, 0, 0, 0, 6, 0},
     "",
     "",
     "",
     "400010",
     "",
     "400010",
     "400010",
     "XXXXXX",
     "",
     "400010",
     ""},
    {"one level, suffix",
     {0, 2, 0, 0, 4, 2},
     "01",
     "",
     "",
     "4000",
     "10",
     "01400010",
     "01-4000-10",
     "XX-XXXX-XX",
     "01",
     "400010",
     "01"},
    {"two levels",
     {0, 2, 3, 0, 4, 0},
     "01",
     "ABC",
     "",
     "4000",
     "",
     "01ABC4000",
     "01-ABC-4000",
     "XX-XXX-XXXX",
     "01ABC",
     "4000",
     "01ABC"},
    {"three levels, suffix",
     {0, 1, 2, 2, 4, 1},
     "A",
     "bc",
     "De",
     "4000",
     "x",
     "AbcDe4000x",
     "A-bc-De-4000-x",
     "X-XX-XX-XXXX-X",
     "AbcDe",
     "4000x",
     "Abc"},
};

TEST(AccountKey, BuildsFormatsAndSplitsOnEachDefinition) {
    for (const Definition& d : kDefinitions) {
        SCOPED_TRACE(d.name);
        KeyScope scope(d.widths);
        const std::string formatted = xk_build_key(K, d.a, d.b, d.c, d.base, d.suffix);
        EXPECT_EQ(formatted, d.formatted);
        EXPECT_EQ(xk_unformat_field(K, 0, formatted), d.unformatted);
        EXPECT_EQ(xk_format_field(K, 0, d.unformatted), d.formatted);
        EXPECT_EQ(xk_mask(K, 0), d.mask);
        // Every part of these accounts is filled: the widths are the lengths of the plain texts.
        EXPECT_EQ(xk_width(K, 0), static_cast<int>(std::string(d.unformatted).size()));
        EXPECT_EQ(xk_width(K, 7), static_cast<int>(std::string(d.baseAccount).size()));
        // A key number that is not defined has a width of 0.
        EXPECT_EQ(xk_width(K + 1, 0), 0);
        EXPECT_EQ(xk_get_section(K, 1, d.unformatted), d.a);
        EXPECT_EQ(xk_get_section(K, 2, d.unformatted), d.b);
        EXPECT_EQ(xk_get_section(K, 3, d.unformatted), d.c);
        EXPECT_EQ(xk_get_section(K, 4, d.unformatted), d.base);
        EXPECT_EQ(xk_get_section(K, 5, d.unformatted), d.suffix);
        EXPECT_EQ(xk_get_section(K, 6, d.unformatted), d.prefixPart);
        EXPECT_EQ(xk_get_section(K, 7, d.unformatted), d.baseAccount);
        EXPECT_EQ(xk_get_section(K, 9, d.unformatted), d.abKey);
        // Section 10 gives the same prefixes as section 6 when read from a whole account.
        EXPECT_EQ(xk_get_section(K, 10, d.unformatted), d.prefixPart);
        // The formatted base account is not in the table, so it is checked by a round trip.
        EXPECT_EQ(xk_unformat_field(K, 7, xk_format_field(K, 7, d.baseAccount)), d.baseAccount);
        // The flags are indexed by section number, so flags[5] stands for the suffix.
        std::array<std::int16_t, 16> flags{};
        xk_valid_sections(K, 5, flags);
        EXPECT_EQ(flags[5] != 0, d.widths[5] > 0);
        EXPECT_EQ(flags[1] != 0, d.widths[1] > 0);
        // Level 1 alone decides this, as a layout that uses level 2 or 3 without the level before
        // it is not valid.
        EXPECT_EQ(xk_prefixed(K), d.widths[1] > 0);
    }
}

// Prefix keys are the plain concatenation of their parts; an empty part followed by a non-empty one
// keeps the positions of what follows.
TEST(AccountKey, PrefixKeysConcatenateAndEmptyInnerPartsKeepPositions) {
    KeyScope scope({0, 2, 2, 2, 4, 0});
    // Four sections have a width here, but the base account is not counted.
    EXPECT_EQ(xk_num_sections(K), 3);
    EXPECT_EQ(xk_unformat_field(K, 0, xk_build_key(K, "01", "", "", "", "")), "01");
    EXPECT_EQ(xk_unformat_field(K, 0, xk_build_key(K, "01", "10", "", "", "")), "0110");
    const std::string wholeA = xk_unformat_field(K, 0, xk_build_key(K, "01", "", "", "4000", ""));
    // The two empty levels are filled with two blanks each, which keeps 4000 at offset 6, where
    // section 4 is read.
    EXPECT_EQ(wholeA, "01    4000");
    EXPECT_EQ(xk_get_section(K, 1, wholeA), "01");
    EXPECT_EQ(xk_get_section(K, 2, wholeA), "");
    EXPECT_EQ(xk_get_section(K, 4, wholeA), "4000");
    EXPECT_EQ(xk_format_field(K, 9, "0110"), "01-10");
    EXPECT_EQ(xk_unformat_field(K, 9, "01-10"), "0110");
    EXPECT_EQ(xk_format_field(K, 10, "01"), "01");
    EXPECT_EQ(xk_get_section(K, 2, "01"), "") << "a text too short for a section gives nothing";
    EXPECT_EQ(xk_get_section(K, 3, ""), "");
}

// A bare base account, typed alone, reads as a base account in a full-account context.
TEST(AccountKey, ABareBaseAccountReadsAsOne) {
    KeyScope scope({0, 2, 0, 0, 4, 2});
    // A whole account is eight characters in this layout. The six of 400010 match base account and
    // suffix, so the text is not split into a prefix 40 and a remainder.
    EXPECT_EQ(xk_unformat_field(K, 0, "4000-10"), "400010");
    EXPECT_EQ(xk_get_section(K, 7, "400010"), "400010");
    EXPECT_EQ(xk_get_section(K, 4, "400010"), "4000");
    EXPECT_EQ(xk_get_section(K, 7, "01400010"), "400010");
    EXPECT_EQ(xk_get_section(K, 1, "01400010"), "01");
}

TEST(AccountKey, DefinitionsThatCannotWorkAreRefused) {
    struct Case {
        std::array<int, 6> widths;
        bool valid;
    };
    // A level may not follow an unused one, the base account needs a width, and a negative width
    // is refused. Prefixes of 10 + 10 + 10 = 30 characters pass, while 10 + 10 + 11 = 31 do not.
    const Case cases[] = {
        {{0, 0, 0, 0, 4, 0}, true},    {{0, 2, 2, 2, 4, 2}, true},   {{0, 0, 2, 0, 4, 0}, false},
        {{0, 2, 0, 2, 4, 0}, false},   {{0, 2, 2, 2, 0, 0}, false},  {{0, 10, 10, 11, 4, 0}, false},
        {{0, 10, 10, 10, 4, 0}, true}, {{0, -1, 0, 0, 4, 0}, false},
    };
    for (const Case& c : cases) {
        platform::AccountKeyDefinition d;
        d.width = c.widths;
        SCOPED_TRACE(std::to_string(c.widths[1]) + "/" + std::to_string(c.widths[2]) + "/" +
                     std::to_string(c.widths[3]) + "/" + std::to_string(c.widths[4]));
        EXPECT_EQ(d.IsValid(), c.valid);
    }
}

TEST(AccountKey, OtherKeysAnswerNothing) {
    KeyScope scope({0, 2, 0, 0, 4, 0});
    // Another key number gets empty texts and a count of 0, even though the parts would fit the
    // layout in force.
    EXPECT_EQ(xk_build_key(3, "01", "", "", "4000", ""), "");
    EXPECT_EQ(xk_num_sections(3), 0);
    EXPECT_EQ(xk_get_section(3, 1, "014000"), "");
}

} // namespace
