#pragma once

#include <memory>
#include <string>

#include "platform/ui/kv_dialog.h"

class AcctRangeGrid;
class AmountInstr;
class ColumnInstr;
class DesignWindow;
class GlmDataFile;
class IOAmountCellClass;
class IOColumnDefClass;
class kvBitmapButton;
class kvComboBox;

// "Cell Override": the cells of one amount line, one column at a time. A cell can take another GL
// field (with its own budget type and year offset), an expression or an accumulator in place of its
// column's field and, on a summarized line, account ranges of its own with their own title and
// indent.
//
// The cells are edited in place: moving to another column stores the cell shown, and the Expression
// button stores the expression into the cell as soon as its dialog ends with OK. Cancel keeps what
// was stored that way; OK stores the cell shown.
class CellOverrideDlg : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdColumn = 1010,
        kIdOverrideRange = 1020,
        kIdList = 1040,
        kIdFieldLabel = 1050,
        kIdFieldText = 1060,
        kIdBudgetGroup = 1070,
        kIdOverrideField = 1080,
        kIdChangeField = 1090,
        kIdPreviousColumn = 1100,
        kIdNextColumn = 1110,
        kIdUnusedLeft = 1120,
        kIdUnusedRight = 1130,
        kIdTitleLabel = 1160,
        kIdTitle = 1170,
        kIdIndentLabel = 1180,
        kIdIndent = 1190,
        kIdInches = 1200,
        kIdGrid = 1350,
        kIdBudgetType = 1470,
        kIdTypeLabel = 1480,
        kIdBudgetYear = 1490,
        kIdYearLabel = 1500,
        kIdExpression = 1610,
        kIdDeleteRange = 1750,
    };
    static constexpr unsigned kTemplate = 1250;

    // What the overriding field is. The order is the dialog's own: the record numbers its overriding
    // types the other way round (IOAmountCellClass::OverridingTypes).
    enum FieldKind : int { kAccumulatorKind = 0, kExpressionKind = 1, kGLFieldKind = 2 };

    // `summarized`: the line is summarized in Amount Options (its Itemize radio is not selected); an
    // itemized line takes no account ranges of its own in a cell.
    CellOverrideDlg(QWidget* parent, DesignWindow* window, AmountInstr& instr, bool summarized);
    ~CellOverrideDlg() override;

    bool OnInitDialog() override;
    // Checks the shown cell's ranges and field, stores the cell and ends with IDOK.
    void OnOK() override;

    // The handlers of the controls.
    void OnOverrideField();
    void OnOverrideRange();
    void OnChangeField();
    void OnExpression();
    void OnColumnChanged();
    void OnPreviousColumn();
    void OnNextColumn();

    // Writes the shown cell's controls into the cell; false (nothing stored) when a typed value is
    // refused: the user has been told.
    bool SaveOverride();

    int CurrentColumn() const { return m_current; }
    int ColumnCount() const;
    AcctRangeGrid* Grid() const { return m_grid.get(); }
    const std::string& Field() const { return m_field; }
    int GetFieldKind() const { return m_fieldKind; }

    std::string m_fieldText;
    std::string m_title;
    double m_indent = 0.0;
    int m_overrideRange = 0;
    int m_overrideField = 0;

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    // Runs Expression Setup on an expression, its name and calculation option (in and out: valid
    // when the answer is IDOK).
    int RunExpressionDlg(std::string& expression, std::string& name, short& calculationOption);
    IOAmountCellClass* Cell() const;
    const IOColumnDefClass* ColumnDef() const;
    const GlmDataFile* Glm() const;
    void FillColumns();
    void LoadOverride();
    void LoadFromColumn();
    void LoadRanges();
    void UpdateControls();
    // Budget selections: the entries that carry a budget type and a year offset.
    void ResetBudget();
    void ShowBudget(short type, short offset);
    short SelectedBudgetType() const;
    short SelectedYearOffset() const;
    // After an expression was stored: the warning when it is one accumulator alone.
    void WarnLoneAccumulator();
    // Stores the shown cell and shows the cell of the combo's selection; on a refusal the combo goes
    // back to the cell still shown.
    void MoveToSelectedColumn();
    void StepColumn(int step);
    void ShowFieldText();

    DesignWindow* m_window; // not owned
    AmountInstr& m_instr;
    std::unique_ptr<AcctRangeGrid> m_grid;
    kvComboBox* m_columnBox = nullptr;
    kvComboBox* m_typeBox = nullptr;
    kvComboBox* m_yearBox = nullptr;
    kvBitmapButton* m_previous = nullptr;
    kvBitmapButton* m_next = nullptr;
    int m_current = 0;
    std::string m_field;
    int m_fieldKind = kGLFieldKind;
    bool m_summarized;
    bool m_gridBuilt = false;
};
