/*
 * Edits one accumulator's account ranges as rows of text and turns the rows back into ranges.
 * Build fills a string data source from the collection, ties a grid window to it when there is a
 * dialog, and attaches the callbacks that check cells and fill in defaults. Edits stay in the data
 * source until CommitRanges writes them to the collection. GetRanges does not act on a refused
 * row, so ValidateRows has to succeed before a commit. The field code decides, in the checks and
 * in the conversion alike, whether budget type and offset count.
 */
#include "app/accum_range_grid.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <QWidget>

#include "app/budget_type_dlg.h"
#include "app/range_order.h"
#include "gl/account_keys.h"
#include "gl/gl_field_descriptions.h"
#include "model/accumulator_collection.h"
#include "model/budget_types.h"
#include "model/gl_field_codes.h"
#include "platform/core/account_key.h"
#include "platform/core/app_context.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/grid/zere_callback.h"
#include "platform/grid/zere_grid_wnd.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/kv_dialog.h"

namespace {

// The account key and section of full accounts.
constexpr short kAccountKey = 9;

constexpr const char* kSignText = "Enter a + or - in the +/- column.";
constexpr const char* kOffsetRangeText = "The budget year offset must be between -99 and 99.";

struct ColumnLayout {
    int minimumWidth;
    int width;
    unsigned helpId;
    int editId;
};

// The entries stand in the order of AccumRangeGrid::Column, because BuildWindow picks them by
// column index. kColumnNames follows the same order, so a new column needs a place in both and in
// the enum.
constexpr ColumnLayout kLayout[AccumRangeGrid::kColumnCount] = {
    {50, 77, 1100, 1000}, {50, 77, 1110, 1001}, {15, 15, 1120, 1002},
    {60, 85, 1130, 1003}, {15, 50, 1140, 1004}, {25, 25, 1150, 1005},
};

// Returns 1, the refusal code of the checks, so that a check can tell the user and refuse in one
// return statement.
int inform(const std::string& text) {
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    return 1;
}

// "%s" of a message replaced by `value`.
std::string with_value(const char* format, const std::string& value) {
    std::string text(format);
    // Only the first "%s" is replaced and the result is not searched again, so a value that itself
    // contains "%s" is shown as typed.
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, value);
    }
    return text;
}

// The key filter's answer: a key outside `allowed` beeps and is dropped.
int filter_key(char key, const std::string& allowed) {
    if (key != '\0' && allowed.find(key) != std::string::npos) {
        return 0;
    }
    MessageBeep(0);
    return 1;
}

void clear_status_pane() {
    // The pane is cleared only when there is a main window with a status bar; the grid can also be
    // destroyed without one.
    const kvAppFrame* frame = KVGetApp()->MainWindow();
    if (frame != nullptr && frame->StatusBar() != nullptr) {
        frame->StatusBar()->SetPaneText(0, "");
    }
}

} // namespace

const char* const AccumRangeGrid::kColumnNames[kColumnCount] = {"From Account", "To Account",  "+/-",
                                                                "Field",        "Budget Type", "Offset"};

// " -12 " is trimmed to "-12", the sign is noted, and the digits build 1 and then 12, giving -12.
// A leading "+" is refused because it is not a digit. On a refusal `offset` keeps the value it
// had, so callers set it beforehand.
bool parse_budget_year_offset(const std::string& text, short& offset) {
    const std::string value = platform::trim(text);
    std::size_t at = 0;
    const bool negative = !value.empty() && value[0] == '-';
    if (negative) {
        at = 1;
    }
    if (value.empty()) {
        offset = 0;
        return true;
    }
    // Refuses a lone "-", which would otherwise pass the digit loop untouched and read as 0.
    if (at == value.size()) {
        return false;
    }
    int magnitude = 0;
    for (; at < value.size(); ++at) {
        const char c = value[at];
        if (c < '0' || c > '9') {
            return false;
        }
        magnitude = magnitude * 10 + (c - '0');
        // Testing after each digit stops "100" at its third digit and keeps the int from
        // overflowing on long input, while leading zeros such as "007" still pass as 7.
        if (magnitude > 99) {
            return false;
        }
    }
    offset = static_cast<short>(negative ? -magnitude : magnitude);
    return true;
}

