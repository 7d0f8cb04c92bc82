// Custom prefix groups expanded on a three-level ledger whose fiscal entities are the A+B+C
// prefixes, without record security.

#include "gl/custom_prefix_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl/prefix_group_expansion.h"
#include "model/prefix_grp.h"
#include "tests/gl/prefix_ledger.h"

namespace {

using prefixtest::PrefixLedger;
using prefixtest::statements_text;
using Texts = std::vector<std::string>;
using Opt = PrefixIOItem::PrefixOpts;

// Options and values alternate from prefix A down to the partner. Whatever a case leaves out
// counts as not entered, so a row names just the levels it is about.
PrefixIOItem item(short a_opt, const std::string& a, short b_opt = Opt::NothingEntered,
                  const std::string& b = "", short c_opt = Opt::NothingEntered, const std::string& c = "",
                  short partner_opt = Opt::NothingEntered, std::int32_t partner = 0) {
    return PrefixIOItem(a_opt, a, b_opt, b, c_opt, c, partner_opt, partner);
}

// One group and what its expansion must give. A consolidation of 1 gathers the rows into one
// statement, 0 lets each row make its own. In the statement texts, a bar separates prefix rows, @
// introduces partners with their share, and !0 marks a row whose verdict is 0; a verdict of 4 is
// not written out.
struct CustomCase {
    const char* what;
    short consolidation;
    std::vector<PrefixIOItem> rows;
    Texts statements;
    int verdict;
};

class CustomGroups : public testing::Test {
protected:
    // Partners 3 and 9 share 011020; 9 owns 011021, 3 owns 012030; 021040 lists nobody.
    PrefixLedger ledger{3, {"011020", "011021", "012030", "021040"}, 4, [](testsupport::LedgerBuilder& b) {
                            for (const char* e : {"011020", "011021", "012030", "021040"}) {
                                b.Entity(e, 2025, 1);
                            }
                            b.Partner(3, "Three").Partner(7, "Seven").Partner(9, "Nine");
                            // Shares are stored scaled by 100 million: 50000000 reads back as 0.5
                            // and 100000000 as 1. Partner 7 exists but gets no share, which the
                            // cases about an emptied statement rely on.
                            b.Share("011020", 1, 3, 50000000).Share("011020", 2, 9, 50000000);
                            b.Share("011021", 1, 9, 100000000).Share("012030", 1, 3, 100000000);
                        }};

