/*
 * Lets the user edit a statement group's options on three pages of a property sheet. Each page
 * copies the group's values into its own members and builds its controls in the constructor, moves
 * values between members and controls in DoDataExchange, and writes them back in CopyTo. The
 * shared base page keeps a list of locks, each tying a check box to the controls it enables. The
 * sheet's OnOK is where the pages are written to the group, and it does so only after the data
 * exchange there has succeeded.
 */
#include "app/stmt_grp_opts_dlg.h"

#include <utility>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/abnormal_sign_mask_edit.h"
#include "editor/edit_filter.h"
#include "model/option_enums.h"
#include "model/stmt_grp.h"
#include "platform/ui/copy_back.h"
#include "platform/ui/kv_combo_box.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"

namespace {

// The margin, gap and edit width are in dialog units; the constructors pass them through
// kvDialogUnit before giving them to Qt.
constexpr int kMargin = 7;
constexpr int kGap = 4;
constexpr int kEditWidth = 40;
// The date list gets one entry for each value from 0 to 5, so an entry's index is also its
// DateFormatOpts value. A new format needs this count raised.
constexpr int kDateFormats = 6;

QString qs(const char* text) {
    return QString::fromLatin1(text);
}

// The rounding method's stored values in the order of its radio buttons.
constexpr RoundingMethodOpts kMethods[] = {kRoundEachLine, kAddThenRound, kRoundAndCarry};

} // namespace

// ---- StmtGrpOptsPage ----

bool StmtGrpOptsPage::OnInitDialog() {
    // UpdateEnabling reads the check boxes themselves, not the members, so it has to run after the
    // base class has set the page up.
    kvPropertyPage::OnInitDialog();
    UpdateEnabling();
    return true;
}

// Ties a check box to the controls that are usable only while it is checked. The constructors call
// this after adding the controls concerned. A click on any registered check box runs the whole
// list again, so no lock needs a handler of its own.
void StmtGrpOptsPage::Unlocks(int check, std::vector<int> ids) {
    m_locks.push_back({check, std::move(ids)});
    MapClicked(check, [this] { UpdateEnabling(); });
}

// Sets every locked control from the present state of its check box. Locks are applied in the
// order they were added, so an id listed under two check boxes would end up with the state of the
// later one; each id should therefore appear in a single lock.
void StmtGrpOptsPage::UpdateEnabling() {
    for (const Lock& lock : m_locks) {
        const bool on = IsDlgButtonChecked(lock.check) != 0;
        for (const int id : lock.ids) {
            EnableDlgItem(id, on);
        }
    }
}

// ---- General ----

