/*
 * Runs the dialog that edits one amount line at a time, either a line of the design or a fresh one
 * that the dialog owns. Values travel from the record through LoadFields into the members and on
 * to the controls; ReadControls brings them back, Changed compares them with the record and
 * SaveFields writes them. The radios and the range grid stay outside the data exchange and are
 * handled beside it. The font goes into the record at once, without waiting for Save. The grid
 * exists only from OnInitDialog on, so the handlers that use it must not run earlier.
 */
#include "editor/amount_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/acct_range_grid.h"
#include "editor/amount_instr.h"
#include "editor/cell_override_dlg.h"
#include "editor/column_instr.h"
#include "editor/design_font_dlg.h"
#include "editor/design_units.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "gl/account_keys.h"
#include "model/gl_field_codes.h"
#include "model/io_amount_instr_class.h"
#include "model/io_column_def_class.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/kv_bitmap_button.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_dialog_unit.h"

namespace {

// The layout sizes below pass through kvDialogUnit in the constructor, widths by X and heights by
// Y, so they are not pixels.
constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kGridWidth = 190;
constexpr int kGridHeight = 90;
constexpr int kTitleWidth = 150;
constexpr int kIndentWidth = 40;

constexpr const char* kSaveQuestion = "Do you want to save changes to this amount instruction?";
constexpr const char* kNeedsRangeText = "The amount instruction must contain at least one account range.";
constexpr const char* kItemizedNeedsRangeText =
    "An itemized amount instruction must contain at least one account range.";
constexpr const char* kItemizedOverrideText =
    "An itemized amount instruction may not have an account range cell override.\r"
    "Save the amount instruction as summarized or remove the account range cell override.";
constexpr const char* kSummarizeWithOverridesText =
    "Amount instruction must be summarized when account range overrides exist";
constexpr const char* kNoColumnText =
    "A column instruction must be defined in order to set up cell overrides.";

QString qs(const char* text) {
    return QString::fromLatin1(text);
}

} // namespace

// LoadFields uses the record's code directly as the index, so code 2 shows "Print only when
// credit". Reordering the texts would change what stored lines appear to say.
const char* const AmountDlg::kPrintTests[7] = {
    "Always print",          "Do not print when zero",         "Print only when credit",
    "Print only when debit", "Print only when credit or zero", "Print only when debit or zero",
    "Never print",
};

