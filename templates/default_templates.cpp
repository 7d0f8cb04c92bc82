/*
 * Builds the four default statement designs in memory and writes a design to its template file.
 * build_default_template picks a function by name; that function makes a design, adds header and
 * footer, and lets a BodyBuilder append the body. The body is a flat list in print order, starting
 * with the Column instruction, and amounts flow down it from Amount lines to section Totals to
 * grand Totals through links that hold body indexes. A Total must therefore be in the body before
 * anything links to it, and instructions may only be appended. write_default_template then saves
 * the finished design under a lock.
 */
#include "templates/default_templates.h"

#include <optional>

#include "model/column_types.h"
#include "model/io_amount_cell_class.h"
#include "model/io_amount_instr_class.h"
#include "model/io_blank_instr_class.h"
#include "model/io_column_def_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/io_text_chunk_class.h"
#include "model/io_text_instr_class.h"
#include "model/io_total_cell_class.h"
#include "model/io_total_id_class.h"
#include "model/io_total_instr_class.h"
#include "model/store_file.h"
#include "model/zv_exception.h"

namespace {

// Text field ids of the header and footer lines.
constexpr unsigned short kCompanyNameField = 100;
constexpr unsigned short kMonthsEndedField = 4; // "For the <#> Months Ended <date>"
constexpr unsigned short kPeriodEndingDateField = 104;
constexpr unsigned short kPrefixADescriptionField = 200;
constexpr unsigned short kPageNumberField = 2000;

constexpr const char* kNetIncomeAccumulator = "Default Net Income - Accrual";

// Page positions, in thousandths of an inch from the left margin. Portrait statements stay inside
// 7750 (the printable width of A4 with quarter-inch margins; Letter has 8000), the landscape one
// inside 10500.
constexpr unsigned short kSectionTotalTitlePos = 500;
constexpr unsigned short kGrandTotalTitlePos = 0;

// Describes one column for make_column. The entries of `sum` are indexes into the same column
// list, where the first column is 0, and they are read only when `field` is empty.
struct ColumnSpec {
    std::string field; // a GL field code; empty for a horizontal total of the columns in `sum`
    std::string heading;
    unsigned short start = 0;
    unsigned short width = 0;
    std::vector<short> sum;
};

// Tells the fields that print words or account numbers from those that print amounts. The empty
// field of a horizontal total answers false, so such a total is laid out like an amount.
bool is_text_field(const std::string& field) {
    return field == "ATITLE" || field == "AACCT";
}

std::unique_ptr<IOColumnDefClass> make_column(const ColumnSpec& spec) {
    auto column = std::make_unique<IOColumnDefClass>();
    column->SetStartingPos(spec.start);
    column->SetWidth(spec.width);
    if (spec.field.empty()) {
        column->SetColumnDefType(IOColumnDefClass::HorzTotalColumn);
        // Each term is added, none subtracted: the terms 1, 2 and 3 give column 1 + column 2 +
        // column 3.
        for (const short term : spec.sum) {
            IOHorzTotalInfo info;
            info.SetColumn(term);
            info.SetAdd(true);
            column->m_horzTotals.push_back(info);
        }
    } else {
        column->SetGLField(spec.field);
    }
    if (is_text_field(spec.field)) {
        column->SetColumnType(ColumnUnits);
        column->SetColumnJustification(JustifyLeft);
        column->SetColumnHeadingJustification(JustifyLeft);
    } else {
        column->SetColumnType(ColumnCurrency);
        column->SetColumnJustification(JustifyRight);
        column->SetColumnHeadingJustification(JustifyRight);
        column->SetDrawLine(true);
    }
    // An empty heading adds no text line at all, as for the title columns.
    if (!spec.heading.empty()) {
        column->InsertTextLine(spec.heading);
    }
    return column;
}

std::unique_ptr<IOTextChunkClass> literal(const std::string& text, bool bold = false) {
    auto chunk = std::make_unique<IOTextChunkClass>(text);
    if (bold) {
        chunk->SetFontCharacteristic(ZVFontBold);
    }
    return chunk;
}

// Makes a chunk that holds a field id instead of text, so the value is filled in when the
// statement is produced and not when the template is built.
std::unique_ptr<IOTextChunkClass> text_field(unsigned short id) {
    auto chunk = std::make_unique<IOTextChunkClass>();
    chunk->SetTextChunkType(IOTextChunkClass::TextField);
    chunk->SetTextFieldID(id);
    return chunk;
}

// A text line centred on the page.
std::unique_ptr<IOTextInstrClass> centred(std::vector<std::unique_ptr<IOTextChunkClass>> chunks) {
    auto text = std::make_unique<IOTextInstrClass>();
    // The positioning chunk leads the line, and the chunks to be centred follow it in their given
    // order.
    text->m_textChunks.push_back(std::make_unique<IOTextChunkClass>(IOTextChunkClass::CenteredOnPage, 0));
    for (auto& chunk : chunks) {
        text->m_textChunks.push_back(std::move(chunk));
    }
    return text;
}

// Takes the chunks as separate arguments because unique_ptr cannot be copied out of a braced list.
// The comma fold runs from left to right, so "As of " stays ahead of its date.
template <typename... Chunks> std::unique_ptr<IOTextInstrClass> centred_line(Chunks... chunks) {
    std::vector<std::unique_ptr<IOTextChunkClass>> list;
    (list.push_back(std::move(chunks)), ...);
    return centred(std::move(list));
}

// The header: company name, title, date line, the first prefix's description, then a blank line.
void add_header(IOStmtDes& design, const std::string& title, bool asOf) {
    design.m_header.push_back(centred_line(text_field(kCompanyNameField)));
    design.m_header.push_back(centred_line(literal(title)));
    // Statements of balances on a day take two chunks, the words and the ending date. Statements
    // over a span take one field that brings its whole sentence with it.
    if (asOf) {
        design.m_header.push_back(centred_line(literal("As of "), text_field(kPeriodEndingDateField)));
    } else {
        design.m_header.push_back(centred_line(text_field(kMonthsEndedField)));
    }
    design.m_header.push_back(centred_line(text_field(kPrefixADescriptionField)));
    design.m_header.push_back(std::make_unique<IOBlankInstrClass>());
    design.m_header.push_back(std::make_unique<IOBlankInstrClass>());
}

void add_footer(IOStmtDes& design) {
    design.m_footer.push_back(centred_line(literal("Page "), text_field(kPageNumberField)));
    design.m_footer.push_back(std::make_unique<IOBlankInstrClass>());
}

// Builds a template's body: one Column instruction, then headings, Amount lines and Totals, each
// link pointing to a Total added later (below the line that feeds it).
class BodyBuilder {
public:
    // `sectionTitlePos`: where the titles of the sections' Totals start.
    BodyBuilder(IOStmtDes& design, const std::vector<ColumnSpec>& columns,
                unsigned short sectionTitlePos = kSectionTotalTitlePos)
        : m_design(design), m_sectionTitlePos(sectionTitlePos) {
        // The Column instruction goes in first and takes body index 0, so the first line appended
        // after it has index 1.
        auto instr = std::make_unique<IOColumnInstrClass>();
        for (const ColumnSpec& spec : columns) {
            instr->m_columnDefs.push_back(make_column(spec));
        }
        // Kept for the Amount and Total lines, which get one cell for each column; the columns
        // cannot change once the builder exists.
        m_columnCount = columns.size();
        instr->SetMaxNumHeadingLines(2);
        m_design.m_body.push_back(std::move(instr));
    }