StmtGrpGeneralPage::StmtGrpGeneralPage(const StmtGrp& group) : StmtGrpOptsPage(kTemplate) {
    // The members are filled from the group before any control is made. A page the user never
    // opens therefore still holds the group's own values when CopyTo runs on it.
    SetWindowText("General");
    // Any non-zero stored value becomes 1, which gives the check box a plain on or off; the flags
    // below are taken as stored.
    m_restart = group.GetRestartPageNums() != 0 ? 1 : 0;
    m_startPage = group.GetStartingPageNum();
    m_dateFormat = group.GetDateFormatA();
    m_dateFormatOverride = group.GetDateFormatOverride();
    m_printHeader = group.GetPrintHeaderOn1stPg();
    m_headerOverride = group.GetPrintHeaderOn1stPgOverride();
    m_printFooter = group.GetPrintFooterOn1stPg();
    m_footerOverride = group.GetPrintFooterOn1stPgOverride();
    m_printPageNum = group.GetPrintPageNumOn1stPg();
    m_pageNumOverride = group.GetPrintPageNumOn1stPgOverride();
    m_repeatHeadings = group.GetRepeatColHdgs();
    m_repeatOverride = group.GetRepeatColHdgsOverride();

    const kvDialogUnit du(*this);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    grid->setHorizontalSpacing(du.X(kGap));
    grid->setVerticalSpacing(du.Y(kGap));
    // The grid has three columns: the override check box, the label, and the control. Wider items
    // such as this one span all three.
    auto* restart = AddControl(
        kIdRestart, new QCheckBox(qs("Re&start page numbering for each statement in the group"), this));
    grid->addWidget(restart, 0, 0, 1, 3);
    auto* startLabel =
        AddControl(kIdStartPageLabel, new QLabel(qs("Start page &numbering with number:"), this));
    auto* start = AddControl(kIdStartPage, new QLineEdit(this));
    start->setFixedWidth(du.X(kEditWidth));
    // The buddy link makes the label's & shortcut move the focus to the edit, since a label cannot
    // take it.
    startLabel->setBuddy(start);
    grid->addWidget(startLabel, 1, 1);
    grid->addWidget(start, 1, 2, Qt::AlignLeft);
    grid->addWidget(AddControl(kIdOverrideHeading, new QLabel(qs("Override Design Options?"), this)), 2, 0, 1,
                    3);

    auto* dateOverride = AddControl(kIdDateFormatOverride, new QCheckBox(qs("-->"), this));
    auto* dateLabel = AddControl(kIdDateFormatLabel, new QLabel(qs("&Date format:"), this));
    auto* date = AddControl(kIdDateFormat, new kvComboBox(kvComboBox::Style::DropDownList, false, this));
    dateLabel->setBuddy(date);
    grid->addWidget(dateOverride, 3, 0);
    grid->addWidget(dateLabel, 3, 1);
    grid->addWidget(date, 3, 2);

    auto* box = AddControl(kIdFirstPageBox, new QGroupBox(qs("First page options"), this));
    auto* boxGrid = new QGridLayout(box);
    struct FirstPageRow {
        int override;
        int check;
        const char* text;
    };
    // Each entry makes a pair of check boxes in the box's own grid, the override in column 0 and
    // the option it governs in column 1. A further entry also needs a member, its Unlocks call,
    // its two lines in DoDataExchange and its two in CopyTo.
    const FirstPageRow firstPage[] = {
        {kIdHeaderOverride, kIdPrintHeader, "Print the &header on the first page"},
        {kIdFooterOverride, kIdPrintFooter, "Print the &footer on the first page"},
        {kIdPageNumOverride, kIdPrintPageNum, "Print the &page number on the first page"},
    };
    int boxRow = 0;
    for (const FirstPageRow& r : firstPage) {
        boxGrid->addWidget(AddControl(r.override, new QCheckBox(qs("-->"), box)), boxRow, 0);
        boxGrid->addWidget(AddControl(r.check, new QCheckBox(qs(r.text), box)), boxRow, 1);
        ++boxRow;
    }
    grid->addWidget(box, 4, 0, 1, 3);
    grid->addWidget(AddControl(kIdRepeatOverride, new QCheckBox(qs("-->"), this)), 5, 0);
    grid->addWidget(AddControl(kIdRepeatHeadings, new QCheckBox(qs("&Repeat column headings"), this)), 5, 1,
                    1, 2);
    // Row 6 is empty and takes all the spare height, which keeps rows 0 to 5 together at the top.
    grid->setRowStretch(6, 1);

    // The restart option is itself the key here: a starting number can be entered only while
    // restarting is checked. Labels are listed with their controls so that both are greyed
    // together.
    Unlocks(kIdRestart, {kIdStartPageLabel, kIdStartPage});
    Unlocks(kIdDateFormatOverride, {kIdDateFormatLabel, kIdDateFormat});
    Unlocks(kIdHeaderOverride, {kIdPrintHeader});
    Unlocks(kIdFooterOverride, {kIdPrintFooter});
    Unlocks(kIdPageNumOverride, {kIdPrintPageNum});
    Unlocks(kIdRepeatOverride, {kIdRepeatHeadings});
}

bool StmtGrpGeneralPage::OnInitDialog() {
    // The entries must be in the list before the stored format is exchanged, because DDX_CBIndex
    // selects by index and an empty list has nothing to select.
    auto* date = GetDlgItemAs<kvComboBox>(kIdDateFormat);
    for (int format = 0; format < kDateFormats; ++format) {
        date->AddString(translate_text_date_format_opt(static_cast<DateFormatOpts>(format)));
    }
    return StmtGrpOptsPage::OnInitDialog();
}

