#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/kv_main_app.h"

class DesignWindow;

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

    // Opens the design `name` (or a new design of that title) in a new window, which opens its own
    // GL master file under `taskId`; none when that file does not open ("Could not open GL master
    // file."). The window stays open until CloseDesignWindow. The child frame and view of the window
    // come with the main frame; until then the window stands alone.
    DesignWindow* OpenDesignWindow(unsigned short taskId, const std::string& name, bool isNew);
    // Closes a window OpenDesignWindow opened; nothing for any other.
    void CloseDesignWindow(DesignWindow* window);
    // The design windows open now, the oldest first.
    const std::vector<std::unique_ptr<DesignWindow>>& DesignWindows() const { return m_designWindows; }

    // Creates the program's commands (each registers itself; the application owns them): Create
    // (1011), Print Statement (1103) and Set Up Prefix Groups (7010).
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
    bool m_createDesigns = false;
    bool m_createPrefixGroups = false;
    std::vector<std::unique_ptr<DesignWindow>> m_designWindows;
};

// The GL module loader: true when the module is loaded; a failed load releases what it left.
bool load_gl_module();
void release_gl_module();
