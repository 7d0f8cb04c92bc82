#include "gl/prefix_group_expansion.h"

#include <memory>

#include "gl/account_keys.h"
#include "gl/custom_prefix_group.h"
#include "gl/glm_data_file.h"
#include "gl/partner_statements.h"
#include "gl/prefix_cursor.h"
#include "gl/rls_cache_manager.h"
#include "gl/rls_cache_util.h"
#include "gl/rls_prefix_cache.h"
#include "model/prefix_grp.h"
#include "platform/core/account_key.h"
#include "platform/core/app_context.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_status.h"

namespace {

bool taken(int status) {
    return status == kvioStatus::OK || status == kvioStatus::REFUSED;
}

// A normal end of the walks that stop by the fast-fail rule or on leaving their parent.
bool normal_sub_walk_end(int status) {
    return status == kvioStatus::OK || status == 11 || status == kvioStatus::AT_END ||
           status == kvioStatus::REFUSED;
}

bool normal_walk_end(int status) {
    return status == 11 || status == kvioStatus::AT_END;
}

std::unique_ptr<PrefixCursor> open_cursor(int level, const std::string& key, GlmDataFile* file) {
    switch (level) {
    case 1:
        return std::make_unique<PrefixACursor>(kvAlpha(key), file);
    case 2:
        return std::make_unique<PrefixBCursor>(kvAlpha(key), file);
    default:
        return std::make_unique<PrefixCCursor>(kvAlpha(key), file);
    }
}

} // namespace

void split_prefix_key(const std::string& key, int level, std::string& a, std::string& b, std::string& c) {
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
    for (int i = 1; i <= level && i <= 3; ++i) {
        width += static_cast<std::size_t>(widths[static_cast<std::size_t>(i)]);
    }
    std::string padded = key;
    if (padded.size() < width) {
        padded.resize(width, ' ');
    }
    return padded;
}

RlsWalk::RlsWalk() {
    RLSCacheManager* manager = GetCacheManager();
    if (manager != nullptr && manager->GetRLSPreprocessingNecessary()) {
        applies = true;
        prefixes = manager->getPrefixCM();
    }
}

void RlsWalk::Record(const std::string& a, const std::string& b, const std::string& c, int authorisation,
                     int existence) {
    record_prefix_verdict(prefixes, applies, a, b, c, authorisation, existence, &current, &previous);
}

void RlsWalk::IOFailure(int& verdict) const {
    if (applies) {
        verdict = IO_FAILURE;
        GetCacheManager()->SetIOFailureTemporaryFastFail(true);
    }
}

void RlsWalk::Flag(one_stmt_prefix_info& statement, int verdict) const {
    if (applies && verdict != FULLY_AUTHORIZED) {
        statement.fully_authorised = false;
    }
}

bool RlsWalk::IOFailureFlagSet() const {
    return applies && GetCacheManager()->GetIOFailureTemporaryFastFail();
}

int authorization_from_status(int status) {
    if (status == kvioStatus::OK || status == kvioStatus::NOT_FOUND) {
        return FULLY_AUTHORIZED;
    }
    if (status == kvioStatus::REFUSED) {
        return NOT_AUTHORIZED;
    }
    return IO_FAILURE;
}

void merge_bi_state_authorization(int& stored, int incoming) {
    merge_bi_state(stored, incoming);
}

void merge_tri_state_authorization(int& stored, int incoming) {
    merge_tri_state(stored, incoming);
}

bool rls_should_fast_fail(int state) {
    RLSCacheManager* manager = GetCacheManager();
    if (manager == nullptr || !manager->GetRLSPreprocessingNecessary()) {
        return false;
    }
    if (state == IO_FAILURE) {
        manager->SetIOFailureTemporaryFastFail(true);
    }
    if (manager->GetIOFailureTemporaryFastFail()) {
        return true;
    }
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
    if (a.empty() || (n >= 2 && b.empty()) || (n == 3 && c.empty())) {
        return;
    }
    if (current == nullptr) {
        return;
    }
    if (previous != nullptr) {
        *previous = *current;
    }
    *current = manager->GetCacheObject(a, n >= 2 ? b : std::string(), n == 3 ? c : std::string());
    if (*current == nullptr) {
        return;
    }
    if ((*current)->m_authorization == AUTHORIZATION_NOT_VERIFIED) {
        (*current)->m_authorization = authorisation;
        if (existence != EXISTENCE_NOT_VERIFIED) {
            (*current)->m_existence = existence;
        }
    }
    if (previous != nullptr && *previous != nullptr && *previous != *current) {
        (*previous)->SetNext(*current);
    }
}

