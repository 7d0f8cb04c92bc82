/*
 * Turns tables of menus, accelerators and tool-bar entries into Qt actions that carry a command
 * id, and keeps their enabled and checked state in step with the commands behind them.
 * CommandState asks the current child frame first, then the frame's own update table, then the
 * command router. A chosen entry goes through ChooseCommand, which runs the child's handler or the
 * router's command and then refreshes the entries. Refreshes also follow a menu opening, a change
 * of the active child and a zero-delay timer started by an application-wide event filter. The
 * status bar finds its panes by id, not by position.
 */
#include "platform/ui/kv_app_frame.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

#include "platform/core/kv_command.h"
#include "platform/core/kv_task.h"
#include "platform/ui/kv_mdi_child_frame.h"
#include "platform/ui/kv_menu_modifier.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/tool_bar_icons.h"

kvMenuItem kvMenuItem::Command(unsigned short id, std::string text) {
    kvMenuItem item;
    item.kind = Kind::Command;
    item.id = id;
    item.text = std::move(text);
    return item;
}

kvMenuItem kvMenuItem::Separator() {
    kvMenuItem item;
    item.kind = Kind::Separator;
    return item;
}

kvMenuItem kvMenuItem::Popup(std::string text, std::vector<kvMenuItem> items) {
    kvMenuItem item;
    item.kind = Kind::Popup;
    item.text = std::move(text);
    item.items = std::move(items);
    return item;
}

// The handler edits `state` in place, so whatever it does not set keeps the caller's value.
// CommandState passes a fresh one, which makes "enabled, no check mark" the default.
bool kvUpdateTable::Update(unsigned short id, kvCommandState& state) const {
    const auto found = m_handlers.find(id);
    if (found == m_handlers.end()) {
        return false;
    }
    found->second(state);
    return true;
}

// Returns a copy in ascending id order (the map's order), so UpdateCommandStates does not iterate
// the table itself while it runs handlers.
std::vector<unsigned short> kvUpdateTable::Ids() const {
    std::vector<unsigned short> ids;
    ids.reserve(m_handlers.size());
    for (const auto& entry : m_handlers) {
        ids.push_back(entry.first);
    }
    return ids;
}

bool kvCommandTable::Run(unsigned short id) const {
    const auto found = m_handlers.find(id);
    if (found == m_handlers.end()) {
        return false;
    }
    found->second();
    return true;
}

kvStatusItem::kvStatusItem(int type, std::string text, unsigned short id, int style, int width)
    : m_type(type), m_text(std::move(text)), m_id(id), m_style(style), m_width(width) {}

void kvStatusItem::DrawItem(QPainter& /*painter*/, const QRect& /*rect*/, const QPalette& /*palette*/) {}

namespace {

// The widget of a pane that draws itself: each paint hands the item a painter, the pane's
// rectangle and the palette.
class SelfDrawnPane : public QWidget {
public:
    // Borrows the item. The bar's Pane entry owns it and panes are not removed one by one, so the
    // pointer holds while the bar is in use.
    SelfDrawnPane(kvStatusItem* item, QWidget* parent) : QWidget(parent), m_item(item) {}

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        m_item->DrawItem(painter, rect(), palette());
    }

private:
    kvStatusItem* m_item;
};

// Name of the dynamic property that ties a QAction to its command id. It is set where an action is
// wired to ChooseCommand and read back through commandId.
constexpr auto idProperty = "kvCommandId";

// Tells "no id" from id 0: an action without the property gives false and leaves `id` untouched,
// while a stored 0 gives true.
bool commandId(const QAction* action, unsigned short& id) {
    const QVariant value = action->property(idProperty);
    if (!value.isValid()) {
        return false;
    }
    id = static_cast<unsigned short>(value.toUInt());
    return true;
}

// The framework's command registry, asked at each use: a task is started, an action invoked.
class RegistryRouter : public kvCommandRouter {
public:
    bool HasCommand(unsigned short id) const override { return Find(id) != nullptr; }
    bool IsEnabled(unsigned short id) const override {
        const kvCommand* command = Find(id);
        return command != nullptr && command->IsEnabled();
    }
    // Looks for a task before an action, the same order as Find, so the command that is run is the
    // one whose state was asked. An id with neither does nothing.
    void Run(unsigned short id) override {
        if (kvTask* task = platform::findTask(id); task != nullptr) {
            task->Start();
        } else if (kvAction* action = platform::findAction(id); action != nullptr) {
            action->Invoke();
        }
    }

private:
    static const kvCommand* Find(unsigned short id) {
        if (const kvTask* task = platform::findTask(id); task != nullptr) {
            return task;
        }
        return platform::findAction(id);
    }
};

} // namespace

