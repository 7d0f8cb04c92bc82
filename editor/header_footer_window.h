#pragma once

#include <string>

#include "editor/design_window.h"

// The window of a design's header or footer: the lines of the design record's header or footer list,
// edited in a frame of their own beside the design's window, which owns the record and the GL master
// file.
class HeaderFooterWindow : public DesignWindow {
public:
    HeaderFooterWindow();

    // Shows `list` (the parent design's header list, or its footer list with `isFooter`) under
    // `title` in `frame`; the window uses the parent's GL master file `glm`, which it does not own.
    void InitFromParent(DesignFrame* frame, const std::string& title, bool isFooter,
                        IOStmtDes::InstrList* list, DesignWindow* parent, GlmDataFile* glm);

    bool IsHeaderFooter() const override { return true; }
    bool IsFooter() const { return m_isFooter; }
    DesignWindow* GetParentWindow() const { return m_parent; }
    IOStmtDes::InstrList* GetList() const { return m_list; }
    GlmDataFile* GetParentGlm() const { return m_parentGlm; }

private:
    bool m_isFooter = false;
    IOStmtDes::InstrList* m_list = nullptr; // the parent's record's list
    DesignWindow* m_parent = nullptr;       // not owned
    GlmDataFile* m_parentGlm = nullptr;     // the parent's
};
