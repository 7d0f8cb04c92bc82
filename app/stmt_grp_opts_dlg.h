#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/kv_property_sheet.h"

class StmtGrp;
class QGridLayout;

// A page of the statement group options sheet: override check boxes that enable, at once, the
// controls they unlock and those controls' labels.
class StmtGrpOptsPage : public kvPropertyPage {
    Q_OBJECT
public:
    explicit StmtGrpOptsPage(unsigned templateId) : kvPropertyPage(templateId) {}
    bool OnInitDialog() override;
    // Enables the controls of each check box from its state.
    void UpdateEnabling();

protected:
    // Check box `check` enables the controls `ids` (and is mapped so that a click does so at once).
    void Unlocks(int check, std::vector<int> ids);

private:
    struct Lock {
        int check;
        std::vector<int> ids;
    };
    std::vector<Lock> m_locks;
};

// "General": the page numbering and the first-page options.
class StmtGrpGeneralPage : public StmtGrpOptsPage {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdDateFormatLabel = 1010,
        kIdDateFormat = 1020,
        kIdPrintPageNum = 1060,
        kIdRestart = 1200,
        kIdStartPageLabel = 1210,
        kIdStartPage = 1220,
        kIdDateFormatOverride = 1230,
        kIdHeaderOverride = 1240,
        kIdFooterOverride = 1250,
        kIdPageNumOverride = 1260,
        kIdRepeatOverride = 1280,
        kIdPrintHeader = 1290,
        kIdPrintFooter = 1300,
        kIdRepeatHeadings = 1310,
        kIdOverrideHeading = 1330,
        kIdFirstPageBox = 1340,
    };
    static constexpr unsigned kTemplate = 1200;
    explicit StmtGrpGeneralPage(const StmtGrp& group);
    bool OnInitDialog() override;
    // Copies the members into the group; true when a value differed.
    bool CopyTo(StmtGrp& group) const;

    int m_restart = 0;
    std::int16_t m_startPage = 0;
    int m_dateFormat = -1;
    int m_dateFormatOverride = 0;
    int m_printHeader = 0;
    int m_headerOverride = 0;
    int m_printFooter = 0;
    int m_footerOverride = 0;
    int m_printPageNum = 0;
    int m_pageNumOverride = 0;
    int m_repeatHeadings = 0;
    int m_repeatOverride = 0;

protected:
    void DoDataExchange(kvDataExchange& dx) override;
};

// "Amount": symbols, decimal places, the currency symbol's position, zero values, the abnormal
// sign and the thousands separator.
class StmtGrpAmountPage : public StmtGrpOptsPage {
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
        kIdCurrencyOverride = 1300,
        kIdPercentOverride = 1310,
        kIdRatioOverride = 1320,
        kIdPercentPlacesOverride = 1330,
        kIdRatioPlacesOverride = 1340,
        kIdUnitsPlacesOverride = 1350,
        kIdPositionOverride = 1360,
        kIdZeroOverride = 1370,
        kIdMaskOverride = 1380,
        kIdCommasOverride = 1390,
        kIdPositionBox = 1400,
        kIdOverrideHeading = 1490,
        kIdSymbolsBox = 1510,
        kIdPlacesBox = 1520,
        // The labels of the edits: the edit's id plus this.
        kLabelOffset = 1000,
    };
    static constexpr unsigned kTemplate = 1210;
    explicit StmtGrpAmountPage(const StmtGrp& group);
    bool OnInitDialog() override;
    bool CopyTo(StmtGrp& group) const;

    std::string m_currency;
    int m_currencyOverride = 0;
    std::string m_percent;
    int m_percentOverride = 0;
    std::string m_ratio;
    int m_ratioOverride = 0;
    std::int16_t m_percentPlaces = 0;
    int m_percentPlacesOverride = 0;
    std::int16_t m_ratioPlaces = 0;
    int m_ratioPlacesOverride = 0;
    std::int16_t m_unitsPlaces = 0;
    int m_unitsPlacesOverride = 0;
    int m_position = 0; // 0 Fixed, 1 Floating
    int m_positionOverride = 0;
    std::string m_zero;
    int m_zeroOverride = 0;
    std::string m_mask;
    int m_maskOverride = 0;
    int m_commas = 0;
    int m_commasOverride = 0;

protected:
    void DoDataExchange(kvDataExchange& dx) override;
};

// "Rounding": the rounding level, the rounding method and truncation.
class StmtGrpRoundingPage : public StmtGrpOptsPage {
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
        kIdLevelOverride = 1200,
        kIdMethodOverride = 1210,
        kIdTruncateOverride = 1220,
        kIdLevelBox = 1230,
        kIdMethodBox = 1240,
        kIdOverrideHeading = 1500,
    };
    static constexpr unsigned kTemplate = 1220;
    explicit StmtGrpRoundingPage(const StmtGrp& group);
    bool CopyTo(StmtGrp& group) const;

    int m_level = 0; // radio index, -1 none
    int m_levelOverride = 0;
    int m_method = -1; // radio index: Round each line, Add then round, Round and carry
    int m_methodOverride = 0;
    int m_truncate = 0;
    int m_truncateOverride = 0;

protected:
    void DoDataExchange(kvDataExchange& dx) override;
};

// "Statement Group Options": the print options a statement group overrides, on three pages built
// from the group. OK copies what differs back into the group and sets the caller's changed flag; the
// sheet never clears the flag.
class StmtGrpOptsDlg : public kvPropertySheet {
    Q_OBJECT
public:
    static constexpr std::uint16_t kHelpId = 1330;
    // `group` and `changed` stay the caller's and must outlive the sheet.
    StmtGrpOptsDlg(QWidget* parent, StmtGrp* group, bool* changed);

    void OnOK() override;

    StmtGrpGeneralPage* General() const { return m_general; }
    StmtGrpAmountPage* Amount() const { return m_amount; }
    StmtGrpRoundingPage* Rounding() const { return m_rounding; }

private:
    StmtGrp* m_group;
    bool* m_changed;
    StmtGrpGeneralPage* m_general;
    StmtGrpAmountPage* m_amount;
    StmtGrpRoundingPage* m_rounding;
};
