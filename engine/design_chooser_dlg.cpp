/*
 * Runs the dialog in which the user picks a statement group or a single statement and a rollback.
 * The constructor settles the starting mode and builds the right-hand band, and OnInitDialog then
 * loads the combo, the radios and the list. A click on a radio button may change m_mode, which
 * decides what Fill lists and how the security note is worded. OK and a double click both copy a
 * row name into m_choice before the base class closes the dialog, while the rollback travels
 * through DoDataExchange.
 */
#include "engine/design_chooser_dlg.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "engine/bfit_list_ctrl.h"
#include "model/io_stmt_des.h"
#include "model/stmt_grp.h"
#include "platform/ui/kv_dialog_unit.h"

namespace {

constexpr int kWidthUnits = 387;
constexpr int kHeightUnits = 216;
constexpr int kRightBandUnits = 97;
const char* const kCaption = "Print Statement";
const char* const kUnreadable = "Unable to get the description.";

// The right-hand band, in dialog units.
constexpr int kBoxHeight = 37;
// The heights add up to the box: 7 above, 15 and 10 for the radio buttons and 5 (kBoxSide) below
// make the 37 of kBoxHeight. Change one and the others have to follow.
constexpr int kBoxTop = 7;
constexpr int kBoxSide = 5;
constexpr int kGroupRadioHeight = 15;
constexpr int kIndividualRadioHeight = 10;
constexpr int kGapBelowBox = 5;
constexpr int kRollbackRowHeight = 10;
constexpr int kRollbackLabelWidth = 31;
constexpr int kRollbackLabelTop = 2;

// The comparison is case-sensitive. The length test comes first because size() is unsigned and the
// subtraction would wrap for a text shorter than the suffix.
bool ends_with_exactly(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Cuts at the last dot only, so "A.B.ZVD" becomes "A.B"; a name without a dot comes back whole.
std::string without_extension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

DesignChooserDlg::DesignChooserDlg(QWidget* parent, unsigned dialogId,
                                   const std::vector<std::string>* runNames, short rollback)
    : ChooserDlg(dialogId, parent, kWidthUnits, kHeightUnits, kIdList, kIdPrompt, kIdNote,
                 "PrintStatements Design Chooser"),
      m_rollback(rollback), m_runNames(runNames) {
    // A first run name ending in ".ZVD" means a single statement was printed. In every other case,
    // including no run names, the dialog starts on groups unless there are none to show.
    if (HasRunNames() && ends_with_exactly(m_runNames->front(), ".ZVD")) {
        m_mode = kIndividualMode;
    } else {
        m_mode = m_groups.EmptyStmtGrpCollection() ? kIndividualMode : kGroupMode;
    }
    SetWindowText(kCaption);
    SetDlgItemText(kIdPrompt, "Choose either a statement group or an individual statement:");
    // A placeholder that the user does not get to read: UpdateSecurityTexts, called from
    // OnInitDialog, either overwrites the note or hides it.
    SetDlgItemText(kIdNote, "Replace or hide me.");
    m_rightBand = MakeRightBand();
    connect(List(), &BFitListCtrl::listDoubleClicked, this, [this] { OnDblclkList(); });
}

QWidget* DesignChooserDlg::MakeRightBand() {
    const kvDialogUnit du(*this);
    auto* band = new QWidget(this);
    auto* column = new QVBoxLayout(band);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* box = AddControl(kIdModeBox, new QGroupBox(band));
    box->setFixedHeight(du.Y(kBoxHeight));
    auto* radios = new QVBoxLayout(box);
    radios->setContentsMargins(du.X(kBoxSide), du.Y(kBoxTop), du.X(kBoxSide), du.Y(kBoxSide));
    radios->setSpacing(0);
    m_groupRadio = AddControl(kIdGroupRadio, new QRadioButton(QStringLiteral("&Statement group"), box));
    m_groupRadio->setFixedHeight(du.Y(kGroupRadioHeight));
    m_individualRadio =
        AddControl(kIdIndividualRadio, new QRadioButton(QStringLiteral("&Individual statement"), box));
    m_individualRadio->setFixedHeight(du.Y(kIndividualRadioHeight));
    radios->addWidget(m_groupRadio);
    radios->addWidget(m_individualRadio);
    column->addWidget(box);
    column->addSpacing(du.Y(kGapBelowBox));

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto* label = AddControl(kIdRollbackLabel, new QLabel(QStringLiteral("&Rollback:"), band));
    // The label is 10 - 2 = 8 units high and sits below a gap of 2, so together they fill the row
    // height of 10 while the text is lowered towards the combo's.
    label->setFixedSize(du.X(kRollbackLabelWidth), du.Y(kRollbackRowHeight - kRollbackLabelTop));
    auto* labelColumn = new QVBoxLayout;
    labelColumn->setSpacing(0);
    labelColumn->addSpacing(du.Y(kRollbackLabelTop));
    labelColumn->addWidget(label);
    labelColumn->addStretch(1);
    row->addLayout(labelColumn);
    m_rollbackCombo = AddControl(kIdRollback, new QComboBox(band));
    // The buddy makes the label's mnemonic, Alt+R, move the focus to the combo box.
    label->setBuddy(m_rollbackCombo);
    row->addWidget(m_rollbackCombo, 1, Qt::AlignTop);
    column->addLayout(row);
    column->addStretch(1);

    // The clicked signal comes from user action and not from setChecked, so setting the radios in
    // OnInitDialog does not trigger a refill.
    connect(m_groupRadio, &QRadioButton::clicked, this, [this] { OnModeChange(); });
    connect(m_individualRadio, &QRadioButton::clicked, this, [this] { OnModeChange(); });
    return band;
}

bool DesignChooserDlg::OnInitDialog() {
    // Emptied first so that a repeated initialisation does not double the entries. They are added
    // from 0 upwards without gaps, which makes an entry's index equal to its number of periods.
    m_rollbackCombo->clear();
    for (int periods = 0; periods <= kMaxRollback; ++periods) {
        m_rollbackCombo->addItem(QString::number(periods));
    }
    m_groupRadio->setChecked(m_mode == kGroupMode);
    m_individualRadio->setChecked(m_mode == kIndividualMode);
    UpdateSecurityTexts();
    ChooserDlg::OnInitDialog();
    LayOut(m_rightBand, kRightBandUnits);
    SetUpColumns();
    Fill();
    // This has to follow Fill, as the rows to search exist only then.
    if (HasRunNames()) {
        SelectRowNamed(without_extension(m_runNames->front()));
    }
    CenterWindow();
    return true;
}

void DesignChooserDlg::DoDataExchange(kvDataExchange& dx) {
    ChooserDlg::DoDataExchange(dx);
    // The index is stored directly as the rollback; this holds only while the combo lists 0, 1, 2
    // and so on in order.
    DDX_CBIndex(dx, kIdRollback, m_rollback);
}

// Opens each design or group just to get its description. One that cannot be read still gets a
// row, with the substitute text, so it stays visible and can be chosen by name.
void DesignChooserDlg::Fill() {
    std::vector<std::pair<std::string, std::string>> rows;
    if (m_mode == kIndividualMode) {
        for (const StmtDesIOArrayItem& item : m_designs.GetNames()) {
            short status = 0;
            const auto design = IOStmtDes::ReadStmtDes(item.GetFilename(), true, &status);
            rows.emplace_back(item.GetFilename(), design ? design->GetStmtDesDesc() : kUnreadable);
        }
    } else {
        for (const std::string& name : m_groups.m_grpFiles) {
            short status = 0;
            const auto group = StmtGrp::ReadStmtGrp(name, &status);
            rows.emplace_back(name, group ? group->GetStmtGrpDesc() : kUnreadable);
        }
    }
    FillList(rows);
}

// Serves both radio buttons; they exclude each other, so asking the group button is enough. A
// click on the button already chosen leaves m_mode alone and skips the refill, which would read
// every record again.
void DesignChooserDlg::OnModeChange() {
    const int mode = m_groupRadio->isChecked() ? kGroupMode : kIndividualMode;
    if (mode != m_mode) {
        m_mode = mode;
        Fill();
    }
    List()->setFocus();
    UpdateSecurityTexts();
}

// The note's wording depends on m_mode, so OnModeChange calls this after it has updated the mode.
void DesignChooserDlg::UpdateSecurityTexts() {
    if (RecordSecurityActive()) {
        SetWindowText(std::string(kCaption) + " (Record security active)");
        SetDlgItemText(kIdNote, std::string("If you do not have security rights to parts of the statement ") +
                                    (m_mode == kIndividualMode ? "design" : "group") +
                                    "  you choose, associated statements will not print.");
        Note()->setVisible(true);
    } else {
        Note()->setVisible(false);
    }
}

void DesignChooserDlg::OnOK() {
    const int row = List()->SelectedRow();
    // Without a selected row m_choice keeps its value, which is empty in a new dialog.
    if (row >= 0) {
        m_choice = List()->RowName(row);
    }
    SaveColumnWidths();
    ChooserDlg::OnOK();
}

void DesignChooserDlg::OnDblclkList() {
    const int row = List()->SelectedRow();
    // Falls back on the text the list kept from the double click when no row counts as selected.
    // The base OnOK is called directly because the choice and the column widths are already dealt
    // with here.
    m_choice = row >= 0 ? List()->RowName(row) : List()->GetDblClkText();
    SaveColumnWidths();
    ChooserDlg::OnOK();
}
