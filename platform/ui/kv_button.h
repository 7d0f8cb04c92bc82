#pragma once

#include <string>

#include <QPushButton>

// A push button of the framework with an 8-bit caption ("&" marks the mnemonic); a dialog registers
// it under its id like every control.
class kvButton : public QPushButton {
    Q_OBJECT
public:
    kvButton(const std::string& text, QWidget* parent);

    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
};
