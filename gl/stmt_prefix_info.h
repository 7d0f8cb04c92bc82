#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "gl/accum_value.h"
#include "platform/core/date.h"

// The fiscal dates of one fiscal entity for a print run. The run's job record owns these records in
// a list sorted by prefix A, then B, then C (ordinal, case-sensitive); statement rows only point to
// them.
class PrefixDateInfo {
public:
    std::string m_abc_key;
    std::string m_prefix_a;
    std::string m_prefix_b; // empty when the entities are prefixes A
    std::string m_prefix_c; // empty when the entities are prefixes A or A+B
    std::int16_t m_period = 0;
    kvDate m_period_end_date;
    kvDate m_fiscal_year_date;
    bool m_thirteen_periods = false;
};

// One prefix row of a statement: the prefixes it stands for, the partners whose share it carries and
// the fiscal dates of its entity.
class PrefixPartner {
public:
    PrefixPartner(std::string a, std::string b, std::string c, long partner, double share, int authorisation);

    // Appends the partner when it is not 0; the share is added in either case.
    void AddPartner(long partner, double share);

    std::string m_abc_key; // build_abc_key of the three prefixes
    std::string m_prefix_a;
    std::string m_prefix_b; // empty with one prefix level, or when the row stands for all of A
    std::string m_prefix_c; // empty with fewer than three levels, or for all of A or A+B
    std::list<std::int32_t> m_partners;
    double m_share = 0; // fraction of the entity (1.0 = whole); 0 for a row not for a partner
    // Borrowed from the job record's date list; linked while printing, hence mutable.
    mutable PrefixDateInfo* m_fiscal_dates = nullptr;
    std::int32_t m_authorisation = 0; // record-security verdict of the row's prefix, 0 to 4
};

using PrefixRowList = std::list<std::unique_ptr<PrefixPartner>>;

// One statement of a print run: the prefix group it came from and its prefix rows.
struct one_stmt_prefix_info {
    std::string name;                             // the prefix group's name
    std::string description;                      // the prefix group's description
    PrefixRowList rows;                           // in the order the expansion met them
    std::unique_ptr<AccumValueList> accum_values; // null until the accumulator calculation fills it
    bool fully_authorised = true;
};

using StmtPrefixInfoList = std::list<std::unique_ptr<one_stmt_prefix_info>>;
using PrefixDateList = std::vector<std::unique_ptr<PrefixDateInfo>>;

std::unique_ptr<one_stmt_prefix_info> new_stmt_prefix_info(const std::string& name,
                                                           const std::string& description);
// Frees a record (its rows, their partners and its accumulator values) that a caller released.
void delete_one_stmt_prefix_info(one_stmt_prefix_info* stmt);
// Frees every record of a released list, then the list.
void delete_stmt_prefix_info_list(StmtPrefixInfoList* list);

void add_prefix_row(PrefixRowList& rows, const std::string& a, const std::string& b, const std::string& c,
                    long partner, double share, int authorisation);

// True when the record orders before the prefixes A, B, C: A first, then B, then C, ordinal.
bool prefix_triple_less(const PrefixDateInfo& record, const std::string& a, const std::string& b,
                        const std::string& c);
