/*
 * Builds the program's main window on the framework frame and keeps its two status panes in step
 * with the active design. LoadFrame hands the program's tables to the framework, while OnCreate
 * groups the settings menu entry, adds the panes and registers the handlers that refresh them. The
 * entity-comparison handler and the pane's drawing ask the same helper, so the repaint and the
 * colour rest on one test. Closing goes through the open designs first and reaches the framework's
 * close only when no question was cancelled.
 */
#include "app/main_frame.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPalette>

#include "app/main_menu.h"
#include "app/status_pane.h"
#include "app/tool_bar_images.h"
#include "editor/design_frame.h"
#include "editor/design_window.h"
#include "editor/instr.h"
#include "platform/core/app_context.h"
#include "platform/core/text.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/kv_menu_modifier.h"
#include "platform/ui/qt_text.h"

namespace {

constexpr const char* kCompanySettingsPath = "File\\Company Settings";
constexpr unsigned short kSettingsId = 1160;

// The entity-comparison state the pane showed last, for the whole process.
bool g_entityComparisonShown = false;

// Answers false at the first missing link, whether main frame, active design frame or design
// window, so the pane can be drawn when no design is open.
bool activeDesignIsEntityComparison() {
    const CMainFrame* frame = main_frame();
    const DesignFrame* design = frame ? frame->ActiveDesignFrame() : nullptr;
    return design != nullptr && design->GetDesignWindow() != nullptr &&
           design->GetDesignWindow()->IsEntityComparison();
}

} // namespace

LineNumStatusItem::LineNumStatusItem() : kvStatusItem(1, "Line description", CMainFrame::kLinePane, 1, 0) {}

EntityComparisonStatusItem::EntityComparisonStatusItem()
    : kvStatusItem(2, "Entity comparison indicator", CMainFrame::kEntityComparisonPane, 3, 0) {}

void EntityComparisonStatusItem::DrawItem(QPainter& painter, const QRect& rect, const QPalette& palette) {
    // The save and restore pair keeps the pen and background mode set here from carrying over into
    // what the caller paints next.
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(activeDesignIsEntityComparison()
                       ? palette.color(QPalette::Active, QPalette::WindowText)
                       : palette.color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(rect, Qt::AlignCenter, QStringLiteral("EC"));
    painter.restore();
}

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

bool CMainFrame::LoadFrame() {
    const kvFrameTables tables = main_frame_tables();
    // The title is stored before the base class loads, because changeEvent leaves the window title
    // alone while m_title is empty.
    m_title = tables.title;
    return kvAppFrame::LoadFrame(tables);
}

int CMainFrame::OnCreate() {
    if (kvAppFrame::OnCreate() == -1) {
        return -1;
    }
    // The separator and the settings entry at the end of the company-settings popup belong to the
    // program's menu group, which the folder-settings hook takes out and puts back.
    if (QMenu* settings = MenuModifier().FindMenu(kCompanySettingsPath)) {
        const QList<QAction*> actions = settings->actions();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            if (!actions[i]->isSeparator() && actions[i]->data().isValid() &&
                actions[i]->data().toUInt() == kSettingsId) {
                // Only a separator directly before the settings entry joins the group, so the two
                // leave and return together. With a command, a separator and the settings entry at
                // 0, 1 and 2, index 2 adds 1 and then itself; a settings entry at index 0 has
                // nothing before it to look up.
                if (i > 0 && actions[i - 1]->isSeparator()) {
                    MenuModifier().AddToGroup(actions[i - 1], "ZV");
                }
                MenuModifier().AddToGroup(actions[i], "ZV");
            }
        }
    }
    UpdateToolBar();
    StatusBar()->AddItem(std::make_unique<LineNumStatusItem>(), "999 page break");
    StatusBar()->AddItem(std::make_unique<EntityComparisonStatusItem>(), "EC");
    UpdateHandlers().Add(kLinePane, [this](kvCommandState&) { OnUpdateLineNum(); });
    UpdateHandlers().Add(kEntityComparisonPane, [this](kvCommandState&) { OnUpdateEntityComparison(); });
    for (unsigned short id : {3004, 4140, 4170, 4180, 4190}) {
        UpdateHandlers().Add(id, &CMainFrame::OnUpdateDisabled);
    }
    UpdateCommandStates();
    return 0;
}

QIcon CMainFrame::ToolBarIcon(unsigned short image, const std::string& text) const {
    QIcon icon = program_tool_bar_icon(image);
    return icon.isNull() ? kvAppFrame::ToolBarIcon(image, text) : icon;
}

DesignFrame* CMainFrame::ActiveDesignFrame() const {
    return qobject_cast<DesignFrame*>(ActiveChild());
}

void CMainFrame::OnUpdateLineNum() {
    std::string text;
    const DesignFrame* frame = ActiveDesignFrame();
    const DesignWindow* window = frame ? frame->GetDesignWindow() : nullptr;
    if (window != nullptr) {
        const Instr* line = window->CurrentLine();
        text = platform::format("%d %s", window->GetLineNumber(), line ? line->TypeWord().c_str() : "");
    }
    set_status_pane_text(kLinePane, text);
}

void CMainFrame::OnUpdateEntityComparison() {
    const bool state = activeDesignIsEntityComparison();
    // The pane is repainted only when the state flips, so repeated updates with the same design
    // active cause no redraw.
    if (state != g_entityComparisonShown) {
        g_entityComparisonShown = state;
        if (StatusBar() != nullptr) {
            StatusBar()->InvalidatePane(kEntityComparisonPane);
        }
    }
}

void CMainFrame::OnUpdateDisabled(kvCommandState& state) {
    state.checked = false;
    state.enabled = false;
}

void CMainFrame::OnClose() {
    // Every modified design is asked, even after one answered Cancel; any Cancel keeps the program.
    bool cancelled = false;
    if (m_designTemplate != nullptr) {
        for (CDocument* document : m_designTemplate->GetDocuments()) {
            for (CView* view : document->Views()) {
                auto* frame = qobject_cast<DesignFrame*>(view->GetParentFrame());
                // A true answer from QuerySaveChanges counts as Cancel, and views whose parent is
                // not a design frame are passed over.
                if (frame != nullptr && frame->QuerySaveChanges()) {
                    cancelled = true;
                }
            }
        }
    }
    if (!cancelled) {
        kvAppFrame::OnClose();
    }
}

void CMainFrame::changeEvent(QEvent* event) {
    kvAppFrame::changeEvent(event);
    // A maximised child adds its own title to the main window's; the main window keeps its own.
    if (event->type() == QEvent::WindowTitleChange && !m_title.empty() &&
        windowTitle() != platform::toQt(m_title)) {
        setWindowTitle(platform::toQt(m_title));
    }
}

CMainFrame* main_frame() {
    return qobject_cast<CMainFrame*>(KVGetApp()->MainWindow());
}
