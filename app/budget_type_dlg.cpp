/*
 * Lets the user pick one of the budget types the company defines. The constructor only builds the
 * controls and their layout. OnInitDialog fills the list each time the dialog is initialised, and
 * OnOK keeps the text of the current row in m_choice, where the caller reads it. Cancel never
 * touches m_choice.
 */
#include "app/budget_type_dlg.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>

#include "gl/gl_field_descriptions.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"

namespace {

// Layout measures, in dialog units.
constexpr int kMargin = 7;
constexpr int kListWidth = 120;
constexpr int kListHeight = 80;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

// The account-key sections of budget types 1 to 10.
constexpr short kFirstBudgetSection = 117;
// The last section is included, so the loop makes 126 - 117 + 1 = 10 passes.
constexpr short kLastBudgetSection = 126;

} // namespace

BudgetTypeDlg::BudgetTypeDlg(QWidget* parent) : kvDialog(kTemplateId, parent) {
    SetWindowText("Select Budget Type");
    m_list = AddControl(kIdList, new QListWidget(this));
    m_ok = AddButton(IDOK, "OK");
    m_ok->setDefault(true);
    auto* cancel = AddButton(IDCANCEL, "Cancel");
    // No help is installed with the program; the button stays, disabled.
    auto* help = AddButton(kIdHelp, "&Help");
    help->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // A double click does the work of OK, so it has to respect the same disabled state as the
    // button.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_ok->isEnabled()) {
            OnOK();
        }
    });

    const kvDialogUnit du(*this);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.X(kMargin));
    m_list->setFixedSize(du.Size(kListWidth, kListHeight));
    main->addWidget(m_list);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(du.Y(kButtonGap));
    for (QPushButton* button : {m_ok, cancel, help}) {
        button->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    main->addLayout(buttons);
    main->activate();
}

bool BudgetTypeDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    // Emptying the list first keeps a second initialisation from doubling the rows.
    m_list->clear();
    for (short section = kFirstBudgetSection; section <= kLastBudgetSection; ++section) {
        // Undefined types leave no gap, so a row number is not a type number: with only 117 and
        // 119 defined, 119 is in row 1. That is why the choice is kept as text.
        const auto description = defined_budget_section_description(section);
        if (description.has_value()) {
            m_list->addItem(platform::toQt(*description));
        }
    }
    // With no budget type defined there is nothing to choose: only Cancel closes the dialog.
    m_ok->setEnabled(m_list->count() > 0);
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
    }
    CenterWindow();
    m_list->setFocus();
    return false;
}

void BudgetTypeDlg::OnOK() {
    const QListWidgetItem* item = m_list->currentItem();
    // Without a current row the base OnOK is not reached and m_choice stays as it was.
    if (item == nullptr) {
        return;
    }
    m_choice = platform::fromQt(item->text());
    kvDialog::OnOK();
}
