/*
 * Edits From-To account pairs as formatted text in a string data source, with a grid window on top
 * when the dialog has the control. Build loads the stored ranges and connects the callbacks, which
 * check accounts as cells and rows are completed; GetRanges turns the cells back into unformatted,
 * sorted ranges. Build has to run before the methods that read or move rows, since they use the
 * data source without testing it. The account chooser at the end serves the list button and runs
 * entirely inside its constructor.
 */
#include "editor/acct_range_grid.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <QWidget>

#include "app/range_order.h"
#include "editor/acct_validators.h"
#include "editor/design_window.h"
#include "gl/account_keys.h"
#include "gl/glm_data_file.h"
#include "gl/plugin_object.h"
#include "platform/core/account_key.h"
#include "platform/grid/zere_callback.h"
#include "platform/grid/zere_grid_wnd.h"
#include "platform/grid/zere_string_mem_data_source.h"
#include "platform/ui/kv_dialog.h"

namespace {

constexpr int kFromEditId = 1000;
constexpr int kToEditId = 1001;
constexpr int kWidthWithoutControl = 85;

const char* column_name(int column) {
    return column == AcctRangeGrid::kTo ? kToAccountColumn : kFromAccountColumn;
}

// A stored range account as a cell shows it.
std::string shown_account(const std::string& account, bool base) {
    return format_range_account(account, base);
}

} // namespace

AcctRangeGrid::AcctRangeGrid(kvDialog* dialog, int controlId, DesignWindow* window, unsigned fromHelpId,
                             unsigned toHelpId, unsigned dialogHelpId)
    : m_dialog(dialog), m_controlId(controlId), m_fromHelpId(fromHelpId), m_toHelpId(toHelpId),
      m_dialogHelpId(dialogHelpId), m_window(window) {}

AcctRangeGrid::~AcctRangeGrid() {
    // The data source holds a bare pointer to the callbacks, so it is detached before they are
    // destroyed. The source is null when Build was never called.
    if (m_source != nullptr) {
        m_source->SetCallbacks(nullptr);
    }
    m_callbacks.reset();
    m_controls.reset();
    m_source.reset();
    show_status_message("");
}

int AcctRangeGrid::ColumnWidth(const QWidget* control) {
    if (control == nullptr) {
        return kWidthWithoutControl;
    }
    const double w = control->width();
    // Integer division halves the space between the two columns. A control 400 wide gives 245
    // after the cast, 122 after halving and a column width of 121.
    return static_cast<int>(w / 1.5 - 10 - 11) / 2 - 1;
}

const GlmDataFile* AcctRangeGrid::Glm() const {
    return m_window != nullptr ? m_window->GetGlm() : nullptr;
}

// The order matters: the callback manager is built on the control manager, the window on the
// filled data source, and the callbacks are attached to the source after the rows are in.
void AcctRangeGrid::Build(const AcctRangeList& ranges) {
    m_controls = std::make_unique<zereControlMgr>(0);
    m_callbacks = std::make_unique<zereCallbackMgr>(m_controls.get());
    m_controls->SetCallbackMgr(m_callbacks.get());
    m_controls->SetMajorHelpID(m_dialogHelpId);
    m_source = std::make_unique<zereStringMemDataSource>(
        zereRows{}, std::vector<std::string>{kFromAccountColumn, kToAccountColumn},
        std::vector<std::string>(2), "", true);
    FillRows(ranges);
    QWidget* control = m_dialog != nullptr ? m_dialog->GetDlgItem(m_controlId) : nullptr;
    if (control != nullptr) {
        const int width = ColumnWidth(control);
        m_grid = new zereGridWnd(m_dialog, m_controlId,
                                 zereGridAttribs(STD_GRID_STYLE, STD_GRIDCOL_STYLE, STD_GRIDROW_STYLE),
                                 m_source.get());
        const unsigned helpIds[2] = {m_fromHelpId, m_toHelpId};
        const int editIds[2] = {kFromEditId, kToEditId};
        // The index is at once the column's position, its name and the data source column its edit
        // line is bound to, so it must follow the Column enum.
        for (int i = 0; i < 2; ++i) {
            zereControlAttribs attribs;
            attribs.MinorHelpID(helpIds[i]);
            m_grid->AddColumn(
                attribs,
                zereGridColAttribs(column_name(i), width, width, Qt::IBeamCursor, 0, QBrush(Qt::white)),
                std::make_unique<zereEditLine>(m_grid->ImplWindow(), editIds[i],
                                               zereDEXProxy(m_source.get(), i)));
        }
    }
    SetCallbacks();
    // Attached after FillRows, so loading stored accounts does not run them through the checks
    // meant for typed ones.
    m_source->SetCallbacks(m_callbacks.get());
    if (m_grid != nullptr) {
        m_controls->SaveControl(m_grid);
        m_grid->RefreshData();
    }
    m_source->SetFocus(0, 0, true);
}

