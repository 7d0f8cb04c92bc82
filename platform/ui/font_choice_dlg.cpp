/*
 * Builds a font dialog in code and converts between its controls and a FontChoice. SetChoice loads
 * the controls and GetChoice reads them back; sizes are kept in tenths of a point, so 10.5 points
 * is 105. Every change of a control leads to UpdateSample, which reads the whole choice again and
 * redraws the sample. While the size box holds no usable number, m_lastSize, the size last set by
 * SetChoice, stands in for it, and OnOK refuses to close the dialog.
 */
#include "platform/ui/font_choice_dlg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <array>
#include <cmath>

#include "platform/core/message_box.h"
#include "platform/print/font_chooser.h"
#include "platform/print/print_fonts.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"

namespace {

// Layout measures, in dialog units.
constexpr int kMargin = 7;
constexpr int kFaceWidth = 110;
constexpr int kSizeWidth = 40;
constexpr int kSampleWidth = 160;
constexpr int kSampleHeight = 36;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

// Only suggestions, in points: the size box is editable and takes other values within kMinSize and
// kMaxSize.
constexpr std::array<int, 16> kSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct NamedColour {
    const char* name;
    std::uint32_t colour; // 0x00BBGGRR
};
// Red is the lowest byte, so "Red" is 0x0000FF and "Blue" is 0xFF0000, the reverse of the usual
// RRGGBB notation.
constexpr std::array<NamedColour, 16> kColours{{{"Black", 0x000000},
                                                {"Maroon", 0x000080},
                                                {"Green", 0x008000},
                                                {"Olive", 0x008080},
                                                {"Navy", 0x800000},
                                                {"Purple", 0x800080},
                                                {"Teal", 0x808000},
                                                {"Gray", 0x808080},
                                                {"Silver", 0xC0C0C0},
                                                {"Red", 0x0000FF},
                                                {"Lime", 0x00FF00},
                                                {"Yellow", 0x00FFFF},
                                                {"Blue", 0xFF0000},
                                                {"Fuchsia", 0xFF00FF},
                                                {"Aqua", 0xFFFF00},
                                                {"White", 0xFFFFFF}}};

// Teal, 0x808000, splits into red 0x00, green 0x80 and blue 0x80.
QColor qcolor_of(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// 120 gives "12" and 105 gives "10.5". The separator is a point in any locale, which is also what
// ParsedSize reads.
QString size_text(int tenths) {
    return tenths % 10 == 0 ? QString::number(tenths / 10)
                            : QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

} // namespace

// The order matters: controls first, then the layouts that hold them, then the signal connections,
// and last a default choice, which fills the face list and gives m_lastSize its value.
FontChoiceDlg::FontChoiceDlg(QWidget* parent, bool withColour)
    : kvDialog(kTemplateId, parent), m_withColour(withColour) {
    SetWindowText("Font");
    m_face = AddControl(kIdFace, new QComboBox(this));
    m_size = AddControl(kIdSize, new QComboBox(this));
    m_size->setEditable(true);
    // Without this, pressing Enter on a typed size would add it to the list.
    m_size->setInsertPolicy(QComboBox::NoInsert);
    for (const int size : kSizes) {
        m_size->addItem(QString::number(size));
    }
    auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
    m_bold = AddControl(kIdBold, new QCheckBox(QStringLiteral("&Bold"), effects));
    m_italic = AddControl(kIdItalic, new QCheckBox(QStringLiteral("&Italic"), effects));
    m_underline = AddControl(kIdUnderline, new QCheckBox(QStringLiteral("&Underline"), effects));
    m_strikeOut = AddControl(kIdStrikeOut, new QCheckBox(QStringLiteral("Stri&keout"), effects));
    // Made even when the dialog offers no colour, and only hidden then, so SetChoice and GetChoice
    // work the same and a colour passed in comes back unchanged.
    m_colour = AddControl(kIdColour, new QComboBox(this));
    for (const NamedColour& named : kColours) {
        QPixmap swatch(12, 12);
        swatch.fill(qcolor_of(named.colour));
        // The colour is stored as a std::uint32_t; SelectColour searches for it and GetChoice
        // reads it as that same type.
        m_colour->addItem(QIcon(swatch), QString::fromLatin1(named.name), QVariant::fromValue(named.colour));
    }
    auto* sampleBox = new QGroupBox(QStringLiteral("Sample"), this);
    m_sample = AddControl(kIdSample, new QLabel(QStringLiteral("AaBbYyZz"), sampleBox));
    m_sample->setAlignment(Qt::AlignCenter);
    // A label doesn't paint its own background by default; without this the white set in
    // UpdateSample would not show.
    m_sample->setAutoFillBackground(true);

    auto* ok = AddButton(IDOK, "OK");
    ok->setDefault(true);
    m_cancel = AddButton(IDCANCEL, "Cancel");
    MapClicked(IDOK, [this] { OnOK(); });
    MapClicked(IDCANCEL, [this] { OnCancel(); });

    const kvDialogUnit du(*this);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.X(kMargin));
    auto* left = new QVBoxLayout;
    left->setSpacing(du.Y(kButtonGap));
    auto* grid = new QGridLayout;
    auto* faceLabel = new QLabel(QStringLiteral("&Font:"), this);
    // The buddy is what makes the label's & shortcut move the focus to the box.
    faceLabel->setBuddy(m_face);
    auto* sizeLabel = new QLabel(QStringLiteral("&Size:"), this);
    sizeLabel->setBuddy(m_size);
    m_face->setFixedWidth(du.X(kFaceWidth));
    m_size->setFixedWidth(du.X(kSizeWidth));
    grid->addWidget(faceLabel, 0, 0);
    grid->addWidget(sizeLabel, 0, 1);
    grid->addWidget(m_face, 1, 0);
    grid->addWidget(m_size, 1, 1);
    // The empty third column takes the spare width, so the two fixed-width boxes stay together on
    // the left.
    grid->setColumnStretch(2, 1);
    left->addLayout(grid);
    auto* effectsLayout = new QGridLayout(effects);
    effectsLayout->addWidget(m_bold, 0, 0);
    effectsLayout->addWidget(m_italic, 0, 1);
    effectsLayout->addWidget(m_underline, 1, 0);
    effectsLayout->addWidget(m_strikeOut, 1, 1);
    if (m_withColour) {
        auto* colourLabel = new QLabel(QStringLiteral("&Colour:"), effects);
        colourLabel->setBuddy(m_colour);
        m_colour->setParent(effects);
        effectsLayout->addWidget(colourLabel, 2, 0);
        effectsLayout->addWidget(m_colour, 2, 1);
    } else {
        m_colour->hide();
    }
    left->addWidget(effects);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    // The fixed size keeps a large font from stretching the dialog; a sample that is too big is
    // cut off.
    m_sample->setFixedSize(du.Size(kSampleWidth, kSampleHeight));
    sampleLayout->addWidget(m_sample);
    left->addWidget(sampleBox);
    main->addLayout(left);
    m_buttons = new QVBoxLayout;
    m_buttons->setSpacing(du.Y(kButtonGap));
    for (QPushButton* button : {ok, m_cancel}) {
        button->setFixedSize(du.Size(kButtonWidth, kButtonHeight));
        m_buttons->addWidget(button);
    }
    // The stretch at the end keeps the buttons at the top of their column.
    m_buttons->addStretch(1);
    main->addLayout(m_buttons);
    // The tab order runs through the controls, then the buttons.
    const std::array<QWidget*, 9> order{m_face,      m_size,   m_bold, m_italic, m_underline,
                                        m_strikeOut, m_colour, ok,     m_cancel};
    // Each call only places one widget after another, so the chain is built from neighbouring
    // pairs: face and size, size and bold, and so on, eight calls for nine widgets.
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }

