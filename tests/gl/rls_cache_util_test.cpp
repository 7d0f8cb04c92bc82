#include <gtest/gtest.h>

#include "gl/rls_cache_manager.h"
#include "gl/rls_cache_util.h"

namespace {

struct Merge {
    int stored;
    int incoming;
    int bi;  // two-sided result
    int tri; // three-sided result
};

// The two merges side by side: a two-sided verdict is all or nothing, a three-sided one tells a
// partly authorised whole apart; an I/O failure always wins and a 0 never changes a set state.
TEST(RLSCacheUtil, TwoAndThreeSidedMerges) {
    const Merge cases[] = {
        {0, 3, 2, 3}, {4, 3, 2, 3}, {2, 4, 2, 3}, {4, 2, 2, 3}, {3, 4, 3, 3}, {0, 4, 4, 4},
        {4, 0, 4, 4}, {2, 0, 2, 2}, {4, 1, 1, 1}, {2, 1, 1, 1}, {0, 1, 1, 1}, {1, 4, 1, 1},
        {1, 2, 1, 1}, {0, 2, 2, 2}, {2, 2, 2, 2}, {2, 3, 2, 3}, {4, 4, 4, 4}, {3, 2, 3, 3},
    };
    RLSBiStateAuthCacheUtil bi;
    RLSTriStateAuthCacheUtil tri;
    for (const Merge& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " then " + std::to_string(c.incoming));
        int stored = c.stored;
        bi.MergeAuthorization(stored, c.incoming);
        EXPECT_EQ(stored, c.bi);
        stored = c.stored;
        tri.MergeAuthorization(stored, c.incoming);
        EXPECT_EQ(stored, c.tri);
    }
}

TEST(RLSCacheUtil, StateNames) {
    RLSBiStateAuthCacheUtil util;
    const char* authorisation[] = {"AUTHORIZATION_NOT_VERIFIED", "IO_FAILURE", "NOT_AUTHORIZED",
                                   "PARTIALLY_AUTHORIZED", "FULLY_AUTHORIZED"};
    for (int s = 0; s <= 4; ++s) {
        EXPECT_EQ(util.GetAuthorizationStateName(s), authorisation[s]);
    }
    EXPECT_EQ(util.GetExistenceStateName(0), "NOT_VERIFIED  ");
    EXPECT_EQ(util.GetExistenceStateName(1), "EXISTS        ");
    EXPECT_EQ(util.GetExistenceStateName(2), "DOES_NOT_EXIST");
    for (int other : {-1, 3}) {
        EXPECT_EQ(util.GetExistenceStateName(other), "");
    }
    for (int other : {-1, 5}) {
        EXPECT_EQ(util.GetAuthorizationStateName(other), "");
    }
}

// Without a run set up the manager makes the detailed page (extended processing at rest): refusals
// do not stop a check, an I/O failure does and stays until cleared.
TEST(RLSCacheUtil, FastFailRule) {
    RLSCacheManager::Terminate();
    RLSCacheManager* manager = GetCacheManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->GetDoExtendedProcessing());
    RLSBiStateAuthCacheUtil util;
    struct Case {
        int state;
        bool stops;
        bool flagAfter;
    };
    const Case extended[] = {
        {0, false, false}, {2, false, false}, {3, false, false}, {4, false, false}, {1, true, true}};
    for (const Case& c : extended) {
        SCOPED_TRACE(c.state);
        manager->SetIOFailureTemporaryFastFail(false);
        EXPECT_EQ(util.ShouldFastFail(c.state), c.stops);
        EXPECT_EQ(manager->GetIOFailureTemporaryFastFail(), c.flagAfter);
    }
    // The flag, once set, stops every check whatever its state.
    for (int state : {0, 2, 4}) {
        EXPECT_TRUE(util.ShouldFastFail(state));
    }
    EXPECT_TRUE(manager->SetIOFailureTemporaryFastFail(false)) << "answers the previous value";
    RLSCacheManager::Terminate();
}

} // namespace
