/*
 * Builds one print line from a braced list of fields, then walks the line's iterator and compares
 * each stored attribute with a table. The first field gives only text and font, the second gives
 * every attribute, so both defaulted and explicit values are covered.
 */
#include <gtest/gtest.h>

#include "platform/print/print_line.h"

namespace {

// The one-call line keeps its fields in the given order with every attribute where
// xpf_fd_construct and xpf_fd_set_border would have put it; omitted attributes are 0.
TEST(PrintLineOwners, AOneCallLineHoldsItsFieldsInOrderWithEveryAttribute) {
    const platform::print::PrintLinePtr line = platform::print::makeLine(
        {{"Total", 3}, {"1,250.00", 5, 4400, 1000, kFieldNumeric, 2, kBorderDoubleBelow}});
    ASSERT_EQ(xpf_pl_field_count(line.get()), 2);
    EXPECT_EQ(xpf_pl_get_line_adv(line.get()), 1);

    struct Expected {
        const char* text;
        short font, position, width, format, decimals, border;
    };
    const Expected expected[] = {
        {"Total", 3, 0, 0, kFieldLeft, 0, 0},
        {"1,250.00", 5, 4400, 1000, kFieldNumeric, 2, kBorderDoubleBelow},
    };
    // Order matters here: the reset puts the iterator at the first field, and one further call
    // after the last expected field has to return null.
    xpf_pl_iter_reset(line.get());
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.text);
        const _field_desc* f = xpf_pl_iter_next(line.get());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(xpf_fd_get_text(f), e.text);
        EXPECT_EQ(xpf_fd_get_font(f), e.font);
        EXPECT_EQ(xpf_fd_get_pos(f), e.position);
        EXPECT_EQ(xpf_fd_get_width(f), e.width);
        EXPECT_EQ(xpf_fd_get_format(f), e.format);
        EXPECT_EQ(xpf_fd_get_decimals(f), e.decimals);
        EXPECT_EQ(xpf_fd_get_border(f), e.border);
    }
    EXPECT_EQ(xpf_pl_iter_next(line.get()), nullptr);
}

} // namespace
