/*
 * Chooses how a prefix group is expanded, from its selection criteria and consolidation option,
 * and answers the group's record-security verdict. For separate statements by prefix, one level is
 * walked and a candidate statement is built for each prefix met. Consolidated, partner and custom
 * groups are passed to their own functions, which receive the same statement list. The verdict
 * starts as AUTHORIZATION_NOT_VERIFIED and stays so when nothing is expanded.
 */
#include "gl/prefix_group_expansion.h"

#include "gl/account_keys.h"
#include "gl/custom_prefix_group.h"
#include "gl/partner_statements.h"
#include "gl/prefix_walk.h"
#include "model/prefix_grp.h"
#include "platform/core/app_context.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"

namespace {

// Tells the user that the group will not be processed; nothing in a background run.
void report_prefix_group_not_understood(const PrefixGrp& group) {
    // Without an application object the box is still shown; only a known background run suppresses
    // it.
    kvApplication* app = KVGetApp();
    if (app != nullptr && app->InBackground()) {
        return;
    }
    // The name is an argument of the format only, never part of it.
    AfxMessageBox(
        platform::format("Prefix group \"%s\" not understood.  The prefix group will not be processed.",
                         group.GetPrefixGrpName().c_str()),
        MB_ICONINFORMATION);
}

// A statement for each prefix of `level` (1 A, 2 A+B, 3 A+B+C) that has prefixes under it (or is a
// full prefix itself).
RLSAuthorizationState statement_per_prefix(int level, StmtPrefixInfoList* statements, const std::string& name,
                                           const std::string& description, GlmDataFile* file) {
    RlsWalk rls;
    RLSAuthorizationState result = AUTHORIZATION_NOT_VERIFIED;
    const int n = number_of_prefixes();
    const WalkEnd end = walk_prefixes(level, PrefixParent(), file, [&](const WalkedPrefix& p) {
        // The verdict is recorded here only when the walked level is the GL's last one, where the
        // prefix is a full prefix. In a GL of three levels, a walk of level 1 records nothing at
        // this point.
        if (n == level) {
            rls.Record(p.a, p.b, p.c, p.verdict);
        }
        auto statement = new_stmt_prefix_info(name, description);
        RLSAuthorizationState verdict = p.verdict;
        if (level == 1) {
            verdict = collect_prefixes_under_a(statement->rows, p.a, file, 0, 0, p.status);
        } else if (level == 2) {
            verdict = collect_prefixes_under_ab(statement->rows, p.a, p.b, file, 0, 0, p.status);
        } else {
            add_prefix_row(statement->rows, p.a, p.b, p.c, 0, 0, verdict);
        }
        // A prefix without rows gives no statement and leaves the group's verdict alone. For the
        // others the verdict is folded in even when no list was given, and the statement is then
        // discarded.
        if (!statement->rows.empty()) {
            rls.Flag(*statement, verdict);
            merge_tri_state_authorization(result, verdict);
            if (statements != nullptr) {
                statements->push_back(std::move(statement));
            }
        }
        return WalkStep::Next;
    });
    // Statements appended before the failed read stay in the list.
    if (end.ReadFailed()) {
        rls.IOFailure(result);
    }
    return result;
}

} // namespace

RLSAuthorizationState evaluate_prefix_group(const PrefixGrp& group, StmtPrefixInfoList* statements,
                                            GlmDataFile* file, bool* not_understood) {
    const std::string& name = group.GetPrefixGrpName();
    const std::string& description = group.GetPrefixGrpDesc();
    const bool consolidated = group.GetConsolidationOpt() == PrefixGrp::ConsolidateStatements;
    bool refused = false;
    RLSAuthorizationState verdict = AUTHORIZATION_NOT_VERIFIED;
    const short criteria = group.GetSelectionCriteria();
    switch (criteria) {
    case PrefixGrp::SingleConsolidated:
        // Without consolidation, a number of levels outside 1 to 3 gives no statements and no
        // verdict.
        if (consolidated) {
            verdict = consolidate_all_prefixes(statements, name, description, file, 0, 0);
        } else if (const int n = number_of_prefixes(); n >= 1 && n <= 3) {
            // A statement for each full prefix.
            verdict = statement_per_prefix(n, statements, name, description, file);
        }
        break;
    case PrefixGrp::SeparateForEachA:
    case PrefixGrp::SeparateForEachB:
    case PrefixGrp::SeparateForEachC:
    case PrefixGrp::SeparateForEachPartner:
        // Consolidating contradicts a separate statement for each prefix or partner, so the group
        // is refused without statements and its verdict stays AUTHORIZATION_NOT_VERIFIED.
        // `refused` lets the caller tell this from a group that merely yielded nothing.
        if (consolidated) {
            report_prefix_group_not_understood(group);
            refused = true;
        } else if (criteria != PrefixGrp::SeparateForEachPartner) {
            // Criteria 1, 2 and 3 name the prefix level walked, whatever the GL's number of levels.
            verdict = statement_per_prefix(criteria, statements, name, description, file);
        } else {
            verdict = statement_per_partner(statements, name, description, file);
        }
        break;
    case PrefixGrp::SinglePartner:
        verdict = single_partner_statement(statements, name, description, file, group.GetSinglePartner());
        break;
    // Criteria without a case above are all handled as custom groups.
    default:
        verdict = evaluate_custom_prefix_group(group, statements, file);
        break;
    }
    if (not_understood != nullptr) {
        *not_understood = refused;
    }
    return verdict;
}
