/*
 * Works out which period and fiscal year apply to the company, a statement row or an account, and
 * which period a rollback from there reaches. At fiscal level 0 the job record answers directly;
 * otherwise the answer comes from the job's sorted list of fiscal-date records. An account that
 * the list does not cover is read from the GL and its entity added, so later lookups find it
 * there. Rows keep plain pointers to records that the list owns, so a record must outlive its use
 * through a row.
 */
#include "gl/fiscal_periods.h"

#include <optional>

#include "gl/account_keys.h"
#include "gl/fiscal_entity.h"
#include "gl/general_print_info.h"
#include "gl/glm_data_file.h"
#include "platform/ledgcore_api.h"

namespace {

PeriodInfo info_from(const PrefixDateInfo& record) {
    PeriodInfo info;
    info.period = static_cast<std::uint16_t>(record.m_period);
    info.thirteen_periods = record.m_thirteen_periods;
    info.fiscal_year = static_cast<std::int16_t>(record.m_fiscal_year_date.Year());
    return info;
}

PeriodInfo company_info(const GeneralPrintInfo& job) {
    PeriodInfo info;
    info.period = static_cast<std::uint16_t>(job.m_current_period);
    info.thirteen_periods = job.m_thirteen_periods;
    info.fiscal_year = static_cast<std::int16_t>(job.m_fiscal_year_date.Year());
    return info;
}

// The year length counts too: 5 periods back from period 3 is 10 in a 12-period year but 11 in a
// 13-period one.
bool same_position(const PeriodInfo& x, const PeriodInfo& y) {
    return x.period == y.period && x.thirteen_periods == y.thirteen_periods && x.fiscal_year == y.fiscal_year;
}

// A record covers prefixes when A is equal and its B and C each equal the given ones or are empty.
bool record_covers(const PrefixDateInfo& record, const std::string& a, const std::string& b,
                   const std::string& c) {
    return record.m_prefix_a == a && (record.m_prefix_b.empty() || record.m_prefix_b == b) &&
           (record.m_prefix_c.empty() || record.m_prefix_c == c);
}

const PrefixDateInfo* first_covering(const PrefixDateList& dates, const std::string& a, const std::string& b,
                                     const std::string& c) {
    for (const auto& record : dates) {
        if (record_covers(*record, a, b, c)) {
            return record.get();
        }
    }
    return nullptr;
}

// NotCovered and Disagree stay apart because get_rolled_back_period rolls back from the default
// position for the first but answers 0 for the second.
enum class RowAnswer { Found, NotCovered, Disagree };

// The position of a row at fiscal level 1. When no record covers the row because the row leaves B
// (or C) open while the entities are deeper, the records under the row decide together.
RowAnswer row_position(const PrefixPartner& row, const GeneralPrintInfo& job, PeriodInfo& out) {
    if (const auto* record =
            first_covering(job.m_prefix_dates, row.m_prefix_a, row.m_prefix_b, row.m_prefix_c)) {
        out = info_from(*record);
        return RowAnswer::Found;
    }
    std::optional<PeriodInfo> agreed;
    for (const auto& record : job.m_prefix_dates) {
        // The emptiness test is on the row here, the reverse of record_covers: a row with A 10 and
        // B empty takes in the records 10/1 and 10/2.
        const bool under = record->m_prefix_a == row.m_prefix_a &&
                           (row.m_prefix_b.empty() || record->m_prefix_b == row.m_prefix_b) &&
                           (row.m_prefix_c.empty() || record->m_prefix_c == row.m_prefix_c);
        if (!under) {
            continue;
        }
        const PeriodInfo info = info_from(*record);
        // One differing record settles the answer. The caller's value is written only on Found, so
        // whatever it was preset to survives the other two answers.
        if (agreed && !same_position(*agreed, info)) {
            return RowAnswer::Disagree;
        }
        agreed = info;
    }
    if (!agreed) {
        return RowAnswer::NotCovered;
    }
    out = *agreed;
    return RowAnswer::Found;
}

} // namespace

int periods_in_year(bool thirteen_periods) {
    return thirteen_periods ? 13 : 12;
}

