// The demo company's default statements: the designs CreateDesigns writes from the shipped
// templates, printed through the statement print run for the prefix group "Example - All Prefixes".

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/file_create_designs_task.h"
#include "app/setup_prefix_grps_task.h"
#include "engine/print_statements.h"
#include "gl/account_cursor.h"
#include "gl/account_keys.h"
#include "gl/general_print_info.h"
#include "gl/glm_data_file.h"
#include "ledgcore/sample_ledgers.h"
#include "model/accumulator_collection.h"
#include "platform/core/app_context.h"
#include "platform/core/company.h"
#include "platform/core/kv_task.h"
#include "platform/core/plugin_registry.h"
#include "platform/print/print_fonts.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_hub.h"
#include "platform/print/text_backend.h"
#include "platform/ui/kv_app_frame.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_log.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

constexpr unsigned short kPrintCommand = 6001;

const std::vector<std::string> kDesigns{"IncSAccr", "BalSAccr", "TBalAccr", "CompAccr",
                                        "IncSCash", "BalSCash", "TBalCash", "CompCash"};

// The ledger's figures for one basis, summed over every account of the company through the GL
// module's account cursor (credit-side accounts count credits as positive, as the module gives
// them): balances and current-period activity by account type.
struct LedgerFigures {
    std::map<int, double> balance;  // by account type
    std::map<int, double> activity; // the current period, by account type

    double Sum(const std::map<int, double>& of, std::initializer_list<int> types) const {
        double sum = 0;
        for (const int type : types) {
            const auto it = of.find(type);
            sum += it == of.end() ? 0 : it->second;
        }
        return sum;
    }
    double NetIncome() const { return Sum(balance, {7, 10}) - Sum(balance, {8, 9}); }
    double PeriodNetIncome() const { return Sum(activity, {7, 10}) - Sum(activity, {8, 9}); }
};

LedgerFigures ledger_figures(bool cash) {
    GlmDataFile glm(static_cast<short>(kPrintCommand + 1), kvioFile::ReadOnly, kvioFile::Shared);
    LedgerFigures figures;
    AccountCursor cursor(kvAlpha(""), &glm);
    for (kvioStatus::Status status = cursor.FetchGE(false); status == kvioStatus::OK;
         status = cursor.FetchNext(false)) {
        const int type = cursor.GetAccountType();
        figures.balance[type] += cash ? cursor.GetCashCurrentBalance() : cursor.GetAccrCurrentBalance();
        figures.activity[type] += cash ? cursor.GetCashAct(0) : cursor.GetAccrAct(0);
    }
    return figures;
}

// The value of the accumulator `name` as its ranges define it, summed from the ledger: each
// account whose base account lies in a range adds or subtracts its current balance.
double accumulator_value(const std::string& name) {
    AccumulatorCollection accums;
    const Accumulator* accumulator = nullptr;
    for (const auto& candidate : accums.m_accumulators) {
        if (candidate->GetAccumName() == name) {
            accumulator = candidate.get();
        }
    }
    EXPECT_NE(accumulator, nullptr) << name;
    if (accumulator == nullptr) {
        return 0;
    }
    GlmDataFile glm(static_cast<short>(kPrintCommand + 1), kvioFile::ReadOnly, kvioFile::Shared);
    AccountCursor cursor(kvAlpha(""), &glm);
    double value = 0;
    for (kvioStatus::Status status = cursor.FetchGE(false); status == kvioStatus::OK;
         status = cursor.FetchNext(false)) {
        for (const auto& range : accumulator->m_acctRanges) {
            EXPECT_TRUE(range->IsBaseAccount());
            if (!range->AcctInRange(get_base_account(cursor.GetAccount()))) {
                continue;
            }
            const double balance = range->GetGLField() == "ACCRBAL" ? cursor.GetCashCurrentBalance()
                                                                    : cursor.GetAccrCurrentBalance();
            EXPECT_TRUE(range->GetGLField() == "ACCRBAL" || range->GetGLField() == "ACRBAL");
            value += range->GetOperator() == IOAccumAcctRangeClass::SubtractOperator ? -balance : balance;
        }
    }
    return value;
}

// One amount as printed: "$ 1,234.56", "1,235", "$ (56.00)", "-3" (the closing parenthesis may lie
// beyond the column); nothing for blank text.
std::optional<double> amount_of(const std::string& text) {
    static const std::regex amount(R"(^ *(\()?\$? ?(\()?(-)?([0-9][0-9,]*(\.[0-9]+)?)\)? *$)");
    std::smatch match;
    if (!std::regex_match(text, match, amount)) {
        return std::nullopt;
    }
    std::string digits = match[4];
    std::erase(digits, ',');
    const double value = std::strtod(digits.c_str(), nullptr);
    return match[1].matched || match[2].matched || match[3].matched ? -value : value;
}

