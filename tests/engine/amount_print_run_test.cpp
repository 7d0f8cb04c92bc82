// Amount lines through the statement print run: designs written to the company, statements from
// prefix groups, accumulators computed by the run, the job rendered as text. Every figure is summed
// in the test from the ledger's postings.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/accumulator.h"
#include "model/accumulator_collection.h"
#include "model/io_acct_range_class.h"
#include "model/io_accum_acct_range_class.h"
#include "model/io_blank_instr_class.h"
#include "model/io_text_chunk_class.h"
#include "model/io_text_instr_class.h"
#include "model/io_total_instr_class.h"
#include "model/prefix_grp.h"
#include "model/prefix_grp_collection.h"
#include "tests/engine/print_run_fixture.h"
#include "tests/support/column_def.h"

namespace {

using printrun::PrintRunTest;
using testsupport::column_def;

// One account of the two-level ledger: its opening balance and its activity of period 1, in whole
// units.
struct Posting {
    // The prefix parts and the base account join into the ledger key: "01", "B1" and "1000" make
    // "01B11000". The base accounts all have four digits, so the range checks in the tests can
    // compare them as strings.
    std::string a;
    std::string b;
    std::string base;
    std::string title;
    long opening;
    long net;
};

// Division 02 has no account 1500 and none from 2000 to 2999, which gives a statement where an
// itemized line is missing and a summarized one is zero. Base 1000 occurs under three prefixes and
// 5000 under two, so lines also have to add across prefixes. The opening balance leaves out the
// activity: the balance a column shows is opening + net, 110 for the first account.
const std::vector<Posting> kPostings = {
    {"01", "B1", "1000", "Cash", 100, 10},        {"01", "B1", "1500", "Bank", 200, 20},
    {"01", "B1", "2000", "Receivables", 300, 30}, {"01", "B2", "1000", "Cash", 400, 40},
    {"01", "B2", "2500", "Receivables", 500, 50}, {"01", "B2", "5000", "Equipment", 600, 60},
    {"02", "B1", "1000", "Cash", 700, 70},        {"02", "B1", "5000", "Equipment", 800, 80},
};

// An amount as the columns show it: two decimals, thousands separated by commas, the zero string
// "-" for 0.
std::string money(double value) {
    if (value == 0) {
        return "-";
    }
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << value;
    std::string text = out.str();
    // The point's position less 3 is where the first comma goes, and each step of 3 to the left
    // gives the next one. For 1320 the point of "1320.00" is at 4, so the comma goes in at 1. For
    // 770 the position is 0 and the loop ends at once, without a leading comma. The index has to
    // be signed, since it can go below 0 on its way out.
    for (auto at = static_cast<long>(text.find('.')) - 3; at > 0; at -= 3) {
        text.insert(static_cast<std::size_t>(at), ",");
    }
    return text;
}

// A row of the text rendering: the title at its indent (thousandths), then each amount right-aligned
// in its column (start and width in thousandths). A right-justified column leaves the last
// character of its width to the abnormal-sign suffix.
struct Amount {
    unsigned short start;
    unsigned short width;
    std::string text;
};
std::string row(const std::string& title, unsigned short indent, const std::vector<Amount>& amounts) {
    std::string line(static_cast<std::size_t>(indent / 100), ' ');
    line += title;
    for (const Amount& a : amounts) {
        // For start 3000 and width 1500 the end is 4500 / 100 - 1 = 44, so "1,320.00" takes the
        // characters 36 to 43 and the one at 44 stays free. The headings are placed the same way.
        const std::size_t end = static_cast<std::size_t>((a.start + a.width) / 100 - 1);
        // The line may only grow here: when the title already reaches past the amount's first
        // position, resizing would cut it off, so the amount is appended right behind it.
        if (line.size() < end - a.text.size()) {
            line.resize(end - a.text.size(), ' ');
        }
        line += a.text;
    }
    return line;
}

// Holds the steps the tests share. The ledger and the prefix groups have to be in place before
// RunStatements, and the design must have been written under the name passed to it. amount() and
// total() build the body instructions with the settings that do not vary between tests.
class AmountRun : public PrintRunTest {
protected:
    void Ledger() {
        testsupport::LedgerBuilder b(m_company.folder());
        b.Key({2, 2, 0}, 4).Company(1);
        for (const char* a : {"01", "02"}) {
            b.Prefix(a);
        }
        b.Prefix("01", "B1").Prefix("01", "B2").Prefix("02", "B1");
        for (const Posting& p : kPostings) {
            const std::string key = p.a + p.b + p.base;
            b.Account(p.a, p.b, "", p.base, "", p.title, 1);
            // Amounts go into the ledger in hundredths, so an opening balance of 100 is stored as
            // 10000.
            b.Balance(key, 0, 2025, p.opening * 100);
            b.Activity(key, 0, 2025, 1, p.net * 100);
        }
        b.Build();
    }

