#pragma once

#include <cstdint>
#include <string>

#include "gl/fiscal_periods.h"

class AccountCursor;
class BudgetCursor;

// Activity is read by period slot. The GL module keeps it in year-blocks of 13 slots counted back
// from the current period: slot 13 y + k is the period y years and k periods before it. A year of
// 12 periods has no position 12 in a block (slot 12, 25, ... answer 0), so a rollback that crosses
// a block boundary skips that position. Example, a 12-period year: "AP11" is slot 11; rolled back
// 2 periods it reads slot 14 (1 year and 1 period back, 13 periods before the current one), where
// a 13-period year reads slot 13. Reads stay inside 11 blocks, slots 0 to 142: a read of this year
// may go up to slot 142, or 141 in a 12-period year (142 is a position 12); a read of a year
// earlier adds 13 to its slot, so it may go up to 129 or 128. Beyond that the value is invalid.
//
// The value of a GL field code for the account under the cursor, seen from the run's rollback of 0
// to 25 periods, with the budget type and budget year offset of the codes that read budgets. The
// result is multiplied by a factor that is not 0 (a partner's share). `valid` is false when the value
// cannot be computed (a code of no family, a rollback reaching before what the GL keeps, a period
// the year lacks); the value is then to be ignored.
double get_gl_field_value(const AccountCursor* account, BudgetCursor* budget, const std::string& code,
                          std::uint16_t budget_type, std::int16_t year_offset, std::int16_t rollback,
                          const PeriodInfo& period, bool& valid, double factor);

// Removes `count` characters at `position`; a count of 0 removes everything from the position on.
// Positions and counts beyond the text are clamped.
void delete_chars(std::string& text, int position, int count);
