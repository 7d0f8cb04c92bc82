/*
 * Lets a user view, change and save two printing settings kept in the GL master file. The dialog
 * owns a single record: LoadSettings fills it from disk, the page in the notebook edits it through
 * a pointer, and SaveSettings writes it back. UpdateData carries values between the page's check
 * boxes and that record, towards the boxes when the dialog opens and towards the record when the
 * page is left or OK is pressed. A record that was not loaded first would show, and on OK save,
 * its zero defaults.
 */
#include "app/zv_settings_dlg.h"

#include <string>

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

#include "gl/glm_data_file.h"
#include "gl/zv_settings.h"
#include "model/zv_exception.h"
#include "platform/core/kv_task.h"
#include "platform/core/message_box.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/kv_tab_notebook.h"

namespace {

// Layout measures, in dialog units.
constexpr int kDialogWidth = 270;
constexpr int kDialogHeight = 124;
constexpr int kNotebookLeft = 7;
constexpr int kNotebookTop = 7;
// 263 is the dialog width 270 less the left margin of 7, so both side margins are equal and the
// notebook is 256 units wide.
constexpr int kNotebookRight = 263;
constexpr int kNotebookBottom = 95;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
// Buttons from 103 with a height of 14 end at 117, which leaves a margin of 7 in a dialog 124
// units high.
constexpr int kButtonTop = 103;
constexpr int kButtonGap = 4;
constexpr int kPageWidth = 166;
constexpr int kPageHeight = 57;
constexpr int kCheckLeft = 7;
constexpr int kCheckTop = 7;
constexpr int kCheckWidth = 150;
constexpr int kCheckHeight = 10;
constexpr int kCheckGap = 6;

} // namespace

zvSettingsRLSTabDlg::zvSettingsRLSTabDlg(kvTabNotebook* notebook, ZVSettingsRecord* record)
    : kvDialog(kTemplateId, notebook->parentWidget()), m_record(record) {
    // Plain widget flags make the page part of its parent's area instead of a window of its own.
    setWindowFlags(Qt::Widget);
    auto* print = AddControl(kIdPrintErrorPage, new QCheckBox(QStringLiteral("Print Error Page"), this));
    auto* enhanced =
        AddControl(kIdEnableEnhanced, new QCheckBox(QStringLiteral("Enable Enhanced Processing"), this));
    const kvDialogUnit du(*this);
    resize(du.Size(kPageWidth, kPageHeight));
    print->setGeometry(du.X(kCheckLeft), du.Y(kCheckTop), du.X(kCheckWidth), du.Y(kCheckHeight));
    // The second box starts at 7 + 10 + 6 = 23 units, below the first box and one gap.
    enhanced->setGeometry(du.X(kCheckLeft), du.Y(kCheckTop + kCheckHeight + kCheckGap), du.X(kCheckWidth),
                          du.Y(kCheckHeight));
    MapClicked(kIdPrintErrorPage, [this] { OnPrintErrorPage(); });
}

// Serves both directions of UpdateData, so each box is tied to its record field in this one place.
void zvSettingsRLSTabDlg::DoDataExchange(kvDataExchange& dx) {
    DDX_Check(dx, kIdPrintErrorPage, m_record->printErrorPage);
    DDX_Check(dx, kIdEnableEnhanced, m_record->enableEnhancedProcessing);
}

bool zvSettingsRLSTabDlg::OnInitDialog() {
    // The record is tested, not the check box, because the dialog fills the boxes with
    // UpdateData(false) only after this call.
    if (m_record->printErrorPage == 0) {
        CheckDlgButton(kIdEnableEnhanced, 0);
        EnableDlgItem(kIdEnableEnhanced, false);
    }
    kvDialog::OnInitDialog();
    return false;
}

// Unchecking Print Error Page also drops a checked Enable Enhanced Processing. Checking it again
// enables that box but leaves it unchecked, as the earlier choice is not remembered.
void zvSettingsRLSTabDlg::OnPrintErrorPage() {
    const bool printed = IsDlgButtonChecked(kIdPrintErrorPage) != 0;
    if (!printed) {
        CheckDlgButton(kIdEnableEnhanced, 0);
    }
    EnableDlgItem(kIdEnableEnhanced, printed);
    update();
}

void zvSettingsRLSTabDlg::keyPressEvent(QKeyEvent* event) {
    // QWidget's ignores it, so it goes on to the dialog that holds the page.
    QWidget::keyPressEvent(event); // NOLINT(bugprone-parent-virtual-call)
}