    void Heading(const std::string& text) {
        auto line = std::make_unique<IOTextInstrClass>();
        line->m_textChunks.push_back(literal(text, true));
        m_design.m_body.push_back(std::move(line));
    }

    void Blank() { m_design.m_body.push_back(std::make_unique<IOBlankInstrClass>()); }

    // An Amount line without ranges, one line per account (or base account), skipped when zero.
    IOAmountInstrClass& Amount(bool atSuffix) {
        auto amount = NewAmount();
        amount->SetItemizationFlag(IOAmountInstrClass::Itemize);
        // The trial balance asks for suffix level and so lists full accounts; the income
        // statement, balance sheet and comparison itemize by base account.
        amount->SetItemizationType(atSuffix ? IOAmountInstrClass::ItemizeAtSuffix
                                            : IOAmountInstrClass::ItemizeAtBaseAccount);
        amount->SetPrintTest(NotWhenZero);
        return Add(std::move(amount));
    }

    // A summarized Amount line without ranges whose cell in column `column` prints the accumulator
    // `accumulator` in place of the column's field.
    IOAmountInstrClass& AccumulatorLine(const std::string& title, std::size_t column,
                                        const std::string& accumulator) {
        auto amount = NewAmount();
        amount->SetItemizationFlag(IOAmountInstrClass::Summarize);
        amount->SetSummarizationTitle(title);
        // Column indexes start at 0 with the title column, and at() throws for an index past the
        // last column. The other cells keep their column's field. Unlike Amount, this line sets no
        // print test.
        IOAmountCellClass& cell = *amount->m_amountCells.at(column);
        cell.SetOverrideColumnField(1);
        cell.SetOverridingType(IOAmountCellClass::AccumulatorOverride);
        cell.SetGenericOverrideField(accumulator);
        return Add(std::move(amount));
    }

