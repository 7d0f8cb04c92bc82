/*
 * Checks the two directions between a budget type and its description: translate_budget_type goes
 * from number to text, and find_budget_type_from_desc goes back. Neither is handed a company, so a
 * test that needs descriptions first sets up a TempCompany and builds its budget sections, and
 * only then calls them. A type outside 0 to 10 gives an error text, while a text without a match
 * gives type 0.
 */
#include "model/budget_types.h"
#include "platform/core/company.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

namespace {

TEST(TranslateBudgetType, NoneAndOutOfRangeTypes) {
    EXPECT_EQ(translate_budget_type(0), "");
    // Just above the range, just below it and far above: the range ends at 10, so 11 is the first
    // one refused.
    for (short type : {short{11}, short{-1}, short{200}}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(translate_budget_type(type), "Error - Invalid budget type");
    }
}

TEST(TranslateBudgetType, DescriptionsOfTheCompanysBudgetTypes) {
    testsupport::TempCompany company;
    testsupport::LedgerBuilder(company.folder())
        .BudgetType(1, "Original budget")
        .BudgetType(10, "Stretch")
        .Build();
    EXPECT_EQ(translate_budget_type(1), "Original budget");
    EXPECT_EQ(translate_budget_type(10), "Stretch");
    EXPECT_EQ(translate_budget_type(2), "") << "a type the company does not define";
}

// A company with all ten budget types.
const char* const kDescriptions[] = {"Original budget", "Revised budget", "Forecast", "Prior year",
                                     "Board target",    "Quarter plan",   "Low case", "High case",
                                     "Rolling",         "Stretch"};

TEST(TranslateBudgetType, EveryTypeGivesItsSectionsDescription) {
    testsupport::TempCompany company;
    testsupport::LedgerBuilder builder(company.folder());
    for (int type = 1; type <= 10; ++type) {
        // Types count from 1 and the array from 0, so type 10 takes entry 9.
        builder.BudgetType(type, kDescriptions[type - 1]);
    }
    builder.Build();
    for (short type = 1; type <= 10; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(translate_budget_type(type), kDescriptions[type - 1]);
    }
}

TEST(FindBudgetTypeFromDesc, DescriptionsGiveTheirType) {
    testsupport::TempCompany company;
    testsupport::LedgerBuilder(company.folder())
        .BudgetType(2, "Revised budget")
        .BudgetType(5, "Forecast")
        .BudgetType(7, "forecast")
        .BudgetType(10, "Stretch")
        .Build();
    // The whole text has to match apart from case, so a shorter text or a trailing space finds
    // nothing.
    struct Case {
        const char* text;
        unsigned short type;
    };
    const Case cases[] = {
        {"Revised budget", 2},
        {"REVISED BUDGET", 2},
        {"stretch", 10},
        {"FORECAST", 5}, // the first of two sections with the text
        {"Revised", 0},
        {"Revised budget ", 0},
        {"Original budget", 0},
        {"", 0}, // the sections the company leaves undefined have no text, and do not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(find_budget_type_from_desc(c.text), c.type);
    }
}

TEST(FindBudgetTypeFromDesc, AnUndefinedSectionIsSkipped) {
    testsupport::TempCompany company;
    testsupport::LedgerBuilder(company.folder()).BudgetType(1, "Original budget").Build();
    // A defined section without a description, after the undefined sections 118 and 119.
    company.database().prepare("INSERT INTO gl_budget_section (section, description) VALUES (120, '')").run();
    // Type 1 is section 117, so types 2 and 3 are the undefined 118 and 119, and section 120 is
    // type 4. Its empty description is defined, so an empty text finds it, where in the test above
    // it finds nothing.
    EXPECT_EQ(find_budget_type_from_desc(""), 4);
}

} // namespace
