/*
 * Finds the prefixes in which a partner holds a share and adds them, with that share, to
 * statements. statement_per_partner calls single_partner_statement for each partner it fetches;
 * that either applies one share to all prefixes or has single_partner_by_entity walk the A
 * prefixes and choose by entity level how deep to look. One entity object is passed down and
 * reopened on the way, so its answers belong to the key opened last. Security verdicts come back
 * as return values and are merged on the way up.
 */
#include "gl/partner_statements.h"

#include "gl/account_keys.h"
#include "gl/gl_partner_cursor.h"
#include "gl/glm_data_file.h"
#include "gl/plugin_object.h"
#include "gl/prefix_cursor.h"
#include "gl/prefix_walk.h"
#include "gl/rls_cache_util.h"
#include "platform/core/text.h"
#include "platform/ledgcore_api.h"

namespace {

// Shares are divided by this to give a fraction: a raw 25000000 becomes 0.25.
constexpr double kShareUnit = 100000000.0;

bool open_entity(glpoIFiscalEntity* entity, GlmDataFile* file, const std::string& key) {
    return entity != nullptr && file != nullptr &&
           entity->Open(static_cast<unsigned short>(file->GetFileNumber()), key, 0);
}

// The end of a walk over the prefixes under A at `level`, under record security: the prefix beyond
// A is recorded when the walk is over the GL's deepest level, end of file is normal, anything else
// (11 too) a failure.
void judge_partner_walk_end(RlsWalk& rls, const WalkEnd& end, RLSAuthorizationState& verdict, int level) {
    if (!rls.applies) {
        return;
    }
    if (prefix_fetched(end.status())) {
        // In a GL of 3 levels a walk at level 2 ends on an A/B pair, which is not a whole prefix,
        // so nothing is recorded for it.
        if (number_of_prefixes() == level) {
            rls.Record(end.last.a, end.last.b, end.last.c, end.last.verdict);
        }
    } else if (end.status() != kvioStatus::AT_END) {
        rls.IOFailure(verdict);
    }
}

} // namespace

PartnerEntityPtr make_partner_entity() {
    return PartnerEntityPtr(
        create_gl_object<glpoIFiscalEntity>(kGLFiscalEntity, glpoInterface::kFiscalEntity));
}

// False also for an entry whose share is 0, although `partner` and `share` are then filled in.
bool partner_share_at(glpoIFiscalEntity& entity, unsigned short index, long& partner, double& share) {
    std::string text; // not used
    double raw = 0;
    if (!entity.GetPartnerShare(index, partner, raw, text)) {
        return false;
    }
    share = raw / kShareUnit;
    return raw != 0;
}

double entity_partner_share(glpoIFiscalEntity& entity, long partner) {
    const unsigned short n = entity.GetPartnerCount();
    // Entries count from 1. The test for 0 ends the loop when n is 65535: ++i then wraps to 0,
    // which is still not above n, and the loop would never finish.
    for (unsigned short i = 1; i <= n && i != 0; ++i) {
        long number = 0;
        double share = 0;
        // The first entry with a share other than 0 decides; further entries of the same partner
        // are not added up.
        if (partner_share_at(entity, i, number, share) && number == partner) {
            return share;
        }
    }
    return 0;
}

// Answers 0 both when the entity cannot be opened and when the partner has no share in it, so a
// caller cannot tell the two apart.
double prefix_partner_share(long partner, const std::string& a, const std::string& b, const std::string& c,
                            GlmDataFile* file) {
    PartnerEntityPtr entity = make_partner_entity();
    if (!open_entity(entity.get(), file, build_acct_key(a, b, c, "", ""))) {
        return 0;
    }
    return entity_partner_share(*entity, partner);
}

