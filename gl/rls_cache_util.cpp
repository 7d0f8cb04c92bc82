/*
 * Folds the verdicts of parts into the verdict of a whole and decides when a check may end early.
 * The merge functions depend on their arguments alone, and the two class methods just store the
 * result back in the caller's variable. ShouldFastFail is the one that touches shared state, the
 * cache manager's fast-fail flag.
 */
#include "gl/rls_cache_util.h"

#include "gl/rls_cache_manager.h"

// One I/O failure raises the flag for the whole run, so later calls answer true even for
// FULLY_AUTHORIZED until the flag is lowered. Without a manager there is no flag, and only the I/O
// failure itself stops a check.
bool RLSCacheUtil::ShouldFastFail(int state) {
    RLSCacheManager* manager = GetCacheManager();
    if (manager == nullptr) {
        return state == IO_FAILURE;
    }
    if (state == IO_FAILURE) {
        manager->SetIOFailureTemporaryFastFail(true);
    }
    if (manager->GetIOFailureTemporaryFastFail()) {
        return true;
    }
    return !manager->GetDoExtendedProcessing() && (state == NOT_AUTHORIZED || state == PARTIALLY_AUTHORIZED);
}

std::string RLSCacheUtil::GetAuthorizationStateName(int state) {
    switch (state) {
    case AUTHORIZATION_NOT_VERIFIED:
        return "AUTHORIZATION_NOT_VERIFIED";
    case IO_FAILURE:
        return "IO_FAILURE";
    case NOT_AUTHORIZED:
        return "NOT_AUTHORIZED";
    case PARTIALLY_AUTHORIZED:
        return "PARTIALLY_AUTHORIZED";
    case FULLY_AUTHORIZED:
        return "FULLY_AUTHORIZED";
    default:
        return {};
    }
}

std::string RLSCacheUtil::GetExistenceStateName(int state) {
    switch (state) {
    case EXISTENCE_NOT_VERIFIED:
        return "NOT_VERIFIED  ";
    case EXISTS:
        return "EXISTS        ";
    case DOES_NOT_EXIST:
        return "DOES_NOT_EXIST";
    default:
        return {};
    }
}

RLSAuthorizationState merged_bi_state(int stored, int incoming) {
    if (incoming == IO_FAILURE) {
        return IO_FAILURE;
    }
    if (stored == AUTHORIZATION_NOT_VERIFIED) {
        // A first part that is partly authorized is stored as refused, so a two-way whole does not
        // start out as partial.
        return static_cast<RLSAuthorizationState>(incoming == PARTIALLY_AUTHORIZED ? NOT_AUTHORIZED
                                                                                   : incoming);
    }
    if (stored == FULLY_AUTHORIZED && (incoming == NOT_AUTHORIZED || incoming == PARTIALLY_AUTHORIZED)) {
        return NOT_AUTHORIZED;
    }
    // Reached when the stored verdict stands, as with a stored I/O failure, which no later part
    // can lift.
    return static_cast<RLSAuthorizationState>(stored);
}

RLSAuthorizationState merged_tri_state(int stored, int incoming) {
    if (incoming == IO_FAILURE) {
        return IO_FAILURE;
    }
    // Unlike the two-way merge, the first part's verdict is taken as it is, partial included.
    if (stored == AUTHORIZATION_NOT_VERIFIED) {
        return static_cast<RLSAuthorizationState>(incoming);
    }
    if ((stored == NOT_AUTHORIZED && (incoming == PARTIALLY_AUTHORIZED || incoming == FULLY_AUTHORIZED)) ||
        (stored == FULLY_AUTHORIZED && (incoming == NOT_AUTHORIZED || incoming == PARTIALLY_AUTHORIZED))) {
        // Refused and granted parts together make a partial verdict.
        return PARTIALLY_AUTHORIZED;
    }
    // A stored partial verdict matches none of the tests above, so only an I/O failure can still
    // change it.
    return static_cast<RLSAuthorizationState>(stored);
}

void RLSBiStateAuthCacheUtil::MergeAuthorization(int& stored, int incoming) {
    stored = merged_bi_state(stored, incoming);
}

void RLSTriStateAuthCacheUtil::MergeAuthorization(int& stored, int incoming) {
    stored = merged_tri_state(stored, incoming);
}