    // Appends a Total with a single underline above it and one cell per column. It holds no
    // amounts of its own: whatever is linked to it with Link makes up its figure. The reference
    // returned is what later Link and Finish calls need.
    IOTotalInstrClass& Total(const std::string& title, unsigned short titlePos, bool conditional) {
        auto total = std::make_unique<IOTotalInstrClass>();
        total->SetTitle(title);
        total->SetTitleStartingPos(titlePos);
        total->SetBeforeUnderlineFlag(IOTotalInstrClass::SingleUnderlineBeforeTotal);
        total->SetAfterUnderlineFlag(IOTotalInstrClass::NoUnderlineAfter);
        total->SetConditionalPrintFlag(conditional ? 1 : 0);
        for (std::size_t i = 0; i < m_columnCount; ++i) {
            auto cell = std::make_unique<IOTotalCellClass>();
            cell->SetColumnID(static_cast<unsigned short>(i));
            total->m_totalCells.push_back(std::move(cell));
        }
        return Add(std::move(total));
    }

    // A heading, an Amount line and its section's conditional Total.
    IOTotalInstrClass& Section(const std::string& heading, const std::string& totalTitle, bool atSuffix) {
        // The Total is appended before the link is made, because Link looks up its index in the
        // body. For the first section after the constructor the heading gets index 1, the Amount 2
        // and the Total 3, so the Amount's link holds 3.
        Heading(heading);
        IOAmountInstrClass& amount = Amount(atSuffix);
        IOTotalInstrClass& total = Total(totalTitle, m_sectionTitlePos, true);
        Link(amount, total, false);
        return total;
    }

    // The whole line `from` adds to (or subtracts from) the Total `to`, column by column.
    template <typename From> void Link(From& from, const IOTotalInstrClass& to, bool subtract) {
        // The link stores the target's body index, not a pointer. Inserting or removing an
        // instruction ahead of a linked Total would leave the link pointing at another line. A
        // template serves here because both Amounts and Totals carry m_totalIDs, and one line may
        // be linked to several Totals.
        from.m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(IndexOf(to), 0, subtract ? 1 : 0, 1.0));
    }

    // The last Total of the statement: a double underline below it; then the closing blank line.
    void Finish(IOTotalInstrClass& last) {
        last.SetAfterUnderlineFlag(IOTotalInstrClass::DoubleUnderlineAfterTotal);
        Blank();
    }

private:
    // Makes an Amount whose cell i belongs to column i, which is what lets AccumulatorLine reach a
    // cell by its column index. The line is not in the body until Add is called.
    std::unique_ptr<IOAmountInstrClass> NewAmount() const {
        auto amount = std::make_unique<IOAmountInstrClass>();
        for (std::size_t i = 0; i < m_columnCount; ++i) {
            auto cell = std::make_unique<IOAmountCellClass>();
            cell->SetColumnID(static_cast<unsigned short>(i));
            amount->m_amountCells.push_back(std::move(cell));
        }
        return amount;
    }

