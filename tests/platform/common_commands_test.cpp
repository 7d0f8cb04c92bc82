/*
 * Runs the framework's common commands through a real main frame, with scripts answering the
 * choosers, message boxes and dialogs. The fixture registers the commands, installs their handler
 * and builds a menu with one entry per id. Tests then pick entries with ChooseCommand and look at
 * the effect on the company, the child windows, the clipboard or the print settings. Scripted
 * answers have to be in place before the command is chosen, because the command asks for them
 * while it runs. The handler, the current company and the print settings are shared by the whole
 * process, so tests set or restore them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include "platform/core/chooser.h"
#include "platform/core/company.h"
#include "platform/core/inq_rpt.h"
#include "platform/core/kv_main_app.h"
#include "platform/print/report_hub.h"
#include "platform/ui/common_commands_ui.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/kv_mdi_child_frame.h"
#include "platform/ui/kv_splash_screen.h"
#include "platform/ui/print_setup_dlg.h"
#include "tests/support/modal_run.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_chooser.h"
#include "tests/support/scripted_message_box.h"
#include "tests/support/temp_company.h"

namespace {

using platform::print::HubOutput;

// The application with its company hooks counted.
class HookedApp : public kvMainApp {
public:
    // The About box and the splash screen are expected to show this name and version, so their
    // texts in the tests change with these arguments.
    HookedApp() : kvMainApp("zv", "ZV", "13.1.24", "") {}
    int refreshed = 0;
    int reset = 0;
    void RefreshCompanyCommands() override { ++refreshed; }
    void ResetCompanyCommands() override { ++reset; }
};

// A main frame whose close handler is counted.
class ClosingFrame : public kvAppFrame {
public:
    int closeAsked = 0;

protected:
    // The call is passed on after counting, so the frame still closes and the Exit test can check
    // that it is hidden.
    void OnClose() override {
        ++closeAsked;
        kvAppFrame::OnClose();
    }
};

// Every framework id of the main menu, each under a menu entry of its own.
kvFrameTables frameworkMenu() {
    const std::vector<unsigned short> ids{1210, 1230, 1240, 1100, 1110, 1130, 1140, 1150, 1155, 1999, 2040,
                                          2050, 2010, 2020, 2030, 7110, 7120, 7130, 7200, 7400, 7500, 8010,
                                          8020, 8030, 9010, 9020, 9100, 9120, 9110, 9210, 9220, 9230, 9999};
    std::vector<kvMenuItem> items;
    items.reserve(ids.size());
    for (unsigned short id : ids) {
        // The id in the text keeps the entries distinct.
        items.push_back(kvMenuItem::Command(id, "Entry " + std::to_string(id)));
    }
    kvFrameTables tables;
    tables.title = "zv";
    tables.menus = {kvMenuItem::Popup("&All", std::move(items))};
    return tables;
}

// The interactive start's state: a company, preferences of its own, the common commands, their
// handler and a main frame built from the framework's menu entries.
class CommonCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made, and the frame below is
        // one.
        testsupport::ensureApplication();
        m_app.NewCommonCommands(false);
        // The handler in place before is kept, so that TearDown can put it back.
        m_previousHandler = platform::setCommonCommandHandler(&m_handler);
        m_frame = std::make_unique<ClosingFrame>();
        m_frame->resize(800, 600);
        ASSERT_TRUE(m_frame->LoadFrame(frameworkMenu()));
        m_app.SetMainWindow(m_frame.get());
        m_frame->show();
    }
    void TearDown() override {
        // The application lets go of the frame before the frame is destroyed, so it does not keep
        // a pointer to a deleted window.
        m_app.SetMainWindow(nullptr);
        m_frame.reset();
        // m_handler ends with the fixture, so the shared pointer must stop referring to it here.
        platform::setCommonCommandHandler(m_previousHandler);
        // Print Setup changes settings that outlive the fixture; default ones keep a chosen PDF
        // folder out of the next test.
        platform::print::set_hub_settings({});
    }

    // Without a view the child gets an empty QWidget, which is enough for tests that look only at
    // how the windows are arranged.
    kvMDIChildFrame* addChild(QWidget* view = nullptr) {
        auto* child = new kvMDIChildFrame;
        m_frame->AddChild(child);
        child->SetView(view != nullptr ? view : new QWidget);
        child->resize(200, 150);
        child->show();
        return child;
    }

    // Members are destroyed in reverse order, so the company outlasts the application, the handler
    // and the frame that work with it.
    testsupport::TempCompany m_company;
    HookedApp m_app;
    kvCommonCommandsUi m_handler;
    platform::CommonCommandHandler* m_previousHandler = nullptr;
    std::unique_ptr<ClosingFrame> m_frame;
};

// The interactive start's company: the one of --company, else the one chosen; a cancelled chooser
// or a folder that is no company ends the start. The hook runs once a company is current.
TEST_F(CommonCommandsTest, InitForegroundMakesACompanyCurrentOrEndsTheStart) {
    testsupport::TempDir elsewhere;
    struct Case {
        const char* name;
        bool commandLineCompany;
        enum { None, Company, NotACompany, Cancel } chooser;
        bool started;
    };
    const Case cases[] = {
        {"--company", true, Case::None, true},
        {"chosen company", false, Case::Company, true},
        {"chooser cancelled", false, Case::Cancel, false},
        {"folder without a company", false, Case::NotACompany, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The company left by the case before is dropped, so a company found afterwards must come
        // from this start.
        platform::setCurrentCompany(nullptr);
        kvCommandLine line;
        line.program = "zv";
        if (c.commandLineCompany) {
            line.company = m_company.folder();
        }
        m_app.SetCommandLine(line);
        m_app.refreshed = 0;
        // New scripts for each case make the counts of questions asked begin at zero.
        testsupport::ScriptedChooser chooser;
        testsupport::ScriptedMessageBox boxes;
        if (c.chooser == Case::Company) {
            chooser.choose(m_company.folder());
        } else if (c.chooser == Case::NotACompany) {
            chooser.choose(elsewhere.path());
            // A folder that holds no company is reported in a message box, which needs an answer
            // as well.
            boxes.answer(IDOK);
        } else if (c.chooser == Case::Cancel) {
            chooser.cancel();
        }

        EXPECT_EQ(m_app.InitForeground(), c.started);
        // A company on the command line skips the chooser. Otherwise it is asked once, and a wrong
        // folder ends the start without a second question.
        EXPECT_EQ(chooser.asked().size(), c.chooser == Case::None ? 0U : 1U);
        EXPECT_EQ(chooser.unansweredCount(), 0U);
        EXPECT_EQ(m_app.refreshed, c.started ? 1 : 0);
        if (c.started) {
            ASSERT_TRUE(platform::currentCompany());
            EXPECT_EQ(platform::currentCompany()->folder(), m_company.folder());
        } else {
            // A start that fails leaves no company current, not even the folder that was refused.
            EXPECT_FALSE(platform::currentCompany());
        }
        EXPECT_EQ(boxes.asked().size(), c.chooser == Case::NotACompany ? 1U : 0U);
    }
}

TEST_F(CommonCommandsTest, OpenCompanySwitchesTheCompanyAndResetsItsCommands) {
    testsupport::TempCompany other; // current now; the fixture's company is the one to open
    testsupport::ScriptedChooser chooser;
    chooser.cancel();
    // The cancelled chooser must leave the company as it is and must not call the reset hook,
    // which the count of 0 shows.
    m_frame->ChooseCommand(kvIdOpenCompany);
    EXPECT_EQ(platform::currentCompany()->folder(), other.folder());
    EXPECT_EQ(m_app.reset, 0);

    chooser.choose(m_company.folder());
    m_frame->ChooseCommand(kvIdOpenCompany);
    EXPECT_EQ(platform::currentCompany()->folder(), m_company.folder());
    // One reset in total: the successful switch called the hook and the cancelled one did not.
    EXPECT_EQ(m_app.reset, 1);
    EXPECT_EQ(m_app.FindTask(kvIdOpenCompany)->GetStatus(), kvTaskStatusNone);
}

TEST_F(CommonCommandsTest, CascadeStepsTheChildrenAndTileSetsThemSideBySide) {
    EXPECT_FALSE(m_frame->CommandState(kvIdCascade).enabled); // nothing to arrange
    std::vector<kvMDIChildFrame*> children{addChild(), addChild(), addChild()};
    for (kvMDIChildFrame* child : children) {
        // The children start on the same spot, so the steps measured below can only come from the
        // cascade.
        child->move(10, 10);
    }
    m_frame->ChooseCommand(kvIdCascade);
    // Cascaded in the order of the MDI area's list: each steps down and right of the one before.
    const QList<QMdiSubWindow*> order = m_frame->MdiArea()->subWindowList();
    ASSERT_EQ(order.size(), 3);
    for (int i = 1; i < order.size(); ++i) {
        EXPECT_GT(order[i]->x(), order[i - 1]->x());
        EXPECT_GT(order[i]->y(), order[i - 1]->y());
    }

    m_frame->ChooseCommand(kvIdTile);
    // Child windows of an MDI area are placed relative to its viewport, so its rectangle is the
    // one to compare with.
    const QRect area = m_frame->MdiArea()->viewport()->rect();
    for (int i = 0; i < order.size(); ++i) {
        EXPECT_TRUE(area.contains(order[i]->geometry())) << i;
        // Starting at i + 1 compares each pair once. QRect::intersects needs a shared pixel, so
        // windows that merely touch count as side by side.
        for (int j = i + 1; j < order.size(); ++j) {
            EXPECT_FALSE(order[i]->geometry().intersects(order[j]->geometry())) << i << " " << j;
        }
    }
}

TEST_F(CommonCommandsTest, CutCopyAndPasteWorkInTheFocusedLineEdit) {
    auto* edit = new QLineEdit(QStringLiteral("hello world"));
    addChild(edit);
    edit->setFocus();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    edit->deselect();
    // The menu actions show the states of the last update, so this call has to follow each change
    // of selection or clipboard before they are read.
    m_frame->UpdateCommandStates();
    EXPECT_FALSE(m_frame->MenuAction(kvIdCut)->isEnabled());
    EXPECT_FALSE(m_frame->MenuAction(kvIdCopy)->isEnabled());
    EXPECT_FALSE(m_frame->MenuAction(kvIdPaste)->isEnabled());

    // Five characters from position 0 select hello.
    edit->setSelection(0, 5);
    m_frame->UpdateCommandStates();
    EXPECT_TRUE(m_frame->MenuAction(kvIdCut)->isEnabled());
    EXPECT_TRUE(m_frame->MenuAction(kvIdCopy)->isEnabled());
    m_frame->ChooseCommand(kvIdCopy);
    EXPECT_EQ(clipboard->text(), QStringLiteral("hello"));
    EXPECT_EQ(edit->text(), QStringLiteral("hello world"));
    m_frame->ChooseCommand(kvIdCut);
    EXPECT_EQ(edit->text(), QStringLiteral(" world"));

    // The cut has put hello on the clipboard again, so Paste is now available although nothing is
    // selected.
    m_frame->UpdateCommandStates();
    EXPECT_TRUE(m_frame->MenuAction(kvIdPaste)->isEnabled());
    // Position 3 lies after the blank, w and o, so pasting hello there gives the blank, wo, hello
    // and rld.
    edit->setCursorPosition(3);
    m_frame->ChooseCommand(kvIdPaste);
    EXPECT_EQ(edit->text(), QStringLiteral(" wohellorld"));

    // A read-only edit copies but neither cuts nor takes a paste.
    edit->setReadOnly(true);
    // With everything selected and hello still on the clipboard, Cut and Paste can only be
    // disabled because the edit is read-only.
    edit->selectAll();
    // CommandState asks for the state directly, so no update of the menu is needed first.
    EXPECT_TRUE(m_frame->CommandState(kvIdCopy).enabled);
    EXPECT_FALSE(m_frame->CommandState(kvIdCut).enabled);
    EXPECT_FALSE(m_frame->CommandState(kvIdPaste).enabled);
    // Choosing the disabled command must have no effect either, so the text is compared again.
    m_frame->ChooseCommand(kvIdPaste);
    EXPECT_EQ(edit->text(), QStringLiteral(" wohellorld"));
}

TEST_F(CommonCommandsTest, PrintSetupChoosesWhereInteractivePrintoutsGo) {
    testsupport::TempDir pdfFolder;
    // Nothing stored: the interactive start gives the hub the print preview.
    platform::print::set_hub_settings({});
    platform::print::applyStoredPrintSetup();
    EXPECT_EQ(platform::print::hub_settings().output, HubOutput::Preview);

    testsupport::ScriptedChooser chooser;
    testsupport::ScriptedMessageBox boxes;
    chooser.choose(pdfFolder.path());
    boxes.answer(IDOK);
    // The function plays the user while the dialog is open. It is set up before the command is
    // chosen, because ChooseCommand does not return until the dialog has ended.
    testsupport::ModalRun run([&](kvDialog& dialog) {
        EXPECT_EQ(dialog.IsDlgButtonChecked(kvPrintSetupDlg::kIdPreview), 1);
        // The folder field can be used only with the PDF output, so it is disabled while the
        // preview is selected.
        EXPECT_FALSE(dialog.GetDlgItem(kvPrintSetupDlg::kIdFolder)->isEnabled());
        dialog.GetDlgItemAs<QRadioButton>(kvPrintSetupDlg::kIdPdf)->click();
        EXPECT_TRUE(dialog.GetDlgItem(kvPrintSetupDlg::kIdFolder)->isEnabled());
        dialog.OnOK(); // no folder yet: refused
        // The refusal shows the message box answered above and keeps the dialog open, so the same
        // run can go on to choose a folder.
        EXPECT_FALSE(dialog.IsEnding());
        // Browse asks the scripted chooser, whose folder then appears in the field.
        dialog.GetDlgItemAs<QPushButton>(kvPrintSetupDlg::kIdBrowse)->click();
        EXPECT_EQ(dialog.GetDlgItemText(kvPrintSetupDlg::kIdFolder), pdfFolder.path());
        dialog.OnOK();
    });
    m_frame->ChooseCommand(kvIdPrintSetup);
    EXPECT_EQ(run.runs(), 1);
    EXPECT_EQ(boxes.lastText(), "Choose the folder the PDF files go to.");
    EXPECT_EQ(platform::print::hub_settings().output, HubOutput::Pdf);
    EXPECT_EQ(platform::print::hub_settings().folder, pdfFolder.path());

    // A new start reads the preference again.
    platform::print::set_hub_settings({});
    // The hub was emptied just before, so the PDF output and folder found below can only come from
    // the stored preference.
    platform::print::applyStoredPrintSetup();
    EXPECT_EQ(platform::print::hub_settings().output, HubOutput::Pdf);
    EXPECT_EQ(platform::print::hub_settings().folder, pdfFolder.path());

    // Cancel changes neither the hub nor the preference.
    testsupport::ModalRun cancelled([&](kvDialog& dialog) {
        // The second dialog opens with the stored choice, not with the preview.
        EXPECT_EQ(dialog.IsDlgButtonChecked(kvPrintSetupDlg::kIdPdf), 1);
        EXPECT_EQ(dialog.GetDlgItemText(kvPrintSetupDlg::kIdFolder), pdfFolder.path());
        dialog.GetDlgItemAs<QRadioButton>(kvPrintSetupDlg::kIdPrinter)->click();
        dialog.OnCancel();
    });
    m_frame->ChooseCommand(kvIdPrintSetup);
    EXPECT_EQ(platform::print::hub_settings().output, HubOutput::Pdf);
    // The stored setup is read apart from the hub, since a cancelled dialog could leave one of
    // them alone and still change the other.
    EXPECT_EQ(platform::print::storedPrintSetup().output, HubOutput::Pdf);
}

// The framework commands whose work is not done here show disabled, and choosing them does nothing
// (a box or a chooser would fail the test; New Company would end its run).
TEST_F(CommonCommandsTest, TheOtherFrameworkCommandsShowDisabled) {
    testsupport::ScriptedChooser chooser;
    testsupport::ScriptedMessageBox boxes;
    // These are 24 of the 33 ids in frameworkMenu. An id added there is not checked here until it
    // joins this list too.
    const unsigned short disabled[] = {1100, 1210, 1240, 1130, 1140, 1150, 1155, 2040,
                                       2050, 7110, 7120, 7130, 7200, 7400, 7500, 8030,
                                       9010, 9020, 9100, 9120, 9110, 9210, 9220, 9230};
    m_frame->UpdateCommandStates();
    for (unsigned short id : disabled) {
        SCOPED_TRACE(id);
        ASSERT_NE(m_frame->MenuAction(id), nullptr);
        // The id must belong to a registered task or action, so that the entry is disabled as a
        // known command and not for want of one.
        EXPECT_TRUE(m_app.FindTask(id) != nullptr || m_app.FindAction(id) != nullptr);
        EXPECT_FALSE(m_frame->MenuAction(id)->isEnabled());
        // The entry is chosen although it is disabled, to show that the command itself does not
        // run.
        m_frame->ChooseCommand(id);
    }
    EXPECT_EQ(m_app.FindTask(kvIdNewCompany)->EndCount(), 0); // never started
    EXPECT_EQ(platform::currentCompany()->folder(), m_company.folder());
    EXPECT_TRUE(m_frame->MenuAction(kvIdExit)->isEnabled());
    EXPECT_TRUE(m_frame->MenuAction(kvIdAbout)->isEnabled());
    EXPECT_TRUE(m_frame->MenuAction(kvIdOpenCompany)->isEnabled());
}

TEST_F(CommonCommandsTest, AboutTellsTheNameAndVersionAndExitClosesTheFrame) {
    testsupport::ScriptedMessageBox boxes;
    boxes.answer(IDOK);
    m_frame->ChooseCommand(kvIdAbout);
    ASSERT_EQ(boxes.asked().size(), 1U);
    EXPECT_EQ(boxes.asked()[0].caption, "About zv");
    // Name and version stand on two lines, as on the splash screen.
    EXPECT_EQ(boxes.asked()[0].text, "zv\nVersion 13.1.24");

    m_frame->ChooseCommand(kvIdExit);
    EXPECT_EQ(m_frame->closeAsked, 1);
    EXPECT_FALSE(m_frame->isVisible());
}

// The splash stays on top: it goes when the main frame shows, and before a dialog of the start (the
// Open Company chooser) would open under it.
TEST_F(CommonCommandsTest, TheSplashGoesWhenTheMainFrameOrADialogShows) {
    // SetUp has already shown the frame; it is hidden so that showing it again can take the splash
    // away.
    m_frame->hide();
    kvSplashScreen* splash = kvSplashScreen::Show();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->Text(), "zv\nVersion 13.1.24");
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(kvSplashScreen::Show(), splash); // one at a time
    m_frame->show();
    // Pending events are handled before the check, so that work queued by showing the frame is
    // done.
    QCoreApplication::processEvents();
    EXPECT_EQ(kvSplashScreen::Current(), nullptr);

    m_frame->hide();
    kvSplashScreen::Show();
    // An ordinary QDialog is enough to send the splash away; it need not be one of the framework's
    // own.
    QDialog chooser;
    chooser.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(kvSplashScreen::Current(), nullptr);
}

// The GL module offers no inquiries or reports: the application's callback runs, no command is made.
TEST_F(CommonCommandsTest, TheInquiryCommandsRunTheCallbackAndMakeNoCommand) {
    // The callback captures nothing, so it can reach the counter only because that is static. A
    // static keeps its value when the test is repeated in one process, hence the reset on the next
    // line.
    static int calls = 0;
    calls = 0;
    // The ids are taken before the call and compared afterwards, which would reveal any command it
    // registered.
    const std::vector<unsigned short> before = platform::registeredCommandIds();
    const kvInqRptApplications named = NewInqRptCommands(
        1, "GL", false,
        [](kvInqRptApplications& list) {
            ++calls;
            list.emplace_back("GL", "General Ledger");
        },
        0, 5000);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(named, (kvInqRptApplications{{"GL", "General Ledger"}}));
    EXPECT_EQ(platform::registeredCommandIds(), before);
}

// A chooser nobody can answer is cancelled; an answer without a folder is no choice.
TEST(Chooser, AChooserWithoutAnAnswerIsCancelled) {
    platform::ChooserRequest request;
    request.title = "Open Company";
    // With no one to answer, the request comes back as not chosen instead of waiting.
    EXPECT_FALSE(platform::runChooser(request).chosen());
    const platform::ChooserAnswerer previous = platform::setChooserHook([](const platform::ChooserRequest&) {
        return platform::ChooserAnswer{platform::kChooserChosen, "", "x"};
    });
    // The hook answers with the code for a choice but names no folder, and chosen() must still be
    // false: the code alone is not enough.
    const platform::ChooserAnswer answer = platform::runChooser(request);
    // The hook is shared by the process, so the previous one is put back before the results are
    // checked.
    platform::setChooserHook(previous);
    EXPECT_FALSE(answer.chosen());
    EXPECT_EQ(answer.path(), "");
}

} // namespace