AmountDlg::AmountDlg(DesignView* view, DesignWindow* window, AmountInstr* instr)
    : kvDialog(kTemplate, view), m_view(view), m_window(window), m_instr(instr), m_newMode(instr == nullptr) {
    // The fresh line must be in m_instr before anything calls Record(), which dereferences it.
    if (m_newMode) {
        m_fresh = std::make_unique<AmountInstr>();
        if (m_window != nullptr) {
            m_fresh->SetColumnInstr(*m_window);
        }
        m_instr = m_fresh.get();
    }
    SetWindowText("Amount Options");

    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.Y(kGap));

    // The account ranges with their two buttons on the right, and the previous and next buttons.
    auto* rangeRow = new QHBoxLayout;
    rangeRow->setSpacing(du.X(kGap));
    auto* rangeBox = new QGroupBox(qs("Account ranges"), this);
    auto* rangeLayout = new QHBoxLayout(rangeBox);
    // A plain widget that holds the place in the layout; OnInitDialog makes the grid on its
    // control id.
    auto* gridControl = AddControl(kIdGrid, new QWidget(rangeBox));
    gridControl->setMinimumSize(du.X(kGridWidth), du.Y(kGridHeight));
    rangeLayout->addWidget(gridControl, 1);
    auto* rangeButtons = new QVBoxLayout;
    rangeButtons->addWidget(AddButton(kIdList, "&List..."));
    rangeButtons->addWidget(AddButton(kIdDeleteRange, "&Delete Range"));
    rangeButtons->addStretch(1);
    m_previous = AddControl(kIdPrevious, new kvBitmapButton(rangeBox));
    m_next = AddControl(kIdNext, new kvBitmapButton(rangeBox));
    rangeButtons->addWidget(m_previous);
    rangeButtons->addWidget(m_next);
    rangeLayout->addLayout(rangeButtons);
    rangeRow->addWidget(rangeBox, 1);
    main->addLayout(rangeRow);

    // Summarize or itemize, and the level of itemizing.
    auto* printRow = new QHBoxLayout;
    printRow->setSpacing(du.X(kGap));
    auto* howBox = new QGroupBox(qs("Printing"), this);
    auto* howLayout = new QVBoxLayout(howBox);
    howLayout->addWidget(AddControl(kIdItemize, new QRadioButton(qs("&Itemize each account"), howBox)));
    howLayout->addWidget(AddControl(kIdSummarize, new QRadioButton(qs("Su&mmarize on one line"), howBox)));
    printRow->addWidget(howBox, 1);
    // Qt makes radio buttons under one parent exclude each other, so the level pair needs a box of
    // its own beside the itemize pair. The box has an id so that it can be hidden or disabled with
    // its buttons.
    auto* levelBox = AddControl(kIdLevelGroup, new QGroupBox(qs("Itemization level"), this));
    auto* levelLayout = new QVBoxLayout(levelBox);
    levelLayout->addWidget(AddControl(kIdByBase, new QRadioButton(qs("By &base account"), levelBox)));
    levelLayout->addWidget(
        AddControl(kIdBySuffix, new QRadioButton(qs("By base account and s&uffix"), levelBox)));
    printRow->addWidget(levelBox, 1);
    main->addLayout(printRow);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(du.X(kGap));
    fields->setVerticalSpacing(du.Y(kGap));
    auto* titleLabel = new QLabel(qs("&Title:"), this);
    auto* title = AddControl(kIdTitle, new QLineEdit(this));
    title->setMinimumWidth(du.X(kTitleWidth));
    // The buddy takes the focus when the user presses the label's shortcut key.
    titleLabel->setBuddy(title);
    fields->addWidget(titleLabel, 0, 0);
    fields->addWidget(title, 0, 1, 1, 3);
    auto* indentLabel = new QLabel(qs("I&ndent:"), this);
    auto* indent = AddControl(kIdIndent, new QLineEdit(this));
    indent->setFixedWidth(du.X(kIndentWidth));
    indentLabel->setBuddy(indent);
    fields->addWidget(indentLabel, 1, 0);
    fields->addWidget(indent, 1, 1);
    fields->addWidget(new QLabel(qs("in."), this), 1, 2);
    auto* testLabel = new QLabel(qs("&Print test:"), this);
    m_printTestBox = AddControl(kIdPrintTest, new kvComboBox(kvComboBox::Style::DropDownList, false, this));
    testLabel->setBuddy(m_printTestBox);
    fields->addWidget(testLabel, 2, 0);
    fields->addWidget(m_printTestBox, 2, 1, 1, 3);
    fields->addWidget(AddControl(kIdReverseSign, new QCheckBox(qs("&Reverse sign"), this)), 3, 1, 1, 3);
    fields->addWidget(AddControl(kIdAddBeforeTest, new QCheckBox(qs("&Add before print test"), this)), 4, 1,
                      1, 3);
    fields->setColumnStretch(3, 1);
    main->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(du.X(kGap));
    buttons->addWidget(AddButton(kIdCellOverrides, "Cell o&verrides..."));
    buttons->addWidget(AddButton(kIdFont, "&Font..."));
    buttons->addStretch(1);
    QPushButton* save = AddButton(kIdSave, "&Save");
    buttons->addWidget(save);
    buttons->addWidget(AddButton(kIdClose, "&Close"));
    main->addLayout(buttons);

    // The handlers read m_grid at the click, not here: it is still null while the constructor
    // runs.
    MapClicked(kIdList, [this] {
        TakeFocus(kIdList);
        m_grid->OnList();
    });
    MapClicked(kIdDeleteRange, [this] {
        TakeFocus(kIdDeleteRange);
        m_grid->DeleteRange();
    });
    MapClicked(kIdItemize, [this] { OnItemize(); });
    MapClicked(kIdSummarize, [this] { OnSummarize(); });
    MapClicked(kIdCellOverrides, [this] { OnCellOverrides(); });
    MapClicked(kIdFont, [this] { OnFont(); });
    MapClicked(kIdSave, [this] { SaveInstruction(); });
    MapClicked(kIdPrevious, [this] { OnPrevious(); });
    MapClicked(kIdNext, [this] { OnNext(); });
    MapClicked(kIdClose, [this] { OnCloseButton(); });
}

