/*
 * Shows a dialog for one text element and writes the choices back through two paths. OnFont
 * changes the font on the head straight away, while the justification and position wait in the
 * dialog's own members until OnOK. UpdateData runs DoDataExchange, which moves values between
 * those members and the controls. The alignment and position copied at construction are what OnOK
 * compares against, so an untouched dialog leaves the justification alone.
 */
#include "editor/text_options_dlg.h"

#include <iterator>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/design_font_dlg.h"
#include "editor/design_units.h"
#include "editor/design_window.h"
#include "editor/text_instr.h"
#include "model/io_text_chunk_class.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"

namespace {

constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kDistanceWidth = 40;

// The radios in dialog order, each with the alignment it stands for.
constexpr short kRadioAlignments[] = {
    IOTextChunkClass::LeftJustified,    IOTextChunkClass::CenteredOnPage,   IOTextChunkClass::RightJustified,
    IOTextChunkClass::CenterOnPosition, IOTextChunkClass::SpecificPosition,
};
// Checking one radio from code takes the whole list, because OnPositionEdited has to clear the
// other four itself.
constexpr int kRadioIds[] = {TextOptionsDlg::kIdLeft, TextOptionsDlg::kIdCentred, TextOptionsDlg::kIdRight,
                             TextOptionsDlg::kIdCentredAt, TextOptionsDlg::kIdSpecific};

constexpr std::uint16_t kBold = 1;
constexpr std::uint16_t kUnderline = 2;
constexpr std::uint16_t kItalic = 4;

} // namespace

int TextOptionsDlg::RadioOfAlignment(short alignment) {
    for (int i = 0; i < static_cast<int>(std::size(kRadioAlignments)); ++i) {
        if (kRadioAlignments[i] == alignment) {
            return i;
        }
    }
    // An unknown code is placed as left justified, and shown so.
    return 0;
}

// Takes an index rather than a control id: 3 gives CenterOnPosition, while -1 or 5 falls back to
// left justified.
short TextOptionsDlg::AlignmentOfRadio(int radio) {
    if (radio < 0 || radio >= static_cast<int>(std::size(kRadioAlignments))) {
        return IOTextChunkClass::LeftJustified;
    }
    return kRadioAlignments[radio];
}

// The head must exist, since the initialisers read it at once. Both edits start from the one
// stored position, so 2500 shows as 2.5 in each, whichever radio is chosen.
TextOptionsDlg::TextOptionsDlg(QWidget* parent, DesignWindow* window, TextInstr* text, IOTextChunkClass* head,
                               IOTextChunkClass* run)
    : kvDialog(kTemplate, parent), m_window(window), m_text(text), m_head(head), m_run(run),
      m_oldAlignment(head->GetAlignment()), m_oldPosition(head->GetPosition()) {
    using platform::toQt;
    SetWindowText("Text Options");
    m_just = RadioOfAlignment(m_oldAlignment);
    m_centrePos = m_oldPosition / 1000.0;
    m_specificPos = m_oldPosition / 1000.0;

    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.Y(kGap));

    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(AddButton(kIdFont, "&Font..."));
    fontRow->addStretch();
    main->addLayout(fontRow);

    auto* justBox = AddControl(kIdJustification, new QGroupBox(toQt("Justification"), this));
    auto* grid = new QGridLayout(justBox);
    grid->setHorizontalSpacing(du.X(kGap));
    grid->setVerticalSpacing(du.Y(kGap));
    // The five radios are registered one after another, so that they form one group; the edits
    // follow them.
    grid->addWidget(AddControl(kIdLeft, new QRadioButton(toQt("&Left justified"), justBox)), 0, 0);
    grid->addWidget(AddControl(kIdCentred, new QRadioButton(toQt("&Centered on Page"), justBox)), 1, 0);
    grid->addWidget(AddControl(kIdRight, new QRadioButton(toQt("&Right justified"), justBox)), 2, 0);
    grid->addWidget(AddControl(kIdCentredAt, new QRadioButton(toQt("Centered on &Position:"), justBox)), 3,
                    0);
    grid->addWidget(AddControl(kIdSpecific, new QRadioButton(toQt("&Specific Position:"), justBox)), 4, 0);
    auto* centre = AddControl(kIdCentrePos, new QLineEdit(justBox));
    centre->setFixedWidth(du.X(kDistanceWidth));
    grid->addWidget(centre, 3, 1);
    grid->addWidget(new QLabel(toQt("in."), justBox), 3, 2);
    auto* specific = AddControl(kIdSpecificPos, new QLineEdit(justBox));
    specific->setFixedWidth(du.X(kDistanceWidth));
    grid->addWidget(specific, 4, 1);
    grid->addWidget(new QLabel(toQt("in."), justBox), 4, 2);
    grid->setColumnStretch(3, 1);
    main->addWidget(justBox);

    main->addLayout(AddOkCancelHelpRow(du, "OK", QSize(50, 14), kGap));

    // Radios and edits drive each other: a click on a position radio moves the focus to its edit,
    // and typing in an edit checks its radio.
    MapClicked(kIdFont, [this] { OnFont(); });
    MapClicked(kIdCentredAt, [this] { OnPositionRadio(kIdCentrePos); });
    MapClicked(kIdSpecific, [this] { OnPositionRadio(kIdSpecificPos); });
    MapEditChange(kIdCentrePos, [this] { OnPositionEdited(kIdCentredAt); });
    MapEditChange(kIdSpecificPos, [this] { OnPositionEdited(kIdSpecific); });
}