// Serves both directions, from members to controls and back, with `dx` carrying the direction. A
// control added in the constructor needs a line here, or its edits never reach the member that
// CopyTo writes.
void StmtGrpGeneralPage::DoDataExchange(kvDataExchange& dx) {
    DDX_Check(dx, kIdRestart, m_restart);
    DDX_Text(dx, kIdStartPage, m_startPage);
    // Has to follow the exchange of m_startPage so that it tests the number just read: 999 is
    // accepted, 1000 is not.
    DDV_MinMaxInt(dx, m_startPage, 0, 999);
    DDX_CBIndex(dx, kIdDateFormat, m_dateFormat);
    DDX_Check(dx, kIdDateFormatOverride, m_dateFormatOverride);
    DDX_Check(dx, kIdHeaderOverride, m_headerOverride);
    DDX_Check(dx, kIdPrintHeader, m_printHeader);
    DDX_Check(dx, kIdFooterOverride, m_footerOverride);
    DDX_Check(dx, kIdPrintFooter, m_printFooter);
    DDX_Check(dx, kIdPageNumOverride, m_pageNumOverride);
    DDX_Check(dx, kIdPrintPageNum, m_printPageNum);
    DDX_Check(dx, kIdRepeatOverride, m_repeatOverride);
    DDX_Check(dx, kIdRepeatHeadings, m_repeatHeadings);
}

// Writes the page's members to the group and returns whether anything changed. The one `changed`
// flag is handed to each copy_back call, so it gathers the result for the whole page.
bool StmtGrpGeneralPage::CopyTo(StmtGrp& g) const {
    bool changed = false;
    // The check box members are plain ints for the data exchange; this brings them to the 16-bit
    // type used with the group's getters and setters.
    auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
    copy_back(u16(m_restart), g, &StmtGrp::GetRestartPageNums, &StmtGrp::SetRestartPageNums, changed);
    copy_back(m_startPage, g, &StmtGrp::GetStartingPageNum, &StmtGrp::SetStartingPageNum, changed);
    // A stored format the list does not hold shows no selection; the stored value then stays.
    if (m_dateFormat >= 0) {
        copy_back(static_cast<DateFormatOpts>(m_dateFormat), g, &StmtGrp::GetDateFormatA,
                  &StmtGrp::SetDateFormat, changed);
    }
    // Overrides and the values they govern are copied independently. A value is kept in the group
    // even while its override is off, so turning the override on again finds it there.
    copy_back(u16(m_dateFormatOverride), g, &StmtGrp::GetDateFormatOverride, &StmtGrp::SetDateFormatOverride,
              changed);
    copy_back(u16(m_printHeader), g, &StmtGrp::GetPrintHeaderOn1stPg, &StmtGrp::SetPrintHeaderOn1stPg,
              changed);
    copy_back(u16(m_headerOverride), g, &StmtGrp::GetPrintHeaderOn1stPgOverride,
              &StmtGrp::SetPrintHeaderOn1stPgOverride, changed);
    copy_back(u16(m_printFooter), g, &StmtGrp::GetPrintFooterOn1stPg, &StmtGrp::SetPrintFooterOn1stPg,
              changed);
    copy_back(u16(m_footerOverride), g, &StmtGrp::GetPrintFooterOn1stPgOverride,
              &StmtGrp::SetPrintFooterOn1stPgOverride, changed);
    copy_back(u16(m_printPageNum), g, &StmtGrp::GetPrintPageNumOn1stPg, &StmtGrp::SetPrintPageNumOn1stPg,
              changed);
    copy_back(u16(m_pageNumOverride), g, &StmtGrp::GetPrintPageNumOn1stPgOverride,
              &StmtGrp::SetPrintPageNumOn1stPgOverride, changed);
    copy_back(u16(m_repeatHeadings), g, &StmtGrp::GetRepeatColHdgs, &StmtGrp::SetRepeatColHdgs, changed);
    copy_back(u16(m_repeatOverride), g, &StmtGrp::GetRepeatColHdgsOverride,
              &StmtGrp::SetRepeatColHdgsOverride, changed);
    return changed;
}

// ---- Amount ----

