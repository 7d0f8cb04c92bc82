/*
 * Sets a tree widget up as a flat two-column list and passes its keys through a BestFitSearch. A
 * key press is handled first as a key going down and then, if it types something, as a character;
 * Apply turns each outcome into a selection and a status message, and the widget's own handling
 * runs unless the search took the character. Mouse events pick the row under the pointer, and
 * losing the focus ends the search and clears the message.
 */
#include "engine/bfit_list_ctrl.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "engine/best_fit_keys.h"
#include "platform/core/app_context.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/qt_text.h"

BFitListCtrl::BFitListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

BFitListCtrl::~BFitListCtrl() = default;

int BFitListCtrl::SelectedRow() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.front());
}

void BFitListCtrl::SelectRow(int row) {
    // The item is null for -1 and for a row past the end, so both clear the selection.
    QTreeWidgetItem* item = topLevelItem(row);
    if (item == nullptr) {
        clearSelection();
        return;
    }
    clearSelection();
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

std::string BFitListCtrl::RowName(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item == nullptr ? std::string() : platform::fromQt(item->text(0));
}

std::vector<std::string> BFitListCtrl::Names() const {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(topLevelItemCount()));
    for (int row = 0; row < topLevelItemCount(); ++row) {
        names.push_back(RowName(row));
    }
    return names;
}

int BFitListCtrl::RowAt(const QPoint& point) const {
    QTreeWidgetItem* item = itemAt(point);
    return item == nullptr ? -1 : indexOfTopLevelItem(item);
}

void BFitListCtrl::Apply(const BestFitSearch::Outcome& outcome) {
    if (outcome.select >= 0) {
        SelectRow(outcome.select);
    }
    if (outcome.status == BestFitSearch::Status::kFind) {
        _DisplayFindStatusMsg();
    } else if (outcome.status == BestFitSearch::Status::kClear) {
        _ClearStatusMsg();
    }
}

void BFitListCtrl::keyPressEvent(QKeyEvent* event) {
    // A key first goes down, then types its character (if any), as the list's own handling expects.
    const BestFitSearch::Outcome down = m_search.OnKeyDown(best_fit_key(event->key()));
    Apply(down);
    // Emitted when the search has acted on the key but the widget has not, also for keys that type
    // nothing.
    emit keyDownNotified(event->key());
    const char ch = best_fit_typed_char(*event);
    // Keys such as the arrows type nothing, so the widget moves the selection itself, with the
    // search already reset.
    if (ch == 0) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    // The names are read afresh for each typed character, so a refilled list is searched as it now
    // stands.
    const BestFitSearch::Outcome typed = m_search.OnChar(ch, Names(), SelectedRow());
    Apply(typed);
    if (typed.defaultHandling) {
        QTreeWidget::keyPressEvent(event);
    } else {
        event->accept();
    }
}

void BFitListCtrl::mousePressEvent(QMouseEvent* event) {
    QTreeWidget::mousePressEvent(event);
    // A list that takes several rows keeps the selection the click made (Ctrl and Shift extend it).
    if (selectionMode() != QAbstractItemView::SingleSelection) {
        return;
    }
    const int row = RowAt(event->position().toPoint());
    if (row >= 0) {
        SelectRow(row);
    }
}

void BFitListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // Cleared first, so a double click beside the rows does not leave an earlier row's name
    // behind.
    m_dblClkText.clear();
    m_dblClkPos = -1;
    const int row = RowAt(event->position().toPoint());
    if (row >= 0) {
        SelectRow(row);
        m_dblClkText = RowName(row);
        m_dblClkPos = row;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
    // Emitted last, when the name and position are stored, so a connected dialog can read them.
    emit listDoubleClicked();
}

void BFitListCtrl::focusOutEvent(QFocusEvent* event) {
    OnKillfocus();
    QTreeWidget::focusOutEvent(event);
}

void BFitListCtrl::OnKillfocus() {
    m_search.Reset();
    _ClearStatusMsg();
}

void BFitListCtrl::_DisplayFindStatusMsg() {
    _DisplayStatusMsg(m_search.FindText());
}

void BFitListCtrl::_DisplayStatusMsg(const std::string& text) {
    const kvAppFrame* frame = KVGetApp()->MainWindow();
    // Without a main window or status bar the message is dropped and the search goes on.
    if (frame != nullptr && frame->StatusBar() != nullptr) {
        frame->StatusBar()->SetPaneText(0, text);
    }
}

void BFitListCtrl::_ClearStatusMsg() {
    _DisplayStatusMsg("");
}
