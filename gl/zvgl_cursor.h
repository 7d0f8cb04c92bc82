#pragma once

#include "platform/ledgcore_api.h"

// Common base of the cursors over GL module objects: forwards the fetches to the object's cursor
// facet. Without a GL object every fetch answers 1, so a walk ends at once (an empty ledger).
class ZVGLCursor {
public:
    ZVGLCursor() = default;
    // Releases nothing: the facet belongs to the object that the derived cursor owns.
    virtual ~ZVGLCursor() = default;

    ZVGLCursor(const ZVGLCursor&) = delete;
    ZVGLCursor& operator=(const ZVGLCursor&) = delete;

    kvioStatus::Status FetchFirst(bool lock);
    kvioStatus::Status FetchNext(bool lock);
    kvioStatus::Status FetchEQ(bool lock);
    kvioStatus::Status FetchGE(bool lock);
    kvioStatus::Status FetchGT(bool lock);

protected:
    glpoICursor* m_cursor = nullptr;
};
