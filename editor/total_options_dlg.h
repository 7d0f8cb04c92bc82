#pragma once

#include <memory>
#include <string>

#include "platform/ui/kv_dialog.h"

class DesignWindow;
class IOTotalInstrClass;
class TotalInstr;
class kvHelp;

// "Total Options": the title (two titles under a column line with several title columns), its
// position, the underlines before and after, the print condition, the reversed symbol, the column
// offset and the three fonts of a total line. OK stores what differs from the line's record; the
// font buttons store their font at once, whatever OK or Cancel follows.
class TotalOptDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdTitlePos = 1010,
        kIdBeforeNone = 1020,
        kIdBeforeSingle = 1030,
        kIdAfterNone = 1040,
        kIdAfterSingle = 1050,
        kIdAfterDouble = 1060,
        kIdConditional = 1070,
        kIdTitle = 1080,
        kIdTitleFont = 1087,
        kIdTotalFont = 1088,
        kIdOffset = 1090,
        kIdTitleFont2 = 1092,
        kIdTitle2 = 1100,
        kIdTitle2Pos = 1110,
        kIdReverse = 1120,
    };
    // The dialog with one title, and the one with two.
    static constexpr unsigned kTemplate = 1060;
    static constexpr unsigned kTwoTitlesTemplate = 1440;
    static constexpr unsigned kHelpId = 1060;

    TotalOptDlg(QWidget* parent, DesignWindow* window, TotalInstr* total, bool twoTitles);
    ~TotalOptDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;

    // The font buttons.
    void OnTotalFont();
    void OnTitleFont();
    void OnTitle2Font();
    // The font buttons' captions: between stars for a font of the line's own.
    void UpdateButtonTexts();

    std::string m_title;
    std::string m_title2;
    double m_titlePos = 0.0; // inches
    double m_offset = 0.0;
    double m_title2Pos = 0.0;
    int m_underlineBefore = 0; // 0 none, 1 single
    int m_underlineAfter = 0;  // 0 none, 1 single, 2 double
    int m_conditional = 0;
    int m_reverse = 0;

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    IOTotalInstrClass& Record() const;
    // A font was chosen for the line: the design is modified and laid out again from the line.
    void FontStored();

    DesignWindow* m_window; // not owned
    TotalInstr* m_total;    // not owned
    bool m_twoTitles;
    std::unique_ptr<kvHelp> m_help;
};