    // "ALL" makes one statement of every prefix; "EACH" one statement per prefix A.
    void PrefixGroups() {
        PrefixGrpCollection collection;
        PrefixGrp all("ALL", "Every prefix");
        all.SetSelectionCriteria(PrefixGrp::SingleConsolidated);
        collection.m_prefixGrps.push_back(all);
        PrefixGrp each("EACH", "Each division");
        each.SetSelectionCriteria(PrefixGrp::SeparateForEachA);
        each.SetConsolidationOpt(PrefixGrp::SeparateStatements);
        collection.m_prefixGrps.push_back(each);
        ASSERT_EQ(collection.WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);
    }

    // Prints the design for the statements of both groups, unattended; answers each statement's
    // rows (page lines left out), in the order they printed.
    std::vector<std::vector<std::string>> RunStatements(const std::string& design) {
        // The run finds the design by its file name, which is the name given to WriteStmtDes with
        // ".ZVD" behind it. ALL gives one statement and EACH one for each of 01 and 02. The tests
        // read these three by index, so ALL has to stay ahead of EACH.
        StoreRun({design + ".ZVD"}, {"ALL", "EACH"}, 0, false);
        Mode(true, kvMacroNone);
        Run();
        EXPECT_EQ(Task().GetStatus(), kvTaskStatusNone);
        std::vector<std::vector<std::string>> statements;
        std::istringstream in(JobText());
        for (std::string line; std::getline(in, line);) {
            // Each page line opens a new entry, so the split works for statements of one page: a
            // second page would count as another statement and fail the size checks in the tests.
            // Anything before the first page line is dropped.
            if (line.rfind("=== page", 0) == 0) {
                statements.emplace_back();
                continue;
            }
            // Padding and blank lines are left out, so the expected rows need neither trailing
            // spaces nor entries for the Blank instructions.
            while (!line.empty() && line.back() == ' ') {
                line.pop_back();
            }
            if (!statements.empty() && !line.empty()) {
                statements.back().push_back(line);
            }
        }
        return statements;
    }

    // The link names the total this line adds into, as the zero-based place of that Total in the
    // body, and the factor 1.0 adds the amounts unchanged. One entry is added whatever the link
    // is, so a caller whose line feeds no total has to clear m_totalIDs afterwards.
    static std::unique_ptr<IOAmountInstrClass> amount(short itemize, const std::string& from,
                                                      const std::string& to, const std::string& title,
                                                      unsigned short link) {
        auto a = std::make_unique<IOAmountInstrClass>();
        a->SetItemizationFlag(itemize);
        a->SetItemizationType(IOAmountInstrClass::ItemizeAtBaseAccount);
        a->SetSummarizationTitle(title);
        a->SetTitleStartingPos(200);
        a->m_acctRanges.push_back(
            std::make_unique<IOAcctRangeClass>(IOAcctRangeClass::BaseAccounts, from, to));
        a->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(link, 0, 0, 1.0));
        return a;
    }
    // A negative link makes a total that adds into no other one; otherwise its sums go on to the
    // Total at that body position, as in amount(). With both underlines off, the expected rows
    // hold nothing but titles and amounts.
    static std::unique_ptr<IOTotalInstrClass> total(const std::string& title, int link) {
        auto t = std::make_unique<IOTotalInstrClass>();
        t->SetTitle(title);
        t->SetTitleStartingPos(200);
        t->SetBeforeUnderlineFlag(IOTotalInstrClass::NoUnderlineBefore);
        t->SetAfterUnderlineFlag(IOTotalInstrClass::NoUnderlineAfter);
        if (link >= 0) {
            t->m_totalIDs.push_back(
                std::make_unique<IOTotalIDClass>(static_cast<unsigned short>(link), 0, 0, 1.0));
        }
        return t;
    }
};

// Which accounts a statement takes.
using Statement = std::function<bool(const Posting&)>;

