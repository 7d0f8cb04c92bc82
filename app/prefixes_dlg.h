#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/prefix_rows.h"
#include "model/prefix_io_item.h"
#include "platform/ui/kv_dialog.h"

class GlmDataFile;
class PrefixGrp;
class QPushButton;
class zereCallbackInfo;
class zereCallbackMgr;
class zereControlMgr;
class zereGridWnd;
class zereStringMemDataSource;

// The Enter Prefixes dialog (1290): the rows of one custom prefix group, with the choice between
// one consolidated statement and separate statements and the Partner statement option.
//
// The grid has the columns Partner, A, then B and C as far as the account key has prefix levels; it
// shows Partner only while the Partner statement box is checked. The dialog's statement mode and
// Partner statement value go with radio 1010 (the first of the pair) and check box 1052, and the
// operations on a row read them: the row's cells as a record and back, the checks of each cell
// against the rules of a row and against the GL, the order of the rows and the sentence that
// describes a row. A check that refuses gives the grid the focus (when the dialog has one) and shows
// its reason in an information box.
//
// The group is changed only by OK, which also tells (GetChanged) whether anything stored differs;
// the owner writes the file. The focus row's sentence is shown in the main frame's message pane.
class PrefixesDlg : public kvDialog {
    Q_OBJECT
public:
    enum StatementMode : int { kSingle = 0, kSeparate = 1 };
    enum ControlId : int {
        kIdSingle = 1010,
        kIdSeparate = 1020,
        kIdList = 1040,
        kIdPartnerBox = 1052,
        kIdConsolidate = 1050,
        kIdOneEach = 1060,
        kIdDelete = 1070,
        kIdGroupBox = 1130,
        kIdGrid = 1370,
        kIdNotApplicable = 2050,
    };
    static constexpr unsigned kTemplateId = 1290;
    static constexpr int kWidthUnits = 331;
    static constexpr int kHeightUnits = 168;
    // The data source's columns, in order; B and C are there as far as the levels go.
    enum Position : int { kPartnerPos = 0, kAPos = 1, kBPos = 2, kCPos = 3 };
    static constexpr const char* kPartnerColumn = "Partner";

    // `group` and `file` stay the caller's and must outlive the dialog; either may be null. The mode
    // starts as Single unless the group's rows print as separate statements, and the Partner
    // statement value as the group's partnership flag.
    PrefixesDlg(QWidget* parent, unsigned templateId, PrefixGrp* group, GlmDataFile* file);
    // Empties the message pane.
    ~PrefixesDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;

    // Set by OK when it stored a different consolidation option, partnership flag or list of rows.
    bool GetChanged() const { return m_changed; }
    // The grid and its data source (null until the dialog is opened).
    zereGridWnd* Grid() const { return m_grid; }
    zereStringMemDataSource* DataSource() const { return m_source.get(); }
    // The column names: "Partner" and the company's names of the levels.
    const std::string& ColumnName(int position) const {
        return m_columnNames[static_cast<std::size_t>(position)];
    }
    // The width of every column, in dialog units.
    int ColumnWidth() const;

    PrefixGrp* GetGroup() const { return m_group; }
    GlmDataFile* GetGlmFile() const { return m_glmFile; }

    int GetStatementMode() const { return m_statementMode; }
    void SetStatementMode(int mode) { m_statementMode = mode; }
    bool GetPartnerStatement() const { return m_partnerStatement != 0; }
    void SetPartnerStatement(bool on) { m_partnerStatement = on ? 1 : 0; }
    // The preference "Sort Prefix Groups", as it read when the dialog was made.
    bool GetSortFlag() const { return m_sortFlag; }
    // The grid a refusal hands the focus to (null: none).
    void SetGrid(zereGridWnd* grid) { m_grid = grid; }

    // The record of a row's cells. B counts with at least two prefix levels and C with three; the
    // partner only while the Partner statement box is checked.
    PrefixIOItem RowToPrefixItem(const std::string& a, const std::string& b, const std::string& c,
                                 const std::string& partner) const;
    // A record's cell texts.
    static PrefixRowTexts PrefixItemToRow(const PrefixIOItem& item);

    // The checks of a cell of a row being entered: true when the cell is refused (its message shown).
    bool ValidatePrefixA(const std::string& a, const std::string& partner) const;
    bool ValidatePrefixB(const std::string& a, const std::string& b) const;
    bool ValidatePrefixC(const std::string& a, const std::string& b, const std::string& c) const;
    // Only while the Partner statement box is checked.
    bool ValidatePartner(const std::string& partner, const std::string& a, const std::string& b,
                         const std::string& c) const;

    // Whether the GL has a level-B prefix under A, or a level-C prefix under A and B (without regard
    // to case; prefixes record security withholds do not count).
    bool HasPrefixesB(const std::string& a) const;
    bool HasPrefixesC(const std::string& a, const std::string& b) const;

    // The rows in key order for the dialog's Partner statement value, without empty rows and later
    // duplicates.
    std::vector<PrefixIOItem> OrderRows(const std::vector<PrefixIOItem>& rows) const;

    // The sentence that tells what statements a row produces, for the mode at the time of the call.
    std::string DescribeRow(const PrefixIOItem& item) const;

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    void BuildGrid();
    void SetCallbacks();
    // Enables Consolidate and One each as the cell of `position` allows, N/A in the Partner column.
    int OnCellFocus(int position, zereCallbackInfo& info);
    // Shows the columns: Partner while the box is checked, then A, B and C.
    void ShowColumns();
    // The focus row's sentence in the message pane when every shown cell holds a value, else nothing.
    void UpdateStatusLine();
    // Writes the cell being edited and checks the focus row.
    bool WriteAndValidate();
    // The number of prefix levels of the account key.
    static int Levels();
    void OnKeyword(const char* text);
    void OnList();
    void OnDelete();
    void OnSingle();
    void OnSeparate();
    void OnPartnerStatement();
    void SelectMode(int mode);
    // Stores the mode, the box and the grid's rows in the group.
    void SaveRows();
    bool IsSingle() const { return m_statementMode == kSingle; }
    // Gives the grid the focus and shows `message`; answers true (refused).
    bool Refuse(const std::string& message) const;
    // Whether the partner belongs to the row's fiscal entity, or to one of the entities of the
    // prefixes the row's keywords stand for.
    bool PartnerInFiscalEntity(std::int32_t partner, const std::string& a, const std::string& b,
                               const std::string& c) const;

    PrefixGrp* m_group;
    GlmDataFile* m_glmFile;
    zereGridWnd* m_grid = nullptr;
    int m_statementMode = kSingle;
    int m_partnerStatement = 0;
    bool m_sortFlag = false;
    bool m_changed = false;
    bool m_partners = false;
    std::vector<std::string> m_columnNames;
    std::unique_ptr<zereControlMgr> m_controls;
    std::unique_ptr<zereCallbackMgr> m_callbacks;
    std::unique_ptr<zereStringMemDataSource> m_source;
};
