#pragma once

#include <cstdint>
#include <string>

#include "editor/design_view.h"
#include "platform/ui/font_choice_dlg.h"

class kvButton;

// The font chooser of every font of a design: the design's default font, a column's or heading's,
// a total's or title's, a text's or amount's. Opened on a font number (0 for the design's default
// font, which it then shows), it answers whether the user changed the font and the number of the
// font chosen, 0 when "&Default font" was pressed. Callers run DoModal and, unless it ends with
// Cancel, take GetFontNumber when IsChanged.
class DesignFontDlg : public FontChoiceDlg {
    Q_OBJECT
public:
    static constexpr int kIdDefaultFont = 195;

    // `caption` replaces the dialog's title when it is not empty.
    DesignFontDlg(short font, short defaultFont, const std::string& caption = std::string());

    // Before DoModal: the weight (700 bold, else 400), italic and underline the dialog opens with.
    void SetFontEffects(bool bold, bool italic, bool underline);

    // "&Default font" counts as a change unless the dialog was opened on the default font (0);
    // otherwise any field of the font shown, or its colour, differing from what it opened with.
    bool IsChanged() const;
    // 0 after "&Default font"; otherwise the registry number of the chosen font in whole points.
    short GetFontNumber() const;

    bool OnInitDialog() override;

    // The font now chosen, its height in pixels of the resolution the dialog opened with.
    LogFont ChosenLogFont() const;

private:
    void OnDefaultFont();

    short m_font;          // the number it was opened with, 0 for the design's default font
    LogFont m_openLogFont; // what it opens with, its height in pixels
    std::uint32_t m_openColour = 0;
    LogFont m_savedLogFont; // what it showed when it opened, for the comparison
    std::uint32_t m_savedColour = 0;
    bool m_defaultChosen = false;
    std::string m_caption;
    int m_pixelsPerInch = 72;
    kvButton* m_defaultButton = nullptr;
};