int check_budget_type(const std::string& text) {
    // A result of 0 means that no budget type has this description.
    if (find_budget_type_from_desc(text) == 0) {
        return inform(with_value("The budget type \"%s\" does not exist.  Enter a valid budget type.", text));
    }
    return 0;
}

// A blank text passes, since it parses as 0. Whether an offset is required depends on the row's
// field and is tested when the row is completed.
int check_budget_year_offset(const std::string& text) {
    short offset = 0;
    if (!parse_budget_year_offset(text, offset)) {
        return inform(kOffsetRangeText);
    }
    return 0;
}

// When the status rules out building, m_source stays null. Reload and the destructor allow for
// that, but the other methods that use the data source do not, so the owner has to ask IsBuilt
// first.
AccumRangeGrid::AccumRangeGrid(kvDialog* dialog, GlmDataFile* glm, AccumulatorCollection* accums,
                               AccumRangeAccountChecks* checks)
    : m_glm(glm), m_accums(accums), m_dialog(dialog), m_checks(checks) {
    const short status = m_accums->GetConstructorStatus();
    if (status == AccumulatorCollection::kAccumOk || status == AccumulatorCollection::kAccumNoFile) {
        Build();
    }
}

// The source is detached from the callback manager before that manager goes, so it is not left
// with a dangling pointer. The callbacks go before the control manager they were constructed with.
// The grid window is not deleted here: it was created with the dialog as its parent.
AccumRangeGrid::~AccumRangeGrid() {
    clear_status_pane();
    if (m_source != nullptr) {
        m_source->SetCallbacks(nullptr);
    }
    m_callbacks.reset();
    m_controls.reset();
    m_source.reset();
}

// The order matters: the two managers are made first because they refer to each other, and the
// window needs the data source. The stored rows are loaded while the source has no callbacks
// attached, so loading does not run the cell checks or fill in defaults.
void AccumRangeGrid::Build() {
    m_controls = std::make_unique<zereControlMgr>(0);
    m_callbacks = std::make_unique<zereCallbackMgr>(m_controls.get());
    m_controls->SetCallbackMgr(m_callbacks.get());
    m_controls->SetMajorHelpID(kMajorHelpId);
    m_source = std::make_unique<zereStringMemDataSource>(
        zereRows{}, std::vector<std::string>(std::begin(kColumnNames), std::end(kColumnNames)),
        std::vector<std::string>(kColumnCount), "", true);
    FillRows();
    if (m_dialog != nullptr) {
        BuildWindow();
    }
    SetCallbacks();
    m_source->SetCallbacks(m_callbacks.get());
    if (m_grid != nullptr) {
        m_controls->SaveControl(m_grid);
        m_grid->RefreshData();
        // The grid follows the Description edit in the tab order; its place and size stay.
        QWidget* description = m_dialog->GetDlgItem(kDescriptionId);
        if (description != nullptr) {
            QWidget::setTabOrder(description, m_grid);
        }
    }
}

// Column i of the window edits column i of the data source through its proxy. The heading text
// doubles as the column name by which callbacks and read-only states are set, so renaming a column
// in kColumnNames carries through to all three.
void AccumRangeGrid::BuildWindow() {
    m_grid = new zereGridWnd(m_dialog, kControlId,
                             zereGridAttribs(STD_GRID_STYLE, STD_GRIDCOL_STYLE, STD_GRIDROW_STYLE),
                             m_source.get());
    for (int i = 0; i < kColumnCount; ++i) {
        const ColumnLayout& layout = kLayout[i];
        zereControlAttribs control;
        control.MinorHelpID(layout.helpId);
        m_grid->AddColumn(control,
                          zereGridColAttribs(kColumnNames[i], layout.minimumWidth, layout.width,
                                             Qt::IBeamCursor, 0, QBrush(Qt::white)),
                          std::make_unique<zereEditLine>(m_grid->ImplWindow(), layout.editId,
                                                         zereDEXProxy(m_source.get(), i)));
    }
}

void AccumRangeGrid::FillRows() {
    // There is no current accumulator in an empty collection, so the iterator may be dereferenced
    // only after this test.
    if (!m_accums->m_accumulators.empty()) {
        for (const auto& range : (*m_accums->GetCurrentAccumIter())->m_acctRanges) {
            m_source->AppendNewRow(RangeToRow(*range));
        }
    }
    m_source->MoveToTop(nullptr, true, false);
}

