/*
 * Checks the two orderings against tables of pairs and expected answers, naming a failed pair by
 * its From accounts. Full ranges go before base ones, then the shorter From account goes first,
 * then characters decide; accumulator ranges with equal From accounts are ordered by field.
 */
#include <gtest/gtest.h>

#include "app/range_order.h"

namespace {

constexpr short kBase = IOAcctRangeClass::BaseAccounts;
constexpr short kFull = IOAcctRangeClass::FullAccounts;

// Passes the account twice, so the cases differ only in flag, account and field.
IOAccumAcctRangeClass accum(short flag, const char* from, const char* field) {
    return IOAccumAcctRangeClass(flag, from, from, 0, field, 0, 0);
}

TEST(RangeOrder, AccountRanges) {
    struct Case {
        IOAcctRangeClass a;
        IOAcctRangeClass b;
        bool less;
    };
    // In the third row plain text order would put "1000" before "999"; true shows that length is
    // compared first. The last row ties on flag and From, so the strict "less" is false.
    const Case cases[] = {
        {{kFull, "9000", "9000"}, {kBase, "1000", "1000"}, true}, // full before base
        {{kBase, "1000", "1000"}, {kFull, "9000", "9000"}, false},
        {{kFull, "999", "999"}, {kFull, "1000", "1000"}, true}, // shorter first
        {{kFull, "1000", "1999"}, {kFull, "2000", "2000"}, true},
        {{kFull, "A100", "A100"}, {kFull, "a100", "a100"}, true},  // with case
        {{kFull, "1000", "1999"}, {kFull, "1000", "1500"}, false}, // the To account does not count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(acct_range_less(c.a, c.b), c.less) << c.a.GetFromAcct() << " " << c.b.GetFromAcct();
    }
}

TEST(RangeOrder, AccumulatorRanges) {
    struct Case {
        IOAccumAcctRangeClass a;
        IOAccumAcctRangeClass b;
        bool less;
    };
    const Case cases[] = {
        {accum(kFull, "9000", "ZZ"), accum(kBase, "1000", "AA"), true},
        {accum(kFull, "1000", "ACRBAL"), accum(kFull, "1000", "ACCRBAL"), false}, // same From: by field
        {accum(kFull, "1000", "ACCRBAL"), accum(kFull, "1000", "ACRBAL"), true},
        {accum(kFull, "999", "ZZ"), accum(kFull, "1000", "AA"), true}, // else shorter From first
        {accum(kBase, "2000", "AA"), accum(kBase, "1000", "ZZ"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(accum_range_less(c.a, c.b), c.less) << c.a.GetFromAcct() << " " << c.b.GetFromAcct();
    }
}

} // namespace
