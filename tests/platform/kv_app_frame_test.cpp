/*
 * Drives a main window built from tables of menus, accelerators and prompts, and checks how its
 * entries, tool bar and status panes find their state and run their commands. A fake router stands
 * in for the commands, while the registry tests leave it out and use real task and action objects.
 * The state of an entry is worked out afresh when its menu is about to show, when
 * UpdateCommandStates is called, when another child becomes current and after a command has run.
 * Tests that change a flag therefore bring about one of these before they look at an entry.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include "platform/core/kv_command.h"
#include "platform/core/kv_task.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/kv_mdi_child_frame.h"
#include "platform/ui/kv_menu_modifier.h"
#include "platform/ui/qt_text.h"
#include "tests/support/qt_application.h"

namespace {

// Commands by id as the frame finds them: whether each is enabled, and how often each ran.
class FakeRouter : public kvCommandRouter {
public:
    // An id that is present has a command, and its value tells whether the command is enabled; an
    // absent id has no command.
    std::map<unsigned short, bool> enabled;
    // Reading with [] adds a zero entry, so the tests that expect no run ask count() instead.
    std::map<unsigned short, int> runs;

    bool HasCommand(unsigned short id) const override { return enabled.count(id) != 0; }
    // Throws for an id without a command, so a caller has to ask HasCommand first.
    bool IsEnabled(unsigned short id) const override { return enabled.at(id); }
    void Run(unsigned short id) override { ++runs[id]; }
};

// A frame class with its own update handlers and a close that can be refused.
class TestFrame : public kvAppFrame {
public:
    bool refuseClose = false;
    int closeAsked = 0;
    int created = 0;

    // The state is copied into the handler, so the answer for this id stays fixed; a rule that
    // changes needs HandleAlways.
    void Handle(unsigned short id, kvCommandState state) {
        UpdateHandlers().Add(id, [state](kvCommandState& out) { out = state; });
    }
    void HandleAlways(unsigned short id, kvUpdateHandler handler) {
        UpdateHandlers().Add(id, std::move(handler));
    }

protected:
    int OnCreate() override {
        ++created;
        return 0;
    }
    // The base class does the actual closing, so leaving out its call refuses the close. The
    // request is counted first, so refused ones count as well.
    void OnClose() override {
        ++closeAsked;
        if (!refuseClose) {
            kvAppFrame::OnClose();
        }
    }
};

class TestChild : public kvMDIChildFrame {
public:
    // Makes the child's own handler table reachable, so that a test can decide which ids the child
    // answers for and which pass on to the main frame.
    void Handle(unsigned short id, kvCommandState state) {
        UpdateHandlers().Add(id, [state](kvCommandState& out) { out = state; });
    }
};

// Two menus: File (New, Open with Ctrl+O, a separator, a popup Print with Statement) and Edit
// (Copy with Ctrl+C, and 1999, which has no command).
kvFrameTables sampleTables() {
    kvFrameTables tables;
    tables.title = "Ledger Layout";
    tables.menus = {
        kvMenuItem::Popup("&File",
                          {kvMenuItem::Command(1010, "&New...\tCtrl+N"),
                           kvMenuItem::Command(1020, "&Open...\tCtrl+O"), kvMenuItem::Separator(),
                           kvMenuItem::Popup("&Print", {kvMenuItem::Command(1103, "&Statement...")})}),
        kvMenuItem::Popup("&Edit",
                          {kvMenuItem::Command(2020, "&Copy\tCtrl+C"), kvMenuItem::Command(1999, "E&xit")}),
    };
    // Only these two keys are bound. The text after the tab in a label is for show: New displays
    // Ctrl+N but has no accelerator here.
    tables.accelerators = {{'O', 1020}, {'C', 2020}};
    tables.prompts = {{1020, "Opens an existing design"}};
    return tables;
}

// Gives the labels as stored, with their & and the shortcut text after the tab, and "-" for a
// separator.
QStringList texts(const QMenu* menu) {
    QStringList out;
    for (const QAction* action : menu->actions()) {
        out << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return out;
}

// The index counts the entries of the menu bar from the left: with the sample tables 0 is File and
// 1 is Edit.
QMenu* topMenu(const kvAppFrame& frame, int index) {
    return frame.menuBar()->actions().at(index)->menu();
}

class KvAppFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made.
        testsupport::ensureApplication();
        // 1999 is left out on purpose: it is the entry without a command.
        router.enabled = {{1010, true}, {1020, true}, {1103, true}, {2020, true}};
        frame = std::make_unique<TestFrame>();
        frame->SetCommandRouter(&router);
        ASSERT_TRUE(frame->LoadFrame(sampleTables()));
    }

    // Declared before the frame, so it is destroyed after it; the frame keeps a pointer to this
    // router.
    FakeRouter router;
    std::unique_ptr<TestFrame> frame;
};

TEST_F(KvAppFrameTest, MenusAreBuiltFromTheTable) {
    EXPECT_EQ(frame->windowTitle(), "Ledger Layout");
    EXPECT_EQ(frame->created, 1);
    ASSERT_EQ(frame->menuBar()->actions().size(), 2);
    EXPECT_EQ(frame->menuBar()->actions()[0]->text(), "&File");
    EXPECT_EQ(frame->menuBar()->actions()[1]->text(), "&Edit");
    EXPECT_EQ(texts(topMenu(*frame, 0)), QStringList({"&New...\tCtrl+N", "&Open...\tCtrl+O", "-", "&Print"}));
    // The separator is an action too, so Print is at 3: New 0, Open 1, separator 2.
    const QMenu* print = topMenu(*frame, 0)->actions()[3]->menu();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(texts(print), QStringList({"&Statement..."}));
    EXPECT_EQ(texts(topMenu(*frame, 1)), QStringList({"&Copy\tCtrl+C", "E&xit"}));
    EXPECT_EQ(frame->MenuAction(1020)->statusTip(), "Opens an existing design");
    ASSERT_NE(frame->StatusBar(), nullptr);
}

TEST_F(KvAppFrameTest, AcceleratorsAndEntriesRunTheirCommandOnce) {
    frame->show();
    frame->activateWindow();
    // Shortcuts reach only an active window, so the key press has to wait for the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_O, Qt::ControlModifier);
    // Exactly one run: the Ctrl+O in the label and the one in the accelerator table do not both
    // fire.
    EXPECT_EQ(router.runs[1020], 1);

    frame->MenuAction(1103)->trigger();
    EXPECT_EQ(router.runs[1103], 1);

    // 1999 has no command: shown disabled, and choosing it runs nothing.
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->MenuAction(1999)->isEnabled());
    // Goes past the menu entry, so the frame itself has to check that the id has a command.
    frame->ChooseCommand(1999);
    EXPECT_EQ(router.runs.count(1999), 0U);
    // A disabled command's accelerator runs nothing either.
    router.enabled[2020] = false;
    // Changing the router's flag tells nobody; the entry takes the new state at this refresh.
    frame->UpdateCommandStates();
    QTest::keyClick(frame.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(router.runs.count(2020), 0U);
}

// Who answers for an entry: the current child frame that has the id, then the main frame's own
// handler, then the command; no command at all disables the entry.
TEST_F(KvAppFrameTest, CommandStatesFollowTheRoutingOrder) {
    enum class Child { None, WithoutEntry, Enabled, Disabled };
    struct Case {
        const char* name;
        bool hasCommand;
        bool commandEnabled;
        Child child;
        bool mainHandler; // the main frame's handler answers disabled and checked
        bool wantEnabled;
        bool wantChecked;
    };
    // The handlers of the child and of the main frame all answer checked, while a command by
    // itself never does. wantChecked thus shows who answered: in "child enabled over main frame"
    // the entry is enabled and checked, which neither the disabled command nor the main frame's
    // disabled answer could give.
    const Case cases[] = {
        {"command enabled", true, true, Child::None, false, true, false},
        {"command disabled", true, false, Child::None, false, false, false},
        {"no command", false, false, Child::None, false, false, false},
        {"main frame over command", true, true, Child::None, true, false, true},
        {"child without entry, main frame answers", true, true, Child::WithoutEntry, true, false, true},
        {"child without entry, command answers", true, false, Child::WithoutEntry, false, false, false},
        {"child enabled over main frame", true, false, Child::Enabled, true, true, true},
        {"child disabled over enabled command", true, true, Child::Disabled, false, false, true},
        {"child enabled without a command", false, false, Child::Enabled, false, true, true},
    };
    const unsigned short id = 4170;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame for each case, so that no handler or child of an earlier case can answer.
        TestFrame local;
        FakeRouter commands;
        if (c.hasCommand) {
            commands.enabled[id] = c.commandEnabled;
        }
        local.SetCommandRouter(&commands);
        kvFrameTables tables = sampleTables();
        // Menu 1 is Edit, the same menu that is refreshed below.
        tables.menus[1].items.push_back(kvMenuItem::Command(id, "&Bold"));
        ASSERT_TRUE(local.LoadFrame(tables));
        if (c.mainHandler) {
            local.Handle(id, {false, true});
        }
        if (c.child != Child::None) {
            auto* child = new TestChild;
            if (c.child != Child::WithoutEntry) {
                child->Handle(id, {c.child == Child::Enabled, true});
            }
            local.AddChild(child);
            child->show();
            // Only the current child is asked, so adding and showing it would not be enough to
            // rely on.
            child->MDIActivate();
        }
        QMenu* edit = topMenu(local, 1);
        // Sent by hand, this signal refreshes the entries without opening a popup.
        emit edit->aboutToShow();
        const QAction* entry = local.MenuAction(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->isEnabled(), c.wantEnabled);
        EXPECT_EQ(entry->isChecked(), c.wantChecked);
    }
}

TEST_F(KvAppFrameTest, ACommandThatComesAndGoesChangesItsEntry) {
    router.enabled.erase(1103);
    QMenu* print = topMenu(*frame, 0)->actions()[3]->menu();
    emit print->aboutToShow();
    EXPECT_FALSE(frame->MenuAction(1103)->isEnabled());
    // A disabled action ignores trigger(), so the router is not reached.
    frame->MenuAction(1103)->trigger();
    EXPECT_EQ(router.runs.count(1103), 0U);
    router.enabled[1103] = true;
    emit print->aboutToShow();
    EXPECT_TRUE(frame->MenuAction(1103)->isEnabled());
}

// The tool bar follows the current child and the commands without a menu being opened.
TEST_F(KvAppFrameTest, ToolBarFollowsTheCurrentChildAndEachCommand) {
    frame->SetToolBar({{1040, 1040, "Save"}, {4170, 0, "Bold"}});
    ASSERT_NE(frame->ToolBarAction(4170), nullptr);
    // Bold is given 0 as its second number and must still get an icon.
    EXPECT_FALSE(frame->ToolBarAction(4170)->icon().isNull());
    EXPECT_FALSE(frame->ToolBarAction(1040)->isEnabled()); // no command yet

    auto* plain = new TestChild;
    auto* design = new TestChild;
    design->Handle(4170, {true, true});
    frame->AddChild(plain);
    frame->AddChild(design);
    plain->show();
    design->show();
    frame->show();
    // No refresh is called for in this part: changing the current child must update the tool bar
    // by itself. No command 4170 exists, so once the plain child is current nothing enables Bold.
    design->MDIActivate();
    EXPECT_TRUE(frame->ToolBarAction(4170)->isEnabled());
    plain->MDIActivate();
    EXPECT_FALSE(frame->ToolBarAction(4170)->isEnabled());

    // A command that changes what a rule reads: Save's rule follows a flag another command sets.
    bool saved = false;
    router.enabled[1040] = true;
    router.enabled[1010] = true;
    // The flag is captured by reference, so each refresh reads its present value.
    frame->HandleAlways(1040, [&saved](kvCommandState& state) { state.enabled = !saved; });
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->ToolBarAction(1040)->isEnabled());
    saved = true;
    // The fake command changes nothing itself; the refresh that follows its run makes Save read
    // the flag set above.
    frame->ChooseCommand(1010);
    EXPECT_FALSE(frame->ToolBarAction(1040)->isEnabled());
}

TEST_F(KvAppFrameTest, TheCurrentChildAnswersWhileTheApplicationIsInactive) {
    auto* first = new TestChild;
    auto* second = new TestChild;
    first->Handle(4170, {true, false});
    // Answers disabled, so the last check fails if the child added last is asked instead of the
    // current one.
    second->Handle(4170, {false, false});
    frame->AddChild(first);
    frame->AddChild(second);
    frame->show();
    first->show();
    second->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    first->MDIActivate();

    // While a window outside the MDI area is active, Qt reports no active subwindow. The frame
    // must still answer by its current child, or its entries would go dead whenever the user
    // switches windows.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(frame->ActiveChild(), first);
    EXPECT_TRUE(frame->CommandState(4170).enabled);
}

class CountingItem : public kvStatusItem {
public:
    CountingItem() : kvStatusItem(2, "Entity comparison indicator", 519, 3, 0) {}
    int draws = 0;
    QRect lastRect;
    // Keeps the rectangle it was given, so that the test can compare it with the area of the pane.
    void DrawItem(QPainter& /*painter*/, const QRect& rect, const QPalette& /*palette*/) override {
        ++draws;
        lastRect = rect;
    }
};

