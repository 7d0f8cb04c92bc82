// The accumulator values of a print run, computed on small ledgers through the real GL module with
// counting account cursors. Every account's current-period net activity (field ACRACT) is posted
// by the fixture, and the expected values are sums over those postings.

#include "engine/accumulator_calculation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gl/general_print_info.h"
#include "gl/glm_data_file.h"
#include "gl/prefix_selection.h"
#include "gl/rls_accumulator_cache.h"
#include "gl/rls_cache_manager.h"
#include "model/accumulator_collection.h"
#include "model/prefix_grp.h"
#include "model/prefix_grp_collection.h"
#include "platform/core/account_key.h"
#include "platform/security/record_security.h"
#include "tests/support/counting_account_cursor.h"
#include "tests/support/ledger_builder.h"
#include "tests/support/operator_override.h"
#include "tests/support/temp_company.h"

namespace {

using Opt = PrefixIOItem::PrefixOpts;
using testsupport::account_reads;

constexpr short kRunFile = 7120;
constexpr short kFull = IOAcctRangeClass::FullAccounts;
constexpr short kBase = IOAcctRangeClass::BaseAccounts;

// One account and its net activity of the current period, in whole units.
struct Posting {
    std::string a;
    std::string b;
    std::string c;
    std::string base;
    std::int64_t net;

