#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QBrush>
#include <QMetaObject>
#include <QPointer>
#include <QTableView>

#include "platform/grid/zere_callback.h"
#include "platform/grid/zere_string_mem_data_source.h"

// The data grid's window: a QTableView over a data source (zere_string_mem_data_source.h holds
// the grid's rules and the order of its callbacks). The current cell always has its line edit
// open; each typed character goes through the data source before it reaches the cell, and Tab,
// Enter, the Up and Down arrows, mouse clicks and the focus leaving the grid go through it before
// the focus moves, so that a refused value keeps the editor open on its cell with the typed text.

class kvDialog;
class zereGridModel;
class zereGridDelegate;

// Grid styles.
inline constexpr unsigned GRID_LINES = 0x0001;
// The width left over right of the last column is spread over the columns.
inline constexpr unsigned GRID_DISTWHITESPACE = 0x0002;
inline constexpr unsigned STD_GRID_STYLE = GRID_LINES;
// Column styles: a header row with the column names.
inline constexpr unsigned GRIDCOL_CAPTIONS = 0x0001;
inline constexpr unsigned STD_GRIDCOL_STYLE = GRIDCOL_CAPTIONS;
// Row styles: a header column with the row numbers (the standard rows have none).
inline constexpr unsigned GRIDROW_NUMBERS = 0x0001;
inline constexpr unsigned STD_GRIDROW_STYLE = 0;

// Column flags.
inline constexpr unsigned GRIDCOL_READONLY = 0x0001;

struct zereGridAttribs {
    zereGridAttribs(unsigned gridStyle, unsigned columnStyle, unsigned rowStyle)
        : m_gridStyle(gridStyle), m_columnStyle(columnStyle), m_rowStyle(rowStyle) {}

    unsigned m_gridStyle;
    unsigned m_columnStyle;
    unsigned m_rowStyle;
};

// The attributes every column's control has; the minor help id names the column's help topic.
class zereControlAttribs {
public:
    void MinorHelpID(unsigned id) { m_minorHelpId = id; }
    unsigned GetMinorHelpID() const { return m_minorHelpId; }

private:
    unsigned m_minorHelpId = 0;
};

// A column: its name (the caption and the key of every later call), its narrowest width and its
// width (in dialog units), the mouse cursor over its cells, its flags and the brush its cells are
// filled with.
struct zereGridColAttribs {
    zereGridColAttribs(std::string name, int minimumWidth, int width,
                       Qt::CursorShape cursor = Qt::IBeamCursor, unsigned flags = 0,
                       const QBrush& brush = QBrush(Qt::white))
        : m_name(std::move(name)), m_minimumWidth(minimumWidth), m_width(width), m_cursor(cursor),
          m_flags(flags), m_brush(brush) {}

    std::string m_name;
    int m_minimumWidth;
    int m_width;
    Qt::CursorShape m_cursor;
    unsigned m_flags;
    QBrush m_brush;
};

// Which data column a grid column shows.
struct zereDEXProxy {
    zereDEXProxy(zereStringMemDataSource* source, int column) : m_source(source), m_column(column) {}

    zereStringMemDataSource* m_source;
    int m_column;
};

// The line edit of a column: its control id (the editor's objectName while it is open) and the
// data column it edits. `parent` is the grid's ImplWindow, in which the editor opens.
class zereEditLine {
public:
    zereEditLine(QWidget* parent, int id, zereDEXProxy proxy) : m_parent(parent), m_id(id), m_proxy(proxy) {}

    QWidget* Parent() const { return m_parent; }
    int GetId() const { return m_id; }
    const zereDEXProxy& Proxy() const { return m_proxy; }

private:
    QWidget* m_parent;
    int m_id;
    zereDEXProxy m_proxy;
};

class zereGridWnd : public QTableView, public zereDataObserver {
    Q_OBJECT
public:
    // Takes the place of the dialog's custom control `controlId` (a placeholder widget).
    zereGridWnd(kvDialog* dialog, int controlId, const zereGridAttribs& attributes,
                zereStringMemDataSource* source);
    ~zereGridWnd() override;
    zereGridWnd(const zereGridWnd&) = delete;
    zereGridWnd& operator=(const zereGridWnd&) = delete;

    void AddColumn(const zereControlAttribs& control, const zereGridColAttribs& column,
                   std::unique_ptr<zereEditLine> editLine);