AmountDlg::~AmountDlg() {
    // A note about an account that is not in the GL may still stand in the status pane and would
    // outlive the dialog.
    show_status_message("");
}

IOAmountInstrClass& AmountDlg::Record() const {
    // Follows m_instr on every call, so after a step or a new line it gives another record. Do not
    // keep the reference across StepTo, StartNew or Reload.
    return *m_instr->Record();
}

void AmountDlg::DoDataExchange(kvDataExchange& dx) {
    // Works in both directions: UpdateData(true) fills the members from the controls,
    // UpdateData(false) the controls from the members. The print test travels as the index of the
    // combo box.
    DDX_Text(dx, kIdTitle, m_title);
    // The indent is stored as unsigned 16-bit thousandths of an inch: what it holds is the limit.
    DDX_Text(dx, kIdIndent, m_indent);
    DDV_MinMaxDouble(dx, m_indent, 0.0, kMax16BitDistanceInches);
    DDX_Check(dx, kIdReverseSign, m_reverseSign);
    DDX_Check(dx, kIdAddBeforeTest, m_addBeforeTest);
    DDX_CBIndex(dx, kIdPrintTest, m_printTest);
}

bool AmountDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    // Hidden but still part of the data exchange, so the record's testing option passes through
    // the check box and survives a save.
    ShowDlgItem(kIdAddBeforeTest, false);
    m_hasSuffixes = suffixes_defined();
    if (!m_hasSuffixes) {
        ShowDlgItem(kIdLevelGroup, false);
        ShowDlgItem(kIdByBase, false);
        ShowDlgItem(kIdBySuffix, false);
    } else if (Record().GetItemizationFlag() == IOAmountInstrClass::Summarize) {
        // Level buttons start enabled, so only a summarized line needs this call.
        EnableLevel(false);
    }
    // Painting is held back while the strings go in and must be switched on again afterwards.
    m_printTestBox->setUpdatesEnabled(false);
    for (const char* test : kPrintTests) {
        m_printTestBox->AddString(test);
    }
    m_printTestBox->setUpdatesEnabled(true);
    // Sets the members and the radios only. The edits, check boxes and combo box are filled by
    // UpdateData(false) at the end, which needs the print test strings already in place to select
    // one.
    LoadFields();
    m_previous->LoadBitmaps("MOVEUP", "MOVEUPD", "MOVEUPX");
    m_next->LoadBitmaps("MOVEDOWN", "MOVEDOWND", "MOVEDOWNX");
    EnablePrevNext();
    UpdateButtonTexts();
    CenterWindow();
    UpdateCaption();
    m_grid = std::make_unique<AcctRangeGrid>(this, kIdGrid, m_window, 1170, 1180, kTemplate);
    m_grid->Build(Record().m_acctRanges);
    UpdateData(false);
    return true;
}

void AmountDlg::LoadFields() {
    const IOAmountInstrClass& record = Record();
    m_itemize = record.GetItemizationFlag() == IOAmountInstrClass::Itemize ? 1 : 0;
    m_level = record.GetItemizationType() == IOAmountInstrClass::ItemizeAtBaseAccount ? 0 : 1;
    m_title = record.GetSummarizationTitle();
    m_addBeforeTest = record.GetTestingOpt() == IOAmountInstrClass::AddThenTest ? 1 : 0;
    // The record holds thousandths of an inch and the edit shows inches: 1500 becomes 1.5.
    m_indent = record.GetTitleStartingPos() / 1000.0;
    m_reverseSign = record.GetReverseSign() != 0 ? 1 : 0;
    m_printTest = record.GetPrintTest();
    ShowRadios();
}