    for (QCheckBox* box : {m_bold, m_italic, m_underline, m_strikeOut}) {
        connect(box, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    }
    connect(m_face, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
    connect(m_size, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
    connect(m_colour, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
    // The connections are already in place, so loading the default choice may redraw the sample
    // several times; that is harmless, as UpdateSample changes only the sample.
    SetChoice(FontChoice{});
    // Works out the layout now instead of waiting for the first show.
    main->activate();
}

// Replaces everything the controls show. Controls whose value really changes redraw the sample on
// the way; the closing UpdateSample covers the case where none of them did.
void FontChoiceDlg::SetChoice(const FontChoice& choice) {
    m_face->clear();
    for (const std::string& face : platform::print::chooser_faces(choice.face)) {
        m_face->addItem(platform::toQt(face));
    }
    // The match ignores letter case. A face that isn't in the list gives -1, which leaves no face
    // selected.
    m_face->setCurrentIndex(m_face->findText(platform::toQt(choice.face), Qt::MatchFixedString));
    // Out-of-range sizes are pulled to the nearest limit rather than refused: with a minimum of 1
    // point, 5 tenths become 10.
    m_lastSize = std::clamp(choice.sizeTenths, kMinSize * 10, kMaxSize * 10);
    m_size->setCurrentText(size_text(m_lastSize));
    m_bold->setChecked(choice.bold);
    m_italic->setChecked(choice.italic);
    m_underline->setChecked(choice.underline);
    m_strikeOut->setChecked(choice.strikeOut);
    SelectColour(choice.colour);
    UpdateSample();
}

void FontChoiceDlg::SelectColour(std::uint32_t colour) {
    // One custom entry at most: the colour the dialog was last given, when no named one matches.
    const int custom = m_colour->findText(QStringLiteral("Custom"));
    // The old custom entry goes before the search, so it can neither be matched nor pile up. After
    // a custom colour, 0x0000FF leaves the 16 named entries with "Red" selected.
    if (custom >= 0) {
        m_colour->removeItem(custom);
    }
    int index = m_colour->findData(QVariant::fromValue(colour));
    if (index < 0) {
        QPixmap swatch(12, 12);
        swatch.fill(qcolor_of(colour));
        m_colour->addItem(QIcon(swatch), QStringLiteral("Custom"), QVariant::fromValue(colour));
        // The new entry was added at the end, so it has the last index: 16, after the named
        // colours 0 to 15.
        index = m_colour->count() - 1;
    }
    m_colour->setCurrentIndex(index);
}

FontChoice FontChoiceDlg::GetChoice() const {
    FontChoice choice;
    choice.face = platform::fromQt(m_face->currentText());
    const int size = ParsedSize();
    // Typing doesn't update m_lastSize: if 12 was set, then 14 typed and the box cleared, the
    // choice goes back to 120, not 140.
    choice.sizeTenths = size != 0 ? size : m_lastSize;
    choice.bold = m_bold->isChecked();
    choice.italic = m_italic->isChecked();
    choice.underline = m_underline->isChecked();
    choice.strikeOut = m_strikeOut->isChecked();
    choice.colour = m_colour->currentData().value<std::uint32_t>();
    return choice;
}

// Gives the typed size in tenths of a point, or 0 when the text is no number or is out of range.
// Callers rely on 0 never being a valid size.
int FontChoiceDlg::ParsedSize() const {
    bool ok = false;
    const double points = m_size->currentText().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(points) || points < kMinSize || points > kMaxSize) {
        return 0;
    }
    // Rounds to the nearest tenth: "10.46" gives 105, where a plain cast would give 104. The
    // limits were checked on the unrounded value, so "0.96" is refused although it would round to
    // 1.0.
    return static_cast<int>(std::lround(points * 10));
}

void FontChoiceDlg::OnOK() {
    // The dialog stays open because the base class is not called, and the focus returns to the
    // size box. After a successful OK, GetChoice therefore returns the typed size and not the
    // fallback.
    if (ParsedSize() == 0) {
        AfxMessageBox("Enter a size between 1 and 999 points.", MB_OK | MB_ICONEXCLAMATION);
        TakeFocus(kIdSize);
        return;
    }
    kvDialog::OnOK();
}

// Safe to call from any control's signal, as it reads the controls but never writes to them and so
// cannot trigger itself.
void FontChoiceDlg::UpdateSample() {
    const FontChoice choice = GetChoice();
    // The font takes points, so 105 tenths are passed as 10.5.
    m_sample->setFont(platform::print::printing_qfont(choice.face, choice.sizeTenths / 10.0, choice.bold,
                                                      choice.italic, choice.underline, choice.strikeOut));
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::Window, Qt::white);
    // Without the colour option the sample is black, even though the choice still carries the
    // colour it was given.
    palette.setColor(QPalette::WindowText, m_withColour ? qcolor_of(choice.colour) : QColor(Qt::black));
    m_sample->setPalette(palette);
}
