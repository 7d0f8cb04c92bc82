#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QFont>
#include <QIcon>
#include <QMainWindow>
#include <QStatusBar>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QPainter;
class QPalette;
class QRect;
class QTimer;
class QToolBar;
class kvMDIChildFrame;
class kvMenuModifier;

// One entry of a menu table: a command under its id (the text with its "&" mnemonic and, after a
// "\t", the text of its accelerator), a separator, or a popup with entries of its own.
struct kvMenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    unsigned short id = 0;
    std::string text;
    std::vector<kvMenuItem> items;

    static kvMenuItem Command(unsigned short id, std::string text);
    static kvMenuItem Separator();
    static kvMenuItem Popup(std::string text, std::vector<kvMenuItem> items);
};

// Ctrl + `key` (a letter or a digit) chooses the command under `id`.
struct kvAccelerator {
    char key = 0;
    unsigned short id = 0;
};

// What the program hands the frame to build itself: the title, the menu bar's popups in order and
// the accelerator table.
struct kvFrameTables {
    std::string title;
    std::vector<kvMenuItem> menus;
    std::vector<kvAccelerator> accelerators;
    // The prompt of a command entry by id, shown in the message pane while the entry is hovered;
    // a part after "\n" is the tool-bar button's tip.
    std::map<unsigned short, std::string> prompts;
};

// The state an update handler gives an entry: enabled, and whether it carries a check mark.
struct kvCommandState {
    bool enabled = true;
    bool checked = false;
};
using kvUpdateHandler = std::function<void(kvCommandState&)>;

// A table of update handlers by command id, as a frame class registers them.
class kvUpdateTable {
public:
    void Add(unsigned short id, kvUpdateHandler handler) { m_handlers[id] = std::move(handler); }
    // Runs the handler of `id` on `state`; false (and `state` untouched) when there is none.
    bool Update(unsigned short id, kvCommandState& state) const;
    std::vector<unsigned short> Ids() const;

private:
    std::map<unsigned short, kvUpdateHandler> m_handlers;
};

// A table of command handlers by id, as a child frame class registers the commands it runs itself.
class kvCommandTable {
public:
    void Add(unsigned short id, std::function<void()> handler) { m_handlers[id] = std::move(handler); }
    bool Has(unsigned short id) const { return m_handlers.count(id) != 0; }
    // Runs the handler of `id`; false when there is none.
    bool Run(unsigned short id) const;

private:
    std::map<unsigned short, std::function<void()>> m_handlers;
};

// Where the frame finds the command behind an id: whether there is one now, whether it may be
// chosen, and running it (a task is started, an action invoked). The frame asks at each use, so
// commands may come and go while it is open.
class kvCommandRouter {
public:
    virtual ~kvCommandRouter() = default;
    virtual bool HasCommand(unsigned short id) const = 0;
    virtual bool IsEnabled(unsigned short id) const = 0;
    virtual void Run(unsigned short id) = 0;
};

// A pane of the status bar beyond the message pane: its type (1 a text pane, 2 a pane that draws
// itself through DrawItem), the description the pane stands for, its id, its style (1 and 3 are
// both drawn sunken) and its width in pixels (0: as wide as the sizing text the bar is given).
class kvStatusItem {
public:
    kvStatusItem(int type, std::string text, unsigned short id, int style, int width);
    virtual ~kvStatusItem() = default;
    kvStatusItem(const kvStatusItem&) = delete;
    kvStatusItem& operator=(const kvStatusItem&) = delete;

    int Type() const { return m_type; }
    const std::string& Text() const { return m_text; }
    unsigned short ID() const { return m_id; }
    int Style() const { return m_style; }
    int Width() const { return m_width; }

    // Draws a type-2 pane into `rect`; the base draws nothing.
    virtual void DrawItem(QPainter& painter, const QRect& rect, const QPalette& palette);

private:
    int m_type;
    std::string m_text;
    unsigned short m_id;
    int m_style;
    int m_width;
};

// The status bar of the main frame: pane 0 first and stretching (the message pane, id 0), then the
// panes at the right. Panes are addressed by id; the plain panes the constructor makes have their
// index as id.
class kvStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit kvStatusBar(int paneCount = 1, QWidget* parent = nullptr);
    ~kvStatusBar() override;

    int PaneCount() const { return static_cast<int>(m_panes.size()); }
    // Adds `item` as a pane at the right; the bar keeps it. `sizingText` gives the width of a pane
    // whose width is 0.
    kvStatusItem* AddItem(std::unique_ptr<kvStatusItem> item, const std::string& sizingText);
    // The index of the pane with `id`; -1 when there is none.
    int CommandToIndex(unsigned short id) const;
    // A pane id without a pane is ignored (and reads as "").
    virtual void SetPaneText(int id, const std::string& text);
    std::string GetPaneText(int id) const;
    // Makes the pane with `id` draw itself again.
    void InvalidatePane(unsigned short id);
    // The widget of the pane with `id`, null when none.
    QWidget* PaneWidget(unsigned short id) const;