    // Leaves the cell being edited (kinds 0 and 1); false when refused.
    bool Write();
    bool ValidateRow(zereDataObserver* originator = nullptr, bool notify = true);
    // Every row, blank rows included.
    const zereRows& GetRawDS() const;
    // The name of the column of the active cell (also while the focus is on another control);
    // false while no cell has been current.
    bool GetActiveColumn(std::string& name) const;
    // Makes a cell current without running a callback.
    void SetActiveCell(const std::string& column, long row);
    // Gives the grid the keyboard focus, on its current cell.
    void SetFocus();
    void SetColReadOnly(const std::string& column, bool readOnly = true, bool notify = true);
    void SetColsLive(const std::vector<std::string>& columns);
    // Shows the data source's rows again.
    void RefreshData();
    // The window the cell editors open in.
    QWidget* ImplWindow() const;

    zereStringMemDataSource* DataSource() const { return m_source; }
    int GetControlId() const { return m_controlId; }
    // The line edit of the current cell; null when none is open.
    QLineEdit* CurrentEditor() const;
    // The grid column showing a data column; -1 when none does.
    int ViewColumn(int dataColumn) const;
    int DataColumn(int viewColumn) const;
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    const zereGridColAttribs& ColumnAttribs(int viewColumn) const {
        return m_columns[static_cast<std::size_t>(viewColumn)].attribs;
    }
    // The control id of a column's line edit.
    int EditLineId(int viewColumn) const;

    // zereDataObserver
    void OnRowsInserted(long first, long count) override;
    void OnRowsRemoved(long first, long count) override;
    void OnRowsReset() override;
    void OnCellChanged(long row, int column) override;
    void OnFocusChanged() override;
    void OnColumnsChanged() override;
    void OnSourceDestroyed() override;

    // The editor's events, from the delegate: true when the event is used up.
    bool HandleEditorKey(QLineEdit& editor, const QKeyEvent& event);
    void HandleEditorText(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Column {
        zereControlAttribs control;
        zereGridColAttribs attribs;
        std::unique_ptr<zereEditLine> editLine;
        int dataColumn;
    };

    bool Contains(const QWidget* widget) const;
    void OnApplicationFocus(QWidget* old, QWidget* now);
    void Move(zereMove move);
    // Gives the focus to the control before or after the grid in the dialog's tab order.
    void LeaveGrid(bool next);
    // Runs a change of the rows shown while the focus is kept inside the grid, then reopens the editor.
    template <class Change> void ChangeRows(Change change);
    void PasteInto(QLineEdit& editor);
    // Opens the editor on the data source's current cell (closing the one open elsewhere) and gives it
    // the focus when the grid has it.
    void SyncEditor();
    void CloseEditor();
    void ApplyColumns();
    void LayoutColumns();

    zereStringMemDataSource* m_source;
    int m_controlId;
    zereGridAttribs m_attributes;
    std::vector<Column> m_columns;
    zereGridModel* m_model;
    zereGridDelegate* m_delegate;
    QPersistentModelIndex m_editorIndex;
    QMetaObject::Connection m_focusConnection;
    bool m_syncing = false;
    bool m_hasFocus = false;
};

// Owns the grids of a dialog (SaveControl) and knows its callbacks and help id; deleting it
// deletes the grids still alive.
class zereControlMgr {
public:
    explicit zereControlMgr(long id = 0) : m_id(id) {}
    ~zereControlMgr();
    zereControlMgr(const zereControlMgr&) = delete;
    zereControlMgr& operator=(const zereControlMgr&) = delete;

    void SetCallbackMgr(zereCallbackMgr* callbacks) { m_callbacks = callbacks; }
    zereCallbackMgr* GetCallbackMgr() const { return m_callbacks; }
    void SetMajorHelpID(unsigned id) { m_majorHelpId = id; }
    unsigned GetMajorHelpID() const { return m_majorHelpId; }
    long GetId() const { return m_id; }

    // Takes the grid over (the dialog's own deletion of its child is noticed).
    void SaveControl(zereGridWnd* grid);

private:
    long m_id;
    zereCallbackMgr* m_callbacks = nullptr;
    unsigned m_majorHelpId = 0;
    std::vector<QPointer<zereGridWnd>> m_grids;
};