void AccumRangeGrid::Reload() {
    if (m_source == nullptr) {
        return;
    }
    if (m_accums->m_accumulators.empty()) {
        m_source->DeleteAllRows(nullptr, true);
    } else {
        // The new rows are complete before the source is touched, and the focus goes to the top
        // before the old rows are replaced.
        zereRows rows;
        for (const auto& range : (*m_accums->GetCurrentAccumIter())->m_acctRanges) {
            rows.push_back(RangeToRow(*range));
        }
        m_source->MoveToTop(nullptr, true, false);
        m_source->ReplaceAllRows(std::move(rows), nullptr, true);
    }
    // The focus row now holds other data, so the budget columns' state has to be worked out again.
    SetBudgetColumnsReadOnly();
}

zereRow AccumRangeGrid::RangeToRow(const IOAccumAcctRangeClass& range) const {
    // Starts with six empty cells. Those not set below stay blank, which is how a range without a
    // budget field shows no budget type or offset.
    zereRow row(kColumnCount);
    row[kFrom] = format_range_account(range.GetFromAcct(), range.IsBaseAccount());
    row[kTo] = format_range_account(range.GetToAcct(), range.IsBaseAccount());
    range.TranslateOperator(row[kSign]);
    if (!range.GetGLField().empty()) {
        range.TranslateGLField(m_glm, row[kField]);
    }
    if (is_field_uses_budget(range.GetGLField())) {
        range.TranslateBudgetType(row[kBudgetType]);
        range.TranslateBudgetYearOffset(row[kOffset]);
    }
    return row;
}

std::unique_ptr<IOAccumAcctRangeClass> AccumRangeGrid::RowToRange(const zereRow& row) const {
    // A row with fewer cells than columns reads as blank in the missing ones instead of being
    // indexed past its end.
    auto cell = [&row](int column) {
        const auto index = static_cast<std::size_t>(column);
        return index < row.size() ? row[index] : std::string();
    };
    auto range = std::make_unique<IOAccumAcctRangeClass>();
    // The From cell alone decides between base and full accounts; the To cell is not asked.
    range->SetBaseOrFullFlag(is_base_acct(cell(kFrom)) ? IOAcctRangeClass::BaseAccounts
                                                       : IOAcctRangeClass::FullAccounts);
    range->SetFromAcct(xk_unformat_field(kAccountKey, 0, cell(kFrom)));
    range->SetToAcct(xk_unformat_field(kAccountKey, 0, cell(kTo)));
    // Anything but "-" adds, a blank sign included.
    range->SetOperator(cell(kSign) == "-" ? IOAccumAcctRangeClass::SubtractOperator
                                          : IOAccumAcctRangeClass::AddOperator);
    const std::string code = FieldCodeOf(cell(kField));
    range->SetGLField(code);
    // For a field without a budget, texts left over in the two budget cells are not carried into
    // the range.
    if (is_field_uses_budget(code)) {
        range->SetBudgetType(static_cast<short>(find_budget_type_from_desc(cell(kBudgetType))));
        short offset = 0;
        // A refused offset never gets past the row's checks; one read anyway stays 0.
        if (parse_budget_year_offset(cell(kOffset), offset)) {
            range->SetBudgetYearOffset(offset);
        }
    }
    return range;
}

// Ranges are appended to the list and then the whole list is sorted, so callers pass an empty one.
// Write brings the cell still being edited into the source before the rows are read, which is why
// even a change test cannot be const.
void AccumRangeGrid::GetRanges(AccumRangeList& ranges) {
    m_source->Write();
    m_source->ValidateRow(nullptr, true);
    const zereRows& rows = m_source->Rows();
    // The empty case is split off because size() - 1 would wrap around for an unsigned 0.
    const std::size_t last = rows.empty() ? 0 : rows.size() - 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The last row is passed over by its position, the entry row at the end of the grid; other
        // rows are passed over only when all their cells are empty.
        if (i == last || IsRowBlank(rows[i])) {
            continue;
        }
        ranges.push_back(RowToRange(rows[i]));
    }
    // Ranges equal in the order keep the grid's order, which is the stored one after a reload, so
    // that IsChanged compares them place by place.
    std::stable_sort(
        ranges.begin(), ranges.end(),
        [](const std::unique_ptr<IOAccumAcctRangeClass>& a, const std::unique_ptr<IOAccumAcctRangeClass>& b) {
            return accum_range_less(*a, *b);
        });
}