kvStatusBar::kvStatusBar(int paneCount, QWidget* parent) : QStatusBar(parent) {
    for (int i = 0; i < paneCount; ++i) {
        auto* label = new QLabel(this);
        // Pane 0 goes to the stretching left part; the others are permanent widgets, which Qt
        // keeps at the right and does not cover with temporary messages.
        if (i == 0) {
            addWidget(label, 1);
        } else {
            addPermanentWidget(label);
        }
        Pane pane;
        pane.id = static_cast<unsigned short>(i);
        pane.widget = label;
        pane.label = label;
        m_panes.push_back(std::move(pane));
    }
}

kvStatusBar::~kvStatusBar() = default;

// A type-2 item gets a widget that paints through DrawItem and has no label, so pane text does not
// apply to it. Any other type gets a centred label. The returned pointer stays owned by the bar.
kvStatusItem* kvStatusBar::AddItem(std::unique_ptr<kvStatusItem> item, const std::string& sizingText) {
    Pane pane;
    pane.id = item->ID();
    if (item->Type() == 2) {
        pane.widget = new SelfDrawnPane(item.get(), this);
    } else {
        pane.label = new QLabel(this);
        pane.label->setAlignment(Qt::AlignCenter);
        pane.widget = pane.label;
    }
    // Only label panes get the sunken frame here; a self-drawn pane has to paint its own border in
    // DrawItem.
    if (item->Style() == 1 || item->Style() == 3) {
        if (pane.label != nullptr) {
            pane.label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        }
    }
    int width = item->Width();
    // Width 0 means measured: the sizing text in the bar's font plus 8 pixels, so a text 40 pixels
    // wide gives a pane of 48.
    if (width == 0) {
        width = QFontMetrics(font()).horizontalAdvance(platform::toQt(sizingText)) + 8;
    }
    pane.widget->setFixedWidth(width);
    pane.widget->setToolTip(platform::toQt(item->Text()));
    addPermanentWidget(pane.widget);
    // Ownership moves only after the last use of `item`. The object itself stays at the same
    // address, so the pointer given to SelfDrawnPane remains valid.
    pane.item = std::move(item);
    kvStatusItem* raw = pane.item.get();
    m_panes.push_back(std::move(pane));
    return raw;
}

// With three plain panes (ids 0, 1, 2) and an added item of id 2 at index 3, looking up 2 gives 3;
// the plain pane at index 2 is then no longer reached by id.
int kvStatusBar::CommandToIndex(unsigned short id) const {
    // Newest first, so an item added under an id a plain pane has takes its place.
    for (auto i = static_cast<int>(m_panes.size()) - 1; i >= 0; --i) {
        if (m_panes[static_cast<std::size_t>(i)].id == id) {
            return i;
        }
    }
    return -1;
}

void kvStatusBar::SetPaneText(int id, const std::string& text) {
    // Checked before the narrowing cast: 65536 would otherwise wrap to 0 and overwrite the message
    // pane.
    if (id < 0 || id > 0xFFFF) {
        return;
    }
    const int index = CommandToIndex(static_cast<unsigned short>(id));
    if (index < 0) {
        return;
    }
    const Pane& pane = m_panes[static_cast<std::size_t>(index)];
    if (pane.label != nullptr) {
        pane.label->setText(platform::toQt(text));
    }
}

std::string kvStatusBar::GetPaneText(int id) const {
    if (id < 0 || id > 0xFFFF) {
        return {};
    }
    const int index = CommandToIndex(static_cast<unsigned short>(id));
    if (index < 0) {
        return {};
    }
    const Pane& pane = m_panes[static_cast<std::size_t>(index)];
    // A self-drawn pane has no label and reads as "", the same as an unknown id.
    return pane.label != nullptr ? platform::fromQt(pane.label->text()) : std::string();
}

QWidget* kvStatusBar::PaneWidget(unsigned short id) const {
    const int index = CommandToIndex(id);
    return index < 0 ? nullptr : m_panes[static_cast<std::size_t>(index)].widget;
}

void kvStatusBar::InvalidatePane(unsigned short id) {
    QWidget* widget = PaneWidget(id);
    if (widget != nullptr) {
        // Only schedules a repaint; DrawItem runs later from the paint event, and several calls
        // before that may merge into one.
        widget->update();
    }
}