StmtGrpAmountPage::StmtGrpAmountPage(const StmtGrp& group) : StmtGrpOptsPage(kTemplate) {
    // As on the General page, the members are loaded first and the controls built afterwards.
    // Every value here has a matching override member.
    SetWindowText("Amount");
    m_currency = group.GetCurrencySymbol();
    m_currencyOverride = group.GetCurrencySymbolOverride();
    m_percent = group.GetPercentSymbol();
    m_percentOverride = group.GetPercentSymbolOverride();
    m_ratio = group.GetRatioSymbol();
    m_ratioOverride = group.GetRatioSymbolOverride();
    m_percentPlaces = group.GetPercentDecPlaces();
    m_percentPlacesOverride = group.GetPercentDecPlacesOverride();
    m_ratioPlaces = group.GetRatioDecPlaces();
    m_ratioPlacesOverride = group.GetRatioDecPlacesOverride();
    m_unitsPlaces = group.GetUnitsDecPlaces();
    m_unitsPlacesOverride = group.GetUnitsDecPlacesOverride();
    // Gives the index of the radio button to show: 1 for Floating, 0 for Fixed and for any other
    // stored value. It relies on the Fixed button being added first.
    m_position = group.GetCurrencySymbolPos() == kCurrencySymbolFloating ? 1 : 0;
    m_positionOverride = group.GetCurrencySymbolPosOverride();
    m_zero = group.GetZeroPrintString();
    m_zeroOverride = group.GetZeroPrintOverride();
    m_mask = group.GetAbnormalSignMask();
    m_maskOverride = group.GetAbnormalSignMaskOverride();
    m_commas = group.GetPrintThousandsSeparator();
    m_commasOverride = group.GetPrintThousandsSepOverride();

    const kvDialogUnit du(*this);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    grid->setHorizontalSpacing(du.X(kGap));
    grid->setVerticalSpacing(du.Y(kGap));
    grid->addWidget(AddControl(kIdOverrideHeading, new QLabel(qs("Override Design Options?"), this)), 0, 0, 1,
                    3);
    // The next free row of the page's grid. The symbols box takes row 1, the decimal places row 2,
    // the currency position row 3, the zero text row 4, the sign mask row 5 and the commas row 6.
    int row = 1;
    // One row of a box: the override, the label and the edit.
    auto editRow = [&](QGroupBox* box, QGridLayout* boxGrid, int& boxRow, int override, int id,
                       const char* label, QLineEdit* edit) {
        auto* check = AddControl(override, new QCheckBox(qs("-->"), box));
        // The label's id is computed from the edit's, so id + kLabelOffset must not fall on the id
        // of another control on this page.
        auto* text = AddControl(id + kLabelOffset, new QLabel(qs(label), box));
        AddControl(id, edit);
        edit->setFixedWidth(du.X(kEditWidth));
        text->setBuddy(edit);
        boxGrid->addWidget(check, boxRow, 0);
        boxGrid->addWidget(text, boxRow, 1);
        boxGrid->addWidget(edit, boxRow, 2, Qt::AlignLeft);
        // boxRow is a reference, so each call moves the caller's counter on and the next call
        // lands one row lower.
        ++boxRow;
        // The lock is registered here, so rows made by this lambda need no Unlocks call of their
        // own.
        Unlocks(override, {id + kLabelOffset, id});
    };
    // Makes an edit for the currency, percent or ratio symbol, limited to three characters. The
    // parent is the box whose grid the edit will be placed in.
    auto symbolEdit = [](QWidget* parent) {
        auto* edit = new EditFilter(parent);
        edit->SetFilterMode(2);
        edit->setMaxLength(3);
        return edit;
    };
    // One character is enough for the 0 to 9 that DoDataExchange accepts; a wider range has to be
    // changed in both places.
    auto placesEdit = [](QWidget* parent) {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(1);
        return edit;
    };
    auto* symbols = AddControl(kIdSymbolsBox, new QGroupBox(qs("Symbols"), this));
    auto* symbolsGrid = new QGridLayout(symbols);
    int symbolRow = 0;
    editRow(symbols, symbolsGrid, symbolRow, kIdCurrencyOverride, kIdCurrency,
            "&Currency:", symbolEdit(symbols));
    editRow(symbols, symbolsGrid, symbolRow, kIdPercentOverride, kIdPercent,
            "&Percent:", symbolEdit(symbols));
    editRow(symbols, symbolsGrid, symbolRow, kIdRatioOverride, kIdRatio, "&Ratio:", symbolEdit(symbols));
    grid->addWidget(symbols, row, 0, 1, 3);
    ++row;
    auto* places = AddControl(kIdPlacesBox, new QGroupBox(qs("Decimal places"), this));
    auto* placesGrid = new QGridLayout(places);
    int placesRow = 0;
    editRow(places, placesGrid, placesRow, kIdPercentPlacesOverride, kIdPercentPlaces,
            "P&ercent:", placesEdit(places));
    editRow(places, placesGrid, placesRow, kIdRatioPlacesOverride, kIdRatioPlaces,
            "R&atio:", placesEdit(places));
    editRow(places, placesGrid, placesRow, kIdUnitsPlacesOverride, kIdUnitsPlaces,
            "&Units:", placesEdit(places));
    grid->addWidget(places, row, 0, 1, 3);
    ++row;

    grid->addWidget(AddControl(kIdPositionOverride, new QCheckBox(qs("-->"), this)), row, 0);
    auto* position = AddControl(kIdPositionBox, new QGroupBox(qs("Currency symbol position"), this));
    auto* positionRow = new QHBoxLayout(position);
    positionRow->addWidget(AddControl(kIdFixed, new QRadioButton(qs("Fi&xed"), position)));
    positionRow->addWidget(AddControl(kIdFloating, new QRadioButton(qs("&Floating"), position)));
    grid->addWidget(position, row, 1, 1, 2);
    ++row;
    // The box is listed along with its buttons because in Qt a widget inside a disabled parent
    // stays disabled, whatever its own setting.
    Unlocks(kIdPositionOverride, {kIdPositionBox, kIdFixed, kIdFloating});

    auto* zero = new EditFilter(this);
    zero->SetFilterMode(1);
    zero->setMaxLength(5);
    auto* mask = new AbnormalSignMaskEdit(this);
    mask->setMaxLength(7);
    // These two rows sit directly on the page. With a null box the check box and label start
    // without a parent, and adding them to the page's grid makes the page their parent. Passing
    // `row` as the counter moves it from 4 to 6, where the commas line goes.
    QGroupBox* none = nullptr;
    editRow(none, grid, row, kIdZeroOverride, kIdZero, "Print &zero values as:", zero);
    editRow(none, grid, row, kIdMaskOverride, kIdMask, "Print abnormal &sign as:", mask);
    grid->addWidget(AddControl(kIdCommasOverride, new QCheckBox(qs("-->"), this)), row, 0);
    grid->addWidget(AddControl(kIdCommas, new QCheckBox(qs("Print co&mmas"), this)), row, 1, 1, 2);
    Unlocks(kIdCommasOverride, {kIdCommas});
    // `row` is still 6 here, so the empty row 7 takes the spare height.
    grid->setRowStretch(row + 1, 1);
}

