#pragma once

#include <string>

// Record-security verdicts of a print run.
enum RLSAuthorizationState : int {
    AUTHORIZATION_NOT_VERIFIED = 0,
    IO_FAILURE = 1,
    NOT_AUTHORIZED = 2,
    PARTIALLY_AUTHORIZED = 3,
    FULLY_AUTHORIZED = 4,
};

enum RLSExistenceState : int {
    EXISTENCE_NOT_VERIFIED = 0,
    EXISTS = 1,
    DOES_NOT_EXIST = 2,
};

// Base of every record-security cache object: the state names, the merge of a part's verdict into
// a whole, and the fast-fail rule that ends a check early.
class RLSCacheUtil {
public:
    RLSCacheUtil() = default;
    virtual ~RLSCacheUtil() = default;

    // A state of 1 sets the run's fast-fail flag. True when that flag is set, or when the run makes
    // no detailed error page and the state is a refusal (2 or 3).
    virtual bool ShouldFastFail(int state);
    virtual void MergeAuthorization(int& stored, int incoming) = 0;
    virtual std::string GetAuthorizationStateName(int state);
    // Each name is 14 characters; any other value gives the empty text.
    virtual std::string GetExistenceStateName(int state);
};

// All or nothing: one refused part refuses the whole; an I/O failure always wins.
class RLSBiStateAuthCacheUtil : public RLSCacheUtil {
public:
    void MergeAuthorization(int& stored, int incoming) override;
};

// Tells partial authorisation apart: refused and authorised parts make a partly authorised whole.
class RLSTriStateAuthCacheUtil : public RLSCacheUtil {
public:
    void MergeAuthorization(int& stored, int incoming) override;
};

// The same rules as plain functions, for walks that fold verdicts without a cache object.
void merge_bi_state(int& stored, int incoming);
void merge_tri_state(int& stored, int incoming);