void AccumRangeGrid::CommitRanges() {
    auto& stored = (*m_accums->GetCurrentAccumIter())->m_acctRanges;
    // Has to come before GetRanges, which appends. The old range objects are destroyed here, so
    // pointers to them must not be kept across a commit. The collection needs a current
    // accumulator, as it does for IsChanged.
    stored.clear();
    GetRanges(stored);
}

bool AccumRangeGrid::IsChanged() {
    AccumRangeList ranges;
    GetRanges(ranges);
    const auto& stored = (*m_accums->GetCurrentAccumIter())->m_acctRanges;
    // Comparing the sizes first also keeps the index below within both lists. Because the grid's
    // ranges are sorted, moving rows about is no change as long as the stored list is in range
    // order.
    if (ranges.size() != stored.size()) {
        return true;
    }
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (*ranges[i] != *stored[i]) {
            return true;
        }
    }
    return false;
}

bool AccumRangeGrid::ValidateRows() {
    bool ok = m_source->Write();
    // Runs even after a failed Write, but either failure keeps the loop below from starting, and
    // the loop ends at its first refusal.
    if (!m_source->ValidateRow(nullptr, true)) {
        ok = false;
    }
    const zereRows& rows = m_source->Rows();
    for (std::size_t i = 0; ok && i < rows.size(); ++i) {
        const zereRow& row = rows[i];
        // Only the last row may be blank. With three rows, a blank third is passed over, while a
        // blank second goes to CheckRow and is refused.
        if (i + 1 == rows.size() && IsRowBlank(row)) {
            continue;
        }
        const AccumRangeRowValues values{row[kFrom],       row[kTo],    row[kSign], FieldCodeOf(row[kField]),
                                         row[kBudgetType], row[kOffset]};
        if (m_checks->CheckRow(m_glm, values) != 0) {
            ok = false;
        }
    }
    return ok;
}

bool AccumRangeGrid::IsEmpty() const {
    // With fewer than two rows the focus row is the only one there can be, so testing it alone is
    // enough.
    return m_source->TotalRows(true) < 2 && IsFocusRowBlank();
}

bool AccumRangeGrid::IsFocusRowBlank() const {
    for (int i = 0; i < kColumnCount; ++i) {
        if (!m_source->ColValue(i).empty()) {
            return false;
        }
    }
    return true;
}

bool AccumRangeGrid::IsRowBlank(const zereRow& row) const {
    return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return cell.empty(); });
}

void AccumRangeGrid::DeleteRange() {
    m_source->DeleteRow(nullptr, true);
    // The row that takes the focus gets its own read-only state of the budget columns.
    SetBudgetColumnsReadOnly();
}

int AccumRangeGrid::ActiveColumnIndex() const {
    if (!m_source->HasActiveCell()) {
        return kFrom;
    }
    return m_source->FocusColumn();
}

void AccumRangeGrid::OnList() {
    const int column = ActiveColumnIndex();
    switch (column) {
    case kFrom:
    case kTo: {
        const std::string start = m_source->HasActiveCell() ? m_source->ColValue(column) : std::string();
        std::string account;
        if (m_dialog != nullptr) {
            // The dialog takes no input while the lister runs. It is enabled again before the
            // picked account is set and the grid gets the focus back.
            m_dialog->setEnabled(false);
        }
        const bool picked = m_checks->PickAccount(m_glm, start, account);
        if (m_dialog != nullptr) {
            m_dialog->setEnabled(true);
        }
        if (picked) {
            // Choices are entered through the observer call, as the user's own input would be,
            // instead of being written straight into the rows.
            m_source->ObserverSetNewValue(column, account, nullptr, true);
        }
        break;
    }
    case kField: {
        std::string description;
        if (m_checks->PickField(m_glm, description)) {
            m_source->ObserverSetNewValue(kField, description, nullptr, true);
        }
        break;
    }
    case kBudgetType: {
        BudgetTypeDlg dialog(m_dialog);
        if (dialog.DoModal() == IDOK) {
            m_source->ObserverSetNewValue(kBudgetType, dialog.GetChoice(), nullptr, true);
        }
        break;
    }
    default:
        // The sign and offset columns have no chooser, so they beep and return without moving the
        // focus. The other columns give the focus back to the grid even when the choice was
        // cancelled.
        MessageBeep(0);
        return;
    }
    FocusGrid();
}

