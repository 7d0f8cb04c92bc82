#pragma once

class kvDialog;

// The context help of a dialog, by help id: it answers the dialog's Help button (id 9) and F1. No
// help topics are installed with the program, so the Help button is shown disabled and F1 does
// nothing; the help id is kept for the day topics exist.
class kvHelp {
public:
    kvHelp(kvDialog& dialog, unsigned helpId);

    unsigned GetHelpId() const { return m_helpId; }

private:
    unsigned m_helpId;
};