void TextOptionsDlg::DoDataExchange(kvDataExchange& dx) {
    // The radio goes first because, on saving, the tests below read the m_just it has just stored.
    DDX_Radio(dx, kIdLeft, m_just);
    // A position is a 16-bit number of thousandths: at most 65.535 inches. Each is taken only for
    // its own justification; the other edit's text is not used, and a value there could not be
    // mended without choosing its radio.
    const bool save = dx.m_bSaveAndValidate;
    // On loading, both edits are filled whatever the justification.
    if (!save || AlignmentOfRadio(m_just) == IOTextChunkClass::CenterOnPosition) {
        DDX_Text(dx, kIdCentrePos, m_centrePos);
        DDV_MinMaxDouble(dx, m_centrePos, 0.0, kMax16BitDistanceInches);
    }
    if (!save || AlignmentOfRadio(m_just) == IOTextChunkClass::SpecificPosition) {
        DDX_Text(dx, kIdSpecificPos, m_specificPos);
        DDV_MinMaxDouble(dx, m_specificPos, 0.0, kMax16BitDistanceInches);
    }
}

bool TextOptionsDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    // Done after the base class has initialised the dialog, so that nothing it marked counts as
    // the user's change.
    SetModified(false);
    UpdateFontCaption();
    return true;
}

// The asterisks tell the user that the head has a font of its own.
void TextOptionsDlg::UpdateFontCaption() {
    SetDlgItemText(kIdFont, m_head->GetFont() != nullptr ? "* &Font... *" : "&Font...");
}

void TextOptionsDlg::OnPositionRadio(int editId) {
    TakeFocus(editId);
    if (auto* edit = GetDlgItemAs<QLineEdit>(editId)) {
        edit->selectAll();
    }
}

void TextOptionsDlg::OnPositionEdited(int radioId) {
    for (const int id : kRadioIds) {
        CheckDlgButton(id, id == radioId ? 1 : 0);
    }
}

void TextOptionsDlg::OnFont() {
    TakeFocus(kIdFont);
    const short designFont = m_window != nullptr ? m_window->DesignFontNumber() : 0;
    DesignFontDlg dialog(m_head->GetFontNum(), designFont, "Text Block Font");
    // Without a font on the head, the run's own bold, italic and underline are what the text
    // shows, so the dialog starts from them.
    if (m_head->GetFont() == nullptr && m_run != nullptr) {
        const FontCharacteristicsClass& run = *m_run;
        dialog.SetFontEffects(run.IsBold(), run.IsItalic(), run.IsUnderline());
    }
    if (dialog.DoModal() != IDCANCEL && dialog.IsChanged()) {
        const short font = dialog.GetFontNumber();
        m_head->SetFont(font);
        if (m_window != nullptr) {
            m_window->SetModified();
        }
        if (font != 0 && m_run != nullptr) {
            // The named font carries its own weight and style: the run's own marks would double them.
            FontCharacteristicsClass& run = *m_run;
            run.UnsetFontCharacteristic(kBold);
            run.UnsetFontCharacteristic(kItalic);
            run.UnsetFontCharacteristic(kUnderline);
        }
        // The layout is recomputed before the repaint is requested, since another font can change
        // the size of the text.
        if (m_window != nullptr) {
            m_window->RelayoutFromCurrent();
            m_window->InvalidateFromCurrent();
        }
    }
    UpdateFontCaption();
}

void TextOptionsDlg::OnOK() {
    // A value that fails its check leaves the dialog open with nothing applied.
    if (!UpdateData(true)) {
        return;
    }
    const short alignment = AlignmentOfRadio(m_just);
    std::uint16_t position = 0;
    if (alignment == IOTextChunkClass::SpecificPosition || alignment == IOTextChunkClass::CenterOnPosition) {
        const double inches = alignment == IOTextChunkClass::SpecificPosition ? m_specificPos : m_centrePos;
        // An edit that still means the old distance keeps the stored number, so a round trip
        // through inches cannot shift it. Otherwise 1.25 becomes 1250, and the range check keeps
        // the result within 16 bits.
        position = is_distance_changed(inches, m_oldPosition)
                       ? static_cast<std::uint16_t>(inches_to_thousandths(inches))
                       : m_oldPosition;
    }
    const bool positioned =
        alignment == IOTextChunkClass::SpecificPosition || alignment == IOTextChunkClass::CenterOnPosition;
    // Position counts only for the two positioned alignments. A left justified head that still
    // stores 2500 gets position 0 here, yet is not touched unless its alignment changes.
    if (m_window != nullptr && (alignment != m_oldAlignment || (positioned && position != m_oldPosition))) {
        // The head may be replaced: it is not used after this.
        m_text->ApplyOptions(alignment, position, *m_window);
    }
    // Runs even when nothing was applied above, because a font chosen earlier may already have
    // lengthened the line. The page is widened here but not narrowed.
    if (m_window != nullptr) {
        const int right = m_text->RightEdgeX(*m_window);
        if (right > m_window->GetPageWidth()) {
            m_window->SetPageWidth(right);
        }
    }
    EndDialog(IDOK);
}
