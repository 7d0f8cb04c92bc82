/*
 * Builds the design options sheet and carries its values between the controls and the design
 * record. Each of the three pages copies the record's values into its members when constructed,
 * and DoDataExchange moves them between members and controls. Nothing is written to the record
 * until OnOK, which checks the active page and then calls Apply on all three with one shared
 * modified flag. The default font button stands outside this path, as it changes the window's font
 * at once. Radio and combo members hold indexes, so the order of the buttons and list entries is
 * tied to the stored values.
 */
#include "editor/design_opts_dlg.h"

#include <memory>
#include <utility>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/abnormal_sign_mask_edit.h"
#include "editor/design_window.h"
#include "editor/edit_filter.h"
#include "model/io_stmt_des.h"
#include "model/option_enums.h"
#include "platform/print/xpf_font.h"
#include "platform/ui/copy_back.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_dialog_unit.h"

namespace {

// The margin, gap and widths are dialog units and go through kvDialogUnit before Qt gets them; the
// last two constants are counts of list entries.
constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kShortEditWidth = 30;
constexpr int kDescriptionWidth = 120;
// Both counts serve twice: OnInitDialog fills the lists up to them, and Apply accepts only indexes
// below them. A new format therefore needs its count raised and a text from the matching translate
// function.
constexpr int kTextDateFormats = 6;
constexpr int kColDateFormats = 10;

// Reads the bytes as Latin-1, so a UTF-8 literal with characters outside ASCII would show each of
// its bytes as a separate character.
QString qs(const char* text) {
    return QString::fromLatin1(text);
}

std::uint16_t u16(int value) {
    return static_cast<std::uint16_t>(value);
}

// The rounding method's stored values in the order of its radio buttons.
constexpr RoundingMethodOpts kMethods[] = {kRoundEachLine, kAddThenRound, kRoundAndCarry};

QGridLayout* page_grid(kvPropertyPage& page) {
    const kvDialogUnit du(page);
    auto* grid = new QGridLayout(&page);
    grid->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    grid->setHorizontalSpacing(du.X(kGap));
    grid->setVerticalSpacing(du.Y(kGap));
    return grid;
}

// A label with a mnemonic that gives the focus to `buddy`.
QLabel* label_for(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(qs(text), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// ---- General ----

DesGeneralDlg::DesGeneralDlg(const IOStmtDes& design, DesignWindow* window)
    : kvPropertyPage(kTemplate), m_window(window) {
    SetWindowText("General");
    // The members are a snapshot of the record. Edits stay in them until Apply, so leaving the
    // sheet without OK drops them.
    m_description = design.GetStmtDesDesc();
    m_startPage = design.GetStartingPageNum();
    m_headerOn1stPg = design.GetPrintHeaderOn1stPg();
    m_footerOn1stPg = design.GetPrintFooterOn1stPg();
    m_pageNumOn1stPg = design.GetPrintPageNumOn1stPg();
    m_repeatHeadings = design.GetRepeatColHdgs();
    // The index of the orientation radio buttons: 0 is Portrait, 1 is Landscape. Apply turns it
    // back with the same rule.
    m_orientation = design.IsLandscape() ? 1 : 0;
    m_shrinkToFit = design.GetShrinkToFit();
    m_textDateFormat = design.GetDateFormatA();
    m_colDateFormat = design.GetColumnDateFormat();

    const kvDialogUnit du(*this);
    QGridLayout* grid = page_grid(*this);
    int row = 0;
    auto* description = AddControl(kIdDescription, new QLineEdit(this));
    description->setMinimumWidth(du.X(kDescriptionWidth));
    grid->addWidget(label_for(this, "De&scription:", description), row, 0);
    grid->addWidget(description, row, 1, 1, 2);
    ++row;
    auto* textDate =
        AddControl(kIdTextDateFormat, new kvComboBox(kvComboBox::Style::DropDownList, false, this));
    grid->addWidget(label_for(this, "&Text field date format:", textDate), row, 0);
    grid->addWidget(textDate, row, 1, 1, 2);
    ++row;
    auto* colDate =
        AddControl(kIdColDateFormat, new kvComboBox(kvComboBox::Style::DropDownList, false, this));
    grid->addWidget(label_for(this, "&Column heading date format:", colDate), row, 0);
    grid->addWidget(colDate, row, 1, 1, 2);
    ++row;

    auto* orientation = new QGroupBox(qs("Orientation"), this);
    auto* orientationRow = new QHBoxLayout(orientation);
    // The group box is the parent of both buttons, which is what makes them exclude each other in
    // Qt. Portrait has to stay first, because DoDataExchange passes its id as the start of the
    // group and index 0 stands for it.
    orientationRow->addWidget(AddControl(kIdPortrait, new QRadioButton(qs("Portr&ait"), orientation)));
    orientationRow->addWidget(AddControl(kIdLandscape, new QRadioButton(qs("&Landscape"), orientation)));
    orientationRow->addStretch(1);
    grid->addWidget(orientation, row, 0, 1, 3);
    ++row;

    auto* firstPage = new QGroupBox(qs("First page options"), this);
    auto* firstPageColumn = new QVBoxLayout(firstPage);
    const std::pair<int, const char*> checks[] = {
        {kIdHeaderOn1stPg, "Print the &header on the first page"},
        {kIdFooterOn1stPg, "Print the &footer on the first page"},
        {kIdPageNumOn1stPg, "Print the &page number on the first page"},
    };
    for (const auto& [id, text] : checks) {
        firstPageColumn->addWidget(AddControl(id, new QCheckBox(qs(text), firstPage)));
    }
    grid->addWidget(firstPage, row, 0, 1, 3);
    ++row;
    grid->addWidget(AddControl(kIdRepeatHeadings, new QCheckBox(qs("&Repeat column headings"), this)), row, 0,
                    1, 3);
    ++row;
    grid->addWidget(AddControl(kIdShrinkToFit, new QCheckBox(qs("&Shrink To Fit"), this)), row, 0, 1, 3);
    ++row;
    auto* start = AddControl(kIdStartPage, new QLineEdit(this));
    start->setFixedWidth(du.X(kShortEditWidth));
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(label_for(this, "Start page &numbering with number:", start));
    startRow->addWidget(start);
    startRow->addStretch(1);
    grid->addLayout(startRow, row, 0, 1, 3);
    ++row;

    auto* font = new QGroupBox(qs("Design font"), this);
    auto* fontRow = new QHBoxLayout(font);
    // This text is only a placeholder; OnInitDialog replaces it through ShowFontName.
    auto* fontName = AddControl(kIdFontName, new QLabel(qs("Font pretty name goes here"), font));
    fontRow->addWidget(fontName, 1);
    // AddButton is given no parent. Since fontRow belongs to the group box, adding the button to
    // that layout makes the box its parent.
    auto* defaultFont = AddButton(kIdDefaultFont, "&Default font");
    fontRow->addWidget(defaultFont);
    grid->addWidget(font, row, 0, 1, 3);
    ++row;
    grid->setColumnStretch(1, 1);
    // By now row is 9, one past the last used row. Giving this empty row the stretch lets it take
    // the spare height and keeps the controls together at the top.
    grid->setRowStretch(row, 1);

    MapClicked(kIdDefaultFont, [this] { OnDefaultFont(); });
}

// The lists are filled before the base class initialises the page, so that an index set in a combo
// box finds its entry already there.
bool DesGeneralDlg::OnInitDialog() {
    auto* textDate = GetDlgItemAs<kvComboBox>(kIdTextDateFormat);
    // Entries go in by ascending enum value because the combo index itself is stored as the
    // format: the third entry stands for value 2.
    for (int format = 0; format < kTextDateFormats; ++format) {
        textDate->AddString(translate_text_date_format_opt(static_cast<DateFormatOpts>(format)));
    }
    auto* colDate = GetDlgItemAs<kvComboBox>(kIdColDateFormat);
    for (int format = 0; format < kColDateFormats; ++format) {
        colDate->AddString(translate_col_date_format_opt(static_cast<ColDateFormatOpts>(format)));
    }
    ShowFontName();
    return kvPropertyPage::OnInitDialog();
}

// Called when the page opens and again after a font change. Without a window it describes font
// number 0.
void DesGeneralDlg::ShowFontName() {
    // The whole display name (face, size and characteristics): a name cut at 32 characters would
    // end in the middle of a word for the longer faces.
    const std::unique_ptr<xpf_font_spec> spec =
        xpf_fs_construct(m_window != nullptr ? m_window->DesignFontNumber() : 0);
    SetDlgItemText(kIdFontName, platform::font_pretty_name(*spec));
}

void DesGeneralDlg::OnDefaultFont() {
    if (m_window == nullptr) {
        return;
    }
    // The font changes now, whatever the sheet ends with: the window has scaled and laid out its
    // lines in it already.
    m_window->ChangeDesignFont();
    // The name is read from the window again, so the label shows the font now in use, also when
    // the change left it as it was.
    ShowFontName();
}

// The same calls serve both directions; dx decides whether members fill the controls or controls
// fill the members.
void DesGeneralDlg::DoDataExchange(kvDataExchange& dx) {
    DDX_Text(dx, kIdDescription, m_description);
    DDX_CBIndex(dx, kIdTextDateFormat, m_textDateFormat);
    DDX_CBIndex(dx, kIdColDateFormat, m_colDateFormat);
    DDX_Radio(dx, kIdPortrait, m_orientation);
    DDX_Check(dx, kIdHeaderOn1stPg, m_headerOn1stPg);
    DDX_Check(dx, kIdFooterOn1stPg, m_footerOn1stPg);
    DDX_Check(dx, kIdPageNumOn1stPg, m_pageNumOn1stPg);
    DDX_Check(dx, kIdRepeatHeadings, m_repeatHeadings);
    DDX_Check(dx, kIdShrinkToFit, m_shrinkToFit);
    DDX_Text(dx, kIdStartPage, m_startPage);
    // Tests the member, not the control, so it has to follow the DDX_Text that fills m_startPage.
    // It admits 0 to 999.
    DDV_MinMaxInt(dx, m_startPage, 0, 999);
}

// The values go straight from the members into the record, so the page's controls must have been
// exchanged before; OnOK sees to this for the active page.
void DesGeneralDlg::Apply(bool& modified, IOStmtDes& d) {
    copy_back(m_description, d, &IOStmtDes::GetStmtDesDesc, &IOStmtDes::SetStmtDesDesc, modified);
    copy_back(m_startPage, d, &IOStmtDes::GetStartingPageNum, &IOStmtDes::SetStartingPageNum, modified);
    copy_back(u16(m_headerOn1stPg), d, &IOStmtDes::GetPrintHeaderOn1stPg, &IOStmtDes::SetPrintHeaderOn1stPg,
              modified);
    copy_back(u16(m_footerOn1stPg), d, &IOStmtDes::GetPrintFooterOn1stPg, &IOStmtDes::SetPrintFooterOn1stPg,
              modified);
    copy_back(u16(m_pageNumOn1stPg), d, &IOStmtDes::GetPrintPageNumOn1stPg,
              &IOStmtDes::SetPrintPageNumOn1stPg, modified);
    copy_back(u16(m_repeatHeadings), d, &IOStmtDes::GetRepeatColHdgs, &IOStmtDes::SetRepeatColHdgs, modified);
    copy_back(u16(m_shrinkToFit), d, &IOStmtDes::GetShrinkToFit, &IOStmtDes::SetShrinkToFit, modified);
    // A stored format the list does not hold shows no selection; the stored value then stays.
    if (m_textDateFormat >= 0 && m_textDateFormat < kTextDateFormats) {
        copy_back(static_cast<DateFormatOpts>(m_textDateFormat), d, &IOStmtDes::GetDateFormatA,
                  &IOStmtDes::SetDateFormat, modified);
    }
    // Works like the text format above with ten entries. A stored 12, for example, fails the test
    // whether the exchange leaves it as it is or turns it into -1, and the record keeps its 12.
    if (m_colDateFormat >= 0 && m_colDateFormat < kColDateFormats) {
        copy_back(static_cast<ColDateFormatOpts>(m_colDateFormat), d, &IOStmtDes::GetColumnDateFormat,
                  &IOStmtDes::SetColumnDateFormat, modified);
    }
    // A negative index means that no button is chosen and changes nothing. Otherwise the record is
    // touched only on a real change: with a portrait record, index 1 compares true with false and
    // goes on, while index 0 compares false with false and stops, so the window is not told for
    // nothing.
    if (m_orientation >= 0 && (m_orientation == 1) != d.IsLandscape()) {
        const bool landscape = m_orientation == 1;
        // Set before the window is told, so that anything the window reads from this record during
        // the change already has the new orientation.
        d.SetLandscape(landscape);
        modified = true;
        if (m_window != nullptr) {
            m_window->ChangeOrientation(landscape);
        }
    }
}

// ---- Amount ----

DesAmountDlg::DesAmountDlg(const IOStmtDes& design) : kvPropertyPage(kTemplate) {
    SetWindowText("Amount");
    m_currency = design.GetCurrencySymbol();
    m_percent = design.GetPercentSymbol();
    m_ratio = design.GetRatioSymbol();
    m_percentPlaces = design.GetPercentDecPlaces();
    m_ratioPlaces = design.GetRatioDecPlaces();
    m_unitsPlaces = design.GetUnitsDecPlaces();
    // Index 1 is Floating. Any other stored position shows as Fixed, and Apply then writes it as
    // Fixed.
    m_position = design.GetCurrencySymbolPos() == kCurrencySymbolFloating ? 1 : 0;
    m_zero = design.GetZeroPrintString();
    m_mask = design.GetAbnormalSignMask();
    m_commas = design.GetPrintThousandsSeparator();

    const kvDialogUnit du(*this);
    QGridLayout* grid = page_grid(*this);
    // A labelled edit in row `row` of `box`'s grid.
    auto editRow = [&](QGroupBox* box, QGridLayout* boxGrid, int row, int id, const char* label,
                       QLineEdit* edit) {
        // Registers the edit under its id, which is how DoDataExchange finds it. The id must be
        // the one used there, or the member is never connected to this edit.
        AddControl(id, edit);
        edit->setFixedWidth(du.X(kShortEditWidth));
        boxGrid->addWidget(label_for(box, label, edit), row, 0);
        boxGrid->addWidget(edit, row, 1, Qt::AlignLeft);
    };
    auto* symbols = new QGroupBox(qs("Symbols"), this);
    auto* symbolsGrid = new QGridLayout(symbols);
    const std::pair<int, const char*> symbolEdits[] = {
        {kIdCurrency, "&Currency:"}, {kIdPercent, "&Percent:"}, {kIdRatio, "&Ratio:"}};
    // The rows follow the order of the table, so an entry added to symbolEdits gets the next row
    // by itself.
    int symbolRow = 0;
    for (const auto& [id, text] : symbolEdits) {
        auto* edit = new EditFilter(symbols);
        edit->SetFilterMode(2);
        edit->setMaxLength(3);
        editRow(symbols, symbolsGrid, symbolRow++, id, text, edit);
    }
    grid->addWidget(symbols, 0, 0);
    auto* places = new QGroupBox(qs("Decimal places"), this);
    auto* placesGrid = new QGridLayout(places);
    const std::pair<int, const char*> placesEdits[] = {
        {kIdPercentPlaces, "P&ercent:"}, {kIdRatioPlaces, "R&atio:"}, {kIdUnitsPlaces, "&Units:"}};
    int placesRow = 0;
    for (const auto& [id, text] : placesEdits) {
        auto* edit = new QLineEdit(places);
        // One character is enough for the 0 to 9 that DoDataExchange admits. Allowing more places
        // means changing this limit and the range check together.
        edit->setMaxLength(1);
        editRow(places, placesGrid, placesRow++, id, text, edit);
    }
    grid->addWidget(places, 0, 1);

    auto* position = new QGroupBox(qs("Currency symbol position"), this);
    auto* positionRow = new QHBoxLayout(position);
    positionRow->addWidget(AddControl(kIdFixed, new QRadioButton(qs("Fi&xed"), position)));
    positionRow->addWidget(AddControl(kIdFloating, new QRadioButton(qs("&Floating"), position)));
    positionRow->addStretch(1);
    grid->addWidget(position, 1, 0, 1, 2);

    auto* zero = AddControl(kIdZero, new EditFilter(this));
    zero->SetFilterMode(1);
    zero->setMaxLength(5);
    // 40 dialog units, a little wider than the 30 of the symbol edits, as these two fields take up
    // to 5 and 7 characters.
    zero->setFixedWidth(du.X(kShortEditWidth + 10));
    auto* mask = AddControl(kIdMask, new AbnormalSignMaskEdit(this));
    mask->setMaxLength(7);
    mask->setFixedWidth(du.X(kShortEditWidth + 10));
    auto* printing = new QGridLayout;
    printing->addWidget(label_for(this, "Print &zero values as:", zero), 0, 0);
    printing->addWidget(zero, 0, 1, Qt::AlignLeft);
    printing->addWidget(label_for(this, "Print abnormal &sign as:", mask), 1, 0);
    printing->addWidget(mask, 1, 1, Qt::AlignLeft);
    printing->setColumnStretch(1, 1);
    grid->addLayout(printing, 2, 0, 1, 2);
    grid->addWidget(AddControl(kIdCommas, new QCheckBox(qs("Print co&mmas"), this)), 3, 0, 1, 2);
    // Rows 0 to 3 hold controls; the empty row 4 takes the spare height.
    grid->setRowStretch(4, 1);
}

// Each range check stands directly after the exchange of its own member, since it tests the value
// just read. The symbols, the zero text and the mask have no check here; their edits limit the
// length.
void DesAmountDlg::DoDataExchange(kvDataExchange& dx) {
    DDX_Text(dx, kIdCurrency, m_currency);
    DDX_Text(dx, kIdPercent, m_percent);
    DDX_Text(dx, kIdRatio, m_ratio);
    DDX_Text(dx, kIdPercentPlaces, m_percentPlaces);
    DDV_MinMaxInt(dx, m_percentPlaces, 0, 9);
    DDX_Text(dx, kIdRatioPlaces, m_ratioPlaces);
    DDV_MinMaxInt(dx, m_ratioPlaces, 0, 9);
    DDX_Text(dx, kIdUnitsPlaces, m_unitsPlaces);
    DDV_MinMaxInt(dx, m_unitsPlaces, 0, 9);
    // Counts from the Fixed button, so Fixed gives 0 and Floating 1, as the constructor and Apply
    // expect.
    DDX_Radio(dx, kIdFixed, m_position);
    DDX_Text(dx, kIdZero, m_zero);
    DDX_Text(dx, kIdMask, m_mask);
    DDX_Check(dx, kIdCommas, m_commas);
}

// Const, unlike the General page's Apply, as it changes only the record and the flag and has no
// window to inform.
void DesAmountDlg::Apply(bool& modified, IOStmtDes& d) const {
    copy_back(m_currency, d, &IOStmtDes::GetCurrencySymbol, &IOStmtDes::SetCurrencySymbol, modified);
    copy_back(m_percent, d, &IOStmtDes::GetPercentSymbol, &IOStmtDes::SetPercentSymbol, modified);
    copy_back(m_ratio, d, &IOStmtDes::GetRatioSymbol, &IOStmtDes::SetRatioSymbol, modified);
    copy_back(m_percentPlaces, d, &IOStmtDes::GetPercentDecPlaces, &IOStmtDes::SetPercentDecPlaces, modified);
    copy_back(m_ratioPlaces, d, &IOStmtDes::GetRatioDecPlaces, &IOStmtDes::SetRatioDecPlaces, modified);
    copy_back(m_unitsPlaces, d, &IOStmtDes::GetUnitsDecPlaces, &IOStmtDes::SetUnitsDecPlaces, modified);
    copy_back(m_zero, d, &IOStmtDes::GetZeroPrintString, &IOStmtDes::SetZeroPrintString, modified);
    copy_back(m_mask, d, &IOStmtDes::GetAbnormalSignMask, &IOStmtDes::SetAbnormalSignMask, modified);
    copy_back(u16(m_commas), d, &IOStmtDes::GetPrintThousandsSeparator,
              &IOStmtDes::SetPrintThousandsSeparator, modified);
    // With neither button chosen the index is negative and the stored position stays.
    if (m_position >= 0) {
        copy_back(m_position == 1 ? kCurrencySymbolFloating : kCurrencySymbolFixed, d,
                  &IOStmtDes::GetCurrencySymbolPos, &IOStmtDes::SetCurrencySymbolPos, modified);
    }
}

// ---- Rounding ----

DesRoundDlg::DesRoundDlg(const IOStmtDes& design) : kvPropertyPage(kTemplate) {
    SetWindowText("Rounding");
    const int level = design.GetRoundToNearestOpt();
    // The stored level serves directly as the radio index, so the buttons below must stand in the
    // order of the enum values, starting with no rounding at 0.
    m_level = level >= kRoundToNone && level <= kRoundToThousand ? level : 0;
    // The method needs a search, because its stored values need not follow the button order. A
    // design with kRoundAndCarry matches kMethods[2] and selects the third button; without a match
    // the index stays -1 and no button is selected.
    m_method = -1;
    for (int i = 0; i < 3; ++i) {
        if (design.GetRoundingMethodOpt() == kMethods[i]) {
            m_method = i;
        }
    }
    m_truncate = design.GetTruncZerosAfterRound();

    QGridLayout* grid = page_grid(*this);
    auto* levelBox = new QGroupBox(qs("Rounding level"), this);
    auto* levelColumn = new QVBoxLayout(levelBox);
    // The order here is the order of the levels. Inserting or moving an entry would shift the
    // index and so change the level that Apply stores.
    const std::pair<int, const char*> levels[] = {
        {kIdNoRounding, "&No rounding"},
        {kIdNearest1, "Round to the nearest 1"},
        {kIdNearest10, "Round to the nearest 10"},
        {kIdNearest100, "Round to the nearest 100"},
        {kIdNearest1000, "Round to the nearest 1000"},
    };
    for (const auto& [id, text] : levels) {
        // The level buttons have levelBox as parent and the method buttons methodBox. Qt makes
        // radio buttons with the same parent exclude each other, so under one common parent a
        // choice of method would clear the level.
        levelColumn->addWidget(AddControl(id, new QRadioButton(qs(text), levelBox)));
    }
    grid->addWidget(levelBox, 0, 0);
    auto* methodBox = new QGroupBox(qs("Rounding method"), this);
    auto* methodColumn = new QVBoxLayout(methodBox);
    // Must keep the order of kMethods, which turns the index of the chosen button back into the
    // stored value.
    const std::pair<int, const char*> methods[] = {{kIdEachLine, "&Round each line"},
                                                   {kIdAddThenRound, "&Add, then round"},
                                                   {kIdRoundAndCarry, "Round and &carry"}};
    for (const auto& [id, text] : methods) {
        methodColumn->addWidget(AddControl(id, new QRadioButton(qs(text), methodBox)));
    }
    methodColumn->addStretch(1);
    grid->addWidget(methodBox, 0, 1);
    grid->addWidget(AddControl(kIdTruncate, new QCheckBox(qs("&Truncate zeroes after rounding"), this)), 1, 0,
                    1, 2);
    grid->setRowStretch(2, 1);
}

// Each DDX_Radio starts at the first button of its own group, so the two indexes are independent
// of each other.
void DesRoundDlg::DoDataExchange(kvDataExchange& dx) {
    DDX_Radio(dx, kIdNoRounding, m_level);
    DDX_Radio(dx, kIdEachLine, m_method);
    DDX_Check(dx, kIdTruncate, m_truncate);
}

void DesRoundDlg::Apply(bool& modified, IOStmtDes& d) const {
    // The index is the level; a stored level outside the list was shown as "No rounding" and is
    // written back as such.
    if (m_level >= kRoundToNone && m_level <= kRoundToThousand) {
        copy_back(static_cast<RoundToNearestOpts>(m_level), d, &IOStmtDes::GetRoundToNearestOpt,
                  &IOStmtDes::SetRoundToNearestOpt, modified);
    }
    // No method chosen (a stored method outside the list) keeps the stored one.
    if (m_method >= 0 && m_method < 3) {
        // Index 1, "Add, then round", is written as kMethods[1], kAddThenRound: the reverse of the
        // search in the constructor.
        copy_back(kMethods[m_method], d, &IOStmtDes::GetRoundingMethodOpt, &IOStmtDes::SetRoundingMethodOpt,
                  modified);
    }
    copy_back(u16(m_truncate), d, &IOStmtDes::GetTruncZerosAfterRound, &IOStmtDes::SetTruncZerosAfterRound,
              modified);
}

// ---- the sheet ----

DesignOptsDlg::DesignOptsDlg(QWidget* parent, IOStmtDes* design, DesignWindow* window, bool* modified)
    : kvPropertySheet("Design Options", parent, 0, kHelpId), m_design(design), m_modified(modified),
      m_general(new DesGeneralDlg(*design, window)), m_amount(new DesAmountDlg(*design)),
      m_rounding(new DesRoundDlg(*design)) {
    // The sheet keeps its own pointers to the pages because OnOK calls Apply on each of them by
    // type. The pages have already read the design at this point, so it must not be null, whereas
    // the window and the modified pointer may be.
    AddPage(m_general);
    AddPage(m_amount);
    AddPage(m_rounding);
}

void DesignOptsDlg::OnOK() {
    // The pages left before were exchanged when they were left; one never opened keeps what it read.
    kvPropertyPage* active = GetActivePage();
    // When the active page's exchange fails, the sheet stays open and no page has been applied
    // yet, so the record is never left half written by a bad entry.
    if (active != nullptr && !active->UpdateData(true)) {
        return;
    }
    // One flag runs through the three calls, so a change on any page, such as a new currency
    // symbol on the Amount page, is enough to mark the design.
    bool modified = false;
    m_general->Apply(modified, *m_design);
    m_amount->Apply(modified, *m_design);
    m_rounding->Apply(modified, *m_design);
    // The caller's flag is only ever raised. An OK without changes leaves it alone, so a design
    // that was already modified stays so.
    if (modified && m_modified != nullptr) {
        *m_modified = true;
    }
    EndDialog(IDOK);
}
