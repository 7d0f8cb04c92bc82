#pragma once

#include <memory>
#include <string>

#include "model/gl_field_codes.h"
#include "platform/ui/kv_dialog.h"

class AccumulatorCollection;
class BestFitListBox;
class ColumnInstr;
class IOColumnDefClass;
class DesignWindow;
class IOColumnInstrClass;
class GlmDataFile;
class kvHelp;

// The GL field chooser: a list of the fields of one field type (balance, budget, cash-flow, monthly
// or, where offered, the folder's accumulators) in the company's accounting method and length of
// fiscal year, with type-ahead. Its variants below differ in caption, buttons and what OK gives.
class ColumnFieldDlg : public kvDialog {
    Q_OBJECT
public:
    // The layouts: 1050 without the accumulators radio, 1430 with it, and 1120, the expression
    // dialog's, which lays the list and the radios out itself.
    static constexpr unsigned kInsertColumnsTemplate = 1050;
    static constexpr unsigned kChangeColumnFieldTemplate = 1430;
    static constexpr unsigned kExpressionTemplate = 1120;

    enum ControlIds : int {
        kIdLabel = 1010,
        kIdList = 1020,
        kIdTypeGroup = 1030,
        kIdBalance = 1040,
        kIdBudget = 1050,
        kIdMonthly = 1058,
        kIdCashFlow = 1060,
        kIdUserDefined = 1070,
        kIdHorzTotal = 1090,
        kIdAccumulators = 1100,
        kIdExpression = 1110,
        kIdMethodGroup = 1120,
        kIdAccrual = 1130,
        kIdCash = 1140,
        kIdAdd = 1150,
    };

    ColumnFieldDlg(QWidget* parent, unsigned templateId, const GlmDataFile* glm, bool skipIdentity,
                   unsigned helpId);
    ~ColumnFieldDlg() override;

    // The GL field code at `index` of the list shown; empty for the accumulator list.
    std::string GetFieldName(int index) const;
    // The text of the item chosen at OK.
    const std::string& GetDescription() const { return m_description; }
    // Whether the fifth field-type radio ("&Accumulators" in the 1430 layout) was checked at OK.
    bool IsAccumulatorChosen() const { return m_typeRadio == 4; }

    ZVColumnFieldTypes GetFieldType() const { return m_fieldType; }
    ZVAccountingMethods GetAccountingMethod() const { return m_method; }
    bool HasThirteenPeriods() const { return m_thirteenPeriods; }
    BestFitListBox* List() const { return m_list; }
    unsigned GetHelpId() const { return m_helpId; }

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(kvDataExchange& dx) override;
    // The list's double click; the variants choose what it does.
    virtual void OnListDoubleClick() {}
    // The list was filled again (on opening, and after a change of field type or method).
    virtual void OnListFilled() {}
    // The accumulators to list for type 6; none unless a variant reads them.
    virtual const AccumulatorCollection* Accumulators() { return m_accums.get(); }
    const GlmDataFile* Glm() const { return m_glm; }
    int SelectedIndex() const;

    std::unique_ptr<AccumulatorCollection> m_accums;

private:
    void OnTypeClicked();
    void OnMethodClicked();
    void FillList();

    const GlmDataFile* m_glm;
    bool m_skipIdentity;
    unsigned m_helpId;
    std::unique_ptr<kvHelp> m_help;
    BestFitListBox* m_list = nullptr;
    std::string m_description;
    ZVColumnFieldTypes m_fieldType = kIdentityAndBalanceFields;
    ZVAccountingMethods m_method = kAccrualMethod;
    bool m_thirteenPeriods = true;
    int m_typeRadio = 0;
    int m_methodRadio = 0;
};

// The GL field of an accumulator range: the 1050 layout re-captioned, without the identity fields.
class AccumFieldDlg : public ColumnFieldDlg {
    Q_OBJECT
public:
    AccumFieldDlg(QWidget* parent, const GlmDataFile* glm);

    // The chosen field's description.
    const std::string& GetField() const { return m_field; }

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void OnListDoubleClick() override { OnOK(); }

private:
    std::string m_field;
};

// A new field for one column (accumulators not allowed) or one amount cell (allowed).
class ChangeColumnFieldDlg : public ColumnFieldDlg {
    Q_OBJECT
public:
    ChangeColumnFieldDlg(QWidget* parent, const GlmDataFile* glm, bool accumulatorsAllowed, unsigned helpId);

