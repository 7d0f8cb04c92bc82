#pragma once

#include <string>
#include <vector>

#include "platform/grid/zere_callback.h"

// The data grid's core: named columns, rows of texts, the focus row and column, the cell being
// edited and the dispatch of the callbacks. Plain C++: a view (zereGridWnd) shows it and turns
// the user's keys, clicks and focus moves into the calls of "What the user does" below, and the
// dialogs' rules are tested on it without a window.
//
// When the callbacks run (kinds in zere_callback.h):
// - Typing: kind 8 for each character, before it reaches the cell; non-zero drops it.
// - Leaving a cell whose value changed (Tab, Enter, an arrow, a click, the focus leaving the grid,
//   Write): kind 0 with the new value (a SetNewValue inside it replaces the value). Refused: the
//   cell keeps the typed text and the focus, and nothing else runs. Accepted: the value is saved,
//   then kind 1. A cell left unchanged runs neither.
// - Entering a cell (a move, or the grid taking the focus): kind 3.
// - Leaving the focus row for another row: after the cell is left as above, kind 2 for each live
//   column of the row in column order, stopping at the first refusal (the focus goes to that cell,
//   which runs its kind 3); then row kind 7 for the new row and kind 3 for the new cell. The blank
//   last row is not checked, and neither is an all-blank row just above it: that one becomes the
//   blank last row again, so the user can always leave a new row untouched or emptied.
// - ValidateRow: kind 2 for each live column of the focus row, false at the first refusal.
// - A read-only column takes no typing and runs no kinds 0, 1 and 8; a column that is not live is
//   hidden, skipped by Tab and by kind 2.
// - The calls that change rows or move the focus from code (ReplaceAllRows, DeleteRow, SetFocus,
//   ObserverSetNewValue...) run no callback; only the user's actions, Write, ValidateRow and a
//   MoveToTop asked to do so run them.
// - While a callback runs, the user's actions are refused and run no callback (a message box shown
//   from inside a callback takes the focus from the grid and gives it back).
//
// Rows: with the keep-blank-row flag, the last row is always a blank row for new entries; a value
// given to one of its cells (typed or set) makes it a row and adds a new blank row below it.
// TotalRows(true) counts it, TotalRows(false) does not; Rows() holds it. Without the flag no
// blank row is kept.

using zereRow = std::vector<std::string>;
using zereRows = std::vector<zereRow>;

// What a view is told of the changes it shows.
class zereDataObserver {
public:
    virtual ~zereDataObserver() = default;
    virtual void OnRowsInserted(long first, long count) = 0;
    virtual void OnRowsRemoved(long first, long count) = 0;
    // Every row may have changed.
    virtual void OnRowsReset() = 0;
    virtual void OnCellChanged(long row, int column) = 0;
    // The focus row or column moved, or the current cell's value being entered changed.
    virtual void OnFocusChanged() = 0;
    // Live or read-only columns changed.
    virtual void OnColumnsChanged() = 0;
    // The data source is being destroyed; the observer must not use it any more.
    virtual void OnSourceDestroyed() = 0;
};

// Where the user moves the focus from the current cell.
enum class zereMove {
    NextCell,     // Tab, Enter: the next live column, then the next row's first
    PreviousCell, // Shift+Tab: the other way
    RowUp,        // Up arrow: the same column of the row above
    RowDown,      // Down arrow: the same column of the row below
};

enum class zereMoveResult {
    Moved,
    Refused, // a callback refused; the focus stayed (or went to the refused cell)
    AtEdge,  // no cell that way; the cell was left (committed) as for a move
};

class zereStringMemDataSource {
public:
    // `blanks` holds the text of each column's cell in a new row (one per column; missing ones are
    // empty); `name` is the source's name.
    zereStringMemDataSource(zereRows rows, std::vector<std::string> columnNames,
                            std::vector<std::string> blanks, std::string name, bool keepBlankRow);
    zereStringMemDataSource(const zereStringMemDataSource&) = delete;
    zereStringMemDataSource& operator=(const zereStringMemDataSource&) = delete;
    ~zereStringMemDataSource();

    // --- Columns ---
    int ColumnCount() const { return static_cast<int>(m_names.size()); }
    const std::vector<std::string>& ColumnNames() const { return m_names; }
    // The index of a column name; -1 when there is none.
    int ColumnIndex(const std::string& name) const;
    const std::string& Name() const { return m_name; }
    bool KeepsBlankRow() const { return m_keepBlankRow; }

    void SetReadOnly(const std::string& column, bool readOnly = true, bool notify = true);
    bool IsReadOnly(int column) const;
    // Exactly the named columns are live (shown); the others are hidden. A focus on a column that is
    // no longer live moves to the row's first live column.
    void SetColsLive(const std::vector<std::string>& columns, bool notify = true);
    bool IsLive(int column) const;

    void SetCallbacks(zereCallbackMgr* callbacks) { m_callbacks = callbacks; }

