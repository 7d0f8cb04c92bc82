#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/app_context.h"
#include "platform/core/kv_command.h"
#include "platform/core/kv_task.h"

// The framework's own command-line switches, taken out before the program sees its words:
//   --company <folder>      the company folder to work on
//   --background <id>       run the command of that id unattended, from its stored options
//   --output <folder>       where an unattended run puts what it prints
//   --format pdf|text       what an unattended run prints to
//   --help, --version       tell the usage or the version and end
// Everything else, in order, are the program's words; a word beginning with "--" that is none of
// these is a usage error. "--" ends the switches: what follows are words.
struct kvCommandLine {
    std::string program;
    std::string company;
    std::optional<unsigned short> background;
    std::string output;
    std::string format;
    bool help = false;
    bool version = false;
    std::vector<std::string> words;
};

// Parses `args` (entry 0 the program). False with the reason in `error` on a usage error: a switch
// without its value, an unknown switch, a command id that is not a number from 1 to 65535, a format
// other than "pdf" or "text".
bool parse_command_line(const std::vector<std::string>& args, kvCommandLine& out, std::string& error);

// The framework's main application: the command line, the company it opens, the commands it owns
// and the run of one task to an exit status.
class kvMainApp : public kvApplication {
public:
    kvMainApp(std::string name, std::string appCode, std::string version, std::string minDataVersion);
    ~kvMainApp() override;

    // Takes the parsed command line: ArgValue() becomes the program followed by its words, and a
    // --background switch makes the run a background one.
    void SetCommandLine(const kvCommandLine& line);
    const kvCommandLine& CommandLine() const { return m_commandLine; }

    // The framework's start: opens and makes current the company of --company, when one is given.
    // 0 when it cannot be opened (told on standard error; the exit status becomes 1).
    virtual int InitInstance();

    // The framework's common commands: Open Company (1110), New Company (1100) and the edit
    // actions Cut (2010), Copy (2020) and Paste (2030). `withCompanySettings` is the framework's and
    // not looked at.
    void NewCommonCommands(bool withCompanySettings);
    kvAction* FindAction(unsigned short id) const;

    // Runs the pending macro of an unattended run. The unattended runner is not part of this
    // framework yet: the run is logged as not done and the exit status becomes 1.
    virtual void ProcessMacro();

    // Starts the task of `id` once and maps the status it ended with to an exit status: 0 to 0, any
    // other status (2 cancelled, 3 failed) to 1. A missing task, or a run that did not end exactly
    // once, is a failure. The exit status is also kept (ExitCode()).
    int RunTask(unsigned short id);

    int ExitCode() const { return m_exitCode; }
    void SetExitCode(int code) { m_exitCode = code; }

    // Makes a command the application owns until it ends (or DeleteCommand).
    template <typename T, typename... Args> T* NewCommand(Args&&... args) {
        auto command = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = command.get();
        m_commands.push_back(std::move(command));
        return raw;
    }
    // Deletes a command the application owns (which unregisters it); others are left alone.
    void DeleteCommand(kvCommand* command);

private:
    kvCommandLine m_commandLine;
    std::vector<std::unique_ptr<kvCommand>> m_commands;
    int m_exitCode = 0;
};

// The framework's Open Company (1110) and New Company (1100) tasks: the folder comes from
// ChooseFolder, which the desktop program's chooser provides; an empty choice cancels.
class kvOpenFolderTask : public kvTask {
public:
    kvOpenFolderTask();
    void Start() override;

protected:
    virtual std::string ChooseFolder() { return {}; }
};

class kvNewFolderTask : public kvTask {
public:
    kvNewFolderTask();
    void Start() override;

protected:
    virtual std::string ChooseFolder() { return {}; }
};

// The framework's edit actions: each hands its id to the edit handler of the user interface (the
// control that has the focus cuts, copies or pastes); nothing happens while none is installed.
class kvEditAction : public kvAction {
public:
    kvEditAction(std::string name, unsigned short id);
    void Invoke() override;
};

namespace platform {

using EditHandler = std::function<void(unsigned short commandId)>;
// Installs the edit handler (an empty one removes it); returns the one it replaces.
EditHandler setEditHandler(EditHandler handler);

} // namespace platform
