#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

// The callbacks of the data grid: what a dialog registers per column (or for the row) and what it
// is given when one runs. Plain C++; the order in which the kinds run is written down in
// zere_string_mem_data_source.h.

class zereControlMgr;
class zereStringMemDataSource;

// Callback kinds. A callback returns 0 to go on and non-zero to refuse.
// A changed value of the current cell is being accepted (blank allowed); the callback may rewrite
// it with SetNewValue. Refused: the cell keeps the typed text and the focus.
inline constexpr int kZereAccepting = 0;
// The current cell's value changed and was saved. The answer is not used.
inline constexpr int kZereChanged = 1;
// The focus row is being left: the column's value must be complete (blank refused).
inline constexpr int kZereRowComplete = 2;
// The cell took the focus. The answer is not used.
inline constexpr int kZereCellFocus = 3;
// A row callback: the focus row changed (the info names the new row). The answer is not used.
inline constexpr int kZereRowFocus = 7;
// A character was typed into the current cell (KeyInfo); non-zero drops it.
inline constexpr int kZereKeyTyped = 8;

// One cell of the focus row, as a callback sees it. The current cell has the value being entered
// (NewValueAsString) besides its saved value; any other cell's two values are the same.
// A cell of a column the data source does not have reads as empty and takes no value.
class zereDSCellOnFocusRow {
public:
    zereDSCellOnFocusRow(zereStringMemDataSource& source, int column) : m_source(&source), m_column(column) {}

    // The value being entered (the saved value when the cell is not being edited).
    std::string NewValueAsString() const;
    // The value before the current edit.
    std::string SavedValueAsString() const;
    // On the current cell, replaces the value being entered (inside an accepting callback, the value
    // that is saved); on any other cell of the focus row, sets its value. `redraw` is the callers'
    // request to show the value at once; the view always redraws a changed cell, so both answers
    // behave alike.
    void SetNewValue(const std::string& value, bool redraw = true);

    int ColumnIndex() const { return m_column; }

private:
    zereStringMemDataSource* m_source;
    int m_column;
};

// The focus row's cells by column name.
class zereFocusRow {
public:
    explicit zereFocusRow(zereStringMemDataSource& source) : m_source(&source) {}

    zereDSCellOnFocusRow Column(const std::string& name) const;
    zereDSCellOnFocusRow operator[](const std::string& name) const { return Column(name); }

private:
    zereStringMemDataSource* m_source;
};

// What a running callback is told: its kind, the focus row, its own column and, for a typed key,
// the character.
class zereCallbackInfo {
public:
    zereCallbackInfo(zereStringMemDataSource& source, int kind, int column, char key = 0)
        : m_source(&source), m_kind(kind), m_column(column), m_key(key) {}

    int Kind() const { return m_kind; }
    // The focus row's index (for a row callback of kind 7, the new focus row).
    long Row() const;
    // The name of the callback's column; empty for a row callback.
    std::string ColumnName() const;

    zereFocusRow QueryRow() const { return zereFocusRow(*m_source); }
    // The callback's own cell (the first column for a row callback).
    zereDSCellOnFocusRow Data() const { return {*m_source, m_column < 0 ? 0 : m_column}; }
    zereDSCellOnFocusRow Column(const std::string& name) const { return QueryRow().Column(name); }
    zereDSCellOnFocusRow operator[](const std::string& name) const { return QueryRow().Column(name); }
    // The character typed (kind 8); 0 for the other kinds.
    char KeyInfo() const { return m_key; }

    zereStringMemDataSource& DataSource() const { return *m_source; }

private:
    zereStringMemDataSource* m_source;
    int m_kind;
    int m_column;
    char m_key;
};

using zereCallback = std::function<int(zereCallbackInfo&)>;

// The callbacks of one grid: per column name and kind, and per kind for the row. Registering a
// kind again replaces the callback.
class zereCallbackMgr {
public:
    explicit zereCallbackMgr(zereControlMgr* controls = nullptr) : m_controls(controls) {}

    void SetColCallback(const std::string& column, int kind, zereCallback callback);
    void SetRowCallback(int kind, zereCallback callback);

    // The callback registered for that column and kind; null when there is none.
    const zereCallback* FindColCallback(const std::string& column, int kind) const;
    const zereCallback* FindRowCallback(int kind) const;

    zereControlMgr* ControlMgr() const { return m_controls; }

private:
    zereControlMgr* m_controls;
    std::map<std::pair<std::string, int>, zereCallback> m_columnCallbacks;
    std::map<int, zereCallback> m_rowCallbacks;
};
