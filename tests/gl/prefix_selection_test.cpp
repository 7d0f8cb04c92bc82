// The prefix selection of a print run: groups chosen from the prefix-groups file, the copies kept
// for the error page, designs dropped under record security and the fiscal dates of the entities
// the statements touch.

#include "gl/prefix_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/prefix_grp_collection.h"
#include "tests/gl/prefix_ledger.h"

namespace {

using prefixtest::PrefixLedger;
using prefixtest::statements_text;
using Texts = std::vector<std::string>;

void write_groups(const std::vector<PrefixGrp>& groups) {
    PrefixGrpCollection collection;
    collection.m_prefixGrps = groups;
    ASSERT_EQ(collection.WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);
}

PrefixGrp standard(const std::string& name, short criteria, short consolidation) {
    PrefixGrp g(name, name + " statements");
    g.SetSelectionCriteria(criteria);
    g.SetConsolidationOpt(consolidation);
    return g;
}

// Chosen names are found without regard to case, group after group in the order chosen; a name
// chosen twice in another case is expanded once; a missing group adds nothing.
TEST(PrefixSelection, ChosenGroupsInOrderOnce) {
    PrefixLedger ledger(1, {"01", "02"});
    write_groups({standard("Each", 1, 0), standard("All", 0, 1)});
    const StmtPrefixInfoList out =
        evaluate_prefix_groups({"all", "Nothing", "EACH", "each", "ALL"}, ledger.Glm());
    EXPECT_EQ(statements_text(out), (Texts{"01..|02..", "01..", "02.."}));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.front()->name, "All");
    EXPECT_EQ(out.back()->description, "Each statements");
}

TEST(PrefixSelection, UnreadableGroupsFile) {
    PrefixLedger ledger(1, {"01"});
    EXPECT_TRUE(evaluate_prefix_groups({"All"}, ledger.Glm()).empty());
    StmtPrefixInfoList out;
    bool unreadable = false;
    EXPECT_EQ(evaluate_ec_prefix_groups("All", ledger.Glm(), &out, &unreadable), 0);
    EXPECT_TRUE(unreadable);
}

// An entity-comparison group is always expanded as consolidated, and the file keeps its option.
TEST(PrefixSelection, EntityComparisonGroupsConsolidate) {
    PrefixLedger ledger(1, {"01", "02"});
    write_groups({standard("Pair", 0, 0)});
    StmtPrefixInfoList out;
    bool unreadable = false;
    EXPECT_EQ(evaluate_ec_prefix_groups("PAIR", ledger.Glm(), &out, &unreadable), 4);
    EXPECT_FALSE(unreadable);
    EXPECT_EQ(statements_text(out), (Texts{"01..|02.."}));
    auto again = PrefixGrpCollection::ReadPrefixGrpCollection("PREFIXES", nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->m_prefixGrps.front().GetConsolidationOpt(), 0);
}

// Copies keep names, flags, keys, share and verdict, and leave partners and fiscal dates behind.
TEST(PrefixSelection, CopiesForTheErrorPage) {
    StmtPrefixInfoList source;
    source.push_back(new_stmt_prefix_info("G", "Group"));
    source.back()->fully_authorised = false;
    add_prefix_row(source.back()->rows, "01", "10", "", 3, 0.5, 2);
    source.back()->rows.back()->AddPartner(9, 0.25);
    PrefixDateInfo dates;
    source.back()->rows.back()->m_fiscal_dates = &dates;
    StmtPrefixInfoList copy;
    build_statement_prefix_lists(&source, &copy);
    build_statement_prefix_lists(nullptr, &copy);
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy.front()->name, "G");
    EXPECT_EQ(copy.front()->description, "Group");
    EXPECT_FALSE(copy.front()->fully_authorised);
    ASSERT_EQ(copy.front()->rows.size(), 1u);
    const PrefixPartner& row = *copy.front()->rows.front();
    EXPECT_EQ(row.m_abc_key, source.front()->rows.front()->m_abc_key);
    EXPECT_DOUBLE_EQ(row.m_share, 0.75);
    EXPECT_TRUE(row.m_partners.empty());
    EXPECT_EQ(row.m_fiscal_dates, nullptr);
    EXPECT_EQ(row.m_authorisation, 2);
}