kvAppFrame::kvAppFrame(QWidget* parent)
    : QMainWindow(parent), m_modifier(std::make_unique<kvMenuModifier>(menuBar())), m_appFont(font()) {
    m_registry = std::make_unique<RegistryRouter>();
    m_router = m_registry.get();
    m_mdiArea = new QMdiArea(this);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateCommandStates(); });
    // Gives entries made by the menu modifier the same wiring as MakeCommandAction, taking the id
    // from the action's data, or 0 when it has none. The property must be set before ApplyState,
    // which finds the id through it.
    m_modifier->SetEntryMade([this](QAction* action) {
        unsigned short id = 0;
        if (action->data().isValid()) {
            id = static_cast<unsigned short>(action->data().toUInt());
        }
        action->setProperty(idProperty, static_cast<unsigned>(id));
        connect(action, &QAction::triggered, this, [this, id] { ChooseCommand(id); });
        SetPrompt(action, id);
        ApplyState(action);
    });
    // The idle pass: one coalesced update of every entry after input events.
    m_idleTimer = new QTimer(this);
    m_idleTimer->setSingleShot(true);
    // With a zero interval the timer fires once the event loop has worked through its pending
    // events, so the refresh sees the result of the input.
    m_idleTimer->setInterval(0);
    connect(m_idleTimer, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
    if (qApp != nullptr) {
        // Installed on the application, so input to any widget, dialogs included, is seen. It
        // comes after the timer is made because eventFilter uses m_idleTimer.
        qApp->installEventFilter(this);
    }
}

kvAppFrame::~kvAppFrame() {
    // The MDI area and its children go after this object is no longer a kvAppFrame: their signals
    // must not reach it then.
    m_mdiArea->disconnect(this);
    // Cuts the `destroyed` connection that AddChild made for each child.
    for (QMdiSubWindow* child : m_mdiArea->subWindowList()) {
        child->disconnect(this);
    }
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

// Keeps the typed pointer beside Qt's own. The frame tests m_statusBar because
// QMainWindow::statusBar() would create a plain bar when there is none. Qt deletes the bar that is
// replaced, so pointers to its panes and items must be dropped.
void kvAppFrame::SetStatusBar(kvStatusBar* bar) {
    m_statusBar = bar;
    setStatusBar(bar);
}

// `parent` owns the action. The slot captures the id by value, so an entry refers to its command
// only by number and the command may come and go.
QAction* kvAppFrame::MakeCommandAction(unsigned short id, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setProperty(idProperty, static_cast<unsigned>(id));
    action->setData(static_cast<unsigned>(id));
    connect(action, &QAction::triggered, this, [this, id] { ChooseCommand(id); });
    SetPrompt(action, id);
    return action;
}

// With the prompt "Opens a file\nOpen" the newline is at 12: the first 12 characters become the
// status tip and "Open" the tool tip. Without a newline the tool tip stays Qt's default, taken
// from the action's text.
void kvAppFrame::SetPrompt(QAction* action, unsigned short id) {
    const auto prompt = m_prompts.find(id);
    if (prompt == m_prompts.end()) {
        return;
    }
    const QString text = platform::toQt(prompt->second);
    const qsizetype newline = text.indexOf('\n');
    action->setStatusTip(newline < 0 ? text : text.left(newline));
    if (newline >= 0) {
        action->setToolTip(text.mid(newline + 1));
    }
}

void kvAppFrame::BuildMenu(QMenu* menu, const std::vector<kvMenuItem>& items) {
    for (const kvMenuItem& item : items) {
        switch (item.kind) {
        case kvMenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case kvMenuItem::Kind::Popup: {
            QMenu* popup = menu->addMenu(platform::toQt(item.text));
            // Each popup refreshes its own entries when it opens, so a nested menu is not left
            // with the state from when its parent opened.
            connect(popup, &QMenu::aboutToShow, this, [this, popup] { UpdateActions(popup->actions()); });
            BuildMenu(popup, item.items);
            break;
        }
        case kvMenuItem::Kind::Command:
            menu->addAction(MakeCommandAction(item.id, platform::toQt(item.text), menu));
            break;
        }
    }
}

bool kvAppFrame::LoadFrame(const kvFrameTables& tables) {
    setWindowTitle(platform::toQt(tables.title));
    // Stored before any action is made, since MakeCommandAction reads the prompts through
    // SetPrompt.
    m_prompts = tables.prompts;
    menuBar()->clear();
    for (const kvMenuItem& item : tables.menus) {
        // Only popups can stand in the menu bar; a command or separator at the top level of the
        // table is skipped.
        if (item.kind != kvMenuItem::Kind::Popup) {
            continue;
        }
        QMenu* menu = menuBar()->addMenu(platform::toQt(item.text));
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateActions(menu->actions()); });
        BuildMenu(menu, item.items);
    }
    // Drops the accelerators of an earlier load; two actions on the same key would be an ambiguous
    // shortcut, and Qt then triggers neither.
    for (QAction* accelerator : m_accelerators) {
        removeAction(accelerator);
        delete accelerator;
    }
    m_accelerators.clear();
    // Accelerators stay enabled: ChooseCommand asks the command's state when the key is typed, so a
    // command made after the last refresh is found too.
    for (const kvAccelerator& accelerator : tables.accelerators) {
        QAction* action = MakeCommandAction(accelerator.id, QString(), this);
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(QChar(accelerator.key).toUpper())));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        m_accelerators.push_back(action);
    }
    // Done before OnCreate, so an override can add its panes to an existing bar.
    if (m_statusBar == nullptr) {
        SetStatusBar(new kvStatusBar(1));
    }
    if (OnCreate() == -1) {
        return false;
    }
    UpdateCommandStates();
    return true;
}

