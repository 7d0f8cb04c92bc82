#pragma once

#include "platform/ui/kv_mdi_child_frame.h"

class DesignWindow;
class QCloseEvent;
class RulerBar;
class TotalToolBar;

// The child frame of a design window (a design, or its header or footer): it shows the window's
// view with the ruler above it and, in assign-totals mode, the assign-total tool bar at the top. It
// asks before a modified design is closed and answers for a few entries of the View and Design
// menus before the main frame does.
class DesignFrame : public kvMDIChildFrame {
    Q_OBJECT
public:
    static constexpr unsigned short kRulerId = 3004;
    static constexpr unsigned short kEntityComparisonId = 4140;
    static constexpr unsigned short kBoldId = 4170;
    static constexpr unsigned short kItalicId = 4180;
    static constexpr unsigned short kUnderlineId = 4190;

    explicit DesignFrame(QWidget* parent = nullptr);
    ~DesignFrame() override;

    // Ties the frame to its document and makes the ruler (bar 3004), shown when `rulerVisible`.
    void InitFrame(DesignWindow* document, bool rulerVisible);

    // The design window the frame shows; null before InitFrame.
    DesignWindow* GetDesignWindow() const { return m_designWindow; }
    // Whether the ruler shows; a design frame opened next starts the same.
    bool IsRulerVisible() const { return m_rulerVisible; }
    // Sets the flag and shows or hides the ruler.
    void SetRulerVisible(bool visible);
    RulerBar* GetRulerBar() const { return m_ruler; }

    // Asks whether the changes of a modified design are to be saved: "Do you want to save changes
    // to <name>?" (a design without a name is called by the frame's window text without its final
    // "*"), Yes, No and Cancel. Yes saves the design (a header or footer frame: its parent design).
    // True when the user cancelled, and when a Yes did not save (the write failed or the Save As
    // was cancelled); an unmodified design is not asked.
    bool QuerySaveChanges();

    // Assign-totals mode: on, the add switch is set, the percent switch cleared and the tool bar
    // made; off, the tool bar goes. The view gives the bar its room and takes it back.
    void SetAssignTotalMode(bool on);
    TotalToolBar* GetTotalToolBar() const { return m_toolBar; }
    // The tool bar's label: "Assign to total cell" when `cell`, else "Assign to entire total".
    void SetAssignLabel(bool cell);
    // The keyboard form of the switches: '+' and '-' both flip the add switch, '%' the percent
    // switch; any other character does nothing.
    void OnAssignKey(unsigned character);
    // True: a contribution is added; false: subtracted.
    bool GetAddSwitch() const { return m_add; }
    bool GetPercentSwitch() const { return m_percent; }

    // The ruler follows the view's horizontal scroll position; InvalidateRuler repaints it whole
    // (the page width changed).
    void SyncRuler();
    void InvalidateRuler();

    // The frame's own commands: the tool bar's Add and Subtract (both flip the add switch), Percent,
    // Close (leaves assign-totals mode), and View > Ruler.
    void OnAdd();
    void OnSubtract();
    void OnPercent();
    void OnCloseAssign();
    void OnViewRuler();
    // Sets the tool bar's switch entries from the switches.
    void UpdateSwitchStates();

    void OnIdleUpdate() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RegisterHandlers();
    void OnUpdateFontChar(unsigned short id, kvCommandState& state) const;

    TotalToolBar* m_toolBar = nullptr; // only in assign-totals mode
    bool m_add = true;
    bool m_percent = false;
    bool m_rulerVisible = false;
    RulerBar* m_ruler = nullptr;
    DesignWindow* m_designWindow = nullptr; // not owned
};
