/*
 * Checks the verdicts of record security against verdicts worked out directly from a fixture's
 * list of prefixes and its grants. The first test draws random files, grants, ranges,
 * accumulators, groups and designs, folds the expected verdicts with the small helpers above it
 * and compares them with what the caches of a run answer. Accumulators have to be written out
 * before StartRun, and the caches are then taken from the manager it returns. The later tests
 * share a small fixed company and pin single rules: failing reads, design names, counts by state,
 * and rights that are absent, damaged or switched off.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>

#include "gl/glm_data_file_policy_changer.h"
#include "gl/prefix_cursor.h"
#include "gl/rls_account_range_object.h"
#include "gl/rls_accumulator_cache.h"
#include "gl/rls_prefix_cache.h"
#include "gl/rls_prefix_group_cache.h"
#include "gl/rls_statement_design_cache.h"
#include "model/accumulator_collection.h"
#include "model/io_acct_range_class.h"
#include "model/io_stmt_des.h"
#include "tests/gl/rls_fixture.h"
#include "tests/support/recording_log.h"

namespace {

using rlstest::RlsCompany;
using rlstest::TestGrant;

// Gives 3 x 2 x 3 = 18 keys of six characters, from "011011" to "032033", in ascending order. As
// all have the same length, comparing them as strings compares level by level, which the range
// checks below rely on.
std::vector<std::string> universe() {
    std::vector<std::string> keys;
    for (const char* a : {"01", "02", "03"}) {
        for (const char* b : {"10", "20"}) {
            for (const char* c : {"11", "22", "33"}) {
                keys.push_back(std::string(a) + b + c);
            }
        }
    }
    return keys;
}

// Folded straight from the fixture: a range of A+B+C keys is refused when the file holds a key
// in it that the grants do not cover.
int expected_range(const RlsCompany& company, const std::string& from, const std::string& to) {
    // Both ends are inclusive and an empty end is open. Keys absent from the file are not looked
    // at, so a range that holds no key of the file comes out as FULLY_AUTHORIZED: with only 011011
    // on file, 022011 to 022033 refuses nothing.
    for (const std::string& key : company.Prefixes()) {
        if ((from.empty() || key >= from) && (to.empty() || key <= to) && !company.Visible(key)) {
            return NOT_AUTHORIZED;
        }
    }
    return FULLY_AUTHORIZED;
}

// Unlike a range, a single key that is not on file is refused, even when a grant would cover it.
int expected_prefix(const RlsCompany& company, const std::string& key) {
    for (const std::string& k : company.Prefixes()) {
        if (k == key) {
            return company.Visible(key) ? FULLY_AUTHORIZED : NOT_AUTHORIZED;
        }
    }
    return NOT_AUTHORIZED; // not in the file
}

// Folds verdicts where one refusal refuses the whole. The first verdict replaces
// AUTHORIZATION_NOT_VERIFIED, with a partial one lowered to NOT_AUTHORIZED, and IO_FAILURE
// overrides whatever is stored. FULLY, NOT, FULLY gives NOT_AUTHORIZED, because a later full
// verdict cannot raise a refusal; an unverified part changes nothing.
void merge2(int& stored, int incoming) {
    if (incoming == IO_FAILURE || stored == AUTHORIZATION_NOT_VERIFIED) {
        stored = incoming == PARTIALLY_AUTHORIZED ? NOT_AUTHORIZED : incoming;
    } else if (stored == FULLY_AUTHORIZED && incoming != FULLY_AUTHORIZED &&
               incoming != AUTHORIZATION_NOT_VERIFIED) {
        stored = NOT_AUTHORIZED;
    }
}

// Folds the verdicts of a group's statements, where a mixture is a result of its own:
// FULLY_AUTHORIZED followed by NOT_AUTHORIZED gives PARTIALLY_AUTHORIZED, which further full or
// refused verdicts leave as it is. Equal verdicts stay what they are.
void merge3(int& stored, int incoming) {
    if (stored == AUTHORIZATION_NOT_VERIFIED || incoming == IO_FAILURE) {
        stored = incoming;
    } else if (incoming != AUTHORIZATION_NOT_VERIFIED && incoming != stored) {
        stored = PARTIALLY_AUTHORIZED;
    }
}

// On random grants over a three-level ledger, every verdict of a run (single prefixes, account
// ranges, accumulators, prefix groups and designs) is the one computed from the grants.
TEST(RecordSecurityVerdicts, MatchTheGrantsOverRandomFixtures) {
    const std::vector<std::string> keys = universe();
    std::map<int, int> rangeVerdicts; // the fixtures are not all of one kind
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // A fixed seed per round makes the engine repeat its sequence, so a failure can be
        // reproduced from the seed in the trace.
        std::mt19937 random(std::mt19937::result_type{seed} * 7919u);
        std::vector<std::string> file;
        for (const std::string& key : keys) {
            // A key is on file with a chance of about seven in ten, so the later checks also meet
            // keys and range ends that do not exist.
            if (random() % 10 < 7) {
                file.push_back(key);
            }
        }
        RlsCompany company(file, seed % 2 == 0);
        std::vector<TestGrant> grants;
        for (unsigned n = random() % 4 + 1; n > 0; --n) {
            // Definition 1, 2 or 3 takes keys of one, two or three levels: the key is cut to twice
            // as many characters, so definition 2 turns "011022" into "0110".
            const int def = static_cast<int>(random() % 3) + 1;
            std::string from = keys[random() % keys.size()].substr(0, 2 * static_cast<std::size_t>(def));
            std::string to = keys[random() % keys.size()].substr(0, 2 * static_cast<std::size_t>(def));
            if (to < from) {
                std::swap(from, to);
            }
            grants.push_back({def, from, to});
        }
        company.SetGrants(grants);
        // Makes a ten-character account from a six-character key and a base part of 1000 or 9999.
        // With allowEmpty about one call in eight gives an empty string, which stands for an open
        // end.
        auto account = [&](bool allowEmpty) -> std::string {
            if (allowEmpty && random() % 8 == 0) {
                return "";
            }
            return keys[random() % keys.size()] + (random() % 2 ? "1000" : "9999");
        };
        auto range = [&]() {
            std::string from = account(true), to = account(true);
            // An empty string sorts before any account, so an open upper end must be left out of
            // the swap or it would become an open lower end.
            if (!from.empty() && !to.empty() && to < from) {
                std::swap(from, to);
            }
            return IOAcctRangeClass(IOAcctRangeClass::FullAccounts, from, to);
        };
        // Cuts the ends to the six prefix characters, since prefixes are allowed or refused as a
        // whole. 0110119999 to 0110221000 becomes 011011 to 011022, and both prefixes count
        // although the range covers little of them.
        auto expected_of = [&](const IOAcctRangeClass& r) {
            const std::string from = r.GetFromAcct().empty() ? "" : r.GetFromAcct().substr(0, 6);
            const std::string to = r.GetToAcct().empty() ? "" : r.GetToAcct().substr(0, 6);
            return expected_range(company, from, to);
        };

        // Accumulators: full-account ranges count, base-account ranges do not.
        struct AccumCase {
            std::string name;
            int expected;
        };
        std::vector<AccumCase> accumCases;
        {
            AccumulatorCollection accums;
            for (int a = 0; a < 3; ++a) {
                auto accum =
                    std::make_unique<Accumulator>("ACC" + std::to_string(a), "Sum " + std::to_string(a));
                int expected = AUTHORIZATION_NOT_VERIFIED;
                for (unsigned n = random() % 3; n > 0; --n) {
                    const IOAcctRangeClass r = range();
                    merge2(expected, expected_of(r));
                    accum->m_acctRanges.push_back(std::make_unique<IOAccumAcctRangeClass>(
                        IOAcctRangeClass::FullAccounts, r.GetFromAcct(), r.GetToAcct(), 0, "ACRBAL", 0, 0));
                }
                // This range is added to the accumulator but not merged into the expectation, so a
                // check that counted base accounts could show up as a difference.
                accum->m_acctRanges.push_back(std::make_unique<IOAccumAcctRangeClass>(
                    IOAcctRangeClass::BaseAccounts, "0000", "9999", 0, "ACRBAL", 0, 0));
                accumCases.push_back({accum->GetAccumName(), expected});
                accums.m_accumulators.push_back(std::move(accum));
            }
            ASSERT_EQ(accums.WriteOutAccums(), 0);
        }

        RLSCacheManager& manager = company.StartRun();
        // getPrefixCM returns null when record security does not apply, so this has to hold before
        // the pointer is dereferenced.
        ASSERT_TRUE(manager.GetRLSPreprocessingNecessary());
        RLSPrefixCacheManager& prefixes = *manager.getPrefixCM();

        for (const std::string& key : keys) {
            SCOPED_TRACE("prefix " + key);
            EXPECT_EQ(prefixes.GetCacheObject(key)->CheckExistence(company.Glm()),
                      expected_prefix(company, key));
        }
        for (int i = 0; i < 12; ++i) {
            const IOAcctRangeClass r = range();
            SCOPED_TRACE("range " + r.GetFromAcct() + ".." + r.GetToAcct());
            RLSAccountRangeObject object(&r);
            EXPECT_EQ(object.CheckAuthorization(), expected_of(r));
            ++rangeVerdicts[expected_of(r)];
        }
        for (const AccumCase& c : accumCases) {
            SCOPED_TRACE(c.name);
            RLSAccumulatorCacheObject* object =
                manager.getAccumulatorCM()->GetCacheObject(platform::toLower(c.name));
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->m_existence, EXISTS);
            EXPECT_EQ(object->CheckAuthorization(), c.expected);
        }
        EXPECT_EQ(manager.getAccumulatorCM()->GetCacheObject("GONE")->CheckAuthorization(),
                  AUTHORIZATION_NOT_VERIFIED);

        // Prefix groups: statements whose prefixes the expansion judged, one group per name.
        StmtPrefixInfoList statements;
        std::map<std::string, int> groupExpected;
        for (const char* name : {"East", "West", "Empty"}) {
            int group = AUTHORIZATION_NOT_VERIFIED;
            const unsigned count = std::string(name) == "Empty" ? 0 : random() % 3 + 1;
            for (unsigned s = 0; s < count; ++s) {
                auto stmt = new_stmt_prefix_info(name, "");
                int statement = AUTHORIZATION_NOT_VERIFIED;
                for (unsigned r = random() % 3 + 1; r > 0; --r) {
                    const std::string key = file.empty() ? keys[0] : file[random() % file.size()];
                    add_prefix_row(stmt->rows, key.substr(0, 2), key.substr(2, 2), key.substr(4, 2), 0, 0, 0);
                    // The prefix is judged now, so that its verdict is in the cache by the time
                    // CollectStatements runs on the statements.
                    prefixes.GetCacheObject(key)->CheckExistence(company.Glm());
                    // Rows within a statement fold with merge2, statements within the group with
                    // merge3. A statement with one visible and one hidden prefix is therefore
                    // refused outright, while a visible statement beside a refused one makes the
                    // group partial.
                    merge2(statement, expected_prefix(company, key));
                }
                merge3(group, statement);
                statements.push_back(std::move(stmt));
            }
            // A group without statements is refused: for Empty the fold ends unverified and the
            // expectation becomes NOT_AUTHORIZED.
            groupExpected[name] = group == AUTHORIZATION_NOT_VERIFIED ? NOT_AUTHORIZED : group;
        }
        for (const auto& [name, expected] : groupExpected) {
            SCOPED_TRACE("group " + name);
            // The statements carry the name as East while the group is asked for as EAST, so
            // collecting has to match without regard to case.
            RLSPrefixGroupCacheObject* group =
                manager.getPrefixGroupCM()->GetCacheObject(platform::toUpper(name), false);
            group->SetExistence(EXISTS);
            group->CollectStatements(&statements);
            EXPECT_EQ(group->CheckAuthorization(), expected);
        }

        // A design naming ranges, the groups and the accumulators.
        IOStmtDes design;
        ASSERT_EQ(design.WriteStmtDes("Sales", company.Glm()), 0);
        int designExpected = AUTHORIZATION_NOT_VERIFIED;
        for (int i = 0; i < 2; ++i) {
            auto r = std::make_unique<IOAcctRangeClass>(range());
            merge2(designExpected, expected_of(*r));
            design.m_fullAcctRanges.push_back(std::move(r));
        }
        design.m_prefixGrpNames = {"East"};
        // NOSUCH is not stored. It takes a place among the three accumulators of the object but
        // adds nothing to the expected verdict.
        design.m_accumNames = {"ACC0", "ACC1", "NOSUCH"};
        // A partial group refuses the design, since merge2 lowers PARTIALLY_AUTHORIZED to
        // NOT_AUTHORIZED.
        merge2(designExpected, groupExpected["East"]);
        merge2(designExpected, accumCases[0].expected);
        merge2(designExpected, accumCases[1].expected);
        if (designExpected == AUTHORIZATION_NOT_VERIFIED) {
            designExpected = FULLY_AUTHORIZED;
        }
        RLSStatementDesignCacheObject* object =
            manager.getStatementDesignCM()->GetCacheObjectForDesign(&design);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->m_filled);
        EXPECT_EQ(object->m_accountRanges.size(), 2u);
        EXPECT_EQ(object->m_accumulators.size(), 3u);
        manager.getStatementDesignCM()->RecheckAll();
        EXPECT_EQ(object->m_authorization, designExpected);
    }
    // Twelve ranges for six seeds make 72 verdicts. At least six of either kind must occur,
    // otherwise the comparisons above could pass on one-sided fixtures.
    EXPECT_GT(rangeVerdicts[NOT_AUTHORIZED], 5);
    EXPECT_GT(rangeVerdicts[FULLY_AUTHORIZED], 5);
}

// Three prefixes on file, of which the one grant covers 011011, leaving 011022 and 021011 hidden.
class RecordSecurityRun : public ::testing::Test {
protected:
    RecordSecurityRun() { company.SetGrants({{3, "011011", "011011"}}); }
    RlsCompany company{{"011011", "011022", "021011"}};
};

// A range check that throws counts as an I/O failure of the accumulator: its later ranges are not
// checked, whichever prefix of the range the check fails on.
TEST_F(RecordSecurityRun, AccumulatorRangeCheckThatThrowsIsAnIoFailure) {
    {
        AccumulatorCollection accums;
        auto accum = std::make_unique<Accumulator>("ACC", "Sales");
        // The first range holds 011011 and the hidden 011022, the second the hidden 021011 alone,
        // so both are refused when they are checked.
        for (const auto& [from, to] : {std::pair{"0110111000", "0110229999"}, {"0210111000", "0210119999"}}) {
            accum->m_acctRanges.push_back(std::make_unique<IOAccumAcctRangeClass>(
                IOAcctRangeClass::FullAccounts, from, to, 0, "ACRBAL", 0, 0));
        }
        accums.m_accumulators.push_back(std::move(accum));
        ASSERT_EQ(accums.WriteOutAccums(), 0);
    }
    struct Case {
        const char* throwAt;
        int verdict;
        int secondRange;
    };
    // In the first case the second range gets a verdict although the first was refused: a refusal
    // does not end the walk over the ranges, an I/O failure does.
    const Case cases[] = {{"", NOT_AUTHORIZED, NOT_AUTHORIZED},
                          {"011011", IO_FAILURE, AUTHORIZATION_NOT_VERIFIED},
                          {"011022", IO_FAILURE, AUTHORIZATION_NOT_VERIFIED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throwAt);
        // Verdicts are kept for a run, so each case starts its own; otherwise the result of the
        // case before could be answered again.
        RLSCacheManager& manager = company.StartRun();
        rlstest::prefix_reads().throwAt = c.throwAt;
        RLSAccumulatorCacheObject* accum = manager.getAccumulatorCM()->GetCacheObject("ACC");
        ASSERT_NE(accum, nullptr);
        ASSERT_EQ(accum->m_ranges.size(), 2u);
        EXPECT_EQ(accum->CheckAuthorization(), c.verdict);
        EXPECT_EQ(accum->m_ranges[1]->m_authorization, c.secondRange);
        manager.Uninitialize();
    }
}

// Design keys: the file name without folder ('/' or '\') and without ".ZVD" in any case, compared
// without regard to case; an object made by name stays unfilled.
TEST_F(RecordSecurityRun, DesignKeys) {
    RLSStatementDesignCacheManager& designs = *company.StartRun().getStatementDesignCM();
    RLSStatementDesignCacheObject* sales = designs.GetCacheObject("Sales.zvd");
    ASSERT_NE(sales, nullptr);
    // The last separator of either kind ends the folder, so x/y\SALES leaves SALES.
    for (const char* name : {"SALES", "/data/co/ZVD/sales.ZVD", "C:\\dir\\Sales.Zvd", "x/y\\SALES"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(designs.GetCacheObject(name), sales);
    }
    // Nothing is left of these names once folder and extension are cut, and an empty key gives no
    // object.
    EXPECT_EQ(designs.GetCacheObject(".ZVD"), nullptr);
    EXPECT_EQ(designs.GetCacheObject("dir/"), nullptr);
    EXPECT_FALSE(sales->m_filled);
    EXPECT_EQ(sales->m_name, "Sales");
}

// A design with nothing to check prints; one that could not be taken in never does; one that could
// not be read is counted missing by its caller's states.
TEST_F(RecordSecurityRun, DesignVerdictsAndCounts) {
    RLSStatementDesignCacheManager& designs = *company.StartRun().getStatementDesignCM();
    RLSStatementDesignCacheObject* plain = designs.GetCacheObject("Plain");
    plain->SetExistence(EXISTS);
    EXPECT_EQ(plain->CheckAuthorization(), FULLY_AUTHORIZED);

    RLSStatementDesignCacheObject* broken = designs.GetCacheObject("Broken");
    broken->Fill(nullptr);
    EXPECT_EQ(broken->m_name, RLSStatementDesignCacheObject::kUnfilledName);
    EXPECT_EQ(broken->CheckAuthorization(), NOT_AUTHORIZED);

    RLSStatementDesignCacheObject* gone = designs.GetCacheObject("Gone");
    gone->SetExistence(DOES_NOT_EXIST);
    gone->SetAuthorization(NOT_AUTHORIZED);
    designs.GetCacheObject("Later"); // never judged

    using M = RLSStatementDesignCacheManager;
    // Four designs are known by now: Plain is printed, Broken and Gone are missing, Later is
    // unverified.
    EXPECT_EQ(designs.CountDesigns(M::kPrinted), 1);
    EXPECT_EQ(designs.CountDesigns(M::kMissing), 2)
        << "a design that could not be taken in counts as unreadable";
    EXPECT_EQ(designs.CountDesigns(M::kUnverified), 1);
    // Broken answers NOT_AUTHORIZED but is counted as missing, so the count of refused designs
    // stays zero.
    EXPECT_EQ(designs.CountDesigns(M::kRefused), 0);
    EXPECT_EQ(designs.CountDesigns(M::kPrinted | M::kMissing | M::kUnverified), 4);
}

// An operator without grants sees nothing; a rights store the account could change refuses every
// prefix, and a damaged one fails every check as unreadable, each with a log line saying why; a
// company without a rights store, or with the switch off, has no record security.
TEST_F(RecordSecurityRun, NoGrantsUntrustedDamagedOrMissingRightsAndSwitchOff) {
    struct Case {
        const char* what;
        bool grants;             // alice may see everything
        const char* rightsBytes; // null: keep the rights written; "": remove the file
        mode_t rightsMode;
        bool applies; // record security applies to the run
        int verdict;
        const char* logged; // nullptr: nothing logged
    };
    const Case cases[] = {
        {"no grants", false, nullptr, 0644, true, NOT_AUTHORIZED, nullptr},
        {"rights writable by everyone", true, nullptr, 0666, true, NOT_AUTHORIZED,
         "security.sqlite is not trusted"},
        {"rights damaged", true, "not a database at all, only some bytes of text that fill a page header",
         0644, true, IO_FAILURE, "security.sqlite cannot be read"},
        {"rights missing", true, "", 0644, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rights are written first; the case then damages, removes or changes the mode of that
        // file, all before StartRun reads it.
        company.SetGrants(c.grants ? std::vector<TestGrant>{{1, "", ""}} : std::vector<TestGrant>{});
        const std::string rights = platform::rights_store_path(company.Folder());
        if (c.rightsBytes != nullptr) {
            ::remove(rights.c_str());
            if (*c.rightsBytes != '\0') {
                testsupport::writeBytes(rights, c.rightsBytes);
            }
        }
        ::chmod(rights.c_str(), c.rightsMode);
        testsupport::RecordingLog log;
        RLSCacheManager& manager = company.StartRun();
        ASSERT_EQ(manager.GetRLSPreprocessingNecessary(), c.applies);
        // Checks both directions: a case without an expected message must not log a record
        // security line at all.
        EXPECT_EQ(log.contains("Record security: "), c.logged != nullptr);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        if (!c.applies) {
            EXPECT_EQ(manager.getPrefixCM(), nullptr);
            continue;
        }
        for (const char* key : {"011011", "011022", "021011"}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(manager.getPrefixCM()->GetCacheObject(key)->CheckExistence(company.Glm()), c.verdict);
        }
        EXPECT_EQ(manager.getPrefixCM()->CheckRange("", ""), c.verdict);
    }

    // With no grants the prefixes would be refused, so seeing them below shows that the switch
    // alone decides.
    company.SetGrants({});
    std::string error;
    ASSERT_TRUE(platform::rls_set_enabled(company.Folder(), "GLM", false, error)) << error;
    RLSCacheManager& manager = company.StartRun();
    EXPECT_FALSE(manager.GetRLSPreprocessingNecessary());
    EXPECT_FALSE(manager.GetPrintErrorPage());
    EXPECT_EQ(manager.getPrefixCM(), nullptr);
    GlmDataFilePolicyChanger changer(company.Glm(), 2);
    EXPECT_FALSE(changer.getSwitched());
    PrefixCCursor all(kvAlpha(""), company.Glm());
    int seen = 0;
    for (auto s = all.FetchFirst(false); s == kvioStatus::OK; s = all.FetchNext(false)) {
        ++seen;
    }
    EXPECT_EQ(seen, 3) << "every prefix shows";
}

} // namespace
