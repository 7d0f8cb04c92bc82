/*
 * Filters typing at two points that share one rule, IsAllowed. A key press is checked before the
 * base class inserts its text, and a change that came another way is cleaned up afterwards through
 * the textChanged signal.
 */
#include "editor/edit_filter.h"

#include <string>

#include <QKeyEvent>

#include "platform/core/message_box.h"
#include "platform/ui/qt_text.h"

EditFilter::EditFilter(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { RemoveRefused(); });
}

bool EditFilter::IsAllowed(int mode, char c) {
    const bool digit = c >= '0' && c <= '9';
    switch (mode) {
    case 1:
        return !(c >= '1' && c <= '9');
    case 2:
        return !digit && c != '+' && c != '-';
    case 3: {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        return letter || std::string(" {}[]()<>-").find(c) != std::string::npos;
    }
    case 4:
        return digit;
    default:
        return true;
    }
}

void EditFilter::keyPressEvent(QKeyEvent* event) {
    // A key that types text: each of its characters must be allowed (backspace types none here).
    const std::string typed = platform::fromQt(event->text());
    // With Ctrl or Meta held the event goes straight to the base class, so shortcuts such as paste
    // still work; RemoveRefused then filters what they insert.
    const bool control = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
    if (!control && !typed.empty()) {
        for (const char c : typed) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte != 0x7F && !IsAllowed(c)) {
                MessageBeep(0);
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void EditFilter::RemoveRefused() {
    // The setText below emits textChanged again, and the flag ends that nested call at once.
    if (m_removing) {
        return;
    }
    const std::string text = platform::fromQt(QLineEdit::text());
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (IsAllowed(c)) {
            kept.push_back(c);
        }
    }
    if (kept.size() != text.size()) {
        m_removing = true;
        const int caret = cursorPosition();
        setText(platform::toQt(kept));
        // setText moves the caret to the end, so the old position is restored, cut to the new
        // length: "12ab" with the caret at 4 becomes "12" with the caret at 2 in mode 4.
        setCursorPosition(std::min(caret, static_cast<int>(kept.size())));
        m_removing = false;
    }
}
