// The interactive half of the application object: the start with its main frame, the design and
// header/footer windows, and the folder-settings hooks.
#include <iostream>

#include <QCoreApplication>
#include <QEvent>

#include "app/file_settings_task.h"
#include "app/main_frame.h"
#include "app/zv_app.h"
#include "editor/design_frame.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "gl/glm_data_file.h"
#include "gl/rls_cache_manager.h"
#include "platform/core/command_log.h"
#include "platform/core/message_box.h"
#include "platform/core/plugin_registry.h"
#include "platform/core/text.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/kv_menu_modifier.h"
#include "platform/ui/kv_splash_screen.h"

namespace {

constexpr unsigned short kDesignResource = 2;
constexpr unsigned short kFolderTask = 1100;
constexpr const char* kCompanySettingsPath = "File\\Company Settings";

// Both kinds of window share the resource, the frame class and the view class, and differ only in
// the document. That is why code looking for a DesignFrame, such as ActiveRulerFlag, also finds
// header and footer windows.
template <class Document> std::unique_ptr<CMultiDocTemplate> makeDesignTemplate() {
    return std::make_unique<CMultiDocTemplate>(
        kDesignResource, [] { return std::make_unique<Document>(); },
        [] { return std::make_unique<DesignFrame>(); }, [] { return std::make_unique<DesignView>(); });
}

// Frees what a failed window opening made: a frame takes its document with its view.
void discard(CMultiDocTemplate* docTemplate, CDocument* document, kvMDIChildFrame* frame) {
    // The document is removed by itself only when no frame was made, as when it had the wrong
    // class; otherwise it would be freed twice. With neither made there is nothing to do.
    if (frame != nullptr) {
        frame->DestroyWindow();
    } else if (document != nullptr) {
        docTemplate->RemoveDocument(document);
    }
}

} // namespace