    std::string Key() const { return a + b + c + base; }
};

struct RangeSpec {
    short flag;
    std::string from;
    std::string to;
    short op = IOAccumAcctRangeClass::AddOperator;
    std::string field = "ACRACT";
};

struct AccumSpec {
    std::string name;
    std::vector<RangeSpec> ranges;
};

PrefixIOItem row_item(const std::string& a, const std::string& b = "", const std::string& c = "",
                      std::int32_t partner = 0) {
    return PrefixIOItem(Opt::OneValue, a, b.empty() ? Opt::NothingEntered : Opt::OneValue, b,
                        c.empty() ? Opt::NothingEntered : Opt::OneValue, c,
                        partner == 0 ? Opt::NothingEntered : Opt::OneValue, partner);
}

// A group of separate statements, one per item.
PrefixGrp custom_group(const std::string& name, const std::vector<PrefixIOItem>& items) {
    PrefixGrp group(name, name + " statements");
    group.SetSelectionCriteria(PrefixGrp::CustomPrefixGroup);
    group.SetConsolidationOpt(PrefixGrp::SeparateStatements);
    group.m_prefixes = items;
    return group;
}

PrefixGrp per_a_group(const std::string& name) {
    PrefixGrp group(name, name + " statements");
    group.SetSelectionCriteria(PrefixGrp::SeparateForEachA);
    group.SetConsolidationOpt(PrefixGrp::SeparateStatements);
    return group;
}

// "name value" per entry, joined by "|"; "!" after the value of an invalid entry.
std::string values_text(const AccumValueList& values) {
    std::ostringstream out;
    bool first = true;
    for (const AccumValue& v : values) {
        out << (first ? "" : "|") << v.name << ' ' << v.value << (v.valid ? "" : "!");
        first = false;
    }
    return out.str();
}

std::string values_text(const one_stmt_prefix_info& stmt) {
    return stmt.accum_values ? values_text(*stmt.accum_values) : "none";
}

std::string num(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

class AccumulatorRun : public testing::Test {
protected:
    ~AccumulatorRun() override {
        m_job.reset();
        RLSCacheManager::Terminate();
        platform::xk_use_definition(platform::AccountKeyDefinition{});
    }

    // A fresh company and job record, for one more ledger in the same test.
    void Restart() {
        m_job.reset();
        m_company.reset();
        platform::xk_use_definition(platform::AccountKeyDefinition{});
        m_company = std::make_unique<testsupport::TempCompany>();
        m_job = std::make_unique<GeneralPrintInfo>();
    }

    // A ledger whose prefix levels have the widths given (two characters each here), base parts of
    // four characters and the postings as its accounts; every prefix an account needs is made.
    void Build(std::array<int, 3> widths, const std::vector<Posting>& postings,
               const std::function<void(testsupport::LedgerBuilder&)>& more = {}, int fiscal_level = 1) {
        m_postings = postings;
        testsupport::LedgerBuilder b(m_company->folder());
        b.Key(widths, 4).Company(fiscal_level);
        for (const Posting& p : postings) {
            b.PrefixesOf(p.a, p.b, p.c);
            b.Account(p.a, p.b, p.c, p.base, "", "Account " + p.Key(), 1);
            b.Activity(p.Key(), 0, 2025, 1, p.net * 100);
        }
        if (more) {
            more(b);
        }
        b.Build();
        m_job->m_glm_file = std::make_unique<GlmDataFile>(kRunFile, kvioFile::ReadOnly, kvioFile::Shared);
        ASSERT_EQ(m_job->m_glm_file->getConstructorStatus(), GlmDataFile::kOpened);
        // The company's fiscal state as the run reads it: period 1 of a 12-period 2025.
        m_job->m_current_period = 1;
        m_job->m_fiscal_year_date = kvDate(12, 31, 2025);
        m_job->m_thirteen_periods = false;
    }

    void WriteAccums(const std::vector<AccumSpec>& specs) {
        AccumulatorCollection accums;
        accums.m_accumulators.clear();
        for (const AccumSpec& spec : specs) {
            auto accum = std::make_unique<Accumulator>(spec.name, "");
            for (const RangeSpec& r : spec.ranges) {
                accum->m_acctRanges.push_back(
                    std::make_unique<IOAccumAcctRangeClass>(r.flag, r.from, r.to, r.op, r.field, 0, 0));
            }
            accums.m_accumulators.push_back(std::move(accum));
        }
        ASSERT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    }

    void WriteGroups(const std::vector<PrefixGrp>& groups) {
        PrefixGrpCollection collection;
        collection.m_prefixGrps = groups;
        ASSERT_EQ(collection.WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);
    }

    void AddDesign(const std::string& name, const std::vector<std::string>& accum_names) {
        auto item = std::make_unique<ZVDesignItem>();
        item->name = name;
        if (!accum_names.empty()) {
            item->accum_names = std::make_unique<std::vector<std::string>>(accum_names);
        }
        m_job->m_design_items.push_back(std::move(item));
    }

    // The statements of the chosen groups, as the print run expands them.
    void ChooseGroups(const std::vector<std::string>& names) {
        m_job->m_stmt_prefix_lists = evaluate_prefix_groups(names, m_job->m_glm_file.get());
        m_job->m_prefix_groups = std::make_unique<std::vector<std::string>>(names);
    }

    void AddEcGroup(const std::string& design, const std::string& group) {
        auto entry = std::make_unique<ZVECGroupEntry>();
        entry->design_name = design;
        bool unreadable = false;
        evaluate_ec_prefix_groups(group, m_job->m_glm_file.get(), &entry->stmt_prefix_lists, &unreadable);
        ASSERT_FALSE(unreadable);
        m_job->m_ec_groups.push_back(std::move(entry));
    }

    void Calculate() {
        account_reads().Clear();
        calculate_accumulators(m_job.get());
    }

    // The net of the postings that `take` accepts, as text (an exact sum of whole units).
    std::string Sum(const std::function<bool(const Posting&)>& take, double share = 1) const {
        double sum = 0;
        for (const Posting& p : m_postings) {
            if (take(p)) {
                sum += static_cast<double>(p.net) * share;
            }
        }
        return num(sum);
    }

    std::vector<std::string> StatementValues() const {
        std::vector<std::string> out;
        for (const auto& stmt : m_job->m_stmt_prefix_lists) {
            out.push_back(values_text(*stmt));
        }
        return out;
    }

    testsupport::CountingGlModule m_module;
    std::unique_ptr<testsupport::TempCompany> m_company = std::make_unique<testsupport::TempCompany>();
    std::vector<Posting> m_postings;
    std::unique_ptr<GeneralPrintInfo> m_job = std::make_unique<GeneralPrintInfo>();
};

const std::vector<Posting> kTwoLevels = {
    {"01", "B1", "", "1000", 11}, {"01", "B1", "", "1500", 13}, {"01", "B1", "", "2500", 17},
    {"01", "B2", "", "1000", 19}, {"01", "B2", "", "2500", 23}, {"02", "B1", "", "1000", 29},
    {"02", "B1", "", "4000", 31},
};

// Names merge without regard to case in that order, the first spelling kept; a name that no
// accumulator has is 0 and valid; the designs' own lists are released; accumulators pair by name
// without regard to case.
TEST_F(AccumulatorRun, NameListAndPairing) {
    Build({2, 2, 0}, kTwoLevels);
    WriteAccums({{"SALES", {{kFull, "01B11000", "01B11999"}}}, {"cost", {{kFull, "02B14000", "02B14000"}}}});
    AddDesign("First", {"Sales", "Missing"});
    AddDesign("Plain", {});
    AddDesign("Second", {"Cost", "SALES", "sales"});
    Calculate();
    EXPECT_EQ(values_text(m_job->m_accum_values), "Cost 31|Missing 0|Sales " + num(11 + 13));
    for (const auto& item : m_job->m_design_items) {
        EXPECT_EQ(item->accum_names, nullptr) << item->name;
    }
}

// Designs that name no accumulator make no value list and read no account.
TEST_F(AccumulatorRun, NoNamesNoValueLists) {
    Build({2, 2, 0}, kTwoLevels);
    WriteAccums({{"Sales", {{kFull, "01B11000", "02B19999"}, {kBase, "1000", "1999"}}}});
    WriteGroups({per_a_group("EachA")});
    ChooseGroups({"EachA"});
    AddDesign("Plain", {});
    Calculate();
    EXPECT_TRUE(m_job->m_accum_values.empty());
    EXPECT_EQ(StatementValues(), (std::vector<std::string>{"none", "none"}));
    EXPECT_EQ(account_reads().fetches, 0);
}

// An account held by two ranges of one accumulator counts twice; operator 1 subtracts; any other
// operator adds nothing, but a value it cannot compute still makes the entry invalid.
TEST_F(AccumulatorRun, RangesAndOperators) {
    Build({2, 2, 0}, kTwoLevels);
    WriteAccums({
        {"Twice", {{kFull, "01B11000", "01B11999"}, {kFull, "01B11500", "01B12500"}}},
        {"Net", {{kFull, "01B10000", "01B19999"}, {kFull, "01B20000", "01B29999", 1}}},
        {"Other", {{kFull, "01B10000", "01B19999", 2}}},
        {"OtherBad", {{kFull, "01B10000", "01B19999", 2, "NOSUCH"}, {kFull, "02B10000", "02B19999"}}},
        {"Bad", {{kFull, "01B10000", "01B19999", 0, "NOSUCH"}}},
    });
    AddDesign("D", {"Twice", "Net", "Other", "OtherBad", "Bad"});
    Calculate();
    EXPECT_EQ(values_text(m_job->m_accum_values), "Bad 0!|Net " + num(11 + 13 + 17 - 19 - 23) +
                                                      "|Other 0|OtherBad " + num(29 + 31) + "!|Twice " +
                                                      num(11 + 13 + 13 + 17));
}

// Full-account ranges reach every statement whatever its prefixes; base-account ranges only the
// statements whose rows take the account, prefixes compared without regard to case.
TEST_F(AccumulatorRun, FullAndBaseRangesReachTheirStatements) {
    Build({2, 2, 0}, kTwoLevels);
    WriteAccums({{"Full", {{kFull, "01B20000", "02B11000"}}}, {"Base", {{kBase, "1000", "1999"}}}});
    WriteGroups({per_a_group("EachA"), custom_group("Given", {row_item("01", "b2")})});
    ChooseGroups({"EachA", "Given"});
    AddDesign("D", {"Full", "Base"});
    Calculate();
    const std::string full = "Full " + num(19 + 23 + 29);
    auto base = [&](const std::string& a, const std::string& b) {
        return "Base " + Sum([&](const Posting& p) {
                   return p.a == a && (b.empty() || p.b == b) && p.base >= "1000" && p.base <= "1999";
               }) +
               "|" + full;
    };
    EXPECT_EQ(StatementValues(),
              (std::vector<std::string>{base("01", ""), base("02", ""), base("01", "B2")}));
    EXPECT_TRUE(m_job->m_accum_values.empty());
}

// A statement row that a scanned row with the same partners covers is not scanned again: the
// accounts of 01-B2 are read once, in the scan of "A 01, every B", and both statements get them.
TEST_F(AccumulatorRun, CoveredRowReadOnce) {
    Build({2, 2, 0}, kTwoLevels);
    WriteAccums({{"Base", {{kBase, "1000", "2999"}}}});
    WriteGroups({custom_group("G", {row_item("01"), row_item("01", "B2")})});
    ChooseGroups({"G"});
    AddDesign("D", {"Base"});
    Calculate();
    EXPECT_EQ(StatementValues(),
              (std::vector<std::string>{"Base " + Sum([](const Posting& p) { return p.a == "01"; }),
                                        "Base " + num(19 + 23)}));
    EXPECT_EQ(account_reads().Reads("01B21000"), 1);
    EXPECT_EQ(account_reads().Reads("01B22500"), 1);
}

// After the last account that a full-account range covers, the full pass reads no further.
TEST_F(AccumulatorRun, FullPassStopsAfterItsLastRange) {
    std::vector<Posting> postings;
    postings.reserve(20);
    for (int i = 0; i < 20; ++i) {
        postings.push_back({"01", "B1", "", std::to_string(1000 + 100 * i), i + 1});
    }
    Build({2, 2, 0}, postings);
    WriteAccums({{"Low", {{kFull, "01B11000", "01B11100"}, {kFull, "01B11300", "01B11300"}}}});
    AddDesign("D", {"Low"});
    Calculate();
    EXPECT_EQ(values_text(m_job->m_accum_values), "Low " + num(1 + 2 + 4));
    EXPECT_LT(account_reads().fetches, 6);
    EXPECT_EQ(account_reads().Reads("01B11200"), 1); // read once, then skipped past
    EXPECT_EQ(account_reads().Reads("01B11500"), 0);
}

// Entity-comparison groups get value lists of their own, chosen by their rows as the run's are.
TEST_F(AccumulatorRun, EntityComparisonGroupsGetTheirOwnValues) {
    Build({2, 2, 0}, kTwoLevels);
    WriteAccums({{"Base", {{kBase, "1000", "1999"}}}, {"Full", {{kFull, "02B14000", "02B14000"}}}});
    WriteGroups({per_a_group("EachA"), custom_group("Pair", {row_item("01", "B1"), row_item("02")})});
    ChooseGroups({"EachA"});
    AddEcGroup("Compare", "Pair");
    AddDesign("D", {"Base", "Full"});
    Calculate();
    ASSERT_EQ(m_job->m_ec_groups.size(), 1u);
    const auto& ec = m_job->m_ec_groups.front()->stmt_prefix_lists;
    ASSERT_EQ(ec.size(), 1u);
    EXPECT_EQ(values_text(*ec.front()), "Base " + num(11 + 13 + 29) + "|Full 31");
    EXPECT_EQ(StatementValues(),
              (std::vector<std::string>{"Base " + num(11 + 13 + 19) + "|Full 31", "Base 29|Full 31"}));
}

// A run without statements keeps its values in the job record; base-account ranges add nothing
// there, as no statement prefix says which accounts they would take.
TEST_F(AccumulatorRun, RunWithoutStatementsKeepsItsOwnValues) {
    Build({2, 2, 0}, kTwoLevels);
    WriteAccums({{"Mixed", {{kFull, "02B10000", "02B19999"}, {kBase, "1000", "1999"}}}});
    WriteGroups({custom_group("Pair", {row_item("01")})});
    AddEcGroup("Compare", "Pair");
    AddDesign("D", {"Mixed"});
    Calculate();
    EXPECT_EQ(values_text(m_job->m_accum_values), "Mixed " + num(29 + 31));
    EXPECT_EQ(values_text(*m_job->m_ec_groups.front()->stmt_prefix_lists.front()),
              "Mixed " + num(11 + 13 + 19 + 29 + 31));
}

// A partner's row adds its share of each base-account value; the full-account pass adds the whole.
TEST_F(AccumulatorRun, PartnerShareInTheBasePassOnly) {
    Build(
        {2, 2, 0}, kTwoLevels,
        [](testsupport::LedgerBuilder& b) {
            b.Entity("01B1", 2025, 1).Calendar("01B1", 2024, 3);
            b.Partner(9, "Nine").Share("01B1", 1, 9, 60000000);
        },
        3);
    WriteAccums({{"Base", {{kBase, "1000", "1999"}}}, {"Full", {{kFull, "01B11000", "01B11999"}}}});
    WriteGroups({custom_group("Partner", {row_item("01", "B1", "", 9)})});
    ChooseGroups({"Partner"});
    m_job->m_fiscal_level = 1;
    m_job->m_prefix_dates =
        build_prefix_date_list(&m_job->m_stmt_prefix_lists, m_job->m_glm_file.get(), nullptr);
    AddDesign("D", {"Base", "Full"});
    Calculate();
    ASSERT_EQ(m_job->m_stmt_prefix_lists.size(), 1u);
    const auto& stmt = *m_job->m_stmt_prefix_lists.front();
    ASSERT_EQ(stmt.rows.size(), 1u);
    ASSERT_DOUBLE_EQ(stmt.rows.front()->m_share, 0.6);
    ASSERT_TRUE(stmt.accum_values);
    const AccumValueList& values = *stmt.accum_values;
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0].value, (11 + 13) * 0.6, 1e-9);
    EXPECT_EQ(values[1].value, 11 + 13);
}

