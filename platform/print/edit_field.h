#pragma once

#include <string>

// The framework's numeric editor.
//
// xe_edit_field formats the magnitude of a value that the caller has already multiplied by 10 once per
// decimal place: the value is rounded half away from zero to a whole number (on 64 bits, or in double
// precision beyond them), then a '.' goes in `decimals` digits from the right and, with the thousands
// flag, a ',' between every three digits of the whole part. There is never a sign: callers show
// negative amounts through their abnormal-sign mask. Not a number or an infinite value gives "".

inline constexpr short kEditNumeric = 1;

struct _edit_field_def {
    short kind = kEditNumeric; // the numeric kind is the only one
    short decimals = 0;
    short thousands = 0; // not 0: group the whole part by thousands
};

struct _edit_value_def {
    double value = 0; // already scaled by 10^decimals
};

std::string xe_edit_field(const _edit_field_def& field, const _edit_value_def& value);
