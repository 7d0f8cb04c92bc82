/*
 * Makes the default statement designs by copying templates and filling their Amount lines with
 * account ranges from the chart of accounts. Execute settles which accounting bases are wanted,
 * then drives a DefaultDesignRun: the chart is read once, and create_default_designs runs for each
 * basis, writing first the net income accumulator and then the designs. The steps answer with
 * short codes; the first one other than kDefaultDone ends the pass and becomes a message or the
 * cancelled flag. Both passes share the ranges, the accumulators, the open GL file and the failure
 * flag. A batch run asks nothing and replaces nothing.
 */
#include "app/file_create_designs_task.h"

#include <algorithm>
#include <iostream>
#include <new>

#include <QMdiArea>

#include "app/create_default_stmts_dlg.h"
#include "app/design_windows.h"
#include "app/main_frame.h"
#include "app/range_order.h"
#include "app/zv_app.h"
#include "gl/account_cursor.h"
#include "gl/account_keys.h"
#include "gl/base_account_cursor.h"
#include "gl/gl_field_descriptions.h"
#include "gl/glm_data_file.h"
#include "model/accumulator_collection.h"
#include "model/file_exists_in_data_folder.h"
#include "model/gl_field_codes.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/kvio/kvio_control.h"

namespace {

constexpr const char* kNetIncomeName = "Default Net Income";
constexpr const char* kAccrualSuffix = " - Accrual";
constexpr const char* kCashSuffix = " - Cash";

// This name ties the accumulator to the designs: CreateAccumulator stores under it, and
// SwitchToCash exchanges the accrual form for the cash form in the cells. With `cash` true it is
// "Default Net Income - Cash".
std::string net_income_name(bool cash) {
    return std::string(kNetIncomeName) + (cash ? kCashSuffix : kAccrualSuffix);
}

} // namespace

// One default statement: its template, its two designs, the text of its description and the
// account types its Amount lines take (one group a line).
struct DefaultDesignRun::Statement {
    const char* templateName;
    const char* accrualName;
    const char* cashName;
    // Ends the design's description, as in "Default cash balance sheet".
    const char* kind;
    // The code returned when the template cannot be read; CreateDesign also recognizes the balance
    // sheet by it.
    short templateCode;
    // Makes PlaceRanges merge several types into a line and empty the lines that have no accounts.
    bool trialBalance;
    // types[i] belongs to the i-th Amount line of the template, other instructions not counted.
    // Without trialBalance only the first type of a group is used, so no group may be empty.
    std::vector<std::vector<int>> types;
};

namespace {

// Declared ahead because the table itself stands at the end of the file.
const std::vector<DefaultDesignRun::Statement>& statements();

} // namespace

FileCreateDesignsTask::FileCreateDesignsTask(bool batch)
    : ZVTask("Create Default Design Files", 4, kId, 0), m_batch(batch) {}