    template <typename T> T& Add(std::unique_ptr<T> instr) {
        // The reference is taken before the move empties `instr`. It stays good while the body
        // grows, since the vector moves only the owning pointers and the instruction keeps its
        // address; it ends with the design.
        T& ref = *instr;
        m_design.m_body.push_back(std::move(instr));
        return ref;
    }

    // Finds the instruction by its address, not by its content, so two Totals with the same title
    // are kept apart. An instruction that was never appended to this body, or belongs to another
    // design, throws.
    unsigned short IndexOf(const IOInstrClass& instr) const {
        for (std::size_t i = 0; i < m_design.m_body.size(); ++i) {
            if (m_design.m_body[i].get() == &instr) {
                return static_cast<unsigned short>(i);
            }
        }
        throw ZVException("a total link to an instruction outside the body");
    }

    // Not owned: the design has to outlive the builder and the references it gives out.
    IOStmtDes& m_design;
    unsigned short m_sectionTitlePos;
    std::size_t m_columnCount = 0;
};

std::unique_ptr<IOStmtDes> new_design(const std::string& description) {
    auto design = std::make_unique<IOStmtDes>();
    design->SetStmtDesDesc(description);
    return design;
}

// Revenue, cost of sales, expenses, other income and expenses, with gross profit and net income:
// the body of the income statement and of the monthly comparison.
void income_body(BodyBuilder& body) {
    // The links give gross profit = revenue - cost of sales and net income = gross profit -
    // expenses + other. With section totals of 1000, 400, 250 and 50, gross profit is 600 and net
    // income 400. In the body, the revenue Total has index 3 and links to Gross Profit at index 8.
    IOTotalInstrClass& revenue = body.Section("Revenue", "Total Revenue", false);
    body.Blank();
    IOTotalInstrClass& costOfSales = body.Section("Cost of Sales", "Total Cost of Sales", false);
    IOTotalInstrClass& grossProfit = body.Total("Gross Profit", kGrandTotalTitlePos, false);
    body.Link(revenue, grossProfit, false);
    body.Link(costOfSales, grossProfit, true);
    body.Blank();
    IOTotalInstrClass& expenses = body.Section("Expenses", "Total Expenses", false);
    body.Blank();
    IOTotalInstrClass& other =
        body.Section("Other Income and Expenses", "Total Other Income and Expenses", false);
    body.Blank();
    IOTotalInstrClass& netIncome = body.Total("Net Income", kGrandTotalTitlePos, false);
    body.Link(grossProfit, netIncome, false);
    body.Link(expenses, netIncome, true);
    // Added and not subtracted, so this section has to arrive as income less expenses: a net cost
    // of 50 must come in as -50 to lower net income.
    body.Link(other, netIncome, false);
    body.Finish(netIncome);
}

std::unique_ptr<IOStmtDes> income_statement() {
    auto design = new_design("Default income statement");
    add_header(*design, "Income Statement", false);
    add_footer(*design);
    // The columns leave gaps and stay on the portrait page: the title ends at 250 + 3750 = 4000,
    // the period at 5900, and the year to date at 6100 + 1600 = 7700, inside 7750.
    BodyBuilder body(*design, {{"ATITLE", "", 250, 3750, {}},
                               {"ACRACT", "Current Period", 4300, 1600, {}},
                               {"ACRBAL", "Year to Date", 6100, 1600, {}}});
    income_body(body);
    return design;
}

