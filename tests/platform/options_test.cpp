/*
 * Stores binary option records and descriptions in a temporary company and reads them back through
 * calls that return 1 for success and 0 for failure. A record is found by command and number, and
 * a read must also ask for the stored size. The calls work on the current company, so each test
 * sets one up first, and the last one shows what happens when there is none.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/company.h"
#include "platform/core/options.h"
#include "tests/support/temp_company.h"

namespace {

// Bytes 0, 1, ... 255, 0, 1 ... so every record holds zero bytes and high bytes.
std::vector<char> pattern(std::size_t size, int seed) {
    std::vector<char> out(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Steps by 7 from the seed, modulo 256: seed 1 gives 1, 8, 15 and so on. Different seeds
        // start differently, so records mixed up with each other compare unequal.
        out[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed)) % 256);
    }
    return out;
}

} // namespace

TEST(Options, RecordsOf50And254BytesRoundTripPerCommand) {
    testsupport::TempCompany company;
    struct Record {
        unsigned short command;
        short number;
        short size;
        short flag;
        int seed;
    };
    // Commands 6000 and 6001 both use number 6 with different seeds, so a lookup by number alone
    // would fail. 65535 is the largest command an unsigned short holds.
    const std::vector<Record> records = {
        {1104, 1, 50, 0, 1}, {1106, 1, 2, 0, 2},   {1106, 2, 254, 1, 3}, {1106, 3, 254, 1, 4},
        {6000, 1, 2, 0, 5},  {6000, 6, 254, 1, 6}, {6001, 6, 254, 1, 7}, {65535, 1, 50, 0, 8},
    };
    // All records are written before the first is read, so one overwriting another would be
    // noticed.
    for (const Record& r : records) {
        const std::vector<char> bytes = pattern(static_cast<std::size_t>(r.size), r.seed);
        ASSERT_EQ(xm_put_options(r.command, bytes.data(), r.size, r.number, r.flag), 1);
    }
    for (const Record& r : records) {
        SCOPED_TRACE(std::to_string(r.command) + "/" + std::to_string(r.number));
        std::vector<char> buffer(static_cast<std::size_t>(r.size), 'x');
        EXPECT_EQ(xm_get_options(r.command, buffer.data(), r.size, r.number, r.flag, 0), 1);
        EXPECT_EQ(buffer, pattern(static_cast<std::size_t>(r.size), r.seed));
    }

    // Writing again replaces the record.
    const std::vector<char> newer = pattern(254, 99);
    ASSERT_EQ(xm_put_options(6000, newer.data(), 254, 6, 1), 1);
    std::array<char, 254> buffer{};
    ASSERT_EQ(xm_get_options(6000, buffer.data(), 254, 6, 1, 0), 1);
    EXPECT_EQ(0, std::memcmp(buffer.data(), newer.data(), 254));
}

TEST(Options, ARecordOfAnotherSizeOrNoneIsNotReadAndClearsTheBuffer) {
    testsupport::TempCompany company;
    const std::vector<char> oldLayout = pattern(50, 1);
    ASSERT_EQ(xm_put_options(6000, oldLayout.data(), 50, 6, 0), 1);

    // The reader of the newer layout asks for 254 bytes and must learn that this is not it.
    std::vector<char> buffer(254, 'x');
    // 50 bytes are stored and 254 requested: the call fails and zeroes the whole buffer, leaving
    // no partial old record in it.
    EXPECT_EQ(xm_get_options(6000, buffer.data(), 254, 6, 0, 1), 0);
    EXPECT_EQ(buffer, std::vector<char>(254, 0));
    std::vector<char> small(50, 'x');
    // The failed read left the stored record intact, and its true size still finds it.
    EXPECT_EQ(xm_get_options(6000, small.data(), 50, 6, 0, 1), 1);
    EXPECT_EQ(small, oldLayout);

    // Nothing stored: an empty name and a count of 0.
    short count = 77;
    // The count starts at 77, so the 0 below proves that the failed read wrote to it.
    EXPECT_EQ(xm_get_options(1106, &count, 2, 1, 0, 1), 0);
    EXPECT_EQ(count, 0);

    // Bad arguments.
    EXPECT_EQ(xm_put_options(6000, nullptr, 5, 1, 0), 0);
    EXPECT_EQ(xm_put_options(6000, oldLayout.data(), 0, 1, 0), 0);
    // This record exists with 50 bytes, so only the null buffer can cause the failure.
    EXPECT_EQ(xm_get_options(6000, nullptr, 50, 6, 0, 1), 0);
}

TEST(Options, DescriptionsAndRemoval) {
    testsupport::TempCompany company;
    EXPECT_EQ(xm_get_option_desc(6000), "");
    ASSERT_EQ(xm_put_option_desc(6000, "Print statement Income.ZVD using North"), 1);
    ASSERT_EQ(xm_put_option_desc(6000, "Print statement group Year.ZVN"), 1);
    EXPECT_EQ(xm_get_option_desc(6000), "Print statement group Year.ZVN");
    const short two = 2;
    ASSERT_EQ(xm_put_options(6000, &two, 2, 1, 0), 1);
    ASSERT_EQ(xm_put_options(6001, &two, 2, 1, 0), 1);

    // Removal takes the command's records and its description together, while the equal record of
    // command 6001 stays.
    ASSERT_EQ(xm_delete_options(6000), 1);
    short count = 0;
    EXPECT_EQ(xm_get_options(6000, &count, 2, 1, 0, 1), 0);
    EXPECT_EQ(xm_get_option_desc(6000), "");
    EXPECT_EQ(xm_get_options(6001, &count, 2, 1, 0, 1), 1);
    EXPECT_EQ(count, 2);
}

TEST(Options, StoredInTheCompanyAndGoneWithoutOne) {
    std::string folder;
    {
        testsupport::TempCompany company;
        const std::vector<char> bytes = pattern(50, 3);
        ASSERT_EQ(xm_put_options(1105, bytes.data(), 50, 1, 0), 1);
        // A second process opening the same company sees the record.
        auto other = platform::Company::open(company.folder());
        ASSERT_TRUE(other);
        // Asks the table itself through the second connection, so the result cannot come from
        // something held in memory by the first.
        platform::Statement q =
            other->database().prepare("SELECT length(bytes) FROM command_option WHERE command_id = 1105");
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.columnInt(0), 50);
    }
    // With no current company both calls answer 0, for writing as well as for reading.
    platform::setCurrentCompany(nullptr);
    char buffer[50];
    EXPECT_EQ(xm_put_options(1105, buffer, 50, 1, 0), 0);
    EXPECT_EQ(xm_get_options(1105, buffer, 50, 1, 0, 1), 0);
}
