/*
 * Expands one level of the prefix file, or the part of it under a parent, into statement rows and
 * a single verdict. The two collecting functions and the consolidation run walk_prefixes with a
 * visit that records the verdict in the prefix cache, adds a row and then merges, so a prefix that
 * stops the walk already has its row. RlsWalk carries the chain of recorded prefixes for one walk,
 * while the fast-fail flag sits in the cache manager and is shared by the walks of a run. A caller
 * looks at how the walk ended before it trusts the merged verdict.
 */
#include "gl/prefix_walk.h"

#include "gl/account_keys.h"
#include "gl/glm_data_file.h"
#include "gl/prefix_cursor.h"
#include "gl/rls_cache_manager.h"
#include "gl/rls_prefix_cache.h"
#include "platform/core/account_key.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_status.h"

namespace {

// A status without a name that ends a walk like the end of the file; our GL module never answers it.
constexpr int kUnnamedWalkEnd = 11;

// Neither the end of the prefixes nor a prefix met: the read failed.
bool walk_read_failed(int status) {
    return !(prefix_fetched(status) || status == kUnnamedWalkEnd || status == kvioStatus::AT_END);
}

// The key of the parent padded to the walked level: the walk starts just before its first child.
std::string parent_start_key(int level, const PrefixParent& parent) {
    // A parent of depth 1 leaves B empty, so the padded key orders before its first B, not at one
    // particular B.
    const std::string b = parent.depth >= 2 ? parent.b : std::string();
    switch (level) {
    case 1:
        return prefix_walk_key(build_a_key(parent.a), 1);
    case 2:
        return prefix_walk_key(build_ab_key(parent.a, b), 2);
    default:
        return prefix_walk_key(build_abc_key(parent.a, b, ""), 3);
    }
}

// Compares only the parts the parent fixes. With depth 0 neither test applies, so a walk of the
// whole level never ends here.
bool beyond_parent(const PrefixParent& parent, const WalkedPrefix& prefix) {
    if (parent.depth >= 1 && !platform::equalsNoCase(prefix.a, parent.a)) {
        return true;
    }
    return parent.depth >= 2 && !platform::equalsNoCase(prefix.b, parent.b);
}

// Rows of every prefix of the deepest level under a parent of depth 1 (A) or 2 (A+B).
RLSAuthorizationState collect_under(PrefixRowList& rows, const PrefixParent& parent, GlmDataFile* file,
                                    long partner, double share) {
    RlsWalk rls;
    RLSAuthorizationState result = AUTHORIZATION_NOT_VERIFIED;
    const WalkEnd end = walk_prefixes(number_of_prefixes(), parent, file, [&](const WalkedPrefix& p) {
        // Under A alone the B part differs from row to row and comes from the file; under A+B the
        // caller's own text is kept.
        const std::string& row_b = parent.depth == 2 ? parent.b : p.b;
        rls.Record(parent.a, row_b, p.c, p.verdict);
        add_prefix_row(rows, parent.a, row_b, p.c, partner, share, p.verdict);
        return merge_or_fast_fail(result, p.verdict);
    });
    // The prefix that stopped the walk was recorded and merged by the visit, so nothing is left to
    // chain.
    if (end.stopped) {
        return result;
    }
    // The chain then shows that nothing lies between the two. Under A 10, with 10-01, 10-02 and
    // 20-01 in the file, the first two become rows; 20-01 gets no row and its verdict stays out of
    // the result, but 10-02 is linked to it.
    if (end.past_parent) {
        // The first prefix beyond the parent, chained after the last one under it.
        rls.Record(end.last.a, end.last.b, end.last.c, end.last.verdict);
    } else if (end.ReadFailed()) {
        // Replaces whatever was merged so far, because the rows may be incomplete.
        rls.IOFailure(result);
    }
    return result;
}

// The row of a parent that is itself a full prefix (the GL has no level below it).
RLSAuthorizationState parent_row(PrefixRowList& rows, const std::string& a, const std::string& b,
                                 long partner, double share, int parent_status) {
    RlsWalk rls;
    RLSAuthorizationState result = AUTHORIZATION_NOT_VERIFIED;
    // No walk takes place here: the status of the caller's own fetch of the parent decides the
    // row's verdict.
    const RLSAuthorizationState verdict = authorization_from_status(parent_status);
    add_prefix_row(rows, a, b, "", partner, share, verdict);
    merge_bi_state_authorization(result, verdict);
    if (walk_read_failed(parent_status)) {
        rls.IOFailure(result);
    }
    return result;
}

} // namespace

std::unique_ptr<PrefixCursor> open_cursor(int level, const std::string& key, const GlmDataFile* file) {
    switch (level) {
    case 1:
        return std::make_unique<PrefixACursor>(kvAlpha(key), file);
    case 2:
        return std::make_unique<PrefixBCursor>(kvAlpha(key), file);
    default:
        return std::make_unique<PrefixCCursor>(kvAlpha(key), file);
    }
}

