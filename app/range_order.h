#pragma once

#include <string>

#include "model/io_acct_range_class.h"
#include "model/io_accum_acct_range_class.h"

// The order of account ranges in amount lines: full-account ranges before base-account ranges;
// then the shorter From account first, and From accounts of equal length in text order (with case).
bool acct_range_less(const IOAcctRangeClass& a, const IOAcctRangeClass& b);

// The order of an accumulator's ranges: full-account ranges before base-account ranges; then, for
// the same From account, by GL field code in text order (with case); otherwise as acct_range_less.
bool accum_range_less(const IOAccumAcctRangeClass& a, const IOAccumAcctRangeClass& b);

// An account of an accumulator range as it is shown: a base account with the base-account mask
// (the full mask would read its base part as prefixes), any other with the account mask.
std::string format_range_account(const std::string& account, bool base);