TEST(PrefixSelection, DropDesignFromRun) {
    std::vector<std::string> run = {"Pack.ZVN", "bal.zvd", "Inc.ZVD"};
    DesignItemList items;
    for (const char* n : {"BAL", "Inc"}) {
        items.push_back(std::make_unique<ZVDesignItem>());
        items.back()->name = n;
        items.back()->accum_names = std::make_unique<std::vector<std::string>>(1, "TOTAL");
    }
    drop_design_from_run(run, "Bal", items);
    EXPECT_EQ(run, (Texts{"Pack.ZVN", "Inc.ZVD"}));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front()->name, "Inc");
}

std::vector<std::string> date_texts(const PrefixDateList& dates) {
    std::vector<std::string> out;
    for (const auto& d : dates) {
        out.push_back(d->m_prefix_a + "." + d->m_prefix_b + "." + d->m_prefix_c + " p" +
                      std::to_string(d->m_period) + (d->m_thirteen_periods ? " 13" : " 12"));
    }
    return out;
}

// Entities per prefix A: a row for all of 01 and a row 01 10 20 share one record; an entity with a
// 13-period year sits beside one of 12; the entity-comparison designs' rows are covered too.
TEST(FiscalDates, EntitiesPerPrefixA) {
    PrefixLedger ledger(3, {"011020", "021040", "031050"}, 2, [](testsupport::LedgerBuilder& b) {
        b.Entity("01", 2025, 4).Calendar("01", 2024, 3);
        b.Entity("02", 2025, 13, true).Calendar("02", 2024, 3, true);
        b.Entity("03", 2025, 2).Calendar("03", 2024, 3);
    });
    StmtPrefixInfoList statements;
    statements.push_back(new_stmt_prefix_info("G", ""));
    add_prefix_row(statements.back()->rows, "02", "10", "40", 0, 0, 4);
    add_prefix_row(statements.back()->rows, "01", "", "", 0, 0, 4);
    add_prefix_row(statements.back()->rows, "01", "10", "20", 0, 0, 4);
    ECGroupList ec;
    ec.push_back(std::make_unique<ZVECGroupEntry>());
    ec.back()->stmt_prefix_lists.push_back(new_stmt_prefix_info("E", ""));
    add_prefix_row(ec.back()->stmt_prefix_lists.back()->rows, "03", "10", "50", 0, 0, 4);

    const PrefixDateList dates = build_prefix_date_list(&statements, ledger.Glm(), &ec);
    ASSERT_EQ(date_texts(dates), (Texts{"01.. p4 12", "02.. p13 13", "03.. p2 12"}));
    const auto& rows = statements.front()->rows;
    auto it = rows.begin();
    EXPECT_EQ((*it++)->m_fiscal_dates, dates[1].get());
    EXPECT_EQ((*it++)->m_fiscal_dates, dates[0].get());
    EXPECT_EQ((*it++)->m_fiscal_dates, dates[0].get());
    EXPECT_EQ(ec.front()->stmt_prefix_lists.front()->rows.front()->m_fiscal_dates, dates[2].get());
}

// Entities per prefix A+B and a row for all of 01: one record for every A+B under 01, the row
// linked to the last one met. A row naming an A the GL lacks gets no dates.
TEST(FiscalDates, EntitiesPerPrefixABUnderOneA) {
    PrefixLedger ledger(3, {"011020", "012030", "021040"}, 3, [](testsupport::LedgerBuilder& b) {
        b.Entity("0110", 2025, 5).Calendar("0110", 2024, 3);
        b.Entity("0120", 2025, 13, true).Calendar("0120", 2024, 3, true);
        b.Entity("0210", 2025, 1).Calendar("0210", 2024, 3);
    });
    StmtPrefixInfoList statements;
    statements.push_back(new_stmt_prefix_info("G", ""));
    add_prefix_row(statements.back()->rows, "01", "", "", 0, 0, 4);
    add_prefix_row(statements.back()->rows, "09", "10", "", 0, 0, 4);
    const PrefixDateList dates = build_prefix_date_list(&statements, ledger.Glm(), nullptr);
    ASSERT_EQ(date_texts(dates), (Texts{"01.10. p5 12", "01.20. p13 13"}));
    EXPECT_EQ(statements.front()->rows.front()->m_fiscal_dates, dates[1].get());
    EXPECT_EQ(statements.front()->rows.back()->m_fiscal_dates, nullptr);
}

} // namespace
