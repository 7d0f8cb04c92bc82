/*
 * Checks that amounts stay exact to the hundredth and that the value types convert to text and
 * compare as expected. An amount is made from hundredths, units or text, and read back through
 * Hundredths, Text or Value. Hundredths is the exact reading, while Value gives a double. FromText
 * answers an optional, so refused text is distinct from an amount of zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/values.h"

TEST(Currency, KeepsHundredthsExactBeyond32Bits) {
    // 2^40 hundredths and one more: neither fits 32 bits, and the sum must not lose the last cent.
    const std::int64_t big = (std::int64_t{1} << 40) + 1;
    kvCurrency a = kvCurrency::FromHundredths(big);
    kvCurrency b = kvCurrency::FromHundredths(big);
    kvCurrency sum = a + b;
    EXPECT_EQ(sum.Hundredths(), 2 * big);
    EXPECT_EQ((sum - a).Hundredths(), big);
    EXPECT_EQ(sum.Text(), "21990232555.54");
    // Value(1) gives the hundredths as a double; this number is below 2^53, so the comparison can
    // be exact.
    EXPECT_EQ(sum.Value(1), 2199023255554.0);

    // Adding one cent to a large balance a million times stays exact.
    kvCurrency running = kvCurrency::FromHundredths(std::int64_t{5'000'000'000'000});
    // Repeated addition would expose drift if the sum were kept as a fraction, since 0.01 has no
    // exact binary form.
    for (int i = 0; i < 1'000'000; ++i) {
        running += kvCurrency::FromHundredths(1);
    }
    EXPECT_EQ(running.Hundredths(), std::int64_t{5'000'001'000'000});
}

TEST(Currency, TextAndUnits) {
    struct Case {
        std::int64_t hundredths;
        std::string text;
        double units;
    };
    // -5 guards the sign: its whole part is 0, so the minus cannot come from there.
    const std::vector<Case> cases = {
        {0, "0.00", 0.0},      {5, "0.05", 0.05}, {-5, "-0.05", -0.05}, {123456, "1234.56", 1234.56},
        {-100, "-1.00", -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const kvCurrency v = kvCurrency::FromHundredths(c.hundredths);
        EXPECT_EQ(v.Text(), c.text);
        EXPECT_DOUBLE_EQ(v.Value(), c.units);
        EXPECT_DOUBLE_EQ(v.Value(1), static_cast<double>(c.hundredths));
        EXPECT_EQ(kvCurrency::FromText(c.text), v);
    }
    // The smallest 64-bit value has no positive counterpart, so its text cannot be made by simply
    // negating it.
    EXPECT_EQ(kvCurrency::FromHundredths(std::numeric_limits<std::int64_t>::min()).Text(),
              "-92233720368547758.08");
}

TEST(Currency, FromUnitsRoundsHalfAwayFromZero) {
    EXPECT_EQ(kvCurrency::FromUnits(2.345).Hundredths(), 235);
    // Rounding half upwards would give -234 here.
    EXPECT_EQ(kvCurrency::FromUnits(-2.345).Hundredths(), -235);
    EXPECT_EQ(kvCurrency::FromUnits(0.004).Hundredths(), 0);
}

TEST(Currency, FromTextRefusesWhatIsNotAnAmount) {
    EXPECT_EQ(kvCurrency::FromText("12.5"), kvCurrency::FromHundredths(1250));
    EXPECT_EQ(kvCurrency::FromText(" +7 "), kvCurrency::FromHundredths(700));
    EXPECT_EQ(kvCurrency::FromText(".25"), kvCurrency::FromHundredths(25));
    // Refused are missing digits, a third decimal, thousands separators, letters, exponents and
    // amounts too large for 64 bits.
    for (const char* bad : {"", "-", ".", "1.234", "1,000.00", "12a", "1e5", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(kvCurrency::FromText(bad), std::nullopt);
    }
    // The largest amount that fits reads back; one more unit does not.
    EXPECT_EQ(kvCurrency::FromText("92233720368547758.07"),
              kvCurrency::FromHundredths(std::numeric_limits<std::int64_t>::max()));
    // The negative range reaches one hundredth further than the positive one, so the same digits
    // are refused here and accepted below with a minus.
    EXPECT_EQ(kvCurrency::FromText("92233720368547758.08"), std::nullopt);
    EXPECT_EQ(kvCurrency::FromText("-92233720368547758.08"),
              kvCurrency::FromHundredths(std::numeric_limits<std::int64_t>::min()));
}

TEST(ValueTypes, NumBoolAlpha) {
    kvNum<short> year(1999);
    EXPECT_EQ(year.Text(), "1999");
    EXPECT_EQ(kvNum<long>(-42).Text(), "-42");
    EXPECT_EQ(kvNum<double>(2.5).Text(), "2.5");
    // A whole double prints without a decimal point.
    EXPECT_EQ(kvNum<double>(3.0).Text(), "3");
    EXPECT_LT(kvNum<long>(3), kvNum<long>(4));

    EXPECT_TRUE(kvBool(true) == kvBool(true));
    EXPECT_FALSE(kvBool(true) == kvBool(false));
    EXPECT_FALSE(kvBool().Value());

    kvAlpha key("1000-01");
    // A kvAlpha converts implicitly where a std::string is expected.
    const std::string& asText = key;
    EXPECT_EQ(asText, "1000-01");
    EXPECT_TRUE(kvAlpha("abc") < kvAlpha("abd"));
    // Unlike the NoCase helpers, this comparison is sensitive to case.
    EXPECT_FALSE(kvAlpha("ABC") == kvAlpha("abc"));
    EXPECT_TRUE(kvAlpha().IsEmpty());
}