long cents(double value) {
    return std::lround(value * 100);
}

// An amount that could not be read counts as no number of cents a statement could print.
long cents(const std::optional<double>& value) {
    return value ? cents(*value) : LONG_MIN;
}

// A statement's text rendering read back as rows: the text left of the first amount column (its
// title) and what each amount column holds, the columns found from the line under their headings.
struct Row {
    std::string title;
    std::vector<std::optional<double>> cells;
    std::vector<std::string> texts;
};

struct Rendering {
    std::vector<std::pair<std::size_t, std::size_t>> columns; // [first, last) character of each
    std::vector<Row> rows;
    std::string headings; // the lines of the first page above the line under the headings

    // The rows titled `title` (after blanks).
    std::vector<const Row*> Titled(const std::string& title) const {
        std::vector<const Row*> found;
        for (const Row& row : rows) {
            if (row.title == title) {
                found.push_back(&row);
            }
        }
        return found;
    }
    // The amount in column `column` of the one row titled `title`; a blank cell is 0. Nothing when
    // there is no such row or the cell holds no amount, which fails the test.
    std::optional<double> Amount(const std::string& title, std::size_t column) const {
        const std::vector<const Row*> found = Titled(title);
        EXPECT_EQ(found.size(), 1u) << title;
        if (found.size() != 1 || column >= found.front()->cells.size()) {
            ADD_FAILURE() << "no column " << column << " in " << title;
            return std::nullopt;
        }
        const Row& row = *found.front();
        if (!row.cells[column] && !row.texts[column].empty()) {
            ADD_FAILURE() << title << ": \"" << row.texts[column] << "\" is no amount";
            return std::nullopt;
        }
        return row.cells[column].value_or(0);
    }
};

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool is_rule(const std::string& line) {
    return !trimmed(line).empty() && line.find_first_not_of(" -=") == std::string::npos;
}

Rendering read_rendering(const std::string& text) {
    Rendering rendering;
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::size_t at = 0;
    for (; at < lines.size() && !is_rule(lines[at]); ++at) {
        rendering.headings += lines[at] + "\n";
    }
    if (at == lines.size()) {
        return rendering;
    }
    const std::string& rule = lines[at];
    for (std::size_t i = rule.find('-'); i != std::string::npos; i = rule.find('-', i)) {
        const std::size_t end = std::min(rule.find(' ', i), rule.size());
        rendering.columns.emplace_back(i, end);
        i = end;
    }
    for (++at; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (is_rule(line) || line.rfind("===", 0) == 0 || trimmed(line).empty()) {
            continue;
        }
        Row row;
        row.title = trimmed(line.substr(0, rendering.columns.front().first));
        for (const auto& [first, last] : rendering.columns) {
            const std::string cell = first < line.size() ? line.substr(first, last - first) : std::string();
            row.texts.push_back(trimmed(cell));
            row.cells.push_back(amount_of(cell));
        }
        rendering.rows.push_back(std::move(row));
    }
    return rendering;
}

// A recording backend with the font-file metrics the PDF backend lays out with, which hands its
// events over when the job ends.
class RecordingInto final : public platform::print::PrintBackend {
public:
    explicit RecordingInto(std::vector<platform::print::PrintEvent>& out)
        : m_recording(std::make_unique<platform::print::FontFileMetrics>()), m_out(out) {}
    platform::print::FontMetrics& metrics() override { return m_recording.metrics(); }
    void beginPage(const platform::print::PageInfo& page) override { m_recording.beginPage(page); }
    void endPage() override { m_recording.endPage(); }
    void line(const platform::print::PlacedLine& line) override { m_recording.line(line); }
    void skip(int top, int height) override { m_recording.skip(top, height); }
    void bitmap(const QImage& image, int left, int top, int right, int bottom) override {
        m_recording.bitmap(image, left, top, right, bottom);
    }
    bool finish() override {
        const bool done = m_recording.finish();
        m_out = m_recording.events();
        return done;
    }

private:
    platform::print::RecordingBackend m_recording;
    std::vector<platform::print::PrintEvent>& m_out;
};

