/*
 * Asks which accounting basis the default statements are made for. The constructor puts three
 * radio buttons in a group box above a row of buttons. DoDataExchange links the radio group to the
 * public m_choice, which starts as kBoth, so the last button is the one offered. The caller reads
 * m_choice after OK.
 */
#include "app/create_default_stmts_dlg.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"

namespace {

// Layout measures, in dialog units: the dialog is 161 by 89.
constexpr int kWidth = 161;
constexpr int kHeight = 89;
constexpr int kMargin = 7;
constexpr int kButtonWidth = 45;
constexpr int kButtonHeight = 14;
constexpr int kGap = 4;

} // namespace

CreateDefaultStmtsDlg::CreateDefaultStmtsDlg(QWidget* parent) : kvDialog(kTemplateId, parent) {
    SetWindowText("Create Default Statements");
    auto* prompt = AddControl(kIdPrompt, new QLabel(platform::toQt("Create default statements for:"), this));
    auto* group = AddControl(kIdGroup, new QGroupBox(this));
    // All three radio buttons have the group box as parent, which is what makes Qt treat them as
    // mutually exclusive. They are created in the order of the Choice values 0, 1 and 2; keep the
    // two in step.
    auto* accrual = AddControl(kIdAccrual, new QRadioButton(platform::toQt("&Accrual accounts"), group));
    auto* cash = AddControl(kIdCash, new QRadioButton(platform::toQt("&Cash accounts"), group));
    auto* both =
        AddControl(kIdBoth, new QRadioButton(platform::toQt("&Both accrual and cash accounts"), group));
    auto* ok = AddButton(IDOK, "&OK");
    ok->setDefault(true);
    auto* cancel = AddButton(IDCANCEL, "Cancel");
    // No help is installed with the program; the button stays, disabled.
    auto* help = AddButton(kIdHelp, "&Help");
    help->setEnabled(false);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.Y(kGap));
    main->addWidget(prompt);
    // Passing the group box as parent installs this layout in it, apart from the dialog's main
    // layout.
    auto* radios = new QVBoxLayout(group);
    radios->setContentsMargins(du.X(kGap), du.Y(kGap), du.X(kGap), du.Y(kGap));
    radios->setSpacing(du.Y(2));
    for (QRadioButton* radio : {accrual, cash, both}) {
        radios->addWidget(radio);
    }
    main->addWidget(group);
    // Spare height goes here, which keeps the buttons at the bottom edge.
    main->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(du.X(kGap));
    for (QPushButton* button : {ok, cancel, help}) {
        button->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        buttons->addWidget(button);
    }
    main->addLayout(buttons);
    // The button row needs 3 * 45 + 2 * 4 + 2 * 7 = 157 units, which fits the width of 161. As a
    // minimum, the size can still grow for longer texts.
    setMinimumSize(du.Size(kWidth, kHeight));
    main->activate();
}

bool CreateDefaultStmtsDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    CenterWindow();
    return true;
}

void CreateDefaultStmtsDlg::DoDataExchange(kvDataExchange& dx) {
    // The exchange is given only the first button of the group and works with the position of the
    // checked one, so Cash gives 1.
    DDX_Radio(dx, kIdAccrual, m_choice);
}