// With one prefix level the key is built without reading the file. `found` is left untouched when
// the number of levels is not 1 to 3, so callers set it to false first.
void first_account_key_under_a(const std::string& a, std::string& key, GlmDataFile* file, bool& found) {
    key.clear();
    const int n = number_of_prefixes();
    if (n == 1) {
        key = build_acct_key(a, "", "", "", "");
        found = true;
    } else if (n == 2 || n == 3) {
        const std::string start = n == 2 ? build_ab_key(a, "") : build_abc_key(a, "", "");
        auto cursor = open_cursor(n, prefix_walk_key(start, n), file);
        const int status = cursor->FetchGE(false);
        std::string fa, fb, fc;
        split_prefix_key(cursor->GetPrefix(), n, fa, fb, fc);
        // FetchGE may land beyond A. Asked for "10" in a file that goes from "09" to "20", it
        // reads "20", and the comparison turns that down.
        found = prefix_fetched(status) && platform::equalsNoCase(fa, a);
        if (found) {
            key = build_acct_key(a, fb, fc, "", "");
        }
    }
}

// Works like first_account_key_under_a one level deeper: with 2 levels A and B are already the
// whole prefix, with 3 the first C has to be read. With 1 level `found` stays as the caller set
// it.
void first_account_key_under_ab(const std::string& a, std::string& key, const std::string& b,
                                GlmDataFile* file, bool& found) {
    key.clear();
    const int n = number_of_prefixes();
    if (n == 2) {
        key = build_acct_key(a, b, "", "", "");
        found = true;
    } else if (n == 3) {
        auto cursor = open_cursor(3, prefix_walk_key(build_abc_key(a, b, ""), 3), file);
        const int status = cursor->FetchGE(false);
        std::string fa, fb, fc;
        split_prefix_key(cursor->GetPrefix(), 3, fa, fb, fc);
        found = prefix_fetched(status) && platform::equalsNoCase(fa, a) && platform::equalsNoCase(fb, b);
        if (found) {
            key = build_acct_key(a, b, fc, "", "");
        }
    }
}

RLSAuthorizationState single_partner_statement(StmtPrefixInfoList* statements, const std::string& name,
                                               const std::string& description, GlmDataFile* file,
                                               long partner) {
    RLSAuthorizationState verdict = AUTHORIZATION_NOT_VERIFIED;
    PartnerEntityPtr entity = make_partner_entity();
    if (entity) {
        // An entity of level 1 has one list of partners for all prefixes, so a single share serves
        // the whole consolidation.
        if (open_entity(entity.get(), file, std::string()) && entity->GetLevel() == 1) {
            const double share = entity_partner_share(*entity, partner);
            if (share != 0) {
                verdict = consolidate_all_prefixes(statements, name, description, file, partner, share);
            }
        } else {
            // Also reached when the entity did not open with the empty key; the walk opens it anew
            // with a key for each A.
            verdict = single_partner_by_entity(entity.get(), statements, name, description, file, partner);
        }
    }
    // Without an entity or a share nothing has set a verdict. Under record security that must not
    // pass as undecided, so it becomes a refusal.
    if (verdict == AUTHORIZATION_NOT_VERIFIED && RlsWalk().applies) {
        verdict = NOT_AUTHORIZED;
    }
    return verdict;
}

RLSAuthorizationState single_partner_by_entity(glpoIFiscalEntity* entity, StmtPrefixInfoList* statements,
                                               const std::string& name, const std::string& description,
                                               GlmDataFile* file, long partner) {
    RlsWalk rls;
    auto statement = new_stmt_prefix_info(name, description);
    RLSAuthorizationState verdict = AUTHORIZATION_NOT_VERIFIED;
    const int n = number_of_prefixes();
    const WalkEnd end = walk_prefixes(1, PrefixParent(), file, [&](const WalkedPrefix& p) {
        // Only with one level is A a whole prefix that can be recorded here; the functions for
        // deeper entities record their own.
        if (n == 1) {
            rls.Record(p.a, "", "", p.verdict);
        }
        std::string key;
        bool found = false;
        first_account_key_under_a(p.a, key, file, found);
        if (!found || !open_entity(entity, file, key)) {
            return WalkStep::Next;
        }
        RLSAuthorizationState part = AUTHORIZATION_NOT_VERIFIED;
        // The level tells which prefix parts have their own shares: 2 is A, 3 is A/B, 4 is A/B/C.
        // Example for level 3: under A "10", raw shares of 60000000 for B "01" and 25000000 for
        // "02" give rows with 0.6 and 0.25. The level is read before the called functions reopen
        // the same entity.
        switch (entity->GetLevel()) {
        case 2: {
            const double share = entity_partner_share(*entity, partner);
            if (share != 0) {
                part = collect_prefixes_under_a(statement->rows, p.a, file, partner, share, p.status);
            }
            break;
        }
        case 3:
            part = partner_rows_by_ab_entity(file, partner, entity, p.a, statement->rows);
            break;
        case 4:
            part = partner_rows_by_abc_entity(file, partner, entity, p.a, statement->rows);
            break;
        default:
            break;
        }
        return merge_or_fast_fail(verdict, part);
    });
    // The flag has to be set before the push, since the move leaves `statement` empty.
    rls.Flag(*statement, verdict);
    if (statements != nullptr) {
        statements->push_back(std::move(statement));
    }
    if (end.ReadFailed()) {
        rls.IOFailure(verdict);
    }
    return verdict;
}