void AmountDlg::ShowRadios() {
    // Sets the level buttons even when they are hidden or disabled, because ReadControls takes the
    // level from them in those cases too.
    CheckDlgButton(kIdItemize, m_itemize == 1 ? 1 : 0);
    CheckDlgButton(kIdSummarize, m_itemize == 1 ? 0 : 1);
    CheckDlgButton(kIdByBase, m_level == 0 ? 1 : 0);
    CheckDlgButton(kIdBySuffix, m_level == 0 ? 0 : 1);
}

void AmountDlg::Reload() {
    // Shows another line in the open dialog. Both m_instr and the window's current line must be
    // switched before this, since the fields come from the one and the caption and step buttons
    // from the other.
    LoadFields();
    UpdateData(false);
    m_grid->Reload(Record().m_acctRanges);
    EnablePrevNext();
    UpdateCaption();
    if (m_hasSuffixes) {
        EnableLevel(Record().GetItemizationFlag() == IOAmountInstrClass::Itemize);
    }
    UpdateButtonTexts();
}

void AmountDlg::UpdateCaption() {
    // The number is that of the window's current line. In new mode that is the placeholder, so
    // after a line is put in before number 5 the caption goes on with 6.
    const int line = m_window != nullptr ? m_window->GetLineNumber() : 0;
    SetWindowText(platform::format("Amount Options -- Instruction %d", line));
}

void AmountDlg::UpdateButtonTexts() {
    // Asterisks mark a button whose settings the record already holds. Both forms of each text
    // keep the same shortcut letter, and the texts are renewed after each of the two dialogs
    // because these can change the record without a Save.
    SetDlgItemText(kIdCellOverrides,
                   Record().OverridesExist() ? "* Cell o&verrides... *" : "Cell o&verrides...");
    SetDlgItemText(kIdFont, Record().GetFontNum() != 0 ? "* &Font... *" : "&Font...");
}

void AmountDlg::EnablePrevNext() {
    // A fresh line has no place in the design yet, so stepping stays off in new mode even if the
    // placeholder has amount lines beside it. The test also keeps a null window from being used
    // below.
    const bool existing = !m_newMode && m_window != nullptr;
    EnableDlgItem(kIdNext, existing && m_window->NextLineIsAmount());
    EnableDlgItem(kIdPrevious, existing && m_window->PreviousLineIsAmount());
}

void AmountDlg::EnableLevel(bool enable) {
    EnableDlgItem(kIdLevelGroup, enable);
    EnableDlgItem(kIdByBase, enable);
    EnableDlgItem(kIdBySuffix, enable);
}

void AmountDlg::OnItemize() {
    // Account range overrides work only on a summarized line. The click may already have moved the
    // radio mark, so a refusal puts both buttons back by hand.
    if (Record().AccountRangeOverridesExist()) {
        TakeFocus(kIdSummarize);
        AfxMessageBox(kSummarizeWithOverridesText, MB_OK | MB_ICONINFORMATION);
        CheckDlgButton(kIdItemize, 0);
        CheckDlgButton(kIdSummarize, 1);
        return;
    }
    if (m_hasSuffixes) {
        EnableLevel(true);
    }
    CheckDlgButton(kIdItemize, 1);
    CheckDlgButton(kIdSummarize, 0);
}

void AmountDlg::OnSummarize() {
    CheckDlgButton(kIdSummarize, 1);
    CheckDlgButton(kIdItemize, 0);
    // Only disables the level; the chosen button stays marked, is still read by ReadControls and
    // is there again if the user returns to itemizing.
    if (m_hasSuffixes) {
        EnableLevel(false);
    }
}

bool AmountDlg::UsesAccountRanges() const {
    const ColumnInstr* column = m_instr->GoverningColumn();
    // Reads the radio itself, not m_itemize, so the answer fits what the user sees before anything
    // is saved. Without a column or cells nothing could replace the ranges, so they are required.
    if (column == nullptr || m_instr->SlotCount() == 0 || IsDlgButtonChecked(kIdItemize) != 0) {
        return true;
    }
    for (int i = 0; i < m_instr->SlotCount(); ++i) {
        const IOAmountCellClass* cell = m_instr->SlotCell(i);
        const IOColumnDefClass* def = column->Column(i);
        // A cell with its own account range or an accumulator does not draw on the line's ranges.
        // A slot that lacks its cell or column definition is passed over as well.
        if (cell == nullptr || def == nullptr || cell->GetOverrideAcctRange() ||
            cell->GetOverridingType() == IOAmountCellClass::AccumulatorOverride) {
            continue;
        }
        const std::string& field = def->GetGLField();
        // Account, base account and title columns do not call for ranges. With a title column and
        // a number column overridden by an accumulator the loop ends in false; drop that override
        // and the second column returns true.
        if (!is_title_field(field) && !is_account_field(field) && !is_base_account_field(field)) {
            return true;
        }
    }
    return false;
}