bool StmtGrpAmountPage::OnInitDialog() {
    return StmtGrpOptsPage::OnInitDialog();
}

void StmtGrpAmountPage::DoDataExchange(kvDataExchange& dx) {
    DDX_Check(dx, kIdCurrencyOverride, m_currencyOverride);
    DDX_Text(dx, kIdCurrency, m_currency);
    DDX_Check(dx, kIdPercentOverride, m_percentOverride);
    DDX_Text(dx, kIdPercent, m_percent);
    DDX_Check(dx, kIdRatioOverride, m_ratioOverride);
    DDX_Text(dx, kIdRatio, m_ratio);
    DDX_Check(dx, kIdPercentPlacesOverride, m_percentPlacesOverride);
    DDX_Text(dx, kIdPercentPlaces, m_percentPlaces);
    // Each range check directly follows the exchange of its own field, so that a refusal concerns
    // the field just read.
    DDV_MinMaxInt(dx, m_percentPlaces, 0, 9);
    DDX_Check(dx, kIdRatioPlacesOverride, m_ratioPlacesOverride);
    DDX_Text(dx, kIdRatioPlaces, m_ratioPlaces);
    DDV_MinMaxInt(dx, m_ratioPlaces, 0, 9);
    DDX_Check(dx, kIdUnitsPlacesOverride, m_unitsPlacesOverride);
    DDX_Text(dx, kIdUnitsPlaces, m_unitsPlaces);
    DDV_MinMaxInt(dx, m_unitsPlaces, 0, 9);
    DDX_Check(dx, kIdPositionOverride, m_positionOverride);
    // Only the first button of the group is named. m_position counts from it, 0 for Fixed and 1
    // for Floating, so the order of the buttons is part of the meaning.
    DDX_Radio(dx, kIdFixed, m_position);
    DDX_Check(dx, kIdZeroOverride, m_zeroOverride);
    DDX_Text(dx, kIdZero, m_zero);
    DDX_Check(dx, kIdMaskOverride, m_maskOverride);
    DDX_Text(dx, kIdMask, m_mask);
    DDX_Check(dx, kIdCommasOverride, m_commasOverride);
    DDX_Check(dx, kIdCommas, m_commas);
}