void AcctRangeGrid::FillRows(const AcctRangeList& ranges) {
    for (const auto& range : ranges) {
        m_source->AppendNewRow({shown_account(range->GetFromAcct(), range->IsBaseAccount()),
                                shown_account(range->GetToAcct(), range->IsBaseAccount())});
    }
    m_source->MoveToTop(nullptr, true, false);
}

void AcctRangeGrid::Reload(const AcctRangeList& ranges) {
    zereRows rows;
    for (const auto& range : ranges) {
        rows.push_back({shown_account(range->GetFromAcct(), range->IsBaseAccount()),
                        shown_account(range->GetToAcct(), range->IsBaseAccount())});
    }
    m_source->MoveToTop(nullptr, true, false);
    m_source->ReplaceAllRows(std::move(rows), nullptr, true);
    if (m_grid != nullptr) {
        m_grid->SetActiveCell(kFromAccountColumn, 0);
    }
    m_source->SetFocus(0, 0, true);
}

void AcctRangeGrid::GetRanges(AcctRangeList& ranges) {
    // Brings the cell still being edited into the rows before they are read. The outcome is not
    // looked at here; refusing bad input is the work of ValidateRows.
    m_source->Write();
    m_source->ValidateRow(nullptr, true);
    AcctRangeList found;
    for (const zereRow& row : m_source->Rows()) {
        if (row[kFrom].empty() || row[kTo].empty()) {
            continue;
        }
        // The From account alone decides whether the range is one of base or full accounts, and
        // the flag then covers both ends.
        const short flag =
            is_base_acct(row[kFrom]) ? IOAcctRangeClass::BaseAccounts : IOAcctRangeClass::FullAccounts;
        found.push_back(std::make_unique<IOAcctRangeClass>(flag,
                                                           xk_unformat_field(kGLAccountKey, 0, row[kFrom]),
                                                           xk_unformat_field(kGLAccountKey, 0, row[kTo])));
    }
    // Sorting a separate list leaves the ranges already in the caller's vector untouched and in
    // front. Ranges that compare equal keep their order in the grid.
    std::stable_sort(found.begin(), found.end(),
                     [](const std::unique_ptr<IOAcctRangeClass>& a,
                        const std::unique_ptr<IOAcctRangeClass>& b) { return acct_range_less(*a, *b); });
    for (auto& range : found) {
        ranges.push_back(std::move(range));
    }
}

// Compares position by position with the sorted result of GetRanges, so the stored list must be in
// range order too or equal contents count as a change. It is not const because reading the ranges
// first commits the cell being edited.
bool AcctRangeGrid::IsUnchanged(const AcctRangeList& stored) {
    AcctRangeList ranges;
    GetRanges(ranges);
    if (ranges.size() != stored.size()) {
        return false;
    }
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (*ranges[i] != *stored[i]) {
            return false;
        }
    }
    return true;
}

// Commits and checks the current row first, then walks all rows, since the first step covers just
// the row being edited. A failed commit or row check skips the walk, and the walk stops at its
// first refusal, so it shows one error at most.
bool AcctRangeGrid::ValidateRows() {
    bool ok = m_source->Write();
    if (!m_source->ValidateRow(nullptr, true)) {
        ok = false;
    }
    const zereRows& rows = m_source->Rows();
    for (std::size_t i = 0; ok && i < rows.size(); ++i) {
        // Just fully blank rows are passed over; a row with one filled cell goes on to the
        // validator.
        if (IsRowBlank(static_cast<long>(i))) {
            continue;
        }
        AmountAcctRangeRowValidator validator;
        const int status = validator.Validate(rows[i][kFrom], rows[i][kTo]);
        if (status != 0) {
            show_amount_range_error(status);
            ok = false;
        }
    }
    return ok;
}

bool AcctRangeGrid::IsEmpty() const {
    // Rows emptied by hand count as blank as the blank last row does: the grid then holds no range.
    for (long row = 0; row < m_source->TotalRows(true); ++row) {
        if (!IsRowBlank(row)) {
            return false;
        }
    }
    return true;
}

bool AcctRangeGrid::IsRowBlank(long row) const {
    return m_source->CellValue(row, kFrom).empty() && m_source->CellValue(row, kTo).empty();
}

void AcctRangeGrid::DeleteRange() {
    m_source->DeleteRow(nullptr, true);
}

// Asks the window when there is one and the data source's focus otherwise, so the rules work
// without a window too. Any active column not named as the To column counts as From.
int AcctRangeGrid::ActiveColumn() const {
    if (m_grid != nullptr) {
        std::string name;
        if (!m_grid->GetActiveColumn(name)) {
            return -1;
        }
        return name == kToAccountColumn ? kTo : kFrom;
    }
    return m_source->HasActiveCell() ? m_source->FocusColumn() : -1;
}

void AcctRangeGrid::OnList() {
    const int column = ActiveColumn();
    const std::string start = column >= 0 ? m_source->ColValue(column) : std::string();
    AcctListDlg chooser(Glm(), start);
    if (chooser.Picked()) {
        // With no active column the chooser started from an empty account, and its pick goes to
        // the From cell.
        m_source->ObserverSetNewValue(column == kTo ? kTo : kFrom, chooser.GetAccount(), nullptr, true);
    }
    // The window alone takes the focus: moving the data source's focus would drop the pick, which
    // the cell holds as the value being entered until the cell is left.
    if (m_grid != nullptr) {
        m_grid->SetFocus();
    }
}

