/*
 * Holds a grid's rows as strings, plus one focus cell and the text being typed there, and lets
 * registered callbacks decide whether that text is stored and the focus moves. Typed text waits in
 * m_editText until LeaveCell runs the accepting callback and writes it to m_rows; MoveTo then
 * checks the row, moves the focus and runs the focus callbacks. The user's entry points refuse or
 * ignore input while a callback runs, whereas the programmatic setters change rows or focus
 * directly. With m_keepBlankRow, the last row is kept blank for new input, and a fresh one follows
 * once it is filled.
 */
#include "platform/grid/zere_string_mem_data_source.h"

#include <algorithm>
#include <utility>

namespace {

// Counts a running callback for the re-entrancy guard, also when the callback throws.
class DispatchScope {
public:
    explicit DispatchScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~DispatchScope() { --m_depth; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    int& m_depth;
};

} // namespace

zereStringMemDataSource::zereStringMemDataSource(zereRows rows, std::vector<std::string> columnNames,
                                                 std::vector<std::string> blanks, std::string name,
                                                 bool keepBlankRow)
    : m_names(std::move(columnNames)), m_blanks(std::move(blanks)), m_name(std::move(name)),
      m_keepBlankRow(keepBlankRow), m_readOnly(m_names.size(), false), m_live(m_names.size(), true) {
    // One blank per column, set before any row is built: BlankRow returns this vector as a whole
    // row, and IsRowBlank compares whole rows with it, so the lengths must agree.
    m_blanks.resize(m_names.size());
    m_rows.reserve(rows.size() + 1);
    for (zereRow& row : rows) {
        m_rows.push_back(Normalized(std::move(row)));
    }
    EnsureBlankRow();
    ClipFocus();
}

zereStringMemDataSource::~zereStringMemDataSource() {
    // A copy, so that an observer may remove itself from m_observers while it is told.
    const std::vector<zereDataObserver*> observers = m_observers;
    for (zereDataObserver* observer : observers) {
        observer->OnSourceDestroyed();
    }
}

// --- Columns ---

int zereStringMemDataSource::ColumnIndex(const std::string& name) const {
    const auto it = std::find(m_names.begin(), m_names.end(), name);
    return it == m_names.end() ? -1 : static_cast<int>(it - m_names.begin());
}

void zereStringMemDataSource::SetReadOnly(const std::string& column, bool readOnly, bool notify) {
    const int index = ColumnIndex(column);
    if (!ValidColumn(index)) {
        return;
    }
    m_readOnly[static_cast<std::size_t>(index)] = readOnly;
    // Text typed in a column that turns read-only is discarded, not written.
    if (readOnly && index == m_focusColumn && m_editing) {
        DropEdit();
    }
    if (notify) {
        NotifyColumns();
        NotifyFocus();
    }
}

bool zereStringMemDataSource::IsReadOnly(int column) const {
    return ValidColumn(column) && m_readOnly[static_cast<std::size_t>(column)];
}

// The list replaces the earlier choice: a column not named in it stops being live, and unknown
// names have no effect.
void zereStringMemDataSource::SetColsLive(const std::vector<std::string>& columns, bool notify) {
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        m_live[i] = std::find(columns.begin(), columns.end(), m_names[i]) != columns.end();
    }
    // The typed text belongs to the focus column, so it is dropped before ClipFocus picks another
    // one.
    if (!IsLive(m_focusColumn)) {
        DropEdit();
        ClipFocus();
    }
    if (notify) {
        NotifyColumns();
        NotifyFocus();
    }
}

bool zereStringMemDataSource::IsLive(int column) const {
    return ValidColumn(column) && m_live[static_cast<std::size_t>(column)];
}

int zereStringMemDataSource::FirstLiveColumn() const {
    return NextLiveColumn(-1, 1);
}

int zereStringMemDataSource::LastLiveColumn() const {
    return NextLiveColumn(ColumnCount(), -1);
}