void report_prefix_group_not_understood(const PrefixGrp& group) {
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

int consolidate_all_prefixes(StmtPrefixInfoList* statements, const std::string& name,
                             const std::string& description, GlmDataFile* file, long partner, double share) {
    RlsWalk rls;
    auto statement = new_stmt_prefix_info(name, description);
    int result = AUTHORIZATION_NOT_VERIFIED;
    const int n = number_of_prefixes();
    if (n >= 1 && n <= 3) {
        auto cursor = open_cursor(n, std::string(), file);
        int status = cursor->FetchFirst(false);
        while (taken(status)) {
            std::string a, b, c;
            split_prefix_key(cursor->GetPrefix(), n, a, b, c);
            const int verdict = authorization_from_status(status);
            rls.Record(a, b, c, verdict);
            add_prefix_row(statement->rows, a, b, c, partner, share, verdict);
            merge_bi_state_authorization(result, verdict);
            if (rls_should_fast_fail(result)) {
                break;
            }
            status = cursor->FetchNext(false);
        }
        if (!normal_sub_walk_end(status)) {
            rls.IOFailure(result);
        }
    }
    rls.Flag(*statement, result);
    if (statements != nullptr) {
        statements->push_back(std::move(statement));
    }
    return result;
}

namespace {

// The shared frame of the walks that make a statement for each prefix of one level.
template <typename MakeRows>
int statement_per_prefix(int level, StmtPrefixInfoList* statements, const std::string& name,
                         const std::string& description, GlmDataFile* file, MakeRows make_rows) {
    RlsWalk rls;
    int result = AUTHORIZATION_NOT_VERIFIED;
    const int n = number_of_prefixes();
    auto cursor = open_cursor(level, std::string(), file);
    int status = cursor->FetchFirst(false);
    while (taken(status)) {
        std::string a, b, c;
        split_prefix_key(cursor->GetPrefix(), level, a, b, c);
        if (n == level) {
            rls.Record(a, b, c, authorization_from_status(status));
        }
        auto statement = new_stmt_prefix_info(name, description);
        const int verdict = make_rows(*statement, a, b, c, status);
        if (!statement->rows.empty()) {
            rls.Flag(*statement, verdict);
            merge_tri_state_authorization(result, verdict);
            if (statements != nullptr) {
                statements->push_back(std::move(statement));
            }
        }
        status = cursor->FetchNext(false);
    }
    if (!normal_walk_end(status)) {
        rls.IOFailure(result);
    }
    return result;
}

} // namespace

int statement_per_prefix_a(StmtPrefixInfoList* statements, const std::string& name,
                           const std::string& description, GlmDataFile* file) {
    return statement_per_prefix(
        1, statements, name, description, file,
        [file](one_stmt_prefix_info& s, const std::string& a, const std::string&, const std::string&,
               int status) { return collect_prefixes_under_a(s.rows, a, file, 0, 0, status); });
}

int statement_per_prefix_ab(StmtPrefixInfoList* statements, const std::string& name,
                            const std::string& description, GlmDataFile* file) {
    return statement_per_prefix(
        2, statements, name, description, file,
        [file](one_stmt_prefix_info& s, const std::string& a, const std::string& b, const std::string&,
               int status) { return collect_prefixes_under_ab(s.rows, a, b, file, 0, 0, status); });
}

int statement_per_prefix_abc(StmtPrefixInfoList* statements, const std::string& name,
                             const std::string& description, GlmDataFile* file) {
    RlsWalk rls;
    int result = AUTHORIZATION_NOT_VERIFIED;
    auto cursor = open_cursor(3, std::string(), file);
    int status = cursor->FetchFirst(false);
    while (taken(status)) {
        std::string a, b, c;
        split_prefix_key(cursor->GetPrefix(), 3, a, b, c);
        const int verdict = authorization_from_status(status);
        rls.Record(a, b, c, verdict);
        auto statement = new_stmt_prefix_info(name, description);
        add_prefix_row(statement->rows, a, b, c, 0, 0, verdict);
        rls.Flag(*statement, verdict);
        merge_tri_state_authorization(result, verdict);
        if (statements != nullptr) {
            statements->push_back(std::move(statement));
        }
        status = cursor->FetchNext(false);
    }
    if (!normal_walk_end(status)) {
        rls.IOFailure(result);
    }
    return result;
}

namespace {

// Rows of every prefix of the deepest level under a parent of `parent_level` (1 A, 2 A+B).
int collect_under(PrefixRowList& rows, int parent_level, const std::string& pa, const std::string& pb,
                  GlmDataFile* file, long partner, double share) {
    RlsWalk rls;
    int result = AUTHORIZATION_NOT_VERIFIED;
    const int n = number_of_prefixes();
    const std::string start =
        n == 2 ? build_ab_key(pa, "") : build_abc_key(pa, parent_level == 2 ? pb : "", "");
    auto cursor = open_cursor(n, prefix_walk_key(start, n), file);
    int status = cursor->FetchGE(false);
    std::string a, b, c;
    while (taken(status)) {
        split_prefix_key(cursor->GetPrefix(), n, a, b, c);
        if (!platform::equalsNoCase(a, pa) || (parent_level == 2 && !platform::equalsNoCase(b, pb))) {
            break;
        }
        const int verdict = authorization_from_status(status);
        const std::string& row_b = parent_level == 2 ? pb : b;
        rls.Record(pa, row_b, c, verdict);
        add_prefix_row(rows, pa, row_b, c, partner, share, verdict);
        merge_bi_state_authorization(result, verdict);
        if (rls_should_fast_fail(result)) {
            return result;
        }
        status = cursor->FetchNext(false);
    }
    if (taken(status)) {
        // The first prefix beyond the parent, chained after the last one under it.
        rls.Record(a, b, c, authorization_from_status(status));
    } else if (!normal_sub_walk_end(status)) {
        rls.IOFailure(result);
    }
    return result;
}

} // namespace

int collect_prefixes_under_a(PrefixRowList& rows, const std::string& a, GlmDataFile* file, long partner,
                             double share, int parent_status) {
    const int n = number_of_prefixes();
    if (n == 1) {
        RlsWalk rls;
        int result = AUTHORIZATION_NOT_VERIFIED;
        const int verdict = authorization_from_status(parent_status);
        add_prefix_row(rows, a, "", "", partner, share, verdict);
        merge_bi_state_authorization(result, verdict);
        if (!normal_sub_walk_end(parent_status)) {
            rls.IOFailure(result);
        }
        return result;
    }
    if (n != 2 && n != 3) {
        return AUTHORIZATION_NOT_VERIFIED;
    }
    return collect_under(rows, 1, a, "", file, partner, share);
}

int collect_prefixes_under_ab(PrefixRowList& rows, const std::string& a, const std::string& b,
                              GlmDataFile* file, long partner, double share, int parent_status) {
    const int n = number_of_prefixes();
    if (n == 2) {
        RlsWalk rls;
        int result = AUTHORIZATION_NOT_VERIFIED;
        const int verdict = authorization_from_status(parent_status);
        add_prefix_row(rows, a, b, "", partner, share, verdict);
        merge_bi_state_authorization(result, verdict);
        if (!normal_sub_walk_end(parent_status)) {
            rls.IOFailure(result);
        }
        return result;
    }
    if (n != 3) {
        return AUTHORIZATION_NOT_VERIFIED;
    }
    return collect_under(rows, 2, a, b, file, partner, share);
}

int evaluate_prefix_group(const PrefixGrp& group, StmtPrefixInfoList* statements, GlmDataFile* file,
                          bool* not_understood) {
    const std::string& name = group.GetPrefixGrpName();
    const std::string& description = group.GetPrefixGrpDesc();
    const bool consolidated = group.GetConsolidationOpt() == PrefixGrp::ConsolidateStatements;
    bool refused = false;
    int verdict = AUTHORIZATION_NOT_VERIFIED;
    const short criteria = group.GetSelectionCriteria();
    switch (criteria) {
    case PrefixGrp::SingleConsolidated:
        if (consolidated) {
            verdict = consolidate_all_prefixes(statements, name, description, file, 0, 0);
        } else {
            switch (number_of_prefixes()) {
            case 1:
                verdict = statement_per_prefix_a(statements, name, description, file);
                break;
            case 2:
                verdict = statement_per_prefix_ab(statements, name, description, file);
                break;
            case 3:
                verdict = statement_per_prefix_abc(statements, name, description, file);
                break;
            default:
                break;
            }
        }
        break;
    case PrefixGrp::SeparateForEachA:
    case PrefixGrp::SeparateForEachB:
    case PrefixGrp::SeparateForEachC:
    case PrefixGrp::SeparateForEachPartner:
        if (consolidated) {
            report_prefix_group_not_understood(group);
            refused = true;
        } else if (criteria == PrefixGrp::SeparateForEachA) {
            verdict = statement_per_prefix_a(statements, name, description, file);
        } else if (criteria == PrefixGrp::SeparateForEachB) {
            verdict = statement_per_prefix_ab(statements, name, description, file);
        } else if (criteria == PrefixGrp::SeparateForEachC) {
            verdict = statement_per_prefix_abc(statements, name, description, file);
        } else {
            verdict = statement_per_partner(statements, name, description, file);
        }
        break;
    case PrefixGrp::SinglePartner:
        verdict = single_partner_statement(statements, name, description, file, group.GetSinglePartner());
        break;
    default:
        verdict = evaluate_custom_prefix_group(group, statements, file);
        break;
    }
    if (not_understood != nullptr) {
        *not_understood = refused;
    }
    return verdict;
}
