#include "platform/core/kv_main_app.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <mutex>

#include "platform/core/command_log.h"
#include "platform/core/company.h"
#include "platform/core/message_box.h"

namespace {

std::mutex g_mutex;
platform::EditHandler g_editHandler;

bool parse_command_id(const std::string& text, unsigned short& id) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value == 0 || value > 65535) {
        return false;
    }
    id = static_cast<unsigned short>(value);
    return true;
}

using CompanyFolderOpener = std::shared_ptr<platform::Company> (*)(const std::string&, std::string*);

// The rest of a run of the Open Company or New Company task once its folder is chosen: an empty
// folder cancels; otherwise `opener` opens or makes the company there, which becomes the current
// one, or the task tells why the folder could not be `done` ("opened", "made") and fails.
void run_company_folder_task(kvTask& task, const std::string& folder, CompanyFolderOpener opener,
                             const char* done) {
    if (folder.empty()) {
        task.SetStatus(kvTaskStatusCancelled);
        task.End(0);
        return;
    }
    std::string why;
    std::shared_ptr<platform::Company> company = opener(folder, &why);
    if (!company) {
        AfxMessageBox("The company folder " + folder + " could not be " + done + ": " + why,
                      MB_ICONEXCLAMATION);
        task.SetStatus(kvTaskStatusEnded);
        task.End(0);
        return;
    }
    platform::setCurrentCompany(std::move(company));
    task.End(0);
}

} // namespace

bool parse_command_line(const std::vector<std::string>& args, kvCommandLine& out, std::string& error) {
    out = kvCommandLine{};
    if (!args.empty()) {
        out.program = args[0];
    }
    bool switches = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
        if (arg != "--company" && arg != "--background" && arg != "--output" && arg != "--format") {
            error = "unknown switch " + arg;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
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
        m_commands.pop_back();
    }
}

void kvMainApp::SetCommandLine(const kvCommandLine& line) {
    m_commandLine = line;
    std::vector<std::string> args;
    args.reserve(line.words.size() + 1);
    args.push_back(line.program);
    args.insert(args.end(), line.words.begin(), line.words.end());
    SetArgs(std::move(args));
    SetBackground(line.background.has_value());
}

int kvMainApp::InitInstance() {
    if (m_commandLine.company.empty()) {
        return 1;
    }
    std::string why;
    std::shared_ptr<platform::Company> company = platform::Company::open(m_commandLine.company, &why);
    if (!company) {
        std::cerr << Name() << ": cannot open the company folder " << m_commandLine.company << ": " << why
                  << "\n";
        m_exitCode = 1;
        return 0;
    }
    platform::setCurrentCompany(std::move(company));
    return 1;
}

void kvMainApp::NewCommonCommands(bool /*withCompanySettings*/) {
    NewCommand<kvOpenFolderTask>();
    NewCommand<kvNewFolderTask>();
    NewCommand<kvEditAction>("Cut", 2010);
    NewCommand<kvEditAction>("Copy", 2020);
    NewCommand<kvEditAction>("Paste", 2030);
}

kvAction* kvMainApp::FindAction(unsigned short id) const {
    return platform::findAction(id);
}

void kvMainApp::ProcessMacro() {
    const unsigned short id = m_commandLine.background.value_or(0);
    x_log(id, "Unattended runs are not available in this version; the command was not run.");
    std::cerr << Name() << ": unattended runs are not available in this version\n";
    m_exitCode = 1;
}

int kvMainApp::RunTask(unsigned short id) {
    kvTask* task = FindTask(id);
    if (task == nullptr) {
        x_log(id, "No task is registered under this command id.");
        m_exitCode = 1;
        return m_exitCode;
    }
    task->Start();
    if (task->EndCount() != 1) {
        x_log(id, "The task did not end exactly once.");
        m_exitCode = 1;
        return m_exitCode;
    }
    m_exitCode = task->GetStatus() == kvTaskStatusNone ? 0 : 1;
    return m_exitCode;
}

void kvMainApp::DeleteCommand(kvCommand* command) {
    const auto found =
        std::find_if(m_commands.begin(), m_commands.end(),
                     [command](const std::unique_ptr<kvCommand>& owned) { return owned.get() == command; });
    if (found != m_commands.end()) {
        m_commands.erase(found);
    }
}

kvOpenFolderTask::kvOpenFolderTask() : kvTask("Open Company", 4, 1110, 0, {}, {}) {}

void kvOpenFolderTask::Start() {
    kvTask::Start();
    run_company_folder_task(*this, ChooseFolder(), &platform::Company::open, "opened");
}

kvNewFolderTask::kvNewFolderTask() : kvTask("New Company", 4, 1100, 0, {}, {}) {}

void kvNewFolderTask::Start() {
    kvTask::Start();
    run_company_folder_task(*this, ChooseFolder(), &platform::Company::create, "made");
}

kvEditAction::kvEditAction(std::string name, unsigned short id) : kvAction(std::move(name), id, 0, 0) {}

void kvEditAction::Invoke() {
    platform::EditHandler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_editHandler;
    }
    if (handler) {
        handler(ID());
    }
}

namespace platform {

EditHandler setEditHandler(EditHandler handler) {
    std::lock_guard lock(g_mutex);
    return std::exchange(g_editHandler, std::move(handler));
}

} // namespace platform
