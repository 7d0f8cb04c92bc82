#pragma once
// Small template designs for the default-statement creation, written with the model's own writer,
// and a company whose chart of accounts the creation turns into ranges.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/io_amount_cell_class.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_def_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/temp_company.h"

namespace defaults {

// The range every template line starts with, so a line the creation leaves alone shows.
inline constexpr const char* kTemplateFrom = "9990";
inline constexpr const char* kTemplateTo = "9999";

struct ColumnSpec {
    std::string field; // a GL field code, or the stored expression of an expression column
    bool expression = false;
    std::vector<std::string> headings{"Template", "heading"};
};

inline std::unique_ptr<IOColumnInstrClass> columns(const std::vector<ColumnSpec>& specs) {
    auto instr = std::make_unique<IOColumnInstrClass>();
    unsigned short position = 2000;
    for (const ColumnSpec& spec : specs) {
        auto column = std::make_unique<IOColumnDefClass>();
        if (spec.expression) {
            column->SetColumnDefType(IOColumnDefClass::ExpressionColumn);
            column->SetExpressionName("Difference");
            column->SetExpression(spec.field);
        } else {
            column->SetGLField(spec.field);
        }
        column->m_headingLines = spec.headings;
        column->SetStartingPos(position);
        column->SetWidth(1000);
        column->SetColumnType(ColumnCurrency);
        position += 1200;
        instr->m_columnDefs.push_back(std::move(column));
    }
    instr->SetMaxNumHeadingLines(2);
    return instr;
}

// An Amount line holding the template's own range; `netIncomeCell` adds a first cell that prints
// the accrual net-income accumulator in place of its column's field.
inline std::unique_ptr<IOAmountInstrClass> amount(bool netIncomeCell = false) {
    auto instr = std::make_unique<IOAmountInstrClass>();
    instr->m_acctRanges.push_back(
        std::make_unique<IOAcctRangeClass>(IOAcctRangeClass::FullAccounts, kTemplateFrom, kTemplateTo));
    if (netIncomeCell) {
        auto cell = std::make_unique<IOAmountCellClass>();
        cell->SetColumnID(0);
        cell->SetOverrideColumnField(1);
        cell->SetOverridingType(IOAmountCellClass::AccumulatorOverride);
        cell->SetGenericOverrideField("Default Net Income - Accrual");
        instr->m_amountCells.push_back(std::move(cell));
    }
    return instr;
}

// A template: one Column line, then `amounts` Amount lines.
inline std::unique_ptr<IOStmtDes> template_design(const std::vector<ColumnSpec>& specs, int amounts,
                                                  bool netIncomeCell = false) {
    auto design = std::make_unique<IOStmtDes>();
    design->SetStmtDesDesc("Template");
    design->m_body.push_back(columns(specs));
    for (int i = 0; i < amounts; ++i) {
        design->m_body.push_back(amount(netIncomeCell && i == 0));
    }
    return design;
}

// Saves `design` as the template `name` (".ZVL") in `folder`: written as a design of the current
// company, then moved.
inline void write_template(const testsupport::TempCompany& company, const std::string& folder,
                           const std::string& name, IOStmtDes& design) {
    const std::string scratch = "Scratch" + name;
    ASSERT_EQ(design.WriteStmtDes(scratch, nullptr), IOStmtDes::kDesOk);
    std::filesystem::rename(company.typeFile("ZVD", scratch + ".ZVD"), folder + "/" + name + ".ZVL");
}

// The four templates: the income statement with five Amount lines (one more than its types), the
// balance sheet with six (its first line's first cell prints the net-income accumulator), the trial
// balance with six (one more than its groups), the comparison with four. Their columns take the
// accrual balance and activity, a monthly accrual field and an expression naming "ACRBAL" twice.
inline void write_templates(const testsupport::TempCompany& company, const std::string& folder) {
    const std::vector<ColumnSpec> specs{
        {"ACRBAL"}, {"ACRACT"}, {"ZVP3", false, {"Month", "three"}}, {"\"ACRBAL\" - \"ACRBAL\" * 2", true}};
    write_template(company, folder, "DefIncS", *template_design(specs, 5));
    write_template(company, folder, "DefBalS", *template_design(specs, 6, true));
    write_template(company, folder, "DefTBal", *template_design(specs, 6));
    write_template(company, folder, "DefComp", *template_design(specs, 4));
}

// A company without prefixes: accounts with their types, in account order; `method` 1 accrual, 2
// cash, 3 both.
inline void build_ledger(const std::string& folder, int method,
                         const std::vector<std::pair<std::string, int>>& accounts) {
    testsupport::LedgerBuilder builder(folder, 2025);
    builder.Key({0, 0, 0}, 4).Company(1, method);
    for (const auto& [account, type] : accounts) {
        builder.Account("", "", "", account, "", "Account " + account, type);
    }
    builder.Build();
}

// One account of each type 1 to 12, types 7 to 10 with two accounts each, in account order.
inline std::vector<std::pair<std::string, int>> chart_of_every_type() {
    return {{"1000", 1},  {"1500", 2},  {"2000", 3},  {"2500", 4}, {"3000", 5}, {"3500", 6},
            {"4000", 7},  {"4100", 7},  {"5000", 8},  {"5100", 8}, {"6000", 9}, {"6100", 9},
            {"7000", 10}, {"7100", 10}, {"8000", 11}, {"8500", 12}};
}

} // namespace defaults
