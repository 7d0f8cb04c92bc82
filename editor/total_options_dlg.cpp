/*
 * Builds and runs the modal options of one total line, working straight on the record that the
 * TotalInstr holds. On opening, the record's values are copied into members and from there into
 * the controls. OK reads the controls back, validates them and writes just the values that differ,
 * then marks the design modified and redraws the line. Fonts take another path: each font button
 * opens its own dialog and stores the chosen font in the record at once, without waiting for OK.
 * The window may be null, in which case the record is still updated but nothing is marked or
 * redrawn.
 */
#include "editor/total_options_dlg.h"

#include <QCheckBox>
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
#include "editor/total_instr.h"
#include "model/io_total_instr_class.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/kv_help.h"

namespace {

constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kTitleWidth = 150;
constexpr int kDistanceWidth = 40;

QString qs(const char* text) {
    return QString::fromLatin1(text);
}

// A distance typed in inches as the record's unsigned 16-bit thousandths; the exchange has kept it
// within the field's range.
unsigned short to_thousandths(double inches) {
    // Inverse of the division by 1000.0 in OnInitDialog: 1.5 inches becomes 1500, and a stored
    // 1500 is shown as 1.5. OnOK compares in these stored units, so the unsigned short result
    // matches the type of the record's fields.
    return clamp_to_u16(static_cast<double>(inches_to_thousandths(inches)));
}

} // namespace

