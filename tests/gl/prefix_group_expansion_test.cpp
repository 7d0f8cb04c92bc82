// Standard and partner prefix groups expanded into statements on small ledgers, without record
// security.

#include "gl/prefix_group_expansion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl/partner_statements.h"
#include "gl/prefix_walk.h"
#include "model/prefix_grp.h"
#include "platform/core/app_context.h"
#include "tests/gl/prefix_ledger.h"
#include "tests/support/scripted_message_box.h"

namespace {

using prefixtest::PrefixLedger;
using prefixtest::statements_text;
using Texts = std::vector<std::string>;

PrefixGrp group(short criteria, short consolidation, std::int32_t partner = 0) {
    PrefixGrp g("Sales", "Sales by region");
    g.SetSelectionCriteria(criteria);
    g.SetConsolidationOpt(consolidation);
    g.SetSinglePartner(partner);
    return g;
}

struct StandardCase {
    short criteria;
    short consolidation;
    Texts statements;
    int verdict;
};

void check_standard(const PrefixLedger& ledger, const std::vector<StandardCase>& cases) {
    for (const StandardCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "criteria " << c.criteria << " consolidation " << c.consolidation);
        StmtPrefixInfoList out;
        bool not_understood = true;
        EXPECT_EQ(
            evaluate_prefix_group(group(c.criteria, c.consolidation), &out, ledger.Glm(), &not_understood),
            c.verdict);
        EXPECT_FALSE(not_understood);
        EXPECT_EQ(statements_text(out), c.statements);
        for (const auto& s : out) {
            EXPECT_EQ(s->name, "Sales");
            EXPECT_EQ(s->description, "Sales by region");
        }
    }
}

// Any consolidation value but 1 counts as separate statements.
TEST(StandardGroups, OneLevel) {
    PrefixLedger ledger(1, {"01", "02"});
    check_standard(ledger, {
                               {0, 1, {"01..|02.."}, 4},
                               {0, 0, {"01..", "02.."}, 4},
                               {0, 2, {"01..", "02.."}, 4},
                               {1, 0, {"01..", "02.."}, 4},
                               {2, 0, {}, 0},
                               {3, 0, {}, 0},
                           });
}

// Prefix A 03 has a B but no C under it: no statement of any kind is made for it.
TEST(StandardGroups, ThreeLevels) {
    PrefixLedger ledger(3, {"011020", "011021", "012030", "021040", "0310"});
    check_standard(ledger, {
                               {0, 1, {"01.10.20|01.10.21|01.20.30|02.10.40"}, 4},
                               {0, 0, {"01.10.20", "01.10.21", "01.20.30", "02.10.40"}, 4},
                               {1, 0, {"01.10.20|01.10.21|01.20.30", "02.10.40"}, 4},
                               {2, 0, {"01.10.20|01.10.21", "01.20.30", "02.10.40"}, 4},
                               {3, 0, {"01.10.20", "01.10.21", "01.20.30", "02.10.40"}, 4},
                               {3, 7, {"01.10.20", "01.10.21", "01.20.30", "02.10.40"}, 4},
                           });
}

// Without prefix levels a consolidated group still yields its one (empty) statement.
TEST(StandardGroups, NoPrefixLevels) {
    PrefixLedger ledger(0, {});
    check_standard(ledger, {{0, 1, {""}, 0}, {0, 0, {}, 0}, {1, 0, {}, 0}});
}

// A sub-walk under a prefix typed in another case finds the GL's prefixes; the rows carry the text
// passed in.
TEST(StandardGroups, SubWalkIgnoresCase) {
    PrefixLedger ledger(2, {"AB10", "AB20", "AC10"});
    PrefixRowList rows;
    EXPECT_EQ(collect_prefixes_under_a(rows, "ab", ledger.Glm(), 0, 0, 0), 4);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(prefixtest::row_text(*rows.front()), "ab.10.");
    EXPECT_EQ(prefixtest::row_text(*rows.back()), "ab.20.");
}

// Separate-statement criteria asked to consolidate are not understood: no statement, the flag set,
// verdict 0; the user is told only in an interactive run.
TEST(StandardGroups, NotUnderstoodCombinations) {
    PrefixLedger ledger(3, {"011020"});
    for (bool background : {false, true}) {
        for (short criteria = 1; criteria <= 4; ++criteria) {
            SCOPED_TRACE(testing::Message() << "criteria " << criteria << (background ? " background" : ""));
            KVGetApp()->SetBackground(background);
            testsupport::ScriptedMessageBox box;
            if (!background) {
                box.answer(IDOK);
            }
            StmtPrefixInfoList out;
            bool not_understood = false;
            EXPECT_EQ(evaluate_prefix_group(group(criteria, 1), &out, ledger.Glm(), &not_understood), 0);
            EXPECT_TRUE(not_understood);
            EXPECT_TRUE(out.empty());
            ASSERT_EQ(box.asked().size(), background ? 0u : 1u);
            if (!background) {
                EXPECT_EQ(box.lastText(),
                          "Prefix group \"Sales\" not understood.  The prefix group will not be processed.");
                EXPECT_EQ(box.asked().front().style & MB_ICONMASK, MB_ICONINFORMATION);
            }
        }
    }
    KVGetApp()->SetBackground(false);
}

