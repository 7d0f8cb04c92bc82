#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/io_accum_acct_range_class.h"
#include "platform/grid/zere_string_mem_data_source.h"

class AccumulatorCollection;
class GlmDataFile;
class kvDialog;
class zereCallbackInfo;
class zereCallbackMgr;
class zereControlMgr;
class zereGridWnd;

using AccumRangeList = std::vector<std::unique_ptr<IOAccumAcctRangeClass>>;

// The cells of one row of the range grid as the account checks are given them: the texts of the
// cells, except that the field is the GL field code of the Field cell ("" when it names no field).
struct AccumRangeRowValues {
    std::string from;
    std::string to;
    std::string sign;
    std::string fieldCode;
    std::string budgetType;
    std::string offset;
};

// What the range grid asks of the account-range checks and choosers the design editor's range
// table shares with it: the account check of a cell, the check of a From-To pair, the check of a
// whole row, the account lister and the accumulator field chooser. Each check tells the user why it
// refuses.
class AccumRangeAccountChecks {
public:
    virtual ~AccumRangeAccountChecks() = default;
    // Checks an account cell (`label` is "From" or "To"). 0 accepts and leaves in `text` the account
    // as the cell shows it (formatted); non-zero refuses.
    virtual int CheckAccount(const GlmDataFile* glm, const std::string& label, std::string& text,
                             bool blankAllowed) = 0;
    // Checks From and To as an amount range; 0 accepts.
    virtual int CheckAmountRange(const std::string& from, const std::string& to) = 0;
    // Checks a whole row of the grid; 0 accepts. A row with a blank cell is refused.
    virtual int CheckRow(const GlmDataFile* glm, const AccumRangeRowValues& row) = 0;
    // Runs the account lister from `start`; true with the account the user picked.
    virtual bool PickAccount(const GlmDataFile* glm, const std::string& start, std::string& picked) = 0;
    // Runs the field chooser; true with the description of the field the user chose.
    virtual bool PickField(const GlmDataFile* glm, std::string& description) = 0;
};

// The budget year offset of a cell: blanks at both ends dropped, then an optional "-" and digits;
// a blank cell is 0. False for any other text and for a value outside -99 to 99.
bool parse_budget_year_offset(const std::string& text, short& offset);

// The cell checks of a budget type and of a budget year offset: 0 accepts; a refusal (1) tells the
// user in an information box.
int check_budget_type(const std::string& text);
int check_budget_year_offset(const std::string& text);

// The grid of the Set Up Accumulators dialog in which the account ranges of the collection's
// current accumulator are edited: its columns, its cell checks, its choosers, the conversion between
// rows and ranges, the order of the ranges and the change test.
//
// Without a dialog the grid has no window: its rules run on the data source alone, driven through
// the data source's calls for what the user does.
class AccumRangeGrid {
public:
    enum Column : int { kFrom = 0, kTo, kSign, kField, kBudgetType, kOffset, kColumnCount };
    static constexpr int kControlId = 1360;
    static constexpr int kDescriptionId = 1030;
    static constexpr unsigned kMajorHelpId = 1070;
    static const char* const kColumnNames[kColumnCount];

    // Builds the grid when the collection was read (status 0) or there is no accumulators file yet
    // (33); otherwise the grid stays unbuilt. `checks`, `glm` and `accums` stay the caller's.
    AccumRangeGrid(kvDialog* dialog, GlmDataFile* glm, AccumulatorCollection* accums,
                   AccumRangeAccountChecks* checks);
    AccumRangeGrid(const AccumRangeGrid&) = delete;
    AccumRangeGrid& operator=(const AccumRangeGrid&) = delete;
    // Clears the status pane.
    ~AccumRangeGrid();

    bool IsBuilt() const { return m_source != nullptr; }
    zereStringMemDataSource* DataSource() const { return m_source.get(); }
    zereGridWnd* Grid() const { return m_grid; }

    // Shows the ranges of the current accumulator (none when the collection has no accumulator).
    void Reload();
    // Checks every row but a blank last row; false after telling the user of the first refusal.
    bool ValidateRows();
    // The grid's ranges, blank rows left out, in range order (equal ranges in grid order).
    void GetRanges(AccumRangeList& ranges);
    // Replaces the current accumulator's ranges with the grid's.
    void CommitRanges();
    // Whether the grid's ranges differ from the current accumulator's, place by place.
    bool IsChanged();
    // No row but the blank last row, and nothing typed into it.
    bool IsEmpty() const;
    bool IsFocusRowBlank() const;
    bool IsRowBlank(const zereRow& row) const;
    // Deletes the focus row.
    void DeleteRange();
    // The dialog's [List] button: the chooser of the current column.
    void OnList();
    // The current column's index; From when no cell has been current.
    int ActiveColumnIndex() const;
    void Enable();
    void Disable();

    // The GL field code a Field cell names; "" when it names none.
    std::string FieldCodeOf(const std::string& text) const;
    // Budget Type and Offset are editable for a row with an empty Field or a budget field, read-only
    // otherwise.
    void SetBudgetColumnsReadOnly();

    zereRow RangeToRow(const IOAccumAcctRangeClass& range) const;
    std::unique_ptr<IOAccumAcctRangeClass> RowToRange(const zereRow& row) const;

private:
    void Build();
    void BuildWindow();
    void FillRows();
    void SetCallbacks();
    int CheckAccount(zereCallbackInfo& info, const char* label, bool blankAllowed);
    int CheckField(const std::string& text);
    bool RowUsesBudget() const;
    void SetBudgetReadOnly(bool readOnly);
    void FocusGrid();

    GlmDataFile* m_glm;
    AccumulatorCollection* m_accums;
    kvDialog* m_dialog;
    AccumRangeAccountChecks* m_checks;
    std::unique_ptr<zereCallbackMgr> m_callbacks;
    std::unique_ptr<zereControlMgr> m_controls;
    std::unique_ptr<zereStringMemDataSource> m_source;
    zereGridWnd* m_grid = nullptr;
};