void FileCreateDesignsTask::Execute() {
    DefaultDesignRun run(ID(), m_batch);
    // The GL file was opened by the constructor of `run`. Everything after this reads from it, so
    // a failure ends the task before any question is asked.
    if (run.GlmStatus() != 0) {
        run.Tell(default_design_message(kDefaultGlmNotOpened));
        SetStatus(kvTaskStatusEnded);
        End(0);
        return;
    }
    xcControlDef control;
    xc_get_control_def(control);
    // Method 2 gives cash only, 3 gives both, and any other value accrual only.
    bool accrual = control.accounting_method != 2;
    bool cash = control.accounting_method == 2 || control.accounting_method == 3;
    if (control.accounting_method == 3 && !m_batch) {
        // A company that keeps both bases is asked which; a batch run makes both.
        CreateDefaultStmtsDlg dialog(KVGetApp()->MainWindow());
        if (dialog.DoModal() != IDOK) {
            SetStatus(kvTaskStatusCancelled);
            End(0);
            return;
        }
        // Each line excludes just the opposite choice, so an answer that is neither kCash nor
        // kAccrual leaves both bases on.
        accrual = dialog.m_choice != CreateDefaultStmtsDlg::kCash;
        cash = dialog.m_choice != CreateDefaultStmtsDlg::kAccrual;
    }
    // Read after the dialog, so a Cancel there costs no pass over the accounts, and once for both
    // bases, since the ranges do not depend on the basis.
    run.read_chart_of_accounts();
    bool cancelled = false;
    int written = 0;
    if (accrual) {
        written += run.create_default_designs(false, &cancelled);
    }
    // The accrual set first. The cash set reads the same templates, so after a failure it would only
    // fail again and repeat the message; after a Cancel the user asked for nothing more.
    if (cash && !cancelled && !run.Failed()) {
        written += run.create_default_designs(true, &cancelled);
    }
    // `written` counts both passes. A batch run opens no windows, and a single new one needs no
    // arranging.
    if (!m_batch && written >= 2) {
        if (CMainFrame* frame = main_frame(); frame != nullptr && frame->MdiArea() != nullptr) {
            frame->MdiArea()->cascadeSubWindows();
        }
    }
    // When the run neither failed nor was cancelled, no status is set here, even if nothing was
    // written because the user kept the existing designs.
    if (run.Failed()) {
        SetStatus(kvTaskStatusEnded);
    } else if (cancelled) {
        SetStatus(kvTaskStatusCancelled);
    }
    End(0);
}

std::string default_design_message(short code) {
    switch (code) {
    // Neither outcome is an error, so there is no text to show.
    case kDefaultDone:
    case kDefaultCancelled:
        return {};
    case kDefaultNoMemory:
        return "Memory allocation error when creating default statements.";
    case kDefaultAccumWriteFailed:
        return "Unable to write out the accumulators when creating default statements.";
    case kDefaultGlmNotOpened:
        return "Could not open GL master file.  Designs not created.";
    case kDefaultAccumReadFailed:
        return "Unable to open the Accumulator file.";
    case kDefaultIncomeTemplateUnread:
        return "Unable to read the default income statement template.";
    case kDefaultBalanceTemplateUnread:
        return "Unable to read the default balance sheet template.";
    case kDefaultTrialTemplateUnread:
        return "Unable to read the default trial balance template.";
    case kDefaultComparisonTemplateUnread:
        return "Unable to read the default comparison statement template.";
    case kDefaultDesignWriteFailed:
        return "Unable to write out a default statement design.";
    default:
        return "An unexpected error occurred when creating default statements.";
    }
}

// Replaces a quoted operand only when the whole text between the quotes equals `from`. With ACRBAL
// to ACCRBAL, "ACRBAL" + "ACRBAL2" becomes "ACCRBAL" + "ACRBAL2". Text outside quotes is copied as
// it is, and so is everything from a quote that has no partner.
std::string replace_quoted_operand(const std::string& expression, const std::string& from,
                                   const std::string& to) {
    std::string out;
    out.reserve(expression.size());
    std::size_t pos = 0;
    while (pos < expression.size()) {
        const std::size_t open = expression.find('"', pos);
        if (open == std::string::npos) {
            break;
        }
        const std::size_t close = expression.find('"', open + 1);
        if (close == std::string::npos) {
            break;
        }
        // Copies up to and including the opening quote; the operand and its closing quote follow
        // separately.
        out.append(expression, pos, open + 1 - pos);
        const std::string operand = expression.substr(open + 1, close - open - 1);
        out += operand == from ? to : operand;
        out += '"';
        // Continues behind the closing quote, which would otherwise be taken for the opening quote
        // of the next operand.
        pos = close + 1;
    }
    // The rest after the last complete pair. `pos` is at most the size, where append adds nothing.
    out.append(expression, pos, std::string::npos);
    return out;
}

