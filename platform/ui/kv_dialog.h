#pragma once

#include <functional>
#include <map>
#include <string>

#include <QDialog>

#include "platform/core/message_box.h"

class kvDialog;

// One exchange between a dialog's members and its controls: true controls to members, false
// members to controls.
struct kvDataExchange {
    kvDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;
};

// The selected entry of drop-down list `id` and `index` (-1 for none; an index beyond the entries
// selects none).
void DDX_CBIndex(kvDataExchange& dx, int id, int& index);

// A modal dialog of the framework, over QDialog. A derived dialog makes its controls in its
// constructor, registering each under its control id (also the control's objectName); DoModal then
// calls OnInitDialog and runs the dialog until a handler ends it with EndDialog, as OnOK and OnCancel
// do. Enter, Escape and closing the window reach OnOK and OnCancel like the buttons.
//
// Who runs it, in this order: the modal-run hook that tests install (the dialog is shown, the hook
// drives its handlers and ends it; one it leaves running is cancelled); in an unattended run nobody:
// the dialog is not shown, the running command's log says so and the answer is IDCANCEL; otherwise
// the user, in a modal event loop.
class kvDialog : public QDialog {
    Q_OBJECT
public:
    kvDialog(unsigned templateId, QWidget* parent);

    unsigned GetTemplateId() const { return m_templateId; }

    // Runs the dialog; IDOK, IDCANCEL or whatever EndDialog was given.
    int DoModal();
    // Ends a running dialog with that answer.
    void EndDialog(int result);
    // Whether DoModal is running the dialog.
    bool IsRunning() const { return m_running; }

    // The control registered under `id`; null when there is none.
    QWidget* GetDlgItem(int id) const;
    template <class T> T* GetDlgItemAs(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }
    // Puts `control` in the place of the control registered under `id` (its slot in the layout, or
    // its geometry, and its place in the tab order), registers it under the id instead and deletes
    // the old one: a custom control's placeholder gives way to the window that implements it. False
    // when no control has the id.
    bool ReplaceDlgItem(int id, QWidget* control);
    // The text of a label, button, group box or edit control.
    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;

    // Members to controls (false) or controls to members (true), through DoDataExchange.
    void UpdateData(bool saveAndValidate = true);
    // Centres the dialog over its parent, or over the screen without one.
    void CenterWindow();

    // Whether the user changed something since the flag was last cleared.
    bool GetModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }

    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    void accept() override;
    void reject() override;

protected:
    virtual void DoDataExchange(kvDataExchange& dx);
    // Registers `control` under `id` and gives it the id as its objectName; answers the control.
    template <class T> T* AddControl(int id, T* control) {
        RegisterControl(id, control);
        return control;
    }
    void RegisterControl(int id, QWidget* control);

private:
    unsigned m_templateId;
    std::map<int, QWidget*> m_controls;
    int m_result = IDCANCEL;
    bool m_running = false;
    bool m_modified = false;
};

namespace platform {

// Runs a dialog in place of its modal event loop: drives its handlers and ends it (OnOK, OnCancel,
// EndDialog).
using ModalRunHook = std::function<void(kvDialog&)>;

// Installs the hook that runs every modal dialog (tests); returns the one it replaces. An empty hook
// removes it.
ModalRunHook setModalRunHook(ModalRunHook hook);

} // namespace platform