// A copy of the demo company, current, with the GL module loaded from the build, its prefix group
// and its default designs made by the batch words' tasks.
class DemoStatements : public testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureApplication();
        platform::setMiscellaneousFolder("");
        const ledgcore::Result built = ledgcore::build_demo_company(m_dir.file("demo"));
        ASSERT_TRUE(built) << built.error();
        std::string why;
        m_company = platform::Company::open(m_dir.file("demo"), &why);
        ASSERT_TRUE(m_company) << why;
        m_previous = platform::currentCompany();
        platform::setCurrentCompany(m_company);
        ASSERT_NE(platform::xdll_load_module("LEDGCORE"), 0);
        m_frame = std::make_unique<kvAppFrame>();
        m_frame->SetStatusBar(new kvStatusBar(1));
        m_app.SetMainWindow(m_frame.get());
        m_boxes.allowUnscripted();

        m_app.SetBatchRun(true);
        SetupPrefixGrpsTask groups(true);
        groups.Start();
        ASSERT_EQ(groups.GetStatus(), kvTaskStatusNone);
        FileCreateDesignsTask designs(true);
        designs.Start();
        ASSERT_EQ(designs.GetStatus(), kvTaskStatusNone);
        m_app.SetBatchRun(false);
    }
    void TearDown() override {
        platform::print::set_hub_backend_factory({});
        m_app.SetMainWindow(nullptr);
        platform::xdll_unregister_module("LEDGCORE");
        platform::setCurrentCompany(m_previous);
    }

    // Prints `design` unattended for every prefix of the company, one statement, as the stored
    // choices of the print command say.
    void Print(const std::string& design) {
        GeneralPrintInfo job;
        job.m_run_names = {design + ".ZVD"};
        job.m_prefix_groups =
            std::make_unique<std::vector<std::string>>(std::vector<std::string>{"Example - All Prefixes"});
        job.m_rollback = 0;
        job.m_no_prefix_group = false;
        store_print_options(job, kPrintCommand);
        m_app.SetBackground(true);
        m_app.SetMacroStatus(kvMacroNone);
        kvTask task(kPrintCommand);
        zv_print_statements(&task);
        m_app.SetBackground(false);
    }

    // `design`'s statement read back from its text rendering.
    Rendering Read(const std::string& design) {
        const std::string text = Text(design);
        Rendering rendering = read_rendering(text);
        EXPECT_FALSE(rendering.columns.empty()) << text;
        return rendering;
    }

    // The text rendering of `design`'s statement.
    std::string Text(const std::string& design) {
        std::ostringstream out;
        platform::print::set_hub_backend_factory([&out](const platform::print::HubJobInfo&) {
            return std::make_unique<platform::print::TextBackend>(out);
        });
        Print(design);
        platform::print::set_hub_backend_factory({});
        return out.str();
    }

    // The events of `design`'s statement laid out with the metrics of the PDF backend.
    std::vector<platform::print::PrintEvent> Layout(const std::string& design) {
        std::vector<platform::print::PrintEvent> events;
        platform::print::set_hub_backend_factory([&events](const platform::print::HubJobInfo&) {
            return std::make_unique<RecordingInto>(events);
        });
        Print(design);
        platform::print::set_hub_backend_factory({});
        return events;
    }

    testsupport::TempDir m_dir;
    std::shared_ptr<platform::Company> m_company;
    std::shared_ptr<platform::Company> m_previous;
    kvApplication m_app{"zv"};
    std::unique_ptr<kvAppFrame> m_frame;
    testsupport::RecordingLog m_log;
    testsupport::ScriptedMessageBox m_boxes;
};

// On both bases: the balance sheet balances, its net-income line is the income statement's
// year-to-date net income and the accumulator's value, and the trial balance's debits equal its
// credits; every figure to the cent against the ledger.
TEST_F(DemoStatements, TheStatementsAgreeWithTheLedgerOnBothBases) {
    for (const bool cash : {false, true}) {
        const std::string basis = cash ? "Cash" : "Accr";
        SCOPED_TRACE(basis);
        const LedgerFigures ledger = ledger_figures(cash);
        const double netIncome = ledger.NetIncome();
        EXPECT_EQ(
            cents(accumulator_value(cash ? "Default Net Income - Cash" : "Default Net Income - Accrual")),
            cents(netIncome));
        EXPECT_NE(cents(netIncome), 0);

        const Rendering income = Read("IncS" + basis);
        EXPECT_EQ(cents(income.Amount("Net Income", 0)), cents(ledger.PeriodNetIncome()));
        EXPECT_EQ(cents(income.Amount("Net Income", 1)), cents(netIncome));
        EXPECT_EQ(cents(income.Amount("Total Revenue", 1)), cents(ledger.Sum(ledger.balance, {7})));

        const Rendering balance = Read("BalS" + basis);
        const long assets = cents(ledger.Sum(ledger.balance, {1, 2}));
        EXPECT_NE(assets, 0);
        EXPECT_EQ(cents(balance.Amount("Total Assets", 0)), assets);
        EXPECT_EQ(cents(balance.Amount("Total Liabilities and Equity", 0)), assets);
        EXPECT_EQ(cents(balance.Amount("Current Year Net Income", 0)), cents(netIncome));

        const Rendering trial = Read("TBal" + basis);
        const long debits = cents(ledger.Sum(ledger.balance, {1, 2, 8, 9, 12}));
        EXPECT_EQ(cents(trial.Amount("Total Debits", 0)), debits);
        EXPECT_EQ(cents(trial.Amount("Total Credits", 0)), debits);
        const std::vector<const Row*> difference = trial.Titled("Difference");
        ASSERT_EQ(difference.size(), 1u);
        // The zero string "0.00" of the trial balance, with the currency symbol of a total line.
        EXPECT_EQ(difference.front()->texts.back(), "$ 0.00");
        EXPECT_EQ(cents(trial.Amount("Difference", 0)), 0);
    }
}

