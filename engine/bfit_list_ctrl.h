#pragma once

#include <string>
#include <vector>

#include <QTreeWidget>

#include "engine/best_fit_search.h"

// The two-column list of the choosers (name and description) with type-ahead: typed characters
// select the row whose name fits them best (BestFitSearch), and the status bar's first pane shows
// "Find: " and what was typed. A click selects the row under the mouse (a list that takes several
// rows leaves the selection to the click, so Ctrl and Shift extend it); a double click also
// remembers that row's name and position for the dialog, which ends on it.
class BFitListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit BFitListCtrl(QWidget* parent = nullptr);
    ~BFitListCtrl() override;

    // The name of the row the last double click hit and its position; "" and -1 when it hit none.
    const std::string& GetDblClkText() const { return m_dblClkText; }
    int GetDblClkPos() const { return m_dblClkPos; }

    // The row selected, or -1.
    int SelectedRow() const;
    // Selects and focuses a row and scrolls it into view; -1 clears the selection.
    void SelectRow(int row);
    // The column-0 text of a row ("" beyond the rows).
    std::string RowName(int row) const;
    const BestFitSearch& Search() const { return m_search; }

signals:
    // The user double-clicked the list, on a row or beside the rows (after the list handled it).
    void listDoubleClicked();
    // A key went down in the list (before the list handled it); the dialog may act on it.
    void keyDownNotified(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnKillfocus();
    void Apply(const BestFitSearch::Outcome& outcome);
    std::vector<std::string> Names() const;
    int RowAt(const QPoint& point) const;
    void _DisplayFindStatusMsg();
    void _DisplayStatusMsg(const std::string& text);
    void _ClearStatusMsg();

    BestFitSearch m_search;
    std::string m_dblClkText;
    int m_dblClkPos = -1;
};
