/*
 * Tells the user's selection changes apart from those made in code. The mouse and key handlers run
 * the base handler through AsUser, which counts the nesting in m_userDepth; a selection signal
 * arriving meanwhile only sets a flag, and selChange goes out when the outermost handler is done.
 */
#include "platform/ui/kv_list_box.h"

#include "platform/ui/kv_combo_box.h"
#include "platform/ui/qt_text.h"

kvListBox::kvListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_userDepth > 0) {
            m_changedByUser = true;
        }
    });
}

int kvListBox::AddString(const std::string& text) {
    addItem(platform::toQt(text));
    return count() - 1;
}

void kvListBox::ResetContent() {
    clear();
}

std::string kvListBox::GetText(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry == nullptr ? std::string() : platform::fromQt(entry->text());
}

int kvListBox::GetCurSel() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    // Reads the selection and not the current row, because a row can be current without being
    // selected.
    return selected.isEmpty() ? LB_ERR : row(selected.front());
}

int kvListBox::SetCurSel(int index) {
    if (index < 0 || index >= count()) {
        clearSelection();
        // The current row is reset as well, so no row stays current after the selection is
        // cleared.
        setCurrentRow(-1);
        return LB_ERR;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

int kvListBox::FindStringExact(int start, const std::string& text) const {
    return platform::findStringExact(*this, start, text);
}

template <class Handler> void kvListBox::AsUser(Handler handler) {
    // One base handler may call another of these overrides, so only the outermost call resets the
    // flag and notifies; a nested call must not lose a change already noted.
    if (m_userDepth == 0) {
        m_changedByUser = false;
    }
    ++m_userDepth;
    handler();
    --m_userDepth;
    if (m_userDepth == 0 && m_changedByUser) {
        // The flag is cleared and the depth is back at 0 before the signal, so a slot that calls
        // SetCurSel does not count as the user and triggers no second selChange.
        m_changedByUser = false;
        emit selChange();
    }
}

void kvListBox::mousePressEvent(QMouseEvent* event) {
    AsUser([&] { QListWidget::mousePressEvent(event); });
}

void kvListBox::mouseMoveEvent(QMouseEvent* event) {
    AsUser([&] { QListWidget::mouseMoveEvent(event); });
}

void kvListBox::mouseReleaseEvent(QMouseEvent* event) {
    AsUser([&] { QListWidget::mouseReleaseEvent(event); });
}

void kvListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    AsUser([&] { QListWidget::mouseDoubleClickEvent(event); });
}

void kvListBox::keyPressEvent(QKeyEvent* event) {
    AsUser([&] { QListWidget::keyPressEvent(event); });
}
