/*
 * Leads the user's tab moves by mnemonic, left click and arrow key through requestIndex, which
 * asks m_mayChange before it calls setCurrentIndex, so a refusal leaves the bar as it was. The
 * event overrides take over the events that could change the tab and pass the others on to
 * QTabBar, except for the wheel, which is ignored.
 */
#include "platform/ui/asking_tab_bar.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QWheelEvent>

namespace platform {

AskingTabBar::AskingTabBar(QWidget* parent) : QTabBar(parent) {}

bool AskingTabBar::requestIndex(int index) {
    const int from = currentIndex();
    if (index < 0 || index >= count() || !isTabEnabled(index)) {
        return false;
    }
    // Staying on the current tab succeeds without asking the owner.
    if (index == from) {
        return true;
    }
    // With no callback set, the move is allowed.
    if (m_mayChange && !m_mayChange(from, index)) {
        return false;
    }
    setCurrentIndex(index);
    // Read back because a slot connected to currentChanged may already have moved the bar
    // elsewhere.
    return currentIndex() == index;
}

// Tries at most n - 1 steps and skips disabled tabs. With 4 tabs and wrapping, a step of 1 from
// tab 3 gives (4 + 4) % 4 = 0, and a step of -1 from tab 0 gives (-1 + 4) % 4 = 3.
int AskingTabBar::nextEnabledIndex(int step, bool wrap) const {
    const int n = count();
    int index = currentIndex();
    for (int tried = 1; tried < n; ++tried) {
        index += step;
        if (index < 0 || index >= n) {
            if (!wrap) {
                return currentIndex();
            }
            index = (index + n) % n;
        }
        if (isTabEnabled(index)) {
            return index;
        }
    }
    return currentIndex();
}

// A tab's mnemonic arrives as a shortcut event; QTabBar would change at once.
bool AskingTabBar::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        for (int i = 0; i < count(); ++i) {
            // A tab without a mnemonic yields an empty sequence, which must not match.
            if (!QKeySequence::mnemonic(tabText(i)).isEmpty() &&
                QKeySequence::mnemonic(tabText(i)) == shortcut->key()) {
                requestIndex(i);
                // Handled even when the owner refused; otherwise QTabBar would make the change
                // itself.
                return true;
            }
        }
    }
    return QTabBar::event(event);
}

void AskingTabBar::mousePressEvent(QMouseEvent* event) {
    const int index = tabAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0 || index == currentIndex()) {
        QTabBar::mousePressEvent(event);
        return;
    }
    event->accept();
    requestIndex(index);
}

void AskingTabBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        QTabBar::keyPressEvent(event);
        return;
    }
    // In a right-to-left layout the tabs run from the right, so the Right key goes back.
    const bool back = event->key() == (isRightToLeft() ? Qt::Key_Right : Qt::Key_Left);
    event->accept();
    // At either end this yields the current index, which requestIndex accepts without asking.
    requestIndex(nextEnabledIndex(back ? -1 : 1, false));
}

void AskingTabBar::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

} // namespace platform
