#pragma once

#include <string>

#include <QListWidget>

// A single-selection list box of the framework, with 8-bit entries. It tells of a selection the
// user makes (click, drag, arrow keys, typing a letter) through selChange, once the event that made
// it is over; a selection made in code sends nothing, as QListWidget's own signals would.
class kvListBox : public QListWidget {
    Q_OBJECT
public:
    explicit kvListBox(QWidget* parent);

    // Adds an entry at the end; answers its index. Adding selects nothing.
    int AddString(const std::string& text);
    void ResetContent();
    int GetCount() const { return count(); }
    // The text of an entry; empty beyond the entries.
    std::string GetText(int index) const;
    // The selected entry, LB_ERR (-1) for none; SetCurSel(-1), or an index beyond the entries, clears
    // the selection and answers LB_ERR.
    int GetCurSel() const;
    int SetCurSel(int index);
    // As platform::findStringExact.
    int FindStringExact(int start, const std::string& text) const;

signals:
    // The user changed the selection.
    void selChange();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs the base handler of a user's event; notifies when the selection changed during it.
    template <class Handler> void AsUser(Handler handler);

    int m_userDepth = 0;
    bool m_changedByUser = false;
};