// Works like the General page's CopyTo, with the texts and decimal places passed as they are and
// the override flags narrowed by u16. The currency position is handled by hand, because its member
// is a button index and not the stored value.
bool StmtGrpAmountPage::CopyTo(StmtGrp& g) const {
    bool changed = false;
    auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
    copy_back(m_currency, g, &StmtGrp::GetCurrencySymbol, &StmtGrp::SetCurrencySymbol, changed);
    copy_back(u16(m_currencyOverride), g, &StmtGrp::GetCurrencySymbolOverride,
              &StmtGrp::SetCurrencySymbolOverride, changed);
    copy_back(m_percent, g, &StmtGrp::GetPercentSymbol, &StmtGrp::SetPercentSymbol, changed);
    copy_back(u16(m_percentOverride), g, &StmtGrp::GetPercentSymbolOverride,
              &StmtGrp::SetPercentSymbolOverride, changed);
    copy_back(m_ratio, g, &StmtGrp::GetRatioSymbol, &StmtGrp::SetRatioSymbol, changed);
    copy_back(u16(m_ratioOverride), g, &StmtGrp::GetRatioSymbolOverride, &StmtGrp::SetRatioSymbolOverride,
              changed);
    copy_back(m_percentPlaces, g, &StmtGrp::GetPercentDecPlaces, &StmtGrp::SetPercentDecPlaces, changed);
    copy_back(u16(m_percentPlacesOverride), g, &StmtGrp::GetPercentDecPlacesOverride,
              &StmtGrp::SetPercentDecPlacesOverride, changed);
    copy_back(m_ratioPlaces, g, &StmtGrp::GetRatioDecPlaces, &StmtGrp::SetRatioDecPlaces, changed);
    copy_back(u16(m_ratioPlacesOverride), g, &StmtGrp::GetRatioDecPlacesOverride,
              &StmtGrp::SetRatioDecPlacesOverride, changed);
    copy_back(m_unitsPlaces, g, &StmtGrp::GetUnitsDecPlaces, &StmtGrp::SetUnitsDecPlaces, changed);
    copy_back(u16(m_unitsPlacesOverride), g, &StmtGrp::GetUnitsDecPlacesOverride,
              &StmtGrp::SetUnitsDecPlacesOverride, changed);
    if (m_position >= 0) {
        // Any stored value but Floating shows Fixed; only a real change of position is written.
        const int shown = g.GetCurrencySymbolPos() == kCurrencySymbolFloating ? 1 : 0;
        // With Floating stored, `shown` is 1; choosing Fixed makes m_position 0, so Fixed is
        // written and the change is noted. With the button left alone the two are equal and
        // nothing is written.
        if (m_position != shown) {
            g.SetCurrencySymbolPos(m_position == 1 ? kCurrencySymbolFloating : kCurrencySymbolFixed);
            changed = true;
        }
    }
    copy_back(u16(m_positionOverride), g, &StmtGrp::GetCurrencySymbolPosOverride,
              &StmtGrp::SetCurrencySymbolPosOverride, changed);
    copy_back(m_zero, g, &StmtGrp::GetZeroPrintString, &StmtGrp::SetZeroPrintString, changed);
    copy_back(u16(m_zeroOverride), g, &StmtGrp::GetZeroPrintOverride, &StmtGrp::SetZeroPrintOverride,
              changed);
    copy_back(m_mask, g, &StmtGrp::GetAbnormalSignMask, &StmtGrp::SetAbnormalSignMask, changed);
    copy_back(u16(m_maskOverride), g, &StmtGrp::GetAbnormalSignMaskOverride,
              &StmtGrp::SetAbnormalSignMaskOverride, changed);
    copy_back(u16(m_commas), g, &StmtGrp::GetPrintThousandsSeparator, &StmtGrp::SetPrintThousandsSeparator,
              changed);
    copy_back(u16(m_commasOverride), g, &StmtGrp::GetPrintThousandsSepOverride,
              &StmtGrp::SetPrintThousandsSepOverride, changed);
    return changed;
}

// ---- Rounding ----

