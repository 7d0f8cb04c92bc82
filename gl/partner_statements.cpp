#include "gl/partner_statements.h"

#include "gl/account_keys.h"
#include "gl/gl_partner_cursor.h"
#include "gl/glm_data_file.h"
#include "gl/plugin_object.h"
#include "gl/prefix_cursor.h"
#include "gl/prefix_group_expansion.h"
#include "gl/rls_cache_util.h"
#include "platform/core/text.h"
#include "platform/ledgcore_api.h"

namespace {

constexpr double kShareUnit = 100000000.0;

bool taken(int status) {
    return status == kvioStatus::OK || status == kvioStatus::REFUSED;
}

bool open_entity(glpoIFiscalEntity* entity, GlmDataFile* file, const std::string& key) {
    return entity != nullptr && file != nullptr &&
           entity->Open(static_cast<unsigned short>(file->GetFileNumber()), key, 0);
}

// The end of a walk over the prefixes under A, under record security: a prefix beyond A is
// recorded at `record_level` or deeper only, end of file is normal, anything else a failure.
void judge_partner_walk_end(RlsWalk& rls, int status, int& verdict, const std::string& key, int level) {
    if (!rls.applies) {
        return;
    }
    if (taken(status)) {
        if (number_of_prefixes() == level) {
            std::string a, b, c;
            split_prefix_key(key, level, a, b, c);
            rls.Record(a, b, c, authorization_from_status(status));
        }
    } else if (status != kvioStatus::AT_END) {
        rls.IOFailure(verdict);
    }
}

} // namespace

PartnerEntityPtr make_partner_entity() {
    return PartnerEntityPtr(
        create_gl_object<glpoIFiscalEntity>(kGLFiscalEntity, glpoInterface::kFiscalEntity));
}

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
    for (unsigned short i = 1; i <= n && i != 0; ++i) {
        long number = 0;
        double share = 0;
        if (partner_share_at(entity, i, number, share) && number == partner) {
            return share;
        }
    }
    return 0;
}

double prefix_partner_share(long partner, const std::string& a, const std::string& b, const std::string& c,
                            GlmDataFile* file) {
    PartnerEntityPtr entity = make_partner_entity();
    if (!open_entity(entity.get(), file, build_acct_key(a, b, c, "", ""))) {
        return 0;
    }
    return entity_partner_share(*entity, partner);
}

void first_account_key_under_a(const std::string& a, std::string& key, GlmDataFile* file, bool& found) {
    key.clear();
    const int n = number_of_prefixes();
    if (n == 1) {
        key = build_acct_key(a, "", "", "", "");
        found = true;
    } else if (n == 2 || n == 3) {
        std::unique_ptr<PrefixCursor> cursor;
        if (n == 2) {
            cursor = std::make_unique<PrefixBCursor>(kvAlpha(prefix_walk_key(build_ab_key(a, ""), 2)), file);
        } else {
            cursor =
                std::make_unique<PrefixCCursor>(kvAlpha(prefix_walk_key(build_abc_key(a, "", ""), 3)), file);
        }
        const int status = cursor->FetchGE(false);
        std::string fa, fb, fc;
        split_prefix_key(cursor->GetPrefix(), n, fa, fb, fc);
        found = taken(status) && platform::equalsNoCase(fa, a);
        if (found) {
            key = build_acct_key(a, fb, fc, "", "");
        }
    }
}

void first_account_key_under_ab(const std::string& a, std::string& key, const std::string& b,
                                GlmDataFile* file, bool& found) {
    key.clear();
    const int n = number_of_prefixes();
    if (n == 2) {
        key = build_acct_key(a, b, "", "", "");
        found = true;
    } else if (n == 3) {
        PrefixCCursor cursor(kvAlpha(prefix_walk_key(build_abc_key(a, b, ""), 3)), file);
        const int status = cursor.FetchGE(false);
        std::string fa, fb, fc;
        split_prefix_key(cursor.GetPrefix(), 3, fa, fb, fc);
        found = taken(status) && platform::equalsNoCase(fa, a) && platform::equalsNoCase(fb, b);
        if (found) {
            key = build_acct_key(a, b, fc, "", "");
        }
    }
}

int single_partner_statement(StmtPrefixInfoList* statements, const std::string& name,
                             const std::string& description, GlmDataFile* file, long partner) {
    int verdict = AUTHORIZATION_NOT_VERIFIED;
    PartnerEntityPtr entity = make_partner_entity();
    if (entity) {
        if (open_entity(entity.get(), file, std::string()) && entity->GetLevel() == 1) {
            const double share = entity_partner_share(*entity, partner);
            if (share != 0) {
                verdict = consolidate_all_prefixes(statements, name, description, file, partner, share);
            }
        } else {
            verdict = single_partner_by_entity(entity.get(), statements, name, description, file, partner);
        }
    }
    if (verdict == AUTHORIZATION_NOT_VERIFIED && RlsWalk().applies) {
        verdict = NOT_AUTHORIZED;
    }
    return verdict;
}