void AccumRangeGrid::Enable() {
    if (m_grid != nullptr) {
        m_grid->setEnabled(true);
    }
}

void AccumRangeGrid::Disable() {
    if (m_grid != nullptr) {
        m_grid->setEnabled(false);
    }
}

void AccumRangeGrid::FocusGrid() {
    if (m_grid != nullptr) {
        m_grid->SetFocus();
    }
}

std::string AccumRangeGrid::FieldCodeOf(const std::string& text) const {
    // The lookup has to be given a type and a method to fill in; only the returned code is used
    // here.
    ZVColumnFieldTypes type{};
    ZVAccountingMethods method{};
    return find_field_from_description(text, type, method, m_glm, nullptr, true, false);
}

bool AccumRangeGrid::RowUsesBudget() const {
    // Reads the Field cell of the focus row, so a callback that relies on it judges that row and
    // not one named by its argument.
    return is_field_uses_budget(FieldCodeOf(m_source->ColValue(kField)));
}

void AccumRangeGrid::SetBudgetReadOnly(bool readOnly) {
    // The state belongs to the column as a whole, not to a row. It therefore has to be set again
    // whenever another row gets the focus or the Field cell changes.
    m_source->SetReadOnly(kColumnNames[kOffset], readOnly, true);
    m_source->SetReadOnly(kColumnNames[kBudgetType], readOnly, true);
}

void AccumRangeGrid::SetBudgetColumnsReadOnly() {
    if (m_source->ColValue(kField).empty()) {
        SetBudgetReadOnly(false);
    } else {
        SetBudgetReadOnly(!RowUsesBudget());
    }
}

int AccumRangeGrid::CheckField(const std::string& text) {
    const std::string code = FieldCodeOf(text);
    if (code.empty()) {
        return inform(with_value("The GL field \"%s\" does not exist.  Enter a valid GL field.", text));
    }
    // An accepted field also switches the budget columns at once, without waiting for the row to
    // get the focus again. A refused text leaves them as they were.
    SetBudgetReadOnly(!is_field_uses_budget(code));
    return 0;
}

int AccumRangeGrid::CheckAccount(zereCallbackInfo& info, const char* label, bool blankAllowed) {
    // The check may reformat its text, but here that goes into a local copy and is dropped:
    // completing a row only judges the account.
    std::string text = info.Data().NewValueAsString();
    return m_checks->CheckAccount(m_glm, label, text, blankAllowed);
}

