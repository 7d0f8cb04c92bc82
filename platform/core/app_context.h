#pragma once

#include <string>
#include <vector>

class kvAppFrame;
class kvTask;

// How the application runs its commands: 0 interactively; 1 while a macro is being recorded; 2 while
// a stored macro is being changed (its stored choices are shown preselected); 3 while a macro runs
// unattended from its stored options.
enum MacroStatusType : int { kvMacroNone = 0, kvMacroRecord = 1, kvMacroChange = 2, kvMacroRun = 3 };

// The application object: its name, how it runs, and its command line. There is one per process;
// KVGetApp() finds it. The program's own application class derives from it.
class kvApplication {
public:
    // Becomes the process's application object until it is destroyed.
    kvApplication(std::string name, std::string appCode = {}, std::string version = {},
                  std::string minDataVersion = {});
    virtual ~kvApplication();
    kvApplication(const kvApplication&) = delete;
    kvApplication& operator=(const kvApplication&) = delete;

    virtual const std::string& Name() const { return m_name; }
    // True for an unattended (background) run.
    virtual bool InBackground() const { return m_background; }
    virtual MacroStatusType MacroStatus() const { return m_macroStatus; }
    // The main frame; null in unattended runs and before the frame exists.
    virtual kvAppFrame* MainWindow() const { return m_mainWindow; }
    // The number of command-line words, the program's name included.
    virtual short ArgCount() const { return static_cast<short>(m_args.size()); }
    // The command-line words; entry 0 is the program, entry 1 the first word.
    virtual const std::vector<std::string>& ArgValue() const { return m_args; }

    // The running task registered under `id` (the newest when several are); null when none is.
    virtual kvTask* FindTask(unsigned short id) const;

    const std::string& AppCode() const { return m_appCode; }
    const std::string& Version() const { return m_version; }
    const std::string& MinDataVersion() const { return m_minDataVersion; }

    // A run started by one of the program's batch words: like the background, it shows no boxes.
    bool IsBatchRun() const { return m_batch; }
    // Whether nobody is there to answer: background, batch or an unattended macro run.
    bool IsUnattended() const { return InBackground() || IsBatchRun() || MacroStatus() == kvMacroRun; }

    void SetArgs(int argc, const char* const* argv);
    void SetArgs(std::vector<std::string> args) { m_args = std::move(args); }
    void SetBackground(bool background) { m_background = background; }
    void SetBatchRun(bool batch) { m_batch = batch; }
    void SetMacroStatus(MacroStatusType status) { m_macroStatus = status; }
    void SetMainWindow(kvAppFrame* frame) { m_mainWindow = frame; }

private:
    std::string m_name;
    std::string m_appCode;
    std::string m_version;
    std::string m_minDataVersion;
    bool m_background = false;
    bool m_batch = false;
    MacroStatusType m_macroStatus = kvMacroNone;
    kvAppFrame* m_mainWindow = nullptr;
    std::vector<std::string> m_args;
};

// The application object: the one that is alive, or, in a process that made none (a library test,
// a tool), a default interactive one named "zv". Never null.
kvApplication* KVGetApp();

namespace platform {

// The id of the command that is running, under which unattended messages are logged; 0 when none.
void setRunningCommand(unsigned short commandId);
unsigned short runningCommand();

} // namespace platform