CZVApp::~CZVApp() {
    // A splash still up (its frame shown, the event loop not run since) goes with the start it
    // belongs to.
    kvSplashScreen::Dismiss();
    // The framework's main window pointer is cleared before the frame is destroyed, so it never
    // points to a dead window. Another window set there meanwhile is left alone.
    if (m_mainFrame != nullptr && MainWindow() == m_mainFrame.get()) {
        SetMainWindow(nullptr);
    }
    // Reset here rather than by the member's own destruction, so the frame is gone before the
    // queued calls run while the templates still exist.
    m_mainFrame.reset();
    // The calls the frame and the splash queued for the event loop run now, while what they name
    // still exists, rather than in the middle of a later start (a test's next one).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

CMultiDocTemplate* CZVApp::DesignTemplate() {
    if (m_designTemplate == nullptr) {
        m_designTemplate = makeDesignTemplate<DesignWindow>();
    }
    return m_designTemplate.get();
}

CMultiDocTemplate* CZVApp::HeaderFooterTemplate() {
    if (m_headerFooterTemplate == nullptr) {
        m_headerFooterTemplate = makeDesignTemplate<HeaderFooterWindow>();
    }
    return m_headerFooterTemplate.get();
}

// Each step needs those before it: the frame gets its template before it loads, becomes the main
// window before its menus are updated, and is shown only once the company and the GL module are
// there. Every failure leaves through EndStart.
int CZVApp::StartInteractive() {
    kvSplashScreen::Show();
    CMultiDocTemplate* designs = DesignTemplate();
    // The check keeps a repeated start from adding the same template to the document manager
    // twice.
    if (!kvDocManager::Instance().HasDocTemplate(designs)) {
        AddDocTemplate(designs);
    }
    HeaderFooterTemplate();
    auto frame = std::make_unique<CMainFrame>();
    frame->SetDesignTemplate(designs);
    // The frame is still local here, so a failed load destroys it on return and it never becomes
    // the main window.
    if (!frame->LoadFrame()) {
        return EndStart("The main window could not be created.");
    }
    m_mainFrame = std::move(frame);
    SetMainWindow(m_mainFrame.get());
    AddInqRptDropDowns(1);
    MainWindow()->UpdateMenus();
    if (!InitForeground()) {
        return EndStart("No company was opened.");
    }
    if (!LoadGLModule()) {
        return EndStart("The GL module could not be loaded from " + platform::install_library_folder() + ".");
    }
    m_mainFrame->show();
    return 1;
}

// Fits a failure at any stage, since the frame is undone only if it was already taken over. It
// returns 0 so that callers can return its result directly.
int CZVApp::EndStart(const std::string& why) {
    kvSplashScreen::Dismiss();
    if (m_mainFrame != nullptr && MainWindow() == m_mainFrame.get()) {
        SetMainWindow(nullptr);
    }
    m_mainFrame.reset();
    x_log(0, why);
    std::cerr << "zv: " << why << std::endl;
    SetExitCode(1);
    return 0;
}

// False without a main window, without an active child or when that child is another kind of
// frame.
bool CZVApp::ActiveRulerFlag() const {
    const kvAppFrame* frame = MainWindow();
    const auto* design = frame ? qobject_cast<const DesignFrame*>(frame->ActiveChild()) : nullptr;
    return design != nullptr && design->IsRulerVisible();
}

DesignWindow* CZVApp::OpenDesignWindow(unsigned short taskId, const std::string& name, bool isNew) {
    auto glm =
        std::make_unique<GlmDataFile>(static_cast<short>(taskId), kvioFile::ReadOnly, kvioFile::Shared);
    // Read before the new frame is made; afterwards the active child could be the new frame
    // itself, and the setting of the window the user came from would be lost.
    const bool ruler = ActiveRulerFlag();
    if (glm->getConstructorStatus() != GlmDataFile::kOpened) {
        AfxMessageBox("Could not open GL master file.");
        return nullptr;
    }
    CMultiDocTemplate* designs = DesignTemplate();
    CDocument* document = designs->CreateNewDocument();
    auto* window = dynamic_cast<DesignWindow*>(document);
    // The frame is made only for a document of the expected class, so the one test below covers a
    // missing document, a wrong class and a failed frame.
    kvMDIChildFrame* made = window ? designs->CreateNewFrame(document) : nullptr;
    auto* frame = qobject_cast<DesignFrame*>(made);
    if (window == nullptr || frame == nullptr) {
        AfxMessageBox("Design window could not be created.");
        discard(designs, document, made);
        return nullptr;
    }
    // Ownership of the file passes to the window only here. On every earlier return the unique_ptr
    // still holds it and closes it.
    window->Init(frame, glm.release(), name, isNew);
    frame->InitFrame(window, ruler);
    frame->ShowMaximized();
    designs->InitialUpdateFrame(frame, window, true);
    return window;
}

void CZVApp::CloseDesignWindow(DesignWindow* window) {
    // The pointer is compared with the open windows before it is used, so null or a window already
    // closed does nothing. The list is a copy, and the loop ends right after the close.
    for (DesignWindow* open : OpenDesignWindows()) {
        if (open == window) {
            window->OnCloseDocument();
            return;
        }
    }
}

std::vector<DesignWindow*> CZVApp::OpenDesignWindows() const {
    std::vector<DesignWindow*> windows;
    // The member is tested instead of calling DesignTemplate, so asking for the list does not
    // create the template.
    if (m_designTemplate != nullptr) {
        for (CDocument* document : m_designTemplate->GetDocuments()) {
            if (auto* window = dynamic_cast<DesignWindow*>(document)) {
                windows.push_back(window);
            }
        }
    }
    return windows;
}

HeaderFooterWindow* CZVApp::OpenHeaderFooterWindow(const std::string& title, bool header,
                                                   DesignWindow* parent, IOStmtDes::InstrList* list,
                                                   GlmDataFile* glm) {
    const bool ruler = ActiveRulerFlag();
    CMultiDocTemplate* windows = HeaderFooterTemplate();
    CDocument* document = windows->CreateNewDocument();
    auto* window = dynamic_cast<HeaderFooterWindow*>(document);
    kvMDIChildFrame* made = window ? windows->CreateNewFrame(document) : nullptr;
    auto* frame = qobject_cast<DesignFrame*>(made);
    if (window == nullptr || frame == nullptr) {
        AfxMessageBox(platform::format("%s window could not be opened.", header ? "Header" : "Footer"));
        discard(windows, document, made);
        return nullptr;
    }
    // The flag is passed inverted: a header gives false, a footer true. The file is handed on as a
    // plain pointer and nothing here takes it over or closes it, even on failure.
    window->InitFromParent(frame, title, !header, list, parent, glm);
    frame->InitFrame(window, ruler);
    frame->ShowMaximized();
    windows->InitialUpdateFrame(frame, window, true);
    return window;
}

// Brings the command and its menu entry in line with the open folder's security state, and can be
// called again at any time. A cache manager found initialised is used and left so; otherwise it is
// set up just for the question.
bool CZVApp::UpdateCompanySettingsMenu() {
    kvTask* settings = FindTask(FileSettingsTask::kId);
    const kvTask* folder = FindTask(kFolderTask);
    // The folder task's id is needed to open the GL master file, so without that task the menu and
    // the command stay as they are.
    if (folder == nullptr) {
        return true;
    }
    kvAppFrame* frame = MainWindow();
    if (frame != nullptr) {
        frame->MenuModifier().StartGroup("ZV");
        // The entry is taken out first in every case and added again below if it is due, so
        // repeated calls do not pile up entries.
        frame->MenuModifier().Delete(kCompanySettingsPath, FileSettingsTask::kId);
    }
    if (RLSCacheManager* manager = GetCacheManager()) {
        const bool wasInitialized = manager->GetInitialized();
        // Declared outside the inner block because the manager was given this file and is still
        // asked about security after that block ends.
        std::unique_ptr<GlmDataFile> glm;
        bool opened = true;
        if (!wasInitialized) {
            glm = std::make_unique<GlmDataFile>(static_cast<short>(folder->ID()), kvioFile::ReadOnly,
                                                kvioFile::Shared);
            opened = glm->getConstructorStatus() == GlmDataFile::kOpened;
            if (opened) {
                manager->Initialize(glm.get());
            }
        }
        // A file that did not open counts as no active security, and the manager is then not
        // asked. An existing command is kept while security is active, and only a missing one is
        // created.
        if (opened && manager->RLSPrefixSecurityActive()) {
            if (settings == nullptr) {
                NewCommand<FileSettingsTask>();
            }
            if (frame != nullptr) {
                frame->MenuModifier().Append(kCompanySettingsPath, 4, true);
                frame->MenuModifier().Append(kCompanySettingsPath, 4, FileSettingsTask::kId,
                                             "ZV &Settings...");
            }
        } else if (settings != nullptr) {
            DeleteCommand(settings);
        }
        if (!wasInitialized) {
            // What the hook set up goes again; the file goes after the manager forgot it.
            RLSCacheManager::Terminate();
        }
    }
    if (frame != nullptr) {
        frame->UpdateToolBar();
    }
    return true;
}

void CZVApp::RefreshCompanyCommands() {
    UpdateCompanySettingsMenu();
}

void CZVApp::ResetCompanyCommands() {
    GetCacheManager();
    // The manager is terminated before the update, so the menu is decided from the folder open now
    // and not from what was cached for the former one.
    RLSCacheManager::Terminate();
    UpdateCompanySettingsMenu();
}

// The folder name plays no part: the reset works on the folder that is currently open.
void CZVApp::ResetCompanyCommandsFor(const std::string& /*folder*/) {
    ResetCompanyCommands();
}

void add_gl_inquiry_application(kvInqRptApplications& applications) {
    // The code is the same "GL" that RegisterCommands passes to NewInqRptCommands together with
    // this function.
    applications.emplace_back("GL", "General Ledger");
}
