/*
 * Checks the starting state of a print job and the statement look-up of entity-comparison designs.
 * The look-up goes through two steps: m_current_ec_group picks an entry of m_ec_groups, then the
 * wanted name is searched among that entry's stmt_prefix_lists. The tests fill these members
 * directly, with no printing involved.
 */
#include "gl/general_print_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds one group that owns a statement for each name, in the order given; the job takes
// ownership when the result is pushed into m_ec_groups.
std::unique_ptr<ZVECGroupEntry> ec_group(const std::string& design, const std::vector<std::string>& groups) {
    auto entry = std::make_unique<ZVECGroupEntry>();
    entry->design_name = design;
    for (const auto& name : groups) {
        auto stmt = std::make_unique<one_stmt_prefix_info>();
        stmt->name = name;
        entry->stmt_prefix_lists.push_back(std::move(stmt));
    }
    return entry;
}

TEST(GeneralPrintInfo, StartsWithNothingChosen) {
    GeneralPrintInfo job;
    EXPECT_EQ(job.m_fiscal_level, 0);
    EXPECT_TRUE(job.m_no_prefix_group);
    EXPECT_EQ(job.m_prefix_groups, nullptr);
    EXPECT_FALSE(job.m_prefix_groups_saved);
    EXPECT_TRUE(job.m_stmt_prefix_lists.empty());
    EXPECT_TRUE(job.m_prefix_dates.empty());
    EXPECT_TRUE(job.m_accum_values.empty());
    EXPECT_EQ(job.m_fiscal_entity, nullptr);
    EXPECT_EQ(job.m_glm_file, nullptr);
}

// The statement look-up of entity-comparison designs works on the group now printing and compares
// prefix-group names exactly.
TEST(GeneralPrintInfo, EntityComparisonStatementLookUp) {
    GeneralPrintInfo job;
    job.m_ec_groups.push_back(ec_group("ALPHA", {"EAST", "WEST"}));
    job.m_ec_groups.push_back(ec_group("BETA", {"NORTH", "East"}));

    struct Case {
        short current;
        const char* group;
        const char* found; // nullptr: none
    };
    // EAST exists in group 0 but is not found while group 1 is current, so there is no fallback to
    // other groups. Indexes 2 and -1 lie just outside the two groups and must give null.
    const Case cases[] = {
        {0, "EAST", "EAST"},   {0, "WEST", "WEST"},   {0, "east", nullptr},
        {0, "NORTH", nullptr}, {1, "NORTH", "NORTH"}, {1, "East", "East"},
        {1, "EAST", nullptr},  {2, "EAST", nullptr},  {-1, "EAST", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.group);
        job.m_current_ec_group = c.current;
        const one_stmt_prefix_info* stmt = find_ec_statement_info(job, c.group);
        if (c.found == nullptr) {
            EXPECT_EQ(stmt, nullptr);
        } else {
            ASSERT_NE(stmt, nullptr);
            EXPECT_EQ(stmt->name, c.found);
        }
    }
    job.m_current_ec_group = 1;
    ASSERT_NE(current_ec_prefix_lists(job), nullptr);
    // Compares addresses: the caller gets the list inside the current entry, not a copy.
    EXPECT_EQ(current_ec_prefix_lists(job), &job.m_ec_groups[1]->stmt_prefix_lists);
}

} // namespace