TEST_F(AmountRun, ABalanceSheetForEachDivisionAndForAll) {
    Ledger();
    PrefixGroups();
    {
        IOStmtDes design;
        design.SetStmtDesDesc("Balance sheet");
        design.SetZeroPrintString("-");
        auto columns = std::make_unique<IOColumnInstrClass>();
        columns->m_columnDefs.push_back(column_def("ATITLE", ColumnUnits, JustifyLeft, 0, 3000, "Account"));
        columns->m_columnDefs.push_back(
            column_def("ACRBAL", ColumnCurrency, JustifyRight, 3000, 1500, "Balance"));
        columns->m_columnDefs.push_back(
            column_def("ANTYTD", ColumnCurrency, JustifyRight, 5000, 1500, "Year to date"));
        design.m_body.push_back(std::move(columns));
        design.m_body.push_back(amount(IOAmountInstrClass::Itemize, "1000", "1999", "", 3));
        design.m_body.push_back(amount(IOAmountInstrClass::Summarize, "2000", "2999", "Receivables", 3));
        // This total is an addend of the one at 5, which takes only the 5000s directly: for every
        // prefix 2,420.00 + 1,540.00 = 3,960.00.
        design.m_body.push_back(total("Current assets", 5));
        // The line after a titled Total has no title of its own.
        design.m_body.push_back(amount(IOAmountInstrClass::Summarize, "5000", "5999", "", 5));
        design.m_body.push_back(total("Total assets", -1));
        design.m_body.push_back(std::make_unique<IOBlankInstrClass>());
        ASSERT_EQ(design.WriteStmtDes("SHEET", nullptr), IOStmtDes::kDesOk);
    }
    const std::vector<std::vector<std::string>> printed = RunStatements("SHEET");

    auto expected = [](const Statement& takes) {
        auto sums = [&](const std::function<bool(const Posting&)>& range) {
            double balance = 0;
            double ytd = 0;
            for (const Posting& p : kPostings) {
                // A posting counts when both the statement and the line take it. The balance is
                // opening + net and the year to date is net alone, as period 1 is the only one
                // with activity. Cash of every prefix is 110 + 440 + 770 = 1,320.00, with 120.00
                // for the year.
                if (takes(p) && range(p)) {
                    balance += static_cast<double>(p.opening + p.net);
                    ytd += static_cast<double>(p.net);
                }
            }
            return std::pair<double, double>{balance, ytd};
        };
        auto amounts = [](std::pair<double, double> s) {
            return std::vector<Amount>{{3000, 1500, money(s.first)}, {5000, 1500, money(s.second)}};
        };
        std::vector<std::string> rows = {
            row("Account", 0, {{3000, 1500, "Balance"}, {5000, 1500, "Year to date"}})};
        const auto cash = sums([](const Posting& p) { return p.base == "1000"; });
        const auto bank = sums([](const Posting& p) { return p.base == "1500"; });
        const auto receivables = sums([](const Posting& p) { return p.base >= "2000" && p.base <= "2999"; });
        const auto equipment = sums([](const Posting& p) { return p.base >= "5000" && p.base <= "5999"; });
        const std::pair<double, double> current{cash.first + bank.first + receivables.first,
                                                cash.second + bank.second + receivables.second};
        // Itemized lines show their titles at the title indent too.
        rows.push_back(row("Cash", 200, amounts(cash)));
        // An itemized account that the statement does not have prints no line, while the
        // summarized Receivables line prints even without accounts. In division 02 there is thus
        // no Bank row, Receivables shows "-" in both columns and "Current assets" is 770.00, from
        // Cash alone.
        if (bank.first != 0) {
            rows.push_back(row("Bank", 200, amounts(bank)));
        }
        rows.push_back(row("Receivables", 200, amounts(receivables)));
        rows.push_back(row("Current assets", 200, amounts(current)));
        rows.push_back(row("", 0, amounts(equipment)));
        rows.push_back(row("Total assets", 200,
                           amounts({current.first + equipment.first, current.second + equipment.second})));
        return rows;
    };
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[0], expected([](const Posting&) { return true; }));
    EXPECT_EQ(printed[1], expected([](const Posting& p) { return p.a == "01"; }));
    EXPECT_EQ(printed[2], expected([](const Posting& p) { return p.a == "02"; }));
    ExpectEndedOnce();
}

} // namespace

