#pragma once

#include <string>

#include "editor/design_window.h"

// The window of a design's header or footer: the lines of the design record's header or footer list,
// edited in a frame of their own beside the design's window, which owns the record and the GL master
// file. Its changes mark the design, not itself, so closing it asks nothing; its lines go back into
// the design's list when it closes, when the design is saved and before the design goes.
//
// A window opened on an empty list starts with two blank lines; as long as it is not edited it hands
// nothing back, so that looking at an empty header does not give every page two blank header lines.
class HeaderFooterWindow : public DesignWindow {
public:
    HeaderFooterWindow();
    ~HeaderFooterWindow() override;

    // Shows `list` (the parent design's header list, or its footer list with `isFooter`) under
    // `title` in `frame`; the window uses the parent's GL master file `glm`, which it does not own.
    // It takes the parent's entity-comparison flag and page width.
    void InitFromParent(DesignFrame* frame, const std::string& title, bool isFooter,
                        IOStmtDes::InstrList* list, DesignWindow* parent, GlmDataFile* glm);
    // The title from the design's name: name + " -- Header" or name + " -- Footer".
    void UpdateTitle(const std::string& name);
    // Hands the lines back into the parent's list (when the window has any to give) and leaves the
    // parent; the records then belong to the list. Runs once; later calls do nothing.
    void HandBack();
    // The lines into the parent's list while the window stays open (a save of the design).
    void FlushIntoParent();
    // View > Design: activates the design's window.
    void ShowDesign();

    bool IsHeaderFooter() const override { return true; }
    // A header or footer holds blank, text and image lines only.
    bool IsKindAllowed(const Instr* line) const override;
    // Marks the design changed; the window itself stays unmodified.
    void SetModified() override;
    void SetPageWidth(int width) override;
    short DesignFontNumber() const override;
    IOFontClass* DesignDefaultFont() const override;
    GlmDataFile* GetGlm() const override { return m_parentGlm; }
    void OpenHeader() override;
    void OpenFooter() override;
    void ToggleEntityComparison() override;
    void ChangeDesignFont() override;
    void DesignOptions() override;

    bool IsFooter() const { return m_isFooter; }
    DesignWindow* GetParentWindow() const { return m_parent; }
    IOStmtDes::InstrList* GetList() const { return m_list; }
    GlmDataFile* GetParentGlm() const { return m_parentGlm; }
    // Whether closing the window now would hand lines back.
    bool HandsLinesBack() const { return !m_openedEmpty || m_edited; }

private:
    bool m_isFooter = false;
    IOStmtDes::InstrList* m_list = nullptr; // the parent's record's list
    DesignWindow* m_parent = nullptr;       // not owned; none once the lines went back
    GlmDataFile* m_parentGlm = nullptr;     // the parent's
    bool m_openedEmpty = false;             // the list was empty when the window opened
    bool m_edited = false;
};
