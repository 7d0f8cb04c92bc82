/*
 * Checks the verdicts the prefix cache gives for ranges of keys, and how many records it reads to
 * reach them. The cache holds an object per key with its existence, its authorization and a link
 * to the next key in the file; linked objects form chains that later checks can follow without
 * reading. The fixture's cursors count reads in process-wide counters. StartRun clears these
 * together with any planted failure, so a test plants failures and takes counts after the run has
 * started. The last test repeats the checks on random ledgers and compares them with verdicts
 * computed from the grants.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "gl/rls_prefix_cache.h"
#include "tests/gl/rls_fixture.h"

namespace {

using rlstest::prefix_reads;
using rlstest::RlsCompany;
using rlstest::TestGrant;

// Ten prefixes under 01-10, one under 02 and one under 03. Alice may not see 011015 and 034050.
const std::vector<std::string> kTen = {"011011", "011012", "011013", "011014", "011015", "011016",
                                       "011017", "011018", "011019", "011020", "021020", "034050"};
// Two full-key ranges with a gap between them: 011015 falls between 011014 and 011016, and 034050
// lies past the end of the second.
const std::vector<TestGrant> kTenGrants = {{3, "011011", "011014"}, {3, "011016", "021020"}};

class PrefixCacheTest : public ::testing::Test {
protected:
    PrefixCacheTest() { company.SetGrants(kTenGrants); }
    // Writes the page setting first and starts the run after it, so the returned cache belongs to
    // a run with that setting.
    RLSPrefixCacheManager& Start(bool detailed = true) {
        company.SetErrorPage(true, detailed);
        return *company.StartRun().getPrefixCM();
    }
    // Counts reads made by walks; exact fetches are kept in another map. Using find keeps the
    // question from adding an entry for a key that was never read.
    static int Reads(const std::string& key) {
        auto it = prefix_reads().walk.find(key);
        return it == prefix_reads().walk.end() ? 0 : it->second;
    }

    RlsCompany company{kTen};
};

// The from key is itself the to key, so a single read settles the range and the walk does not go
// on to the next prefix.
TEST_F(PrefixCacheTest, SameFromAndToKey) {
    RLSPrefixCacheManager& cache = Start();
    EXPECT_EQ(cache.CheckRange("011012", "011012"), FULLY_AUTHORIZED);
    EXPECT_EQ(prefix_reads().WalkTotal(), 1);
    EXPECT_EQ(cache.FindCacheObject("011012")->m_existence, EXISTS);
    EXPECT_EQ(cache.CheckRange("011015", "011015"), NOT_AUTHORIZED);
    EXPECT_EQ(cache.FindCacheObject("011015")->m_authorization, NOT_AUTHORIZED);
}

// The first record at or after 011010 is 011011. The missing from key gets an object of its own,
// marked as authorized so that it cannot spoil the verdict, and linked to the record found.
TEST_F(PrefixCacheTest, FromKeyTheFileLacks) {
    RLSPrefixCacheManager& cache = Start();
    EXPECT_EQ(cache.CheckRange("011010", "011013"), FULLY_AUTHORIZED);
    const RLSPrefixCacheObject* from = cache.FindCacheObject("011010");
    EXPECT_EQ(from->m_existence, DOES_NOT_EXIST);
    EXPECT_EQ(from->m_authorization, FULLY_AUTHORIZED);
    EXPECT_EQ(from->GetNext(), cache.FindCacheObject("011011"));
}

// The walk reads one key past a to key the file lacks; that key's own verdict does not count.
TEST_F(PrefixCacheTest, ToKeyBetweenTwoKeys) {
    RLSPrefixCacheManager& cache = Start();
    // The walk reads 021020 and then 034050, which is past 030000 and ends it. The refusal of
    // 034050 is kept for later checks but left out of this answer.
    EXPECT_EQ(cache.CheckRange("021020", "030000"), FULLY_AUTHORIZED);
    EXPECT_EQ(Reads("034050"), 1);
    const RLSPrefixCacheObject* to = cache.FindCacheObject("030000");
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(to->m_existence, DOES_NOT_EXIST);
    EXPECT_EQ(to->GetNext(), cache.FindCacheObject("034050"));
    EXPECT_EQ(cache.FindCacheObject("034050")->m_authorization, NOT_AUTHORIZED);
}

TEST_F(PrefixCacheTest, RangeToTheEndOfTheFileAndAgainInsideTheChain) {
    RLSPrefixCacheManager& cache = Start();
    // Reading runs off the end of the file, so the last prefix, 034050, is linked to the
    // end-of-file object. That prefix is refused, and with it the range.
    EXPECT_EQ(cache.CheckRange("011016", "999999"), NOT_AUTHORIZED);
    EXPECT_TRUE(cache.FindCacheObject("034050")->GetNext()->IsEndOfFile());
    prefix_reads().Clear();
    // Part of a refused range can still be authorized, since verdicts are kept by key: 034050 lies
    // outside this one. The empty to key in the next check means up to the end of the file, which
    // brings 034050 back in.
    EXPECT_EQ(cache.CheckRange("011017", "021020"), FULLY_AUTHORIZED);
    EXPECT_EQ(cache.CheckRange("011018", ""), NOT_AUTHORIZED);
    EXPECT_EQ(prefix_reads().WalkTotal(), 0) << "a known chain is followed without reading";
}

// Without the detailed page the walk stops at the refused prefix; with it, it reads all ten.
TEST_F(PrefixCacheTest, OneRefusedPrefixInTen) {
    for (bool detailed : {false, true}) {
        SCOPED_TRACE(detailed ? "detailed" : "summary");
        RLSPrefixCacheManager& cache = Start(detailed);
        EXPECT_EQ(cache.CheckRange("011011", "011020"), NOT_AUTHORIZED);
        // The range holds ten prefixes and its to key exists, so the detailed walk reads exactly
        // ten. The summary walk reads 011011 to 011015 and stops at the refusal, which is the
        // fifth.
        EXPECT_EQ(prefix_reads().WalkTotal(), detailed ? 10 : 5);
        EXPECT_EQ(Reads("011016"), detailed ? 1 : 0);
    }
}

TEST_F(PrefixCacheTest, AnIoFailureStopsEveryCheckOfTheRun) {
    RLSPrefixCacheManager& cache = Start();
    // Must be set after Start, because StartRun empties it. The two prefixes before 011013 read
    // normally, so the failure comes in the middle of a walk.
    prefix_reads().failAt = "011013";
    EXPECT_EQ(cache.CheckRange("011011", "011020"), IO_FAILURE);
    EXPECT_TRUE(GetCacheManager()->GetIOFailureTemporaryFastFail());
    // Clear empties the counters but leaves failAt set. The next check does not touch the failing
    // key, so its IO_FAILURE can come only from the flag held by the manager.
    prefix_reads().Clear();
    EXPECT_EQ(cache.CheckRange("021020", "021020"), IO_FAILURE);
    EXPECT_EQ(prefix_reads().WalkTotal(), 0) << "answered at once";
}

TEST_F(PrefixCacheTest, NoPrefixLevelsAnswerNotVerifiedWithoutReading) {
    RLSPrefixCacheManager& cache = Start();
    // The key definition is process-wide, so it is saved here and put back after the check. EXPECT
    // instead of ASSERT lets the test reach that step even on a mismatch.
    const platform::AccountKeyDefinition keys = platform::xk_definition();
    platform::xk_use_definition(platform::AccountKeyDefinition{});
    EXPECT_EQ(cache.CheckRange("011011", "011020"), AUTHORIZATION_NOT_VERIFIED);
    platform::xk_use_definition(keys);
    EXPECT_EQ(prefix_reads().WalkTotal(), 0);
}

TEST_F(PrefixCacheTest, ExactFetch) {
    RLSPrefixCacheManager& cache = Start();
    struct Case {
        const char* key;
        int existence;
        int authorisation;
    };
    // A missing key answers NOT_AUTHORIZED when fetched by itself, unlike the missing from key of
    // a range, which is marked as authorized.
    const Case cases[] = {{"011014", EXISTS, FULLY_AUTHORIZED},
                          {"011015", EXISTS, NOT_AUTHORIZED},
                          {"099999", DOES_NOT_EXIST, NOT_AUTHORIZED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        RLSPrefixCacheObject* object = cache.GetCacheObject(c.key);
        EXPECT_EQ(object->CheckExistence(company.Glm()), c.authorisation);
        EXPECT_EQ(object->m_existence, c.existence);
        // The second call has to answer from the object. The counter adds just the records that
        // were found, so it stays at 0 for the missing 099999.
        EXPECT_EQ(object->CheckExistence(company.Glm()), c.authorisation);
        EXPECT_EQ(prefix_reads().exact[c.key], c.existence == EXISTS ? 1 : 0) << "fetched once";
    }
    // A refused key that the file lacks still counts as seen inside a range.
    EXPECT_EQ(cache.CheckRange("099000", "099999"), FULLY_AUTHORIZED);
}

// A chain recorded by the prefix-group expansion (011014 seen, linked to 011015 refused) after a
// prefix judged alone (011013): the range over them is refused, in both page modes.
TEST_F(PrefixCacheTest, ARefusedPrefixAtTheEndOfAKnownChainCounts) {
    for (bool detailed : {false, true}) {
        SCOPED_TRACE(detailed ? "detailed" : "summary");
        RLSPrefixCacheManager& cache = Start(detailed);
        // Judged by an exact fetch, 011013 has a verdict but no link, so the range check has to
        // find its own way from there to the planted chain.
        cache.GetCacheObject("011013")->CheckExistence(company.Glm());
        RLSPrefixCacheObject* seen = cache.GetCacheObject("011014");
        RLSPrefixCacheObject* refused = cache.GetCacheObject("011015");
        // Planted without reading the file. The chain ends at the refused prefix, which has no
        // link yet, so the check must take in its verdict before it reads on from there.
        seen->m_existence = refused->m_existence = EXISTS;
        seen->m_authorization = FULLY_AUTHORIZED;
        refused->m_authorization = NOT_AUTHORIZED;
        ASSERT_TRUE(seen->SetNext(refused));
        EXPECT_EQ(cache.CheckRange("011013", "011016"), NOT_AUTHORIZED);
        // Asks again with a to key further along, on whatever chain the first check left behind.
        EXPECT_EQ(cache.CheckRange("011013", "011020"), NOT_AUTHORIZED);
    }
}

// Links only lead forward: a link back to an earlier or the same key is refused, so no walk can
// go round in a circle.
TEST_F(PrefixCacheTest, BackwardLinksAreRefused) {
    RLSPrefixCacheManager& cache = Start();
    RLSPrefixCacheObject* early = cache.GetCacheObject("011012");
    RLSPrefixCacheObject* late = cache.GetCacheObject("011016");
    EXPECT_TRUE(early->SetNext(late));
    EXPECT_FALSE(late->SetNext(early));
    EXPECT_FALSE(late->SetNext(late));
    // A refused link leaves the object as it was, with its next key still unknown.
    EXPECT_EQ(late->GetNext(), nullptr);
    // The prefix is now known but has no link, so the range check must read on from 011016 to
    // reach 011020. It would go astray if either refused link had been stored.
    late->m_existence = EXISTS;
    late->m_authorization = FULLY_AUTHORIZED;
    EXPECT_EQ(cache.CheckRange("011016", "011020"), FULLY_AUTHORIZED);
}

// The verdict of a range over random ledgers, grants and earlier checks is the one folded straight
// from the fixture: refused when the operator may not see a prefix of the file inside it, seen
// otherwise. Every link names the first key of the file after its own. Asking again reads nothing,
// and checks made from ascending from keys read each prefix at most once.
TEST(PrefixCacheProperty, RangeVerdictsMatchTheGrants) {
    // Three first parts, two second and three third give 18 keys, built in ascending order. The
    // file picked from them is therefore sorted too, as the upper_bound search further down
    // requires.
    std::vector<std::string> universe;
    for (const char* a : {"01", "02", "03"}) {
        for (const char* b : {"10", "20"}) {
            for (const char* c : {"11", "22", "33"}) {
                universe.push_back(std::string(a) + b + c);
            }
        }
    }
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeded with the loop number and used through plain remainders, so a failing seed gives
        // the same ledger when run again.
        std::mt19937 random(seed);
        std::vector<std::string> file;
        for (const std::string& key : universe) {
            if (random() % 10 < 6) {
                file.push_back(key);
            }
        }
        // Guarantees a ledger with at least one prefix.
        if (file.empty()) {
            file.push_back(universe.front());
        }
        RlsCompany company(file);
        std::vector<TestGrant> grants;
        // Zero to three grants; with none, every prefix is refused. Both ends are cut to the
        // length of the level: at level 2, 011022 becomes 0110.
        for (unsigned n = random() % 4; n > 0; --n) {
            const int def = static_cast<int>(random() % 3) + 1;
            std::string from =
                universe[random() % universe.size()].substr(0, 2 * static_cast<std::size_t>(def));
            std::string to =
                universe[random() % universe.size()].substr(0, 2 * static_cast<std::size_t>(def));
            if (to < from) {
                std::swap(from, to);
            }
            grants.push_back({def, from, to});
        }
        company.SetGrants(grants);

        // Picks a range end. With allowEmpty, one pick in ten is empty, meaning open, and three in
        // ten are keys no file has: the third parts are 11, 22 and 33, so 011050 falls between
        // 011033 and 012011. The rest come from the universe and may or may not be in this file.
        auto pick = [&](bool allowEmpty) -> std::string {
            const unsigned r = random() % 10;
            if (allowEmpty && r == 0) {
                return "";
            }
            if (r < 4) {
                return universe[random() % universe.size()].substr(0, 4) + "50"; // not in any file
            }
            return universe[random() % universe.size()];
        };
        struct Check {
            std::string from, to;
        };
        std::vector<Check> checks;
        for (int i = 0; i < 25; ++i) {
            std::string from = pick(true), to = pick(true);
            // An empty end is open and not a small key, so the ends are swapped only when both are
            // given.
            if (!from.empty() && !to.empty() && to < from) {
                std::swap(from, to);
            }
            checks.push_back({from, to});
        }
        // Works out the verdict without the cache, from the file's keys and the grants. A range
        // that holds no key of the file is fully authorized.
        auto expected = [&](const Check& c) {
            for (const std::string& key : file) {
                if ((c.from.empty() || key >= c.from) && (c.to.empty() || key <= c.to) &&
                    !company.Visible(key)) {
                    return NOT_AUTHORIZED;
                }
            }
            return FULLY_AUTHORIZED;
        };
        for (bool detailed : {true, false}) {
            SCOPED_TRACE(detailed ? "detailed" : "summary");
            company.SetErrorPage(true, detailed);
            for (bool ascending : {false, true}) {
                SCOPED_TRACE(ascending ? "ascending" : "random order");
                // A copy, so that sorting leaves the random order in `checks` intact for the next
                // page mode.
                std::vector<Check> order = checks;
                if (ascending) {
                    // An empty from key sorts first, which is its proper place because it stands
                    // for the start of the file.
                    std::sort(order.begin(), order.end(),
                              [](const Check& a, const Check& b) { return a.from < b.from; });
                }
                RLSPrefixCacheManager& cache = *company.StartRun().getPrefixCM();
                // Some prefixes judged first by exact fetches, as prefix-group statements do.
                for (int i = 0; i < 3; ++i) {
                    // Leaves objects that have a verdict but no link, some of them for keys the
                    // file lacks. These fetches are counted apart from the walks and do not touch
                    // the limit checked below.
                    cache.GetCacheObject(universe[random() % universe.size()])->CheckExistence(company.Glm());
                }
                for (const Check& c : order) {
                    SCOPED_TRACE(c.from + ".." + c.to);
                    EXPECT_EQ(cache.CheckRange(c.from, c.to), expected(c));
                }
                for (const auto& [key, object] : cache.Objects()) {
                    const RLSPrefixCacheObject* next = object->GetNext();
                    // No link means the next key is not known yet, which is allowed; a link that
                    // exists has to be right.
                    if (next == nullptr) {
                        continue;
                    }
                    // The first file key strictly greater than the object's own. This also holds
                    // for objects whose key is not in the file.
                    auto first = std::upper_bound(file.begin(), file.end(), key);
                    if (first == file.end()) {
                        EXPECT_TRUE(next->IsEndOfFile()) << key;
                    } else {
                        EXPECT_EQ(next->m_key, *first) << key;
                    }
                }
                if (ascending) {
                    for (const auto& [key, count] : prefix_reads().walk) {
                        EXPECT_LE(count, 1) << key;
                    }
                }
                // Same run, counters emptied: the repeated checks must be answered from the
                // objects already held. In summary mode this includes ranges whose walk stopped
                // early at a refusal.
                prefix_reads().Clear();
                for (const Check& c : order) {
                    EXPECT_EQ(cache.CheckRange(c.from, c.to), expected(c));
                }
                EXPECT_EQ(prefix_reads().WalkTotal(), 0) << "asking again reads nothing";
            }
        }
    }
}

} // namespace
