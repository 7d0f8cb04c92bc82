/*
 * Expands a custom prefix group into statements made of prefix and partner rows, and returns the
 * combined record-security verdict. evaluate_custom_prefix_group takes the group's rows in turn;
 * custom_row_for_a, custom_row_for_ab and custom_row_partner_rows then settle one level at a time,
 * using the row's own value or walking the prefixes in the GL. Rows that want a statement per
 * partner while B or C is consolidated go through partner_statements_for_row, which gathers rows
 * by partner number in a map. The steps share a RowContext, whose fiscal entity is reopened as
 * they go.
 */
#include "gl/custom_prefix_group.h"

#include "gl/account_keys.h"
#include "gl/glm_data_file.h"
#include "gl/partner_statements.h"
#include "gl/prefix_cursor.h"
#include "gl/prefix_walk.h"
#include "gl/rls_cache_manager.h"
#include "gl/rls_cache_util.h"
#include "gl/rls_prefix_cache.h"
#include "model/prefix_grp.h"
#include "platform/core/text.h"
#include "platform/ledgcore_api.h"

namespace {

// A missing entity, a missing file and a failed Open all come out as false, so callers treat them
// alike and add no partner rows.
bool open_entity(glpoIFiscalEntity* entity, GlmDataFile* file, const std::string& key) {
    return entity != nullptr && file != nullptr &&
           entity->Open(static_cast<unsigned short>(file->GetFileNumber()), key, 0);
}

// What every step of one row's expansion shares.
struct RowContext {
    // Several members are references, so a context must not outlive the group row and strings it
    // was made from; evaluate_custom_prefix_group makes a new one for each row.
    const PrefixIOItem& row;
    StmtPrefixInfoList* statements;
    bool consolidated;
    const std::string& name;
    const std::string& description;
    GlmDataFile* file;
    glpoIFiscalEntity* entity; // the group's; may be null
    const RlsWalk& rls;

