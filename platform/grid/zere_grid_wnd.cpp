/*
 * Shows a string data source as a Qt table in which the source's focus cell has an open line edit.
 * Keys, clicks and focus changes go to the source, which decides on them; its observer calls then
 * update the model, and SyncEditor brings the editor to the source's focus cell. While m_syncing
 * is set, the grid itself is changing editors or rows, and the focus and text signals this raises
 * are not passed on as user input. The source is observed, not owned, and m_source becomes null
 * when it is destroyed first.
 */
#include "platform/grid/zere_grid_wnd.h"

#include <algorithm>
#include <functional>

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "platform/ui/kv_dialog.h"
#include "platform/ui/kv_dialog_unit.h"
#include "platform/ui/qt_text.h"

// The table model over the data source. It keeps its own row count, changed only between the
// begin and end calls of a change, so the view never sees rows it was not told about.
class zereGridModel : public QAbstractTableModel {
public:
    explicit zereGridModel(zereGridWnd& grid) : QAbstractTableModel(&grid), m_grid(grid) {}

    // A valid parent is a cell, and the cells of a flat table have no child rows.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_grid.GetColumnCount();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const zereStringMemDataSource* source = m_grid.DataSource();
        if (source == nullptr || !index.isValid()) {
            return {};
        }
        // View columns are numbered in the order of AddColumn and the source's columns in its own,
        // so an index is translated before the source is asked.
        const int column = m_grid.DataColumn(index.column());
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            // The current cell shows the text being entered, the others their stored value. Once
            // the focus moves on, the old cell must be repainted because its text may come from
            // the other branch.
            const bool current = index.row() == source->FocusRow() && column == source->FocusColumn();
            return platform::toQt(current ? source->EditText() : source->CellValue(index.row(), column));
        }
        if (role == Qt::BackgroundRole) {
            return m_grid.ColumnAttribs(index.column()).m_brush;
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) {
            return {};
        }
        if (orientation == Qt::Horizontal) {
            return section < m_grid.GetColumnCount() ? platform::toQt(m_grid.ColumnAttribs(section).m_name)
                                                     : QVariant();
        }
        return section + 1;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const zereStringMemDataSource* source = m_grid.DataSource();
        if (!index.isValid() || source == nullptr) {
            return Qt::NoItemFlags;
        }
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!source->IsReadOnly(m_grid.DataColumn(index.column()))) {
            flags |= Qt::ItemIsEditable;
        }
        return flags;
    }

    void InsertRows(long first, long count) {
        // Qt expects the first and last row, both inclusive: first 3 with count 2 announces rows 3
        // to 4.
        beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count - 1));
        m_rows += static_cast<int>(count);
        endInsertRows();
    }

    void RemoveRows(long first, long count) {
        // Clips the range to the rows the view knows. With 10 rows, first 8 and count 5, last is
        // min(13, 10) - 1 = 9 and two rows go.
        const long last = std::min<long>(first + count, m_rows) - 1;
        if (first < 0 || last < first) {
            return;
        }
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(last));
        m_rows -= static_cast<int>(last - first + 1);
        endRemoveRows();
    }

    void Reset() {
        beginResetModel();
        const zereStringMemDataSource* source = m_grid.DataSource();
        // A reset reads the count afresh from the source, while inserting and removing only adjust
        // it by the reported number of rows.
        m_rows = source == nullptr ? 0 : static_cast<int>(source->TotalRows(true));
        endResetModel();
    }

    void AddColumn(const std::function<void()>& add) {
        // The passed function must append exactly one column, because the view is told of one new
        // column at this index.
        const int at = m_grid.GetColumnCount();
        beginInsertColumns({}, at, at);
        add();
        endInsertColumns();
    }

    void CellChanged(long row, int viewColumn) {
        // Drops changes to rows the view has not been told of and to source columns the grid does
        // not show, for which ViewColumn gives -1.
        if (row >= 0 && row < m_rows && viewColumn >= 0) {
            const QModelIndex at = index(static_cast<int>(row), viewColumn);
            emit dataChanged(at, at);
        }
    }

private:
    zereGridWnd& m_grid;
    int m_rows = 0;
};

