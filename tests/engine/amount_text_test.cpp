/*
 * Checks how an amount becomes text before it reaches a column, and how the abnormal-sign mask is
 * then put around that text. Each case builds a design from a few options and compares the exact
 * string. The two steps are separate: format_amount_text gives no sign, even for -5, and
 * wrap_abnormal_mask adds the mask without knowing the amount, so its caller has to decide whether
 * one is due.
 */
#include "engine/amount_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/stmt_des.h"
#include "model/column_types.h"
#include "model/io_stmt_des.h"

namespace {

struct DesignOptions {
    RoundToNearestOpts round = kRoundToNone;
    bool truncate = false;
    bool thousands = true;
    short units = 0;
    short percent = 2;
    short ratio = 2;
};

// The design takes over the record, so the options have to be set before the move. The caller owns
// the design and must keep it while a raw pointer to it is in use.
std::unique_ptr<StmtDes> design_with(const DesignOptions& o) {
    auto record = std::make_unique<IOStmtDes>();
    record->SetRoundToNearestOpt(o.round);
    record->SetTruncZerosAfterRound(o.truncate ? 1 : 0);
    record->SetPrintThousandsSeparator(o.thousands ? 1 : 0);
    record->SetUnitsDecPlaces(o.units);
    record->SetPercentDecPlaces(o.percent);
    record->SetRatioDecPlaces(o.ratio);
    auto design = std::make_unique<StmtDes>();
    design->SetDesign(std::move(record));
    return design;
}

struct FormatCase {
    const char* what;
    DesignOptions options;
    double amount;
    short type;
    short decimals;
    const char* text;
};

TEST(FormatAmountText, ColumnTypesRoundingAndSeparators) {
    const DesignOptions plain;
    DesignOptions thousandsTruncated;
    thousandsTruncated.round = kRoundToThousand;
    thousandsTruncated.truncate = true;
    DesignOptions thousandsKept;
    thousandsKept.round = kRoundToThousand;
    DesignOptions noSeparator;
    noSeparator.thousands = false;
    DesignOptions places;
    places.units = 3;
    places.percent = 1;
    places.ratio = 4;
    DesignOptions tensTruncated;
    tensTruncated.round = kRoundToTen;
    tensTruncated.truncate = true;

    // A decimals value of -1 leaves the places to the design. Truncation drops as many zeros as
    // the rounding makes, so 1234560 in tens becomes 123456. 0.29 * 100 lies just below 29 in
    // binary and would become 28 if it were cut instead of rounded; 21474836.48 is 2^31
    // hundredths, one more than a signed 32-bit integer holds.
    const FormatCase cases[] = {
        {"rounded to thousands, zeros truncated", thousandsTruncated, 12000, ColumnCurrency, -1, "12"},
        {"rounded to tens, zeros truncated", tensTruncated, 1234560, ColumnCurrency, -1, "123,456"},
        {"rounded to thousands, zeros kept", thousandsKept, 12000, ColumnCurrency, -1, "12,000.00"},
        {"no thousands separator", noSeparator, 12000, ColumnCurrency, -1, "12000.00"},
        {"percent decimals", places, 12.345, ColumnPercent, -1, "12.3"},
        {"ratio decimals", places, 1.23456, ColumnRatio, -1, "1.2346"},
        {"units take the design's decimals for -1", places, 1234.5, ColumnUnits, -1, "1,234.500"},
        {"units take the given decimals", places, 1234.5, ColumnUnits, 1, "1,234.5"},
        {"units with no decimals", plain, 1234.5, ColumnUnits, -1, "1,235"},
        {"rounding never truncates to 0.28", plain, 0.29, ColumnCurrency, -1, "0.29"},
        {"beyond 32 bits", plain, 21474836.48, ColumnCurrency, -1, "21,474,836.48"},
        {"the sign is left to the mask", plain, -5, ColumnCurrency, -1, "5.00"},
        {"truncation applies to Currency only", thousandsTruncated, 12000, ColumnUnits, 2, "12,000.00"},
        {"an unknown column type has 2 decimals", places, 7, 9, -1, "7.00"},
    };
    for (const FormatCase& c : cases) {
        const auto design = design_with(c.options);
        EXPECT_EQ(format_amount_text(c.amount, c.type, design.get(), c.decimals), c.text) << c.what;
    }
}

TEST(WrapAbnormalMask, TextGoesWhereTheMaskHasItsLastHash) {
    // The last "#" gives way to the amount and an earlier one stays as plain text. A mask without
    // "#", such as "DR", goes behind the amount.
    const struct {
        const char* mask;
        const char* wrapped;
    } cases[] = {
        {"(#)", "(12.00)"}, {"-#", "-12.00"}, {"#CR", "12.00CR"}, {"<#>#", "<#>12.00"}, {"DR", "12.00DR"}};
    for (const auto& c : cases) {
        auto record = std::make_unique<IOStmtDes>();
        record->SetAbnormalSignMask(c.mask);
        StmtDes design;
        design.SetDesign(std::move(record));
        std::string text = "12.00";
        wrap_abnormal_mask(text, &design);
        EXPECT_EQ(text, c.wrapped) << c.mask;
    }
}

} // namespace