    // A new statement, flagged by the verdict, appended at once; its rows.
    PrefixRowList* Append(int verdict) const {
        auto statement = new_stmt_prefix_info(name, description);
        rls.Flag(*statement, verdict);
        // Taken before the move below, which hands over ownership but leaves the statement object
        // where it is, so the pointer stays good as the list grows.
        PrefixRowList* rows = &statement->rows;
        if (statements != nullptr) {
            statements->push_back(std::move(statement));
            return rows;
        }
        // Without a list the new statement is freed on return, so its rows must not be handed out.
        return nullptr;
    }
    // Appends a statement made earlier when it received rows, else frees it.
    void Keep(std::unique_ptr<one_stmt_prefix_info> statement, int verdict) const {
        if (statement && !statement->rows.empty() && statements != nullptr) {
            // The verdict is known only after the rows have been gathered, so the flag is set here
            // and not when the statement is made.
            rls.Flag(*statement, verdict);
            statements->push_back(std::move(statement));
        }
    }
    RLSAuthorizationState Verdict(const std::string& a, const std::string& b, const std::string& c) const {
        return row_prefix_verdict(a, b, c, file, rls.prefixes, rls.applies);
    }
};

// Where the prefixes of a walked row go: a statement each, the caller's rows, or a statement made
// here when the caller has none.
struct RowTarget {
    PrefixRowList* rows = nullptr;
    bool one_each = false;
    // When this is set, rows points into it, so the target must live until the walk is over and
    // Keep has taken the statement.
    std::unique_ptr<one_stmt_prefix_info> made_here;
};

RowTarget walked_row_target(const RowContext& ctx, short opt, PrefixRowList* rows) {
    RowTarget target;
    target.rows = rows;
    // A consolidated group has one statement for everything, so the caller's rows stand whatever
    // the option says.
    if (!ctx.consolidated) {
        if (opt == PrefixIOItem::OneStatementEach) {
            target.one_each = true;
        } else if (rows == nullptr) {
            // The walked prefixes are to share one statement and none came from above, so one is
            // made here; Keep appends it only if rows arrive.
            target.made_here = new_stmt_prefix_info(ctx.name, ctx.description);
            target.rows = &target.made_here->rows;
        }
    }
    return target;
}

// Records where a walk under record security ended: the first prefix past the row, the end of the
// file, or a failed read, which fails the row (here 11 is a failure too).
void end_row_walk(RlsWalk& walk, const WalkEnd& end, RLSAuthorizationState& result) {
    if (prefix_fetched(end.status())) {
        // A prefix still under the parent was already recorded by the walk's own step, so only one
        // past it is left to add.
        if (end.past_parent) {
            walk.Record(end.last.a, end.last.b, end.last.c, end.last.verdict);
        }
    } else if (end.status() == kvioStatus::AT_END) {
        walk.LinkEndOfFile();
    } else {
        // A failed read replaces the verdict merged so far, even a good one.
        result = IO_FAILURE;
        rls_should_fast_fail(IO_FAILURE);
    }
}

// Records where a walk for partner statements ended, unless at the end of the file: the first
// prefix past the row, or the cursor's key after a failed read.
void record_partner_walk_end(RlsWalk& walk, const WalkEnd& end) {
    if (end.status() != kvioStatus::AT_END) {
        walk.Record(end.last.a, end.last.b, end.last.c, end.last.verdict);
    }
}

// Puts the partners of one prefix combination into a single row: the first with a number creates
// it, and the rest are added to it. Partners 0, 12 and 15, for example, give a row made for 12
// with 15 added. The verdict is returned only if a row was made; otherwise the result is
// AUTHORIZATION_NOT_VERIFIED.
RLSAuthorizationState consolidated_partner_row(const RowContext& ctx, PrefixRowList* rows,
                                               const std::string& a, const std::string& b,
                                               const std::string& c, bool one_each,
                                               RLSAuthorizationState verdict) {
    PartnerEntityPtr entity = make_partner_entity();
    if (!open_entity(entity.get(), ctx.file, build_acct_key(a, b, c, "", ""))) {
        return AUTHORIZATION_NOT_VERIFIED;
    }
    std::unique_ptr<one_stmt_prefix_info> made_here;
    // one_each is set only in groups that are not consolidated, so the rows replaced here are not
    // those of the group's whole statement.
    if (one_each) {
        made_here = new_stmt_prefix_info(ctx.name, ctx.description);
        rows = &made_here->rows;
    }
    RLSAuthorizationState result = AUTHORIZATION_NOT_VERIFIED;
    PrefixPartner* row = nullptr;
    const unsigned short n = entity->GetPartnerCount();
    // With 65535 partners the increment wraps i to 0 and i <= n would stay true; the test on i
    // ends the loop.
    for (unsigned short i = 1; i <= n && i != 0; ++i) {
        long partner = 0;
        double share = 0;
        if (!partner_share_at(*entity, i, partner, share) || partner == 0) {
            continue;
        }
        if (row == nullptr) {
            // The statement is appended only once a partner has turned up, so a prefix without
            // partners leaves no empty statement behind.
            if (!ctx.consolidated && rows == nullptr) {
                rows = ctx.Append(verdict);
            }
            // Rows are still null when there is no statement list, and then later partners could
            // not be stored either.
            if (rows == nullptr) {
                break;
            }
            add_prefix_row(*rows, a, b, c, partner, share, verdict);
            row = rows->back().get();
            result = verdict;
        } else {
            row->AddPartner(partner, share);
        }
    }
    ctx.Keep(std::move(made_here), verdict);
    return result;
}

// Appends a one-row statement for each partner with a number, without using rows from the caller.
// The verdict is returned only if at least one row was stored.
RLSAuthorizationState statement_per_entity_partner(const RowContext& ctx, const std::string& a,
                                                   const std::string& b, const std::string& c,
                                                   RLSAuthorizationState verdict) {
    RLSAuthorizationState result = AUTHORIZATION_NOT_VERIFIED;
    if (!open_entity(ctx.entity, ctx.file, build_acct_key(a, b, c, "", ""))) {
        return result;
    }
    const unsigned short n = ctx.entity->GetPartnerCount();
    for (unsigned short i = 1; i <= n && i != 0; ++i) {
        long partner = 0;
        double share = 0;
        if (!partner_share_at(*ctx.entity, i, partner, share) || partner == 0) {
            continue;
        }
        if (PrefixRowList* rows = ctx.Append(verdict)) {
            add_prefix_row(*rows, a, b, c, partner, share, verdict);
            result = verdict;
        }
    }
    return result;
}

// The last step of a row's expansion: A, B and C are settled by now, an empty one standing for all
// its values, and only the partner option is left to apply.
RLSAuthorizationState custom_row_partner_rows(const RowContext& ctx, PrefixRowList* rows,
                                              const std::string& a, const std::string& b,
                                              const std::string& c, bool one_each,
                                              RLSAuthorizationState verdict) {
    switch (ctx.row.GetPartnerOpt()) {
    case PrefixIOItem::ConsolidateAll:
        return consolidated_partner_row(ctx, rows, a, b, c, one_each, verdict);
    case PrefixIOItem::OneStatementEach:
        return statement_per_entity_partner(ctx, a, b, c, verdict);
    case PrefixIOItem::OneValue: {
        const long partner = ctx.row.GetPartnerNumber();
        const double share = prefix_partner_share(partner, a, b, c, ctx.file);
        // A zero share is tested before Append, so a prefix the partner has no part in produces
        // neither a row nor an empty statement.
        if (share == 0) {
            return AUTHORIZATION_NOT_VERIFIED;
        }
        if (!ctx.consolidated && rows == nullptr) {
            rows = ctx.Append(verdict);
        }
        if (rows != nullptr) {
            add_prefix_row(*rows, a, b, c, partner, share, verdict);
        }
        return verdict;
    }
    default:
        // A statement is started for each prefix when one_each is set, and also when no rows came
        // from above, as for a fixed A in a group that is not consolidated.
        if ((!ctx.consolidated && one_each) || rows == nullptr) {
            rows = ctx.Append(verdict);
        }
        if (rows != nullptr) {
            add_prefix_row(*rows, a, b, c, 0, 0, verdict);
        }
        return verdict;
    }
}

RLSAuthorizationState custom_row_for_ab(const RowContext& ctx, PrefixRowList* rows, const std::string& a,
                                        const std::string& b, bool one_each, RLSAuthorizationState verdict) {
    const short copt = ctx.row.GetPrefixCOpt();
    // C is walked only on a key with three prefix levels; with fewer, both walking options end in
    // a row with an empty C.
    if ((copt != PrefixIOItem::ConsolidateAll && copt != PrefixIOItem::OneStatementEach) ||
        number_of_prefixes() != 3) {
        if (copt == PrefixIOItem::OneValue) {
            const std::string& c = ctx.row.GetPrefixC();
            // The verdict passed in was not read for this C, so a new one is asked for.
            return custom_row_partner_rows(ctx, rows, a, b, c, false, ctx.Verdict(a, b, c));
        }
        // A walk over B on a two-level key hands in the verdict it has just read; the lookup is
        // for callers that have none.
        if (verdict == AUTHORIZATION_NOT_VERIFIED) {
            verdict = ctx.Verdict(a, b, "");
        }
        return custom_row_partner_rows(ctx, rows, a, b, "", one_each, verdict);
    }
    RowTarget target = walked_row_target(ctx, copt, rows);
    RlsWalk walk;
    RLSAuthorizationState result = AUTHORIZATION_NOT_VERIFIED;
    const WalkEnd end = walk_prefixes(3, PrefixParent(a, b), ctx.file, [&](const WalkedPrefix& p) {
        walk.Record(a, b, p.c, p.verdict);
        const RLSAuthorizationState part =
            custom_row_partner_rows(ctx, target.rows, a, b, p.c, target.one_each, p.verdict);
        // Rows sharing a statement also share its verdict, so a bad one may end the walk early.
        // Separate statements carry their own flags, and the walk goes on to the next C.
        if (copt == PrefixIOItem::ConsolidateAll) {
            return merge_or_fast_fail(result, part);
        }
        merge_tri_state_authorization(result, part);
        return WalkStep::Next;
    });
    if (walk.applies) {
        end_row_walk(walk, end, result);
    }
    // Comes after end_row_walk, because a failed read found there changes the result that the
    // statement is flagged with.
    ctx.Keep(std::move(target.made_here), result);
    return result;
}

RLSAuthorizationState custom_row_for_a(const RowContext& ctx, PrefixRowList* rows, const std::string& a,
                                       RLSAuthorizationState verdict) {
    const short bopt = ctx.row.GetPrefixBOpt();
    const int n = number_of_prefixes();
    if ((bopt != PrefixIOItem::ConsolidateAll && bopt != PrefixIOItem::OneStatementEach) || n < 2) {
        if (bopt == PrefixIOItem::OneValue) {
            // The verdict at hand is for A, not for A+B, so it is not passed on;
            // AUTHORIZATION_NOT_VERIFIED makes the next step look up its own.
            return custom_row_for_ab(ctx, rows, a, ctx.row.GetPrefixB(), false, AUTHORIZATION_NOT_VERIFIED);
        }
        if (verdict == AUTHORIZATION_NOT_VERIFIED) {
            verdict = ctx.Verdict(a, "", "");
        }
        return custom_row_partner_rows(ctx, rows, a, "", "", false, verdict);
    }
    RowTarget target = walked_row_target(ctx, bopt, rows);
    RlsWalk walk;
    RLSAuthorizationState result = AUTHORIZATION_NOT_VERIFIED;
    const WalkEnd end = walk_prefixes(2, PrefixParent(a), ctx.file, [&](const WalkedPrefix& p) {
        // A+B is a full prefix only on a two-level key. With three levels the walk over C does the
        // recording, and for the same reason B's verdict is passed down only when n is 2.
        if (n == 2) {
            walk.Record(a, p.b, "", p.verdict);
        }
        const RLSAuthorizationState part = custom_row_for_ab(ctx, target.rows, a, p.b, target.one_each,
                                                             n == 2 ? p.verdict : AUTHORIZATION_NOT_VERIFIED);
        if (bopt == PrefixIOItem::ConsolidateAll) {
            return merge_or_fast_fail(result, part);
        }
        merge_tri_state_authorization(result, part);
        // Separate statements go on to the next B whatever their verdicts, but a raised I/O
        // failure flag ends the walk.
        return walk.IOFailureFlagSet() ? WalkStep::Stop : WalkStep::Next;
    });
    if (n == 2 && walk.applies) {
        end_row_walk(walk, end, result);
    }
    ctx.Keep(std::move(target.made_here), result);
    return result;
}

// Adds this prefix combination to the statement of each of its partners. If partner 12 has a share
// under B 10 and B 20, two calls with the same map leave one statement for 12 with two rows.
void partner_rows_by_partner(glpoIFiscalEntity& entity, PartnerStatementMap& map, const RowContext& ctx,
                             const std::string& a, const std::string& b, const std::string& c,
                             RLSAuthorizationState verdict) {
    const unsigned short n = entity.GetPartnerCount();
    for (unsigned short i = 1; i <= n && i != 0; ++i) {
        long partner = 0;
        double share = 0;
        if (!partner_share_at(entity, i, partner, share)) {
            continue;
        }
        // A partner not met before gets an empty slot here, which is filled just below.
        auto& statement = map[static_cast<std::int32_t>(partner)];
        if (!statement) {
            statement = new_stmt_prefix_info(ctx.name, ctx.description);
        }
        add_prefix_row(statement->rows, a, b, c, partner, share, verdict);
        // Flagged for every row and not just at creation, because later prefixes of the same
        // statement can have other verdicts.
        ctx.rls.Flag(*statement, verdict);
    }
}

// Fills the caller's map and appends nothing, which leaves the caller to decide how many B values
// share a partner's statement.
void partner_statements_under_ab(const RowContext& ctx, const std::string& a, const std::string& b,
                                 PartnerStatementMap& map) {
    RlsWalk walk;
    const WalkEnd end = walk_prefixes(3, PrefixParent(a, b), ctx.file, [&](const WalkedPrefix& p) {
        walk.Record(a, b, p.c, p.verdict);
        if (open_entity(ctx.entity, ctx.file, build_acct_key(a, b, p.c, "", ""))) {
            partner_rows_by_partner(*ctx.entity, map, ctx, a, b, p.c, p.verdict);
        }
        return WalkStep::Next;
    });
    record_partner_walk_end(walk, end);
}

// The life of the map decides what a statement covers. With B consolidated, one map serves all of
// A; with B fixed, it serves that B; otherwise it is emptied after each B, so a partner found
// under two B values gets two statements.
RLSAuthorizationState partner_statements_for_row(const RowContext& ctx, const std::string& a) {
    PartnerStatementMap map;
    RLSAuthorizationState verdict = AUTHORIZATION_NOT_VERIFIED;
    const int n = number_of_prefixes();
    const short bopt = ctx.row.GetPrefixBOpt();
    if (bopt == PrefixIOItem::ConsolidateAll) {
        RlsWalk walk;
        // The walk goes straight to the full prefixes, so a single walk covers all B values, and
        // on three levels their C values too.
        const int level = n == 2 ? 2 : 3;
        const WalkEnd end = walk_prefixes(level, PrefixParent(a), ctx.file, [&](const WalkedPrefix& p) {
            std::string key;
            bool found = true;
            if (level == 2) {
                // On two levels the entity is opened by the first account found under A+B; a
                // prefix without one is recorded but adds no rows.
                first_account_key_under_ab(a, key, p.b, ctx.file, found);
            } else {
                key = build_acct_key(a, p.b, p.c, "", "");
            }
            walk.Record(a, p.b, p.c, p.verdict);
            if (found && open_entity(ctx.entity, ctx.file, key)) {
                partner_rows_by_partner(*ctx.entity, map, ctx, a, p.b, p.c, p.verdict);
            }
            return WalkStep::Next;
        });
        record_partner_walk_end(walk, end);
        // The verdict has to be read first, because append_partner_statements empties the map.
        verdict = partner_map_verdict(map);
        append_partner_statements(map, ctx.statements);
    } else if (bopt == PrefixIOItem::OneValue) {
        partner_statements_under_ab(ctx, a, ctx.row.GetPrefixB(), map);
        verdict = partner_map_verdict(map);
        append_partner_statements(map, ctx.statements);
    } else {
        const WalkEnd end = walk_prefixes(2, PrefixParent(a), ctx.file, [&](const WalkedPrefix& p) {
            partner_statements_under_ab(ctx, a, p.b, map);
            merge_tri_state_authorization(verdict, partner_map_verdict(map));
            append_partner_statements(map, ctx.statements);
            return WalkStep::Next;
        });
        if (end.ReadFailed()) {
            ctx.rls.IOFailure(verdict);
        }
    }
    return verdict;
}

// The end of a walk over every prefix A, on a GL with one prefix level under record security.
void judge_a_walk_end(RlsWalk& walk, const WalkEnd& end) {
    // With more than one level the walks further down record the full prefixes and judge their own
    // ends.
    if (!walk.applies || number_of_prefixes() != 1) {
        return;
    }
    if (end.ReadFailed()) {
        rls_should_fast_fail(IO_FAILURE);
    } else if (!prefix_fetched(end.status())) {
        walk.LinkEndOfFile();
    }
}

} // namespace