// The bar is made on the first call and later calls only replace its buttons, so a pointer from
// ToolBar() stays good.
void kvAppFrame::SetToolBar(const std::vector<ToolBarEntry>& entries) {
    if (m_toolBar == nullptr) {
        m_toolBar = addToolBar(QStringLiteral("Standard"));
        m_toolBar->setObjectName(QStringLiteral("kvToolBar"));
        m_toolBar->setMovable(false);
    }
    m_toolBar->clear();
    for (const ToolBarEntry& entry : entries) {
        QAction* action = MakeCommandAction(entry.id, platform::toQt(entry.text), m_toolBar);
        action->setIcon(ToolBarIcon(entry.image, entry.text));
        m_toolBar->addAction(action);
    }
    // New actions start enabled, so their real state is asked at once.
    UpdateActions(m_toolBar->actions());
}

QIcon kvAppFrame::ToolBarIcon(unsigned short image, const std::string& text) const {
    return platform::toolBarIcon(image, text, style());
}

// Does not refresh by itself: entries show the previous router's answers until the next update. A
// router that is set must outlive its use here.
void kvAppFrame::SetCommandRouter(kvCommandRouter* router) {
    m_router = router != nullptr ? router : m_registry.get();
}

std::vector<kvAppFrame::ToolBarEntry> kvAppFrame::DefaultToolBarEntries() {
    std::vector<unsigned short> ids = platform::registeredCommandIds();
    // std::unique removes only neighbouring duplicates, so the sort is needed for that as well as
    // for the button order.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<ToolBarEntry> entries;
    for (unsigned short id : ids) {
        const kvCommand* command = nullptr;
        // A task hides an action of the same id: when the task lacks flag 8, the action is not
        // considered and the id gets no button.
        if (const kvTask* task = platform::findTask(id); task != nullptr) {
            if ((task->Flags() & 8) != 0) {
                command = task;
            }
        } else if (const kvAction* action = platform::findAction(id); action != nullptr) {
            if ((action->Flags() & 1) != 0) {
                command = action;
            }
        }
        if (command != nullptr && command->Image() != 0) {
            entries.push_back({id, command->Image(), command->Name()});
        }
    }
    return entries;
}

void kvAppFrame::UpdateToolBar() {
    SetToolBar(DefaultToolBarEntries());
}

kvMDIChildFrame* kvAppFrame::ActiveChild() const {
    // Gives null both when there is no current window and when it is not a kvMDIChildFrame.
    return qobject_cast<kvMDIChildFrame*>(m_mdiArea->currentSubWindow());
}

void kvAppFrame::AddChild(kvMDIChildFrame* child) {
    m_mdiArea->addSubWindow(child);
    // Queued because `destroyed` is emitted from inside the child's destructor; the refresh waits
    // until control is back in the event loop.
    connect(
        child, &QObject::destroyed, this, [this] { UpdateCommandStates(); }, Qt::QueuedConnection);
}

kvCommandState kvAppFrame::CommandState(unsigned short id) const {
    kvCommandState state;
    const kvMDIChildFrame* child = ActiveChild();
    if (child != nullptr && child->UpdateCommand(id, state)) {
        return state;
    }
    // An update handler here decides alone: it may enable an id that has no command, which is why
    // ChooseCommand also asks HasCommand.
    if (m_updateHandlers.Update(id, state)) {
        return state;
    }
    state.checked = false;
    state.enabled = m_router->HasCommand(id) && m_router->IsEnabled(id);
    return state;
}

void kvAppFrame::ApplyState(QAction* action) {
    unsigned short id = 0;
    if (!commandId(action, id)) {
        return;
    }
    const kvCommandState state = CommandState(id);
    action->setEnabled(state.enabled);
    // An entry that is checked now stays checkable for this pass so that setChecked(false) can
    // clear it. Entries that never carry a check mark stay plain.
    action->setCheckable(state.checked || action->isChecked());
    action->setChecked(state.checked);
}

