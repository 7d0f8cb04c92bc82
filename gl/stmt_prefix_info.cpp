/*
 * Builds the statement records of a print run and their prefix rows. A row joins a list through
 * add_prefix_row and takes further partners through AddPartner, while prefix_triple_less gives the
 * order for finding fiscal dates by prefix.
 */
#include "gl/stmt_prefix_info.h"

#include <utility>

#include "gl/account_keys.h"

PrefixPartner::PrefixPartner(std::string a, std::string b, std::string c, long partner, double share,
                             int authorisation)
    : m_prefix_a(std::move(a)), m_prefix_b(std::move(b)), m_prefix_c(std::move(c)), m_share(share),
      m_authorisation(authorisation) {
    // Built from the members, since the parameters were moved from above and their contents can no
    // longer be relied on.
    m_abc_key = build_abc_key(m_prefix_a, m_prefix_b, m_prefix_c);
    if (partner != 0) {
        m_partners.push_back(static_cast<std::int32_t>(partner));
    }
}

void PrefixPartner::AddPartner(long partner, double share) {
    if (partner != 0) {
        m_partners.push_back(static_cast<std::int32_t>(partner));
    }
    // Shares accumulate: a row made with 0.25 that gets a partner with 0.5 ends at 0.75.
    m_share += share;
}

std::unique_ptr<one_stmt_prefix_info> new_stmt_prefix_info(const std::string& name,
                                                           const std::string& description) {
    auto stmt = std::make_unique<one_stmt_prefix_info>();
    stmt->name = name;
    stmt->description = description;
    return stmt;
}

void delete_one_stmt_prefix_info(one_stmt_prefix_info* stmt) {
    delete stmt;
}

void delete_stmt_prefix_info_list(StmtPrefixInfoList* list) {
    delete list;
}

void add_prefix_row(PrefixRowList& rows, const std::string& a, const std::string& b, const std::string& c,
                    long partner, double share, int authorisation) {
    rows.push_back(std::make_unique<PrefixPartner>(a, b, c, partner, share, authorisation));
}

bool prefix_triple_less(const PrefixDateInfo& record, const std::string& a, const std::string& b,
                        const std::string& c) {
    // The first prefix that differs decides. Comparison is by character, so "10" orders before
    // "2"; equal triples give false, as a strict ordering needs.
    if (record.m_prefix_a != a) {
        return record.m_prefix_a < a;
    }
    if (record.m_prefix_b != b) {
        return record.m_prefix_b < b;
    }
    return record.m_prefix_c < c;
}