// A refused prefix counts as met, so a walk goes on past it and its row carries the refusal.
bool prefix_fetched(int status) {
    return status == kvioStatus::OK || status == kvioStatus::REFUSED;
}

void split_prefix_key(const std::string& key, int level, std::string& a, std::string& b, std::string& c) {
    // At level 1 the key is the A prefix itself and needs no cutting. The outputs are cleared
    // because callers may pass strings that already hold text.
    if (level <= 1) {
        a = key;
        b.clear();
        c.clear();
        return;
    }
    const int combo = level == 2 ? kPrefixComboAB : kPrefixComboABC;
    a = get_a_prefix(key, combo);
    b = get_b_prefix(key, combo);
    c = level == 3 ? get_c_prefix(key, combo) : std::string();
}

std::string prefix_walk_key(const std::string& key, int level) {
    const auto& widths = platform::xk_definition().width;
    std::size_t width = 0;
    // Widths are read from index 1, one for each level. If A is 2 wide and B is 3 wide, the key 10
    // at level 2 is padded to 5 characters; at level 1 it stays as it is.
    for (int i = 1; i <= level && i <= 3; ++i) {
        width += static_cast<std::size_t>(widths[static_cast<std::size_t>(i)]);
    }
    std::string padded = key;
    // A key already at or over the width is left whole, never cut.
    if (padded.size() < width) {
        padded.resize(width, ' ');
    }
    return padded;
}

RLSAuthorizationState authorization_from_status(int status) {
    if (status == kvioStatus::OK || status == kvioStatus::NOT_FOUND) {
        return FULLY_AUTHORIZED;
    }
    if (status == kvioStatus::REFUSED) {
        return NOT_AUTHORIZED;
    }
    // The end of the file also lands here, so the verdict in WalkEnd::last reads as a failure
    // after a normal end. Ask ReadFailed() instead of testing that verdict.
    return IO_FAILURE;
}

bool rls_should_fast_fail(int state) {
    RLSCacheManager* manager = GetCacheManager();
    if (manager == nullptr || !manager->GetRLSPreprocessingNecessary()) {
        return false;
    }
    if (state == IO_FAILURE) {
        manager->SetIOFailureTemporaryFastFail(true);
    }
    // The flag outlives the call that set it: while it is set, even a state of 4 answers true and
    // later walks stop at their first prefix.
    if (manager->GetIOFailureTemporaryFastFail()) {
        return true;
    }
    // With extended processing a refusal does not end the walk, so the remaining prefixes are
    // judged too. Without it, a state of 2 is enough to stop.
    return !manager->GetDoExtendedProcessing() && (state == NOT_AUTHORIZED || state == PARTIALLY_AUTHORIZED);
}

void record_prefix_verdict(RLSPrefixCacheManager* manager, bool applies, const std::string& a,
                           const std::string& b, const std::string& c, int authorisation, int existence,
                           RLSPrefixCacheObject** current, RLSPrefixCacheObject** previous) {
    if (!applies || manager == nullptr) {
        return;
    }
    const int n = number_of_prefixes();
    if (n < 1 || n > 3) {
        return;
    }
    // An incomplete prefix returns before the chain is touched, so the next complete one still
    // links to the last one recorded.
    if (a.empty() || (n >= 2 && b.empty()) || (n == 3 && c.empty())) {
        return;
    }
    if (current == nullptr) {
        return;
    }
    // Must come before the lookup overwrites current. Recording 10 and then 20 leaves previous at
    // 10 and current at 20, and 10 is linked to 20 below.
    if (previous != nullptr) {
        *previous = *current;
    }
    *current = manager->GetCacheObject(a, n >= 2 ? b : std::string(), n == 3 ? c : std::string());
    // Current is now null, so the next prefix recorded starts a new chain and no link bridges the
    // gap.
    if (*current == nullptr) {
        return;
    }
    // The first verdict wins, and existence is written only together with it.
    if ((*current)->m_authorization == AUTHORIZATION_NOT_VERIFIED) {
        (*current)->m_authorization = authorisation;
        if (existence != EXISTENCE_NOT_VERIFIED) {
            (*current)->m_existence = existence;
        }
    }
    // The same prefix recorded twice in a row must not become its own successor.
    if (previous != nullptr && *previous != nullptr && *previous != *current) {
        (*previous)->SetNext(*current);
    }
}

RlsWalk::RlsWalk() {
    RLSCacheManager* manager = GetCacheManager();
    if (manager != nullptr && manager->GetRLSPreprocessingNecessary()) {
        applies = true;
        // May still be null while applies is true; recording then does nothing, but failures and
        // flags still take effect.
        prefixes = manager->getPrefixCM();
    }
}

void RlsWalk::Record(const std::string& a, const std::string& b, const std::string& c, int authorisation,
                     int existence) {
    record_prefix_verdict(prefixes, applies, a, b, c, authorisation, existence, &current, &previous);
}