// The amounts of a line in printing order, and the text before the first of them. The text
// rendering keeps the order of the fields but not their columns where 8-point amounts run into each
// other, so the comparison's lines are read this way.
struct AmountLine {
    std::string title;
    std::vector<double> amounts;
};

AmountLine amount_line(const std::string& line) {
    static const std::regex amount(R"((\()?\$? ?(\()?(-)?([0-9][0-9,]*(\.[0-9]+)?)\)?)");
    AmountLine out;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), amount); it != std::sregex_iterator();
         ++it) {
        if (out.amounts.empty()) {
            out.title = trimmed(line.substr(0, static_cast<std::size_t>(it->position())));
        }
        std::string digits = (*it)[4];
        std::erase(digits, ',');
        const double value = std::strtod(digits.c_str(), nullptr);
        out.amounts.push_back((*it)[1].matched || (*it)[2].matched || (*it)[3].matched ? -value : value);
    }
    return out;
}

// The comparison prints the months up to the current period (10) and no column for 11 and 12; on
// every account line its October column is the income statement's current period rounded to
// units, and its Total the sum of the months it printed.
TEST_F(DemoStatements, TheComparisonPrintsTheMonthsSoFarOfTheIncomeStatementsAccounts) {
    for (const std::string& basis : {std::string("Accr"), std::string("Cash")}) {
        SCOPED_TRACE(basis);
        const std::string text = Text("Comp" + basis);
        const Rendering comparison = read_rendering(text);
        ASSERT_EQ(comparison.columns.size(), 11u) << text;
        EXPECT_NE(comparison.headings.find("Oct"), std::string::npos) << comparison.headings;
        EXPECT_EQ(comparison.headings.find("Nov"), std::string::npos) << comparison.headings;
        EXPECT_EQ(comparison.headings.find("Dec"), std::string::npos) << comparison.headings;
        std::map<std::string, std::vector<double>> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            AmountLine read = amount_line(line);
            if (!read.amounts.empty()) {
                lines[read.title] = read.amounts;
            }
        }

        const Rendering income = Read("IncS" + basis);
        int compared = 0;
        for (const Row& line : income.rows) {
            if (line.title.empty() || line.title.rfind("Total", 0) == 0 || line.title == "Gross Profit" ||
                line.title == "Net Income" || !line.cells[0]) {
                continue;
            }
            SCOPED_TRACE(line.title);
            const auto found = lines.find(line.title);
            ASSERT_NE(found, lines.end()) << text;
            const std::vector<double>& months = found->second;
            ASSERT_EQ(months.size(), 11u) << text;
            EXPECT_EQ(cents(months[9]), cents(std::round(*line.cells[0])));
            double sum = 0;
            for (std::size_t i = 0; i < 10; ++i) {
                sum += months[i];
            }
            EXPECT_EQ(cents(months[10]), cents(sum));
            ++compared;
        }
        EXPECT_GE(compared, 4);
    }
}

TEST_F(DemoStatements, NoTwoFieldsOfALineOverlapAndEveryFieldEndsInsideThePage) {
    for (const std::string& design : kDesigns) {
        SCOPED_TRACE(design);
        const std::vector<platform::print::PrintEvent> events = Layout(design);
        ASSERT_FALSE(events.empty());
        int width = 0;
        int lines = 0;
        for (const platform::print::PrintEvent& event : events) {
            if (event.kind == platform::print::PrintEvent::Kind::NewPage) {
                width = event.page.printableWidth;
                EXPECT_EQ(event.page.landscape, design.rfind("Comp", 0) == 0);
                continue;
            }
            if (event.kind != platform::print::PrintEvent::Kind::Line) {
                continue;
            }
            ++lines;
            std::vector<std::pair<int, int>> spans;
            for (const platform::print::PlacedField& field : event.line.fields) {
                EXPECT_LE(std::max(field.textX + field.textWidth, field.boxRight), width)
                    << platform::print::describe(event);
                EXPECT_GE(std::min(field.textX, field.boxLeft), 0) << platform::print::describe(event);
                if (field.textWidth > 0) {
                    spans.emplace_back(field.textX, field.textX + field.textWidth);
                }
            }
            std::sort(spans.begin(), spans.end());
            for (std::size_t i = 1; i < spans.size(); ++i) {
                EXPECT_LE(spans[i - 1].second, spans[i].first) << platform::print::describe(event);
            }
        }
        EXPECT_GT(lines, 20);
    }
}

} // namespace
