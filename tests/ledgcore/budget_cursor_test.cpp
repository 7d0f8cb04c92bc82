// Exact budget fetches in every order a caller may ask them: a walk in key order steps forward from
// the last record it found, so gaps, long gaps, other years and types, keys asked in other case or of
// other lengths, going backwards and refused accounts must all answer as a fresh lookup would.

#include "platform/core/text.h"
#include "platform/kvio/kvio_record_guard.h"
#include "tests/ledgcore/ledger_test_util.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kAccounts = 60;

std::string account(const std::string& prefix, int n) {
    return prefix + "10" + std::to_string(1000 + n);
}

// Which budgets exist: type 1 of 2025 for the accounts not divisible by 3 outside a long gap
// (20 to 44, more records than a walk steps over before it seeks), type 2 of 2025 for every fifth,
// type 1 of 2024 for all; prefix "ac" (refused in one test) and "Ad" like "AB".
bool has_budget(int year, int type, int n) {
    if (year == 2024) {
        return type == 1;
    }
    if (type == 2) {
        return n % 5 == 0;
    }
    return n % 3 != 0 && (n < 20 || n >= 45);
}

// The amount of period 1 tells each budget from every other.
std::int64_t amount(int year, int type, int prefix, int n) {
    return (year - 2000) * 100000 + type * 10000 + prefix * 1000 + n;
}

const std::vector<std::string> kPrefixes = {"AB", "ac", "Ad"};

struct Ask {
    int year;
    int type;
    std::string key;
    std::int64_t expected; // 0: no budget
};

class BudgetFetches : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::LedgerBuilder b(m_dir.file("company"));
        b.Key({2, 2, 0}, 4).Entity("", 2025, 1);
        for (const std::string& p : kPrefixes) {
            b.Prefix(p, "", "", p);
        }
        for (const std::string& p : kPrefixes) {
            b.Prefix(p, "10");
        }
        b.BudgetType(1, "Original").BudgetType(2, "Revised");
        for (std::size_t p = 0; p < kPrefixes.size(); ++p) {
            for (int n = 0; n < kAccounts; ++n) {
                b.Account(kPrefixes[p], "10", "", std::to_string(1000 + n), "", "Account", 1);
                const std::pair<int, int> budgets[] = {{2024, 1}, {2025, 1}, {2025, 2}};
                for (const auto& [year, type] : budgets) {
                    if (has_budget(year, type, n)) {
                        std::array<std::int64_t, 13> periods{};
                        periods[0] = amount(year, type, static_cast<int>(p), n);
                        b.Budget(year, type, account(kPrefixes[p], n), 0, periods);
                    }
                }
            }
        }
        b.Build();
        m_file = testsupport::open_ledger(b.Folder());
    }

    // Every account of every prefix for one year and type, in key order.
    std::vector<Ask> Walk(int year, int type, bool refuseAc = false) const {
        std::vector<Ask> asks;
        for (std::size_t p = 0; p < kPrefixes.size(); ++p) {
            for (int n = 0; n < kAccounts; ++n) {
                const bool seen = !(refuseAc && kPrefixes[p] == "ac");
                const std::int64_t expected =
                    seen && has_budget(year, type, n) ? amount(year, type, static_cast<int>(p), n) : 0;
                asks.push_back({year, type, account(kPrefixes[p], n), expected});
            }
        }
        return asks;
    }

    // Asks for each in turn on one cursor; every answer must be what the ledger holds.
    void Check(const std::vector<Ask>& asks) const {
        auto cursor =
            ledgtest::make<glpoIBudgetCursor>(ledgcore::new_budget_cursor(), glpoInterface::kBudgetCursor);
        ASSERT_EQ(cursor->Open(m_file.get()), kvioStatus::OK);
        for (const Ask& ask : asks) {
            SCOPED_TRACE(std::to_string(ask.year) + " type " + std::to_string(ask.type) + " " + ask.key);
            cursor->SetBudgetRecordKey(static_cast<short>(ask.year), static_cast<unsigned short>(ask.type),
                                       ask.key);
            EXPECT_EQ(cursor->FetchEQ(false), ask.expected != 0 ? kvioStatus::OK : kvioStatus::NOT_FOUND);
            EXPECT_EQ(cursor->GetAccrPeriodBudget(1).Hundredths(), ask.expected);
        }
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<kvioDataFile> m_file;
};