bool AmountDlg::ReadControls() {
    // When a value is refused, m_itemize and m_level keep their former values, so callers must
    // stop here and not go on to compare or save.
    if (!UpdateData(true)) {
        return false;
    }
    m_itemize = IsDlgButtonChecked(kIdItemize) != 0 ? 1 : 0;
    m_level = IsDlgButtonChecked(kIdByBase) != 0 ? 0 : 1;
    return true;
}

bool AmountDlg::IsModified() {
    return !ReadControls() || Changed();
}

bool AmountDlg::Changed() {
    const IOAmountInstrClass& record = Record();
    // Expects members fresh from ReadControls. The grid compares its own rows, since its ranges
    // are not kept in members of the dialog.
    if (!m_grid->IsUnchanged(record.m_acctRanges) || m_level != record.GetItemizationType() ||
        m_itemize != record.GetItemizationFlag() || m_title != record.GetSummarizationTitle() ||
        m_printTest != record.GetPrintTest() ||
        m_addBeforeTest != (record.GetTestingOpt() == IOAmountInstrClass::AddThenTest ? 1 : 0)) {
        return true;
    }
    if (is_distance_changed(m_indent, record.GetTitleStartingPos())) {
        return true;
    }
    // A difference of up to nine thousandths is no change, and is not stored.
    m_indent = record.GetTitleStartingPos() / 1000.0;
    // Tested after the indent has been set back. With 1500 stored, 1.505 typed and the sign
    // reversed, m_indent is 1.5 again by the time SaveFields writes the line.
    return m_reverseSign != (record.GetReverseSign() != 0 ? 1 : 0);
}

void AmountDlg::SaveFields() {
    // Leaves the record and the window's modified mark alone when nothing differs. A caller in new
    // mode still puts the line into the design afterwards.
    if (!Changed()) {
        return;
    }
    IOAmountInstrClass& record = Record();
    // Emptied before the grid fills it, so a range deleted in the grid cannot linger in the
    // record.
    record.m_acctRanges.clear();
    m_grid->GetRanges(record.m_acctRanges);
    record.SetItemizationFlag(static_cast<short>(m_itemize));
    record.SetItemizationType(static_cast<short>(m_level));
    record.SetSummarizationTitle(m_title);
    record.SetPrintTest(static_cast<short>(m_printTest));
    record.SetTestingOpt(m_addBeforeTest != 0 ? IOAmountInstrClass::AddThenTest
                                              : IOAmountInstrClass::TestThenAdd);
    record.SetTitleStartingPos(clamp_to_u16(static_cast<double>(inches_to_thousandths(m_indent))));
    record.SetReverseSign(m_reverseSign != 0 ? 1 : 0);
    if (m_window != nullptr) {
        m_window->SetModified();
        // A fresh line is not in the design yet; PutFreshLine draws it once it has a place.
        if (!m_newMode) {
            m_instr->Redraw(*m_window);
        }
    }
}

