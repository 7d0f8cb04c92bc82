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

// The same rules as plain functions, for walks that fold verdicts without a cache object: the
// verdict of a whole after a part's verdict comes in. Each cell reads two-way / three-way:
//
//     stored \ incoming     0      1      2      3      4
//     0 not verified       0/0    1/1    2/2    2/3    4/4
//     1 I/O failure        1/1    1/1    1/1    1/1    1/1
//     2 not authorized     2/2    1/1    2/2    2/3    2/3
//     3 partly authorized  3/3    1/1    3/3    3/3    3/3
//     4 fully authorized   4/4    1/1    2/3    2/3    4/4
//
// A statement whose rows come in as 4, 2, 4 folds two-way 0 -> 4 -> 2 -> 2 (one refused row refuses
// it) and three-way 0 -> 4 -> 3 -> 3 (partly authorized). A 0 coming in never changes a verdict, and
// the two-way merge never answers 3 of its own (a 3 stored before stays).
[[nodiscard]] RLSAuthorizationState merged_bi_state(int stored, int incoming);
[[nodiscard]] RLSAuthorizationState merged_tri_state(int stored, int incoming);