// Takes the verdict from the cache when it is known; otherwise one read in the GL decides it and
// the outcome is recorded for later calls. AUTHORIZATION_NOT_VERIFIED comes back when security
// does not apply or there is no prefix A to look up.
RLSAuthorizationState row_prefix_verdict(const std::string& a, const std::string& b, const std::string& c,
                                         GlmDataFile* file, RLSPrefixCacheManager* manager, bool applies) {
    if (!applies || manager == nullptr || file == nullptr) {
        return AUTHORIZATION_NOT_VERIFIED;
    }
    const int n = number_of_prefixes();
    if (n < 1 || n > 3 || a.empty()) {
        return AUTHORIZATION_NOT_VERIFIED;
    }
    if ((n >= 2 && b.empty()) || (n == 3 && c.empty())) {
        // The row stands for every full prefix under A (A+B): their verdicts, recorded as met.
        PrefixRowList scratch;
        const RLSAuthorizationState folded = (n >= 2 && b.empty())
                                                 ? collect_prefixes_under_a(scratch, a, file, 0, 0, 0)
                                                 : collect_prefixes_under_ab(scratch, a, b, file, 0, 0, 0);
        // A collection that comes back without a verdict counts as FULLY_AUTHORIZED, the same
        // answer as for a prefix that does not exist.
        return folded == AUTHORIZATION_NOT_VERIFIED ? FULLY_AUTHORIZED : folded;
    }
    RLSPrefixCacheObject* known = manager->GetCacheObject(a, n >= 2 ? b : "", n == 3 ? c : "");
    // A prefix can be in the cache without a verdict; it is then read like an unknown one.
    if (known != nullptr && known->m_authorization != AUTHORIZATION_NOT_VERIFIED) {
        return static_cast<RLSAuthorizationState>(known->m_authorization);
    }
    const std::string key = n == 3 ? build_abc_key(a, b, c) : n == 2 ? build_ab_key(a, b) : build_a_key(a);
    auto cursor = open_cursor(n, prefix_walk_key(key, n), file);
    const int status = cursor->FetchGE(false);
    RLSPrefixCacheObject* current = nullptr;
    RLSPrefixCacheObject* previous = nullptr;
    // Values for levels the key lacks are blanked, so that the comparison and the cache entry use
    // only real levels.
    const std::string rb = n >= 2 ? b : "";
    const std::string rc = n == 3 ? c : "";
    if (prefix_fetched(status)) {
        std::string fa, fb, fc;
        split_prefix_key(cursor->GetPrefix(), n, fa, fb, fc);
        // This verdict belongs to the prefix found at or after the key, which need not be the one
        // asked for.
        const RLSAuthorizationState v = authorization_from_status(status);
        if (platform::equalsNoCase(fa, a) && platform::equalsNoCase(fb, rb) &&
            platform::equalsNoCase(fc, rc)) {
            record_prefix_verdict(manager, applies, a, rb, rc, v, EXISTS, &current, &previous);
            return v;
        }
        // The fetch went past the key, which proves a gap. Asked for 20 with only 10 and 30 in the
        // GL, it returns 30: 20 is recorded as not existing, then 30 with its own verdict, in key
        // order.
        record_prefix_verdict(manager, applies, a, rb, rc, FULLY_AUTHORIZED, DOES_NOT_EXIST, &current,
                              &previous);
        record_prefix_verdict(manager, applies, fa, fb, fc, v, EXISTS, &current, &previous);
        return FULLY_AUTHORIZED;
    }
    if (status == kvioStatus::AT_END) {
        record_prefix_verdict(manager, applies, a, rb, rc, FULLY_AUTHORIZED, DOES_NOT_EXIST, &current,
                              &previous);
        if (current != nullptr) {
            current->SetNext(manager->GetEndOfFileObject());
        }
        return FULLY_AUTHORIZED;
    }
    // Other statuses are turned into a verdict but not recorded, so the next call for this prefix
    // reads again.
    return authorization_from_status(status);
}