namespace {

// An accumulator in a header text field, in an amount cell and in an expression column, for three
// statements; this design writes the accumulator's name in capitals, the file in mixed case.
TEST_F(AmountRun, AccumulatorsInTheHeaderInACellAndInAnExpression) {
    Ledger();
    PrefixGroups();
    {
        AccumulatorCollection accums;
        accums.m_accumulators.clear();
        auto sales = std::make_unique<Accumulator>("Sales", "");
        // Sales adds the year-to-date activity of base accounts 1000 to 1999: 10 + 20 + 40 + 70 =
        // 140 for every prefix, and 70 for each of the two divisions.
        sales->m_acctRanges.push_back(
            std::make_unique<IOAccumAcctRangeClass>(IOAcctRangeClass::BaseAccounts, "1000", "1999",
                                                    IOAccumAcctRangeClass::AddOperator, "ANTYTD", 0, 0));
        accums.m_accumulators.push_back(std::move(sales));
        ASSERT_EQ(accums.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    }
    {
        IOStmtDes design;
        design.SetStmtDesDesc("Ratios");
        design.SetZeroPrintString("-");
        auto header = std::make_unique<IOTextInstrClass>();
        auto field = std::make_unique<IOTextChunkClass>();
        field->SetTextChunkType(IOTextChunkClass::TextField);
        field->SetTextFieldID(kAccumulatorTextField);
        field->SetAccumName("SALES");
        field->SetAccumColumnType(ColumnCurrency);
        header->m_textChunks.push_back(std::move(field));
        design.m_header.push_back(std::move(header));
        design.m_header.push_back(std::make_unique<IOBlankInstrClass>());
        design.m_footer.push_back(std::make_unique<IOBlankInstrClass>());
        auto columns = std::make_unique<IOColumnInstrClass>();
        // Without the override in the cell this column would show the line's balance, 1,540.00 for
        // every prefix. 140.00 in its place proves that the accumulator replaced it.
        columns->m_columnDefs.push_back(
            column_def("ACRBAL", ColumnCurrency, JustifyRight, 3000, 1500, "Sales"));
        auto half = column_def("", ColumnCurrency, JustifyRight, 5000, 1500, "Half");
        half->SetColumnDefType(IOColumnDefClass::ExpressionColumn);
        half->SetExpression("\"SALES\" / 2");
        half->SetCalculationOpt(kAddThenCalculate);
        columns->m_columnDefs.push_back(std::move(half));
        design.m_body.push_back(std::move(columns));
        auto line = amount(IOAmountInstrClass::Summarize, "1000", "1999", "", 0);
        // amount() has linked the line to body position 0, which is the column instruction here.
        // This body has no total, so the link is taken out.
        line->m_totalIDs.clear();
        // One cell for each column, in column order: the first gets the override, and the second
        // keeps its defaults so that the expression column computes its own amount, 140 / 2 =
        // 70.00 for every prefix.
        line->m_amountCells.push_back(std::make_unique<IOAmountCellClass>());
        line->m_amountCells.push_back(std::make_unique<IOAmountCellClass>());
        IOAmountCellClass& cell = *line->m_amountCells[0];
        cell.SetOverrideColumnField(1);
        cell.SetOverridingType(IOAmountCellClass::AccumulatorOverride);
        cell.SetGenericOverrideField("SALES");
        design.m_body.push_back(std::move(line));
        design.m_body.push_back(std::make_unique<IOBlankInstrClass>());
        ASSERT_EQ(design.WriteStmtDes("RATIOS", nullptr), IOStmtDes::kDesOk);
    }
    const std::vector<std::vector<std::string>> printed = RunStatements("RATIOS");
    auto expected = [](const Statement& takes) {
        double sales = 0;
        for (const Posting& p : kPostings) {
            if (takes(p) && p.base >= "1000" && p.base <= "1999") {
                sales += static_cast<double>(p.net);
            }
        }
        return std::vector<std::string>{
            money(sales), row("", 0, {{3000, 1500, "Sales"}, {5000, 1500, "Half"}}),
            row("", 0, {{3000, 1500, money(sales)}, {5000, 1500, money(sales / 2)}})};
    };
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[0], expected([](const Posting&) { return true; }));
    EXPECT_EQ(printed[1], expected([](const Posting& p) { return p.a == "01"; }));
    EXPECT_EQ(printed[2], expected([](const Posting& p) { return p.a == "02"; }));
}

} // namespace

