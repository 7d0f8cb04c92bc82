#pragma once

#include <string>

#include "platform/core/list_chooser.h"
#include "platform/ui/kv_dialog.h"

class QListWidget;

namespace platform {

// The modal list of the list chooser: the request's entries, the start entry current; OK (or a
// double click, or Enter) picks the current entry, Cancel picks none.
class ListChooserDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int { kIdList = 1380 };

    ListChooserDlg(QWidget* parent, const ListChoiceRequest& request);

    QListWidget* List() const { return m_list; }
    // After OK: the key of the picked entry; empty until then.
    const std::string& Picked() const { return m_picked; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    const ListChoiceRequest& m_request;
    QListWidget* m_list;
    std::string m_picked;
};

// The presenter that shows the list in a ListChooserDlg over the main window (needs a QApplication).
ListChooserAnswerer qtListChooserPresenter();

} // namespace platform
