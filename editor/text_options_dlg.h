#pragma once

#include <cstdint>

#include "platform/ui/kv_dialog.h"

class DesignWindow;
class IOTextChunkClass;
class TextInstr;

// "Text Options": the justification and position of the text element that holds the caret, and
// its font. A font chosen with "&Font..." applies at once (Cancel keeps it); OK applies the
// justification and position when they changed, then widens the page to the line when it reaches
// beyond it.
class TextOptionsDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdLeft = 1050,
        kIdCentred = 1060,
        kIdRight = 1070,
        kIdCentredAt = 1080,
        kIdCentrePos = 1090,
        kIdSpecific = 1100,
        kIdSpecificPos = 1110,
        kIdFont = 1086,
        kIdJustification = 1120,
    };
    static constexpr unsigned kTemplate = 1150;

    // `head` is the caret element's head, `run` the caret run (neither owned; `run` may be none).
    TextOptionsDlg(QWidget* parent, DesignWindow* window, TextInstr* text, IOTextChunkClass* head,
                   IOTextChunkClass* run);

    bool OnInitDialog() override;
    void OnOK() override;

    // The justification radio of a head's alignment, and back: the fourth radio centres on a
    // position (alignment 4), the fifth places at one (alignment 3).
    static int RadioOfAlignment(short alignment);
    static short AlignmentOfRadio(int radio);

    int m_just = 0;
    double m_centrePos = 0.0;
    double m_specificPos = 0.0;

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    void UpdateFontCaption();
    void OnPositionRadio(int editId);
    // Typing in a position edit chooses its radio.
    void OnPositionEdited(int radioId);
    void OnFont();

    DesignWindow* m_window;   // not owned
    TextInstr* m_text;        // not owned
    IOTextChunkClass* m_head; // not owned
    IOTextChunkClass* m_run;  // not owned; may be none
    short m_oldAlignment;
    std::uint16_t m_oldPosition;
};