    // The code of the field chosen at OK (empty for an accumulator: its name is the description).
    const std::string& GetFieldCode() const { return m_fieldCode; }

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void OnListDoubleClick() override { OnOK(); }
    const AccumulatorCollection* Accumulators() override;

private:
    bool m_accumulatorsAllowed;
    std::string m_fieldCode;
};

// The two choosers that add columns to a column line one after another while they are open. Each
// added column shows at once; a column whose expression or horizontal total is not set up is taken
// out again at once.
class ColumnAddingDlg : public ColumnFieldDlg {
    Q_OBJECT
public:
    // Where the next column starts, in thousandths of an inch.
    int GetStart() const { return m_start; }

protected:
    enum class ColumnKind { kField, kExpression, kHorizontalTotal };

    ColumnAddingDlg(QWidget* parent, DesignWindow& window, int start, unsigned helpId);

    DesignWindow& Window() const { return m_window; }
    // The window's current line when it is a column line; none otherwise.
    ColumnInstr* CurrentColumnLine() const;
    // Makes the new column of `kind` in `line`; none when the line refused it.
    virtual IOColumnDefClass* MakeColumn(ColumnInstr& line, const std::string& field, ColumnKind kind) = 0;
    // Counts a column made by MakeColumn in, or takes it out again.
    virtual void CountIn(ColumnInstr& line, IOColumnDefClass& column) = 0;
    virtual void TakeOut(ColumnInstr& line) = 0;
    // Whether a column waiting for its expression or horizontal total is counted in before the set-up.
    virtual bool CountsInBeforeSetUp() const { return false; }
    // The index of the column MakeColumn made.
    virtual int NewColumnIndex(const ColumnInstr& line) const = 0;
    // After the expression or horizontal-total set-up, whether it was kept or taken out.
    virtual void AfterSetUp() {}

    // Adds a column of `kind`: the selected field, or an expression or a horizontal total set up in
    // their dialogs.
    void AddColumn(ColumnKind kind);

    int m_start;

private:
    DesignWindow& m_window;
};

// The columns of a newly inserted column line, appended one after another. "&Done" (OK) is enabled
// once a column has been added; the caller keeps the line only when the dialog ends with OK.
class InsertColumnsDlg : public ColumnAddingDlg {
    Q_OBJECT
public:
    InsertColumnsDlg(QWidget* parent, DesignWindow& window, int start = 0);

    bool OnInitDialog() override;

protected:
    void OnListDoubleClick() override { AddColumn(ColumnKind::kField); }
    IOColumnDefClass* MakeColumn(ColumnInstr& line, const std::string& field, ColumnKind kind) override;
    void CountIn(ColumnInstr& line, IOColumnDefClass& column) override;
    void TakeOut(ColumnInstr& line) override;
    int NewColumnIndex(const ColumnInstr& line) const override;
};

// Further columns for an existing column line, inserted before an index that moves on with every
// column added: "&Add" (OK) adds and keeps the dialog open, "&Done" (Cancel) ends it.
class AddColumnsDlg : public ColumnAddingDlg {
    Q_OBJECT
public:
    AddColumnsDlg(QWidget* parent, DesignWindow& window, IOColumnInstrClass* record, int start, int index);

    int GetInsertIndex() const { return m_index; }

    bool OnInitDialog() override;
    // Adds the selected field; the dialog stays open.
    void OnOK() override { AddColumn(ColumnKind::kField); }

protected:
    void OnListDoubleClick() override { AddColumn(ColumnKind::kField); }
    IOColumnDefClass* MakeColumn(ColumnInstr& line, const std::string& field, ColumnKind kind) override;
    void CountIn(ColumnInstr& line, IOColumnDefClass& column) override;
    void TakeOut(ColumnInstr& line) override;
    bool CountsInBeforeSetUp() const override { return true; }
    int NewColumnIndex(const ColumnInstr& line) const override;
    void AfterSetUp() override;

private:
    IOColumnInstrClass* m_record;
    int m_index;
    bool m_grew = false;
};

// ---- The expression and horizontal-total set-up dialogs, as the column choosers run them ----
// An expression column's expression, name and calculation option (in and out), and the earlier
// columns a horizontal-total column adds or subtracts. Each runs its dialog modally and answers how
// it ended; a column waiting for one that does not end with IDOK is taken out again.
int run_expression_setup(QWidget* parent, DesignWindow& window, std::string& expression, std::string& name,
                         short& calculationOption);
int run_horizontal_total_setup(QWidget* parent, DesignWindow& window, ColumnInstr& line, int index);