// Neither member's failure is reported here: GlmStatus() tells about the GL file, and
// CreateAccumulator checks the accumulators. The file is opened read-only and shared, and stays
// open for the whole run.
DefaultDesignRun::DefaultDesignRun(unsigned short taskId, bool batch)
    : m_taskId(taskId), m_batch(batch), m_accums(std::make_unique<AccumulatorCollection>()),
      m_glm(std::make_unique<GlmDataFile>(static_cast<short>(taskId), kvioFile::ReadOnly, kvioFile::Shared)) {
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
DefaultDesignRun::~DefaultDesignRun() = default;

short DefaultDesignRun::GlmStatus() const {
    return m_glm->getConstructorStatus();
}

// A batch run writes to the log and the error stream, since a message box would wait for somebody
// to close it.
void DefaultDesignRun::Tell(const std::string& text) const {
    if (m_batch) {
        x_log(m_taskId, text);
        std::cerr << text << "\n";
        return;
    }
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

// Both callers get here only in an interactive run. They treat IDCANCEL as the end of the whole
// run, and No as keeping what exists.
int DefaultDesignRun::Ask(const std::string& question) const {
    return AfxMessageBox(question + "\rCancel will stop creation of default statements.",
                         MB_YESNOCANCEL | MB_ICONEXCLAMATION);
}

namespace {

// Joins neighbouring accounts of the same type into one range, in the order the cursor delivers
// them. Accounts 1000 and 1010 of type 1, 2000 of type 3 and 3000 of type 1 give type 1 the ranges
// 1000-1010 and 3000-3000, and type 3 the range 2000-2000. The array has 13 slots so that the type
// is the index; slot 0 stays empty.
template <typename Cursor>
void read_accounts(Cursor& cursor, std::array<DefaultDesignRun::RangeList, 13>& ranges) {
    int previousType = -1;
    for (kvioStatus::Status status = cursor.FetchGE(false); status == kvioStatus::OK;
         status = cursor.FetchNext(false)) {
        const std::string account = cursor.GetAccount();
        const int type = cursor.GetAccountType();
        if (type >= 1 && type <= 12) {
            DefaultDesignRun::RangeList& list = ranges.at(static_cast<std::size_t>(type));
            if (type == previousType && !list.empty()) {
                list.back()->SetToAcct(account);
            } else {
                // The first account decides the flag for the whole range; extending the range
                // later does not change it.
                const short flag =
                    is_base_acct(account) ? IOAcctRangeClass::BaseAccounts : IOAcctRangeClass::FullAccounts;
                list.push_back(std::make_unique<IOAcctRangeClass>(flag, account, account));
            }
        }
        // Set for types outside 1 to 12 as well, so that such an account ends the running range:
        // types 1, 13, 1 give two ranges of type 1, not one that spans the account between them.
        previousType = type;
    }
}

} // namespace

void DefaultDesignRun::read_chart_of_accounts() {
    // Emptied first, so that reading again does not add every range a second time.
    for (RangeList& list : m_ranges) {
        list.clear();
    }
    // With prefixes in use the walk goes over base accounts, otherwise over the accounts as they
    // are; the grouping is the same for both.
    if (number_of_prefixes() > 0) {
        BaseAccountCursor cursor(kvAlpha(""), m_glm.get());
        read_accounts(cursor, m_ranges);
    } else {
        AccountCursor cursor(kvAlpha(""), m_glm.get());
        read_accounts(cursor, m_ranges);
    }
}

// Answers how many designs were written, also when a later one fails: CreateDesign counts through
// the reference, and designs already written stay. `cancelled` is only ever set to true, so the
// caller has to start it at false.
int DefaultDesignRun::create_default_designs(bool cash, bool* cancelled) {
    int written = 0;
    short code = kDefaultDone;
    try {
        code = CreateAccumulator(cash);
        for (const Statement& statement : statements()) {
            // A skipped design also gives kDefaultDone, so keeping one design does not stop the
            // others.
            if (code != kDefaultDone) {
                break;
            }
            code = CreateDesign(statement, cash, written);
        }
    } catch (const std::bad_alloc&) {
        code = kDefaultNoMemory;
    }
    if (code == kDefaultCancelled) {
        *cancelled = true;
    } else if (code != kDefaultDone) {
        Tell(default_design_message(code));
        // Execute looks at this flag before it starts the cash pass.
        m_failed = true;
    }
    return written;
}

short DefaultDesignRun::CreateAccumulator(bool cash) {
    const short readStatus = m_accums->GetConstructorStatus();
    // A missing accumulator file is no error: the collection is then written out as a new file
    // below.
    if (readStatus != AccumulatorCollection::kAccumOk && readStatus != AccumulatorCollection::kAccumNoFile) {
        return kDefaultAccumReadFailed;
    }
    auto accumulator = std::make_unique<Accumulator>(net_income_name(cash), "Net income accounts");
    for (const int type : {7, 8, 9, 10}) {
        for (const auto& range : Ranges(type)) {
            auto accumRange = std::make_unique<IOAccumAcctRangeClass>();
            accumRange->SetBaseOrFullFlag(range->GetBaseOrFullFlag());
            accumRange->SetFromAcct(range->GetFromAcct());
            accumRange->SetToAcct(range->GetToAcct());
            // Types 7 and 10 are added, 8 and 9 subtracted: amounts of 500, 300, 120 and 20 for
            // types 7, 8, 9 and 10 make 500 - 300 - 120 + 20 = 100.
            accumRange->SetOperator(type == 8 || type == 9 ? IOAccumAcctRangeClass::SubtractOperator
                                                           : IOAccumAcctRangeClass::AddOperator);
            // The two field names differ by one letter, the second C of the cash field;
            // SwitchToCash exchanges the same pair in the columns.
            accumRange->SetGLField(cash ? "ACCRBAL" : "ACRBAL");
            accumulator->m_acctRanges.push_back(std::move(accumRange));
        }
    }
    // Without accounts of these four types no accumulator is made, and one of that name from
    // before stays; the file is written either way.
    if (!accumulator->m_acctRanges.empty()) {
        // The ranges were gathered type by type, so they are put into one common order; equal ones
        // keep the order in which they were gathered.
        std::stable_sort(accumulator->m_acctRanges.begin(), accumulator->m_acctRanges.end(),
                         [](const auto& a, const auto& b) { return accum_range_less(*a, *b); });
        auto& list = m_accums->m_accumulators;
        const auto existing = std::find_if(list.begin(), list.end(), [&accumulator](const auto& other) {
            return platform::equalsNoCase(other->GetAccumName(), accumulator->GetAccumName());
        });
        // With nothing of that name in the list there is nothing to ask, and the new accumulator
        // simply goes in.
        bool replace = existing == list.end();
        // A batch run keeps an accumulator that exists; an interactive one asks.
        if (!replace && !m_batch) {
            const int answer = Ask("The accumulator " + accumulator->GetAccumName() +
                                   " already exists. Do you want to overwrite it?");
            if (answer == IDCANCEL) {
                return kDefaultCancelled;
            }
            if (answer == IDYES) {
                // erase makes `existing` invalid, so the place for the new one is searched afresh
                // below.
                list.erase(existing);
                replace = true;
            }
        }
        if (replace) {
            // Inserting at the lower bound keeps the list sorted by operator<, which this search
            // itself depends on.
            const auto at = std::lower_bound(list.begin(), list.end(), accumulator,
                                             [](const auto& a, const auto& b) { return *a < *b; });
            list.insert(at, std::move(accumulator));
        }
    }
    if (m_accums->WriteOutAccums() != AccumulatorCollection::kAccumOk) {
        return kDefaultAccumWriteFailed;
    }
    return kDefaultDone;
}

// Makes one design, or leaves it out. The checks and questions come first, so nothing is read from
// the template or written until the name is free to use. `written` goes up only after a successful
// write.
short DefaultDesignRun::CreateDesign(const Statement& statement, bool cash, int& written) {
    const std::string name = cash ? statement.cashName : statement.accrualName;
    // An open design is never replaced under its window; told before any question, since Yes could
    // not be honoured.
    if (find_open_design_window(name) != nullptr) {
        Tell("The statement design file " + name +
             " is open for editing. You will need to close it before you can overwrite it with a new "
             "default design.");
        // Not a failure of the run: the remaining designs are still made.
        return kDefaultDone;
    }
    // Whether the design exists is asked of the folder as well as of the reader: a design that exists
    // but cannot be read (damaged, or being written by another process) must not count as absent.
    const bool readable = IOStmtDes::ReadStmtDes(name, true, nullptr, false) != nullptr;
    if (readable || file_exists_in_data_folder(name + ".ZVD", "ZVD")) {
        if (m_batch) {
            // A batch run never replaces a design. One that cannot be read is told, and the run
            // counts as failed.
            if (!readable) {
                Tell("The statement design file " + name +
                     " exists but could not be read.  It was left as it is and no default design was "
                     "written.");
                m_failed = true;
            }
            return kDefaultDone;
        }
        const int answer =
            Ask("The statement design file " + name + " already exists. Do you want to overwrite it?");
        if (answer == IDCANCEL) {
            return kDefaultCancelled;
        }
        if (answer != IDYES) {
            return kDefaultDone;
        }
    }
    std::unique_ptr<IOStmtDes> design = IOStmtDes::ReadStmtDes(statement.templateName, false, nullptr, true);
    if (!design) {
        // Each statement carries its own code, so the message names the template that could not be
        // read.
        return statement.templateCode;
    }
    if (cash) {
        // The balance sheet keeps the template's headings and has its net income cells switched;
        // the other statements get new headings and keep their cells.
        const bool balanceSheet = statement.templateCode == kDefaultBalanceTemplateUnread;
        SwitchToCash(*design, !balanceSheet, balanceSheet);
    }
    PlaceRanges(*design, statement);
    design->SetStmtDesDesc(std::string(cash ? "Default cash " : "Default accrual ") + statement.kind);
    if (design->WriteStmtDes(name, m_glm.get()) != IOStmtDes::kDesOk) {
        return kDefaultDesignWriteFailed;
    }
    ++written;
    if (!m_batch) {
        if (auto* app = dynamic_cast<CZVApp*>(KVGetApp()); app != nullptr) {
            // The window is opened by name, so the design must have been written before.
            app->OpenDesignWindow(m_taskId, name, false);
        }
    }
    return kDefaultDone;
}

// Turns an accrual design into a cash one in memory; the template file is not written. The first
// loop changes the fields of the columns, the second the accumulator named in Amount cells.
void DefaultDesignRun::SwitchToCash(IOStmtDes& design, bool newHeadings, bool netIncomeOverride) const {
    for (const auto& instr : design.m_body) {
        auto* columns = dynamic_cast<IOColumnInstrClass*>(instr.get());
        if (columns == nullptr) {
            continue;
        }
        for (const auto& column : columns->m_columnDefs) {
            if (column->IsExpressionColumn()) {
                // Every operand naming an accrual field, never text inside another name.
                std::string expression = column->GetExpression(m_glm.get());
                expression = replace_quoted_operand(expression, "ACRBAL", "ACCRBAL");
                expression = replace_quoted_operand(expression, "ACRACT", "ACCRACT");
                column->SetExpression(expression);
                continue;
            }
            const std::string field = column->GetGLField();
            std::string cashField;
            if (field == "ACRACT") {
                cashField = "ACCRACT";
            } else if (field == "ACRBAL") {
                cashField = "ACCRBAL";
            } else if (is_monthly_accrual_field(field)) {
                // A monthly field becomes its cash counterpart by an added C. The continue passes
                // over the heading code, so these columns keep the template's headings.
                column->SetGLField(field + "C");
                continue;
            } else {
                // A field that is none of the accrual ones means the same on both bases and stays.
                continue;
            }
            column->SetGLField(cashField);
            if (newHeadings) {
                std::string line1;
                std::string line2;
                get_field_headings(cashField, m_glm.get(), line1, line2);
                column->m_headingLines = {line1, line2};
            }
        }
    }
    if (!netIncomeOverride) {
        return;
    }
    for (const auto& instr : design.m_body) {
        auto* amount = dynamic_cast<IOAmountInstrClass*>(instr.get());
        if (amount == nullptr) {
            continue;
        }
        for (const auto& cell : amount->m_amountCells) {
            // Only a cell that takes its value from the accrual net income accumulator is
            // switched; overrides naming another accumulator or field stay.
            if (cell->GetOverrideColumnField() && cell->IsAccumulatorFieldCell() &&
                platform::equalsNoCase(cell->GetGenericOverrideField(), net_income_name(false))) {
                cell->SetGenericOverrideField(net_income_name(true));
            }
        }
    }
}

// Puts the chart's ranges into the Amount lines, matching lines and type groups by position.
void DefaultDesignRun::PlaceRanges(IOStmtDes& design, const Statement& statement) const {
    std::size_t line = 0;
    for (const auto& instr : design.m_body) {
        auto* amount = dynamic_cast<IOAmountInstrClass*>(instr.get());
        if (amount == nullptr) {
            continue;
        }
        // Counts Amount lines only: in a body of text, Amount, text, Amount the two get 0 and 1.
        // Adding or moving an Amount line in a template therefore shifts which types each line
        // receives.
        const std::size_t index = line++;
        if (statement.trialBalance) {
            // In a trial balance the template's own ranges always go, also on lines beyond the
            // table and for types the chart does not have.
            amount->m_acctRanges.clear();
            if (index < statement.types.size()) {
                for (const int type : statement.types[index]) {
                    for (const auto& range : Ranges(type)) {
                        // Copied rather than moved, because the same ranges serve the other
                        // statements and the cash pass.
                        amount->m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(*range));
                    }
                }
            }
            // A line such as {3, 4, 5, 6} was filled one type after another; sorting merges the
            // types into one sequence.
            std::stable_sort(amount->m_acctRanges.begin(), amount->m_acctRanges.end(),
                             [](const auto& a, const auto& b) { return acct_range_less(*a, *b); });
            continue;
        }
        if (index >= statement.types.size()) {
            break;
        }
        const RangeList& ranges = Ranges(statement.types[index].front());
        // When the chart has no account of this type, the line keeps the ranges that came with the
        // template.
        if (ranges.empty()) {
            continue;
        }
        amount->m_acctRanges.clear();
        for (const auto& range : ranges) {
            amount->m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(*range));
        }
    }
}

