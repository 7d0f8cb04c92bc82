/*
 * Parses the command line and runs the application from it: opens the company, creates the common
 * commands and runs one task unattended. SetCommandLine has to come first, because InitInstance,
 * InitForeground and ProcessMacro read the line it stores. The command objects in m_commands are
 * owned here, while FindAction searches the process-wide registry. Failures to open the named
 * company and the outcome of a task are left in m_exitCode.
 */
#include "platform/core/kv_main_app.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "platform/core/command_log.h"
#include "platform/core/company.h"

namespace {

bool parse_command_id(const std::string& text, unsigned short& id) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "12x" stops before the end and is refused, as are "0" and
    // "70000", which is beyond 16 bits. On failure id is left untouched.
    if (ec != std::errc() || ptr != end || value == 0 || value > 65535) {
        return false;
    }
    id = static_cast<unsigned short>(value);
    return true;
}

} // namespace

bool parse_command_line(const std::vector<std::string>& args, kvCommandLine& out, std::string& error) {
    // Starts from defaults, so nothing from an earlier parse remains. After a failure, out holds
    // what was read before the offending argument.
    out = kvCommandLine{};
    if (!args.empty()) {
        out.program = args[0];
    }
    bool switches = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // rfind from position 0 tests only the start of the argument. A single dash does not make
        // a switch, and after a bare "--" even "--company" is an ordinary word.
        if (!switches || arg.rfind("--", 0) != 0) {
            out.words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            switches = false;
            continue;
        }
        if (arg == "--help") {
            out.help = true;
            continue;
        }
        if (arg == "--version") {
            out.version = true;
            continue;
        }
        // Tested before looking for a value, so an unknown switch at the end of the line is
        // reported as unknown and not as lacking a value.
        if (arg != "--company" && arg != "--background" && arg != "--output" && arg != "--format") {
            error = "unknown switch " + arg;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        // Steps over the value so that the loop does not read it again as a word or a switch. When
        // a switch is repeated, the last value wins.
        const std::string& value = args[++i];
        if (arg == "--company") {
            out.company = value;
        } else if (arg == "--output") {
            out.output = value;
        } else if (arg == "--format") {
            if (value != "pdf" && value != "text") {
                error = "--format takes pdf or text, not " + value;
                return false;
            }
            out.format = value;
        } else {
            // Only --background is left here, since the check above has already refused other
            // switches.
            unsigned short id = 0;
            if (!parse_command_id(value, id)) {
                error = "--background takes a command id from 1 to 65535, not " + value;
                return false;
            }
            out.background = id;
        }
    }
    return true;
}

kvMainApp::kvMainApp(std::string name, std::string appCode, std::string version, std::string minDataVersion)
    : kvApplication(std::move(name), std::move(appCode), std::move(version), std::move(minDataVersion)) {}

kvMainApp::~kvMainApp() {
    // The newest first, so a command that replaced another goes before it.
    while (!m_commands.empty()) {
        // The explicit loop is needed because std::vector does not promise in which order its
        // destructor destroys the elements.
        m_commands.pop_back();
    }
}

void kvMainApp::SetCommandLine(const kvCommandLine& line) {
    m_commandLine = line;
    std::vector<std::string> args;
    args.reserve(line.words.size() + 1);
    // The arguments are rebuilt without switches and their values: "app --company x report"
    // becomes "app" and "report".
    args.push_back(line.program);
    args.insert(args.end(), line.words.begin(), line.words.end());
    SetArgs(std::move(args));
    SetBackground(line.background.has_value());
}

int kvMainApp::InitInstance() {
    // Having no company on the line is not a failure at this point; InitForeground asks for a
    // folder later.
    if (m_commandLine.company.empty()) {
        return 1;
    }
    return OpenCommandLineCompany() ? 1 : 0;
}

bool kvMainApp::OpenCommandLineCompany() {
    std::string why;
    std::shared_ptr<platform::Company> company = platform::Company::open(m_commandLine.company, &why);
    if (!company) {
        std::cerr << Name() << ": cannot open the company folder " << m_commandLine.company << ": " << why
                  << "\n";
        // The exit code is set here because callers only see false and do not record a failure
        // themselves.
        m_exitCode = 1;
        return false;
    }
    platform::setCurrentCompany(std::move(company));
    return true;
}

bool kvMainApp::InitForeground() {
    if (!m_commandLine.company.empty()) {
        // InitInstance may have opened the company already. It is opened here only when none is
        // current, so it is not opened twice.
        if (!platform::currentCompany() && !OpenCommandLineCompany()) {
            return false;
        }
    } else {
        const std::string folder = platform::chooseCompanyFolder();
        // An empty folder means that none was chosen; start-up in the foreground then ends without
        // opening anything.
        if (folder.empty() || !platform::openCompanyFolder(folder)) {
            return false;
        }
    }
    if (MainWindow() != nullptr) {
        RefreshCompanyCommands();
    }
    return true;
}

