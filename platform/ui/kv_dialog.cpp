/*
 * Runs dialogs whose controls are registered under integer ids and reached through them.
 * UpdateData calls DoDataExchange in either direction; its DDX functions copy between members and
 * controls, its DDV functions check ranges, and a refused value throws from Fail back to
 * UpdateData, which undoes the members kept so far. One application-wide focus connection finds
 * the dialog that registered the control losing the focus and calls the handler mapped to that id.
 * Controls must be registered before clicks, selection changes or edits are mapped to them. An
 * installed hook can drive DoModal in place of exec.
 */
#include "platform/ui/kv_dialog.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSize>

#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/core/text.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/kv_list_box.h"
#include "platform/ui/qt_text.h"

namespace platform {

namespace {

std::mutex g_hookMutex;
ModalRunHook g_hook;

// The dynamic property that carries a registered control's id, so the focus tracking finds the
// control (and its dialog) from any widget inside it, such as a combo box's line edit.
constexpr const char* kControlIdProperty = "zvControlId";

// Returns a copy so that the hook runs with the mutex released: a hook that opens another dialog
// or installs another hook locks the same mutex again.
ModalRunHook currentHook() {
    std::lock_guard lock(g_hookMutex);
    return g_hook;
}

// Thrown by kvDataExchange::Fail and caught by UpdateData only.
struct DataExchangeFailure {};

// The registered control `widget` is, or is inside; null for none.
QWidget* registeredControl(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w->property(kControlIdProperty).isValid()) {
            return w;
        }
        // Stops at the window's edge, after the window itself was tested, so a widget in a
        // separate window is not credited to a control of the window that owns it.
        if (w->isWindow()) {
            break;
        }
    }
    return nullptr;
}

// The dialog that registered `control`.
kvDialog* owningDialog(QWidget* control) {
    // Starts at the parent and takes the nearest dialog, so a control of a dialog embedded in
    // another belongs to the inner one.
    for (QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* dialog = qobject_cast<kvDialog*>(w)) {
            return dialog;
        }
    }
    return nullptr;
}

// Tells the dialog of the registered control that held the focus where it went: the id of the
// registered control of the same window that has it now, else 0.
void handOverFocus(QWidget* old, QWidget* now) {
    QWidget* lost = registeredControl(old);
    if (lost == nullptr) {
        return;
    }
    QWidget* gained = registeredControl(now);
    // The focus moved between parts of one control, for example inside a combo box; that control
    // has not lost it.
    if (gained == lost) {
        return;
    }
    kvDialog* dialog = owningDialog(lost);
    if (dialog == nullptr || dialog->IsEnding()) {
        return;
    }
    // An embedded dialog may still be running while the dialog around it ends, so the top one is
    // asked as well.
    if (const auto* top = qobject_cast<const kvDialog*>(dialog->window());
        top != nullptr && top->IsEnding()) {
        return;
    }
    const int lostId = lost->property(kControlIdProperty).toInt();
    int newId = 0;
    if (gained != nullptr && gained->window() == lost->window()) {
        newId = gained->property(kControlIdProperty).toInt();
    }
    dialog->HandOverFocus(lostId, newId);
}

// Connects the focus tracking to the application once.
void trackFocus() {
    // The QPointer becomes null when the application object is destroyed, so a later application
    // gets its own connection, even at the same address.
    static QPointer<QApplication> connected;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr || connected == app) {
        return;
    }
    connected = app;
    QObject::connect(app, &QApplication::focusChanged, app,
                     [](QWidget* old, QWidget* now) { handOverFocus(old, now); });
}

// A whole number with optional sign, blanks around it allowed; none when the text is not one or the
// number lies outside minValue..maxValue.
std::optional<long long> parseWhole(const std::string& text, long long minValue, long long maxValue) {
    // The whole trimmed text must be consumed: "12a" stops at the "a" and is refused, as is an
    // empty text. A number too large for long long sets the error code.
    const std::string trimmed = trim(text);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    if (first != last && *first == '+') {
        ++first;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last || value < minValue || value > maxValue) {
        return std::nullopt;
    }
    return value;
}

