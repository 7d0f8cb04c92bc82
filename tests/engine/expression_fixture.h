#pragma once

// A small company for the expression tests: budget type 1 described "Actual", the field "AY"
// described "1 year ago activity" (so an old-syntax operand starts with a digit), two accounts with
// activity in the current period and budgets, and an in-memory accumulator collection.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/expr_node.h"
#include "gl/glm_data_file.h"
#include "model/accumulator_collection.h"
#include "platform/core/plugin_registry.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

namespace expression_fixture {

// A tree as text: numbers as %g, "F:code", "B:code[type,offset]", "A:name", a leading "-" for a
// negated operand, an operator in parentheses and "?" for an absent operand.
inline std::string describe(const ExprNode* node) {
    if (node == nullptr) {
        return "?";
    }
    if (const auto* op = dynamic_cast<const OpNode*>(node)) {
        static const char* const names[] = {" + ", " - ", " * ", " / "};
        const std::int32_t code = op->GetOperator();
        const char* name = code >= 0 && code <= 3 ? names[code] : " ?? ";
        return "(" + describe(op->Left()) + name + describe(op->Right()) + ")";
    }
    if (const auto* budget = dynamic_cast<const BudgetNode*>(node)) {
        return std::string(budget->IsNegated() ? "-" : "") + "B:" + budget->GetCode() + "[" +
               std::to_string(budget->GetBudgetType()) + "," + std::to_string(budget->GetBudgetYearOffset()) +
               "]";
    }
    if (const auto* field = dynamic_cast<const FieldNode*>(node)) {
        return std::string(field->IsNegated() ? "-" : "") + "F:" + field->GetCode();
    }
    if (const auto* accum = dynamic_cast<const AccumNode*>(node)) {
        return std::string(accum->IsNegated() ? "-" : "") + "A:" + accum->GetAccumName();
    }
    char text[64];
    std::snprintf(text, sizeof text, "%g", node->Value());
    return text;
}

class ExpressionLedger : public testing::Test {
protected:
    static constexpr short kGlmFileNumber = 17;

    void SetUp() override {
        testsupport::LedgerBuilder builder(m_company.folder(), 2025);
        builder.Key({0, 0, 0}, 4)
            .BudgetType(1, "Actual")
            .FieldDescription("AY", "1 year ago activity")
            .Account("", "", "", "1000", "", "Cash in bank", 1)
            .Account("", "", "", "4000", "", "Sales", 7)
            .Entity("", 2025, 6)
            .Calendar("", 2023, 3);
        // Current period activity: 123.45 on the asset, a credit of 500.00 on the sales account.
        builder.Activity("1000", 0, 2025, 6, 12345).Activity("4000", 0, 2025, 6, -50000, 0);
        std::array<std::int64_t, 13> budget2025{};
        std::array<std::int64_t, 13> budget2024{};
        for (std::size_t p = 0; p < 13; ++p) {
            budget2025[p] = static_cast<std::int64_t>(1000 + p + 1) * 100;
            budget2024[p] = static_cast<std::int64_t>(2000 + p + 1) * 100;
        }
        builder.Budget(2025, 1, "1000", 0, budget2025).Budget(2024, 1, "1000", 0, budget2024);
        builder.Build();
        ASSERT_NE(platform::xdll_load_module("LEDGCORE"), 0);
        m_glm = std::make_unique<GlmDataFile>(kGlmFileNumber, kvioFile::ReadOnly, kvioFile::Shared);
        ASSERT_EQ(m_glm->getConstructorStatus(), GlmDataFile::kOpened);
        for (const char* name : {"Sales", "CYTD", "BAANN"}) {
            m_accums.m_accumulators.push_back(std::make_unique<Accumulator>(name, ""));
        }
    }
    void TearDown() override { m_glm.reset(); }

    testsupport::TempCompany m_company;
    std::unique_ptr<GlmDataFile> m_glm;
    AccumulatorCollection m_accums;
};

} // namespace expression_fixture