TEST_F(KvAppFrameTest, StatusPanesByIdAndASelfDrawingPane) {
    kvStatusBar* bar = frame->StatusBar();
    bar->AddItem(std::make_unique<kvStatusItem>(1, "Line description", 518, 1, 0), "999 page break");
    // The bar takes ownership; the pointer it returns stays usable as long as the bar holds the
    // item.
    auto* indicator = static_cast<CountingItem*>(bar->AddItem(std::make_unique<CountingItem>(), "EC"));
    // Pane 0 with id 0 is there before any item is added, so the added panes begin at index 1.
    EXPECT_EQ(bar->CommandToIndex(0), 0);
    EXPECT_EQ(bar->CommandToIndex(518), 1);
    EXPECT_EQ(bar->CommandToIndex(519), 2);
    EXPECT_EQ(bar->CommandToIndex(520), -1);

    bar->SetPaneText(518, "3 amount");
    EXPECT_EQ(bar->GetPaneText(518), "3 amount");
    EXPECT_EQ(bar->GetPaneText(0), "");
    // An unknown id must change no pane; the two checks below show that the text does not land in
    // pane 0 or in the last one set.
    bar->SetPaneText(520, "nowhere");
    EXPECT_EQ(bar->GetPaneText(0), "");
    EXPECT_EQ(bar->GetPaneText(518), "3 amount");
    // The width comes from the sample text given to AddItem: the pane has room for more than "999
    // page" although it now shows "3 amount".
    EXPECT_GT(bar->PaneWidget(518)->width(), QFontMetrics(bar->font()).horizontalAdvance("999 page"));

    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QApplication::processEvents();
    // The window system may paint more than once, so the count is compared with this value and not
    // with a fixed number.
    const int before = indicator->draws;
    EXPECT_GT(before, 0);
    bar->InvalidatePane(519);
    // Invalidating only queues the painting; handling the pending events carries it out.
    QApplication::processEvents();
    EXPECT_GT(indicator->draws, before);
    EXPECT_EQ(indicator->lastRect, bar->PaneWidget(519)->rect());
}