// Exchanges a whole number of a member that holds minValue..maxValue.
template <class T> void exchangeWhole(kvDataExchange& dx, int id, T& value) {
    if (dx.PrepareCtrl(id) == nullptr) {
        return;
    }
    if (!dx.m_bSaveAndValidate) {
        dx.m_pDlgWnd->SetDlgItemText(id, std::to_string(value));
        return;
    }
    // The limits come from the member's type: for a 16-bit member "40000" parses but exceeds
    // 32767, so it is refused before the cast below could change it.
    const auto parsed = parseWhole(dx.m_pDlgWnd->GetDlgItemText(id), std::numeric_limits<T>::min(),
                                   std::numeric_limits<T>::max());
    if (!parsed) {
        AfxMessageBox("Enter an integer.", MB_OK | MB_ICONINFORMATION);
        dx.Fail();
    }
    // Keep has to see the member before the assignment, while it still holds the value to go back
    // to. Fail throws, so this point is reached with a parsed number.
    dx.Keep(value);
    value = static_cast<T>(*parsed);
}

// Sets the check state of a group of auto-exclusive radio buttons, none checked included, which Qt
// refuses while the buttons are exclusive.
void setRadioChecks(const std::vector<QWidget*>& group, int index) {
    // Exclusivity is lifted for one button at a time and then restored as found. An index of -1
    // matches no button and clears them all. The casts are not tested, so the group must hold
    // radio buttons, as RadioGroup returns.
    for (std::size_t i = 0; i < group.size(); ++i) {
        auto* radio = qobject_cast<QRadioButton*>(group[i]);
        QButtonGroup* buttons = radio->group();
        const bool exclusive = buttons != nullptr && buttons->exclusive();
        if (buttons != nullptr) {
            buttons->setExclusive(false);
        }
        const bool autoExclusive = radio->autoExclusive();
        radio->setAutoExclusive(false);
        radio->setChecked(static_cast<int>(i) == index);
        radio->setAutoExclusive(autoExclusive);
        if (buttons != nullptr) {
            buttons->setExclusive(exclusive);
        }
    }
}

} // namespace

// Returns the hook that was installed, so a caller can put it back afterwards; an empty hook makes
// DoModal use exec again.
ModalRunHook setModalRunHook(ModalRunHook hook) {
    std::lock_guard lock(g_hookMutex);
    ModalRunHook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}

} // namespace platform

// Remembers the id for Fail. The DDV functions do not call this, so a range check must directly
// follow the DDX call of its own control, or Fail would focus another one.
QWidget* kvDataExchange::PrepareCtrl(int id) {
    m_idLastControl = id;
    return m_pDlgWnd->GetDlgItem(id);
}

// Puts the focus on the last prepared control, selects its text for retyping and throws, so
// nothing after a call to it runs. Moving the focus can run a kill-focus handler here, before
// UpdateData has put the members back. An override of DoDataExchange must let the exception pass.
void kvDataExchange::Fail() {
    if (QWidget* control = m_pDlgWnd->GetDlgItem(m_idLastControl); control != nullptr) {
        control->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->selectAll();
        } else if (auto* combo = qobject_cast<QComboBox*>(control);
                   combo != nullptr && combo->lineEdit() != nullptr) {
            combo->lineEdit()->selectAll();
        }
    }
    throw platform::DataExchangeFailure{};
}

