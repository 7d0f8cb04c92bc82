/*
 * Asks for an accumulator name and hands it over through the dialog's data exchange. The
 * constructor lays out a labelled edit field beside a column of buttons. OnOK cleans and checks
 * the text in the control itself, and the member behind NewName is filled only by DoDataExchange.
 */
#include "app/copy_accum_dlg.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/text.h"
#include "platform/ui/kv_dialog_unit.h"

namespace {

// Layout measures, in dialog units.
constexpr int kMargin = 7;
constexpr int kEditWidth = 140;
constexpr int kEditHeight = 12;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kGap = 4;

} // namespace

CopyAccumDlg::CopyAccumDlg(QWidget* parent, unsigned templateId) : kvDialog(templateId, parent) {
    SetWindowText("Copy Accumulator");
    auto* label = new QLabel(QStringLiteral("&New accumulator name:"), this);
    auto* edit = AddControl(kIdName, new QLineEdit(this));
    // The buddy link makes the label's mnemonic, Alt+N, move the focus to the edit field.
    label->setBuddy(edit);
    QPushButton* ok = AddButton(IDOK, "OK");
    ok->setDefault(true);
    QPushButton* cancel = AddButton(IDCANCEL, "Cancel");
    QPushButton* help = AddButton(IDHELP, "&Help");
    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });

    const kvDialogUnit du(*this);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.X(kMargin));
    auto* field = new QVBoxLayout;
    field->setSpacing(du.Y(kGap));
    field->addWidget(label);
    edit->setFixedSize(du.Size(kEditWidth, kEditHeight));
    field->addWidget(edit);
    // The button column is taller, 3 * 14 + 2 * 4 = 50 units, so the stretch takes up the
    // difference and holds the label and field at the top.
    field->addStretch(1);
    main->addLayout(field);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(du.Y(kGap));
    for (QPushButton* button : {ok, cancel, help}) {
        button->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    main->addLayout(buttons);
    main->activate();
}

bool CopyAccumDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    CenterWindow();
    return true;
}

void CopyAccumDlg::DoDataExchange(kvDataExchange& dx) {
    DDX_Text(dx, kIdName, m_newName);
}

void CopyAccumDlg::OnOK() {
    std::string name = GetDlgItemText(kIdName);
    strip_char(name, 2, ' ');
    // Stripping comes before this test, so a name of blanks alone is refused too. The early return
    // skips the base OnOK and leaves the text open for correction.
    if (name.empty()) {
        AfxMessageBox("Enter an accumulator name.", MB_OK | MB_ICONEXCLAMATION);
        GetDlgItem(kIdName)->setFocus();
        return;
    }
    // The stripped text must go back into the control, since the exchange reads the name from
    // there: without this, " Cash " would reach m_newName with its blanks.
    SetDlgItemText(kIdName, name);
    kvDialog::OnOK();
}
