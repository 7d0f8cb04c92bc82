#include <gtest/gtest.h>

#include "platform/print/edit_field.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

// The value handed over is already scaled by 10^decimals, as the amount formatter does it by repeated
// multiplication by 10.
double scaled(double amount, int decimals) {
    for (int i = 0; i < decimals; ++i) {
        amount *= 10;
    }
    return amount;
}

TEST(EditField, FormatsTheRoundedMagnitude) {
    struct Case {
        double amount;
        short decimals;
        short thousands;
        const char* text;
    };
    const Case cases[] = {
        {1234567.891, 2, 1, "1,234,567.89"},
        {1234567.891, 2, 0, "1234567.89"},
        {0.29, 2, 1, "0.29"},  // 0.29 x 100 = 28.999...: truncating would give 0.28
        {1.005, 2, 0, "1.01"}, // half away from zero after scaling
        {-5, 2, 1, "5.00"},    // never a sign: the caller's mask shows it
        {-0.004, 2, 1, "0.00"},
        {0, 2, 1, "0.00"},
        {0, 0, 1, "0"},
        {999.5, 0, 1, "1,000"},
        {123, 0, 1, "123"},
        {1234, 0, 1, "1,234"},
        {0.05, 1, 0, "0.1"},
        {0.007, 3, 0, "0.007"},
        {21474836.47, 2, 1, "21,474,836.47"}, // the last value a 32-bit editor could hold
        {21474836.48, 2, 1, "21,474,836.48"},
        {-9876543210.99, 2, 1, "9,876,543,210.99"},
        {1e15, 2, 1, "1,000,000,000,000,000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        _edit_field_def field;
        field.decimals = c.decimals;
        field.thousands = c.thousands;
        EXPECT_EQ(xe_edit_field(field, {scaled(c.amount, c.decimals)}), c.text);
    }
}

TEST(EditField, ValuesBeyondSixtyFourBitsStillPrintWhole) {
    _edit_field_def field;
    field.decimals = 2;
    field.thousands = 1;
    // 1e20 (scaled 1e22) is far beyond an unsigned 64-bit integer.
    EXPECT_EQ(xe_edit_field(field, {1e22}), "100,000,000,000,000,000,000.00");
    field.thousands = 0;
    EXPECT_EQ(xe_edit_field(field, {-1e22}), "100000000000000000000.00");
}

TEST(EditField, NotANumberGivesNoText) {
    _edit_field_def field;
    field.decimals = 2;
    EXPECT_EQ(xe_edit_field(field, {std::numeric_limits<double>::quiet_NaN()}), "");
    EXPECT_EQ(xe_edit_field(field, {std::numeric_limits<double>::infinity()}), "");
}

} // namespace
