/*
 * Feeds key presses to the type-ahead search and carries out its answers on the list and the
 * status bar. A key press is offered first as a key going down and then, if it types something, as
 * a character, and both outcomes go through Apply. Losing the focus ends the search and empties
 * the pane.
 */
#include "editor/best_fit_list_box.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "engine/best_fit_keys.h"
#include "platform/core/app_context.h"
#include "platform/ui/kv_app_frame.h"

BestFitListBox::BestFitListBox(QWidget* parent) : kvListBox(parent) {}

std::vector<std::string> BestFitListBox::Items() const {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(GetCount()));
    for (int i = 0; i < GetCount(); ++i) {
        items.push_back(GetText(i));
    }
    return items;
}

void BestFitListBox::Apply(const BestFitSearch::Outcome& outcome) {
    // A negative select means no choice. An unchanged one is skipped too, so the list scrolls only
    // when the selection moves.
    if (outcome.select >= 0 && outcome.select != GetCurSel()) {
        SetCurSel(outcome.select);
        scrollToItem(item(outcome.select));
    }
    // Any other status leaves the pane's text as it is.
    if (outcome.status == BestFitSearch::Status::kFind) {
        ShowStatus(m_search.FindText());
    } else if (outcome.status == BestFitSearch::Status::kClear) {
        ShowStatus("");
    }
}

void BestFitListBox::keyPressEvent(QKeyEvent* event) {
    // The key goes down first, then types its character (if any).
    Apply(m_search.OnKeyDown(best_fit_key(event->key())));
    const char ch = best_fit_typed_char(*event);
    if (ch == 0) {
        kvListBox::keyPressEvent(event);
        return;
    }
    const BestFitSearch::Outcome typed = m_search.OnChar(ch, Items(), GetCurSel());
    Apply(typed);
    if (typed.defaultHandling && (ch == '\b' || ch == '\t' || ch == ' ')) {
        // Space, Tab and Backspace keep the list's own handling; no character reaches Qt's search.
        kvListBox::keyPressEvent(event);
    } else {
        // Accepting the event keeps Qt from passing the key on to the parent widget.
        event->accept();
    }
}

void BestFitListBox::focusOutEvent(QFocusEvent* event) {
    m_search.Reset();
    ShowStatus("");
    kvListBox::focusOutEvent(event);
}

void BestFitListBox::ShowStatus(const std::string& text) {
    const kvAppFrame* frame = KVGetApp()->MainWindow();
    if (frame != nullptr && frame->StatusBar() != nullptr) {
        frame->StatusBar()->SetPaneText(0, text);
    }
}

void ListBoxFiller::SetRedraw(bool redraw) {
    m_list->setUpdatesEnabled(redraw);
}

void ListBoxFiller::Invalidate() {
    // Qt's item views paint on their viewport, so the update has to be asked of it.
    m_list->viewport()->update();
}
