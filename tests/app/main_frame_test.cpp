/*
 * Starts the interactive program with its real main frame and checks menus, accelerators, status
 * panes, design child windows, closing and the folder-settings menu entry. Most tests call Start()
 * first and then reach the frame through Frame() and the application through m_app, with message
 * boxes answered from a script in m_boxes. Small recorder classes stand in for commands,
 * instructions and paint listeners, writing to counters or lists owned by the test. Frame states
 * are refreshed by UpdateCommandStates(), and ProcessEvents() must follow wherever a test counts
 * paints. One test leaves the fixture and runs an installed copy as a separate process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "app/file_settings_task.h"
#include "app/status_pane.h"
#include "editor/design_frame.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "editor/instr.h"
#include "gl/glm_data_file.h"
#include "gl/rls_cache_manager.h"
#include "platform/core/company.h"
#include "platform/core/dll_loader.h"
#include "platform/core/kv_command.h"
#include "platform/ui/kv_mdi_child_frame.h"
#include "platform/ui/kv_menu_modifier.h"
#include "platform/ui/qt_text.h"
#include "tests/support/design_builder.h"
#include "tests/support/interactive_app.h"
#include "tests/support/scripted_chooser.h"

namespace {

using testsupport::InteractiveAppTest;

constexpr unsigned short kOpenTask = 1020;

// Gives the entries' texts as Qt holds them, with ampersands and any shortcut after a tab, and "-"
// for a separator, so one comparison covers wording, order and grouping.
std::vector<std::string> entryTexts(const QMenu* menu) {
    std::vector<std::string> texts;
    for (const QAction* action : menu->actions()) {
        texts.push_back(action->isSeparator() ? std::string("-") : platform::fromQt(action->text()));
    }
    return texts;
}

// Reads the command id that each action carries as its data; a separator gives -1, which no
// unsigned id can equal.
std::vector<int> entryIds(const QMenu* menu) {
    std::vector<int> ids;
    for (const QAction* action : menu->actions()) {
        ids.push_back(action->isSeparator() ? -1 : static_cast<int>(action->data().toUInt()));
    }
    return ids;
}

// Finds a submenu by its exact text, ampersand included. Plain entries with the same text are
// passed over, and null means no such submenu.
QMenu* popup(const QMenu* menu, const QString& text) {
    for (const QAction* action : menu->actions()) {
        if (action->menu() != nullptr && action->text() == text) {
            return action->menu();
        }
    }
    return nullptr;
}

QMenu* topMenu(const CMainFrame* frame, const QString& text) {
    for (const QAction* action : frame->menuBar()->actions()) {
        if (action->menu() != nullptr && action->text() == text) {
            return action->menu();
        }
    }
    return nullptr;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    // Qt drops the filter when this object is destroyed, so a counter on the stack may end before
    // the widget it watches.
    explicit PaintCounter(QObject* watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        // Returning false passes the event on, so the widget still paints while it is being
        // counted.
        return false;
    }
};

// An instruction that counts its destructions.
class CountedInstr : public Instr {
public:
    // Keeps a reference to the caller's counter, which must outlive every holder of the
    // instruction, the clipboard included.
    explicit CountedInstr(int& deleted) : m_deleted(deleted) {}
    ~CountedInstr() override { ++m_deleted; }
    IOInstrClass* DetachIOInstr() override { return nullptr; }

private:
    int& m_deleted;
};

// An action that records its invocations.
class RecordingAction : public kvAction {
public:
    RecordingAction(unsigned short id, std::vector<unsigned short>& record)
        : kvAction("Recorder", id), m_record(record) {}
    // Records the id and nothing more; the base class's Invoke is not called.
    void Invoke() override { m_record.push_back(ID()); }

private:
    std::vector<unsigned short>& m_record;
};

// A task that records its starts.
class RecordingTask : public kvTask {
public:
    RecordingTask(unsigned short id, std::vector<unsigned short>& record)
        : kvTask("Recorder", 0, id, 0, {}, {}), m_record(record) {}
    void Start() override {
        // The base start runs first, and End(0) below finishes the task at once, so no recorded
        // task is left running when the next key arrives.
        kvTask::Start();
        m_record.push_back(ID());
        End(0);
    }

private:
    std::vector<unsigned short>& m_record;
};

// The start: macro states 0 to 2 end with the main frame shown; a start whose company is not opened,
// or whose GL module does not load, ends with no window left and the exit status 1.
TEST_F(InteractiveAppTest, TheInteractiveStartShowsTheMainFrameOrLeavesNone) {
    // `result` is what Start() returns: 1 with a frame shown, 0 with none. It is the opposite of
    // the process's exit code, which is 1 for the failed starts.
    struct Case {
        const char* what;
        MacroStatusType macro;
        bool withCompany;
        bool glMissing;
        int result;
    };
    const Case cases[] = {
        {"no macro", kvMacroNone, true, false, 1},
        {"recording", kvMacroRecord, true, false, 1},
        {"changing", kvMacroChange, true, false, 1},
        {"the company chooser cancelled", kvMacroNone, false, false, 0},
        {"the GL module missing", kvMacroNone, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case has a cancelling chooser ready, but only a start without a company should
        // reach it; the successful cases check that it was never asked.
        testsupport::ScriptedChooser chooser;
        chooser.cancel();
        std::string previous;
        if (c.glMissing) {
            // The module name is a setting outside the application object. The old name is kept
            // and put back straight after the start, before an ASSERT can leave the test.
            previous = platform::setApplicationModule("GL", "NOSUCHGL", ledgcore::kNewAccountCursor);
        }
        EXPECT_EQ(Start({}, c.macro, c.withCompany), c.result);
        if (c.glMissing) {
            platform::setApplicationModule("GL", previous, ledgcore::kNewAccountCursor);
        }
        if (c.result == 1) {
            ASSERT_NE(Frame(), nullptr);
            EXPECT_TRUE(Frame()->isVisible());
            EXPECT_EQ(Frame()->windowTitle(), "Corvalo");
            // Only the design template is registered with the document manager, so header and
            // footer windows are not among the documents it offers.
            EXPECT_TRUE(m_app->DesignTemplate()->IsInDocManager());
            EXPECT_FALSE(m_app->HeaderFooterTemplate()->IsInDocManager());
            EXPECT_EQ(chooser.asked().size(), 0U);
        } else {
            EXPECT_EQ(m_app->MainWindow(), nullptr);
            EXPECT_EQ(m_app->ExitCode(), 1);
        }
        // The next case starts a new application, so this one has to be gone first.
        m_app.reset();
    }
}

// The menus of resource 1 at the points a transcription slips.
TEST_F(InteractiveAppTest, TheMainFrameCarriesMenuResourceOne) {
    ASSERT_EQ(Start(), 1);
    std::vector<std::string> menus;
    for (const QAction* action : Frame()->menuBar()->actions()) {
        menus.push_back(platform::fromQt(action->text()));
    }
    EXPECT_EQ(menus,
              (std::vector<std::string>{"&File", "&Edit", "&View", "&Design", "Too&ls", "&Window", "&Help"}));
    QMenu* file = topMenu(Frame(), "&File");
    ASSERT_NE(file, nullptr);
    QMenu* print = popup(file, "&Print");
    ASSERT_NE(print, nullptr);
    // The -1 is the separator between the first entry and the other four.
    EXPECT_EQ(entryIds(print), (std::vector<int>{1103, -1, 1104, 1105, 1106, 1107}));
    QMenu* settings = popup(file, "Company Sett&ings");
    ASSERT_NE(settings, nullptr);
    // Without record security the program's entry is taken out with its separator.
    EXPECT_EQ(entryTexts(settings),
              (std::vector<std::string>{"&General...", "&File Locations...", "&Custom Descriptions...",
                                        "C&ustom Fields..."}));
    const QAction* fileNew = Frame()->MenuAction(1010);
    ASSERT_NE(fileNew, nullptr);
    EXPECT_EQ(fileNew->text(), "&New...\tCtrl+N");
    // These commands must be in the menu and yet disabled while no design is open; a missing entry
    // and an enabled one are different failures.
    for (unsigned short id : {1240, 7110, 9010, 2040}) {
        SCOPED_TRACE(id);
        ASSERT_NE(Frame()->MenuAction(id), nullptr);
        EXPECT_FALSE(Frame()->CommandState(id).enabled);
    }
}

TEST_F(InteractiveAppTest, AcceleratorsReachTheirCommands) {
    ASSERT_EQ(Start(), 1);
    // All three recorders write to one list, so it also shows the order in which the keys took
    // effect.
    std::vector<unsigned short> record;
    // New and Open are tasks, Save an action: the newest command of each kind under an id answers.
    RecordingTask newTask(1010, record);
    RecordingTask openTask(1020, record);
    RecordingAction save(1040, record);
    // Shortcuts work only in an active window, and the activation takes effect when the events are
    // processed.
    Frame()->activateWindow();
    ProcessEvents();
    for (char key : {'N', 'O', 'S', 'Z'}) {
        QTest::keyClick(Frame(), key, Qt::ControlModifier);
        ProcessEvents();
    }
    // Four keys give three entries: Ctrl+Z must not reach any of the recorders.
    EXPECT_EQ(record, (std::vector<unsigned short>{1010, 1020, 1040}));
}

// The line pane and the entity-comparison pane follow the current design frame; the "EC" pane is
// drawn again only when its state changes.
TEST_F(InteractiveAppTest, TheStatusPanesFollowTheCurrentDesign) {
    ASSERT_EQ(Start(), 1);
    CMainFrame* frame = Frame();
    kvStatusBar* bar = frame->StatusBar();
    ASSERT_NE(bar->PaneWidget(CMainFrame::kEntityComparisonPane), nullptr);
    QWidget* ec = bar->PaneWidget(CMainFrame::kEntityComparisonPane);
    // The expected colours come from the pane's own palette, so the test holds under any style in
    // which the two differ. The ASSERT below stops the test if they do not.
    const QColor grey = ec->palette().color(QPalette::Disabled, QPalette::WindowText);
    const QColor text = ec->palette().color(QPalette::Active, QPalette::WindowText);
    ASSERT_NE(grey, text);
    // Draws the pane into an image and returns its darkest pixel. Smoothed glyph edges are
    // mixtures with the background and therefore lighter, which leaves the pure text colour as the
    // minimum. This relies on dark text over a lighter background.
    auto ecColour = [&] {
        const QImage image = ec->grab().toImage();
        // The darkest pixel is a pixel of the glyphs.
        QColor darkest = Qt::white;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.lightness() < darkest.lightness()) {
                    darkest = pixel;
                }
            }
        }
        return darkest;
    };
    frame->UpdateCommandStates();
    EXPECT_EQ(bar->GetPaneText(CMainFrame::kLinePane), "");
    EXPECT_EQ(ecColour(), grey);

    DesignWindow* comparison = m_app->OpenDesignWindow(kOpenTask, "Compare", true);
    ASSERT_NE(comparison, nullptr);
    comparison->GetStmtDes()->SetEntityCompStmtFlag(1);
    // Installed after the flag is set but before the update, so the repaint caused by the new
    // state is counted.
    PaintCounter paints(ec);
    frame->UpdateCommandStates();
    ProcessEvents();
    // The pane shows the line number and a space, with nothing after it for the first line of this
    // new design.
    EXPECT_EQ(bar->GetPaneText(CMainFrame::kLinePane), "1 ");
    EXPECT_GE(paints.count, 1);
    EXPECT_EQ(ecColour(), text);
    // Grabbing the pane for its colour paints it as well, so the count is cleared after the grab
    // and not before.
    paints.count = 0;
    // Two updates without a change of state must not schedule a paint.
    frame->UpdateCommandStates();
    frame->UpdateCommandStates();
    ProcessEvents();
    EXPECT_EQ(paints.count, 0);

    // The new design becomes the current one and has no comparison flag, so the pane returns to
    // grey although the first design is still open. The count was 0, so a paint seen here belongs
    // to this change.
    DesignWindow* plain = m_app->OpenDesignWindow(kOpenTask, "Plain", true);
    ASSERT_NE(plain, nullptr);
    frame->UpdateCommandStates();
    ProcessEvents();
    EXPECT_GE(paints.count, 1);
    EXPECT_EQ(ecColour(), grey);
}

TEST_F(InteractiveAppTest, PaneTextNeedsAPaneAndAMainWindow) {
    ASSERT_EQ(Start(), 1);
    kvStatusBar* bar = Frame()->StatusBar();
    set_status_pane_text(CMainFrame::kLinePane, "7 amount");
    EXPECT_EQ(bar->GetPaneText(CMainFrame::kLinePane), "7 amount");
    // The status bar has no pane 600: the text is dropped, and the line pane keeps what it had.
    set_status_pane_text(600, "nowhere");
    EXPECT_EQ(bar->GetPaneText(600), "");
    EXPECT_EQ(bar->GetPaneText(CMainFrame::kLinePane), "7 amount");
    // Without a main window the call must do nothing. The pointer is put back before the check, so
    // the rest of the test and its clean-up find the frame again.
    kvAppFrame* main = m_app->MainWindow();
    m_app->SetMainWindow(nullptr);
    set_status_pane_text(CMainFrame::kLinePane, "no window");
    m_app->SetMainWindow(main);
    EXPECT_EQ(bar->GetPaneText(CMainFrame::kLinePane), "7 amount");
}

// A design opens in a maximised child of its own; the ruler follows the current design frame's.
TEST_F(InteractiveAppTest, OpenDesignWindowMakesAMaximisedChild) {
    ASSERT_EQ(Start(), 1);
    // A design opened with `false` as the last argument must already be stored; `true` opens a new
    // one under the given title.
    ASSERT_EQ(testsupport::DesignBuilder().Blank().Write("Existing"), 0);
    QMdiArea* area = Frame()->MdiArea();

    DesignWindow* fresh = m_app->OpenDesignWindow(kOpenTask, "Fresh", true);
    ASSERT_NE(fresh, nullptr);
    auto* freshFrame = dynamic_cast<DesignFrame*>(Frame()->ActiveChild());
    ASSERT_NE(freshFrame, nullptr);
    EXPECT_EQ(freshFrame->GetDesignWindow(), fresh);
    EXPECT_TRUE(freshFrame->isMaximized());
    // A new design has a title but no design name yet, while the stored one opened below has its
    // name from the start.
    EXPECT_EQ(fresh->GetDesignName(), "");
    EXPECT_EQ(fresh->GetTitle(), "Fresh");
    EXPECT_EQ(freshFrame->GetWindowText(), "Fresh");
    EXPECT_FALSE(freshFrame->IsRulerVisible());
    // Qt by default adds the title of a maximised child to the main window's title; here the main
    // title has to stay as it is.
    EXPECT_EQ(Frame()->windowTitle(), "Corvalo");

    // The ruler is handed from the current frame to the next one opened: shown in Fresh, so shown
    // in Existing; then hidden in Existing, so hidden in Third, although Fresh still shows its
    // own.
    freshFrame->SetRulerVisible(true);
    DesignWindow* existing = m_app->OpenDesignWindow(kOpenTask, "Existing", false);
    ASSERT_NE(existing, nullptr);
    auto* existingFrame = dynamic_cast<DesignFrame*>(Frame()->ActiveChild());
    ASSERT_NE(existingFrame, nullptr);
    EXPECT_EQ(existingFrame->GetDesignWindow(), existing);
    EXPECT_EQ(existing->GetDesignName(), "Existing");
    EXPECT_TRUE(existingFrame->IsRulerVisible());
    existingFrame->SetRulerVisible(false);
    DesignWindow* third = m_app->OpenDesignWindow(kOpenTask, "Third", true);
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(dynamic_cast<DesignFrame*>(Frame()->ActiveChild())->IsRulerVisible());
    EXPECT_EQ(area->subWindowList().size(), 3);
    EXPECT_EQ(m_app->OpenDesignWindows(), (std::vector<DesignWindow*>{fresh, existing, third}));
    EXPECT_EQ(Frame()->windowTitle(), "Corvalo");
    EXPECT_TRUE(m_boxes.asked().empty());
}

TEST_F(InteractiveAppTest, ADesignWhoseGLMasterFileDoesNotOpenGetsNoWindow) {
    ASSERT_EQ(Start(), 1);
    // The start needed a good database, so the file is overwritten only now. It still exists with
    // 4096 equal bytes but cannot be opened as a database, which is a different failure from a
    // missing file.
    testsupport::writeBytes(m_company.folder() + "/" + platform::Company::kDatabaseName,
                            std::string(4096, '\x5a'));
    m_boxes.answer(IDOK);
    EXPECT_EQ(m_app->OpenDesignWindow(kOpenTask, "Any", true), nullptr);
    ASSERT_EQ(m_boxes.asked().size(), 1U);
    EXPECT_EQ(m_boxes.lastText(), "Could not open GL master file.");
    EXPECT_EQ(m_boxes.asked()[0].style, MB_OK);
    // The refusal must not leave an empty child window behind.
    EXPECT_TRUE(Frame()->MdiArea()->subWindowList().empty());
}

TEST_F(InteractiveAppTest, AHeaderOrFooterWindowHasAChildOfItsOwn) {
    ASSERT_EQ(Start(), 1);
    DesignWindow* parent = m_app->OpenDesignWindow(kOpenTask, "Parent", true);
    ASSERT_NE(parent, nullptr);
    for (const bool header : {true, false}) {
        SCOPED_TRACE(header ? "header" : "footer");
        // The window is given the address of the parent's own list, and GetList() must return that
        // same address: edits go straight into the parent design, not into a copy.
        IOStmtDes::InstrList* list =
            header ? &parent->GetStmtDes()->m_header : &parent->GetStmtDes()->m_footer;
        const std::string title = header ? "Parent -- Header" : "Parent -- Footer";
        HeaderFooterWindow* window =
            m_app->OpenHeaderFooterWindow(title, header, parent, list, parent->GetGlm());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->IsFooter(), !header);
        EXPECT_EQ(window->GetParentWindow(), parent);
        EXPECT_EQ(window->GetList(), list);
        auto* frame = dynamic_cast<DesignFrame*>(Frame()->ActiveChild());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetDesignWindow(), window);
        EXPECT_EQ(frame->GetWindowText(), title);
    }
    // The parent, the header and the footer make three children, while the list of open designs
    // below holds the parent alone.
    EXPECT_EQ(Frame()->MdiArea()->subWindowList().size(), 3);
    // The document manager offers only the design template.
    EXPECT_EQ(kvDocManager::Instance().DocTemplates(),
              (std::vector<CMultiDocTemplate*>{m_app->DesignTemplate()}));
    EXPECT_EQ(m_app->OpenDesignWindows(), (std::vector<DesignWindow*>{parent}));
}

// Closing the main frame asks every modified design, in the order they were opened, even after a
// Cancel; a Cancel keeps the program.
TEST_F(InteractiveAppTest, ClosingTheMainFrameAsksEveryModifiedDesign) {
    ASSERT_EQ(Start(), 1);
    ASSERT_EQ(testsupport::DesignBuilder().Blank().Write("First"), 0);
    ASSERT_EQ(testsupport::DesignBuilder().Blank().Write("Second"), 0);
    // Four designs are open and three are modified; the clean one sits between them to show that
    // it is passed over without a question.
    DesignWindow* first = m_app->OpenDesignWindow(kOpenTask, "First", false);
    DesignWindow* clean = m_app->OpenDesignWindow(kOpenTask, "Clean", true);
    DesignWindow* second = m_app->OpenDesignWindow(kOpenTask, "Second", false);
    DesignWindow* unnamed = m_app->OpenDesignWindow(kOpenTask, "Untitled", true);
    ASSERT_TRUE(first && clean && second && unnamed);
    first->SetModified();
    second->SetModified();
    unnamed->SetModified();
    const std::vector<std::string> questions = {"Do you want to save changes to First?",
                                                "Do you want to save changes to Second?",
                                                "Do you want to save changes to Untitled?"};

    // The Cancel comes first, yet the other two questions must still follow. One Cancel outweighs
    // both No answers, so close() returns false.
    m_boxes.answer(IDCANCEL).answer(IDNO).answer(IDNO);
    EXPECT_FALSE(Frame()->close());
    ASSERT_EQ(m_boxes.asked().size(), 3U);
    for (std::size_t i = 0; i < questions.size(); ++i) {
        EXPECT_EQ(m_boxes.asked()[i].text, questions[i]);
        EXPECT_EQ(m_boxes.asked()[i].style, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    }
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(m_app->OpenDesignWindows().size(), 4U);

    // The No answers of the first round neither closed their designs nor cleared the modified
    // flags, so all three are asked again. The recorder keeps the earlier boxes: 3 + 3 = 6.
    m_boxes.answer(IDNO).answer(IDNO).answer(IDNO);
    EXPECT_TRUE(Frame()->close());
    EXPECT_EQ(m_boxes.asked().size(), 6U);
    EXPECT_EQ(m_boxes.unansweredCount(), 0U);
    EXPECT_FALSE(Frame()->isVisible());
}

TEST_F(InteractiveAppTest, TheClipboardsInstructionsGoWithTheFrame) {
    ASSERT_EQ(Start(), 1);
    // Declared here so that it outlives the application, whose end destroys the frame and the
    // clipboard's two instructions. A count of exactly 2 rules out both a leak and a double
    // deletion.
    int deleted = 0;
    Frame()->Clipboard().push_back(std::make_unique<CountedInstr>(deleted));
    Frame()->Clipboard().push_back(std::make_unique<CountedInstr>(deleted));
    m_app.reset();
    EXPECT_EQ(deleted, 2);
}

// The folder-settings hook: task 1160 and its entry after a separator under File > Company Settings
// exist while record security is active for the folder (a prefixed key and the switch on), as the
// manager tells; a hook that set the manager up ends it again.
TEST_F(InteractiveAppTest, TheFolderSettingsHookFollowsRecordSecurity) {
    // `settings` is the state expected after the hook: true when prefixes and record security are
    // both on and the GL master file opens, whether or not the manager was set up before.
    struct Case {
        const char* what;
        bool prefixes;
        bool recordSecurity;
        bool managerSetUp;
        bool glmFails;
        bool settings;
    };
    const Case cases[] = {
        {"prefixes, record security on", true, true, false, false, true},
        {"prefixes, record security off", true, false, false, false, false},
        {"no prefixes, record security on", false, true, false, false, false},
        {"the manager set up before, active", true, true, true, false, true},
        {"the manager set up before, inactive", true, false, true, false, false},
        {"the GL master file does not open", true, true, false, true, false},
    };
    const std::vector<std::string> framework = {"&General...", "&File Locations...",
                                                "&Custom Descriptions...", "C&ustom Fields..."};
    std::vector<std::string> withSettings = framework;
    // The separator belongs to the entry, so both must appear and disappear together.
    withSettings.insert(withSettings.end(), {"-", "ZV &Settings..."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempCompany company;
        testsupport::LedgerBuilder(company.folder())
            .Key({c.prefixes ? 2 : 0, 0, 0}, 4)
            .Company(1)
            .RecordSecurity(c.recordSecurity)
            .Build();
        m_ledgerBuilt = true;
        // The command line is put together by hand so that the application opens this case's own
        // company folder.
        kvCommandLine line;
        line.program = "zv";
        line.company = company.folder();
        m_app = std::make_unique<CZVApp>();
        m_app->SetCommandLine(line);
        ASSERT_EQ(m_app->InitInstance(), 1);
        // The path uses plain names without ampersands, unlike the exact texts that entryTexts()
        // returns.
        QMenu* menu = Frame()->MenuModifier().FindMenu("File\\Company Settings");
        ASSERT_NE(menu, nullptr);
        // The start ran the hook once.
        EXPECT_EQ(platform::findTask(FileSettingsTask::kId) != nullptr, c.recordSecurity && c.prefixes);
        // Declared outside the block so that the file stays open for as long as the manager set up
        // on it is in use.
        std::unique_ptr<GlmDataFile> glm;
        if (c.managerSetUp) {
            glm = std::make_unique<GlmDataFile>(1100, kvioFile::ReadOnly, kvioFile::Shared);
            ASSERT_TRUE(GetCacheManager()->Initialize(glm.get()));
        }
        // The start saw a good file, so the task exists at this point even in this case. The hook
        // then fails to open the file and has to take both the task and its entry away.
        if (c.glmFails) {
            testsupport::writeBytes(company.folder() + "/" + platform::Company::kDatabaseName,
                                    std::string(4096, '\x5a'));
        }
        // The second run must change nothing: no second separator or entry when active, and no
        // error when there is nothing to remove.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            EXPECT_TRUE(m_app->UpdateCompanySettingsMenu());
            EXPECT_EQ(platform::findTask(FileSettingsTask::kId) != nullptr, c.settings);
            EXPECT_EQ(entryTexts(menu), c.settings ? withSettings : framework);
            // A manager found running stays running; one that the hook set up for its own look is
            // ended again.
            EXPECT_EQ(GetCacheManager()->GetInitialized(), c.managerSetUp);
        }
        if (c.managerSetUp) {
            // The reset hook ends the manager first and looks again.
            m_app->ResetCompanyCommands();
            EXPECT_FALSE(GetCacheManager()->GetInitialized());
            // The answer stays the same after the reset, because the hook now has to find it from
            // the file instead of from the running manager.
            EXPECT_EQ(platform::findTask(FileSettingsTask::kId) != nullptr, c.settings);
        }
        m_app.reset();
        // Ends the manager before `glm` and the company folder go out of scope and before the next
        // case opens another ledger.
        RLSCacheManager::Terminate();
    }
}

// Without the framework's common commands (as in the batch runs) the hook leaves everything alone.
TEST_F(InteractiveAppTest, TheFolderSettingsHookNeedsTheCommonCommands) {
    BuildLedger({2, 0, 0}, true);
    // The application is constructed but InitInstance() is not called, so the common commands do
    // not exist. The key has a prefix, so the missing task is not due to an unprefixed ledger.
    CZVApp app;
    EXPECT_TRUE(app.UpdateCompanySettingsMenu());
    EXPECT_EQ(platform::findTask(FileSettingsTask::kId), nullptr);
    EXPECT_FALSE(GetCacheManager()->GetInitialized());
}

// The installed program without its GL module: the start ends with status 1 and says why on standard
// error; no box waits for an answer (the run would not end).
TEST(InteractiveStartProcess, AMissingGLModuleEndsTheStartWithStatusOne) {
    testsupport::TempDir prefix;
    QProcess install;
    // Installs into a temporary folder, so the module can be deleted there without touching the
    // build folder.
    install.start(QStringLiteral(ZV_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(ZV_BUILD_DIR), QStringLiteral("--prefix"),
                   QString::fromStdString(prefix.path())});
    ASSERT_TRUE(install.waitForFinished(300000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const std::filesystem::path module = prefix.file("lib/libledgcore.so");
    // Removing a file that is not there raises no error, so its presence is checked first;
    // otherwise the run below could start with its module still in place.
    ASSERT_TRUE(std::filesystem::exists(module));
    std::filesystem::remove(module);

    testsupport::TempCompany company;
    testsupport::LedgerBuilder(company.folder()).Key({0, 0, 0}, 4).Company(1).Build();
    QProcess run;
    // Begins with the caller's environment and replaces one variable; the offscreen platform lets
    // Qt start without a display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(environment);
    run.start(QString::fromStdString(prefix.file("bin/zv")),
              {QStringLiteral("--company"), QString::fromStdString(company.folder())});
    // A program waiting at a message box would not end, and that shows here as a timeout after two
    // minutes.
    ASSERT_TRUE(run.waitForFinished(120000));
    // A crash can also leave a non-zero code, so the kind of exit is checked apart from the code.
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 1);
    const std::string error = run.readAllStandardError().toStdString();
    // Searches for the message instead of comparing the whole output, since Qt may write lines of
    // its own to standard error.
    EXPECT_NE(error.find("zv: The GL module could not be loaded from " + prefix.file("lib")),
              std::string::npos)
        << error;
}

TEST(FileSettingsTask, IsANamedCommand) {
    FileSettingsTask task;
    EXPECT_EQ(task.Name(), "ZV Settings");
    EXPECT_EQ(task.Flags(), 4);
    EXPECT_EQ(task.Image(), 187);
    EXPECT_EQ(task.Description(), "Determines Corvalo settings for this folder");
}

TEST(AddGLInquiryApplication, NamesTheGLModule) {
    kvInqRptApplications applications;
    // The list starts empty, so the comparison also proves that nothing but the GL entry is added.
    add_gl_inquiry_application(applications);
    EXPECT_EQ(applications, (kvInqRptApplications{{"GL", "General Ledger"}}));
}

} // namespace
