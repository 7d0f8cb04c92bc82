// Prefix-group expansion and the run's selection under record security: operator "alice" may see
// prefix A 01 only, so everything under 02 is withheld.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/report.h"
#include "gl/custom_prefix_group.h"
#include "gl/partner_statements.h"
#include "gl/prefix_group_expansion.h"
#include "gl/prefix_selection.h"
#include "gl/prefix_walk.h"
#include "gl/rls_prefix_cache.h"
#include "gl/rls_prefix_group_cache.h"
#include "gl/rls_statement_design_cache.h"
#include "model/prefix_grp_collection.h"
#include "tests/gl/prefix_ledger.h"
#include "tests/gl/rls_fixture.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/text_report.h"

namespace {

using prefixtest::statements_text;
using rlstest::RlsCompany;
using Texts = std::vector<std::string>;

const std::vector<std::string> kPrefixes = {"011020", "011021", "012030", "021040"};

PrefixGrp standard(const std::string& name, short criteria, short consolidation) {
    PrefixGrp g(name, name + " statements");
    g.SetSelectionCriteria(criteria);
    g.SetConsolidationOpt(consolidation);
    return g;
}

// Every link of the prefix cache leads to a later key or to the end of file.
void expect_chains_lead_forward(const RLSPrefixCacheManager& cache) {
    for (const auto& [key, object] : cache.Objects()) {
        const RLSPrefixCacheObject* next = object->GetNext();
        if (next != nullptr && !next->IsEndOfFile()) {
            EXPECT_TRUE(RLSPrefixKeyLess()(key, next->m_key)) << key << " -> " << next->m_key;
        }
    }
}

std::string verdicts(const RLSPrefixCacheManager& cache) {
    std::string out;
    for (const auto& [key, object] : cache.Objects()) {
        out += key + "=" + std::to_string(object->m_authorization) + "/" +
               std::to_string(object->m_existence) + " ";
    }
    return out;
}

class PrefixGroupsUnderSecurity : public testing::Test {
protected:
    void Start(bool extended = true, const std::string& visible = "01") {
        company = std::make_unique<RlsCompany>(kPrefixes, extended);
        company->SetGrants({{1, visible, visible}});
        platform::record_security_flush();
        manager = &company->StartRun();
        ASSERT_TRUE(manager->GetRLSPreprocessingNecessary());
    }
    RLSPrefixCacheManager& Prefixes() const { return *manager->getPrefixCM(); }

