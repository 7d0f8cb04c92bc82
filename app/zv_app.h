#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/io_stmt_des.h"
#include "platform/core/inq_rpt.h"
#include "platform/core/kv_main_app.h"

class CMainFrame;
class CMultiDocTemplate;
class DesignWindow;
class HeaderFooterWindow;

// The program's application object.
class CZVApp : public kvMainApp {
public:
    CZVApp();
    ~CZVApp() override;

    // The start: the framework's, then one of the batch words ("CreateDesigns", "CreatePrefixGroups",
    // the first word only, in any case), an unattended run, or the interactive program. 0 when the
    // process is to end (ExitCode() tells how), non-zero when the main window is to be shown.
    int InitInstance() override;

    // Loads the GL module; true when it is loaded.
    bool LoadGLModule();

    // Opens the design `name` (or a new design of that title) in a new maximised child window of the
    // design template, which opens its own GL master file under `taskId`; none when that file does
    // not open ("Could not open GL master file."). The ruler shows when it shows in the current
    // design frame.
    DesignWindow* OpenDesignWindow(unsigned short taskId, const std::string& name, bool isNew);
    // Closes a window OpenDesignWindow opened (its frame goes with it); nothing for any other.
    void CloseDesignWindow(DesignWindow* window);
    // Opens the header window (`header`) or the footer window of `parent` in a child of its own,
    // showing `list` under `title` with the parent's GL master file `glm`; null when it could not be
    // made ("Header window could not be opened.").
    HeaderFooterWindow* OpenHeaderFooterWindow(const std::string& title, bool header, DesignWindow* parent,
                                               IOStmtDes::InstrList* list, GlmDataFile* glm);
    // The design windows open now, in the order they were opened.
    std::vector<DesignWindow*> OpenDesignWindows() const;

    // The templates of design windows (in the document manager once the interactive start added
    // it) and of header and footer windows (never in it); made on first use.
    CMultiDocTemplate* DesignTemplate();
    CMultiDocTemplate* HeaderFooterTemplate();

    // Rebuilds the folder-settings command (1160) and its entry under File > Company Settings: there
    // while record security is active for the open folder. Always true.
    bool UpdateCompanySettingsMenu();
    void RefreshCompanyCommands() override;
    void ResetCompanyCommands() override;
    void ResetCompanyCommandsFor(const std::string& folder) override;

    // Creates the program's commands (each registers itself; the application owns them): the
    // program's Open Company, New Company, Cut, Copy and Paste in place of the framework's, one of
    // every other command of the menus but the folder settings (1160), the framework's inquiry and
    // report commands of the GL module; the framework's Background Tasks (7100) goes.
    void RegisterCommands();

    // The unattended run of the --background command: its output goes to the folder of --output
    // (default: "output" in the company folder) as PDF, or text with --format text; the path of the
    // file written goes to standard output. The exit status is 0 only when the command ended with
    // status 0 and printed at least one page; otherwise the log says why.
    void ProcessMacro() override;

    bool CreateDesignsFlag() const { return m_createDesigns; }
    bool CreatePrefixGroupsFlag() const { return m_createPrefixGroups; }

    // Whether a word is one of the batch words.
    static bool IsBatchWord(const std::string& word);
    // The program's usage, as --help prints it.
    static std::string Usage(const std::string& program);

private:
    // The interactive start once the commands are registered: the splash, the templates, the main
    // frame, the company and the GL module; 0 (exit status 1, the reason on standard error and in
    // the log) when one of them fails.
    int StartInteractive();
    int EndStart(const std::string& why);
    // Whether the ruler shows in the current child frame when it is a design frame.
    bool ActiveRulerFlag() const;

    bool m_createDesigns = false;
    bool m_createPrefixGroups = false;
    std::unique_ptr<CMultiDocTemplate> m_designTemplate;
    std::unique_ptr<CMultiDocTemplate> m_headerFooterTemplate;
    std::unique_ptr<CMainFrame> m_mainFrame; // destroyed before the templates
};

// Names the modules whose inquiry and report commands the framework makes for the program: GL.
void add_gl_inquiry_application(kvInqRptApplications& applications);

// The GL module loader: true when the module is loaded; a failed load releases what it left.
bool load_gl_module();
void release_gl_module();