int single_partner_by_entity(glpoIFiscalEntity* entity, StmtPrefixInfoList* statements,
                             const std::string& name, const std::string& description, GlmDataFile* file,
                             long partner) {
    RlsWalk rls;
    auto statement = new_stmt_prefix_info(name, description);
    int verdict = AUTHORIZATION_NOT_VERIFIED;
    const int n = number_of_prefixes();
    PrefixACursor cursor(kvAlpha(std::string()), file);
    int status = cursor.FetchFirst(false);
    while (taken(status)) {
        const std::string a = cursor.GetPrefix();
        if (n == 1) {
            rls.Record(a, "", "", authorization_from_status(status));
        }
        std::string key;
        bool found = false;
        first_account_key_under_a(a, key, file, found);
        if (found && open_entity(entity, file, key)) {
            int part = AUTHORIZATION_NOT_VERIFIED;
            switch (entity->GetLevel()) {
            case 2: {
                const double share = entity_partner_share(*entity, partner);
                if (share != 0) {
                    part = collect_prefixes_under_a(statement->rows, a, file, partner, share, status);
                }
                break;
            }
            case 3:
                part = partner_rows_by_ab_entity(file, partner, entity, a, statement->rows);
                break;
            case 4:
                part = partner_rows_by_abc_entity(file, partner, entity, a, statement->rows);
                break;
            default:
                break;
            }
            merge_bi_state_authorization(verdict, part);
            if (rls_should_fast_fail(verdict)) {
                break;
            }
        }
        status = cursor.FetchNext(false);
    }
    rls.Flag(*statement, verdict);
    if (statements != nullptr) {
        statements->push_back(std::move(statement));
    }
    if (!(taken(status) || status == 11 || status == kvioStatus::AT_END)) {
        rls.IOFailure(verdict);
    }
    return verdict;
}

int partner_rows_by_ab_entity(GlmDataFile* file, long partner, glpoIFiscalEntity* entity,
                              const std::string& a, PrefixRowList& rows) {
    RlsWalk rls;
    int verdict = AUTHORIZATION_NOT_VERIFIED;
    const int n = number_of_prefixes();
    PrefixBCursor cursor(kvAlpha(prefix_walk_key(build_ab_key(a, ""), 2)), file);
    int status = cursor.FetchGE(false);
    while (taken(status)) {
        std::string fa, b, c;
        split_prefix_key(cursor.GetPrefix(), 2, fa, b, c);
        if (!platform::equalsNoCase(fa, a)) {
            break;
        }
        std::string key;
        bool found = false;
        first_account_key_under_ab(a, key, b, file, found);
        if (n == 2) {
            rls.Record(a, b, "", authorization_from_status(status));
        }
        if (found && open_entity(entity, file, key)) {
            const double share = entity_partner_share(*entity, partner);
            if (share != 0) {
                merge_bi_state_authorization(
                    verdict, collect_prefixes_under_ab(rows, a, b, file, partner, share, status));
                if (rls_should_fast_fail(verdict)) {
                    return verdict;
                }
            }
        }
        status = cursor.FetchNext(false);
    }
    judge_partner_walk_end(rls, status, verdict, cursor.GetPrefix(), 2);
    return verdict;
}

int partner_rows_by_abc_entity(GlmDataFile* file, long partner, glpoIFiscalEntity* entity,
                               const std::string& a, PrefixRowList& rows) {
    RlsWalk rls;
    int verdict = AUTHORIZATION_NOT_VERIFIED;
    PrefixCCursor cursor(kvAlpha(prefix_walk_key(build_abc_key(a, "", ""), 3)), file);
    int status = cursor.FetchGE(false);
    while (taken(status)) {
        std::string fa, b, c;
        split_prefix_key(cursor.GetPrefix(), 3, fa, b, c);
        if (!platform::equalsNoCase(fa, a)) {
            break;
        }
        const int part = authorization_from_status(status);
        rls.Record(a, b, c, part);
        if (open_entity(entity, file, build_acct_key(a, b, c, "", ""))) {
            const double share = entity_partner_share(*entity, partner);
            if (share != 0) {
                add_prefix_row(rows, a, b, c, partner, share, part);
                merge_bi_state_authorization(verdict, part);
                if (rls_should_fast_fail(verdict)) {
                    return verdict;
                }
            }
        }
        status = cursor.FetchNext(false);
    }
    judge_partner_walk_end(rls, status, verdict, cursor.GetPrefix(), 3);
    return verdict;
}

int statement_per_partner(StmtPrefixInfoList* statements, const std::string& name,
                          const std::string& description, GlmDataFile* file) {
    int result = AUTHORIZATION_NOT_VERIFIED;
    GLPartnerCursor cursor(kvNum<long>(0), file);
    int status = cursor.FetchGE(false);
    while (status == kvioStatus::OK) {
        merge_tri_state_authorization(result, single_partner_statement(statements, name, description, file,
                                                                       cursor.GetPartnerNumber().Value()));
        status = cursor.FetchNext(false);
    }
    return result;
}
