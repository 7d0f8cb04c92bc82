#pragma once

#include <cstdint>
#include <string>

#include "gl/stmt_prefix_info.h"

class GeneralPrintInfo;
class glpoIFiscalEntityInfo;

// The fiscal position that the period questions answer: the current period of the entity, whether
// its year has a 13th period, and its fiscal year (the year of its fiscal-year date).
struct PeriodInfo {
    std::uint16_t period = 1;
    bool thirteen_periods = false;
    std::int16_t fiscal_year = 0;
};

// 13 when the year has a 13th period, else 12.
int periods_in_year(bool thirteen_periods);

// Adds the fiscal dates of an opened entity for the prefixes A, B, C (trimmed to the entity's level)
// to the sorted list, or finds the record already there, and points the row (when given) at it.
void add_prefix_date_info(PrefixDateList& dates, glpoIFiscalEntityInfo& entity, const std::string& a,
                          const std::string& b, const std::string& c, const PrefixPartner* row);

// The fiscal position of a statement row: the company's at fiscal level 0, else that of the first
// fiscal-date record covering the row. A row that stands for a whole prefix A (or A+B) while the
// entities are deeper takes the records under it when they all agree; when they do not, or when
// nothing covers the row, the answer is period 1, 12 periods, fiscal year 0.
void row_period_info(const PrefixPartner* row, const GeneralPrintInfo& job, PeriodInfo& out);

// The period number `n` periods before the info's period, wrapping by the info's year length.
std::int16_t roll_back_period(const PeriodInfo& info, std::int16_t n);

// The run's rolled-back period for a statement: 0 when its rows disagree or it has no rows. Without a
// statement, the company's period (fiscal level 0) or period 1, rolled back.
std::int16_t get_rolled_back_period(const one_stmt_prefix_info* stmt, const GeneralPrintInfo& job);

// The fiscal position of an account: the company's at fiscal level 0; else from the row's fiscal
// dates when they cover the account, from the run's date list, or read from the GL once and added to
// the list.
void get_account_period_info(const std::string& account, const GeneralPrintInfo& job, PeriodInfo& out,
                             const PrefixPartner* row);
