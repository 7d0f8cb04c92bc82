#pragma once

// The prefix walk the prefix-group expansion is built from, and what its walks share of record
// security. Internal to gl/: the expansion (prefix_group_expansion, custom_prefix_group,
// partner_statements), the fiscal dates of prefix_selection and the prefix cache; the engine's
// accumulator calculation takes only its walk key.
//
// A walk fetches the prefixes of one level in key order, from the start of the file or from just
// before the first child of a parent prefix, splits each key into its parts, stops at the first
// prefix beyond the parent, hands every prefix to a visit (which judges it, records its verdict,
// makes rows and merges the verdict into the whole) until the visit asks to stop (the fast-fail
// rule), and tells the caller how the walk ended: at the end of the prefixes, beyond the parent,
// stopped, or on a failed read.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "gl/rls_cache_util.h"
#include "gl/stmt_prefix_info.h"

class GlmDataFile;
class PrefixCursor;
class RLSPrefixCacheManager;
class RLSPrefixCacheObject;

// The cursor over prefix level `level` (1 A, 2 A+B, anything else A+B+C), opened on `key`.
std::unique_ptr<PrefixCursor> open_cursor(int level, const std::string& key, const GlmDataFile* file);

// A fetch that met a prefix: found (0), or withheld by record security (23).
bool prefix_fetched(int status);

// The parts of a fetched prefix key of the given level (1 A, 2 A+B, 3 A+B+C); levels the key lacks
// are empty.
void split_prefix_key(const std::string& key, int level, std::string& a, std::string& b, std::string& c);

// The key a walk under a parent starts from: the parent's key padded with blanks to the width of
// the level walked (1 A, 2 A+B, 3 A+B+C), so that it orders just before the parent's first child.
std::string prefix_walk_key(const std::string& key, int level);

// 4 for a found record (0) and for a missing one (13), 2 for one record security withholds (23),
// 1 for anything else.
RLSAuthorizationState authorization_from_status(int status);

// The all-or-nothing merge of a part's verdict into a whole, in place (see the table in
// gl/rls_cache_util.h); for a verdict held as the enum or, in a cache object's field, as an int.
template <typename State> void merge_bi_state_authorization(State& stored, int incoming) {
    static_assert(std::is_same_v<State, RLSAuthorizationState> || std::is_same_v<State, int>);
    stored = merged_bi_state(stored, incoming);
}
// The merge that tells partly authorised wholes apart, in place.
template <typename State> void merge_tri_state_authorization(State& stored, int incoming) {
    static_assert(std::is_same_v<State, RLSAuthorizationState> || std::is_same_v<State, int>);
    stored = merged_tri_state(stored, incoming);
}

// False while record security does not apply to the run. Otherwise a state of 1 sets the run's
// fast-fail flag; true when that flag is set, or when the run makes no detailed error page and the
// state is a refusal (2 or 3).
bool rls_should_fast_fail(int state);

// Records a prefix's verdict in the prefix cache, unless record security does not apply, the
// prefix is not complete for the GL's levels or `current` is not given. An object that already holds
// a verdict keeps it. With `previous` given, the object recorded before is linked to this one.
void record_prefix_verdict(RLSPrefixCacheManager* manager, bool applies, const std::string& a,
                           const std::string& b, const std::string& c, int authorisation, int existence,
                           RLSPrefixCacheObject** current, RLSPrefixCacheObject** previous);

// What a walk needs of record security: whether it applies to the run, the prefix cache and the
// walk's own chain of the prefixes it recorded.
struct RlsWalk {
    RlsWalk();
    // Records with this walk's chain.
    void Record(const std::string& a, const std::string& b, const std::string& c, int authorisation,
                int existence = 1);
    // Verdict 1 and the fast-fail flag, when record security applies.
    void IOFailure(RLSAuthorizationState& verdict) const;
    // Clears the statement's fully-authorised flag when record security applies and the verdict is
    // not 4.
    void Flag(one_stmt_prefix_info& statement, int verdict) const;
    // Whether the run's I/O-failure fast-fail flag is set (false without record security).
    bool IOFailureFlagSet() const;
    // Links the last prefix this walk recorded to the end of the file.
    void LinkEndOfFile();

    bool applies = false;
    RLSPrefixCacheManager* prefixes = nullptr;
    RLSPrefixCacheObject* current = nullptr;
    RLSPrefixCacheObject* previous = nullptr;
};

// Where a walk runs: every prefix of the level, or only those under prefix A (A+B). The match
// ignores case.
struct PrefixParent {
    PrefixParent() = default;
    explicit PrefixParent(std::string a) : depth(1), a(std::move(a)) {}
    PrefixParent(std::string a, std::string b) : depth(2), a(std::move(a)), b(std::move(b)) {}

    int depth = 0; // 0 the whole level, 1 under A, 2 under A+B
    std::string a;
    std::string b;
};

// One prefix a walk met: its fetch status (0 or 23), the verdict that status gives and its parts.
struct WalkedPrefix {
    int status = 0;
    RLSAuthorizationState verdict = AUTHORIZATION_NOT_VERIFIED;
    std::string a;
    std::string b;
    std::string c;
};

enum class WalkStep { Next, Stop };

// How a walk ended. `last` holds the status of the last fetch, its verdict and the cursor's key
// after it, split at the walk's level: the first prefix beyond the parent when `past_parent`.
struct WalkEnd {
    WalkedPrefix last;
    bool stopped = false;     // the visit asked to stop
    bool past_parent = false; // the last fetch met a prefix beyond the parent

    int status() const { return last.status; }
    // Neither the end of the prefixes (12, or 11) nor a prefix met: the read failed.
    bool ReadFailed() const;
};

using PrefixVisit = std::function<WalkStep(const WalkedPrefix&)>;

// Walks the prefixes of `level` under `parent`, handing each to `visit` until it asks to stop.
WalkEnd walk_prefixes(int level, const PrefixParent& parent, GlmDataFile* file, const PrefixVisit& visit);

// Merges a part's verdict into the whole all or nothing; Stop when the fast-fail rule ends the walk.
WalkStep merge_or_fast_fail(RLSAuthorizationState& whole, RLSAuthorizationState part);

// The walks the group kinds share; each answers its authorisation state.
// One statement holding every prefix of the deepest level, each row for the partner and share.
RLSAuthorizationState consolidate_all_prefixes(StmtPrefixInfoList* statements, const std::string& name,
                                               const std::string& description, GlmDataFile* file,
                                               long partner, double share);
// The rows of every full prefix under A (under A+B); the match ignores case and the rows carry the
// texts passed in. `parent_status` is the fetch status of the parent prefix, which stands for the
// row itself when the GL has no deeper level.
RLSAuthorizationState collect_prefixes_under_a(PrefixRowList& rows, const std::string& a, GlmDataFile* file,
                                               long partner, double share, int parent_status);
RLSAuthorizationState collect_prefixes_under_ab(PrefixRowList& rows, const std::string& a,
                                                const std::string& b, GlmDataFile* file, long partner,
                                                double share, int parent_status);
