/*
 * Forwards a fetch and its lock flag to m_cursor and returns the status unchanged, or NO_OBJECT
 * while that pointer is null, so a loop that runs while the status is OK makes no pass.
 */
#include "gl/zvgl_cursor.h"

kvioStatus::Status ZVGLCursor::FetchFirst(bool lock) {
    return m_cursor ? m_cursor->FetchFirst(lock) : kvioStatus::NO_OBJECT;
}

kvioStatus::Status ZVGLCursor::FetchNext(bool lock) {
    return m_cursor ? m_cursor->FetchNext(lock) : kvioStatus::NO_OBJECT;
}

kvioStatus::Status ZVGLCursor::FetchEQ(bool lock) {
    return m_cursor ? m_cursor->FetchEQ(lock) : kvioStatus::NO_OBJECT;
}

kvioStatus::Status ZVGLCursor::FetchGE(bool lock) {
    return m_cursor ? m_cursor->FetchGE(lock) : kvioStatus::NO_OBJECT;
}

kvioStatus::Status ZVGLCursor::FetchGT(bool lock) {
    return m_cursor ? m_cursor->FetchGT(lock) : kvioStatus::NO_OBJECT;
}
