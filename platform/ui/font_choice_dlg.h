#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/kv_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A font as a font chooser shows it: face, size in tenths of a point (10.5 points is 105), the
// characteristics and the text colour (0x00BBGGRR, 0 is black).
struct FontChoice {
    std::string face;
    int sizeTenths = 100;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint32_t colour = 0;

    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// The font chooser of the framework: the faces that print as themselves (plus the face it opens
// on), a size that may have a tenth, bold, italic, underline, strike-out and, when asked for, the
// text colour, with a sample drawn in the font file that prints the choice. OK and Cancel stand in a
// column at the right, where a derived dialog may add buttons of its own below them.
class FontChoiceDlg : public kvDialog {
    Q_OBJECT
public:
    enum : int {
        kTemplateId = 1543,
        kIdFace = 1136,
        kIdSize = 1138,
        kIdBold = 1042,
        kIdItalic = 1043,
        kIdStrikeOut = 1040,
        kIdUnderline = 1041,
        kIdColour = 1139,
        kIdSample = 1092
    };
    // The sizes offered (any other from 1 to 999 points, in tenths, may be typed).
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 999;

    FontChoiceDlg(QWidget* parent, bool withColour);

    // Shows `choice`: its face is offered even when it prints as another; a colour outside the list
    // is offered as "Custom".
    void SetChoice(const FontChoice& choice);
    // What the controls show now; a size that is not a number in range counts as the last one shown.
    FontChoice GetChoice() const;

    // Refuses a size that is not a number from 1 to 999 (the dialog stays open).
    void OnOK() override;

protected:
    QVBoxLayout* ButtonColumn() const { return m_buttons; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    // The size typed or chosen, in tenths; 0 when it is not a number in range.
    int ParsedSize() const;
    void SelectColour(std::uint32_t colour);
    void UpdateSample();

    bool m_withColour;
    QComboBox* m_face = nullptr;
    QComboBox* m_size = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underline = nullptr;
    QCheckBox* m_strikeOut = nullptr;
    QComboBox* m_colour = nullptr;
    QLabel* m_sample = nullptr;
    QVBoxLayout* m_buttons = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_lastSize = 100;
};