// Accepting a cell and completing a row apply different rules: a cell may be left blank so that
// the user can clear it or move on, while completing the row demands its values. Callbacks return
// 0 to accept and non-zero to refuse. The lambdas hold `this`, so they must not run after the grid
// is destroyed.
void AccumRangeGrid::SetCallbacks() {
    zereCallbackMgr& cb = *m_callbacks;
    const std::string from = kColumnNames[kFrom];
    const std::string to = kColumnNames[kTo];
    const std::string sign = kColumnNames[kSign];
    const std::string field = kColumnNames[kField];
    const std::string budget = kColumnNames[kBudgetType];
    const std::string offset = kColumnNames[kOffset];

    // An accepted account takes the text the check formatted.
    auto acceptAccount = [this](const char* label) {
        return [this, label](zereCallbackInfo& info) {
            std::string text = info.Data().NewValueAsString();
            if (m_checks->CheckAccount(m_glm, label, text, true) != 0) {
                return 1;
            }
            info.Data().SetNewValue(text, true);
            return 0;
        };
    };
    cb.SetColCallback(from, kZereAccepting, acceptAccount("From"));
    cb.SetColCallback(from, kZereChanged, [this](zereCallbackInfo& info) {
        // An empty To takes over the From account, which makes a range of one account the default.
        // A To that is already filled in is left alone.
        if (m_source->ColValue(kTo).empty()) {
            m_source->ObserverSetNewValue(kTo, info.Data().NewValueAsString(), nullptr, true);
        }
        return 0;
    });
    cb.SetColCallback(from, kZereRowComplete,
                      [this](zereCallbackInfo& info) { return CheckAccount(info, "From", false); });
    cb.SetColCallback(to, kZereAccepting, acceptAccount("To"));
    cb.SetColCallback(to, kZereChanged, [this](zereCallbackInfo&) {
        if (m_source->ColValue(kSign).empty()) {
            m_source->ObserverSetNewValue(kSign, "+", nullptr, true);
        }
        return 0;
    });
    cb.SetColCallback(to, kZereRowComplete, [this](zereCallbackInfo& info) {
        const int status = CheckAccount(info, "To", false);
        if (status != 0) {
            return status;
        }
        // The pair is compared only after To has passed on its own, so one bad account does not
        // bring up two messages.
        return m_checks->CheckAmountRange(m_source->ColValue(kFrom), m_source->ColValue(kTo));
    });

    cb.SetColCallback(sign, kZereKeyTyped,
                      [](zereCallbackInfo& info) { return filter_key(info.KeyInfo(), "+- \b\t."); });
    cb.SetColCallback(sign, kZereAccepting, [](zereCallbackInfo& info) {
        const std::string value = platform::trim(info.Data().NewValueAsString());
        if (value.empty() || value == "+" || value == "-") {
            info.Data().SetNewValue(value, false);
            return 0;
        }
        return inform(kSignText);
    });
    cb.SetColCallback(sign, kZereRowComplete, [](zereCallbackInfo& info) {
        const std::string value = platform::trim(info.Data().NewValueAsString());
        return value == "+" || value == "-" ? 0 : inform(kSignText);
    });
    cb.SetColCallback(sign, kZereCellFocus, [this](zereCallbackInfo& info) {
        // The default "+" is offered only once the row has an account. Merely passing through the
        // sign cell of an empty row must leave it empty, or the row would no longer count as
        // blank.
        if (info.Data().NewValueAsString().empty() &&
            (!m_source->ColValue(kFrom).empty() || !m_source->ColValue(kTo).empty())) {
            info.Data().SetNewValue("+", false);
        }
        return 0;
    });

    cb.SetColCallback(field, kZereAccepting, [this](zereCallbackInfo& info) {
        const std::string value = info.Data().NewValueAsString();
        if (value.empty()) {
            return 0;
        }
        if (CheckField(value) != 0) {
            return 1;
        }
        // The typed text is turned into its code and back into that code's description, so the
        // cell ends up with the standard wording. CheckField has already made sure that the code
        // is not empty.
        info.Data().SetNewValue(get_field_description(FieldCodeOf(value), m_glm, nullptr), true);
        return 0;
    });
    cb.SetColCallback(field, kZereRowComplete, [this](zereCallbackInfo& info) {
        const std::string value = info.Data().NewValueAsString();
        if (value.empty()) {
            return inform("Enter a GL field.");
        }
        return CheckField(value);
    });

    cb.SetColCallback(budget, kZereAccepting, [](zereCallbackInfo& info) {
        const std::string value = info.Data().NewValueAsString();
        return value.empty() ? 0 : check_budget_type(value);
    });
    cb.SetColCallback(budget, kZereRowComplete, [this](zereCallbackInfo& info) {
        // For a field without a budget the cell is not judged at all, so leftover text in it
        // cannot block the row.
        if (!RowUsesBudget()) {
            return 0;
        }
        const std::string value = info.Data().NewValueAsString();
        if (value.empty()) {
            return inform("Budget type is required.  Enter a budget type.");
        }
        return check_budget_type(value);
    });

    cb.SetColCallback(offset, kZereKeyTyped,
                      [](zereCallbackInfo& info) { return filter_key(info.KeyInfo(), "- \b\t.0123456789"); });
    cb.SetColCallback(offset, kZereAccepting, [](zereCallbackInfo& info) {
        return check_budget_year_offset(info.Data().NewValueAsString());
    });
    cb.SetColCallback(offset, kZereRowComplete, [this](zereCallbackInfo& info) {
        if (!RowUsesBudget()) {
            return 0;
        }
        const std::string value = platform::trim(info.Data().NewValueAsString());
        // Needed before the range check, which takes a blank as 0 and would let a missing offset
        // pass.
        if (value.empty()) {
            return inform("Budget year offset is required.  Enter a budget year offset.");
        }
        return check_budget_year_offset(value);
    });

    // Rows can have fields of different kinds, so the shared read-only state is brought up to date
    // as the focus arrives on a row.
    cb.SetRowCallback(kZereRowFocus, [this](zereCallbackInfo&) {
        SetBudgetColumnsReadOnly();
        return 0;
    });
}
