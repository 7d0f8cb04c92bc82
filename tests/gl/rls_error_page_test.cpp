/*
 * Drives the record security error page through hand-made runs and checks the text it prints. A
 * test starts a run on a small company, plants existence and authorization values in the design
 * and prefix-group caches of the run's manager, and prints into a text report. The rendering is
 * then compared with a golden file or searched for single lines. Settings and rights are written
 * before StartRun, and cache objects are fetched again from the manager after it, because a run
 * works from what the company's files hold when it starts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/report.h"
#include "gl/rls_accumulator_cache.h"
#include "gl/rls_prefix_cache.h"
#include "gl/rls_prefix_group_cache.h"
#include "gl/rls_statement_design_cache.h"
#include "model/accumulator_collection.h"
#include "model/io_acct_range_class.h"
#include "platform/core/clock.h"
#include "tests/gl/rls_fixture.h"
#include "tests/support/text_report.h"

namespace {

using rlstest::RlsCompany;

// Binary mode keeps line ends as they are, so golden files compare byte for byte. A file that
// cannot be opened gives an empty string, which shows up as a mismatch in expect_golden, not as an
// error here.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rendering matches its golden file (a mismatch is written beside it for review).
void expect_golden(const std::string& rendering, const std::string& name) {
    const std::string golden = std::string(ZV_TEST_SOURCE_DIR) + "/gl/data/" + name;
    const std::string expected = read_file(golden);
    if (rendering != expected) {
        // The temporary stream closes at the end of this statement, so the written rendering is
        // complete before the comparison below reports.
        std::ofstream(golden + ".actual", std::ios::binary) << rendering;
    }
    EXPECT_EQ(rendering, expected);
}

// Looks for a row that equals the line once spaces at both ends are dropped. Spaces inside still
// count, and a longer row does not match: "  Design Sales " is found as "Design Sales", but
// "Design Sales 2" is not.
bool has_line(const std::string& rendering, const std::string& line) {
    std::istringstream in(rendering);
    for (std::string row; std::getline(in, row);) {
        while (!row.empty() && row.back() == ' ') {
            row.pop_back();
        }
        const auto start = row.find_first_not_of(' ');
        // A blank row has no start, and substr at npos would throw.
        if (start != std::string::npos && row.substr(start) == line) {
            return true;
        }
    }
    return false;
}

// Makes one statement from each inner list and one prefix row from each key in it. Keys are six
// characters, cut into the three levels: "021011" becomes "02", "10" and "11".
StmtPrefixInfoList statements(const std::string& group, const std::vector<std::vector<std::string>>& rows) {
    StmtPrefixInfoList list;
    for (const auto& keys : rows) {
        auto stmt = new_stmt_prefix_info(group, "");
        for (const std::string& key : keys) {
            add_prefix_row(stmt->rows, key.substr(0, 2), key.substr(2, 2), key.substr(4, 2), 0, 0, 0);
        }
        list.push_back(std::move(stmt));
    }
    return list;
}

// Alice sees 011011 and 021022 only. The page is printed on a wide text rendering, so that each
// sentence stays on one line.
class ErrorPageTest : public ::testing::Test {
protected:
    // Both grants are at level 3 and cover a single key, which leaves 011022 and 021011 refused.
    // The fixed clock keeps the date in the heading, and so the golden files, the same on any day.
    ErrorPageTest() {
        company.SetGrants({{3, "011011", "011011"}, {3, "021022", "021022"}});
        platform::setClock(
            std::make_shared<platform::FixedClock>(platform::ClockReading::at(2026, 3, 5, 14, 7)));
    }
    // The clock is installed through a free function and would outlive the fixture if it were not
    // replaced here.
    ~ErrorPageTest() override { platform::setClock(nullptr); }

    // Prints the page of the run as `print` sets it up, and answers the rendering.
    template <class F> std::string Render(F print) {
        return testsupport::render_report(20000, 20000, [&](Report& report) {
            print(report);
            // Ending the report belongs to the rendering, so the callbacks passed to Render just
            // print.
            report.TerminateReport();
        });
    }

    // Constructed before the constructor body runs, which SetGrants relies on. The company starts
    // with both error page settings on, and tests that never call SetErrorPage run that way.
    RlsCompany company{{"011011", "011022", "021011", "021022"}};
};

// The opening words depend on two counts. With nothing printed it is "The design" for one withheld
// design and "No designs" for more; with something printed it is "A design" or "Some designs". The
// reasons follow, joined by "and".
TEST_F(ErrorPageTest, DesignSummarySentences) {
    struct Case {
        int printed, refused, missing, ioFailed, unverified;
        const char* sentence;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0,
         "The design did not print because operator does not have authorization to view 1 design."},
        {1, 2, 0, 0, 0,
         "Some designs did not print because operator does not have authorization to view 2 designs."},
        {0, 0, 2, 0, 0,
         "No designs printed because 2 designs have been deleted or cannot be read from disk."},
        {0, 1, 0, 1, 0,
         "No designs printed because operator does not have authorization to view 1 design and database i/o "
         "errors were encountered when processing 1 design."},
        {2, 0, 1, 0, 0,
         "A design did not print because 1 design has been deleted or cannot be read from disk."},
        {1, 0, 0, 2, 1,
         "Some designs did not print because database i/o errors were encountered when processing 2 "
         "designs."},
        {3, 0, 0, 0, 0, ""},
        {0, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        // Names start again at D1 in every case, so the counts hold only if the new run has none
        // of the designs of the case before.
        RLSCacheManager& manager = company.StartRun();
        RLSStatementDesignCacheManager& designs = *manager.getStatementDesignCM();
        int n = 0;
        // Plants `count` designs in the same state. The running number gives each its own name,
        // and so its own cache object.
        auto add = [&](int count, int existence, int authorisation) {
            for (int i = 0; i < count; ++i) {
                RLSStatementDesignCacheObject* d = designs.GetCacheObject("D" + std::to_string(++n));
                d->SetExistence(existence);
                d->SetAuthorization(authorisation);
            }
        };
        add(c.printed, EXISTS, FULLY_AUTHORIZED);
        // The argument is worked out before add moves n on, so n is still c.printed. The first
        // case (0 printed) plants a partially authorized design and the second (1 printed) plants
        // unauthorized ones; both must be counted as lacking authorization.
        add(c.refused, EXISTS, n % 2 ? NOT_AUTHORIZED : PARTIALLY_AUTHORIZED);
        // These designs are also marked as not authorized, yet the sentence must count them as
        // deleted or unreadable: existence is weighed before authorization.
        add(c.missing, DOES_NOT_EXIST, NOT_AUTHORIZED);
        add(c.ioFailed, EXISTS, IO_FAILURE);
        // An unverified design adds no reason to the sentence. The sixth case has one beside two
        // i/o failures, and the text speaks of 2 designs.
        add(c.unverified, EXISTS, AUTHORIZATION_NOT_VERIFIED);
        EXPECT_EQ(manager.getGeneralDesignErrorMessage(), c.sentence);
    }
}

// The summary page: the prefix sentence for the run's group and the design sentence.
TEST_F(ErrorPageTest, SummaryPage) {
    // Asks for the page without its details. The assertion after StartRun stops the test if that
    // setting did not reach the run.
    company.SetErrorPage(true, false);
    RLSCacheManager& manager = company.StartRun();
    ASSERT_FALSE(manager.GetDoExtendedProcessing());
    RLSStatementDesignCacheObject* refused = manager.getStatementDesignCM()->GetCacheObject("Sales");
    refused->SetExistence(EXISTS);
    refused->SetAuthorization(NOT_AUTHORIZED);
    RLSStatementDesignCacheObject* failed = manager.getStatementDesignCM()->GetCacheObject("Costs");
    failed->SetExistence(EXISTS);
    failed->SetAuthorization(IO_FAILURE);

    // Two statements before and none after: the whole group was withheld, which selects the "No
    // non-Entity Comparison statement(s) printed" wording.
    const StmtPrefixInfoList before = statements("CORP", {{"011022"}, {"021011"}});
    const StmtPrefixInfoList after;
    const std::string page = Render([&](Report& r) { manager.PrintErrorPage(&r, nullptr, &before, &after); });
    expect_golden(page, "error_page_summary.txt");
    EXPECT_TRUE(has_line(page,
                         "Prefix group CORP failed record security validation:  No non-Entity Comparison "
                         "statement(s) printed."));
    EXPECT_TRUE(has_line(page,
                         "No designs printed because operator does not have authorization to view 1 design "
                         "and database i/o errors were encountered when processing 1 design."));

    // One statement is left where `before` has two, so the wording changes from none printed to
    // some not printed.
    StmtPrefixInfoList some = statements("CORP", {{"011011"}});
    const std::string partly =
        Render([&](Report& r) { manager.PrintErrorPage(&r, nullptr, &before, &some); });
    EXPECT_TRUE(has_line(partly,
                         "Some prefix elements from prefix group CORP failed record security validation. "
                         "One or more statements were not printed."));

    // With both designs cleared and the same list passed as before and after, neither designs nor
    // prefixes give a reason for a page, although the setting still asks for one.
    refused->SetAuthorization(FULLY_AUTHORIZED);
    failed->SetAuthorization(FULLY_AUTHORIZED);
    const std::string nothing =
        Render([&](Report& r) { manager.PrintErrorPage(&r, nullptr, &before, &before); });
    EXPECT_EQ(nothing.find("Record security reporting"), std::string::npos) << "nothing withheld: no page";

    // The lists differ again, so there is something to report and just the settings hold the page
    // back.
    company.SetErrorPage(false, false);
    RLSCacheManager& off = company.StartRun();
    const std::string none = Render([&](Report& r) { off.PrintErrorPage(&r, nullptr, &before, &after); });
    EXPECT_EQ(none.find("Record security"), std::string::npos) << "the settings ask for no page";
}

// The detailed page: the run's group with its failed prefixes, each once and in key order, then a
// section per design that did not print or names a group that is not understood.
TEST_F(ErrorPageTest, DetailedPage) {
    {
        // The accumulator is written out before the run starts, so that the run's accumulator
        // cache can find it by name.
        AccumulatorCollection accums;
        auto accum = std::make_unique<Accumulator>("ACC", "Sum of sales");
        // The keys are six prefix digits and a four-digit account, so this range prints as
        // 02-10-11-1000 to 02-10-22-9999. It takes in the refused prefix 021011.
        accum->m_acctRanges.push_back(std::make_unique<IOAccumAcctRangeClass>(
            IOAcctRangeClass::FullAccounts, "0210111000", "0210229999", 0, "ACRBAL", 0, 0));
        accums.m_accumulators.push_back(std::move(accum));
        ASSERT_EQ(accums.WriteOutAccums(), 0);
    }
    company.SetErrorPage(true, true);
    RLSCacheManager& manager = company.StartRun();
    // 011011 and 021011 occur twice, and 021011 stands ahead of 011022, so the page has to drop
    // repeats and sort. The order is checked by the golden file, since has_line does not look at
    // positions.
    const StmtPrefixInfoList before =
        statements("CORP", {{"011011", "021011"}, {"021011", "011022"}, {"021022"}, {"011011"}});
    RLSPrefixCacheManager& prefixes = *manager.getPrefixCM();
    // Fetching the prefixes from the file makes their verdicts come from the grants instead of
    // being planted: 011011 and 021022 are seen, the other two refused.
    for (const char* key : {"011011", "011022", "021011", "021022"}) {
        prefixes.GetCacheObject(key)->CheckExistence(company.Glm());
    }
    RLSPrefixGroupCacheObject* corp = manager.getPrefixGroupCM()->GetCacheObject("CORP", false);
    corp->SetExistence(EXISTS);
    corp->SetRemark("Corporate");
    // The statements must be collected before the group is judged, as they supply its prefixes.
    // Two of the four distinct prefixes are refused, hence the partial verdict.
    corp->CollectStatements(&before);
    ASSERT_EQ(corp->CheckAuthorization(), PARTIALLY_AUTHORIZED);
    const StmtPrefixInfoList after = statements("CORP", {{"021022"}, {"011011"}});

    RLSStatementDesignCacheManager& designs = *manager.getStatementDesignCM();
    RLSStatementDesignCacheObject* sales = designs.GetCacheObject("Sales");
    sales->SetExistence(EXISTS);
    sales->m_filled = true;
    // No authorization is set on this design; RecheckAll has to derive it from the parts attached
    // here. The range runs from 01-10-11 to 01-10-22 and so includes the refused 011022.
    const IOAcctRangeClass range(IOAcctRangeClass::FullAccounts, "0110111000", "0110229999");
    sales->m_accountRanges.push_back(std::make_unique<RLSAccountRangeObject>(&range));
    sales->m_prefixGroups.emplace("CORP", corp);
    // Asked for in lower case although it was stored as "ACC"; the page is expected to show the
    // stored name and description.
    sales->m_accumulators.emplace("ACC", manager.getAccumulatorCM()->GetCacheObject("acc"));

    // The page names this design "Gone", without the extension.
    RLSStatementDesignCacheObject* gone = designs.GetCacheObject("Gone.ZVD");
    gone->SetExistence(DOES_NOT_EXIST);
    gone->SetAuthorization(NOT_AUTHORIZED);

    RLSStatementDesignCacheObject* comparison = designs.GetCacheObject("Compare");
    comparison->SetExistence(EXISTS);
    comparison->m_filled = true;
    comparison->m_entityComparison = true;
    // This group is authorized but not understood. Its design therefore ends up fully authorized
    // and must still get a section on the page, with the warning about the group.
    RLSPrefixGroupCacheObject* odd = manager.getPrefixGroupCM()->GetCacheObject("ODD", true);
    odd->SetExistence(EXISTS);
    odd->SetNotUnderstood(true);
    odd->SetRemark("Odd one");
    odd->SetAuthorization(FULLY_AUTHORIZED); // how the run judges a group it cannot interpret
    comparison->m_prefixGroups.emplace("ODD", odd);

    // Has to follow the attaching of ranges, groups and accumulators and precede the printing,
    // because it settles the verdicts the page is built on.
    designs.RecheckAll();
    ASSERT_EQ(sales->m_authorization, NOT_AUTHORIZED);
    ASSERT_EQ(comparison->m_authorization, FULLY_AUTHORIZED);

    const std::string page = Render([&](Report& r) { manager.PrintErrorPage(&r, nullptr, &before, &after); });
    expect_golden(page, "error_page_detailed.txt");
    const char* const not_understood = "This Prefix Group is not understood. All Column Instructions and/or "
                                       "Accumulators using this Prefix Group will not be evaluated.";
    // The golden file already covers these lines; naming them one by one makes a failure say which
    // sentence is gone.
    for (const char* line :
         {"Prefix Group CORP", "Prefix 01-10-22", "Prefix 02-10-11", "Design Sales",
          "Account Range 01-10-11-1000 to 01-10-22-9999", "Prefix Group CORP (Corporate)",
          "Accumulator ACC (Sum of sales)", "Account Range 02-10-11-1000 to 02-10-22-9999", "Design Gone",
          "This design has either been deleted or could not be read from disk.", "Design Compare",
          "Prefix Group ODD (Odd one)", not_understood}) {
        EXPECT_TRUE(has_line(page, line)) << line;
    }
}

// The heading names the operator as the rights store does, and by the login when the store gives
// no name.
TEST_F(ErrorPageTest, HeadingNamesTheOperator) {
    struct Case {
        const char* storedName;
        const char* named;
    };
    const Case cases[] = {{"Alice Martin", "Alice Martin"}, {"", "alice"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedName);
        std::string error;
        // SetGrants has already stored alice under the name "Alice", so this call has to replace
        // the name of an existing operator.
        ASSERT_TRUE(platform::rls_add_operator(company.Folder(), "alice", c.storedName, false, error))
            << error;
        company.StartRun(); // reads the rights afresh
        // Prints the heading alone, straight from the report, without going through the manager's
        // PrintErrorPage.
        const std::string page = Render([](Report& r) { r.InitRLSErrorReporting(); });
        EXPECT_NE(page.find(std::string("Record security reporting for ") + c.named + " on March 5, 2026"),
                  std::string::npos)
            << page;
    }
}

// A design that needs base accounts, with no statement left to print it for.
TEST_F(ErrorPageTest, BaseAccountDesignWithoutStatements) {
    company.SetErrorPage(true, true);
    struct Case {
        bool groupMissing;
        const char* line;
    };
    const Case cases[] = {
        {false,
         "This design uses base accounts and requires prefixes.  No valid, accessible prefixes are left to "
         "match with this design."},
        {true, "This design uses base accounts and requires prefixes.  The chosen prefix group either "
               "doesn't exist "
               "in Prefixes.ZVP or the Prefixes.ZVP file cannot be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Both cases use the same design in the same state, each in a run of its own, so the group
        // planted below is the one difference between them.
        RLSCacheManager& manager = company.StartRun();
        RLSStatementDesignCacheObject* base = manager.getStatementDesignCM()->GetCacheObject("Base");
        base->SetExistence(EXISTS);
        base->SetAuthorization(NOT_AUTHORIZED);
        base->m_usesBaseAccounts = true;
        // The group is not attached to the design. The page has to learn from the run's
        // prefix-group cache that the chosen group is missing.
        if (c.groupMissing) {
            RLSPrefixGroupCacheObject* group = manager.getPrefixGroupCM()->GetCacheObject("NOPE", false);
            group->SetExistence(DOES_NOT_EXIST);
            group->SetAuthorization(NOT_AUTHORIZED);
            group->SetRemark("PREFIX GROUP DOES NOT EXIST in Prefixes.ZVP");
        }
        // Empty both before and after, so no prefix was lost on the way and the page comes from
        // the design alone or from the missing group.
        const StmtPrefixInfoList none;
        const std::string page =
            Render([&](Report& r) { manager.PrintErrorPage(&r, nullptr, &none, &none); });
        EXPECT_TRUE(has_line(page, "Design Base"));
        EXPECT_TRUE(has_line(page, c.line));
        // Compares in both directions: the group's line must be there when the group is missing
        // and must be absent otherwise.
        EXPECT_EQ(has_line(page, "Prefix Group NOPE (PREFIX GROUP DOES NOT EXIST in Prefixes.ZVP)"),
                  c.groupMissing);
    }
}

} // namespace