// Ids must stay distinct within a kind of command: of two actions or two tasks sharing an id, the
// registry returns the newer one. The folder tasks and the cut, copy and paste actions are created
// without arguments, so their ids are set in their own classes.
void kvMainApp::NewCommonCommands(bool /*withCompanySettings*/) {
    // File
    NewCommand<kvUnavailableAction>("Print", 1210);
    NewCommand<kvFrameworkAction>("Print Setup", kvIdPrintSetup);
    NewCommand<kvUnavailableAction>("Printouts", 1240);
    NewCommand<kvNewFolderTask>();
    NewCommand<kvOpenFolderTask>();
    NewCommand<kvUnavailableAction>("General", 1130);
    NewCommand<kvUnavailableAction>("File Locations", 1140);
    NewCommand<kvUnavailableAction>("Custom Descriptions", 1150);
    NewCommand<kvUnavailableAction>("Custom Fields", 1155);
    NewCommand<kvFrameworkAction>("Exit", kvIdExit);
    // Edit
    NewCommand<kvUnavailableAction>("Undo", 2040);
    NewCommand<kvUnavailableAction>("Redo", 2050);
    NewCommand<kvCutAction>();
    NewCommand<kvCopyAction>();
    NewCommand<kvPasteAction>();
    // Tools
    NewCommand<kvUnavailableAction>("Macros", 7110);
    NewCommand<kvUnavailableAction>("Background Tasks", 7120);
    NewCommand<kvUnavailableAction>("Calculator", 7130);
    NewCommand<kvUnavailableAction>("File Doctor", 7200);
    NewCommand<kvUnavailableAction>("Customize", 7400);
    NewCommand<kvUnavailableAction>("Options", 7500);
    // Window
    NewCommand<kvFrameworkAction>("Cascade", kvIdCascade);
    NewCommand<kvFrameworkAction>("Tile", kvIdTile);
    NewCommand<kvUnavailableAction>("Arrange Icons", 8030);
    // Help
    NewCommand<kvUnavailableAction>("Help Topics", 9010);
    NewCommand<kvUnavailableAction>("What's This?", 9020);
    NewCommand<kvUnavailableAction>("Services", 9100);
    NewCommand<kvUnavailableAction>("Release Notes", 9120);
    NewCommand<kvUnavailableAction>("System Log", 9110);
    NewCommand<kvUnavailableAction>("Home Page", 9210);
    NewCommand<kvUnavailableAction>("Users Group", 9220);
    NewCommand<kvUnavailableAction>("What's New", 9230);
    NewCommand<kvFrameworkAction>("About", kvIdAbout);
}

kvAction* kvMainApp::FindAction(unsigned short id) const {
    // Searches every registered action, so the result may be one that m_commands does not own.
    return platform::findAction(id);
}

void kvMainApp::ProcessMacro() {
    // An unattended run without a command id has nothing to do and counts as a failure, so the
    // calling process sees exit code 1.
    if (!m_commandLine.background) {
        x_log(0, "No command was given to run unattended.");
        m_exitCode = 1;
        return;
    }
    RunTask(*m_commandLine.background);
}

int kvMainApp::RunTask(unsigned short id) {
    kvTask* task = FindTask(id);
    if (task == nullptr) {
        x_log(id, "No task is registered under this command id.");
        m_exitCode = 1;
        return m_exitCode;
    }
    task->Start();
    // The task has to be over when Start returns. An end count of 0 or 2 gives exit code 1
    // whatever the status says, so the status is read only after this check.
    if (task->EndCount() != 1) {
        x_log(id, "The task did not end exactly once.");
        m_exitCode = 1;
        return m_exitCode;
    }
    // Any status other than kvTaskStatusNone becomes 1; the particular status is not passed on in
    // the exit code.
    m_exitCode = task->GetStatus() == kvTaskStatusNone ? 0 : 1;
    return m_exitCode;
}

void kvMainApp::DeleteCommand(kvCommand* command) {
    const auto found =
        std::find_if(m_commands.begin(), m_commands.end(),
                     [command](const std::unique_ptr<kvCommand>& owned) { return owned.get() == command; });
    if (found != m_commands.end()) {
        // Erasing destroys the command, whose destructor also takes it out of the registry, so the
        // caller's pointer is dangling afterwards. A command not owned here is left alone.
        m_commands.erase(found);
    }
}
