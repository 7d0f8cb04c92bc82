#include "platform/ui/kv_combo_box.h"

#include <QLineEdit>
#include <QListWidget>

#include "platform/core/text.h"
#include "platform/ui/qt_text.h"

namespace {

// The first of `count` entries from `start` on whose text (`textAt`) equals `text` ignoring case.
template <class TextAt> int findExact(int count, int start, const std::string& text, TextAt textAt) {
    for (int i = start < 0 ? 0 : start; i < count; ++i) {
        if (platform::equalsNoCase(platform::fromQt(textAt(i)), text)) {
            return i;
        }
    }
    return CB_ERR;
}

} // namespace

kvComboBox::kvComboBox(Style style, bool sorted, QWidget* parent) : QComboBox(parent), m_sorted(sorted) {
    if (style == Style::DropDown) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
    }
}

int kvComboBox::AddString(const std::string& text) {
    if (!m_sorted) {
        return InsertString(-1, text);
    }
    // After the last entry that does not order after the new one, so equal entries keep their order.
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (platform::compareNoCase(GetLBText(middle), text) <= 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return InsertString(low, text);
}

int kvComboBox::InsertString(int index, const std::string& text) {
    const int at = index < 0 || index > count() ? count() : index;
    // QComboBox selects the first entry put into an empty box; adding selects nothing here, and the
    // edit field keeps what the user typed.
    const bool noneSelected = currentIndex() < 0;
    const QString typed = currentText();
    insertItem(at, platform::toQt(text));
    if (noneSelected && currentIndex() >= 0) {
        setCurrentIndex(-1);
        if (isEditable()) {
            setEditText(typed);
        }
    }
    return at;
}

int kvComboBox::DeleteString(int index) {
    if (index < 0 || index >= count()) {
        return CB_ERR;
    }
    removeItem(index);
    return count();
}

void kvComboBox::ResetContent() {
    clear();
    if (isEditable()) {
        setEditText(QString());
    }
}

std::string kvComboBox::GetLBText(int index) const {
    return platform::fromQt(itemText(index));
}

int kvComboBox::SetCurSel(int index) {
    const bool inRange = index >= 0 && index < count();
    setCurrentIndex(inRange ? index : -1);
    return inRange ? index : CB_ERR;
}

int kvComboBox::FindStringExact(int start, const std::string& text) const {
    return findExact(count(), start, text, [this](int i) { return itemText(i); });
}

std::string kvComboBox::GetWindowText() const {
    return platform::fromQt(currentText());
}

void kvComboBox::SetWindowText(const std::string& text) {
    if (isEditable()) {
        setEditText(platform::toQt(text));
    }
}

namespace platform {

int findStringExact(const QListWidget& list, int start, const std::string& text) {
    return findExact(list.count(), start, text, [&list](int i) { return list.item(i)->text(); });
}

} // namespace platform
