// The data tool's CSV reading: fields, quotes and the line numbers of what it refuses.

#include "ledgcore/csv.h"

#include <gtest/gtest.h>

namespace {

TEST(Csv, ReadsFieldsQuotesAndLineNumbers) {
    ledgcore::CsvTable t;
    int line = 0;
    std::string error;
    ASSERT_TRUE(
        ledgcore::parse_csv("a,b,c\r\n1,\"two, with comma\",\"say \"\"hi\"\"\"\n\n,,\n4,5,6", t, line, error))
        << error;
    EXPECT_EQ(t.header, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0].line, 2);
    EXPECT_EQ(t.rows[0].fields, (std::vector<std::string>{"1", "two, with comma", "say \"hi\""}));
    EXPECT_EQ(t.rows[1].line, 4) << "blank lines are skipped, not renumbered";
    // A line of two commas is a row of three empty fields, unlike a blank line.
    EXPECT_EQ(t.rows[1].fields, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(t.rows[2].line, 5);
}

TEST(Csv, RefusesMalformedLines) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"a,b\n1,\"open\n", 2},
        {"a,b\n1,2\n\"x\"y,3\n", 3},
        {"", 1},
        {"\n\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ledgcore::CsvTable t;
        int line = 0;
        std::string error;
        EXPECT_FALSE(ledgcore::parse_csv(c.text, t, line, error));
        EXPECT_EQ(line, c.line);
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