TEST_F(BudgetFetches, EveryOrderOfAskingFindsWhatALookupFinds) {
    const std::vector<Ask> type1 = Walk(2025, 1);
    std::vector<Ask> backwards = type1;
    std::reverse(backwards.begin(), backwards.end());
    std::vector<Ask> shuffled = type1;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    // Two budget columns side by side: each account asked for type 1 and type 2, and a year ago.
    std::vector<Ask> interleaved;
    const std::vector<Ask> type2 = Walk(2025, 2);
    const std::vector<Ask> yearAgo = Walk(2024, 1);
    for (std::size_t i = 0; i < type1.size(); ++i) {
        interleaved.insert(interleaved.end(), {type1[i], type2[i], yearAgo[i]});
    }
    // Keys in other case, keys one character short or long, and every account asked twice.
    std::vector<Ask> odd;
    for (const Ask& ask : type1) {
        odd.push_back({ask.year, ask.type, platform::toUpper(ask.key), ask.expected});
        odd.push_back(ask);
        odd.push_back({ask.year, ask.type, ask.key.substr(0, 7), 0});
        odd.push_back({ask.year, ask.type, ask.key + "0", 0});
    }
    // Jumps forward across the long gap and back again.
    std::vector<Ask> jumps;
    for (int i : {1, 2, 50, 4, 5, 58, 59, 62, 11, 119, 121}) {
        jumps.push_back(type1[static_cast<std::size_t>(i)]);
    }
    const std::vector<std::pair<const char*, const std::vector<Ask>*>> orders = {
        {"in key order", &type1},      {"backwards", &backwards}, {"shuffled", &shuffled},
        {"interleaved", &interleaved}, {"odd keys", &odd},        {"jumps", &jumps},
    };
    for (const auto& [name, asks] : orders) {
        SCOPED_TRACE(name);
        Check(*asks);
    }
}

TEST_F(BudgetFetches, ARefusedAccountIsMissedAndTheWalkGoesOn) {
    struct Guard {
        Guard() {
            platform::set_prefix_guard(
                [](int, const std::string& key) { return platform::startsWithNoCase(key, "ac"); });
        }
        ~Guard() { platform::set_prefix_guard({}); }
    } guard;
    Check(Walk(2025, 1, true));
}

TEST_F(BudgetFetches, TheNextRecordFollowsAHitAndNothingFollowsAMiss) {
    auto cursor =
        ledgtest::make<glpoIBudgetCursor>(ledgcore::new_budget_cursor(), glpoInterface::kBudgetCursor);
    ASSERT_EQ(cursor->Open(m_file.get()), kvioStatus::OK);
    auto fetch = [&](const std::string& key) {
        cursor->SetBudgetRecordKey(2025, 1, key);
        return cursor->FetchEQ(false);
    };
    ASSERT_EQ(fetch("AB101001"), kvioStatus::OK);
    ASSERT_EQ(fetch("AB101002"), kvioStatus::OK);
    // 1003 has none: the record after 1002 is 1004.
    ASSERT_EQ(cursor->FetchNext(false), kvioStatus::OK);
    EXPECT_EQ(cursor->GetAccrPeriodBudget(1).Hundredths(), amount(2025, 1, 0, 4));
    EXPECT_EQ(fetch("AB101003"), kvioStatus::NOT_FOUND);
    EXPECT_EQ(cursor->FetchNext(false), kvioStatus::AT_END);
    EXPECT_EQ(cursor->GetAccrPeriodBudget(1).Hundredths(), 0);
    // The last budget of the type: the next record is the first of type 2.
    ASSERT_EQ(fetch(account("Ad", 59)), kvioStatus::OK);
    ASSERT_EQ(cursor->FetchNext(false), kvioStatus::OK);
    EXPECT_EQ(cursor->GetAccrPeriodBudget(1).Hundredths(), amount(2025, 2, 0, 0));
    // Past the last record of all.
    cursor->SetBudgetRecordKey(2099, 9, "AB101001");
    EXPECT_EQ(cursor->FetchEQ(false), kvioStatus::NOT_FOUND);
    EXPECT_EQ(cursor->FetchNext(false), kvioStatus::AT_END);
    EXPECT_EQ(fetch("AB101001"), kvioStatus::OK) << "a key before the end is looked up again";
}

} // namespace
