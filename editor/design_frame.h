#pragma once

#include "platform/ui/kv_mdi_child_frame.h"

class DesignWindow;

// The child frame of a design window (a design, or its header or footer): it shows the window's
// view and the ruler above it, and asks before a modified design is closed.
class DesignFrame : public kvMDIChildFrame {
    Q_OBJECT
public:
    explicit DesignFrame(QWidget* parent = nullptr);

    // Ties the frame to its document and sets whether the ruler shows.
    void InitFrame(DesignWindow* document, bool rulerVisible);

    // The design window the frame shows; null before InitFrame.
    DesignWindow* GetDesignWindow() const { return m_designWindow; }
    bool IsRulerVisible() const { return m_rulerVisible; }
    void SetRulerVisible(bool visible) { m_rulerVisible = visible; }

    // Asks whether the changes of a modified design are to be saved: "Do you want to save changes
    // to <name>?" (a design without a name is called by the frame's window text without its final
    // "*"), Yes, No and Cancel. True only when the user cancelled; an unmodified design is not asked.
    bool QuerySaveChanges();

private:
    DesignWindow* m_designWindow = nullptr; // not owned
    bool m_rulerVisible = false;
};
