/*
 * Runs the font chooser on a numbered registry font and answers with the number of the font
 * chosen. The constructor turns the font's point height into screen pixels and fills the chooser;
 * OnInitDialog then takes a snapshot through ChosenLogFont, and IsChanged compares the final
 * choice with it. SetFontEffects therefore has to come before the dialog runs, or its effects
 * would count as the user's change. The default button bypasses the comparison through a flag that
 * IsChanged and GetFontNumber test first.
 */
#include "editor/design_font_dlg.h"

#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "editor/design_fonts.h"
#include "platform/print/print_fonts.h"
#include "platform/print/xpf_font.h"
#include "platform/ui/kv_button.h"

namespace {

// a × b / c rounded to the nearest whole number, halves away from zero.
int mul_div(int a, int b, int c) {
    if (c == 0) {
        return 0;
    }
    const long long product = static_cast<long long>(a) * b;
    // Half the divisor is added with the product's sign because integer division truncates toward
    // zero: 10 × 96 / 72 becomes (960 + 36) / 72 = 13.
    const long long half = (product < 0) == (c < 0) ? c / 2 : -(c / 2);
    return static_cast<int>((product + half) / c);
}

} // namespace

DesignFontDlg::DesignFontDlg(short font, short defaultFont, const std::string& caption)
    : FontChoiceDlg(nullptr, true), m_font(font), m_caption(caption) {
    const short shown = font != 0 ? font : defaultFont;
    font_number_to_logfont(shown, m_openLogFont);
    std::unique_ptr<xpf_font_spec> spec = xpf_fs_construct(shown);
    m_openColour = spec->Colour();
    xpf_fs_destruct(std::move(spec));
    // Heights are compared in pixels of the active window's resolution, as the screen shows them.
    if (const QWidget* active = QApplication::activeWindow()) {
        m_pixelsPerInch = active->logicalDpiY();
    }
    // The height is still in points here, and 0 when the font has no face name, in which case 10
    // points stand in. At 96 pixels per inch, 12 points become -16, the minus sign marking a
    // character height.
    const int points = m_openLogFont.lfHeight > 0 ? m_openLogFont.lfHeight : 10;
    m_openLogFont.lfHeight = -mul_div(points, m_pixelsPerInch, 72);
    SetChoice(FontChoice{m_openLogFont.lfFaceName, points * 10, m_openLogFont.lfWeight >= 700,
                         m_openLogFont.lfItalic, m_openLogFont.lfUnderline, m_openLogFont.lfStrikeOut,
                         m_openColour});

    m_defaultButton = AddControl(kIdDefaultFont, new kvButton("&Default font", this));
    m_defaultButton->setAutoDefault(false);
    QPushButton* cancel = CancelButton();
    m_defaultButton->setFixedSize(cancel->size());
    ButtonColumn()->insertWidget(ButtonColumn()->indexOf(cancel) + 1, m_defaultButton);
    QWidget::setTabOrder(cancel, m_defaultButton);
    MapClicked(kIdDefaultFont, [this] { OnDefaultFont(); });
}

void DesignFontDlg::SetFontEffects(bool bold, bool italic, bool underline) {
    FontChoice choice = GetChoice();
    choice.bold = bold;
    choice.italic = italic;
    choice.underline = underline;
    SetChoice(choice);
}

bool DesignFontDlg::OnInitDialog() {
    FontChoiceDlg::OnInitDialog();
    // Taken with the same conversion that IsChanged applies later, so that rounding alone does not
    // count as a change.
    m_savedLogFont = ChosenLogFont();
    m_savedColour = GetChoice().colour;
    m_defaultChosen = false;
    if (!m_caption.empty()) {
        SetWindowText(m_caption);
    }
    CenterWindow();
    return true;
}

LogFont DesignFontDlg::ChosenLogFont() const {
    const FontChoice choice = GetChoice();
    LogFont font;
    font.lfFaceName = choice.face.substr(0, kFontFaceSize - 1);
    // A size in tenths of a point needs 720 to the inch: 105 tenths at 96 pixels per inch give 14
    // pixels.
    font.lfHeight = -mul_div(choice.sizeTenths, m_pixelsPerInch, 720);
    font.lfWeight = choice.bold ? 700 : 400;
    font.lfItalic = choice.italic;
    font.lfUnderline = choice.underline;
    font.lfStrikeOut = choice.strikeOut;
    font.lfCharSet = m_openLogFont.lfCharSet;
    // The face the dialog opened on keeps its record's pitch; another face has the pitch of the file
    // that prints it.
    if (platform::print::qstring_from_cp1252(choice.face)
            .compare(platform::print::qstring_from_cp1252(m_openLogFont.lfFaceName), Qt::CaseInsensitive) ==
        0) {
        font.lfPitchAndFamily = m_openLogFont.lfPitchAndFamily;
    } else {
        const QFont printing =
            platform::print::printing_qfont(choice.face, 10, choice.bold, choice.italic, false, false);
        font.lfPitchAndFamily = QFontInfo(printing).fixedPitch() ? 1 : 0;
    }
    return font;
}

bool DesignFontDlg::IsChanged() const {
    if (m_defaultChosen) {
        return m_font != 0;
    }
    return !(ChosenLogFont() == m_savedLogFont) || GetChoice().colour != m_savedColour;
}

short DesignFontDlg::GetFontNumber() const {
    if (m_defaultChosen) {
        return 0;
    }
    // The size goes along in tenths because the LogFont's height is in screen pixels;
    // chosen_font_number replaces that height.
    return chosen_font_number(ChosenLogFont(), GetChoice().sizeTenths, GetChoice().colour);
}

void DesignFontDlg::OnDefaultFont() {
    // Set before the dialog ends with IDOK, so that a caller testing for Cancel goes on to
    // IsChanged and GetFontNumber.
    m_defaultChosen = true;
    EndDialog(IDOK);
}