// Rows that leave a level empty: the scan goes from prefix combination to prefix combination of
// the row, seeking from the account in hand, and ends when the accounts leave the row's prefix.
// Under a fetch cap, so that a walk that seeks backwards fails instead of hanging.
TEST_F(AccumulatorRun, RowsWithAnEmptyLevel) {
    struct Case {
        const char* what;
        std::array<int, 3> widths;
        std::vector<Posting> postings;
        PrefixIOItem row;
        std::vector<std::string> held; // accounts whose sum is expected
    };
    const std::vector<Case> cases = {
        {"two levels, B empty",
         {2, 2, 0},
         {{"01", "B1", "", "1000", 1},
          {"01", "B1", "", "2500", 2},
          {"01", "B1", "", "4000", 32},
          {"01", "B2", "", "1000", 4},
          {"01", "B2", "", "2500", 8},
          {"02", "B1", "", "1000", 16}},
         row_item("01"),
         {"01B11000", "01B21000"}},
        {"three levels, C empty",
         {2, 2, 2},
         {{"01", "B1", "C1", "1000", 1},
          {"01", "B1", "C1", "2500", 2},
          {"01", "B1", "C2", "1000", 4},
          {"01", "B1", "C2", "2500", 8},
          {"01", "B2", "C1", "1000", 16}},
         row_item("01", "B1"),
         {"01B1C11000", "01B1C21000"}},
        {"three levels, B and C empty",
         {2, 2, 2},
         {{"01", "B1", "C1", "1000", 1},
          {"01", "B1", "C1", "2500", 2},
          {"01", "B1", "C2", "3500", 4},
          {"01", "B1", "C2", "4500", 64},
          {"01", "B2", "C1", "1000", 8},
          {"01", "B2", "C1", "2500", 16},
          {"02", "B1", "C1", "1000", 32}},
         row_item("01"),
         {"01B1C11000", "01B1C23500", "01B2C11000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Build(c.widths, c.postings);
        WriteAccums({{"Base", {{kBase, "1000", "1999"}, {kBase, "3000", "3999"}}}});
        WriteGroups({custom_group("G", {c.row})});
        ChooseGroups({"G"});
        ASSERT_EQ(m_job->m_stmt_prefix_lists.size(), 1u);
        AddDesign("D", {"Base"});
        account_reads().cap = 40;
        Calculate();
        EXPECT_EQ(StatementValues(), (std::vector<std::string>{"Base " + Sum([&](const Posting& p) {
                                                                   for (const std::string& h : c.held) {
                                                                       if (p.Key() == h) {
                                                                           return true;
                                                                       }
                                                                   }
                                                                   return false;
                                                               })}));
        for (const Posting& p : c.postings) {
            EXPECT_LE(account_reads().Reads(p.Key()), 1) << p.Key();
        }
    }
}

// Two rows that overlap without either covering the other ("A 01, every B, C C1" and "A 01, B B1,
// every C") both scan 01-B1-C1; its account still counts once for each statement.
TEST_F(AccumulatorRun, OverlappingRowsCountAnAccountOnce) {
    Build({2, 2, 2},
          {{"01", "B1", "C1", "1000", 1}, {"01", "B1", "C2", "1000", 2}, {"01", "B2", "C1", "1000", 4}});
    WriteAccums({{"Base", {{kBase, "1000", "1999"}}}});
    for (const auto& [b, c] : {std::pair<std::string, std::string>{"", "C1"}, {"B1", ""}}) {
        m_job->m_stmt_prefix_lists.push_back(new_stmt_prefix_info("G", ""));
        add_prefix_row(m_job->m_stmt_prefix_lists.back()->rows, "01", b, c, 0, 0, 4);
    }
    AddDesign("D", {"Base"});
    Calculate();
    EXPECT_EQ(StatementValues(), (std::vector<std::string>{"Base " + num(1 + 4), "Base " + num(1 + 2)}));
}

// A GL read that fails part-way leaves the values of that pass invalid rather than short. The
// statements per A have a row per A+B; the scan of 01-B1 fails, that of 01-B2 still adds.
TEST_F(AccumulatorRun, FailedReadInvalidatesThePassValues) {
    Build({2, 2, 0}, kTwoLevels);
    WriteAccums({{"Base", {{kBase, "1000", "2999"}}}, {"Full", {{kFull, "02B10000", "02B19999"}}}});
    WriteGroups({per_a_group("EachA")});
    ChooseGroups({"EachA"});
    AddDesign("D", {"Base", "Full"});
    account_reads().failAt = "01B12500";
    Calculate();
    EXPECT_EQ(StatementValues(),
              (std::vector<std::string>{"Base " + num(11 + 13 + 19 + 23) + "!|Full " + num(29 + 31),
                                        "Base " + num(29) + "!|Full " + num(29 + 31)}));
}

// Under record security the values come from the ranges that were judged, even when the file
// changed since, and the job record's collection outlives the manager's.
TEST_F(AccumulatorRun, RecordSecurityUsesTheJudgedAccumulators) {
    testsupport::ScopedOperator alice("alice");
    Build({2, 2, 0}, kTwoLevels, [](testsupport::LedgerBuilder& b) {
        b.RecordSecurity(true).Operator("alice").Grant("alice", 1, "01", "02");
    });
    platform::record_security_flush();
    WriteAccums({{"Sales", {{kFull, "01B11000", "01B11999"}}}});
    RLSCacheManager* manager = GetCacheManager();
    ASSERT_TRUE(manager->Initialize(m_job->m_glm_file.get()));
    ASSERT_TRUE(manager->GetRLSPreprocessingNecessary());
    RLSAccumulatorCacheObject* judged = manager->getAccumulatorCM()->GetCacheObject("Sales");
    ASSERT_NE(judged, nullptr);
    judged->CheckAuthorization();
    WriteAccums({{"Sales", {{kFull, "02B10000", "02B19999"}}}});
    AddDesign("D", {"sales"});
    Calculate();
    EXPECT_EQ(values_text(m_job->m_accum_values), "sales " + num(11 + 13));
    manager->Uninitialize();
    ASSERT_TRUE(m_job->m_accumulators);
    ASSERT_EQ(m_job->m_accumulators->m_accumulators.size(), 1u);
    EXPECT_EQ(m_job->m_accumulators->m_accumulators.front()->m_acctRanges.at(0)->GetFromAcct(), "01B11000");
}

// Without record security the file is read when the values are computed.
TEST_F(AccumulatorRun, WithoutRecordSecurityTheFileIsReadNow) {
    Build({2, 2, 0}, kTwoLevels);
    WriteAccums({{"Sales", {{kFull, "01B11000", "01B11999"}}}});
    AddDesign("D", {"Sales"});
    WriteAccums({{"Sales", {{kFull, "02B10000", "02B19999"}}}});
    Calculate();
    EXPECT_EQ(values_text(m_job->m_accum_values), "Sales " + num(29 + 31));
}

} // namespace