    std::unique_ptr<RlsCompany> company;
    RLSCacheManager* manager = nullptr;
};

// A withheld prefix still becomes a row, with verdict 2, and its statement is flagged; every prefix
// met is cached in the order met.
TEST_F(PrefixGroupsUnderSecurity, StandardWalksFlagWithheldPrefixes) {
    Start();
    // A prefix judged earlier in the run keeps that verdict.
    Prefixes().GetCacheObject("012030")->m_authorization = NOT_AUTHORIZED;
    StmtPrefixInfoList out;
    EXPECT_EQ(evaluate_prefix_group(standard("All", 0, 1), &out, company->Glm(), nullptr), 2);
    EXPECT_EQ(statements_text(out), (Texts{"-01.10.20|01.10.21|01.20.30|02.10.40!2"}));
    EXPECT_EQ(verdicts(Prefixes()), "011020=4/1 011021=4/1 012030=2/0 021040=2/1 ");
    EXPECT_EQ(Prefixes().FindCacheObject("011020")->GetNext(), Prefixes().FindCacheObject("011021"));
    EXPECT_EQ(Prefixes().FindCacheObject("012030")->GetNext(), Prefixes().FindCacheObject("021040"));

    out.clear();
    EXPECT_EQ(evaluate_prefix_group(standard("EachA", 1, 0), &out, company->Glm(), nullptr), 3);
    EXPECT_EQ(statements_text(out), (Texts{"01.10.20|01.10.21|01.20.30", "-02.10.40!2"}));
    out.clear();
    EXPECT_EQ(evaluate_prefix_group(standard("EachC", 3, 0), &out, company->Glm(), nullptr), 3);
    EXPECT_EQ(statements_text(out), (Texts{"01.10.20", "01.10.21", "01.20.30", "-02.10.40!2"}));
    expect_chains_lead_forward(Prefixes());
}

// Without the detailed error page the consolidated walk stops right after the first withheld prefix.
TEST_F(PrefixGroupsUnderSecurity, FastFailStopsAtTheFirstRefusal) {
    Start(false, "02");
    StmtPrefixInfoList out;
    EXPECT_EQ(evaluate_prefix_group(standard("All", 0, 1), &out, company->Glm(), nullptr), 2);
    EXPECT_EQ(statements_text(out), (Texts{"-01.10.20!2"}));
}

// A partner that the company does not list is refused rather than silently skipped.
TEST_F(PrefixGroupsUnderSecurity, UnlistedPartnerIsRefused) {
    Start();
    StmtPrefixInfoList out;
    EXPECT_EQ(single_partner_statement(&out, "P", "", company->Glm(), 5), 2);
    EXPECT_TRUE(out.empty());
}

// A row naming a prefix the GL lacks caches it as not existing (verdict 4), then the next prefix
// the GL holds with its own verdict. Each row's verdict starts afresh: a withheld first row does not
// flag the statement of the next.
TEST_F(PrefixGroupsUnderSecurity, CustomRowsJudgeTheirOwnPrefixes) {
    Start();
    using Opt = PrefixIOItem::PrefixOpts;
    PrefixGrp group("Custom", "");
    group.SetConsolidationOpt(0);
    group.m_prefixes = {PrefixIOItem(Opt::OneValue, "02", Opt::OneValue, "10", Opt::OneValue, "40", 0, 0),
                        PrefixIOItem(Opt::OneValue, "01", Opt::OneValue, "10", Opt::OneValue, "99", 0, 0),
                        PrefixIOItem(Opt::OneValue, "01", Opt::OneValue, "10", Opt::OneValue, "20", 0, 0)};
    StmtPrefixInfoList out;
    EXPECT_EQ(evaluate_custom_prefix_group(group, &out, company->Glm()), 3);
    EXPECT_EQ(statements_text(out), (Texts{"-02.10.40!2", "01.10.99", "01.10.20"}));
    const RLSPrefixCacheObject* missing = Prefixes().FindCacheObject("011099");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->m_existence, DOES_NOT_EXIST);
    EXPECT_EQ(missing->m_authorization, FULLY_AUTHORIZED);
    ASSERT_NE(missing->GetNext(), nullptr);
    EXPECT_EQ(missing->GetNext()->m_key, "012030");
    EXPECT_EQ(missing->GetNext()->m_existence, EXISTS);
    EXPECT_EQ(Prefixes().FindCacheObject("021040")->m_authorization, NOT_AUTHORIZED);
    expect_chains_lead_forward(Prefixes());
}

// A walk under a parent ends at the first prefix beyond it, and records that prefix too, with its
// own verdict and chained after the last prefix under the parent, so that a later range check
// across the gap reads nothing again.
TEST_F(PrefixGroupsUnderSecurity, SubWalkRecordsTheFirstPrefixBeyondItsParent) {
    struct Case {
        const char* a;
        const char* b; // empty: the walk under A
        std::size_t rows;
        const char* last;
        const char* beyond;
        int beyondVerdict;
    };
    const Case cases[] = {
        {"01", "", 3, "012030", "021040", NOT_AUTHORIZED},
        {"01", "10", 2, "011021", "012030", FULLY_AUTHORIZED},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b);
        manager = &company->StartRun();
        PrefixRowList rows;
        const int verdict = *c.b == '\0' ? collect_prefixes_under_a(rows, c.a, company->Glm(), 0, 0, 0)
                                         : collect_prefixes_under_ab(rows, c.a, c.b, company->Glm(), 0, 0, 0);
        EXPECT_EQ(verdict, FULLY_AUTHORIZED) << "the prefix beyond does not count for the parent";
        EXPECT_EQ(rows.size(), c.rows);
        const RLSPrefixCacheObject* last = Prefixes().FindCacheObject(c.last);
        const RLSPrefixCacheObject* beyond = Prefixes().FindCacheObject(c.beyond);
        ASSERT_NE(last, nullptr);
        ASSERT_NE(beyond, nullptr);
        EXPECT_EQ(beyond->m_authorization, c.beyondVerdict);
        EXPECT_EQ(beyond->m_existence, EXISTS);
        EXPECT_EQ(last->GetNext(), beyond);
        expect_chains_lead_forward(Prefixes());
    }
}

