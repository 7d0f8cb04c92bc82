#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QDialog>

#include "platform/core/message_box.h"

class QHBoxLayout;
class QPushButton;
class QSize;
class QWidget;
class kvDialog;
class kvDialogUnit;

// The Help button of the framework's dialogs (no help topics are installed: it is shown disabled).
inline constexpr int IDHELP = 9;

// One exchange between a dialog's members and its controls: true controls to members, false
// members to controls. Each exchange function first names its control (PrepareCtrl) and, taking a
// value into a member, keeps the member's old value (Keep); a check that fails calls Fail, which
// puts the focus back in the control named last and ends the exchange: UpdateData answers false and
// puts back every member the exchange had changed, so a refused exchange changes no member.
struct kvDataExchange {
    kvDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;
    int m_idLastControl = 0;
    std::vector<std::function<void()>> m_restore;

    // Remembers `member`'s value, to be put back when the exchange fails.
    template <class T> void Keep(T& member) {
        m_restore.push_back([&member, old = member] { member = old; });
    }

    // The control `id` of the dialog (null when there is none), remembered as the one a failure
    // sends the focus back to.
    QWidget* PrepareCtrl(int id);
    // Ends a failed exchange; the caller has told the user why. Only inside DoDataExchange.
    [[noreturn]] void Fail();
};

// The selected entry of drop-down list `id` and `index` (-1 for none; an index beyond the entries
// selects none).
void DDX_CBIndex(kvDataExchange& dx, int id, int& index);
// The text of an edit, an editable combo box, a label or a button.
void DDX_Text(kvDataExchange& dx, int id, std::string& value);
// A whole number in an edit: blanks may surround it, nothing else. Text that is not one, or a number
// the member cannot hold (a 16-bit member takes -32768 to 32767), is refused with "Enter an integer."
void DDX_Text(kvDataExchange& dx, int id, std::int16_t& value);
void DDX_Text(kvDataExchange& dx, int id, int& value);
// A check box: 0 clear, 1 checked (2 for the third state of a three-state box).
void DDX_Check(kvDataExchange& dx, int id, int& value);
// A group of radio buttons that starts at button `id`: the buttons registered after it, in order,
// while they are radio buttons with the same parent (Qt's own exclusive group). The index of the
// checked one, -1 when none is checked; -1 (or an index beyond the group) clears them all.
void DDX_Radio(kvDataExchange& dx, int id, int& value);
// Refuses a value outside minValue..maxValue when controls go to members, with "Enter an integer
// between %d and %d."; follows the DDX_Text of that value.
void DDV_MinMaxInt(kvDataExchange& dx, int value, int minValue, int maxValue);

// Distances and other decimal numbers.
// A decimal number in an edit, shown with two decimals ("2.50"). Blanks may surround it, an
// exponent is allowed, nothing else; text that is not a finite number is refused with "Enter a
// number." A text that still reads as the member is shown leaves the member as it is, with all its
// decimals.
void DDX_Text(kvDataExchange& dx, int id, double& value);
// Refuses a value outside minValue..maxValue when controls go to members, with "Enter a number
// between %.2f and %.2f."; follows the DDX_Text of that value.
void DDV_MinMaxDouble(kvDataExchange& dx, double value, double minValue, double maxValue);

// A modal dialog of the framework, over QDialog. A derived dialog makes its controls in its
// constructor, registering each under its control id (also the control's objectName); DoModal then
// calls OnInitDialog and runs the dialog until a handler ends it with EndDialog, as OnOK and OnCancel
// do. Enter, Escape and closing the window reach OnOK and OnCancel like the buttons.
//
// Who runs it, in this order: the modal-run hook that tests install (the dialog is shown, the hook
// drives its handlers and ends it; one it leaves running is cancelled); in an unattended run nobody:
// the dialog is not shown, the running command's log says so and the answer is IDCANCEL; otherwise
// the user, in a modal event loop.
//
// Handlers of controls are mapped by id (MapClicked, MapSelChange, MapEditChange, MapKillFocus) and
// run on the user's actions only: setting a value in code notifies nobody.
class kvDialog : public QDialog {
    Q_OBJECT
public:
    kvDialog(unsigned templateId, QWidget* parent);
    ~kvDialog() override;

    unsigned GetTemplateId() const { return m_templateId; }

    // Runs the dialog; IDOK, IDCANCEL or whatever EndDialog was given.
    int DoModal();
    // Ends a running dialog with that answer.
    void EndDialog(int result);
    // Whether DoModal is running the dialog.
    bool IsRunning() const { return m_running; }
    // Whether EndDialog has ended it (until the next DoModal); focus handlers no longer run.
    bool IsEnding() const { return m_ending; }

