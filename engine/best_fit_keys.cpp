/*
 * Turns Qt key events into what a type-ahead search needs: which editing or navigation key went
 * down, and which single byte was typed.
 */
#include "engine/best_fit_keys.h"

#include <QKeyEvent>

#include "platform/ui/qt_text.h"

BestFitSearch::Key best_fit_key(int qtKey) {
    using Key = BestFitSearch::Key;
    switch (qtKey) {
    case Qt::Key_Backspace:
        return Key::kBackspace;
    case Qt::Key_PageUp:
        return Key::kPageUp;
    case Qt::Key_PageDown:
        return Key::kPageDown;
    case Qt::Key_End:
        return Key::kEnd;
    case Qt::Key_Home:
        return Key::kHome;
    case Qt::Key_Left:
        return Key::kLeft;
    case Qt::Key_Up:
        return Key::kUp;
    case Qt::Key_Right:
        return Key::kRight;
    case Qt::Key_Down:
        return Key::kDown;
    case Qt::Key_Delete:
        return Key::kDelete;
    default:
        return Key::kOther;
    }
}

char best_fit_typed_char(const QKeyEvent& event) {
    const QString text = event.text();
    // Keys such as the arrows carry empty text; that and text of several characters count as no
    // typed character.
    if (text.size() != 1) {
        return 0;
    }
    const QChar c = text.at(0);
    // Has to come before the control-character test, since Backspace (0x08) and Tab (0x09) lie
    // below 0x20.
    if (c == QLatin1Char('\b') || c == QLatin1Char('\t')) {
        return static_cast<char>(c.unicode());
    }
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
        return 0;
    }
    return platform::fromQt(text).front();
}
