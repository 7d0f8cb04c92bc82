#pragma once
// A company ready for the unattended print run without the templates: a ledger without prefixes,
// the four statements of the default accrual set as small designs built in the test (each prints
// the company's name and "Page <n>" in its header, its title under them and one body line), and
// the prefix group "Example - All Prefixes".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/io_stmt_des.h"
#include "model/prefix_grp_collection.h"
#include "tests/engine/golden_design.h"
#include "tests/support/ledger_builder.h"

namespace statementrun {

inline constexpr const char* kCompanyName = "Fixture Supply Company";

struct Statement {
    std::string name;
    std::string title;
    bool landscape = false;
};

inline const std::vector<Statement>& statements() {
    static const std::vector<Statement> list{{"IncSAccr", "Income Statement", false},
                                             {"BalSAccr", "Balance Sheet", false},
                                             {"TBalAccr", "Trial Balance", false},
                                             {"CompAccr", "Comparison Statement", true}};
    return list;
}

inline std::string underscored(std::string text) {
    for (char& c : text) {
        if (c == ' ') {
            c = '_';
        }
    }
    return text;
}

inline void write_design(const Statement& statement) {
    const std::string text = "option description " + underscored(statement.title) +
                             "\n"
                             "option page-number-on-first-page yes\n"
                             "header text\n"
                             "element field=100\n"
                             "element align=right\n"
                             "element text=Page_\n"
                             "element field=113\n"
                             "header text\n"
                             "element align=center\n"
                             "element text=" +
                             underscored(statement.title) +
                             "\n"
                             "body text\n"
                             "element text=Body_of_" +
                             statement.name + "\n";
    const auto design = build_golden_design(text);
    design->SetLandscape(statement.landscape);
    ASSERT_EQ(design->WriteStmtDes(statement.name, nullptr), IOStmtDes::kDesOk) << statement.name;
}

inline void write_prefix_groups() {
    PrefixGrpCollection groups;
    groups.m_prefixGrps.emplace_back("Example - All Prefixes", "Example - All Prefixes");
    ASSERT_EQ(groups.WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);
}

// The ledger, the four designs and the prefix groups in the current company, at `folder`.
inline void build_company(const std::string& folder) {
    testsupport::LedgerBuilder ledger(folder);
    ledger.Key({0, 0, 0}, 4).Company(1, 3, kCompanyName).Account("", "", "", "1000", "", "Cash", 1);
    ledger.Build();
    for (const Statement& statement : statements()) {
        write_design(statement);
    }
    write_prefix_groups();
}

} // namespace statementrun