// The search starts beside `column`, never on it, which is why -1 and ColumnCount() work as
// starting points. With columns 0, 2 and 3 live, stepping by 1 from 0 gives 2, and from 3 gives
// -1.
int zereStringMemDataSource::NextLiveColumn(int column, int step) const {
    for (int c = column + step; c >= 0 && c < ColumnCount(); c += step) {
        if (IsLive(c)) {
            return c;
        }
    }
    return -1;
}

// --- Rows ---

zereRow zereStringMemDataSource::BlankRow() const {
    return m_blanks;
}

// Makes a row as long as the column list: with three columns, a row of one value gets the blanks
// of columns 1 and 2, and a row of five loses its last two.
zereRow zereStringMemDataSource::Normalized(zereRow row) const {
    for (std::size_t i = row.size(); i < m_blanks.size(); ++i) {
        row.push_back(m_blanks[i]);
    }
    row.resize(m_names.size());
    return row;
}

// Appends without looking for an existing blank row, so it is called just once after the rows have
// been filled or cleared.
void zereStringMemDataSource::EnsureBlankRow() {
    if (m_keepBlankRow) {
        m_rows.push_back(BlankRow());
    }
}

// Decided by position alone; IsRowBlank is the test of the contents.
bool zereStringMemDataSource::IsBlankLastRow(long row) const {
    return m_keepBlankRow && row >= 0 && row == static_cast<long>(m_rows.size()) - 1;
}

bool zereStringMemDataSource::IsRowBlank(long row) const {
    return ValidRow(row) && m_rows[static_cast<std::size_t>(row)] == m_blanks;
}

// Turns the blank last row into an ordinary one by appending another behind it. With rows 0 to 3
// and row 3 receiving text, row 4 is added; a second call for row 3 does nothing, as it is no
// longer last.
void zereStringMemDataSource::MaterializeBlankRow(long row, bool notify) {
    if (!IsBlankLastRow(row)) {
        return;
    }
    m_rows.push_back(BlankRow());
    if (notify) {
        NotifyRowsInserted(static_cast<long>(m_rows.size()) - 1, 1);
    }
}

// The reverse of MaterializeBlankRow: when the row just above the blank one has been emptied, the
// last row goes and the emptied one takes its place. With five rows and the focus on an emptied
// row 3, row 4 is removed and the focus index stays valid.
bool zereStringMemDataSource::FoldEmptiedRow() {
    const long last = static_cast<long>(m_rows.size()) - 1;
    if (!m_keepBlankRow || m_focusRow != last - 1 || !IsRowBlank(m_focusRow)) {
        return false;
    }
    m_rows.pop_back();
    NotifyRowsRemoved(last, 1);
    return true;
}

void zereStringMemDataSource::AppendNewRow(zereRow row) {
    // New rows go in front of the blank row. With four rows, the last blank, the new one becomes
    // row 3 and the blank one row 4; a focus on row 3 moves to 4 so that it stays on the same row.
    const long at = static_cast<long>(m_rows.size()) - (m_keepBlankRow ? 1 : 0);
    m_rows.insert(m_rows.begin() + at, Normalized(std::move(row)));
    if (m_focusRow < 0 || (m_keepBlankRow && m_focusRow >= at)) {
        ++m_focusRow;
    }
    NotifyRowsInserted(at, 1);
}

bool zereStringMemDataSource::MoveToTop(zereDataObserver* originator, bool notify, bool runCallbacks) {
    // This way asks the callbacks, so the move can be refused; a source without rows counts as
    // success. The way below discards the typed text and asks nobody.
    if (runCallbacks) {
        return !ValidRow(0) || MoveTo(0, std::max(FirstLiveColumn(), 0));
    }
    DropEdit();
    // The changed mark belongs to the focus row, so it survives when the focus is already on row
    // 0.
    if (m_focusRow != 0) {
        m_rowChanged = false;
    }
    m_focusRow = 0;
    m_focusColumn = 0;
    ClipFocus();
    if (notify) {
        NotifyFocus(originator);
    }
    return true;
}