void add_prefix_date_info(PrefixDateList& dates, glpoIFiscalEntityInfo& entity, const std::string& a,
                          const std::string& b, const std::string& c, const PrefixPartner* row) {
    auto record = std::make_unique<PrefixDateInfo>();
    record->m_prefix_a = a;
    record->m_prefix_b = b;
    record->m_prefix_c = c;
    // Level 2 keeps A alone and level 3 keeps A and B. Trimming must come before the key is built,
    // so that accounts of one entity meet in one record: at level 2, 10/1/5 and 10/2/7 both become
    // 10.
    const int level = entity.GetLevel();
    if (level == 2) {
        record->m_prefix_b.clear();
        record->m_prefix_c.clear();
    } else if (level == 3) {
        record->m_prefix_c.clear();
    }
    record->m_abc_key = build_abc_key(record->m_prefix_a, record->m_prefix_b, record->m_prefix_c);
    record->m_period_end_date = entity.GetPeriodEndDate();
    kvDate scratch;
    record->m_period = static_cast<std::int16_t>(entity.GetPeriodOfDate(record->m_period_end_date, scratch));
    record->m_fiscal_year_date = entity.GetFiscalYearDate();
    record->m_thirteen_periods = entity.HasPeriod13() == 1;

    // When the entity is already listed, the new record is dropped and the row points at the
    // existing one, which keeps each key unique in the list.
    for (const auto& existing : dates) {
        if (existing->m_abc_key == record->m_abc_key) {
            if (row != nullptr) {
                row->m_fiscal_dates = existing.get();
            }
            return;
        }
    }
    auto pos = dates.begin();
    while (pos != dates.end() &&
           prefix_triple_less(**pos, record->m_prefix_a, record->m_prefix_b, record->m_prefix_c)) {
        ++pos;
    }
    // Taken before the move empties the local pointer. The list holds records by pointer, so later
    // insertions do not move the record itself.
    PrefixDateInfo* added = record.get();
    dates.insert(pos, std::move(record));
    if (row != nullptr) {
        row->m_fiscal_dates = added;
    }
}

void row_period_info(const PrefixPartner* row, const GeneralPrintInfo& job, PeriodInfo& out) {
    out = PeriodInfo{};
    if (job.m_fiscal_level == 0) {
        out = company_info(job);
        return;
    }
    if (row == nullptr) {
        return;
    }
    PeriodInfo found;
    if (row_position(*row, job, found) == RowAnswer::Found) {
        out = found;
    }
}

std::int16_t roll_back_period(const PeriodInfo& info, std::int16_t n) {
    const int year = periods_in_year(info.thirteen_periods);
    auto p = static_cast<std::int16_t>(info.period - n);
    // A loop, because a rollback can span more than a year: 25 back from period 1 of a 12-period
    // year gives -24, then -12, 0 and finally 12. Zero must wrap too, as periods count from 1.
    while (p <= 0) {
        p = static_cast<std::int16_t>(p + year);
    }
    return p;
}

std::int16_t get_rolled_back_period(const one_stmt_prefix_info* stmt, const GeneralPrintInfo& job) {
    if (stmt == nullptr) {
        PeriodInfo info;
        row_period_info(nullptr, job, info);
        return roll_back_period(info, job.m_rollback);
    }
    std::optional<std::int16_t> answer;
    for (const auto& row : stmt->rows) {
        PeriodInfo info;
        if (job.m_fiscal_level == 0) {
            row_period_info(row.get(), job, info);
        } else if (row_position(*row, job, info) == RowAnswer::Disagree) {
            return 0;
        }
        const std::int16_t p = roll_back_period(info, job.m_rollback);
        // Only the rolled-back numbers are compared, so rows in different fiscal years can still
        // agree. Zero can stand for disagreement because roll_back_period answers at least 1.
        if (answer && *answer != p) {
            return 0;
        }
        answer = p;
    }
    return answer.value_or(0);
}

void get_account_period_info(const std::string& account, const GeneralPrintInfo& job, PeriodInfo& out,
                             const PrefixPartner* row) {
    out = PeriodInfo{};
    if (job.m_fiscal_level == 0) {
        out = company_info(job);
        return;
    }
    const std::string a = get_account_a_prefix(account);
    const std::string b = get_account_b_prefix(account);
    const std::string c = get_account_c_prefix(account);

    // Spares the list search when the row already has its record. A level that the record leaves
    // empty accepts any account value there, even if the row names another one.
    if (row != nullptr && row->m_fiscal_dates != nullptr && row->m_prefix_a == a &&
        (row->m_prefix_b == b || row->m_fiscal_dates->m_prefix_b.empty()) &&
        (row->m_prefix_c == c || row->m_fiscal_dates->m_prefix_c.empty())) {
        out = info_from(*row->m_fiscal_dates);
        return;
    }
    if (const auto* record = first_covering(job.m_prefix_dates, a, b, c)) {
        out = info_from(*record);
        return;
    }
    FiscalEntityPtr entity = make_fiscal_entity();
    // On failure the caller gets the defaults and nothing is listed, so the next call for this
    // account tries the GL again.
    if (!entity || job.m_glm_file == nullptr ||
        !entity->Open(static_cast<unsigned short>(job.m_glm_file->GetFileNumber()),
                      build_acct_key(a, b, c, "", ""), 0)) {
        return;
    }
    add_prefix_date_info(job.m_prefix_dates, *entity, a, b, c, row);
    kvDate scratch;
    out.period = static_cast<std::uint16_t>(entity->GetPeriodOfDate(entity->GetPeriodEndDate(), scratch));
    out.thirteen_periods = entity->HasPeriod13() == 1;
    out.fiscal_year = static_cast<std::int16_t>(entity->GetFiscalYearDate().Year());
}