TEST_F(KvAppFrameTest, PaneUpdateHandlersRunOnTheRefresh) {
    frame->StatusBar()->AddItem(std::make_unique<kvStatusItem>(1, "Line description", 518, 1, 0),
                                "999 page break");
    int line = 1;
    // The id is that of a pane, not of a menu entry. The handler ignores the state it is given and
    // uses the refresh to write the pane's text.
    frame->HandleAlways(
        518, [this, &line](kvCommandState&) { frame->StatusBar()->SetPaneText(518, std::to_string(line)); });
    frame->UpdateCommandStates();
    EXPECT_EQ(frame->StatusBar()->GetPaneText(518), "1");
    line = 7;
    frame->UpdateCommandStates();
    EXPECT_EQ(frame->StatusBar()->GetPaneText(518), "7");
}

TEST(KvMenuModifierTest, AppendsAndDeletesUnderAGroup) {
    testsupport::ensureApplication();
    FakeRouter router;
    router.enabled[1160] = true;
    auto frame = std::make_unique<kvAppFrame>();
    frame->SetCommandRouter(&router);
    kvFrameTables tables;
    tables.menus = {kvMenuItem::Popup(
        "&File",
        {kvMenuItem::Command(1110, "Open Co&mpany..."),
         kvMenuItem::Popup("Company Sett&ings", {kvMenuItem::Command(1130, "&General..."),
                                                 kvMenuItem::Command(1140, "&File Locations..."),
                                                 kvMenuItem::Command(1150, "&Custom Descriptions..."),
                                                 kvMenuItem::Command(1155, "C&ustom Fields...")})})};
    ASSERT_TRUE(frame->LoadFrame(tables));
    kvMenuModifier& modifier = frame->MenuModifier();
    // A path is made of the labels without their &, so "Company Sett&ings" is found as "Company
    // Settings", and a path that contains the & finds nothing.
    const std::string path = "File\\Company Settings";
    QMenu* settings = modifier.FindMenu(path);
    ASSERT_NE(settings, nullptr);
    const QStringList four = {"&General...", "&File Locations...", "&Custom Descriptions...",
                              "C&ustom Fields..."};
    EXPECT_EQ(modifier.FindMenu("File\\Company Sett&ings"), nullptr);
    EXPECT_EQ(modifier.FindMenu("File\\Nothing"), nullptr);

    modifier.StartGroup("ZV");
    EXPECT_FALSE(modifier.Delete(path, 1160));
    EXPECT_EQ(texts(settings), four);

    // The first round deletes nothing; the second removes the entry and separator of the first
    // before adding them again, so the menu does not grow.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        modifier.Delete(path, 1160);
        // Appends the separator. Both calls pass 4, the number of the table's entries, and the
        // command still ends up below the separator.
        EXPECT_TRUE(modifier.Append(path, 4, true));
        EXPECT_TRUE(modifier.Append(path, 4, 1160, "ZV &Settings..."));
        EXPECT_EQ(texts(settings), four + QStringList({"-", "ZV &Settings..."}));
    }
    // An entry of an id already there is not doubled.
    EXPECT_TRUE(modifier.Append(path, 4, 1160, "ZV &Settings..."));
    // Four entries of the table, one separator and one appended entry.
    EXPECT_EQ(settings->actions().size(), 6);

    // The appended entry is wired to its command like the table's own.
    frame->MenuAction(1160)->trigger();
    EXPECT_EQ(router.runs[1160], 1);

    // The separator goes with the entry, which leaves just the four entries of the table.
    EXPECT_TRUE(modifier.Delete(path, 1160));
    EXPECT_EQ(texts(settings), four);
    // Deleting an entry of the table leaves the separators of others alone.
    EXPECT_TRUE(modifier.Delete(path, 1140));
    EXPECT_EQ(texts(settings), QStringList({"&General...", "&Custom Descriptions...", "C&ustom Fields..."}));
}

