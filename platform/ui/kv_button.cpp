/*
 * Hands the caption to QPushButton through toQt and reads it back through fromQt, storing no copy.
 */
#include "platform/ui/kv_button.h"

#include "platform/ui/qt_text.h"

kvButton::kvButton(const std::string& text, QWidget* parent) : QPushButton(platform::toQt(text), parent) {}

void kvButton::SetWindowText(const std::string& text) {
    setText(platform::toQt(text));
}

std::string kvButton::GetWindowText() const {
    return platform::fromQt(text());
}