std::string print_error_page(RLSCacheManager& manager, const StmtPrefixInfoList& before,
                             const StmtPrefixInfoList& after) {
    return testsupport::render_report(8000, 2000, [&](Report& report) {
        manager.PrintErrorPage(&report, nullptr, &before, &after);
        report.TerminateReport();
    });
}

// The whole selection of a run from a prefix-groups file written by the setup tools: the chosen
// groups expand once each, the missing one is recorded, the withheld statement is dropped by the
// reconciliation and the error page names it.
TEST_F(PrefixGroupsUnderSecurity, RunSelectionAndErrorPage) {
    Start();
    PrefixGrpCollection collection;
    collection.m_prefixGrps = {standard("Regions", 1, 0), standard("Pairs", 2, 1)};
    ASSERT_EQ(collection.WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);

    std::vector<std::string> chosen = {"regions", "Ghost", "REGIONS"};
    StmtPrefixInfoList statements = evaluate_prefix_groups(chosen, company->Glm());
    EXPECT_EQ(statements_text(statements), (Texts{"01.10.20|01.10.21|01.20.30", "-02.10.40!2"}));

    RLSPrefixGroupCacheManager& groups = *manager->getPrefixGroupCM();
    RLSPrefixGroupCacheObject* regions = groups.GetCacheObject("Regions", false);
    EXPECT_EQ(regions->m_existence, EXISTS);
    EXPECT_EQ(regions->m_remark, "Regions statements");
    EXPECT_EQ(regions->m_statements.size(), 2u);
    RLSPrefixGroupCacheObject* ghost = groups.GetCacheObject("Ghost", false);
    EXPECT_EQ(ghost->m_existence, DOES_NOT_EXIST);
    EXPECT_EQ(ghost->m_authorization, NOT_AUTHORIZED);
    EXPECT_EQ(ghost->m_remark, "PREFIX GROUP DOES NOT EXIST in Prefixes.ZVP");

    StmtPrefixInfoList before;
    build_statement_prefix_lists(&statements, &before);
    std::vector<std::string> run = {"Balance.ZVD"};
    DesignItemList items;
    items.push_back(std::make_unique<ZVDesignItem>());
    items.back()->name = "Balance";
    std::vector<std::string> kept_groups = {"regions"};
    reconcile_designs_and_prefix_groups(&kept_groups, &statements, run, items, nullptr);
    EXPECT_EQ(kept_groups, (Texts{"regions"}));
    EXPECT_EQ(statements_text(statements), (Texts{"01.10.20|01.10.21|01.20.30"}));
    EXPECT_EQ(run, (Texts{"Balance.ZVD"})) << "a group is left, so the design stays";

    const std::string page = print_error_page(*manager, before, statements);
    EXPECT_THAT(page, testing::HasSubstr("Prefix Group Regions"));
    EXPECT_THAT(page, testing::HasSubstr("Prefix 02-10-40"));
    EXPECT_THAT(page, testing::Not(testing::HasSubstr("Prefix 01-10-20")));

    // An entity-comparison group of a separate-statement criteria is not understood; in an
    // interactive run the user is told, and the group counts as authorised.
    testsupport::ScriptedMessageBox box;
    box.answer(IDOK);
    StmtPrefixInfoList ec;
    bool unreadable = false;
    EXPECT_EQ(evaluate_ec_prefix_groups("regions", company->Glm(), &ec, &unreadable), 4);
    EXPECT_TRUE(ec.empty());
    EXPECT_EQ(box.asked().size(), 1u);
    EXPECT_TRUE(groups.GetCacheObject("Regions", true)->m_notUnderstood);
    EXPECT_EQ(evaluate_ec_prefix_groups("Nowhere", company->Glm(), &ec, &unreadable), 0);
    EXPECT_EQ(groups.GetCacheObject("Nowhere", true)->m_remark,
              "[EC] PREFIX GROUP DOES NOT EXIST in Prefixes.ZVP");
}