TEST_F(KvAppFrameTest, ClosingGoesThroughOnClose) {
    frame->show();
    frame->refuseClose = true;
    // close() answers false when the window refuses, and the window stays visible.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(frame->closeAsked, 1);
    EXPECT_TRUE(frame->isVisible());
    frame->refuseClose = false;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(frame->closeAsked, 2);
    EXPECT_FALSE(frame->isVisible());
}

class CountingTask : public kvTask {
public:
    // The order here is id, flags, image, while the base class takes the flags before the id.
    CountingTask(unsigned short id, unsigned short flags, unsigned short image)
        : kvTask("Counting task", flags, id, image, {}, {}) {}
    // Ends the task at once, so that it does not stay running after the key press that started it.
    void Start() override {
        kvTask::Start();
        ++starts;
        End(0);
    }
    int starts = 0;
};

class SwitchAction : public kvAction {
public:
    // The order is name, id, image, flags, unlike CountingTask, which takes the flags before the
    // image.
    SwitchAction(std::string name, unsigned short id, unsigned short image, unsigned short flags)
        : kvAction(std::move(name), id, image, flags) {}
    bool IsEnabled() const override { return enabled; }
    void Invoke() override { ++invoked; }
    bool enabled = true;
    int invoked = 0;
};

// Without a router of its own the frame asks the framework's registry, at each use.
TEST(KvAppFrameRegistryTest, EntriesStartTasksAndInvokeActionsOfTheRegistry) {
    testsupport::ensureApplication();
    auto frame = std::make_unique<kvAppFrame>();
    ASSERT_TRUE(frame->LoadFrame(sampleTables()));
    // Making the object is enough to register it: nothing hands it to the frame, which was loaded
    // before.
    auto open = std::make_unique<CountingTask>(1020, 12, 1020);
    SwitchAction copy("Copy", 2020, 0, 0);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));

    // No menu was refreshed since the task was made, so the key works only because the frame looks
    // the command up at that moment.
    QTest::keyClick(frame.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(open->starts, 1);
    emit topMenu(*frame, 1)->aboutToShow();
    frame->MenuAction(2020)->trigger();
    EXPECT_EQ(copy.invoked, 1);
    copy.enabled = false;
    emit topMenu(*frame, 1)->aboutToShow();
    EXPECT_FALSE(frame->MenuAction(2020)->isEnabled());
    // Called directly, past the disabled entry, and still refused, as the action is asked again.
    frame->ChooseCommand(2020);
    EXPECT_EQ(copy.invoked, 1);

    // A task deleted while the window is open disables its entry; made again, it enables it.
    open.reset();
    emit topMenu(*frame, 0)->aboutToShow();
    EXPECT_FALSE(frame->MenuAction(1020)->isEnabled());
    // Pressed while no task has this id: nothing may run, and the press must not be kept for the
    // task made next, whose count stays 0.
    QTest::keyClick(frame.get(), Qt::Key_O, Qt::ControlModifier);
    open = std::make_unique<CountingTask>(1020, 12, 1020);
    emit topMenu(*frame, 0)->aboutToShow();
    EXPECT_TRUE(frame->MenuAction(1020)->isEnabled());
    EXPECT_EQ(open->starts, 0);
}