StmtGrpRoundingPage::StmtGrpRoundingPage(const StmtGrp& group) : StmtGrpOptsPage(kTemplate) {
    SetWindowText("Rounding");
    const int level = group.GetRoundToNearestOpt();
    // A level within the range is used directly as the radio index, so the enum values must run in
    // the order of the level buttons. Anything outside the range falls back to 0, the first
    // button.
    m_level = level >= kRoundToNone && level <= kRoundToThousand ? level : 0;
    m_levelOverride = group.GetRoundToNearestOverride();
    // Stays -1 when the stored method is none of those in kMethods, which leaves every method
    // button unselected.
    m_method = -1;
    for (int i = 0; i < 3; ++i) {
        // Turns the stored method into its button index: kAddThenRound is at place 1 of kMethods,
        // so the second button is shown. The loop bound must match the length of that table.
        if (group.GetRoundingMethodOpt() == kMethods[i]) {
            m_method = i;
        }
    }
    m_methodOverride = group.GetRoundingMethodOverride();
    m_truncate = group.GetTruncZerosAfterRound();
    m_truncateOverride = group.GetTruncZerosOverride();

    const kvDialogUnit du(*this);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(du.X(kMargin), du.Y(kMargin), du.X(kMargin), du.Y(kMargin));
    grid->setHorizontalSpacing(du.X(kGap));
    grid->setVerticalSpacing(du.Y(kGap));
    grid->addWidget(AddControl(kIdOverrideHeading, new QLabel(qs("Override Design Options?"), this)), 0, 0, 1,
                    2);
    grid->addWidget(AddControl(kIdLevelOverride, new QCheckBox(qs("Override rounding &level"), this)), 1, 0,
                    Qt::AlignTop);
    auto* levelBox = AddControl(kIdLevelBox, new QGroupBox(qs("Rounding level"), this));
    auto* levelColumn = new QVBoxLayout(levelBox);
    // The order of this table sets the order of the buttons and so the value of m_level: 0 is no
    // rounding, 1 the nearest 1, 2 the nearest 10, 3 the nearest 100 and 4 the nearest 1000.
    const std::pair<int, const char*> levels[] = {
        {kIdNoRounding, "&No rounding"},
        {kIdNearest1, "Round to the nearest 1"},
        {kIdNearest10, "Round to the nearest 10"},
        {kIdNearest100, "Round to the nearest 100"},
        {kIdNearest1000, "Round to the nearest 1000"},
    };
    // Collects the box and then each of its buttons, so that the override check box enables them
    // together.
    std::vector<int> levelIds{kIdLevelBox};
    for (const auto& [id, text] : levels) {
        levelColumn->addWidget(AddControl(id, new QRadioButton(qs(text), levelBox)));
        levelIds.push_back(id);
    }
    grid->addWidget(levelBox, 1, 1);
    grid->addWidget(AddControl(kIdMethodOverride, new QCheckBox(qs("Override rounding &method"), this)), 2, 0,
                    Qt::AlignTop);
    auto* methodBox = AddControl(kIdMethodBox, new QGroupBox(qs("Rounding method"), this));
    auto* methodColumn = new QVBoxLayout(methodBox);
    // Must stay in the same order as kMethods, since the index of the chosen button is looked up
    // there when the page is written back.
    const std::pair<int, const char*> methods[] = {{kIdEachLine, "&Round each line"},
                                                   {kIdAddThenRound, "&Add, then round"},
                                                   {kIdRoundAndCarry, "Round and &carry"}};
    std::vector<int> methodIds{kIdMethodBox};
    for (const auto& [id, text] : methods) {
        methodColumn->addWidget(AddControl(id, new QRadioButton(qs(text), methodBox)));
        methodIds.push_back(id);
    }
    grid->addWidget(methodBox, 2, 1);
    grid->addWidget(AddControl(kIdTruncateOverride, new QCheckBox(qs("&Override truncation"), this)), 3, 0);
    grid->addWidget(AddControl(kIdTruncate, new QCheckBox(qs("&Truncate zeroes after rounding"), this)), 3,
                    1);
    grid->setRowStretch(4, 1);
    // The locks are registered last, once the loops have collected the ids: six for the level and
    // four for the method. The lists are moved out and must not be used after this.
    Unlocks(kIdLevelOverride, std::move(levelIds));
    Unlocks(kIdMethodOverride, std::move(methodIds));
    Unlocks(kIdTruncateOverride, {kIdTruncate});
}

