/*
 * Checks that budget type 0 translates to empty text and that out-of-range types give the error
 * text.
 */
#include "engine/setup_listing_blocks.h"

#include <gtest/gtest.h>

namespace {

TEST(TranslateBudgetType, NoneAndOutOfRangeTypes) {
    EXPECT_EQ(translate_budget_type(0), "");
    for (short type : {short{11}, short{-1}, short{200}}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(translate_budget_type(type), "Error - Invalid budget type");
    }
}

} // namespace