void zereStringMemDataSource::ReplaceAllRows(zereRows rows, zereDataObserver* originator, bool notify) {
    DropEdit();
    m_rows.clear();
    for (zereRow& row : rows) {
        m_rows.push_back(Normalized(std::move(row)));
    }
    EnsureBlankRow();
    m_focusRow = 0;
    m_focusColumn = 0;
    m_rowChanged = false;
    ClipFocus();
    if (notify) {
        NotifyRowsReset(originator);
    }
}

void zereStringMemDataSource::DeleteRow(zereDataObserver* originator, bool notify) {
    if (!ValidRow(m_focusRow)) {
        return;
    }
    DropEdit();
    m_rowChanged = false;
    // The blank row itself is never erased; deleting it just discards the text typed there.
    if (IsBlankLastRow(m_focusRow)) {
        if (notify) {
            NotifyFocus(originator);
        }
        return;
    }
    m_rows.erase(m_rows.begin() + m_focusRow);
    // Kept before ClipFocus, which lowers m_focusRow when the last row was erased. Otherwise the
    // index stays and now names the row that followed.
    const long removed = m_focusRow;
    ClipFocus();
    // The removal is announced before the focus, so that observers have dropped the row when they
    // look up the new focus cell.
    if (notify) {
        NotifyRowsRemoved(removed, 1, originator);
        NotifyFocus(originator);
    }
}

void zereStringMemDataSource::DeleteAllRows(zereDataObserver* originator, bool notify) {
    DropEdit();
    m_rows.clear();
    EnsureBlankRow();
    m_focusRow = 0;
    m_focusColumn = 0;
    m_rowChanged = false;
    ClipFocus();
    if (notify) {
        NotifyRowsReset(originator);
    }
}

long zereStringMemDataSource::TotalRows(bool countBlankRow) const {
    const long rows = static_cast<long>(m_rows.size());
    return m_keepBlankRow && !countBlankRow && rows > 0 ? rows - 1 : rows;
}

