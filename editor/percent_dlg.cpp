/*
 * Asks for a percentage and returns it as a fraction through the caller's pointer. DoDataExchange
 * moves the edit's text into m_percent and checks its range, and OnOK writes the result only after
 * that has succeeded. The pointer must therefore stay valid until the dialog has closed.
 */
#include "editor/percent_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/kv_dialog_unit.h"

namespace {

constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kEditWidth = 40;

} // namespace

PercentDlg::PercentDlg(QWidget* parent, double* result, bool add)
    : kvDialog(kTemplate, parent), m_result(result), m_add(add) {
    SetWindowText("Total Percentage");
    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.Y(kGap));
    main->addWidget(AddControl(kIdQuestion, new QLabel(this)));
    auto* row = new QHBoxLayout;
    row->setSpacing(du.X(kGap));
    auto* edit = AddControl(kIdPercent, new QLineEdit(this));
    edit->setFixedWidth(du.X(kEditWidth));
    row->addWidget(edit);
    row->addWidget(new QLabel(QString::fromLatin1("%"), this));
    row->addStretch(1);
    main->addLayout(row);
    QPushButton* ok = AddButton(IDOK, "&OK");
    ok->setDefault(true);
    QPushButton* cancel = AddButton(IDCANCEL, "Cancel");
    main->addLayout(right_aligned_button_row(du, {ok, cancel}, QSize(50, 14), kGap));
    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });
}

PercentDlg::~PercentDlg() = default;

void PercentDlg::DoDataExchange(kvDataExchange& dx) {
    DDX_Text(dx, kIdPercent, m_percent);
    // The range check follows the transfer because it tests the value just read; an entry of 100
    // is already above the limit.
    DDV_MinMaxDouble(dx, m_percent, 0.0, kMaxPercent);
}

bool PercentDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    SetDlgItemText(kIdQuestion, m_add ? "What percentage should be added to the total?"
                                      : "What percentage should be subtracted from the total?");
    // Shows m_percent in the edit, so a caller can preset the member before running the dialog.
    UpdateData(false);
    CenterWindow();
    SetModified(false);
    return true;
}

void PercentDlg::OnOK() {
    // On a failed transfer or range check the dialog stays open and the result is not written.
    if (!UpdateData(true)) {
        return;
    }
    // An entry of 12.5 is handed back as 0.125. With a null pointer the value remains in m_percent
    // only.
    if (m_result != nullptr) {
        *m_result = m_percent / 100.0;
    }
    EndDialog(IDOK);
}