void AmountDlg::SaveInstruction() {
    if (!ReadControls()) {
        return;
    }
    const bool empty = m_grid->IsEmpty();
    // Comes before the general test because UsesAccountRanges is also true for an itemized line,
    // and the user would otherwise get the less exact text.
    if (empty && m_itemize == 1) {
        AfxMessageBox(kItemizedNeedsRangeText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (empty && UsesAccountRanges()) {
        AfxMessageBox(kNeedsRangeText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // An empty grid gets this far only when no cell needs the line's ranges, so there are no rows
    // to check.
    if (!empty && !m_grid->ValidateRows()) {
        return;
    }
    SaveFields();
    // Must follow SaveFields: InsertNew gives the line away and points m_instr at the next fresh
    // one.
    if (m_newMode) {
        InsertNew();
    } else if (m_window != nullptr) {
        m_instr->Redraw(*m_window);
    }
    m_grid->SetFocus();
}

void AmountDlg::PutFreshLine() {
    if (m_window == nullptr || !m_fresh || m_window->GetModel() == nullptr) {
        return;
    }
    DesignModel::Lines& lines = m_window->GetModel()->GetLines();
    // The plain pointer is taken first because the move leaves m_fresh null. The design owns the
    // line from then on, while m_instr still points at it.
    AmountInstr* made = m_fresh.get();
    const auto placed = lines.insert(m_window->GetCurrent(), std::move(m_fresh));
    m_window->RelayoutFrom(placed);
    // The placeholder stays current; its line number follows it down by one.
    m_window->SetCurrentLine(m_window->GetCurrent(), m_window->GetAnchor());
    m_window->UpdateStatusLine();
    // The line was bound by the window's current line when it was made; now it is bound again by
    // the place it really has.
    made->SetColumnInstr(*m_window, placed);
    made->Redraw(*m_window);
    m_window->MoveToLine(4);
    if (m_view != nullptr) {
        // Aims one line height below the new line: with top 100 and height 20 the target is 140,
        // while the line ends at 120.
        m_view->ScrollToY(made->GetTop() + 2 * made->Height(*m_window), false);
    }
    m_window->InvalidateFromCurrent();
}

void AmountDlg::InsertNew() {
    // This order is needed: StartNew assigns m_fresh, which would delete the edited line if it had
    // not been moved into the design before.
    PutFreshLine();
    StartNew();
    if (m_window != nullptr) {
        m_window->SetTotalHeight(m_window->GetTotalHeight() + m_instr->Height(*m_window));
    }
}

void AmountDlg::StartNew() {
    m_fresh = std::make_unique<AmountInstr>();
    if (m_window != nullptr) {
        m_fresh->SetColumnInstr(*m_window);
    }
    // Switched before Reload, which reads the record through m_instr.
    m_instr = m_fresh.get();
    Reload();
}

bool AmountDlg::CheckBeforeStep() {
    if (!ReadControls()) {
        return false;
    }
    // An itemized line without ranges is refused here too, since UsesAccountRanges returns true as
    // soon as the itemize button is checked.
    if (m_grid->IsEmpty() && UsesAccountRanges()) {
        AfxMessageBox(kNeedsRangeText, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return m_grid->ValidateRows();
}

void AmountDlg::StepTo(bool next) {
    // Repeats the test that enables the buttons, so a call from elsewhere cannot step onto a line
    // of another kind.
    if (m_newMode || m_window == nullptr ||
        !(next ? m_window->NextLineIsAmount() : m_window->PreviousLineIsAmount())) {
        return;
    }
    if (!CheckBeforeStep()) {
        return;
    }
    // A step saves without asking, and does so while m_instr and the window's current line are
    // still the line being left.
    SaveFields();
    if (next) {
        m_window->SelectNextLine();
    } else {
        m_window->SelectPreviousLine();
    }
    auto* reached = dynamic_cast<AmountInstr*>(m_window->CurrentLine());
    // The dialog takes over the reached line only if it is an amount line with a record, because
    // Record() dereferences that pointer unchecked.
    if (reached == nullptr || reached->Record() == nullptr) {
        return;
    }
    m_instr = reached;
    Reload();
    if (m_view != nullptr) {
        // Going down aims at the line's bottom edge, going up at its top: for top 200 and height
        // 20 that is 220 or 200.
        m_view->ScrollToY(next ? reached->GetTop() + reached->Height(*m_window) : reached->GetTop(), false);
    }
}

void AmountDlg::OnPrevious() {
    StepTo(false);
}

void AmountDlg::OnNext() {
    StepTo(true);
}

bool AmountDlg::QuerySave(int& result) {
    result = kSavedClose;
    if (!ReadControls()) {
        return false;
    }
    // Nothing to save means no question. In new mode the untouched fresh line is dropped, and
    // since the dialog is about to end, m_instr is not set again.
    if (!Changed()) {
        if (m_newMode) {
            if (m_window != nullptr) {
                m_window->UpdateStatusLine();
            }
            m_fresh.reset();
        }
        result = kUnsavedClose;
        return true;
    }
    switch (AfxMessageBox(kSaveQuestion, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        // The same checks as for a step; a failed one keeps the dialog open with the user's
        // entries in place.
        if (m_grid->IsEmpty() && UsesAccountRanges()) {
            AfxMessageBox(kNeedsRangeText, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        if (!m_grid->ValidateRows()) {
            if (m_window != nullptr && !m_newMode) {
                m_instr->Redraw(*m_window);
            }
            return false;
        }
        SaveFields();
        if (m_newMode) {
            // PutFreshLine alone, not InsertNew, because the dialog closes and needs no further
            // fresh line.
            PutFreshLine();
        }
        result = kSavedClose;
        return true;
    case IDNO:
        // Looks at the record, not the radios. If an itemized line was switched to summarize,
        // given an account range override and then not saved, its record would still say itemize
        // beside the override, so the close is refused.
        if (Record().GetItemizationFlag() == IOAmountInstrClass::Itemize &&
            Record().AccountRangeOverridesExist()) {
            AfxMessageBox(kItemizedOverrideText, MB_OK | MB_ICONINFORMATION);
            return false;
        }
        result = kUnsavedClose;
        return true;
    default:
        // Cancel keeps the dialog open with nothing written.
        return false;
    }
}

void AmountDlg::OnCloseButton() {
    if (m_grid->HasBadActiveCell()) {
        TakeFocus(kIdClose);
        return;
    }
    OnClose();
}

void AmountDlg::OnClose() {
    // Tested again here because Escape and the close box arrive without passing through
    // OnCloseButton. A bad cell stops the close before the save question is asked.
    if (m_grid->HasBadActiveCell()) {
        return;
    }
    int result = kSavedClose;
    if (QuerySave(result)) {
        EndDialog(result);
    }
}

void AmountDlg::OnOK() {}

void AmountDlg::OnCancel() {
    // Goes through OnClose so that Escape also asks about unsaved changes.
    OnClose();
}

void AmountDlg::OnCellOverrides() {
    TakeFocus(kIdCellOverrides);
    const ColumnInstr* column = m_instr->GoverningColumn();
    // A column line without columns (possible in a file) gives its lines no cells to override.
    if (column == nullptr || column->ColumnCount() == 0 || m_instr->SlotCount() == 0) {
        AfxMessageBox(kNoColumnText, MB_OK | MB_ICONINFORMATION);
    } else if (RunCellOverrides(IsDlgButtonChecked(kIdItemize) == 0) == IDOK && !m_newMode &&
               m_window != nullptr) {
        // Reached only for a line already in the design. The dialog was told the state of the
        // radio at this moment, which may differ from the record until the next Save.
        m_instr->Redraw(*m_window);
    }
    UpdateButtonTexts();
}

int AmountDlg::RunCellOverrides(bool summarized) {
    CellOverrideDlg dialog(this, m_window, *m_instr, summarized);
    return dialog.DoModal();
}

void AmountDlg::OnFont() {
    IOAmountInstrClass& record = Record();
    const short designFont = m_window != nullptr ? m_window->DesignFontNumber() : 0;
    DesignFontDlg dialog(record.GetFontNum(), designFont, "Amount Instruction Font");
    dialog.SetFontEffects(record.IsBold(), record.IsItalic(), record.IsUnderline());
    // An OK that leaves the font as it was does not mark the design as modified.
    if (dialog.DoModal() != IDCANCEL && dialog.IsChanged()) {
        // Written straight to the record. Changed does not compare the font, so a later No to the
        // save question leaves the new font in place.
        record.SetFont(dialog.GetFontNumber());
        if (m_window != nullptr) {
            m_window->SetModified();
            // A different font can change the line's height, so the lines from the current one on
            // are laid out again before they are repainted.
            m_window->RelayoutFromCurrent();
            m_window->InvalidateFromCurrent();
        }
    }
    UpdateButtonTexts();
}