// The default tool bar: actions with flag 1 and tasks with flag 8 that have an image, by id.
TEST(KvAppFrameRegistryTest, DefaultToolBarComesFromTheFlags) {
    testsupport::ensureApplication();
    // Flags 12 are 8 + 4, so this task qualifies. The next has only 4, the one after it has 8 but
    // image 0, Page Break has flag 1 but image 0, and Plain has an image but no flag.
    CountingTask newTask(61010, 12, 1010);
    CountingTask settings(61160, 4, 187);
    CountingTask noImage(61011, 8, 0);
    SwitchAction bold("Bold", 64170, 510, 1);
    SwitchAction save("Save", 61040, 1040, 1);
    SwitchAction pageBreak("Page Break", 64060, 0, 1);
    SwitchAction plain("Plain", 64100, 300, 0);
    std::vector<unsigned short> ids;
    for (const kvAppFrame::ToolBarEntry& entry : kvAppFrame::DefaultToolBarEntries()) {
        ids.push_back(entry.id);
    }
    // Sorted by id and not by creation: Save, 61040, comes before Bold, 64170, although Bold was
    // made first. Tasks and actions share one order.
    EXPECT_EQ(ids, (std::vector<unsigned short>{61010, 61040, 64170}));

    kvAppFrame frame;
    // Fills the tool bar from the default entries; no tables were loaded and no list was given.
    frame.UpdateToolBar();
    ASSERT_NE(frame.ToolBarAction(64170), nullptr);
    EXPECT_TRUE(frame.ToolBarAction(64170)->isEnabled());
    bold.enabled = false;
    frame.UpdateCommandStates();
    EXPECT_FALSE(frame.ToolBarAction(64170)->isEnabled());
}

} // namespace
