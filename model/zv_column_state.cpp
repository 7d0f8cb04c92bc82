/*
 * Empties both name sets, so no column counts as saved or changed.
 */
#include "model/zv_column_state.h"

void zvColumnState::Clear() {
    m_saved.clear();
    m_changed.clear();
}