TEST(VerdictRules, StatusesAndMerges) {
    struct Status {
        int status;
        int verdict;
    };
    for (const Status& s :
         {Status{0, 4}, Status{13, 4}, Status{23, 2}, Status{12, 1}, Status{1, 1}, Status{99, 1}}) {
        EXPECT_EQ(authorization_from_status(s.status), s.verdict) << s.status;
    }
    struct Merge {
        int stored;
        int incoming;
        int bi;
        int tri;
    };
    const Merge merges[] = {{0, 3, 2, 3}, {0, 4, 4, 4}, {4, 2, 2, 3}, {4, 3, 2, 3}, {2, 4, 2, 3},
                            {2, 3, 2, 3}, {4, 1, 1, 1}, {3, 4, 3, 3}, {4, 4, 4, 4}, {0, 0, 0, 0}};
    for (const Merge& m : merges) {
        SCOPED_TRACE(testing::Message() << m.stored << " + " << m.incoming);
        int bi = m.stored;
        merge_bi_state_authorization(bi, m.incoming);
        EXPECT_EQ(bi, m.bi);
        int tri = m.stored;
        merge_tri_state_authorization(tri, m.incoming);
        EXPECT_EQ(tri, m.tri);
    }
    EXPECT_FALSE(rls_should_fast_fail(1)) << "record security does not apply outside a run";
}

// The company is the one fiscal entity: a listed partner gets one statement of every prefix with
// its company share; an unlisted one gets none.
TEST(PartnerGroups, CompanyLevelEntity) {
    PrefixLedger ledger(1, {"01", "02"}, 1, [](testsupport::LedgerBuilder& b) {
        b.Partner(3, "Three").Partner(12, "Twelve").Share("", 1, 12, 25000000);
    });
    StmtPrefixInfoList out;
    EXPECT_EQ(evaluate_prefix_group(group(6, 0, 12), &out, ledger.Glm(), nullptr), 4);
    EXPECT_EQ(statements_text(out), (Texts{"01..@12:0.25|02..@12:0.25"}));

    out.clear();
    EXPECT_EQ(evaluate_prefix_group(group(6, 1, 3), &out, ledger.Glm(), nullptr), 0);
    EXPECT_TRUE(out.empty());

    out.clear();
    EXPECT_EQ(evaluate_prefix_group(group(4, 0), &out, ledger.Glm(), nullptr), 4);
    EXPECT_EQ(statements_text(out), (Texts{"01..@12:0.25|02..@12:0.25"})) << "partner 3 yields none";
}

// Entities per prefix A: every partner yields a statement, in partner-number order, empty for a
// partner with no share anywhere; each row carries the share of its own entity.
TEST(PartnerGroups, EntitiesPerPrefixA) {
    PrefixLedger ledger(2, {"0110", "0120", "0210"}, 2, [](testsupport::LedgerBuilder& b) {
        b.Entity("01", 2025, 1).Entity("02", 2025, 1);
        b.Partner(3, "Three").Partner(5, "Five").Partner(9, "Nine");
        b.Share("02", 1, 3, 40000000).Share("02", 2, 9, 60000000).Share("01", 1, 9, 100000000);
    });
    StmtPrefixInfoList out;
    EXPECT_EQ(evaluate_prefix_group(group(4, 0), &out, ledger.Glm(), nullptr), 4);
    EXPECT_EQ(statements_text(out), (Texts{"02.10.@3:0.4", "", "01.10.@9:1|01.20.@9:1|02.10.@9:0.6"}));
}

// Entities per prefix A+B: an A+B in which the partner holds no share adds no row.
TEST(PartnerGroups, EntitiesPerPrefixAB) {
    PrefixLedger ledger(3, {"011020", "011021", "012030", "021040"}, 3, [](testsupport::LedgerBuilder& b) {
        b.Entity("0110", 2025, 1).Entity("0120", 2025, 1).Entity("0210", 2025, 1);
        b.Partner(7, "Seven").Share("0110", 1, 7, 50000000).Share("0210", 1, 7, 100000000);
    });
    StmtPrefixInfoList out;
    EXPECT_EQ(single_partner_statement(&out, "P", "", ledger.Glm(), 7), 4);
    EXPECT_EQ(statements_text(out), (Texts{"01.10.20@7:0.5|01.10.21@7:0.5|02.10.40@7:1"}));

    std::string key;
    bool found = false;
    first_account_key_under_a("02", key, ledger.Glm(), found);
    EXPECT_TRUE(found);
    EXPECT_EQ(key.substr(0, 6), "021040");
    first_account_key_under_ab("01", key, "30", ledger.Glm(), found);
    EXPECT_FALSE(found);
    EXPECT_DOUBLE_EQ(prefix_partner_share(7, "01", "10", "21", ledger.Glm()), 0.5);
    EXPECT_DOUBLE_EQ(prefix_partner_share(7, "01", "20", "30", ledger.Glm()), 0);
}

} // namespace
