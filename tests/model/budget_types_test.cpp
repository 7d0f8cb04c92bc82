#include "model/budget_types.h"
#include "platform/core/company.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

#include <gtest/gtest.h>

namespace {

TEST(TranslateBudgetType, NoneAndOutOfRangeTypes) {
    EXPECT_EQ(translate_budget_type(0), "");
    for (short type : {short{11}, short{-1}, short{200}}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(translate_budget_type(type), "Error - Invalid budget type");
    }
}

TEST(TranslateBudgetType, DescriptionsOfTheCompanysBudgetTypes) {
    testsupport::TempCompany company;
    testsupport::LedgerBuilder(company.folder()).BudgetType(1, "Original budget").BudgetType(10, "Stretch").Build();
    EXPECT_EQ(translate_budget_type(1), "Original budget");
    EXPECT_EQ(translate_budget_type(10), "Stretch");
    EXPECT_EQ(translate_budget_type(2), "") << "a type the company does not define";
}

} // namespace