void AcctRangeGrid::Enable() {
    if (m_grid != nullptr) {
        m_grid->setEnabled(true);
    }
}

void AcctRangeGrid::Disable() {
    if (m_grid != nullptr) {
        m_grid->setEnabled(false);
    }
}

void AcctRangeGrid::SetFocus() {
    if (m_grid != nullptr) {
        m_grid->SetFocus();
    }
    m_source->SetFocus(0, 0, true);
}

// A cell that cannot be committed is bad at once. After that just a format error counts; other
// results of the validator, such as they are, do not hold the user in the cell.
bool AcctRangeGrid::HasBadActiveCell() {
    if (!m_source->Write()) {
        return true;
    }
    const int column = ActiveColumn();
    if (column < 0) {
        return false;
    }
    std::string text = m_source->ColValue(column);
    FullOrBaseAcctValidatorClass validator(Glm());
    return validator.Validate(text) == FullOrBaseAcctValidatorClass::kBadFormat;
}

int AcctRangeGrid::CheckAccount(std::string& text, const char* label, bool refuseBlank) {
    return check_range_account(Glm(), label, text, refuseBlank);
}

void AcctRangeGrid::SetCallbacks() {
    zereCallbackMgr& cb = *m_callbacks;
    // Makes the accepting callback for either column. A non-zero return refuses the value, and on
    // success the text goes back into the cell as the check left it. Blanks pass at this stage and
    // are refused when the row is completed. The label is kept as a pointer, so it has to be a
    // string literal or live as long.
    auto accepting = [this](const char* label) {
        return [this, label](zereCallbackInfo& info) {
            std::string text = info.Data().NewValueAsString();
            if (CheckAccount(text, label, false) != 0) {
                return 1;
            }
            info.Data().SetNewValue(text, true);
            return 0;
        };
    };
    cb.SetColCallback(kFromAccountColumn, kZereAccepting, accepting("From"));
    cb.SetColCallback(kFromAccountColumn, kZereChanged, [this](zereCallbackInfo& info) {
        // A From account entered while To is blank is copied there, making a range of one account:
        // entering 100 gives 100 to 100. A To already filled in is left alone.
        if (m_source->ColValue(kTo).empty()) {
            info.Column(kToAccountColumn).SetNewValue(info.Data().NewValueAsString(), false);
        }
        return 0;
    });
    cb.SetColCallback(kFromAccountColumn, kZereRowComplete, [this](zereCallbackInfo& info) {
        std::string text = info.Data().NewValueAsString();
        return CheckAccount(text, "From", true);
    });
    cb.SetColCallback(kToAccountColumn, kZereAccepting, accepting("To"));
    // The order of the two accounts is tested after the To account has passed by itself, so the
    // user is told of one problem at a time. The From account has its own row-complete check
    // above.
    cb.SetColCallback(kToAccountColumn, kZereRowComplete, [this](zereCallbackInfo& info) {
        std::string text = info.Data().NewValueAsString();
        const int status = CheckAccount(text, "To", true);
        if (status != 0) {
            return status;
        }
        AmountAcctRangeRowValidator validator;
        const int range = validator.Validate(m_source->ColValue(kFrom), m_source->ColValue(kTo));
        if (range != 0) {
            show_amount_range_error(range);
        }
        return range;
    });
}

// The start account's own kind wins; the company's prefixes decide just for a blank start. So a
// blank cell in a company with prefixes opens on base accounts.
int AcctListDlg::ModeFor(const std::string& start) {
    if (!start.empty()) {
        return is_base_acct(start) ? kBaseAccounts : kFullAccounts;
    }
    return number_of_prefixes() > 0 ? kBaseAccounts : kFullAccounts;
}

// Without a lister object the constructor returns early, which callers see as nothing picked and
// an empty account.
AcctListDlg::AcctListDlg(const GlmDataFile* glm, const std::string& start) : m_mode(ModeFor(start)) {
    auto* lister = create_gl_object<glpoIAccountLister>(kGLAccountLister, glpoInterface::kAccountLister);
    if (lister == nullptr) {
        return;
    }
    // Carries the start account in, unformatted, and the picked account out, so the start is not
    // available after the call.
    std::string account = xk_unformat_field(kGLAccountKey, 0, start);
    const unsigned short file = glm != nullptr ? static_cast<unsigned short>(glm->FileNum()) : 0;
    const bool picked = lister->ListAccounts(0, file, account, 0, 0, m_mode == kFullAccounts, 0);
    // Released on both outcomes, before the result is used; the account is a local string and does
    // not depend on the lister.
    lister->Release();
    if (picked) {
        // Shown as a base account when the mode and the picked account both say so. A full account
        // picked in base mode is therefore formatted as a full one.
        m_account = shown_account(account, m_mode == kBaseAccounts && is_base_acct(account));
        m_picked = true;
    }
}