// An index outside the entries shows as no selection, and no selection is saved as -1.
void DDX_CBIndex(kvDataExchange& dx, int id, int& index) {
    auto* combo = qobject_cast<QComboBox*>(dx.PrepareCtrl(id));
    if (combo == nullptr) {
        return;
    }
    if (dx.m_bSaveAndValidate) {
        dx.Keep(index);
        index = combo->currentIndex();
    } else {
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

void DDX_Text(kvDataExchange& dx, int id, std::string& value) {
    if (dx.PrepareCtrl(id) == nullptr) {
        return;
    }
    if (dx.m_bSaveAndValidate) {
        dx.Keep(value);
        value = dx.m_pDlgWnd->GetDlgItemText(id);
    } else {
        dx.m_pDlgWnd->SetDlgItemText(id, value);
    }
}

void DDX_Text(kvDataExchange& dx, int id, std::int16_t& value) {
    platform::exchangeWhole(dx, id, value);
}

void DDX_Text(kvDataExchange& dx, int id, int& value) {
    platform::exchangeWhole(dx, id, value);
}

// The value is 0 for unchecked, 1 for checked and 2 for the partial state of a tristate box.
void DDX_Check(kvDataExchange& dx, int id, int& value) {
    if (dx.PrepareCtrl(id) == nullptr) {
        return;
    }
    if (dx.m_bSaveAndValidate) {
        dx.Keep(value);
        value = dx.m_pDlgWnd->IsDlgButtonChecked(id);
    } else {
        dx.m_pDlgWnd->CheckDlgButton(id, value);
    }
}

// The id names the first button of the group and the value is a position counted from it: with 10,
// 11 and 12 registered in turn and 11 checked, the value is 1. With none checked it is -1.
void DDX_Radio(kvDataExchange& dx, int id, int& value) {
    if (dx.PrepareCtrl(id) == nullptr) {
        return;
    }
    const std::vector<QWidget*> group = dx.m_pDlgWnd->RadioGroup(id);
    if (!dx.m_bSaveAndValidate) {
        platform::setRadioChecks(group, value);
        return;
    }
    dx.Keep(value);
    value = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (qobject_cast<QRadioButton*>(group[i])->isChecked()) {
            value = static_cast<int>(i);
            return;
        }
    }
}

// Checks while saving only, so a member outside the range can still be displayed. The DDX call has
// already written the member by then; the throw from Fail makes UpdateData put the old value back.
void DDV_MinMaxInt(kvDataExchange& dx, int value, int minValue, int maxValue) {
    if (!dx.m_bSaveAndValidate || (value >= minValue && value <= maxValue)) {
        return;
    }
    AfxMessageBox(platform::format("Enter an integer between %d and %d.", minValue, maxValue),
                  MB_OK | MB_ICONINFORMATION);
    dx.Fail();
}

// Distances and other decimal numbers.
void DDX_Text(kvDataExchange& dx, int id, double& value) {
    if (dx.PrepareCtrl(id) == nullptr) {
        return;
    }
    if (!dx.m_bSaveAndValidate) {
        dx.m_pDlgWnd->SetDlgItemText(id, platform::format("%.2f", value));
        return;
    }
    const std::string trimmed = platform::trim(dx.m_pDlgWnd->GetDlgItemText(id));
    // The text the member is shown as leaves the member as it is: 0.625 shows as "0.62" and is not
    // cut to 0.62 by an exchange the user typed nothing for.
    if (trimmed == platform::format("%.2f", value)) {
        return;
    }
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    // from_chars takes no leading plus, so it is skipped, except before a minus: "+-5" keeps its
    // plus and is refused. The length test keeps first[1] inside the text; a lone "+" becomes
    // empty and is refused below.
    if (first != last && *first == '+' && (last - first < 2 || first[1] != '-')) {
        ++first;
    }
    double parsed = 0.0;
    // The general format reads both "2.5" and "1e3". "1,5" stops at the comma and "1e999" is out
    // of range, so both are refused.
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which no edit of a dialog means.
    if (error != std::errc() || end != last || first == last || !std::isfinite(parsed)) {
        AfxMessageBox("Enter a number.", MB_OK | MB_ICONINFORMATION);
        dx.Fail();
    }
    dx.Keep(value);
    value = parsed;
}

// Compares the unrounded value, although the message shows two decimals: with a maximum of 10, a
// typed 10.004 is refused.
void DDV_MinMaxDouble(kvDataExchange& dx, double value, double minValue, double maxValue) {
    if (!dx.m_bSaveAndValidate || (value >= minValue && value <= maxValue)) {
        return;
    }
    AfxMessageBox(platform::format("Enter a number between %.2f and %.2f.", minValue, maxValue),
                  MB_OK | MB_ICONINFORMATION);
    dx.Fail();
}

kvDialog::kvDialog(unsigned templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {
    platform::trackFocus();
}

// Handlers reach into the derived dialog, which is gone by now: no focus change may reach them.
kvDialog::~kvDialog() {
    // The child controls are deleted after this body, by the base class destructor, and deleting
    // the focused one moves the focus.
    m_ending = true;
    m_killFocus.clear();
}

// Without a hook, an unattended run would wait in exec for a user who is not there, so it logs the
// dialog and answers Cancel before OnInitDialog runs. A hook takes precedence over that.
int kvDialog::DoModal() {
    const platform::ModalRunHook hook = platform::currentHook();
    if (!hook && KVGetApp()->IsUnattended()) {
        x_log(platform::runningCommand(),
              GetWindowText() + ": the dialog was not shown in an unattended run and answers Cancel.");
        return IDCANCEL;
    }
    // Cancel stands until EndDialog stores another result. Resetting the flags lets the same
    // dialog object run again.
    m_result = IDCANCEL;
    m_running = true;
    m_ending = false;
    OnInitDialog();
    if (hook) {
        // show does not block, so the hook does the user's part on the open dialog. If it returns
        // without ending the dialog, the dialog is cancelled here.
        show();
        hook(*this);
        if (m_running) {
            EndDialog(IDCANCEL);
        }
    } else {
        exec();
    }
    m_running = false;
    return m_result;
}

// The flags are set before done, because done hides the dialog and so moves the focus; with
// m_ending set, that should not reach the kill-focus handlers. done does not call accept or
// reject, so their overrides cannot loop back here.
void kvDialog::EndDialog(int result) {
    m_result = result;
    m_running = false;
    m_ending = true;
    done(result);
}

QWidget* kvDialog::GetDlgItem(int id) const {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

// Swaps in another widget under the same id; it must not be the one already registered, since that
// one is deleted at the end. Handlers connected by MapClicked, MapSelChange or MapEditChange go
// with the old widget and must be mapped after the swap, while a kill-focus handler is held by id
// and stays.
bool kvDialog::ReplaceDlgItem(int id, QWidget* control) {
    QWidget* old = GetDlgItem(id);
    if (old == nullptr || control == nullptr) {
        return false;
    }
    QWidget* parent = old->parentWidget();
    control->setParent(parent);
    QLayoutItem* item = nullptr;
    if (parent != nullptr && parent->layout() != nullptr) {
        // replaceWidget hands back the old layout item, which the caller has to delete. Null means
        // the layout does not hold the old control, so its geometry is copied instead.
        item = parent->layout()->replaceWidget(old, control);
    }
    if (item == nullptr) {
        control->setGeometry(old->geometry());
    }
    delete item;
    QWidget::setTabOrder(old, control);
    // setParent hides a widget. isHidden tells whether the old one was hidden itself; isVisible
    // would also be false whenever the dialog is not yet shown.
    control->setVisible(!old->isHidden());
    // Registering before the delete keeps the map from pointing at a dead widget, and the id keeps
    // its place in m_order, on which RadioGroup relies.
    RegisterControl(id, control);
    delete old;
    return true;
}

// Answers 0 for an unregistered widget, the value kill-focus handlers also get for no control, so
// 0 should not be used as an id.
int kvDialog::GetDlgCtrlID(const QWidget* control) const {
    for (const auto& [id, registered] : m_controls) {
        if (registered == control) {
            return id;
        }
    }
    return 0;
}

// An unknown id gives a null control, which fails each cast, so nothing happens. Setting the text
// this way does not emit textEdited, so handlers from MapEditChange stay quiet.
void kvDialog::SetDlgItemText(int id, const std::string& text) {
    QWidget* control = GetDlgItem(id);
    const QString value = platform::toQt(text);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(value);
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        box->setTitle(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->isEditable()) {
        combo->setEditText(value);
    }
}

std::string kvDialog::GetDlgItemText(int id) const {
    QWidget* control = GetDlgItem(id);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return platform::fromQt(label->text());
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return platform::fromQt(button->text());
    }
    if (auto* box = qobject_cast<QGroupBox*>(control)) {
        return platform::fromQt(box->title());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return platform::fromQt(edit->text());
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return platform::fromQt(combo->currentText());
    }
    return {};
}

void kvDialog::SetWindowText(const std::string& text) {
    setWindowTitle(platform::toQt(text));
}

std::string kvDialog::GetWindowText() const {
    return platform::fromQt(windowTitle());
}

void kvDialog::EnableDlgItem(int id, bool enable) {
    if (QWidget* control = GetDlgItem(id); control != nullptr) {
        control->setEnabled(enable);
    }
}

void kvDialog::ShowDlgItem(int id, bool show) {
    if (QWidget* control = GetDlgItem(id); control != nullptr) {
        control->setVisible(show);
    }
}

// A combo box without an edit field has no line edit and is left alone. Text already longer than
// the limit is cut by setMaxLength.
void kvDialog::LimitText(int id, int maxChars) {
    QWidget* control = GetDlgItem(id);
    QLineEdit* edit = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        edit = combo->lineEdit();
    }
    if (edit != nullptr) {
        edit->setMaxLength(maxChars);
    }
}

// In a tristate box 0 clears, 2 sets the partial state and other values check; elsewhere anything
// but 0 checks.
void kvDialog::CheckDlgButton(int id, int check) {
    if (auto* box = GetDlgItemAs<QCheckBox>(id); box != nullptr && box->isTristate()) {
        box->setCheckState(check == 0 ? Qt::Unchecked : (check == 2 ? Qt::PartiallyChecked : Qt::Checked));
    } else if (auto* radio = GetDlgItemAs<QRadioButton>(id); radio != nullptr && check == 0) {
        // An exclusive radio button cannot be cleared on its own.
        const bool autoExclusive = radio->autoExclusive();
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(autoExclusive);
    } else if (auto* button = GetDlgItemAs<QAbstractButton>(id)) {
        button->setChecked(check != 0);
    }
}

int kvDialog::IsDlgButtonChecked(int id) const {
    if (auto* box = GetDlgItemAs<QCheckBox>(id); box != nullptr && box->isTristate()) {
        return box->checkState() == Qt::PartiallyChecked ? 2 : (box->checkState() == Qt::Checked ? 1 : 0);
    }
    const auto* button = GetDlgItemAs<QAbstractButton>(id);
    return button != nullptr && button->isChecked() ? 1 : 0;
}

bool kvDialog::UpdateData(bool saveAndValidate) {
    kvDataExchange dx{this, saveAndValidate, 0, {}};
    try {
        DoDataExchange(dx);
    } catch (const platform::DataExchangeFailure&) {
        // Undone in reverse, so that the oldest value wins for a member kept twice: 5 saved as 7
        // and then as 9 goes back to 7 and then to 5. The controls keep what the user entered.
        for (auto it = dx.m_restore.rbegin(); it != dx.m_restore.rend(); ++it) {
            (*it)();
        }
        return false;
    }
    return true;
}

void kvDialog::CenterWindow() {
    QRect area;
    if (const QWidget* owner = parentWidget(); owner != nullptr) {
        area = owner->window()->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        area = screen->availableGeometry();
    }
    if (area.isValid()) {
        // For an owner of 1000 by 800 at (100, 100) the centre is (599, 499); a 400 by 300 dialog
        // has its own centre at (199, 149) and moves to (400, 350).
        move(area.center() - rect().center());
    }
}

void kvDialog::TakeFocus(int id) {
    QWidget* control = GetDlgItem(id);
    if (control == nullptr || control->hasFocus()) {
        return;
    }
    // Read before setFocus, after which the window already names the new control.
    QWidget* previous = window()->focusWidget();
    control->setFocus(Qt::OtherFocusReason);
    // Qt moves the focus of a window that is not active without telling anyone: hand over here.
    if (QApplication::focusWidget() != control && previous != nullptr && previous != control) {
        platform::handOverFocus(previous, control);
    }
}

// DoModal calls this before the dialog is shown and ignores the answer. The members are copied to
// the controls here, so both must be ready by then.
bool kvDialog::OnInitDialog() {
    // No help topics are installed with the program.
    EnableDlgItem(IDHELP, false);
    UpdateData(false);
    return true;
}

void kvDialog::OnOK() {
    // On a refused value the dialog stays open, with the focus where Fail put it.
    if (!UpdateData(true)) {
        return;
    }
    EndDialog(IDOK);
}

void kvDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void kvDialog::accept() {
    OnOK();
}

// QDialog calls this for the Escape key and the window's close button, so they take the same path
// as the Cancel button.
void kvDialog::reject() {
    OnCancel();
}

void kvDialog::HandOverFocus(int lostId, int newFocusId) {
    const auto it = m_killFocus.find(lostId);
    // Calling an empty std::function throws, so mapping an empty handler simply switches an id
    // off.
    if (it != m_killFocus.end() && it->second) {
        // A copy: the handler may map handlers anew.
        const std::function<void(int)> handler = it->second;
        handler(newFocusId);
    }
}

void kvDialog::DoDataExchange(kvDataExchange& /*dx*/) {}

QPushButton* kvDialog::AddButton(int id, const char* text) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    // An auto-default button would take over the Enter key while focused; without it Enter stays
    // with the button made default.
    button->setAutoDefault(false);
    return AddControl(id, button);
}