void RlsWalk::IOFailure(RLSAuthorizationState& verdict) const {
    // Without record security the merged verdict stands and the caller gets the rows read so far.
    if (applies) {
        verdict = IO_FAILURE;
        GetCacheManager()->SetIOFailureTemporaryFastFail(true);
    }
}

void RlsWalk::Flag(one_stmt_prefix_info& statement, int verdict) const {
    // A verdict still unverified, as after a walk that met no prefix, clears the flag as well.
    if (applies && verdict != FULLY_AUTHORIZED) {
        statement.fully_authorised = false;
    }
}

bool RlsWalk::IOFailureFlagSet() const {
    return applies && GetCacheManager()->GetIOFailureTemporaryFastFail();
}

void RlsWalk::LinkEndOfFile() {
    if (applies && prefixes != nullptr && current != nullptr) {
        current->SetNext(prefixes->GetEndOfFileObject());
    }
}

bool WalkEnd::ReadFailed() const {
    return walk_read_failed(status());
}

WalkEnd walk_prefixes(int level, const PrefixParent& parent, GlmDataFile* file, const PrefixVisit& visit) {
    const bool whole_level = parent.depth == 0;
    auto cursor = open_cursor(level, whole_level ? std::string() : parent_start_key(level, parent), file);
    // A whole level starts from the first record; under a parent, the fetch takes the first key at
    // or after the padded one.
    int status = whole_level ? cursor->FetchFirst(false) : cursor->FetchGE(false);
    WalkEnd end;
    while (prefix_fetched(status)) {
        WalkedPrefix prefix;
        prefix.status = status;
        prefix.verdict = authorization_from_status(status);
        split_prefix_key(cursor->GetPrefix(), level, prefix.a, prefix.b, prefix.c);
        // Tested before the visit, so no visit sees a foreign prefix.
        if (beyond_parent(parent, prefix)) {
            end.past_parent = true;
            break;
        }
        if (visit(prefix) == WalkStep::Stop) {
            end.stopped = true;
            break;
        }
        status = cursor->FetchNext(false);
    }
    // After a break no further fetch was made, so this describes the prefix that ended the walk.
    end.last.status = status;
    end.last.verdict = authorization_from_status(status);
    split_prefix_key(cursor->GetPrefix(), level, end.last.a, end.last.b, end.last.c);
    return end;
}

WalkStep merge_or_fast_fail(RLSAuthorizationState& whole, RLSAuthorizationState part) {
    // Merging comes first so that the verdict which stops the walk is part of the result.
    merge_bi_state_authorization(whole, part);
    return rls_should_fast_fail(whole) ? WalkStep::Stop : WalkStep::Next;
}

RLSAuthorizationState consolidate_all_prefixes(StmtPrefixInfoList* statements, const std::string& name,
                                               const std::string& description, GlmDataFile* file,
                                               long partner, double share) {
    RlsWalk rls;
    auto statement = new_stmt_prefix_info(name, description);
    RLSAuthorizationState result = AUTHORIZATION_NOT_VERIFIED;
    const int n = number_of_prefixes();
    // With any other number of levels the statement is still added, without rows, and the state
    // stays unverified.
    if (n >= 1 && n <= 3) {
        const WalkEnd end = walk_prefixes(n, PrefixParent(), file, [&](const WalkedPrefix& p) {
            rls.Record(p.a, p.b, p.c, p.verdict);
            add_prefix_row(statement->rows, p.a, p.b, p.c, partner, share, p.verdict);
            return merge_or_fast_fail(result, p.verdict);
        });
        // A walk without a parent cannot pass beyond one, so only a failed read needs handling.
        if (end.ReadFailed()) {
            rls.IOFailure(result);
        }
    }
    rls.Flag(*statement, result);
    // The statement is added even when the walk stopped early or failed, with the rows gathered
    // until then. With a null list the walk still runs and fills the prefix cache.
    if (statements != nullptr) {
        statements->push_back(std::move(statement));
    }
    return result;
}

RLSAuthorizationState collect_prefixes_under_a(PrefixRowList& rows, const std::string& a, GlmDataFile* file,
                                               long partner, double share, int parent_status) {
    const int n = number_of_prefixes();
    if (n == 1) {
        // A is already a full prefix here, so there is nothing below it to walk.
        return parent_row(rows, a, "", partner, share, parent_status);
    }
    if (n != 2 && n != 3) {
        return AUTHORIZATION_NOT_VERIFIED;
    }
    return collect_under(rows, PrefixParent(a), file, partner, share);
}

RLSAuthorizationState collect_prefixes_under_ab(PrefixRowList& rows, const std::string& a,
                                                const std::string& b, GlmDataFile* file, long partner,
                                                double share, int parent_status) {
    const int n = number_of_prefixes();
    if (n == 2) {
        return parent_row(rows, a, b, partner, share, parent_status);
    }
    // With one level there is no B, so no rows are made and the state stays unverified.
    if (n != 3) {
        return AUTHORIZATION_NOT_VERIFIED;
    }
    return collect_under(rows, PrefixParent(a, b), file, partner, share);
}
