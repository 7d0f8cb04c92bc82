/*
 * Asks for the name of a statement group's copy. The constructor builds one labelled field above a
 * row of buttons, and DoDataExchange ties the field to m_name, which GetName returns. The class
 * adds no check of its own to OK, so the caller has to deal with an empty name or one with blanks
 * around it.
 */
#include "app/copy_stmt_grp_dlg.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/kv_dialog_unit.h"

namespace {

// Layout measures, in dialog units.
constexpr int kWidthUnits = 186;
constexpr int kMargin = 7;
constexpr int kLabelWidth = 50;
constexpr int kRowHeight = 12;
constexpr int kGapAboveButtons = 10;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

} // namespace

CopyStmtGrpDlg::CopyStmtGrpDlg(QWidget* parent, unsigned templateId) : kvDialog(templateId, parent) {
    SetWindowText("Copy Statement Group");
    auto* label = new QLabel(QStringLiteral("Copy &to:"), this);
    auto* name = AddControl(kIdName, new QLineEdit(this));
    label->setBuddy(name);
    auto* ok = AddButton(IDOK, "OK");
    ok->setDefault(true);
    auto* cancel = AddButton(IDCANCEL, "Cancel");
    auto* help = AddButton(IDHELP, "&Help");
    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });

    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    // With no spacing here, the gap above the buttons is exactly the one added below. The name row
    // sets no spacing either and inherits this 0.
    main->setSpacing(0);
    auto* row = new QHBoxLayout;
    label->setFixedWidth(du.X(kLabelWidth));
    name->setFixedHeight(du.Y(kRowHeight));
    row->addWidget(label);
    // The stretch factor gives the field the width the label leaves: 186 - 2 * 7 - 50 = 122 units.
    row->addWidget(name, 1);
    main->addLayout(row);
    main->addSpacing(du.Y(kGapAboveButtons));
    main->addLayout(
        right_aligned_button_row(du, {ok, cancel, help}, QSize(kButtonWidth, kButtonHeight), kButtonGap));
    // The width is fixed by design but the height comes from the contents, so this must follow the
    // adding of all rows.
    resize(du.X(kWidthUnits), sizeHint().height());
    main->activate();
}

bool CopyStmtGrpDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    CenterWindow();
    return true;
}

void CopyStmtGrpDlg::DoDataExchange(kvDataExchange& dx) {
    DDX_Text(dx, kIdName, m_name);
}
