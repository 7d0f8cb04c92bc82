#pragma once

#include <string>
#include <vector>

#include "model/gl_field_codes.h"

// The fixed field tables that the pickers offer: one list of GL field codes for each accounting
// method, table type and length of the fiscal year.

// Number of identity codes ("AACCT", "ATITLE", "AOWNACT", "BSBASE") at the head of every
// balance table; the description lookup and the skip-identity list filler pass over them.
inline constexpr int kIdentityFieldCount = 4;

// The table of a method, type and year length, or null for a method other than accrual and cash or
// a type other than 0 to 3. The tables hold only the codes (no empty end entry).
const std::vector<std::string>* field_table(ZVAccountingMethods method, ZVColumnFieldTypes type,
                                            bool thirteen_periods);

// The code at an index of the chosen table; empty without a table or for an index outside it.
std::string get_field_name(ZVAccountingMethods method, ZVColumnFieldTypes type, int index,
                           bool thirteen_periods);
