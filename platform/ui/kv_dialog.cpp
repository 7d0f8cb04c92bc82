#include "platform/ui/kv_dialog.h"

#include <mutex>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>

#include "platform/core/app_context.h"
#include "platform/core/command_log.h"
#include "platform/ui/qt_text.h"

namespace platform {

namespace {

std::mutex g_hookMutex;
ModalRunHook g_hook;

ModalRunHook currentHook() {
    std::lock_guard lock(g_hookMutex);
    return g_hook;
}

} // namespace

ModalRunHook setModalRunHook(ModalRunHook hook) {
    std::lock_guard lock(g_hookMutex);
    ModalRunHook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}

} // namespace platform

void DDX_CBIndex(kvDataExchange& dx, int id, int& index) {
    auto* combo = dx.m_pDlgWnd->GetDlgItemAs<QComboBox>(id);
    if (combo == nullptr) {
        return;
    }
    if (dx.m_bSaveAndValidate) {
        index = combo->currentIndex();
    } else {
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

kvDialog::kvDialog(unsigned templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {}

int kvDialog::DoModal() {
    const platform::ModalRunHook hook = platform::currentHook();
    if (!hook && KVGetApp()->IsUnattended()) {
        x_log(platform::runningCommand(),
              GetWindowText() + ": the dialog was not shown in an unattended run and answers Cancel.");
        return IDCANCEL;
    }
    m_result = IDCANCEL;
    m_running = true;
    OnInitDialog();
    if (hook) {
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

void kvDialog::EndDialog(int result) {
    m_result = result;
    m_running = false;
    done(result);
}

QWidget* kvDialog::GetDlgItem(int id) const {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

bool kvDialog::ReplaceDlgItem(int id, QWidget* control) {
    QWidget* old = GetDlgItem(id);
    if (old == nullptr || control == nullptr) {
        return false;
    }
    QWidget* parent = old->parentWidget();
    control->setParent(parent);
    QLayoutItem* item = nullptr;
    if (parent != nullptr && parent->layout() != nullptr) {
        item = parent->layout()->replaceWidget(old, control);
    }
    if (item == nullptr) {
        control->setGeometry(old->geometry());
    }
    delete item;
    QWidget::setTabOrder(old, control);
    control->setVisible(!old->isHidden());
    RegisterControl(id, control);
    delete old;
    return true;
}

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
    return {};
}

void kvDialog::SetWindowText(const std::string& text) {
    setWindowTitle(platform::toQt(text));
}

std::string kvDialog::GetWindowText() const {
    return platform::fromQt(windowTitle());
}

void kvDialog::UpdateData(bool saveAndValidate) {
    kvDataExchange dx{this, saveAndValidate};
    DoDataExchange(dx);
}

void kvDialog::CenterWindow() {
    QRect area;
    if (const QWidget* owner = parentWidget(); owner != nullptr) {
        area = owner->window()->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        area = screen->availableGeometry();
    }
    if (area.isValid()) {
        move(area.center() - rect().center());
    }
}

bool kvDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void kvDialog::OnOK() {
    UpdateData(true);
    EndDialog(IDOK);
}

void kvDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void kvDialog::accept() {
    OnOK();
}

void kvDialog::reject() {
    OnCancel();
}

void kvDialog::DoDataExchange(kvDataExchange& /*dx*/) {}

void kvDialog::RegisterControl(int id, QWidget* control) {
    control->setObjectName(QString::number(id));
    m_controls[id] = control;
}