    void Check(const std::vector<CustomCase>& cases) {
        // The ledger is shared by the cases and only read, while the group and the output list are
        // made anew for each, so no statement carries over from one case to the next.
        for (const CustomCase& c : cases) {
            SCOPED_TRACE(c.what);
            PrefixGrp group("Custom", "Custom group");
            group.SetSelectionCriteria(PrefixGrp::CustomPrefixGroup);
            group.SetConsolidationOpt(c.consolidation);
            group.m_prefixes = c.rows;
            StmtPrefixInfoList out;
            EXPECT_EQ(evaluate_prefix_group(group, &out, ledger.Glm(), nullptr), c.verdict);
            EXPECT_EQ(statements_text(out), c.statements);
        }
    }
};

// Given values are used as typed and carry no verdict of their own without record security (0);
// walked prefixes carry the verdict of their fetch.
TEST_F(CustomGroups, RowOptions) {
    // Where rows with verdict 0 and 4 meet, the group reports 4, as in the first and last case.
    // Shares of partners put on one row are added: 3 and 9 hold 0.5 each of 011020, giving @3,9:1.
    // In the case per partner, 3 gets half of 011020 and all of 012030, while 9 gets the other
    // half of 011020 and all of 011021.
    Check({
        {"consolidated: every A, then every B under 01",
         1,
         {item(Opt::ConsolidateAll, ""), item(Opt::OneValue, "01", Opt::OneStatementEach)},
         {"01..|02..|01.10.!0|01.20.!0"},
         4},
        {"one statement per A", 0, {item(Opt::OneStatementEach, "")}, {"01..", "02.."}, 4},
        {"per 01+B, every C under it",
         0,
         {item(Opt::OneValue, "01", Opt::OneStatementEach, "", Opt::ConsolidateAll)},
         {"01.10.20|01.10.21", "01.20.30"},
         4},
        {"per 01+B, C left empty",
         0,
         {item(Opt::OneValue, "01", Opt::OneStatementEach)},
         {"01.10.!0", "01.20.!0"},
         0},
        {"a partner without a share adds nothing",
         0,
         {item(Opt::OneValue, "01", Opt::OneValue, "10", Opt::OneValue, "20", Opt::OneValue, 7)},
         {},
         0},
        {"an emptied consolidated statement is dropped",
         1,
         {item(Opt::OneValue, "01", Opt::OneValue, "10", Opt::OneValue, "20", Opt::OneValue, 7)},
         {},
         0},
        {"a partner's share of a given prefix",
         0,
         {item(Opt::OneValue, "01", Opt::OneValue, "10", Opt::OneValue, "20", Opt::OneValue, 9)},
         {"01.10.20@9:0.5!0"},
         0},
        {"one statement per partner of the entity, in entry order",
         0,
         {item(Opt::OneValue, "01", Opt::OneValue, "10", Opt::OneValue, "20", Opt::OneStatementEach)},
         {"01.10.20@3:0.5!0", "01.10.20@9:0.5!0"},
         0},
        {"every partner of the entity on one row",
         0,
         {item(Opt::OneValue, "01", Opt::OneValue, "10", Opt::OneValue, "20", Opt::ConsolidateAll)},
         {"01.10.20@3,9:1!0"},
         0},
        {"per partner, the prefixes under 01 whose entities list it",
         0,
         {item(Opt::OneValue, "01", Opt::ConsolidateAll, "", Opt::NothingEntered, "", Opt::OneStatementEach)},
         {"01.10.20@3:0.5|01.20.30@3:1", "01.10.20@9:0.5|01.10.21@9:1"},
         4},
        {"rows in stored order, each with its own statements",
         0,
         {item(Opt::OneValue, "02", Opt::OneValue, "10", Opt::OneValue, "40"),
          item(Opt::OneStatementEach, "")},
         {"02.10.40!0", "01..", "02.."},
         4},
    });
}

// A statement for an A-consolidated row of a separate-statement group stays even when the GL holds
// no prefix A.
TEST(CustomGroupsWithoutPrefixes, ConsolidatedRowKeepsItsEmptyStatement) {
    PrefixLedger ledger(3, {});
    PrefixGrp group("Custom", "");
    group.SetConsolidationOpt(0);
    group.m_prefixes = {item(Opt::ConsolidateAll, "")};
    StmtPrefixInfoList out;
    // No prefix is fetched here, so the verdict stays 0 although a statement comes out.
    EXPECT_EQ(evaluate_custom_prefix_group(group, &out, ledger.Glm()), 0);
    EXPECT_EQ(statements_text(out), (Texts{""}));
}

TEST(PartnerMap, AscendingPartnersAndVerdict) {
    PartnerStatementMap map;
    EXPECT_EQ(partner_map_verdict(map), 0);
    // Partner 9 goes in before partner 3 on purpose: the statements must come out by partner
    // number, not in order of insertion.
    map[9] = new_stmt_prefix_info("G", "");
    map[3] = new_stmt_prefix_info("G", "");
    // One statement that is not fully authorised is enough to turn the verdict of the whole map to
    // 3, and it is the one written with a leading minus below.
    map[9]->fully_authorised = false;
    EXPECT_EQ(partner_map_verdict(map), 3);
    add_prefix_row(map[9]->rows, "01", "", "", 9, 1, 4);
    add_prefix_row(map[3]->rows, "02", "", "", 3, 1, 4);
    StmtPrefixInfoList out;
    // Hands the statements over to the list and leaves the map empty, ready for another row of the
    // group.
    append_partner_statements(map, &out);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(statements_text(out), (Texts{"02..@3:1", "-01..@9:1"}));
}

} // namespace
