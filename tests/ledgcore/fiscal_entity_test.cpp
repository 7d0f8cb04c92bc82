// Fiscal entities: which key opens which entity at fiscal levels 1 to 4, the calendar questions and
// the partner shares.

#include "gl/account_keys.h"
#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

namespace {

// The number the data file is registered under. Entities find their file by this number and not by
// a pointer, so the open calls and the Open calls must agree on it.
constexpr short kFile = 7;

// Three prefix levels of 2 characters; prefixes 01 > 10 > 20 and 02 > 10 > 20; at fiscal level L
// the entities are the level L-1 prefixes under "01" (and the company).
std::unique_ptr<kvioDataFile> build_level(testsupport::LedgerBuilder& b, int level) {
    // Keys are three prefix parts of 2 characters and a base of 4, so the full prefix 01, 10, 20
    // is written "011020". The company's fiscal level is what varies between cases.
    b.Key({2, 2, 2}, 4).Company(level);
    b.Prefix("01")
        .Prefix("02")
        .Prefix("01", "10")
        .Prefix("02", "10")
        .Prefix("01", "10", "20")
        .Prefix("02", "10", "20");
    // An entity key has level - 1 parts of 2 characters: 2 at level 2, 4 at level 3 and 6 at level
    // 4. Level 1 gets no entity record, as the company itself is the entity there.
    const char* entity = level == 2 ? "01" : level == 3 ? "0110" : level == 4 ? "011020" : nullptr;
    if (entity) {
        // Only the "01" branch gets an entity and a calendar. The "02" prefixes exist without one,
        // which is what lets the cases tell a known prefix from an entity that can be opened.
        b.Entity(entity, 2025, 4, false, "11-1111111").Calendar(entity, 2024, 2);
    }
    b.Build();
    // The caller must hold on to the returned file even if it never uses it by name, because
    // destroying it takes the number out of the registry and Open would then find nothing.
    return testsupport::open_ledger(b.Folder(), kFile);
}

TEST(FiscalEntity, OpensTheEntityTheKeyNamesAtEachLevel) {
    struct Case {
        int level;
        const char* key;
        bool opens;
        const char* federalId; // "" for the company
    };
    // Level 1 ignores the key, so even the unknown "99" opens the company. An empty key opens the
    // company at higher levels too, with no federal ID. Otherwise the key must reach the entity's
    // full length: at level 3, "0110" and the longer "011020" open it, while "01" is too short.
    // Dashes do not count, so "01-10-20" equals "011020".
    const Case cases[] = {
        {1, "", true, ""},
        {1, "011020", true, ""},
        {1, "99", true, ""},
        {2, "", true, ""},
        {2, "011020", true, "11-1111111"},
        {2, "01", true, "11-1111111"},
        {2, "021020", false, ""},
        {3, "011020", true, "11-1111111"},
        {3, "0110", true, "11-1111111"},
        {3, "01", false, ""},
        {3, "", true, ""},
        {4, "011020", true, "11-1111111"},
        {4, "0110", false, ""},
        {4, "01-10-20", true, "11-1111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " \"" + c.key + "\"");
        // Each case gets its own folder, builder and file. They are destroyed in reverse order, so
        // the file is closed and its number free again before the folder object goes and the next
        // case starts.
        testsupport::TempDir dir;
        testsupport::LedgerBuilder b(dir.file("company"));
        auto file = build_level(b, c.level);
        auto entity = ledgtest::fiscal_entity();
        EXPECT_EQ(entity->GetLevel(), 0) << "before Open";
        EXPECT_EQ(entity->Open(static_cast<unsigned short>(kFile), c.key, 0), c.opens);
        // The level reported is the company's fiscal level and not the length of the key: an empty
        // key at level 3 still gives 3. A refused Open leaves 0, the same as before any Open.
        EXPECT_EQ(entity->GetLevel(), c.opens ? c.level : 0);
        EXPECT_EQ(entity->GetFederalID(), c.federalId);
    }
}

TEST(FiscalEntity, AnEntityWithAnEmptyPrefixPartDoesNotOpen) {
    testsupport::TempDir dir;
    testsupport::LedgerBuilder b(dir.file("company"));
    auto file = build_level(b, 3);
    auto entity = ledgtest::fiscal_entity();
    // build_acct_key("01", "", "", "", ""): prefix B is empty, and an A+B entity needs it.
    EXPECT_FALSE(entity->Open(static_cast<unsigned short>(kFile), build_acct_key("01", "", "", "", ""), 0));
    EXPECT_TRUE(entity->Open(static_cast<unsigned short>(kFile), build_acct_key("01", "10", "", "", ""), 0));
    EXPECT_FALSE(entity->Open(static_cast<unsigned short>(99), build_acct_key("01", "10", "", "", ""), 0))
        << "no data file is open under 99";
}

// With years ending in June, fiscal 2025 runs from July 2024 to June 2025 and July is period 1.
// The expected dates below all follow from that.
TEST(FiscalEntity, CalendarQuestions) {
    testsupport::TempDir dir;
    testsupport::LedgerBuilder b(dir.file("company"));
    // Fiscal years end in June; the company's current period is 3 (September 2024) of fiscal 2025.
    b.Entity("", 2025, 3).Calendar("", 2023, 3, false, 6).Build();
    auto file = testsupport::open_ledger(b.Folder(), kFile);
    auto entity = ledgtest::fiscal_entity();
    ASSERT_TRUE(entity->Open(static_cast<unsigned short>(kFile), "", 0));
    EXPECT_EQ(entity->GetLevel(), 1);
    EXPECT_EQ(entity->HasPeriod13(), 0);
    EXPECT_EQ(entity->GetPeriodEndDate(), kvDate(9, 30, 2024));
    EXPECT_EQ(entity->GetFiscalYearDate(), kvDate(6, 30, 2025));
    kvDate out;
    // February is the eighth month counted from July. The call returns the period and sets the
    // date to that period's last day.
    EXPECT_EQ(entity->GetPeriodOfDate(kvDate(2, 14, 2025), out), 8);
    EXPECT_EQ(out, kvDate(2, 28, 2025));
    // The calendar holds fiscal 2023 to 2025 only. A date outside it gives period 0 and clears the
    // output, so the earlier February date must not survive.
    EXPECT_EQ(entity->GetPeriodOfDate(kvDate(7, 1, 2030), out), 0);
    EXPECT_TRUE(out.IsEmpty());
    ASSERT_TRUE(entity->GetFiscalYearBegin(kvDate(2, 14, 2025), out));
    EXPECT_EQ(out, kvDate(7, 1, 2024));
    ASSERT_TRUE(entity->GetFiscalYearEnd(kvDate(2, 14, 2025), out));
    EXPECT_EQ(out, kvDate(6, 30, 2025));

    struct Shift {
        int n;
        bool ok;
        kvDate expected;
    };
    // The three years hold 36 period ends, from July 2022 to June 2025, and September 2024 is the
    // 27th. So 26 steps back and 9 steps forward reach the first and last of them, and -27 and 10
    // fall just outside.
    const Shift shifts[] = {
        {0, true, kvDate(9, 30, 2024)}, {-3, true, kvDate(6, 30, 2024)},  {-14, true, kvDate(7, 31, 2023)},
        {9, true, kvDate(6, 30, 2025)}, {-26, true, kvDate(7, 31, 2022)}, {-27, false, kvDate()},
        {10, false, kvDate()}};
    for (const Shift& s : shifts) {
        SCOPED_TRACE(s.n);
        EXPECT_EQ(entity->ShiftPeriodEndDate(kvDate(9, 30, 2024), static_cast<short>(s.n), out), s.ok);
        // The same variable serves all the shifts, so a refused shift that left it alone would
        // show the previous result here instead of an empty date.
        EXPECT_EQ(out, s.expected);
    }
}

// Entity "01" has thirteen periods and two partners while "02" has twelve and none, so reopening
// one object from the first to the second exposes values that are carried over.
TEST(FiscalEntity, ThirteenPeriodYearsAndPartnerShares) {
    testsupport::TempDir dir;
    testsupport::LedgerBuilder b(dir.file("company"));
    b.Key({2, 0, 0}, 4).Company(2).Prefix("01").Prefix("02");
    b.Entity("01", 2025, 13, true, "22-2222222", "Other 1").Calendar("01", 2025, 1, true);
    b.Entity("02", 2025, 1).Calendar("02", 2025, 1);
    // Partners have to be added before the shares that name them, as Share throws for an unknown
    // partner.
    b.Partner(12, "Twelve").Partner(3, "Three");
    // The second argument is the position that GetPartnerShare asks for, and the third is the
    // partner number. Position 1 is therefore partner 12 with a quarter, even though partner 3 has
    // the lower number.
    b.Share("01", 1, 12, 25000000, "Limited").Share("01", 2, 3, 75000000, "General");
    b.Build();
    auto file = testsupport::open_ledger(b.Folder(), kFile);
    auto entity = ledgtest::fiscal_entity();
    ASSERT_TRUE(entity->Open(static_cast<unsigned short>(kFile), "01", 0));
    EXPECT_EQ(entity->HasPeriod13(), 1);
    EXPECT_EQ(entity->GetPeriodEndDate(), kvDate(12, 31, 2025)) << "period 13 takes the rest of the year";
    EXPECT_EQ(entity->GetOtherID(), "Other 1");
    ASSERT_EQ(entity->GetPartnerCount(), 2);
    long partner = 0;
    double share = 0;
    std::string text;
    ASSERT_TRUE(entity->GetPartnerShare(1, partner, share, text));
    EXPECT_EQ(partner, 12);
    EXPECT_EQ(share, 25000000.0);
    EXPECT_EQ(text, "Limited");
    // Valid positions are 1 to the partner count, so with two partners both 0 and 3 are refused.
    EXPECT_FALSE(entity->GetPartnerShare(0, partner, share, text));
    EXPECT_FALSE(entity->GetPartnerShare(3, partner, share, text));

    // One object reopened for another entity forgets the first.
    ASSERT_TRUE(entity->Open(static_cast<unsigned short>(kFile), "02", 0));
    EXPECT_EQ(entity->HasPeriod13(), 0);
    EXPECT_EQ(entity->GetPartnerCount(), 0);
    EXPECT_EQ(entity->GetFederalID(), "");
}

// A share must lie between 1 and 100000000. The builder checks this in Share itself, before any
// Build.
TEST(FiscalEntity, SharesOutsideTheirRangeAreRefused) {
    testsupport::TempDir dir;
    testsupport::LedgerBuilder b(dir.file("company"));
    b.Partner(1, "One");
    for (std::int64_t share : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{100000001}}) {
        SCOPED_TRACE(share);
        EXPECT_THROW(b.Share("", 1, 1, share), std::runtime_error);
    }
    EXPECT_NO_THROW(b.Share("", 1, 1, 100000000));
    // The share of 10 is within range, so the refusal comes from partner 77, who was never added.
    EXPECT_THROW(b.Share("", 2, 77, 10), std::runtime_error) << "an unknown partner";
}

} // namespace