ZVSettingsDialog::ZVSettingsDialog(QWidget* parent, unsigned templateId, kvTask* task)
    : kvDialog(templateId, parent), m_task(task) {
    SetWindowText("ZV Settings");
    auto* ok = AddButton(IDOK, "&OK");
    ok->setDefault(true);
    auto* cancel = AddButton(IDCANCEL, "Cancel");
    auto* help = AddButton(IDHELP, "&Help");
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    const kvDialogUnit du(*this);
    setFixedSize(du.Size(kDialogWidth, kDialogHeight));
    int left = kDialogWidth - kNotebookLeft - kButtonWidth;
    // Places the buttons from right to left: Help at 270 - 7 - 50 = 213, Cancel at 159 and OK at
    // 105, each step being a button width plus the gap.
    for (QPushButton* button : {help, cancel, ok}) {
        button->setGeometry(du.X(left), du.Y(kButtonTop), du.X(kButtonWidth), du.Y(kButtonHeight));
        left -= kButtonWidth + kButtonGap;
    }
}

ZVSettingsDialog::~ZVSettingsDialog() = default;

void ZVSettingsDialog::LoadSettings() {
    GlmDataFile glm(static_cast<short>(m_task->ID()), kvioFile::ReadOnly, kvioFile::Shared);
    zvSettings settings(glm);
    const kvioStatus::Status status = settings.Get(false);
    if (status != kvioStatus::OK) {
        throw ZVException("ZV Settings Could not be read.",
                          "ZVSettings::_GetValuesFromDisk, kvioStatus: " + std::to_string(status));
    }
    // Reached only after a good read, so a failed one throws with the record unchanged.
    m_record.printErrorPage = settings.GetPrintErrorPage() ? 1 : 0;
    m_record.enableEnhancedProcessing = settings.GetPrintEnhancedErrorInfo() ? 1 : 0;
}

bool ZVSettingsDialog::SaveSettings() {
    GlmDataFile glm(static_cast<short>(m_task->ID()), kvioFile::Update, kvioFile::Shared);
    zvSettings settings(glm);
    // The locked read has to succeed before the setters run, and Update then writes their values.
    // Failures come back as false, without a message, which is left to OnOK.
    if (settings.Get(true) != kvioStatus::OK) {
        return false;
    }
    settings.SetPrintEnhancedErrorInfo(m_record.enableEnhancedProcessing != 0);
    settings.SetPrintErrorPage(m_record.printErrorPage != 0);
    return settings.Update() == kvioStatus::OK;
}

// Without a notebook or a current page there is nothing to transfer, and 0 lets the change go
// ahead.
int ZVSettingsDialog::ValidatePage() {
    kvDialog* page = m_notebook != nullptr ? m_notebook->GetCurPage() : nullptr;
    if (page != nullptr && !page->UpdateData(true)) {
        return 1;
    }
    return 0;
}

bool ZVSettingsDialog::OnInitDialog() {
    // The notebook and page are built once; a later initialisation reuses them and only refreshes
    // the focus and the values.
    if (m_notebook == nullptr) {
        const kvDialogUnit du(*this);
        m_notebook = new kvTabNotebook(this, kIdNotebook);
        m_notebook->setGeometry(du.X(kNotebookLeft), du.Y(kNotebookTop), du.X(kNotebookRight - kNotebookLeft),
                                du.Y(kNotebookBottom - kNotebookTop));
        m_notebook->SetSelChanging([this] { return ValidatePage(); });
        RegisterControl(kIdNotebook, m_notebook);
        m_page = new zvSettingsRLSTabDlg(m_notebook, &m_record);
        m_page->OnInitDialog();
        m_notebook->AddPage(m_page, "Record Security");
    }
    m_notebook->show();
    if (QWidget* first = m_page->GetDlgItem(zvSettingsRLSTabDlg::kIdPrintErrorPage)) {
        first->setFocus();
    }
    m_page->UpdateData(false);
    kvDialog::OnInitDialog();
    return false;
}

void ZVSettingsDialog::OnOK() {
    kvDialog* page = m_notebook != nullptr ? m_notebook->GetCurPage() : nullptr;
    // The current page has not been left, so its latest edits reach the record only through this
    // transfer. If it fails, nothing is saved and the dialog stays open.
    if (page != nullptr && !page->UpdateData(true)) {
        return;
    }
    if (SaveSettings()) {
        EndDialog(IDOK);
        return;
    }
    AfxMessageBox("Settings could not be saved to disk.", MB_OK);
}
