/*
 * Lets the user pick one entry from a modal list and hands back its key. The presenter builds a
 * ListChooserDlg for each request and runs it; OnInitDialog fills the list, and OnOK stores the
 * key that the presenter then copies out. List rows and request entries share the same index.
 */
#include "platform/ui/list_chooser_qt.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/app_context.h"
#include "platform/core/message_box.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/qt_text.h"

namespace platform {

// The dialog keeps a reference to the request, which must therefore outlive it.
ListChooserDlg::ListChooserDlg(QWidget* parent, const ListChoiceRequest& request)
    : kvDialog(0, parent), m_request(request) {
    SetWindowText(request.title);
    auto* layout = new QVBoxLayout(this);
    m_list = AddControl(kIdList, new QListWidget(this));
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = AddButton(IDOK, "OK");
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(AddButton(IDCANCEL, "Cancel"));
    layout->addLayout(buttons);
    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    resize(420, 360);
}

bool ListChooserDlg::OnInitDialog() {
    for (const ListChoiceEntry& entry : m_request.entries) {
        m_list->addItem(toQt(entry.text));
    }
    const int start = listStartIndex(m_request);
    // A negative start index means no start entry, and no row is selected here.
    if (start >= 0) {
        m_list->setCurrentRow(start);
    }
    m_list->setFocus();
    return false;
}

void ListChooserDlg::OnOK() {
    const int row = m_list->currentRow();
    // With no current row, as in an empty list, OK does nothing and the dialog stays open.
    if (row < 0 || row >= static_cast<int>(m_request.entries.size())) {
        return;
    }
    // The key is stored before the base call, which ends the dialog.
    m_picked = m_request.entries[static_cast<std::size_t>(row)].key;
    kvDialog::OnOK();
}

ListChooserAnswerer qtListChooserPresenter() {
    return [](const ListChoiceRequest& request, std::string& picked) {
        ListChooserDlg dialog(KVGetApp()->MainWindow(), request);
        // On any answer but OK, `picked` keeps the value the caller gave it.
        if (dialog.DoModal() != IDOK) {
            return false;
        }
        picked = dialog.Picked();
        return true;
    };
}

} // namespace platform
