#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/app_context.h"
#include "platform/core/common_commands.h"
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

    // The interactive start once the main frame exists: with --company that company is current (as
    // InitInstance opened it); without it the Open Company chooser runs and the chosen company
    // becomes current. False ends the start: the chooser cancelled, or a folder that is no company.
    // With a company current and a main frame, RefreshCompanyCommands runs.
    virtual bool InitForeground();

    // The framework's common commands of the main menu (platform/core/common_commands.h), in menu
    // order. `withCompanySettings` is the framework's and not looked at.
    void NewCommonCommands(bool withCompanySettings);
    kvAction* FindAction(unsigned short id) const;

    // Runs the pending macro of an unattended run: the command of --background is started once
    // (FindTask(id)->Start()) and the status it ends with becomes the exit status (RunTask). A run
    // without a command, or a command id no task is registered under, is logged and exits 1.
    virtual void ProcessMacro();

    // Starts the task of `id` once and maps the status it ended with to an exit status: 0 to 0, any
    // other status (2 cancelled, 3 failed) to 1. A missing task, or a run that did not end exactly
    // once, is a failure. The exit status is also kept (ExitCode()).
    int RunTask(unsigned short id);

    // The company hooks: the framework calls RefreshCompanyCommands once the main frame exists and a
    // company is current, and ResetCompanyCommands after Open Company made another company current.
    // ResetCompanyCommandsFor belongs to the framework's company-settings commands, which are not
    // built: nothing calls it. The base does nothing.
    virtual void RefreshCompanyCommands() {}
    virtual void ResetCompanyCommands() {}
    virtual void ResetCompanyCommandsFor(const std::string& folder) { static_cast<void>(folder); }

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
    // Opens the company of --company and makes it current; false when it is no company.
    bool OpenCommandLineCompany();

    kvCommandLine m_commandLine;
    std::vector<std::unique_ptr<kvCommand>> m_commands;
    int m_exitCode = 0;
};
