#pragma once

#include <cstdint>
#include <string>

#include "gl/fiscal_periods.h"

class AccountCursor;
class BudgetCursor;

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
