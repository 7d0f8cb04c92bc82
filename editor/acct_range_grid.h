#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/io_acct_range_class.h"

class DesignWindow;
class GlmDataFile;
class QWidget;
class kvDialog;
class zereCallbackInfo;
class zereCallbackMgr;
class zereControlMgr;
class zereGridWnd;
class zereStringMemDataSource;

// The grid columns of account ranges, also the column keys of every grid call.
inline constexpr const char* kFromAccountColumn = "From Account";
inline constexpr const char* kToAccountColumn = "To Account";

using AcctRangeList = std::vector<std::unique_ptr<IOAcctRangeClass>>;

// The two-column grid in which an amount line's account ranges are edited, on a dialog's custom
// control. Typed accounts are checked against the GL account format and the GL master file of the
// design window; nothing is stored until the host asks for the ranges.
//
// Without the custom control the grid has no window: its rules run on the data source alone.
class AcctRangeGrid {
public:
    enum Column : int { kFrom = 0, kTo = 1 };

    // Stores its arguments and creates nothing.
    AcctRangeGrid(kvDialog* dialog, int controlId, DesignWindow* window, unsigned fromHelpId,
                  unsigned toHelpId, unsigned dialogHelpId);
    AcctRangeGrid(const AcctRangeGrid&) = delete;
    AcctRangeGrid& operator=(const AcctRangeGrid&) = delete;
    // Clears the status pane.
    ~AcctRangeGrid();

    void Build(const AcctRangeList& ranges);
    void Reload(const AcctRangeList& ranges);
    // Appends the grid's ranges (rows with a blank cell left out), unformatted, in range order.
    void GetRanges(AcctRangeList& ranges);
    bool IsUnchanged(const AcctRangeList& stored);
    // Checks every row with a filled cell; false after telling the user of the first refusal.
    bool ValidateRows();
    // No row holds a non-blank cell.
    bool IsEmpty() const;
    bool IsRowBlank(long row) const;
    void DeleteRange();
    // The list button: the account chooser from the current cell's account.
    void OnList();
    void Enable();
    void Disable();
    void SetFocus();
    // The cell being edited cannot be left, or the current cell holds an account of bad format.
    bool HasBadActiveCell();

    zereStringMemDataSource* DataSource() const { return m_source.get(); }
    zereGridWnd* Grid() const { return m_grid; }

    // The width of each column on a custom control (null: no control).
    static int ColumnWidth(const QWidget* control);

private:
    void FillRows(const AcctRangeList& ranges);
    void SetCallbacks();
    int CheckAccount(std::string& text, const char* label, bool refuseBlank);
    const GlmDataFile* Glm() const;
    // The column of the active cell, -1 when no cell has been current.
    int ActiveColumn() const;

    std::unique_ptr<zereCallbackMgr> m_callbacks;
    std::unique_ptr<zereControlMgr> m_controls;
    std::unique_ptr<zereStringMemDataSource> m_source;
    zereGridWnd* m_grid = nullptr;
    kvDialog* m_dialog;
    int m_controlId;
    unsigned m_fromHelpId;
    unsigned m_toHelpId;
    unsigned m_dialogHelpId;
    DesignWindow* m_window;
};

// The account chooser: runs the GL module's account lister at once, from `start` (formatted).
class AcctListDlg {
public:
    enum Mode : int { kBaseAccounts = 0, kFullAccounts = 1 };

    AcctListDlg(const GlmDataFile* glm, const std::string& start);
    virtual ~AcctListDlg() = default;

    // The picked account, formatted; empty when none was picked.
    const std::string& GetAccount() const { return m_account; }
    bool Picked() const { return m_picked; }
    int ListMode() const { return m_mode; }

    // The mode a start account gives: its kind, or for an empty start base accounts when the
    // company has prefixes.
    static int ModeFor(const std::string& start);

private:
    int m_mode;
    std::string m_account;
    bool m_picked = false;
};