// Makes the line edits of the cells and hands their keys to the grid before the line edit sees
// them. The values are never written through the model: the data source saves them.
class zereGridDelegate : public QStyledItemDelegate {
public:
    explicit zereGridDelegate(zereGridWnd& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QString::number(m_grid.EditLineId(index.column())));
        editor->setFrame(false);
        // Text from the context menu or a drop would enter the line edit without the character
        // check that typing and PasteInto make.
        editor->setContextMenuPolicy(Qt::NoContextMenu);
        editor->setAcceptDrops(false);
        const zereStringMemDataSource* source = m_grid.DataSource();
        editor->setReadOnly(source == nullptr || source->IsReadOnly(m_grid.DataColumn(index.column())));
        zereGridWnd* grid = &m_grid;
        // textEdited is not emitted for setText, so text written by the grid does not come back as
        // if the user had typed it.
        QObject::connect(editor, &QLineEdit::textEdited, grid,
                         [grid](const QString& text) { grid->HandleEditorText(text); });
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        // setText moves the cursor to the end, so equal text is left alone to keep the user's
        // position.
        if (line != nullptr && line->text() != text) {
            line->setText(text);
        }
    }

    void setModelData(QWidget* /*editor*/, QAbstractItemModel* /*model*/,
                      const QModelIndex& /*index*/) const override {}

protected:
    // Replaces the delegate's own handling (which commits and closes the editor on Tab, Enter and
    // focus loss): the grid decides when a cell is left.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (editor != nullptr && event->type() == QEvent::KeyPress) {
            // True swallows the key; false lets the line edit handle it as usual.
            return m_grid.HandleEditorKey(*editor, static_cast<const QKeyEvent&>(*event));
        }
        // Accepting the override makes Qt deliver these keys as ordinary key presses rather than
        // trigger a shortcut bound to them, so they reach HandleEditorKey.
        if (editor != nullptr && event->type() == QEvent::ShortcutOverride) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Return ||
                key.key() == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
        return false;
    }

private:
    zereGridWnd& m_grid;
};

namespace {

// A character that edits the text as typing does: printable ones and backspace.
bool isTyping(QChar c) {
    // Control codes and Delete (0x7f) fail this test, and HandleEditorKey then leaves them to the
    // line edit without asking the source.
    const char16_t code = c.unicode();
    return code == u'\b' || (code >= 0x20 && code != 0x7f);
}

} // namespace