QHBoxLayout* kvDialog::AddOkCancelHelpRow(const kvDialogUnit& du, const char* okText, QSize buttonSize,
                                          int gap) {
    QPushButton* ok = AddButton(IDOK, okText);
    ok->setDefault(true);
    QPushButton* cancel = AddButton(IDCANCEL, "Cancel");
    QPushButton* help = AddButton(IDHELP, "&Help");
    // MapClicked looks the button up by id, so it has to follow AddButton. Help gets no handler
    // here, and OnInitDialog disables it.
    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });
    return right_aligned_button_row(du, {ok, cancel, help}, buttonSize, gap);
}

void kvDialog::RegisterControl(int id, QWidget* control) {
    control->setObjectName(QString::number(id));
    control->setProperty(platform::kControlIdProperty, id);
    // An id registered again keeps its first position, so m_order holds no duplicates.
    if (m_controls.find(id) == m_controls.end()) {
        m_order.push_back(id);
    }
    m_controls[id] = control;
}

// Mapping an id twice connects both handlers. CheckDlgButton does not emit clicked, so filling the
// dialog runs none of them.
void kvDialog::MapClicked(int id, std::function<void()> handler) {
    if (auto* button = GetDlgItemAs<QAbstractButton>(id)) {
        connect(button, &QAbstractButton::clicked, this, [handler = std::move(handler)] { handler(); });
    }
}

