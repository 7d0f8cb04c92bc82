/*
 * Lets a running callback read and write the focus row through the data source, and stores the
 * registered callbacks in maps. The cell and row objects hold a pointer to the source, so values
 * are fetched at the time of the call and the source must outlive them.
 */
#include "platform/grid/zere_callback.h"

#include "platform/grid/zere_string_mem_data_source.h"

std::string zereDSCellOnFocusRow::NewValueAsString() const {
    return m_source->CellNewValue(m_column);
}

std::string zereDSCellOnFocusRow::SavedValueAsString() const {
    return m_source->CellSavedValue(m_column);
}

void zereDSCellOnFocusRow::SetNewValue(const std::string& value, bool /*redraw*/) {
    m_source->CellSetNewValue(m_column, value);
}

zereDSCellOnFocusRow zereFocusRow::Column(const std::string& name) const {
    return {*m_source, m_source->ColumnIndex(name)};
}

long zereCallbackInfo::Row() const {
    return m_source->FocusRow();
}

std::string zereCallbackInfo::ColumnName() const {
    // A row callback's negative column ends here with an empty name, whereas Data falls back to
    // column 0.
    if (m_column < 0 || m_column >= m_source->ColumnCount()) {
        return {};
    }
    return m_source->ColumnNames()[static_cast<std::size_t>(m_column)];
}

void zereCallbackMgr::SetColCallback(const std::string& column, int kind, zereCallback callback) {
    m_columnCallbacks[{column, kind}] = std::move(callback);
}

void zereCallbackMgr::SetRowCallback(int kind, zereCallback callback) {
    m_rowCallbacks[kind] = std::move(callback);
}

const zereCallback* zereCallbackMgr::FindColCallback(const std::string& column, int kind) const {
    const auto it = m_columnCallbacks.find({column, kind});
    // An entry with an empty function counts as absent, so a non-null result can be called without
    // a further test.
    return it == m_columnCallbacks.end() || !it->second ? nullptr : &it->second;
}

const zereCallback* zereCallbackMgr::FindRowCallback(int kind) const {
    const auto it = m_rowCallbacks.find(kind);
    return it == m_rowCallbacks.end() || !it->second ? nullptr : &it->second;
}