    // The control registered under `id`; null when there is none.
    QWidget* GetDlgItem(int id) const;
    template <class T> T* GetDlgItemAs(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }
    // Puts `control` in the place of the control registered under `id` (its slot in the layout, or
    // its geometry, and its place in the tab order), registers it under the id instead and deletes
    // the old one: a custom control's placeholder gives way to the window that implements it. False
    // when no control has the id.
    bool ReplaceDlgItem(int id, QWidget* control);
    // The id a control was registered under, 0 for none.
    int GetDlgCtrlID(const QWidget* control) const;
    // The text of a label, button, group box, edit control or the edit field of a combo box.
    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    // Enabling and showing controls; an unknown id is passed over.
    void EnableDlgItem(int id, bool enable = true);
    void ShowDlgItem(int id, bool show = true);
    // The most characters the edit (or the edit field of a combo box) `id` takes.
    void LimitText(int id, int maxChars);
    // Check state of a button: 0 clear, 1 checked, 2 the third state.
    void CheckDlgButton(int id, int check);
    int IsDlgButtonChecked(int id) const;

    // Members to controls (false) or controls to members (true), through DoDataExchange; false when
    // a check refused a value (the user was told and the focus is in the control at fault).
    bool UpdateData(bool saveAndValidate = true);
    // Centres the dialog over its parent, or over the screen without one.
    void CenterWindow();

    // Whether the user changed something since the flag was last cleared.
    bool GetModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }

    // Gives control `id` the keyboard focus now, so that the control that had it hands over (its
    // kill-focus handler runs with `id`) before the caller goes on. A button's click handler calls
    // it first: a mnemonic clicks the button without moving the focus.
    void TakeFocus(int id);

    virtual bool OnInitDialog();
    // Exchanges controls into members and ends with IDOK; stays open when the exchange fails.
    virtual void OnOK();
    virtual void OnCancel();

    void accept() override;
    void reject() override;

    // The handler of the control that lost the focus, given the id of the control that received it
    // (0 when the focus went to no registered control); called by the focus tracking.
    void HandOverFocus(int lostId, int newFocusId);

protected:
    virtual void DoDataExchange(kvDataExchange& dx);
    // Registers `control` under `id` and gives it the id as its objectName; answers the control.
    template <class T> T* AddControl(int id, T* control) {
        RegisterControl(id, control);
        return control;
    }
    void RegisterControl(int id, QWidget* control);
    // A push button of the dialog under `id`. It is not made the default when it takes the focus:
    // Enter goes to the dialog's default button, as the framework's dialogs had it.
    QPushButton* AddButton(int id, const char* text);
    // The right-aligned row of the default button `okText` (IDOK), "Cancel" (IDCANCEL) and "&Help"
    // (IDHELP), each `buttonSize` dialog units and `gap` units apart; OK and Cancel reach OnOK and
    // OnCancel. Answers the row for the caller's layout.
    QHBoxLayout* AddOkCancelHelpRow(const kvDialogUnit& du, const char* okText, QSize buttonSize, int gap);

    // A button clicked by the user (mouse, Space, mnemonic).
    void MapClicked(int id, std::function<void()> handler);
    // An entry chosen by the user in a combo box, or a selection the user made in a kvListBox.
    void MapSelChange(int id, std::function<void()> handler);
    // Text edited by the user in an edit or the edit field of a combo box.
    void MapEditChange(int id, std::function<void()> handler);
    // The control lost the keyboard focus; the handler gets the id of the control that has it.
    void MapKillFocus(int id, std::function<void(int newFocusId)> handler);

private:
    friend struct kvDataExchange;
    friend void DDX_Radio(kvDataExchange& dx, int id, int& value);

    // The registered controls of the radio group that starts at `id`.
    std::vector<QWidget*> RadioGroup(int id) const;

    unsigned m_templateId;
    std::map<int, QWidget*> m_controls;
    std::vector<int> m_order;
    std::map<int, std::function<void(int)>> m_killFocus;
    int m_result = IDCANCEL;
    bool m_running = false;
    bool m_ending = false;
    bool m_modified = false;
};

namespace platform {

// Runs a dialog in place of its modal event loop: drives its handlers and ends it (OnOK, OnCancel,
// EndDialog). A dialog opened from a handler while the hook runs another goes through the hook too.
using ModalRunHook = std::function<void(kvDialog&)>;

// Installs the hook that runs every modal dialog (tests); returns the one it replaces. An empty hook
// removes it.
ModalRunHook setModalRunHook(ModalRunHook hook);

} // namespace platform