void kvDialog::MapSelChange(int id, std::function<void()> handler) {
    if (auto* combo = GetDlgItemAs<QComboBox>(id)) {
        // activated reports a choice by the user, even of the entry already selected, and not a
        // change made by setCurrentIndex.
        connect(combo, &QComboBox::activated, this, [handler = std::move(handler)] { handler(); });
    } else if (auto* list = GetDlgItemAs<kvListBox>(id)) {
        connect(list, &kvListBox::selChange, this, [handler = std::move(handler)] { handler(); });
    }
}

void kvDialog::MapEditChange(int id, std::function<void()> handler) {
    QWidget* control = GetDlgItem(id);
    QLineEdit* edit = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        edit = combo->lineEdit();
    }
    if (edit != nullptr) {
        connect(edit, &QLineEdit::textEdited, this, [handler = std::move(handler)] { handler(); });
    }
}

// Holds one handler per id, the latest replacing the one before, and needs no registered control
// yet.
void kvDialog::MapKillFocus(int id, std::function<void(int newFocusId)> handler) {
    m_killFocus[id] = std::move(handler);
}

// Collects radio buttons in registration order, starting at the id, until another kind of control
// or another parent follows. With radios 10 and 11, label 12 and radio 13, asking for 10 gives 10
// and 11. Neighbouring groups under one parent therefore need another control registered between
// them.
std::vector<QWidget*> kvDialog::RadioGroup(int id) const {
    std::vector<QWidget*> group;
    const QWidget* parent = nullptr;
    bool started = false;
    for (const int each : m_order) {
        started = started || each == id;
        if (!started) {
            continue;
        }
        QWidget* control = GetDlgItem(each);
        if (qobject_cast<QRadioButton*>(control) == nullptr ||
            (!group.empty() && control->parentWidget() != parent)) {
            break;
        }
        parent = control->parentWidget();
        group.push_back(control);
    }
    return group;
}