zereGridWnd::zereGridWnd(kvDialog* dialog, int controlId, const zereGridAttribs& attributes,
                         zereStringMemDataSource* source)
    : QTableView(dialog), m_source(source), m_controlId(controlId), m_attributes(attributes),
      m_model(new zereGridModel(*this)), m_delegate(new zereGridDelegate(*this)) {
    setObjectName(QString::number(controlId));
    if (dialog != nullptr) {
        dialog->ReplaceDlgItem(controlId, this);
    }
    setModel(m_model);
    setItemDelegate(m_delegate);
    // Qt opens no editor on its own; SyncEditor does so for the source's focus cell. Tab
    // navigation is off for the same reason: cell moves go through Move.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setDragEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setShowGrid((attributes.m_gridStyle & GRID_LINES) != 0);
    horizontalHeader()->setVisible((attributes.m_columnStyle & GRIDCOL_CAPTIONS) != 0);
    horizontalHeader()->setSectionsMovable(false);
    verticalHeader()->setVisible((attributes.m_rowStyle & GRIDROW_NUMBERS) != 0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    if (m_source != nullptr) {
        m_source->AddObserver(this);
    }
    // The signal names both the old and the new widget, which is how a move between view and
    // editor is told apart from entering or leaving the grid.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget* old, QWidget* now) { OnApplicationFocus(old, now); });
}

zereGridWnd::~zereGridWnd() {
    // The editors go with the window after this; their loss of the focus must not reach the data
    // source, whose callbacks may already be gone.
    disconnect(m_focusConnection);
    m_syncing = true;
    if (m_source != nullptr) {
        m_source->RemoveObserver(this);
        m_source = nullptr;
    }
}

void zereGridWnd::AddColumn(const zereControlAttribs& control, const zereGridColAttribs& column,
                            std::unique_ptr<zereEditLine> editLine) {
    // The edit line's own column index wins if the source has such a column; otherwise the column
    // is looked up by name. It is read before the move below empties editLine.
    int dataColumn = editLine != nullptr ? editLine->Proxy().m_column : -1;
    if (m_source != nullptr && (dataColumn < 0 || dataColumn >= m_source->ColumnCount())) {
        dataColumn = m_source->ColumnIndex(column.m_name);
    }
    m_model->AddColumn([&] { m_columns.push_back({control, column, std::move(editLine), dataColumn}); });
    // The flag can only switch read-only on; a column without it keeps the state it has in the
    // source.
    if (m_source != nullptr && (column.m_flags & GRIDCOL_READONLY) != 0) {
        m_source->SetReadOnly(column.m_name, true);
    }
    ApplyColumns();
}

bool zereGridWnd::Write() {
    return m_source != nullptr && m_source->Write();
}

bool zereGridWnd::ValidateRow(zereDataObserver* originator, bool notify) {
    return m_source != nullptr && m_source->ValidateRow(originator, notify);
}

const zereRows& zereGridWnd::GetRawDS() const {
    // Static because a reference is returned, which must stay valid after the call when there is
    // no source.
    static const zereRows none;
    return m_source == nullptr ? none : m_source->Rows();
}

bool zereGridWnd::GetActiveColumn(std::string& name) const {
    if (m_source == nullptr || !m_source->HasActiveCell() ||
        m_source->FocusColumn() >= m_source->ColumnCount()) {
        return false;
    }
    name = m_source->ColumnNames()[static_cast<std::size_t>(m_source->FocusColumn())];
    return true;
}

void zereGridWnd::SetActiveCell(const std::string& column, long row) {
    if (m_source != nullptr) {
        // A negative index from the lookup becomes column 0, so the request for the row still goes
        // to the source.
        m_source->SetFocus(row, std::max(m_source->ColumnIndex(column), 0), true);
    }
}

void zereGridWnd::SetFocus() {
    if (QLineEdit* editor = CurrentEditor(); editor != nullptr) {
        editor->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

void zereGridWnd::SetColReadOnly(const std::string& column, bool readOnly, bool notify) {
    if (m_source != nullptr) {
        m_source->SetReadOnly(column, readOnly, notify);
    }
}

void zereGridWnd::SetColsLive(const std::vector<std::string>& columns) {
    if (m_source != nullptr) {
        m_source->SetColsLive(columns, true);
    }
}

void zereGridWnd::RefreshData() {
    // The reset invalidates the editor's index, so the editor is opened anew afterwards at the
    // source's focus cell.
    ChangeRows([this] { m_model->Reset(); });
    ApplyColumns();
}

QWidget* zereGridWnd::ImplWindow() const {
    return viewport();
}

QLineEdit* zereGridWnd::CurrentEditor() const {
    // The persistent index follows its row when rows are inserted above and turns invalid when the
    // row is removed or the model is reset; the result is then null.
    return m_editorIndex.isValid() ? qobject_cast<QLineEdit*>(indexWidget(m_editorIndex)) : nullptr;
}

int zereGridWnd::ViewColumn(int dataColumn) const {
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].dataColumn == dataColumn) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int zereGridWnd::DataColumn(int viewColumn) const {
    if (viewColumn < 0 || viewColumn >= GetColumnCount()) {
        return -1;
    }
    return m_columns[static_cast<std::size_t>(viewColumn)].dataColumn;
}

int zereGridWnd::EditLineId(int viewColumn) const {
    if (viewColumn < 0 || viewColumn >= GetColumnCount()) {
        return 0;
    }
    const Column& column = m_columns[static_cast<std::size_t>(viewColumn)];
    // Without an edit line the id is made from the position: view column 2 gets 1002.
    return column.editLine != nullptr ? column.editLine->GetId() : 1000 + viewColumn;
}

// --- What the data source tells ---

template <class Change> void zereGridWnd::ChangeRows(Change change) {
    // Must be read before the change, which may close the editor that holds the focus.
    const bool hadFocus = Contains(QApplication::focusWidget());
    // The old value is put back rather than false, so a change nested in another one stays silent
    // and its SyncEditor call returns at once.
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    if (hadFocus) {
        // The editor may be closed by the change; the focus waits in the view meanwhile.
        setFocus(Qt::OtherFocusReason);
    }
    change();
    m_syncing = wasSyncing;
    // With the focus waiting in the view, SyncEditor sees it as inside the grid and hands it to
    // the new editor.
    SyncEditor();
}

void zereGridWnd::OnRowsInserted(long first, long count) {
    // Inserting rows closes no editor, so the focus need not be parked as in ChangeRows.
    m_model->InsertRows(first, count);
    SyncEditor();
}

void zereGridWnd::OnRowsRemoved(long first, long count) {
    ChangeRows([&] { m_model->RemoveRows(first, count); });
}

void zereGridWnd::OnRowsReset() {
    ChangeRows([this] { m_model->Reset(); });
}

void zereGridWnd::OnCellChanged(long row, int column) {
    m_model->CellChanged(row, ViewColumn(column));
}

void zereGridWnd::OnFocusChanged() {
    SyncEditor();
}

void zereGridWnd::OnColumnsChanged() {
    ApplyColumns();
}

void zereGridWnd::OnSourceDestroyed() {
    // Cleared first, so that the reset below counts 0 rows and nothing calls the source while it
    // is being destroyed.
    m_source = nullptr;
    ChangeRows([this] {
        CloseEditor();
        m_model->Reset();
    });
}

void zereGridWnd::SyncEditor() {
    // Opening and closing editors moves the focus, which can lead back here; the inner call must
    // not touch a half-finished switch.
    if (m_syncing) {
        return;
    }
    const int viewColumn = m_source == nullptr ? -1 : ViewColumn(m_source->FocusColumn());
    const QModelIndex target =
        viewColumn < 0 ? QModelIndex() : m_model->index(static_cast<int>(m_source->FocusRow()), viewColumn);
    m_syncing = true;
    if (!target.isValid()) {
        CloseEditor();
    } else if (QModelIndex(m_editorIndex) != target || CurrentEditor() == nullptr) {
        // Reached when the focus cell has moved or its editor is gone. The focus is parked in the
        // view before the old editor closes, or Qt might give it to another widget.
        const bool hadFocus = Contains(QApplication::focusWidget());
        if (hadFocus) {
            setFocus(Qt::OtherFocusReason);
        }
        // Copied because CloseEditor clears m_editorIndex, and the old cell still has to be
        // repainted with its stored value.
        const QModelIndex previous = m_editorIndex;
        CloseEditor();
        if (previous.isValid()) {
            m_model->CellChanged(previous.row(), previous.column());
        }
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
        openPersistentEditor(target);
        // Must be set before CurrentEditor is called, which finds the editor through this index.
        m_editorIndex = target;
        scrollTo(target);
        if (QLineEdit* editor = CurrentEditor(); editor != nullptr) {
            // Puts the editor right behind the grid in the focus chain, where LeaveGrid starts its
            // forward search.
            QWidget::setTabOrder(this, editor);
            if (hadFocus) {
                editor->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    // Runs for an editor that stayed open too, since a callback may have rewritten the value or
    // the column's read-only state may have changed.
    if (QLineEdit* editor = CurrentEditor(); editor != nullptr && m_source != nullptr) {
        const QString text = platform::toQt(m_source->EditText());
        if (editor->text() != text) {
            editor->setText(text);
        }
        editor->setReadOnly(m_source->IsReadOnly(m_source->FocusColumn()));
    }
    // Plain false is enough here, as the method returns at the top if the flag was already set.
    m_syncing = false;
}

void zereGridWnd::CloseEditor() {
    if (m_editorIndex.isValid()) {
        closePersistentEditor(m_editorIndex);
    }
    m_editorIndex = QPersistentModelIndex();
}

void zereGridWnd::ApplyColumns() {
    for (int i = 0; i < GetColumnCount(); ++i) {
        // Columns that are not live are hidden rather than removed, so view column numbers keep
        // matching m_columns. This comes before the layout, which shares spare width among visible
        // columns.
        setColumnHidden(i, m_source == nullptr || !m_source->IsLive(DataColumn(i)));
    }
    LayoutColumns();
    SyncEditor();
}

void zereGridWnd::LayoutColumns() {
    const kvDialogUnit units(font());
    std::vector<int> widths;
    int total = 0;
    int live = 0;
    int narrowest = 0;
    for (int i = 0; i < GetColumnCount(); ++i) {
        const zereGridColAttribs& column = ColumnAttribs(i);
        widths.push_back(units.X(column.m_width));
        // The header has one minimum for all its sections, so the smallest of the columns'
        // minimums is used: 40, 25 and 60 give 25. Zero means that none has been found yet.
        narrowest = narrowest == 0 ? units.X(column.m_minimumWidth)
                                   : std::min(narrowest, units.X(column.m_minimumWidth));
        if (!isColumnHidden(i)) {
            total += widths.back();
            ++live;
        }
    }
    if ((m_attributes.m_gridStyle & GRID_DISTWHITESPACE) != 0 && live > 0) {
        const int spare = viewport()->width() - total;
        if (spare > 0) {
            int given = 0;
            for (int i = 0, seen = 0; i < GetColumnCount(); ++i) {
                if (isColumnHidden(i)) {
                    continue;
                }
                ++seen;
                // Each share is the running total less what was already given, so rounding loses
                // no pixel: 10 spare over 3 columns gives 3, 3 and 4.
                const int share = spare * seen / live - given;
                widths[static_cast<std::size_t>(i)] += share;
                given += share;
            }
        }
    }
    if (narrowest > 0) {
        horizontalHeader()->setMinimumSectionSize(narrowest);
    }
    for (int i = 0; i < GetColumnCount(); ++i) {
        setColumnWidth(i, widths[static_cast<std::size_t>(i)]);
    }
}

// --- What the user does ---

bool zereGridWnd::Contains(const QWidget* widget) const {
    return widget != nullptr && (widget == this || isAncestorOf(widget));
}

void zereGridWnd::OnApplicationFocus(QWidget* old, QWidget* now) {
    if (m_syncing || m_source == nullptr) {
        return;
    }
    // The editor counts as part of the grid, so when both are true the focus only moved inside and
    // the source is not told.
    const bool was = Contains(old);
    const bool is = Contains(now);
    if (!was && is) {
        m_source->OnGridFocusIn();
    } else if (was && !is) {
        // Qt cannot keep the focus; a refused value stays in the open editor.
        m_source->OnGridFocusOut();
    }
}

bool zereGridWnd::HandleEditorKey(QLineEdit& editor, const QKeyEvent& event) {
    if (m_source == nullptr) {
        return false;
    }
    // Shift is let through because Backtab is normally typed as Shift+Tab.
    const bool plain = (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (plain) {
        switch (event.key()) {
        case Qt::Key_Tab:
            Move(zereMove::NextCell);
            return true;
        case Qt::Key_Backtab:
            Move(zereMove::PreviousCell);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Move(zereMove::NextCell);
            return true;
        case Qt::Key_Up:
            Move(zereMove::RowUp);
            return true;
        case Qt::Key_Down:
            Move(zereMove::RowDown);
            return true;
        default:
            break;
        }
    }
    // Checked before the typing test, so that pasted text is filtered by PasteInto and not
    // inserted by the line edit itself.
    if (event.matches(QKeySequence::Paste)) {
        PasteInto(editor);
        return true;
    }
    const QString text = event.text();
    // Keys without text, such as Home or Left, go to the line edit, which moves its cursor.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), isTyping)) {
        return false;
    }
    // One refused character drops the whole key. If all pass, the line edit inserts the text and
    // its textEdited signal reports the result through HandleEditorText.
    for (const char c : platform::fromQt(text)) {
        if (!m_source->OnChar(c)) {
            return true;
        }
    }
    return false;
}

void zereGridWnd::HandleEditorText(const QString& text) {
    if (m_source != nullptr && !m_syncing) {
        m_source->OnEditText(platform::fromQt(text));
    }
}

void zereGridWnd::PasteInto(QLineEdit& editor) {
    // A line edit's read-only state stops the user but not insert, so it is tested here.
    if (editor.isReadOnly()) {
        return;
    }
    std::string kept;
    for (const char c : platform::fromQt(QApplication::clipboard()->text())) {
        // Unlike with a typed key, a refused character is left out and the rest kept: if letters
        // are refused, "12a3" pastes as "123". Line breaks are dropped without asking.
        if (c != '\r' && c != '\n' && m_source->OnChar(c)) {
            kept += c;
        }
    }
    if (!kept.empty()) {
        editor.insert(platform::toQt(kept));
        // The source gets the whole new text, since the insertion may have replaced a selection or
        // landed in the middle.
        HandleEditorText(editor.text());
    }
}

void zereGridWnd::Move(zereMove move) {
    // The callers have checked that m_source is not null. At an edge only the cell moves leave the
    // grid; a row move there stays in its cell.
    const zereMoveResult result = m_source->OnMove(move);
    if (result == zereMoveResult::AtEdge && (move == zereMove::NextCell || move == zereMove::PreviousCell)) {
        LeaveGrid(move == zereMove::NextCell);
    }
}

void zereGridWnd::LeaveGrid(bool next) {
    // Forward, the search starts at the editor, which follows the grid in the chain; backward, it
    // starts at the grid itself.
    QWidget* start = next ? static_cast<QWidget*>(CurrentEditor()) : this;
    if (start == nullptr) {
        start = this;
    }
    // The focus chain is a ring, so coming back to the start means that no other widget can take
    // the focus, and it stays where it is.
    for (QWidget* w = next ? start->nextInFocusChain() : start->previousInFocusChain();
         w != nullptr && w != start; w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (!Contains(w) && (w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisibleTo(window()) &&
            w->isEnabled()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void zereGridWnd::mousePressEvent(QMouseEvent* event) {
    if (m_source == nullptr) {
        QTableView::mousePressEvent(event);
        return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid()) {
        // The base class is not called on this path, so a click by itself changes neither
        // selection nor current index; SyncEditor sets them to the cell the source ends up on.
        m_source->OnClickCell(at.row(), DataColumn(at.column()));
    }
    // Moved or refused, the editor of the current cell keeps the focus.
    SyncEditor();
    if (QLineEdit* editor = CurrentEditor(); editor != nullptr) {
        editor->setFocus(Qt::MouseFocusReason);
    }
    event->accept();
}

void zereGridWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends a double click in place of the second press, so it is handled as another press.
    mousePressEvent(event);
}

void zereGridWnd::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid()) {
        // Follows the pointer without a button held because the constructor turns mouse tracking
        // on.
        viewport()->setCursor(ColumnAttribs(at.column()).m_cursor);
    } else {
        viewport()->unsetCursor();
    }
    event->accept();
}

void zereGridWnd::keyPressEvent(QKeyEvent* event) {
    // Keys reach the view itself only while no editor is open (or one passed them on); the
    // current cell moves through the data source alone.
    if (m_source != nullptr) {
        switch (event->key()) {
        case Qt::Key_Up:
            Move(zereMove::RowUp);
            event->accept();
            return;
        case Qt::Key_Down:
            Move(zereMove::RowDown);
            event->accept();
            return;
        default:
            break;
        }
    }
    // An ignored key travels on to the parent widget, so the dialog can still act on it.
    event->ignore();
}

void zereGridWnd::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // The focus is being parked here on purpose; passing it on would return it to an editor about
    // to close.
    if (m_syncing) {
        return;
    }
    if (QLineEdit* editor = CurrentEditor(); editor != nullptr) {
        editor->setFocus(event->reason());
    }
}

void zereGridWnd::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // The spare width shared among the columns depends on the viewport's width, so it is worked
    // out again.
    LayoutColumns();
}

bool zereGridWnd::focusNextPrevChild(bool next) {
    // Without an open editor there is no cell to leave, and Qt's normal focus order applies.
    if (m_source == nullptr || CurrentEditor() == nullptr) {
        return QTableView::focusNextPrevChild(next);
    }
    Move(next ? zereMove::NextCell : zereMove::PreviousCell);
    // True even if the source refused the move, which keeps Qt from taking the focus away; at an
    // edge Move has already passed it on.
    return true;
}

// --- The control manager ---

zereControlMgr::~zereControlMgr() {
    // A grid its parent has already deleted has left a null pointer here, and deleting null does
    // nothing.
    for (const QPointer<zereGridWnd>& grid : m_grids) {
        delete grid.data();
    }
}

void zereControlMgr::SaveControl(zereGridWnd* grid) {
    if (grid != nullptr) {
        // From here on the manager deletes the grid in its destructor. Saving one twice does no
        // harm, as the second pointer is null by then.
        m_grids.emplace_back(grid);
    }
}