RLSAuthorizationState partner_rows_by_ab_entity(GlmDataFile* file, long partner, glpoIFiscalEntity* entity,
                                                const std::string& a, PrefixRowList& rows) {
    RlsWalk rls;
    RLSAuthorizationState verdict = AUTHORIZATION_NOT_VERIFIED;
    const int n = number_of_prefixes();
    const WalkEnd end = walk_prefixes(2, PrefixParent(a), file, [&](const WalkedPrefix& p) {
        std::string key;
        bool found = false;
        first_account_key_under_ab(a, key, p.b, file, found);
        // Recorded before the entity and the share are looked at, so a prefix in which the partner
        // holds nothing is recorded as well.
        if (n == 2) {
            rls.Record(a, p.b, "", p.verdict);
        }
        if (!found || !open_entity(entity, file, key)) {
            return WalkStep::Next;
        }
        const double share = entity_partner_share(*entity, partner);
        if (share == 0) {
            return WalkStep::Next;
        }
        return merge_or_fast_fail(verdict,
                                  collect_prefixes_under_ab(rows, a, p.b, file, partner, share, p.status));
    });
    // A walk stopped from inside the callback has not run to its end, so its last status is not
    // judged.
    if (!end.stopped) {
        judge_partner_walk_end(rls, end, verdict, 2);
    }
    return verdict;
}

RLSAuthorizationState partner_rows_by_abc_entity(GlmDataFile* file, long partner, glpoIFiscalEntity* entity,
                                                 const std::string& a, PrefixRowList& rows) {
    RlsWalk rls;
    RLSAuthorizationState verdict = AUTHORIZATION_NOT_VERIFIED;
    // Only A is fixed, so this one walk runs through the B and C parts together.
    const WalkEnd end = walk_prefixes(3, PrefixParent(a), file, [&](const WalkedPrefix& p) {
        rls.Record(a, p.b, p.c, p.verdict);
        if (!open_entity(entity, file, build_acct_key(a, p.b, p.c, "", ""))) {
            return WalkStep::Next;
        }
        const double share = entity_partner_share(*entity, partner);
        if (share == 0) {
            return WalkStep::Next;
        }
        // The row goes in before the verdict is merged, so a prefix that stops the walk is still
        // among the rows, with its own verdict.
        add_prefix_row(rows, a, p.b, p.c, partner, share, p.verdict);
        return merge_or_fast_fail(verdict, p.verdict);
    });
    if (!end.stopped) {
        judge_partner_walk_end(rls, end, verdict, 3);
    }
    return verdict;
}

RLSAuthorizationState statement_per_partner(StmtPrefixInfoList* statements, const std::string& name,
                                            const std::string& description, GlmDataFile* file) {
    RLSAuthorizationState result = AUTHORIZATION_NOT_VERIFIED;
    GLPartnerCursor cursor(kvNum<long>(0), file);
    int status = cursor.FetchGE(false);
    // Any status but OK ends the loop. If the first fetch already fails, the result stays
    // AUTHORIZATION_NOT_VERIFIED.
    while (status == kvioStatus::OK) {
        merge_tri_state_authorization(result, single_partner_statement(statements, name, description, file,
                                                                       cursor.GetPartnerNumber().Value()));
        status = cursor.FetchNext(false);
    }
    return result;
}
