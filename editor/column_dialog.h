#pragma once

#include <string>
#include <vector>

#include "platform/ui/kv_dialog.h"

class ColumnInstr;
class DesignWindow;
class IOColumnDefClass;
class kvComboBox;
class kvListBox;

// "Column Options": the columns of one column line, shown one at a time. The edits of the controls
// are written into the shown column when the user leaves it (OK, previous, next, "&Insert...",
// "&Append..."); the buttons "GL &Field...", "E&xpression...", "Tota&l...", "&Delete" and the two
// "Font..." buttons change the line at once, and stay changed after Cancel, which drops only the
// shown column's unsaved edits.
//
// Deleting the line's only column does not remove the line while the dialog runs: the column goes,
// the dialog ends with IDOK and IsLineRemoved() tells the caller to put a blank line in its place.
class ColumnDialog : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdFieldLabel = 1760,
        kIdField = 1430,
        kIdHeadingLabel = 1770,
        kIdHeading = 1510,
        kIdPrefixLabel = 1520,
        kIdPrefix = 1530,
        kIdGLField = 1440,
        kIdExpression = 1450,
        kIdTotal = 1460,
        kIdBudgetGroup = 1780,
        kIdBudgetTypeLabel = 1480,
        kIdBudgetType = 1470,
        kIdYearOffsetLabel = 1500,
        kIdYearOffset = 1490,
        kIdHeadingGroup = 1800,
        kIdHeadingAlignment = 1115,
        kIdDrawLine = 1072,
        kIdHeadingFont = 1070,
        kIdHeadingBold = 1570,
        kIdHeadingItalic = 1580,
        kIdHeadingUnderline = 1590,
        kIdColumnGroup = 1820,
        kIdColumnAlignment = 1116,
        kIdColumnFont = 1071,
        kIdColumnBold = 1630,
        kIdColumnItalic = 1640,
        kIdColumnUnderline = 1650,
        kIdTypeGroup = 1840,
        kIdCurrency = 1660,
        kIdPercent = 1670,
        kIdRatio = 1680,
        kIdUnits = 1690,
        kIdPrintSymbolsLabel = 1850,
        kIdPrintSymbols = 1700,
        kIdStartLabel = 1860,
        kIdStart = 1710,
        kIdWidthLabel = 1880,
        kIdWidth = 1720,
        kIdPrevious = 5,
        kIdNext = 4,
        kIdInsert = 1730,
        kIdAppend = 1740,
        kIdDelete = 1750,
    };
    static constexpr unsigned kTemplate = 1020;

    // Shows column `index` of `line`; an index at or beyond the columns shows the last one. The line
    // must have a column.
    ColumnDialog(QWidget* parent, ColumnInstr* line, int index, DesignWindow* window);
    ~ColumnDialog() override;

    bool OnInitDialog() override;
    // Checks and stores the shown column, then ends with IDOK; a refused check keeps it open.
    void OnOK() override;

    // The column shown.
    int GetColumnIndex() const { return m_index; }
    // Whether the line's only column was deleted: the caller puts a blank line in the line's place.
    bool IsLineRemoved() const { return m_lineRemoved; }

    // The print-symbol option of each row of the "Print symbols:" list, in list order.
    static const std::vector<short>& PrintSymbolOptions();

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    IOColumnDefClass& Shown() const;
    // Numeric tests on the shown column.
    bool IsSymbolCapable() const;
    bool NeedsPrefixGroup() const;

    void LoadColumn();
    void ReloadColumn();
    void UpdateControlStates();
    void UpdateMoveButtons();
    void UpdateFontCaptions();
    // Reads the controls and checks the column; false (the user told, the focus on the control at
    // fault) when it cannot be stored.
    bool ValidateColumn();
    bool HeadingChanged() const;
    bool ColumnChanged();
    void StoreColumn();
    void WriteHeadingLines();
    // Moves every column after the shown one by new - old, and widens the page to the line.
    void ShiftFollowingColumns(int oldValue, int newValue);
    void ResizeForColumnFont(short newFont);
    void MoveColumn(bool forward);
    void FillPrefixGroups();
    // The line's right edge beyond the page widens the page.
    void WidenPageToLine();

    void OnGLField();
    void OnExpression();
    void OnTotal();
    void OnInsert();
    void OnAppend();
    void OnDelete();
    void OnHeadingFont();
    void OnColumnFont();

    short SelectedSymbolType() const;
    short SelectedPrintSymbolOpt() const;
    // The budget type and year offset of the selected entries; the stored ones without a selection.
    short SelectedBudgetType() const;
    short SelectedYearOffset() const;
    // The selected prefix group's text; empty without a selection.
    std::string SelectedPrefixGroup() const;

    // Members exchanged with the controls.
    std::string m_fieldText;
    std::string m_headingText; // the heading lines joined by CR LF
    int m_columnJustification = 0;
    int m_headingJustification = 0;
    int m_headingBold = 0;
    int m_headingItalic = 0;
    int m_headingUnderline = 0;
    int m_columnBold = 0;
    int m_columnItalic = 0;
    int m_columnUnderline = 0;
    int m_drawLine = 0;
    double m_start = 0.0; // inches
    double m_width = 0.0; // inches
    int m_symbolRadio = -1;

    kvComboBox* m_prefix = nullptr;
    kvComboBox* m_budgetType = nullptr;
    kvComboBox* m_yearOffset = nullptr;
    kvListBox* m_printSymbols = nullptr;

    int m_index = 0;
    ColumnInstr* m_line;    // not owned
    DesignWindow* m_window; // not owned
    bool m_lineRemoved = false;
};