    // --- Rows ---
    // Adds a row after the other rows (before the blank last row); short rows are filled with blanks.
    void AppendNewRow(zereRow row);
    // Puts the focus on the first row, first live column. With `runCallbacks` the move is the user's
    // (the row being left is checked; kinds 2, 7 and 3 run as for a move), else none runs.
    bool MoveToTop(zereDataObserver* originator = nullptr, bool notify = true, bool runCallbacks = false);
    // Replaces every row (the blank last row is kept); the focus goes to row 0, column 0, and an
    // edit in progress is dropped.
    void ReplaceAllRows(zereRows rows, zereDataObserver* originator = nullptr, bool notify = true);
    // Deletes the focus row; the focus stays at that index (the next row), or on the last row.
    // On the blank last row it only empties it (and drops the edit in progress).
    void DeleteRow(zereDataObserver* originator = nullptr, bool notify = true);
    // Deletes every row but the blank last row; the focus goes to row 0, column 0.
    void DeleteAllRows(zereDataObserver* originator = nullptr, bool notify = true);
    // The number of rows, the blank last row counted only with `countBlankRow`.
    long TotalRows(bool countBlankRow = true) const;
    // Every row in order, cells in column order, blank rows included; saved values (an edit in
    // progress is not in it until the cell is left or written).
    const zereRows& Rows() const { return m_rows; }
    // The saved value of a cell; empty for a cell that does not exist.
    std::string CellValue(long row, int column) const;
    // The focus row's value of a column, the value being entered for the current cell.
    std::string ColValue(int column) const;
    std::string ColValue(const std::string& column) const { return ColValue(ColumnIndex(column)); }
    // Whether a cell of the focus row was changed since the row took the focus (a value saved, set,
    // or being entered that differs from the saved one).
    bool IsRowChanged() const;
    bool IsBlankLastRow(long row) const;
    // Whether every cell of a row holds its column's blank text.
    bool IsRowBlank(long row) const;

    // Sets a focus-row cell (also the current cell, replacing what is being typed) and runs no
    // callback.
    void ObserverSetNewValue(int column, const std::string& value, zereDataObserver* originator = nullptr,
                             bool notify = true);

    // --- Focus and editing ---
    long FocusRow() const { return m_focusRow; }
    int FocusColumn() const { return m_focusColumn; }
    // Moves the focus to a cell (clipped to the rows and live columns) without running a callback;
    // an edit in progress on the current cell is dropped.
    void SetFocus(long row, int column, bool notify = true);
    // Whether a cell has taken the focus (the user entered the grid or moved in it); from then on
    // the current cell stays the active one, also while the focus is on another control.
    bool HasActiveCell() const { return m_hasActiveCell; }
    bool IsEditing() const { return m_editing; }
    // The value of the current cell being entered (its saved value when not editing).
    std::string EditText() const;

    // Leaves the cell being edited as a move does; false when refused.
    bool Write();
    // Checks the focus row (kind 2 of each live column); false at the first refusal, whose cell takes
    // the focus.
    bool ValidateRow(zereDataObserver* originator = nullptr, bool notify = true);

    // --- What the user does (the view calls these) ---
    // A character typed into the current cell: true when it may go in (kind 8 accepted).
    bool OnChar(char c);
    // The current cell's editor now holds `text`.
    void OnEditText(const std::string& text);
    zereMoveResult OnMove(zereMove move);
    // A click on a cell; false when the focus could not go there.
    bool OnClickCell(long row, int column);
    // The grid took the focus: the current cell is entered (kind 3).
    void OnGridFocusIn();
    // The focus went to another control: the cell being edited is left (kinds 0 and 1); false when
    // refused (the cell keeps the typed text).
    bool OnGridFocusOut();
    // Whether a callback is running.
    bool InCallback() const { return m_dispatching > 0; }

    void AddObserver(zereDataObserver* observer);
    void RemoveObserver(zereDataObserver* observer);

    // For the callbacks' cells (zereDSCellOnFocusRow).
    std::string CellNewValue(int column) const;
    std::string CellSavedValue(int column) const;
    void CellSetNewValue(int column, const std::string& value);

private:
    zereRow BlankRow() const;
    bool ValidColumn(int column) const { return column >= 0 && column < ColumnCount(); }
    bool ValidRow(long row) const { return row >= 0 && row < static_cast<long>(m_rows.size()); }
    int FirstLiveColumn() const;
    int LastLiveColumn() const;
    int NextLiveColumn(int column, int step) const;
    void EnsureBlankRow();
    void MaterializeBlankRow(long row, bool notify = true);
    void ClipFocus();
    void DropEdit();
    zereRow Normalized(zereRow row) const;
    // The focus row, all blank just above the blank last row, becomes the blank last row again.
    bool FoldEmptiedRow();

    int Dispatch(const zereCallback* callback, int kind, int column, char key = 0);
    int RunColumn(int column, int kind, char key = 0);
    void RunRow(int kind);
    bool LeaveCell();
    // Checks the focus row for leaving it; false with the focus on the refused cell.
    bool CheckRow(bool notify);
    bool MoveTo(long row, int column);
    void EnterCell();

    void NotifyRowsInserted(long first, long count, zereDataObserver* originator = nullptr);
    void NotifyRowsRemoved(long first, long count, zereDataObserver* originator = nullptr);
    void NotifyRowsReset(zereDataObserver* originator = nullptr);
    void NotifyCell(long row, int column, zereDataObserver* originator = nullptr);
    void NotifyFocus(zereDataObserver* originator = nullptr);
    void NotifyColumns();

    std::vector<std::string> m_names;
    zereRow m_blanks;
    std::string m_name;
    bool m_keepBlankRow;
    zereRows m_rows;
    std::vector<bool> m_readOnly;
    std::vector<bool> m_live;
    zereCallbackMgr* m_callbacks = nullptr;
    std::vector<zereDataObserver*> m_observers;

    long m_focusRow = 0;
    int m_focusColumn = 0;
    bool m_hasActiveCell = false;
    bool m_editing = false;
    std::string m_editText;
    bool m_rowChanged = false;
    int m_dispatching = 0;
};