// A group already refused in this run yields one empty, flagged statement without reading the GL.
TEST_F(PrefixGroupsUnderSecurity, RefusedGroupIsNotWalkedAgain) {
    Start();
    PrefixGrpCollection collection;
    collection.m_prefixGrps = {standard("All", 0, 1)};
    ASSERT_EQ(collection.WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);
    manager->getPrefixGroupCM()->GetCacheObject("All", false)->m_authorization = NOT_AUTHORIZED;
    rlstest::prefix_reads().Clear();
    const StmtPrefixInfoList out = evaluate_prefix_groups({"ALL"}, company->Glm());
    EXPECT_EQ(statements_text(out), (Texts{"-"}));
    EXPECT_EQ(rlstest::prefix_reads().WalkTotal(), 0);
}

ZVDesignItem* add_item(DesignItemList& items, const std::string& name) {
    items.push_back(std::make_unique<ZVDesignItem>());
    items.back()->name = name;
    items.back()->accum_names = std::make_unique<std::vector<std::string>>(1, "NET");
    return items.back().get();
}

// With the only chosen group refused, the designs that need a group (they use base accounts) are
// dropped and refused, and the run names are emptied once only the statement group's name is left.
TEST_F(PrefixGroupsUnderSecurity, ReconcileDropsDesignsThatNeedAGroup) {
    Start();
    RLSStatementDesignCacheManager& designs = *manager->getStatementDesignCM();
    for (const char* n : {"Bal", "Inc"}) {
        designs.GetCacheObject(n)->m_usesBaseAccounts = true;
    }
    std::vector<std::string> run = {"Pack.ZVN", "Bal.ZVD", "Inc.ZVD"};
    DesignItemList items;
    add_item(items, "Bal");
    add_item(items, "Inc");
    std::vector<std::string> chosen = {"All"};
    StmtPrefixInfoList statements;
    statements.push_back(new_stmt_prefix_info("ALL", ""));
    statements.back()->fully_authorised = false;
    reconcile_designs_and_prefix_groups(&chosen, &statements, run, items, nullptr);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(statements.empty());
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(run.empty());
    EXPECT_EQ(designs.GetCacheObject("Bal")->m_authorization, NOT_AUTHORIZED);
    EXPECT_EQ(designs.GetCacheObject("Inc")->m_authorization, NOT_AUTHORIZED);

    // An entity-comparison design whose own group was withheld leaves the run with its statements.
    designs.GetCacheObject("Compare")->m_entityComparison = true;
    run = {"Compare.ZVD", "Other.ZVD"};
    add_item(items, "Compare");
    add_item(items, "Other");
    ECGroupList ec;
    ec.push_back(std::make_unique<ZVECGroupEntry>());
    ec.back()->design_name = "Compare";
    ec.back()->authorized = false;
    ec.back()->stmt_prefix_lists.push_back(new_stmt_prefix_info("G", ""));
    reconcile_designs_and_prefix_groups(nullptr, nullptr, run, items, &ec);
    EXPECT_TRUE(ec.empty());
    EXPECT_EQ(run, (Texts{"Other.ZVD"}));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front()->name, "Other");
    EXPECT_EQ(designs.GetCacheObject("Compare")->m_authorization, NOT_AUTHORIZED);
}

