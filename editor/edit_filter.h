#pragma once

#include <QLineEdit>

// An edit control that takes only the characters of its filter mode: a character typed outside the
// mode's set is dropped with a beep, and after every change of the text (a paste, text set in code)
// the characters outside the set are removed.
//
// Modes: 0 every character; 1 all but the digits 1 to 9 ("0" is allowed); 2 all but the digits and
// "+" and "-"; 3 the letters a to z and A to Z, space and { } [ ] ( ) < > -; 4 the digits only; any
// other mode every character.
class EditFilter : public QLineEdit {
    Q_OBJECT
public:
    explicit EditFilter(QWidget* parent = nullptr);

    int GetFilterMode() const { return m_mode; }
    // Sets the mode; the text is not filtered again until it next changes.
    void SetFilterMode(int mode) { m_mode = mode; }

    // Whether the mode lets character `c` (8-bit) in.
    static bool IsAllowed(int mode, char c);
    bool IsAllowed(char c) const { return IsAllowed(m_mode, c); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RemoveRefused();

    int m_mode = 0;
    bool m_removing = false;
};