std::unique_ptr<IOStmtDes> balance_sheet() {
    auto design = new_design("Default balance sheet");
    add_header(*design, "Balance Sheet", true);
    add_footer(*design);
    BodyBuilder body(*design, {{"ATITLE", "", 250, 4250, {}}, {"ACRBAL", "Balance", 5700, 2000, {}}});
    // Each section Total feeds one grand Total, so assets are current plus other, and liabilities
    // below are current plus long-term. The two sides are not linked to each other; the reader
    // compares Total Assets with the closing total.
    IOTotalInstrClass& currentAssets = body.Section("Current Assets", "Total Current Assets", false);
    body.Blank();
    IOTotalInstrClass& otherAssets = body.Section("Other Assets", "Total Other Assets", false);
    IOTotalInstrClass& assets = body.Total("Total Assets", kGrandTotalTitlePos, false);
    body.Link(currentAssets, assets, false);
    body.Link(otherAssets, assets, false);
    body.Blank();
    IOTotalInstrClass& currentLiabilities =
        body.Section("Current Liabilities", "Total Current Liabilities", false);
    body.Blank();
    IOTotalInstrClass& longTermLiabilities =
        body.Section("Long-Term Liabilities", "Total Long-Term Liabilities", false);
    IOTotalInstrClass& liabilities = body.Total("Total Liabilities", kGrandTotalTitlePos, false);
    body.Link(currentLiabilities, liabilities, false);
    body.Link(longTermLiabilities, liabilities, false);
    body.Blank();
    // Equity is put together by hand because Section links a single Amount to its Total, while
    // here three lines feed one. If they bring 250, 100 and 50, Total Equity is 400, and with
    // liabilities of 600 the closing total is 1000.
    body.Heading("Equity");
    IOAmountInstrClass& equity = body.Amount(false);
    IOAmountInstrClass& retainedEarnings = body.Amount(false);
    // Column 1 is the balance column, after the title in column 0. Reordering the columns above
    // means changing this index.
    IOAmountInstrClass& netIncome = body.AccumulatorLine("Current Year Net Income", 1, kNetIncomeAccumulator);
    IOTotalInstrClass& totalEquity = body.Total("Total Equity", kSectionTotalTitlePos, true);
    body.Link(equity, totalEquity, false);
    body.Link(retainedEarnings, totalEquity, false);
    body.Link(netIncome, totalEquity, false);
    body.Blank();
    IOTotalInstrClass& total = body.Total("Total Liabilities and Equity", kGrandTotalTitlePos, false);
    body.Link(liabilities, total, false);
    body.Link(totalEquity, total, false);
    body.Finish(total);
    return design;
}

std::unique_ptr<IOStmtDes> trial_balance() {
    auto design = new_design("Default trial balance");
    // Sets the text for zero amounts, so that a Difference of zero shows as a figure.
    design->SetZeroPrintString("0.00");
    add_header(*design, "Trial Balance", true);
    add_footer(*design);
    BodyBuilder body(*design, {{"AACCT", "Account", 0, 1300, {}},
                               {"ATITLE", "", 1400, 3800, {}},
                               {"ACRBAL", "Balance", 5700, 2000, {}}});
    // Debit-side groups 1 and 4, credit-side groups 2, 3 and 5 of the creation's five Amount lines.
    IOTotalInstrClass& assets = body.Section("Assets", "Total Assets", true);
    body.Blank();
    IOTotalInstrClass& liabilities =
        body.Section("Liabilities and Equity", "Total Liabilities and Equity", true);
    body.Blank();
    IOTotalInstrClass& revenue = body.Section("Revenue", "Total Revenue", true);
    body.Blank();
    IOTotalInstrClass& costs = body.Section("Cost of Sales, Expenses and Clearing",
                                            "Total Cost of Sales, Expenses and Clearing", true);
    body.Blank();
    IOTotalInstrClass& other =
        body.Section("Other Income and Expenses", "Total Other Income and Expenses", true);
    body.Blank();
    // Both grand Totals are appended before the links, which works because a link needs only its
    // target to be in the body already. Sections of 900 and 300 give debits of 1200; sections of
    // 700, 450 and 50 give credits of 1200; the Difference is then 0.
    IOTotalInstrClass& debits = body.Total("Total Debits", kGrandTotalTitlePos, false);
    IOTotalInstrClass& credits = body.Total("Total Credits", kGrandTotalTitlePos, false);
    body.Link(assets, debits, false);
    body.Link(costs, debits, false);
    body.Link(liabilities, credits, false);
    body.Link(revenue, credits, false);
    body.Link(other, credits, false);
    body.Blank();
    IOTotalInstrClass& difference = body.Total("Difference", kGrandTotalTitlePos, false);
    body.Link(debits, difference, false);
    // Credits are subtracted, so the credit sections must arrive as positive figures for the two
    // sides to cancel.
    body.Link(credits, difference, true);
    body.Finish(difference);
    return design;
}