namespace {

// Built on the first call and kept, so callers may hold references into it. The order of the
// entries is the order in which the designs are made, and their windows opened. Within an entry,
// the groups must follow the order of the template's Amount lines, since PlaceRanges matches them
// by position: in the balance sheet the third Amount line gets type 3.
const std::vector<DefaultDesignRun::Statement>& statements() {
    static const std::vector<DefaultDesignRun::Statement> table{
        {"DefIncS",
         "IncSAccr",
         "IncSCash",
         "income statement",
         kDefaultIncomeTemplateUnread,
         false,
         {{7}, {8}, {9}, {10}}},
        {"DefBalS",
         "BalSAccr",
         "BalSCash",
         "balance sheet",
         kDefaultBalanceTemplateUnread,
         false,
         {{1}, {2}, {3}, {4}, {5}, {6}}},
        {"DefTBal",
         "TBalAccr",
         "TBalCash",
         "trial balance",
         kDefaultTrialTemplateUnread,
         true,
         {{1, 2}, {3, 4, 5, 6}, {7}, {8, 9, 12}, {10}}},
        {"DefComp",
         "CompAccr",
         "CompCash",
         "monthly comparison statement",
         kDefaultComparisonTemplateUnread,
         false,
         {{7}, {8}, {9}, {10}}},
    };
    return table;
}

} // namespace
