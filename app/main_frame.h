#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/kv_app_frame.h"

class CMultiDocTemplate;
class DesignFrame;
class Instr;

// The status pane with the current design line's number and type word.
class LineNumStatusItem : public kvStatusItem {
public:
    LineNumStatusItem();
};

// The status pane that shows "EC", in the text colour while the active design is an
// entity-comparison design and greyed otherwise.
class EntityComparisonStatusItem : public kvStatusItem {
public:
    EntityComparisonStatusItem();
    void DrawItem(QPainter& painter, const QRect& rect, const QPalette& palette) override;
};

// The program's main frame: the menus of resource 1, the line and entity-comparison panes, the
// close question for every modified design, and the instruction clipboard of the design editor.
// Its title stays the application's title while design windows are open.
class CMainFrame : public kvAppFrame {
    Q_OBJECT
public:
    static constexpr unsigned short kLinePane = 518;
    static constexpr unsigned short kEntityComparisonPane = 519;

    CMainFrame();
    ~CMainFrame() override;

    // Loads the frame from resource 1.
    bool LoadFrame();

    // The documents whose frames are asked before the frame closes (not owned).
    void SetDesignTemplate(CMultiDocTemplate* designTemplate) { m_designTemplate = designTemplate; }

    // The current child frame when it is a design frame; null otherwise.
    DesignFrame* ActiveDesignFrame() const;

    // The instructions cut or copied last; the frame owns them.
    std::vector<std::unique_ptr<Instr>>& Clipboard() { return m_clipboard; }

    // The update handlers of the two panes and of the commands that are off without a design frame.
    void OnUpdateLineNum();
    void OnUpdateEntityComparison();
    static void OnUpdateDisabled(kvCommandState& state);

    // The program's own bitmaps drawn in code; the framework's for the others.
    QIcon ToolBarIcon(unsigned short image, const std::string& text) const override;

protected:
    int OnCreate() override;
    void OnClose() override;
    void changeEvent(QEvent* event) override;

private:
    CMultiDocTemplate* m_designTemplate = nullptr;
    std::vector<std::unique_ptr<Instr>> m_clipboard;
    std::string m_title;
};

// The main frame of the running program; null when there is none or it is another kind of frame.
CMainFrame* main_frame();