std::unique_ptr<IOStmtDes> comparison() {
    auto design = new_design("Default monthly comparison statement");
    design->SetLandscape(true);
    // Changes a copy of the default font and sets it back, so that the parts of the font not named
    // here stay as they were.
    xpf_font_spec font = design->m_defaultFont.GetFontSpec();
    font.SetFaceName("Arial");
    font.point_size = 8;
    font.point_width = 8;
    design->m_defaultFont.SetFont(&font);
    design->SetRoundToNearestOpt(kRoundToOne);
    design->SetTruncZerosAfterRound(1);
    design->SetRoundingMethodOpt(kRoundEachLine);
    design->SetColumnDateFormat(kColDateShortMonth);
    add_header(*design, "Monthly Comparison Statement", false);
    add_footer(*design);
    // Month n starts at 1850 + (n - 1) * 600, so month 13 starts at 9050 and ends at 9610. The
    // total starts at 1850 + 13 * 600 = 9650 and ends at 10450, inside the landscape limit of
    // 10500. Steps of 600 with widths of 560 leave a gap of 40; widening any of these needs the
    // sum done again.
    constexpr unsigned short kTitleWidth = 1750;
    constexpr unsigned short kMonthStart = 1850;
    constexpr unsigned short kMonthStep = 600;
    constexpr unsigned short kMonthWidth = 560;
    constexpr short kMonths = 13;
    std::vector<ColumnSpec> columns{{"ATITLE", "", 0, kTitleWidth, {}}};
    std::vector<short> months;
    for (short month = 1; month <= kMonths; ++month) {
        columns.push_back({"ZVP" + std::to_string(month),
                           "<Month" + std::to_string(month) + ">",
                           static_cast<unsigned short>(kMonthStart + (month - 1) * kMonthStep),
                           kMonthWidth,
                           {}});
        // The title column is column 0, so month n is also column n and its number can serve as a
        // term of the horizontal total. A column put in ahead of the months would break that.
        months.push_back(month);
    }
    // The empty field makes this a horizontal total of the thirteen month columns.
    columns.push_back(
        {"", "Total", static_cast<unsigned short>(kMonthStart + kMonths * kMonthStep), 800, months});
    // The titles of the section totals start left of the first month, so that the longest ends
    // before it in 8 points.
    BodyBuilder body(*design, columns, 100);
    income_body(body);
    return design;
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A name added here also needs a branch in build_default_template, which otherwise
// answers nullptr for it.
const std::vector<std::string>& default_template_names() {
    static const std::vector<std::string> names{"DefIncS", "DefBalS", "DefTBal", "DefComp"};
    return names;
}

// Names are compared exactly, including case. Each call builds a fresh design owned by the caller,
// who must check for nullptr before passing it on by reference to write_default_template.
std::unique_ptr<IOStmtDes> build_default_template(const std::string& name) {
    if (name == "DefIncS") {
        return income_statement();
    }
    if (name == "DefBalS") {
        return balance_sheet();
    }
    if (name == "DefTBal") {
        return trial_balance();
    }
    if (name == "DefComp") {
        return comparison();
    }
    return nullptr;
}

std::string write_default_template(IOStmtDes& design, const std::string& folder, const std::string& name) {
    const std::optional<std::string> path = store_file::path_for_name(folder, name, "ZVL");
    if (!path) {
        return "the name " + name + " cannot be a file name";
    }
    // The lock is taken before any output is produced, so a file that cannot be opened for writing
    // is reported without calling design.Write.
    std::optional<store_file::SaveLock> lock = store_file::lock_for_save(*path);
    if (!lock) {
        return *path + " could not be opened for writing";
    }
    const store_file::ReplaceOutcome outcome =
        store_file::replace_locked(*lock, [&design](RecordStream& stream) { design.Write(stream); });
    if (outcome.result == store_file::ReplaceResult::Done) {
        return {};
    }
    // Every result other than Done gives up the lock's pending save before the message is made. A
    // failure that came with a reason is reported with it; otherwise the text only says that the
    // file was not put in place.
    store_file::abandon(*lock);
    if (outcome.failure) {
        return *path + " could not be written: " + outcome.failure->why();
    }
    return *path + " could not be put in place";
}