namespace {

// Budget columns of two types on itemized lines, where some accounts have a budget of one type, some
// of the other, some of both and some none: each line shows the sums of its own accounts' budgets,
// in the statement of every prefix and of each division.
TEST_F(AmountRun, BudgetColumnsShowEachLinesOwnBudgetsAcrossGaps) {
    // Annual budgets in whole units, by account and type; an account not listed has none.
    const std::map<std::pair<std::string, int>, long> budgets = {
        {{"01B11000", 1}, 1000}, {{"01B11000", 2}, 1100}, {{"01B11500", 2}, 150},  {{"01B21000", 1}, 3000},
        {{"01B25000", 1}, 5000}, {{"01B25000", 2}, 5500}, {{"02B15000", 1}, 7000},
    };
    {
        testsupport::LedgerBuilder b(m_company.folder());
        b.Key({2, 2, 0}, 4).Company(1);
        b.Prefix("01").Prefix("02").Prefix("01", "B1").Prefix("01", "B2").Prefix("02", "B1");
        b.BudgetType(1, "Original").BudgetType(2, "Revised");
        for (const Posting& p : kPostings) {
            const std::string key = p.a + p.b + p.base;
            b.Account(p.a, p.b, "", p.base, "", p.title, 1);
            b.Balance(key, 0, 2025, p.opening * 100);
            b.Activity(key, 0, 2025, 1, p.net * 100);
            // A pair that is not in the list gets no Budget call at all, so the gaps are missing
            // budgets and not budgets of zero.
            for (int type : {1, 2}) {
                if (auto it = budgets.find({key, type}); it != budgets.end()) {
                    // Spread over two periods: the annual amount is their sum.
                    std::array<std::int64_t, 13> periods{};
                    // 40 and 60 hundredths per unit make 100 together: 1000 becomes 40000 in the
                    // first entry and 60000 in the seventh, or 1,000.00 for the year. A column
                    // that read a single period would show 400.00 or 600.00.
                    periods[0] = it->second * 40;
                    periods[6] = it->second * 60;
                    b.Budget(2025, type, key, 0, periods);
                }
            }
        }
        b.Build();
    }
    PrefixGroups();
    {
        IOStmtDes design;
        design.SetStmtDesDesc("Budgets");
        design.SetZeroPrintString("-");
        auto columns = std::make_unique<IOColumnInstrClass>();
        columns->m_columnDefs.push_back(column_def("ATITLE", ColumnUnits, JustifyLeft, 0, 3000, "Account"));
        columns->m_columnDefs.push_back(
            column_def("ACRBAL", ColumnCurrency, JustifyRight, 3000, 1500, "Balance"));
        for (short type : {1, 2}) {
            auto budget = column_def("BAANN", ColumnCurrency, JustifyRight,
                                     static_cast<unsigned short>(3000 + 2000 * type), 1500,
                                     type == 1 ? "Original" : "Revised");
            budget->SetBudgetType(type);
            budget->SetBudgetYearOffset(0);
            columns->m_columnDefs.push_back(std::move(budget));
        }
        design.m_body.push_back(std::move(columns));
        auto line = amount(IOAmountInstrClass::Itemize, "1000", "5999", "", 0);
        line->m_totalIDs.clear();
        design.m_body.push_back(std::move(line));
        design.m_body.push_back(std::make_unique<IOBlankInstrClass>());
        ASSERT_EQ(design.WriteStmtDes("BUDGETS", nullptr), IOStmtDes::kDesOk);
    }
    const std::vector<std::vector<std::string>> printed = RunStatements("BUDGETS");

    auto expected = [&](const Statement& takes) {
        std::vector<std::string> rows = {
            row("Account", 0, {{3000, 1500, "Balance"}, {5000, 1500, "Original"}, {7000, 1500, "Revised"}})};
        // One row for each base account, in ascending order. 2000 and 2500 stay separate rows
        // although both are titled Receivables, since the line itemizes by base account and not by
        // title.
        for (const char* base : {"1000", "1500", "2000", "2500", "5000"}) {
            std::string title;
            double balance = 0;
            double original = 0;
            double revised = 0;
            for (const Posting& p : kPostings) {
                if (p.base != base || !takes(p)) {
                    continue;
                }
                const std::string key = p.a + p.b + p.base;
                title = p.title;
                balance += static_cast<double>(p.opening + p.net);
                // A missing budget counts as 0 in the sum. For every prefix, account 1000 has
                // original budgets of 1000 + 3000 = 4,000.00 and one revised budget of 1,100.00;
                // account 1500 has only a revised 150.00, so its original column shows "-".
                auto one = budgets.find({key, 1});
                auto two = budgets.find({key, 2});
                original += one != budgets.end() ? static_cast<double>(one->second) : 0.0;
                revised += two != budgets.end() ? static_cast<double>(two->second) : 0.0;
            }
            // The title stays empty when the statement has no account of this base, and then no
            // row is due: division 02 is left with Cash and Equipment. An account without a budget
            // still gets its row, for its balance.
            if (!title.empty()) {
                rows.push_back(row(title, 200,
                                   {{3000, 1500, money(balance)},
                                    {5000, 1500, money(original)},
                                    {7000, 1500, money(revised)}}));
            }
        }
        return rows;
    };
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[0], expected([](const Posting&) { return true; }));
    EXPECT_EQ(printed[1], expected([](const Posting& p) { return p.a == "01"; }));
    EXPECT_EQ(printed[2], expected([](const Posting& p) { return p.a == "02"; }));
}

} // namespace