void append_partner_statements(PartnerStatementMap& map, StmtPrefixInfoList* statements) {
    for (auto& [partner, statement] : map) {
        if (statements != nullptr && statement) {
            statements->push_back(std::move(statement));
        }
    }
    // Drops the emptied entries, and the statements themselves when there is no list, so that
    // callers can fill the map again.
    map.clear();
}

// Merges the flags of the gathered statements; an empty map gives AUTHORIZATION_NOT_VERIFIED.
RLSAuthorizationState partner_map_verdict(const PartnerStatementMap& map) {
    RLSAuthorizationState verdict = AUTHORIZATION_NOT_VERIFIED;
    for (const auto& [partner, statement] : map) {
        if (statement) {
            merge_tri_state_authorization(verdict,
                                          statement->fully_authorised ? FULLY_AUTHORIZED : NOT_AUTHORIZED);
        }
    }
    return verdict;
}

// A consolidated group collects its rows in one statement, appended after the loop; otherwise
// statements are appended while the rows are expanded.
RLSAuthorizationState evaluate_custom_prefix_group(const PrefixGrp& group, StmtPrefixInfoList* statements,
                                                   GlmDataFile* file) {
    const RlsWalk rls;
    const bool one_level = number_of_prefixes() == 1;
    const bool consolidated = group.GetConsolidationOpt() == PrefixGrp::ConsolidateStatements;
    const std::string& name = group.GetPrefixGrpName();
    const std::string& description = group.GetPrefixGrpDesc();
    std::unique_ptr<one_stmt_prefix_info> whole;
    PrefixRowList* current = nullptr;
    if (consolidated) {
        whole = new_stmt_prefix_info(name, description);
        current = &whole->rows;
    }
    PartnerEntityPtr entity = make_partner_entity();
    RLSAuthorizationState verdict = AUTHORIZATION_NOT_VERIFIED;
    for (const PrefixIOItem& row : group.m_prefixes) {
        const RowContext ctx{row, statements, consolidated, name, description, file, entity.get(), rls};
        RLSAuthorizationState row_verdict = AUTHORIZATION_NOT_VERIFIED;
        const short aopt = row.GetPrefixAOpt();
        // Only a consolidated B or C requires a partner's rows to be gathered across prefixes.
        // Other rows with a statement per partner take the ordinary path and end in
        // statement_per_entity_partner.
        if (!consolidated && row.GetPartnerOpt() == PrefixIOItem::OneStatementEach &&
            (row.GetPrefixBOpt() == PrefixIOItem::ConsolidateAll ||
             row.GetPrefixCOpt() == PrefixIOItem::ConsolidateAll)) {
            if (entity) {
                row_verdict = partner_statements_for_row(ctx, row.GetPrefixA());
            }
        } else if (aopt == PrefixIOItem::ConsolidateAll || aopt == PrefixIOItem::OneStatementEach) {
            PrefixRowList* rows = current;
            one_stmt_prefix_info* own = nullptr;
            if (aopt == PrefixIOItem::ConsolidateAll && !consolidated) {
                // The statement is appended before the walk so that every A can add to it. Its
                // FULLY_AUTHORIZED flag is provisional; own remembers the statement, since others
                // may follow it in the list, and it is flagged with the merged verdict afterwards.
                rows = ctx.Append(FULLY_AUTHORIZED);
                own = statements != nullptr && rows != nullptr ? statements->back().get() : nullptr;
            }
            RlsWalk walk;
            const WalkEnd end = walk_prefixes(1, PrefixParent(), file, [&](const WalkedPrefix& p) {
                if (one_level) {
                    walk.Record(p.a, "", "", p.verdict);
                }
                const RLSAuthorizationState part = custom_row_for_a(ctx, rows, p.a, p.verdict);
                if (aopt == PrefixIOItem::ConsolidateAll) {
                    return merge_or_fast_fail(row_verdict, part);
                }
                merge_tri_state_authorization(row_verdict, part);
                return WalkStep::Next;
            });
            judge_a_walk_end(walk, end);
            if (own != nullptr) {
                rls.Flag(*own, row_verdict);
            }
        } else if (aopt == PrefixIOItem::OneValue) {
            row_verdict = custom_row_for_a(ctx, current, row.GetPrefixA(), AUTHORIZATION_NOT_VERIFIED);
        }
        if (consolidated) {
            merge_bi_state_authorization(verdict, row_verdict);
            // All rows share one statement here, so a verdict that already fails it makes the
            // remaining rows pointless.
            if (rls.applies && rls_should_fast_fail(verdict)) {
                break;
            }
        } else {
            merge_tri_state_authorization(verdict, row_verdict);
            // Separate statements are judged on their own, so only an I/O failure stops the loop.
            if (rls.IOFailureFlagSet()) {
                break;
            }
        }
    }
    entity.reset();
    // A consolidated group that produced no rows adds no statement.
    if (whole && !whole->rows.empty()) {
        rls.Flag(*whole, verdict);
        if (statements != nullptr) {
            statements->push_back(std::move(whole));
        }
    }
    return verdict;
}
