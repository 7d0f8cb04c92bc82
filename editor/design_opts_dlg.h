#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/kv_property_sheet.h"

class DesignWindow;
class IOStmtDes;

// "General": the description, page numbering, first-page options, headings, orientation, shrink to
// fit, the two date formats and the design's default font.
class DesGeneralDlg : public kvPropertyPage {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdDescription = 1010,
        kIdTextDateFormat = 1020,
        kIdHeaderOn1stPg = 1030,
        kIdFooterOn1stPg = 1040,
        kIdPageNumOn1stPg = 1050,
        kIdStartPage = 1060,
        kIdColDateFormat = 1063,
        kIdDefaultFont = 1065,
        kIdFontName = 1066,
        kIdRepeatHeadings = 1070,
        kIdShrinkToFit = 1071,
        kIdPortrait = 1102,
        kIdLandscape = 1103,
    };
    static constexpr unsigned kTemplate = 1170;
    // `window` is the design's window: its font is shown and "Default font" changes it.
    DesGeneralDlg(const IOStmtDes& design, DesignWindow* window);
    bool OnInitDialog() override;
    // Writes what differs into `design`, setting `modified` for each value written; a change of
    // orientation lays the window out for it at once.
    void Apply(bool& modified, IOStmtDes& design);

    std::string m_description;
    std::int16_t m_startPage = 0;
    int m_headerOn1stPg = 0;
    int m_footerOn1stPg = 0;
    int m_pageNumOn1stPg = 0;
    int m_repeatHeadings = 0;
    int m_orientation = 0; // radio index: 0 portrait, 1 landscape
    int m_shrinkToFit = 0;
    int m_textDateFormat = -1; // combo index, -1 for none
    int m_colDateFormat = -1;

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    // Asks for a new design font (the design window does, at once) and shows its name.
    void OnDefaultFont();
    void ShowFontName();

    DesignWindow* m_window;
};

// "Amount": symbols, decimal places, the currency symbol's position, zero values, the abnormal
// sign and the thousands separator.
class DesAmountDlg : public kvPropertyPage {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdCurrency = 1010,
        kIdPercent = 1020,
        kIdRatio = 1030,
        kIdPercentPlaces = 1040,
        kIdRatioPlaces = 1050,
        kIdUnitsPlaces = 1060,
        kIdFixed = 1070,
        kIdFloating = 1080,
        kIdZero = 1090,
        kIdMask = 1100,
        kIdCommas = 1110,
    };
    static constexpr unsigned kTemplate = 1180;
    explicit DesAmountDlg(const IOStmtDes& design);
    void Apply(bool& modified, IOStmtDes& design) const;

    std::string m_currency;
    std::string m_percent;
    std::string m_ratio;
    std::int16_t m_percentPlaces = 0;
    std::int16_t m_ratioPlaces = 0;
    std::int16_t m_unitsPlaces = 0;
    int m_position = 0; // radio index: 0 fixed, 1 floating
    std::string m_zero;
    std::string m_mask;
    int m_commas = 0;

protected:
    void DoDataExchange(kvDataExchange& dx) override;
};

// "Rounding": the rounding level, the rounding method and truncation.
class DesRoundDlg : public kvPropertyPage {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdNoRounding = 1010,
        kIdNearest1 = 1020,
        kIdNearest10 = 1030,
        kIdNearest100 = 1040,
        kIdNearest1000 = 1050,
        kIdEachLine = 1060,
        kIdAddThenRound = 1070,
        kIdRoundAndCarry = 1080,
        kIdTruncate = 1090,
    };
    static constexpr unsigned kTemplate = 1190;
    explicit DesRoundDlg(const IOStmtDes& design);
    void Apply(bool& modified, IOStmtDes& design) const;

    int m_level = 0;   // radio index = level; a stored level outside 0 to 4 shows "No rounding"
    int m_method = -1; // radio index: Round each line, Add then round, Round and carry; -1 none
    int m_truncate = 0;

protected:
    void DoDataExchange(kvDataExchange& dx) override;
};

// "Design Options": every print option of a design on the pages General, Amount and Rounding, read
// from the design record when the sheet is made. OK takes the active page's controls and writes what
// differs into the record, page by page; the caller's modified flag is then set when anything was
// written (the sheet never clears it).
class DesignOptsDlg : public kvPropertySheet {
    Q_OBJECT
public:
    static constexpr std::uint16_t kHelpId = 1320;
    // `design`, `window` and `modified` stay the caller's and must outlive the sheet.
    DesignOptsDlg(QWidget* parent, IOStmtDes* design, DesignWindow* window, bool* modified);

    void OnOK() override;

    DesGeneralDlg* General() const { return m_general; }
    DesAmountDlg* Amount() const { return m_amount; }
    DesRoundDlg* Rounding() const { return m_rounding; }

private:
    IOStmtDes* m_design;
    bool* m_modified;
    DesGeneralDlg* m_general;
    DesAmountDlg* m_amount;
    DesRoundDlg* m_rounding;
};