// An index out of range gives an empty string, so CellSavedValue can be called while m_focusRow is
// -1.
std::string zereStringMemDataSource::CellValue(long row, int column) const {
    if (!ValidRow(row) || !ValidColumn(column)) {
        return {};
    }
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::string zereStringMemDataSource::ColValue(int column) const {
    return CellNewValue(column);
}

// Text still being typed counts as a change only while it differs from the stored value; typing a
// value and restoring it leaves the row unchanged.
bool zereStringMemDataSource::IsRowChanged() const {
    return m_rowChanged || (m_editing && m_editText != CellSavedValue(m_focusColumn));
}

// Writes to the focus row at once, without running the accepting or changed callback. A pending
// edit in the same column is dropped, since it would later overwrite the new value.
void zereStringMemDataSource::ObserverSetNewValue(int column, const std::string& value,
                                                  zereDataObserver* originator, bool notify) {
    if (!ValidRow(m_focusRow) || !ValidColumn(column)) {
        return;
    }
    if (column == m_focusColumn) {
        DropEdit();
    }
    std::string& cell = m_rows[static_cast<std::size_t>(m_focusRow)][static_cast<std::size_t>(column)];
    if (cell == value) {
        // The value is the same, but an edit may have been dropped above, so observers still need
        // to show the stored text.
        if (notify) {
            NotifyFocus(originator);
        }
        return;
    }
    cell = value;
    m_rowChanged = true;
    if (notify) {
        NotifyCell(m_focusRow, column, originator);
        NotifyFocus(originator);
    }
    // Comes last because appending a row can reallocate m_rows and leave `cell` dangling.
    MaterializeBlankRow(m_focusRow, notify);
}

// --- The callbacks' cells ---

std::string zereStringMemDataSource::CellNewValue(int column) const {
    if (m_editing && column == m_focusColumn) {
        return m_editText;
    }
    return CellSavedValue(column);
}

std::string zereStringMemDataSource::CellSavedValue(int column) const {
    return CellValue(m_focusRow, column);
}

// In the focus column the value becomes pending text, which still has to pass the accepting
// callback when the cell is left; in another column it is stored immediately.
void zereStringMemDataSource::CellSetNewValue(int column, const std::string& value) {
    if (!ValidRow(m_focusRow) || !ValidColumn(column)) {
        return;
    }
    if (column != m_focusColumn) {
        ObserverSetNewValue(column, value);
        return;
    }
    m_editing = true;
    m_editText = value;
    NotifyFocus();
    if (value != m_blanks[static_cast<std::size_t>(column)]) {
        MaterializeBlankRow(m_focusRow);
    }
}

// --- Focus and editing ---

void zereStringMemDataSource::ClipFocus() {
    // Without rows the focus row is -1, which the ValidRow checks turn away. The column falls back
    // to 0 when no column is live, so it can still index the column vectors if there are columns.
    if (m_rows.empty()) {
        m_focusRow = -1;
    } else {
        m_focusRow = std::clamp(m_focusRow, 0L, static_cast<long>(m_rows.size()) - 1);
    }
    if (!IsLive(m_focusColumn)) {
        m_focusColumn = std::max(FirstLiveColumn(), 0);
    }
}

void zereStringMemDataSource::DropEdit() {
    m_editing = false;
    m_editText.clear();
}

// A programmatic move: typed text is discarded and no callback runs, unlike MoveTo.
void zereStringMemDataSource::SetFocus(long row, int column, bool notify) {
    DropEdit();
    if (row != m_focusRow) {
        m_rowChanged = false;
    }
    m_focusRow = row;
    m_focusColumn = column;
    ClipFocus();
    if (notify) {
        NotifyFocus();
    }
}

std::string zereStringMemDataSource::EditText() const {
    return CellNewValue(m_focusColumn);
}

bool zereStringMemDataSource::Write() {
    return !InCallback() && LeaveCell();
}

bool zereStringMemDataSource::ValidateRow(zereDataObserver* /*originator*/, bool notify) {
    if (InCallback()) {
        return false;
    }
    // Pending text is not written first; the row callbacks can read it through CellNewValue. With
    // no focus row there is nothing to refuse.
    return !ValidRow(m_focusRow) || CheckRow(notify);
}

// --- Dispatch ---

int zereStringMemDataSource::Dispatch(const zereCallback* callback, int kind, int column, char key) {
    // A missing callback counts as consent, because 0 means accepted to the callers that test the
    // result.
    if (callback == nullptr) {
        return 0;
    }
    // A copy: the callback may register callbacks again, replacing itself.
    const zereCallback run = *callback;
    const DispatchScope scope(m_dispatching);
    zereCallbackInfo info(*this, kind, column, key);
    return run(info);
}

int zereStringMemDataSource::RunColumn(int column, int kind, char key) {
    if (m_callbacks == nullptr || !ValidColumn(column)) {
        return 0;
    }
    return Dispatch(m_callbacks->FindColCallback(m_names[static_cast<std::size_t>(column)], kind), kind,
                    column, key);
}

// A row callback cannot refuse: its result is ignored. The column is passed as -1.
void zereStringMemDataSource::RunRow(int kind) {
    if (m_callbacks != nullptr) {
        Dispatch(m_callbacks->FindRowCallback(kind), kind, -1);
    }
}

// True means that no edit holds the focus back; false leaves the typed text pending in its cell.
bool zereStringMemDataSource::LeaveCell() {
    if (!m_editing) {
        return true;
    }
    if (!ValidRow(m_focusRow) || !ValidColumn(m_focusColumn) || IsReadOnly(m_focusColumn)) {
        DropEdit();
        return true;
    }
    // Unchanged text is dropped without running the callbacks.
    if (m_editText == CellSavedValue(m_focusColumn)) {
        DropEdit();
        return true;
    }
    // Runs before the write, so the callback can compare both values: with "10" stored and "12"
    // typed, CellSavedValue gives "10" and CellNewValue "12". A nonzero result keeps "12" as
    // pending text.
    if (RunColumn(m_focusColumn, kZereAccepting) != 0) {
        return false;
    }
    // The accepting callback may have moved the focus or dropped the edit (a programmatic change).
    if (!m_editing || !ValidRow(m_focusRow)) {
        return true;
    }
    // m_editText is read after the callback, so a value the callback put there with
    // CellSetNewValue is the one stored.
    m_rows[static_cast<std::size_t>(m_focusRow)][static_cast<std::size_t>(m_focusColumn)] = m_editText;
    DropEdit();
    m_rowChanged = true;
    NotifyCell(m_focusRow, m_focusColumn);
    NotifyFocus();
    // Runs once the value is stored and the edit closed, so the callback sees the new value as the
    // saved one; its result is ignored.
    RunColumn(m_focusColumn, kZereChanged);
    return true;
}

bool zereStringMemDataSource::CheckRow(bool notify) {
    // The blank last row is not a record yet, so the focus may leave it without a check.
    if (IsBlankLastRow(m_focusRow)) {
        return true;
    }
    for (int column = FirstLiveColumn(); column >= 0; column = NextLiveColumn(column, 1)) {
        if (RunColumn(column, kZereRowComplete) == 0) {
            continue;
        }
        // The focus goes to the column that refused, so the user can correct it. With an edit
        // pending it stays, because m_editText belongs to the present focus column.
        if (column != m_focusColumn && !m_editing) {
            m_focusColumn = column;
            if (notify) {
                NotifyFocus();
            }
            EnterCell();
        }
        return false;
    }
    return true;
}

void zereStringMemDataSource::EnterCell() {
    m_hasActiveCell = true;
    RunColumn(m_focusColumn, kZereCellFocus);
}

// The cell is left first, so that the row check sees the stored value. A move within the row skips
// that check.
bool zereStringMemDataSource::MoveTo(long row, int column) {
    if (!LeaveCell()) {
        return false;
    }
    long target = row;
    if (row != m_focusRow && !IsBlankLastRow(m_focusRow)) {
        if (FoldEmptiedRow()) {
            // Folding can remove the very row aimed at. Moving down from an emptied row 3 to the
            // blank row 4 removes row 4, so the target becomes 3 and no row change is reported.
            target = std::min(target, m_focusRow);
        } else if (!CheckRow(true)) {
            return false;
        }
    }
    // The callbacks may have changed the rows.
    if (m_rows.empty()) {
        ClipFocus();
        return false;
    }
    target = std::clamp(target, 0L, static_cast<long>(m_rows.size()) - 1);
    // Compared before m_focusRow is overwritten, and after folding and clamping may have brought
    // the target back to the same row.
    const bool rowChanges = target != m_focusRow;
    m_focusRow = target;
    m_focusColumn = column;
    ClipFocus();
    NotifyFocus();
    if (rowChanges) {
        // Cleared before the row callback, so that changes the callback makes count for the new
        // row.
        m_rowChanged = false;
        RunRow(kZereRowFocus);
    }
    EnterCell();
    return true;
}

// --- What the user does ---

bool zereStringMemDataSource::OnChar(char c) {
    if (InCallback() || !ValidRow(m_focusRow) || IsReadOnly(m_focusColumn)) {
        return false;
    }
    m_hasActiveCell = true;
    return RunColumn(m_focusColumn, kZereKeyTyped, c) == 0;
}

void zereStringMemDataSource::OnEditText(const std::string& text) {
    if (InCallback() || !ValidRow(m_focusRow) || !ValidColumn(m_focusColumn) || IsReadOnly(m_focusColumn)) {
        return;
    }
    m_editing = true;
    m_editText = text;
    // The first text that differs from the column's blank makes the last row an ordinary one,
    // before the cell is left.
    if (text != m_blanks[static_cast<std::size_t>(m_focusColumn)]) {
        MaterializeBlankRow(m_focusRow);
    }
}

zereMoveResult zereStringMemDataSource::OnMove(zereMove move) {
    if (InCallback()) {
        return zereMoveResult::Refused;
    }
    if (!ValidRow(m_focusRow)) {
        return zereMoveResult::AtEdge;
    }
    long row = m_focusRow;
    // Stays -1 when the grid has no cell in that direction.
    int column = -1;
    switch (move) {
    case zereMove::NextCell:
        column = NextLiveColumn(m_focusColumn, 1);
        // Past the last live column the move wraps to the next row: with three live columns and
        // two rows, column 2 of row 0 leads to column 0 of row 1, and column 2 of row 1 is the
        // edge.
        if (column < 0 && ValidRow(m_focusRow + 1)) {
            row = m_focusRow + 1;
            column = FirstLiveColumn();
        }
        break;
    case zereMove::PreviousCell:
        column = NextLiveColumn(m_focusColumn, -1);
        if (column < 0 && m_focusRow > 0) {
            row = m_focusRow - 1;
            column = LastLiveColumn();
        }
        break;
    case zereMove::RowUp:
        if (m_focusRow > 0) {
            row = m_focusRow - 1;
            column = m_focusColumn;
        }
        break;
    case zereMove::RowDown:
        if (ValidRow(m_focusRow + 1)) {
            row = m_focusRow + 1;
            column = m_focusColumn;
        }
        break;
    }
    if (column < 0) {
        // At the edge the typed text must still be accepted before the caller can take the focus
        // elsewhere; the row check is not run here.
        return LeaveCell() ? zereMoveResult::AtEdge : zereMoveResult::Refused;
    }
    return MoveTo(row, column) ? zereMoveResult::Moved : zereMoveResult::Refused;
}

bool zereStringMemDataSource::OnClickCell(long row, int column) {
    if (InCallback() || !ValidRow(row) || !IsLive(column)) {
        return false;
    }
    // A click in the current cell leaves its edit open and runs no callback.
    if (row == m_focusRow && column == m_focusColumn) {
        return true;
    }
    return MoveTo(row, column);
}

void zereStringMemDataSource::OnGridFocusIn() {
    if (InCallback() || !ValidRow(m_focusRow)) {
        return;
    }
    // The focus cell has not changed, but its focus callback runs again when the grid regains the
    // focus.
    EnterCell();
}

bool zereStringMemDataSource::OnGridFocusOut() {
    return !InCallback() && LeaveCell();
}

// --- Observers ---

void zereStringMemDataSource::AddObserver(zereDataObserver* observer) {
    // Adding an observer twice has no effect, so it is told once per change.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
}

void zereStringMemDataSource::RemoveObserver(zereDataObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

namespace {

template <class Call>
void notifyAll(const std::vector<zereDataObserver*>& observers, zereDataObserver* originator, Call call) {
    // A copy: an observer may go away while it is told.
    std::vector<zereDataObserver*> targets;
    targets.assign(observers.begin(), observers.end());
    for (zereDataObserver* observer : targets) {
        // The originator is skipped because it made the change itself; with null, every observer
        // is told.
        if (observer != originator) {
            call(*observer);
        }
    }
}

} // namespace

void zereStringMemDataSource::NotifyRowsInserted(long first, long count, zereDataObserver* originator) {
    notifyAll(m_observers, originator, [&](zereDataObserver& o) { o.OnRowsInserted(first, count); });
}

void zereStringMemDataSource::NotifyRowsRemoved(long first, long count, zereDataObserver* originator) {
    notifyAll(m_observers, originator, [&](zereDataObserver& o) { o.OnRowsRemoved(first, count); });
}

void zereStringMemDataSource::NotifyRowsReset(zereDataObserver* originator) {
    notifyAll(m_observers, originator, [](zereDataObserver& o) { o.OnRowsReset(); });
}

void zereStringMemDataSource::NotifyCell(long row, int column, zereDataObserver* originator) {
    notifyAll(m_observers, originator, [&](zereDataObserver& o) { o.OnCellChanged(row, column); });
}

void zereStringMemDataSource::NotifyFocus(zereDataObserver* originator) {
    notifyAll(m_observers, originator, [](zereDataObserver& o) { o.OnFocusChanged(); });
}

void zereStringMemDataSource::NotifyColumns() {
    notifyAll(m_observers, nullptr, [](zereDataObserver& o) { o.OnColumnsChanged(); });
}