private:
    struct Pane {
        unsigned short id = 0;
        QWidget* widget = nullptr;
        QLabel* label = nullptr; // null for a pane that draws itself
        std::unique_ptr<kvStatusItem> item;
    };
    std::vector<Pane> m_panes;
};

// The program's main frame: menus, accelerators and the tool bar built from tables, an MDI area of
// child frames, the status bar and the menu modifier. Every menu and tool-bar entry stands for a
// command id, whose state is asked when its menu opens, when the current child changes, after each
// command and on an idle pass after input. The application object knows the frame
// (kvApplication::MainWindow); library code reaches the status bar through it and parents its
// dialogs on it. There is none in unattended runs, and none before the desktop program makes it.
class kvAppFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit kvAppFrame(QWidget* parent = nullptr);
    ~kvAppFrame() override;

    // The frame's status bar; null when the frame has none.
    kvStatusBar* StatusBar() const { return m_statusBar; }
    // Installs a status bar, which the frame takes over (null removes it).
    void SetStatusBar(kvStatusBar* bar);

    // Builds the menus, the accelerators and the title from `tables`, makes a status bar when
    // there is none, then calls OnCreate; false when OnCreate refuses (-1).
    bool LoadFrame(const kvFrameTables& tables);

    // Where commands are found: the framework's command registry unless another router is set
    // (not owned; null goes back to the registry).
    void SetCommandRouter(kvCommandRouter* router);

    // The tool bar: one button per entry, in order, standing for the entry's command id.
    struct ToolBarEntry {
        unsigned short id = 0;
        unsigned short image = 0;
        std::string text;
    };
    void SetToolBar(const std::vector<ToolBarEntry>& entries);
    // The icon of a button's image number; the base gives the framework's placeholder icons
    // (platform::toolBarIcon). A program with bitmaps of its own answers for their numbers.
    virtual QIcon ToolBarIcon(unsigned short image, const std::string& text) const;
    // The default tool bar from the registered commands, in id order: each action with flag 1 and
    // each task with flag 8 whose image is not 0.
    void UpdateToolBar();
    static std::vector<ToolBarEntry> DefaultToolBarEntries();
    QToolBar* ToolBar() const { return m_toolBar; }

    // Asks every menu and tool-bar entry for its state, runs the status panes' update handlers and
    // lets the current child frame bring its own bars up to date.
    void UpdateCommandStates();
    void UpdateMenus() { UpdateCommandStates(); }
    // The state the entry of `id` shows: the current child frame answers first for the ids in its
    // table, then the frame's own table, then the command; an id without a command is disabled.
    kvCommandState CommandState(unsigned short id) const;
    // Runs the command of `id` when its state lets it (as choosing its entry does): the current
    // child frame's handler of the id when it has one (the command itself does not run then), else
    // the command.
    void ChooseCommand(unsigned short id);

    // The menu action of `id` (the first one), null when none.
    QAction* MenuAction(unsigned short id) const;
    QAction* ToolBarAction(unsigned short id) const;

    QMdiArea* MdiArea() const { return m_mdiArea; }
    // The current child frame, also while the application is not the active one.
    kvMDIChildFrame* ActiveChild() const;
    void AddChild(kvMDIChildFrame* child);

    kvMenuModifier& MenuModifier() { return *m_modifier; }

    const QFont& AppFont() const { return m_appFont; }

protected:
    // Called once the frame is built; -1 refuses the frame.
    virtual int OnCreate() { return 0; }
    // Called when the window is asked to close; the base closes it. An override that does not call
    // the base keeps the window open.
    virtual void OnClose() { m_closeAccepted = true; }

    // The frame class's own update handlers (panes included).
    kvUpdateTable& UpdateHandlers() { return m_updateHandlers; }

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A hovered entry's prompt (its status tip) goes to the message pane.
    bool event(QEvent* event) override;

private:
    void BuildMenu(QMenu* menu, const std::vector<kvMenuItem>& items);
    QAction* MakeCommandAction(unsigned short id, const QString& text, QObject* parent);
    void SetPrompt(QAction* action, unsigned short id);
    void UpdateActions(const QList<QAction*>& actions);
    void ApplyState(QAction* action);

    QMdiArea* m_mdiArea = nullptr;
    kvStatusBar* m_statusBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QTimer* m_idleTimer = nullptr;
    std::unique_ptr<kvCommandRouter> m_registry;
    kvCommandRouter* m_router = nullptr;
    kvUpdateTable m_updateHandlers;
    std::unique_ptr<kvMenuModifier> m_modifier;
    std::vector<QAction*> m_accelerators;
    std::map<unsigned short, std::string> m_prompts;
    QFont m_appFont;
    bool m_closeAccepted = false;
};
