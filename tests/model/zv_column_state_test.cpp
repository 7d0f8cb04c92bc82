/*
 * Takes one zvColumnState through marking, unmarking and clearing, and checks that the saved and
 * changed marks of a column do not affect each other.
 */
#include "model/zv_column_state.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnState, MarksAreKeptPerNameAndCaseSensitive) {
    zvColumnState state;
    EXPECT_FALSE(state.AnyColumnChanged());

    state.SetColumnAsSaved("PRERRPG");
    state.SetColumnAsChanged("PRERRPG");
    EXPECT_TRUE(state.ColumnSaved("PRERRPG"));
    EXPECT_TRUE(state.ColumnChanged("PRERRPG"));
    EXPECT_FALSE(state.ColumnSaved("prerrpg"));
    EXPECT_FALSE(state.ColumnChanged("PRENHNC"));
    EXPECT_TRUE(state.AnyColumnChanged());

    state.SetColumnAsOriginal("PRERRPG");
    EXPECT_FALSE(state.ColumnChanged("PRERRPG"));
    EXPECT_TRUE(state.ColumnSaved("PRERRPG"));
    EXPECT_FALSE(state.AnyColumnChanged());

    // A changed mark is set again first, so that Clear has both kinds to remove.
    state.SetColumnAsChanged("PRENHNC");
    state.Clear();
    EXPECT_FALSE(state.ColumnSaved("PRERRPG"));
    EXPECT_FALSE(state.AnyColumnChanged());
}

} // namespace
