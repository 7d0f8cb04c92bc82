#pragma once

#include <string>

#include <QComboBox>

class QListWidget;

// The answer of a list or combo box call that found nothing or was refused.
inline constexpr int CB_ERR = -1;
inline constexpr int LB_ERR = -1;

// A combo box of the framework: a drop-down list, or a drop-down with an edit field in which the
// user types text that need not be in the list (typing neither completes from the list nor adds to
// it). A sorted one keeps its entries in order ignoring case as they are added, which QComboBox
// does not do. Entries and texts are 8-bit text.
class kvComboBox : public QComboBox {
    Q_OBJECT
public:
    enum class Style { DropDownList, DropDown };

    kvComboBox(Style style, bool sorted, QWidget* parent);

    bool IsSorted() const { return m_sorted; }

    // Adds an entry: a sorted box puts it after the entries that do not order after it ignoring
    // case, an unsorted one at the end. Answers its index. Adding changes neither the selection (a
    // box with none keeps none) nor the edit field.
    int AddString(const std::string& text);
    // Puts an entry at `index` (-1 or beyond the end: at the end), sorted or not; answers its index.
    int InsertString(int index, const std::string& text);
    // Removes an entry; answers how many are left, CB_ERR for an index beyond the entries.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return count(); }
    std::string GetLBText(int index) const;

    // The selected entry, CB_ERR for none; SetCurSel(-1) clears the selection (and the edit field)
    // and answers CB_ERR, as does an index beyond the entries, which also clears it.
    int GetCurSel() const { return currentIndex(); }
    int SetCurSel(int index);

    // The first entry from `start` on (a negative start: from the first) whose whole text equals
    // `text` ignoring case; CB_ERR when there is none. The search does not wrap round to the top.
    int FindStringExact(int start, const std::string& text) const;

    // The text of the edit field (of the selected entry for a drop-down list).
    std::string GetWindowText() const;
    // Sets the edit field's text; a drop-down list has none and keeps its selection.
    void SetWindowText(const std::string& text);

private:
    bool m_sorted;
};

namespace platform {

// FindStringExact of a list box: the first item from `start` on (negative: from the first) whose
// whole text equals `text` ignoring case; LB_ERR when there is none.
int findStringExact(const QListWidget& list, int start, const std::string& text);

} // namespace platform