// Needs no range checks, as check boxes and radio buttons can yield only their own states. Both
// radio lines name the first button of their group and exchange an index counted from it.
void StmtGrpRoundingPage::DoDataExchange(kvDataExchange& dx) {
    DDX_Check(dx, kIdLevelOverride, m_levelOverride);
    DDX_Radio(dx, kIdNoRounding, m_level);
    DDX_Check(dx, kIdMethodOverride, m_methodOverride);
    DDX_Radio(dx, kIdEachLine, m_method);
    DDX_Check(dx, kIdTruncateOverride, m_truncateOverride);
    DDX_Check(dx, kIdTruncate, m_truncate);
}

bool StmtGrpRoundingPage::CopyTo(StmtGrp& g) const {
    bool changed = false;
    auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
    // A stored level outside the list shows "No rounding"; it is written only when the user picks
    // another level, as a stored method outside the list is kept while no method is picked.
    const int storedLevel = g.GetRoundToNearestOpt();
    // Must follow the same rule as the constructor. For a stored level past kRoundToThousand both
    // give 0, so an untouched page finds no difference and the stored level survives.
    const int shownLevel = storedLevel >= kRoundToNone && storedLevel <= kRoundToThousand ? storedLevel : 0;
    if (m_level >= 0 && m_level != shownLevel) {
        g.SetRoundToNearestOpt(static_cast<RoundToNearestOpts>(m_level));
        changed = true;
    }
    copy_back(u16(m_levelOverride), g, &StmtGrp::GetRoundToNearestOverride,
              &StmtGrp::SetRoundToNearestOverride, changed);
    // Guards the table lookup as well as the stored value: -1 means no button is chosen, and the
    // method in the group is then left as it is.
    if (m_method >= 0 && m_method < 3) {
        copy_back(kMethods[m_method], g, &StmtGrp::GetRoundingMethodOpt, &StmtGrp::SetRoundingMethodOpt,
                  changed);
    }
    copy_back(u16(m_methodOverride), g, &StmtGrp::GetRoundingMethodOverride,
              &StmtGrp::SetRoundingMethodOverride, changed);
    copy_back(u16(m_truncate), g, &StmtGrp::GetTruncZerosAfterRound, &StmtGrp::SetTruncZerosAfterRound,
              changed);
    copy_back(u16(m_truncateOverride), g, &StmtGrp::GetTruncZerosOverride, &StmtGrp::SetTruncZerosOverride,
              changed);
    return changed;
}

// ---- the sheet ----

StmtGrpOptsDlg::StmtGrpOptsDlg(QWidget* parent, StmtGrp* group, bool* changed)
    : kvPropertySheet("Statement Group Options", parent, 0, kHelpId), m_group(group), m_changed(changed),
      m_general(new StmtGrpGeneralPage(*group)), m_amount(new StmtGrpAmountPage(*group)),
      m_rounding(new StmtGrpRoundingPage(*group)) {
    // The pages were already built from *group in the initialiser list, so `group` must not be
    // null, and it has to outlive the sheet because OnOK writes to it. `changed` may be null.
    AddPage(m_general);
    AddPage(m_amount);
    AddPage(m_rounding);
}

// Reads the controls first and writes the group afterwards. Both early returns come before the
// first CopyTo, so a refused entry leaves the group untouched and the sheet open.
void StmtGrpOptsDlg::OnOK() {
    kvPropertyPage* active = GetActivePage();
    if (active != nullptr && !active->UpdateData(true)) {
        return;
    }
    // General is taken from its controls again; the other pages hold what the user left in them.
    if (m_general->IsSetUp() && active != m_general && !m_general->UpdateData(true)) {
        return;
    }
    bool changed = m_general->CopyTo(*m_group);
    // CopyTo stands on the left of || on purpose: the other way round, a change on an earlier page
    // would short-circuit the test and this page would not be written.
    changed = m_amount->CopyTo(*m_group) || changed;
    changed = m_rounding->CopyTo(*m_group) || changed;
    // The caller's flag is only ever raised here, never cleared, so the caller has to set it to
    // false beforehand.
    if (changed && m_changed != nullptr) {
        *m_changed = true;
    }
    EndDialog(IDOK);
}