void kvAppFrame::UpdateActions(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        if (action->isSeparator() || action->menu() != nullptr) {
            continue;
        }
        ApplyState(action);
    }
}

void kvAppFrame::UpdateCommandStates() {
    std::vector<QMenu*> menus;
    for (QAction* top : menuBar()->actions()) {
        if (top->menu() != nullptr) {
            menus.push_back(top->menu());
        }
    }
    // Walks breadth first while the list grows: with two top menus at 0 and 1, a popup found in
    // the first is appended at 2 and visited after both. The index is needed because push_back may
    // invalidate iterators.
    for (std::size_t i = 0; i < menus.size(); ++i) {
        for (QAction* action : menus[i]->actions()) {
            if (action->menu() != nullptr) {
                menus.push_back(action->menu());
            }
        }
        UpdateActions(menus[i]->actions());
    }
    if (m_toolBar != nullptr) {
        UpdateActions(m_toolBar->actions());
    }
    // The panes' update handlers set their panes themselves; the state they are given is not used.
    if (m_statusBar != nullptr) {
        for (unsigned short id : m_updateHandlers.Ids()) {
            // Handlers without a pane are skipped, as the entries above already ran them. An id
            // with both an entry and a pane has its handler run more than once per pass, so
            // handlers must tolerate repeats.
            if (m_statusBar->CommandToIndex(id) >= 0) {
                kvCommandState unused;
                m_updateHandlers.Update(id, unused);
            }
        }
    }
    if (kvMDIChildFrame* child = ActiveChild()) {
        child->OnIdleUpdate();
    }
}

// Asks the state afresh, since accelerators are not disabled with their command. When the child
// has a handler for the id but the state is disabled, nothing runs; the choice does not fall
// through to the router.
void kvAppFrame::ChooseCommand(unsigned short id) {
    if (kvMDIChildFrame* child = ActiveChild(); child != nullptr && child->HasCommandHandler(id)) {
        if (CommandState(id).enabled) {
            child->RunCommand(id);
            // The command may have closed the child, so the refresh looks up the active child
            // again instead of using `child`.
            UpdateCommandStates();
        }
        return;
    }
    if (!CommandState(id).enabled || !m_router->HasCommand(id)) {
        return;
    }
    m_router->Run(id);
    UpdateCommandStates();
}

// Searches breadth first, so an entry directly in a top menu is found before one with the same id
// in a nested popup. Popup headers are descended into but not returned.
QAction* kvAppFrame::MenuAction(unsigned short id) const {
    std::vector<QMenu*> menus;
    for (QAction* top : menuBar()->actions()) {
        if (top->menu() != nullptr) {
            menus.push_back(top->menu());
        }
    }
    for (std::size_t i = 0; i < menus.size(); ++i) {
        for (QAction* action : menus[i]->actions()) {
            unsigned short actionId = 0;
            if (action->menu() != nullptr) {
                menus.push_back(action->menu());
            } else if (!action->isSeparator() && commandId(action, actionId) && actionId == id) {
                return action;
            }
        }
    }
    return nullptr;
}

QAction* kvAppFrame::ToolBarAction(unsigned short id) const {
    if (m_toolBar == nullptr) {
        return nullptr;
    }
    for (QAction* action : m_toolBar->actions()) {
        unsigned short actionId = 0;
        if (commandId(action, actionId) && actionId == id) {
            return action;
        }
    }
    return nullptr;
}

void kvAppFrame::closeEvent(QCloseEvent* event) {
    // Reset on each request, so an earlier accepted close cannot count for this one. Only the base
    // OnClose sets it, and an override may call the base after asking the user.
    m_closeAccepted = false;
    OnClose();
    if (m_closeAccepted) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool kvAppFrame::event(QEvent* event) {
    // Returning true keeps QMainWindow from showing the tip as a temporary message, which would
    // hide the panes at the left. Qt sends an empty tip when the hover ends, which clears the
    // pane.
    if (event->type() == QEvent::StatusTip && m_statusBar != nullptr) {
        m_statusBar->SetPaneText(0, platform::fromQt(static_cast<QStatusTipEvent*>(event)->tip()));
        return true;
    }
    return QMainWindow::event(event);
}

bool kvAppFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        // One input event may pass here several times on its way through nested widgets; the check
        // keeps that to one pending refresh. The event itself goes on to its receiver.
        if (!m_idleTimer->isActive()) {
            m_idleTimer->start();
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