// The caller decides twoTitles, and it must stay the same for the dialog's life: it selects the
// template, whether the second title's controls exist, and which fields are exchanged and saved.
TotalOptDlg::TotalOptDlg(QWidget* parent, DesignWindow* window, TotalInstr* total, bool twoTitles)
    : kvDialog(twoTitles ? kTwoTitlesTemplate : kTemplate, parent), m_window(window), m_total(total),
      m_twoTitles(twoTitles) {
    SetWindowText("Total Options");
    const kvDialogUnit du(*this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    main->setSpacing(du.Y(kGap));

    // The titles, each with its position and its font button.
    auto* titles = new QGridLayout;
    titles->setHorizontalSpacing(du.X(kGap));
    titles->setVerticalSpacing(du.Y(kGap));
    // Each title takes two grid rows: the label and text on `row`, the indent and font button on
    // `row + 1`. The text spans columns 1 to 4, so that it reaches as far as the font button in
    // column 4.
    const auto addTitle = [&](int row, const char* titleText, int titleId, const char* posText, int posId,
                              const char* fontText, int fontId) {
        auto* label = new QLabel(qs(titleText), this);
        auto* edit = AddControl(titleId, new QLineEdit(this));
        edit->setMinimumWidth(du.X(kTitleWidth));
        label->setBuddy(edit);
        titles->addWidget(label, row, 0);
        titles->addWidget(edit, row, 1, 1, 4);
        auto* posLabel = new QLabel(qs(posText), this);
        auto* pos = AddControl(posId, new QLineEdit(this));
        pos->setFixedWidth(du.X(kDistanceWidth));
        posLabel->setBuddy(pos);
        titles->addWidget(posLabel, row + 1, 0);
        titles->addWidget(pos, row + 1, 1);
        titles->addWidget(new QLabel(qs("in."), this), row + 1, 2);
        titles->addWidget(AddButton(fontId, fontText), row + 1, 4);
    };
    addTitle(0, twoTitles ? "&Title 1:" : "&Title:", kIdTitle,
             twoTitles ? "Title &indent 1:" : "Title &indent:", kIdTitlePos, "Title &font...", kIdTitleFont);
    // The first title fills rows 0 and 1, so the second starts at row 2.
    if (twoTitles) {
        addTitle(2, "&Title 2:", kIdTitle2, "Title &indent 2:", kIdTitle2Pos, "Title &font 2...",
                 kIdTitleFont2);
    }
    // Column 3 holds no widget of its own; giving it the spare width pushes the font buttons to
    // the right edge.
    titles->setColumnStretch(3, 1);
    main->addLayout(titles);

    // The underlines.
    auto* underlines = new QHBoxLayout;
    underlines->setSpacing(du.X(kGap));
    auto* before = new QGroupBox(qs("Underline &before"), this);
    auto* beforeLayout = new QVBoxLayout(before);
    beforeLayout->addWidget(AddControl(kIdBeforeNone, new QRadioButton(qs("None"), before)));
    beforeLayout->addWidget(AddControl(kIdBeforeSingle, new QRadioButton(qs("Single"), before)));
    // This group has one button fewer than the one beside it; the stretch keeps its buttons at the
    // top when both are given the same height.
    beforeLayout->addStretch(1);
    underlines->addWidget(before, 1);
    auto* after = new QGroupBox(qs("Underline &after"), this);
    auto* afterLayout = new QVBoxLayout(after);
    afterLayout->addWidget(AddControl(kIdAfterNone, new QRadioButton(qs("None"), after)));
    afterLayout->addWidget(AddControl(kIdAfterSingle, new QRadioButton(qs("Single"), after)));
    afterLayout->addWidget(AddControl(kIdAfterDouble, new QRadioButton(qs("Double"), after)));
    underlines->addWidget(after, 1);
    main->addLayout(underlines);

    main->addWidget(
        AddControl(kIdConditional, new QCheckBox(qs("&Print only if included amounts print"), this)));
    main->addWidget(AddControl(kIdReverse, new QCheckBox(qs("&Reverse print symbol"), this)));

    // The column offset and the total font.
    auto* offsetRow = new QHBoxLayout;
    offsetRow->setSpacing(du.X(kGap));
    auto* offsetLabel = new QLabel(qs("&Column offset:"), this);
    auto* offset = AddControl(kIdOffset, new QLineEdit(this));
    offset->setFixedWidth(du.X(kDistanceWidth));
    offsetLabel->setBuddy(offset);
    offsetRow->addWidget(offsetLabel);
    offsetRow->addWidget(offset);
    offsetRow->addWidget(new QLabel(qs("in."), this));
    offsetRow->addStretch(1);
    offsetRow->addWidget(AddButton(kIdTotalFont, "Tota&l font..."));
    main->addLayout(offsetRow);

    main->addLayout(AddOkCancelHelpRow(du, "&OK", QSize(50, 14), kGap));

    MapClicked(kIdTotalFont, [this] { OnTotalFont(); });
    MapClicked(kIdTitleFont, [this] { OnTitleFont(); });
    MapClicked(kIdTitleFont2, [this] { OnTitle2Font(); });
}

TotalOptDlg::~TotalOptDlg() = default;

// Dereferences without a check, so the total must already have its record when the dialog is
// opened.
IOTotalInstrClass& TotalOptDlg::Record() const {
    return *m_total->Record();
}

// Runs in both directions: UpdateData(false) fills the controls from the members, UpdateData(true)
// reads them back. Each range check directly follows the transfer of its own field, so that a
// failure is reported against that field.
void TotalOptDlg::DoDataExchange(kvDataExchange& dx) {
    // The positions and the offset are stored as unsigned 16-bit thousandths of an inch: what the
    // field holds is the limit.
    DDX_Text(dx, kIdTitle, m_title);
    DDX_Text(dx, kIdTitlePos, m_titlePos);
    DDV_MinMaxDouble(dx, m_titlePos, 0.0, kMax16BitDistanceInches);
    DDX_Text(dx, kIdOffset, m_offset);
    DDV_MinMaxDouble(dx, m_offset, 0.0, kMax16BitDistanceInches);
    // The second title's controls are created only under two titles, so their exchange has to be
    // skipped otherwise.
    if (m_twoTitles) {
        DDX_Text(dx, kIdTitle2, m_title2);
        DDX_Text(dx, kIdTitle2Pos, m_title2Pos);
        DDV_MinMaxDouble(dx, m_title2Pos, 0.0, kMax16BitDistanceInches);
    }
    DDX_Check(dx, kIdConditional, m_conditional);
    DDX_Check(dx, kIdReverse, m_reverse);
    // The member is the position of the chosen button within its group: 0 none, 1 single, and for
    // the underline after also 2 double. OnInitDialog and OnOK translate between these positions
    // and the record's flag constants.
    DDX_Radio(dx, kIdBeforeNone, m_underlineBefore);
    DDX_Radio(dx, kIdAfterNone, m_underlineAfter);
}

bool TotalOptDlg::OnInitDialog() {
    kvDialog::OnInitDialog();
    m_help = std::make_unique<kvHelp>(*this, kHelpId);
    const IOTotalInstrClass& record = Record();
    m_title = record.GetTitle();
    m_titlePos = record.GetTitleStartingPos() / 1000.0;
    // Any flag other than the single underline shows as None, and OK then stores NoUnderlineBefore
    // in its place.
    m_underlineBefore =
        record.GetBeforeUnderlineFlag() == IOTotalInstrClass::SingleUnderlineBeforeTotal ? 1 : 0;
    m_underlineAfter = record.SingleUnderlineAfter() ? 1 : record.DoubleUnderlineAfter() ? 2 : 0;
    m_conditional = record.GetConditionalPrintFlag() != 0 ? 1 : 0;
    m_reverse = record.GetReverseSymbolFlag() != 0 ? 1 : 0;
    m_offset = record.GetTotalOffset() / 1000.0;
    m_title2 = m_twoTitles ? record.GetTitle2() : std::string();
    m_title2Pos = m_twoTitles ? record.GetIndent2() / 1000.0 : 0.0;
    UpdateButtonTexts();
    // Must come after all the members are set, since it copies them into the controls.
    UpdateData(false);
    CenterWindow();
    return true;
}

// A caption between asterisks shows that the record has a font of its own for that text. Called on
// opening and after each font dialog, because the font may have been set in between.
void TotalOptDlg::UpdateButtonTexts() {
    const IOTotalInstrClass& record = Record();
    SetDlgItemText(kIdTotalFont, record.GetTotalFont() != nullptr ? "*Tota&l font...*" : "Tota&l font...");
    SetDlgItemText(kIdTitleFont, record.GetTitleFont() != nullptr ? "*Title &font...*" : "Title &font...");
    if (m_twoTitles) {
        SetDlgItemText(kIdTitleFont2,
                       record.GetTitle2Font() != nullptr ? "*Title &font 2...*" : "Title &font 2...");
    }
}

void TotalOptDlg::OnOK() {
    // A failed validation leaves the dialog open, with the record untouched by this call.
    if (!UpdateData(true)) {
        return;
    }
    IOTotalInstrClass& record = Record();
    bool changed = false;
    // Stores `value` through `set` when it differs from `current`.
    const auto store = [&changed](const auto& current, const auto& value, const auto& set) {
        if (current != value) {
            set(value);
            changed = true;
            return true;
        }
        return false;
    };
    store(record.GetTitle(), m_title, [&](const std::string& v) { record.SetTitle(v); });
    store(record.GetTitleStartingPos(), to_thousandths(m_titlePos),
          [&](unsigned short v) { record.SetTitleStartingPos(v); });
    const short before = m_underlineBefore != 0 ? IOTotalInstrClass::SingleUnderlineBeforeTotal
                                                : IOTotalInstrClass::NoUnderlineBefore;
    store(record.GetBeforeUnderlineFlag(), before, [&](short v) { record.SetBeforeUnderlineFlag(v); });
    const short after = m_underlineAfter == 1   ? IOTotalInstrClass::SingleUnderlineAfterTotal
                        : m_underlineAfter == 2 ? IOTotalInstrClass::DoubleUnderlineAfterTotal
                                                : IOTotalInstrClass::NoUnderlineAfter;
    store(record.GetAfterUnderlineFlag(), after, [&](short v) { record.SetAfterUnderlineFlag(v); });
    // The check box yields 0 or 1, so a record holding another nonzero flag, say 5, shows as
    // checked and is rewritten as 1 on OK, which counts as a change.
    store(record.GetConditionalPrintFlag(), static_cast<unsigned short>(m_conditional != 0 ? 1 : 0),
          [&](unsigned short v) { record.SetConditionalPrintFlag(v); });
    store(record.GetReverseSymbolFlag(), static_cast<unsigned short>(m_reverse != 0 ? 1 : 0),
          [&](unsigned short v) { record.SetReverseSymbolFlag(v); });
    // The one result of `store` that is kept: a new offset also requires the window to redraw the
    // next total, beyond this line.
    const bool offsetChanged = store(record.GetTotalOffset(), to_thousandths(m_offset),
                                     [&](unsigned short v) { record.SetTotalOffset(v); });
    if (m_twoTitles) {
        store(record.GetTitle2(), m_title2, [&](const std::string& v) { record.SetTitle2(v); });
        store(record.GetIndent2(), to_thousandths(m_title2Pos),
              [&](unsigned short v) { record.SetIndent2(v); });
    } else {
        // Without a second title column the second title goes; that alone is no change.
        record.SetTitle2("");
        record.SetIndent2(0);
    }
    if (changed && m_window != nullptr) {
        m_window->SetModified();
        m_total->Redraw(*m_window);
        if (offsetChanged) {
            m_window->RedrawNextTotal();
        }
    }
    EndDialog(IDOK);
}

// Shared end of the three font handlers. A font can change the line's height, so the layout is
// redone from the current line before that area is invalidated, where OnOK merely redraws the
// line.
void TotalOptDlg::FontStored() {
    if (m_window != nullptr) {
        m_window->SetModified();
        m_window->RelayoutFromCurrent();
        m_window->InvalidateFromCurrent();
    }
}

void TotalOptDlg::OnTotalFont() {
    IOTotalInstrClass& record = Record();
    // Without a window there is no design font to ask for, and 0 is passed instead.
    const short designFont = m_window != nullptr ? m_window->DesignFontNumber() : 0;
    DesignFontDlg dialog(record.GetTotalFontNum(), designFont, "Total Instruction Font");
    // The total font dialog alone is given the line's bold, italic and underline settings; the two
    // title dialogs are opened without them.
    dialog.SetFontEffects(record.IsBold(), record.IsItalic(), record.IsUnderline());
    // Both conditions are needed: closing the font dialog with an unchanged font must neither
    // write to the record nor mark the design modified.
    if (dialog.DoModal() != IDCANCEL && dialog.IsChanged()) {
        record.SetTotalFont(dialog.GetFontNumber());
        FontStored();
    }
    UpdateButtonTexts();
}

void TotalOptDlg::OnTitleFont() {
    IOTotalInstrClass& record = Record();
    const short designFont = m_window != nullptr ? m_window->DesignFontNumber() : 0;
    DesignFontDlg dialog(record.GetTitleFontNum(), designFont, "Total Title Font");
    if (dialog.DoModal() != IDCANCEL && dialog.IsChanged()) {
        record.SetTitleFont(dialog.GetFontNumber());
        FontStored();
    }
    UpdateButtonTexts();
}

// Reached from the second title's font button, which exists only under two titles.
void TotalOptDlg::OnTitle2Font() {
    IOTotalInstrClass& record = Record();
    const short designFont = m_window != nullptr ? m_window->DesignFontNumber() : 0;
    DesignFontDlg dialog(record.GetTitle2FontNum(), designFont, "Total Title 2 Font");
    if (dialog.DoModal() != IDCANCEL && dialog.IsChanged()) {
        record.SetTitle2Font(dialog.GetFontNumber());
        FontStored();
    }
    UpdateButtonTexts();
}