// The final filter keeps designs judged 4 and entity-comparison designs judged 4; the rest go.
TEST_F(PrefixGroupsUnderSecurity, FilterKeepsOnlyAuthorisedDesigns) {
    Start();
    RLSStatementDesignCacheManager& designs = *manager->getStatementDesignCM();
    designs.GetCacheObject("Good")->m_authorization = FULLY_AUTHORIZED;
    designs.GetCacheObject("Bad")->m_authorization = NOT_AUTHORIZED;
    for (const char* n : {"EcGood", "EcBad"}) {
        designs.GetCacheObject(n)->m_entityComparison = true;
    }
    designs.GetCacheObject("EcGood")->m_authorization = FULLY_AUTHORIZED;
    designs.GetCacheObject("EcBad")->m_authorization = PARTIALLY_AUTHORIZED;
    std::vector<std::string> run = {"Good.ZVD", "Bad.ZVD", "EcGood.ZVD", "EcBad.ZVD"};
    DesignItemList items;
    for (const char* n : {"Good", "Bad", "EcGood", "EcBad"}) {
        add_item(items, n);
    }
    ECGroupList ec;
    for (const char* n : {"EcGood", "EcBad"}) {
        ec.push_back(std::make_unique<ZVECGroupEntry>());
        ec.back()->design_name = n;
        ec.back()->stmt_prefix_lists.push_back(new_stmt_prefix_info("G", ""));
    }
    filter_designs_by_security(run, items, &ec);
    EXPECT_EQ(run, (Texts{"Good.ZVD", "EcGood.ZVD"}));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->name, "Good");
    EXPECT_EQ(items[1]->name, "EcGood");
    ASSERT_EQ(ec.size(), 1u);
    EXPECT_EQ(ec.front()->design_name, "EcGood");
}

} // namespace

namespace {

// One prefix level, entities per prefix A, alice sees 01 only; partner 3 is listed in 02 alone.
class OneLevelUnderSecurity : public testing::Test {
protected:
    testsupport::ScopedOperator signedOn{"alice"};
    prefixtest::PrefixLedger ledger{1, {"01", "02", "03"}, 2, [](testsupport::LedgerBuilder& b) {
                                        b.Entity("01", 2025, 1).Entity("02", 2025, 1).Entity("03", 2025, 1);
                                        b.Partner(3, "Three").Share("02", 1, 3, 50000000);
                                        b.RecordSecurity(true).Operator("alice").Grant("alice", 1, "01",
                                                                                       "01");
                                    }};
    void SetUp() override {
        platform::record_security_flush();
        ASSERT_TRUE(GetCacheManager()->Initialize(ledger.Glm()));
        ASSERT_TRUE(GetCacheManager()->GetRLSPreprocessingNecessary());
    }
    void TearDown() override { RLSCacheManager::Terminate(); }
};

TEST_F(OneLevelUnderSecurity, EachPrefixAStatement) {
    StmtPrefixInfoList out;
    EXPECT_EQ(evaluate_prefix_group(standard("Each", 0, 0), &out, ledger.Glm(), nullptr), 3);
    EXPECT_EQ(statements_text(out), (Texts{"01..", "-02..!2", "-03..!2"}));
    EXPECT_EQ(verdicts(*GetCacheManager()->getPrefixCM()), "01=4/1 02=2/1 03=2/1 ");
}

// The partner's walk records every prefix A it passes, whether the partner holds a share in it or
// not; without the detailed error page it stops at the first refusal.
TEST_F(OneLevelUnderSecurity, PartnerWalkRecordsEveryPrefix) {
    for (bool detailed : {true, false}) {
        SCOPED_TRACE(detailed ? "detailed" : "summary");
        {
            GlmDataFile glm(prefixtest::kFileNumber + 1, kvioFile::Update, kvioFile::Shared);
            zvSettings settings(glm);
            settings.Get(false);
            settings.SetPrintErrorPage(true);
            settings.SetPrintEnhancedErrorInfo(detailed);
            ASSERT_EQ(settings.Update(), kvioStatus::OK);
        }
        ASSERT_TRUE(GetCacheManager()->Initialize(ledger.Glm()));
        StmtPrefixInfoList out;
        EXPECT_EQ(single_partner_statement(&out, "P", "", ledger.Glm(), 3), 2);
        EXPECT_EQ(statements_text(out), (Texts{"-02..@3:0.5!2"}));
        EXPECT_EQ(verdicts(*GetCacheManager()->getPrefixCM()),
                  detailed ? "01=4/1 02=2/1 03=2/1 " : "01=4/1 02=2/1 ");
        expect_chains_lead_forward(*GetCacheManager()->getPrefixCM());
    }
}

} // namespace
