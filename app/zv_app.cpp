#include "app/zv_app.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "app/file_create_designs_task.h"
#include "app/file_print_statements_task.h"
#include "app/main_frame.h"
#include "app/setup_prefix_grps_task.h"
#include "editor/design_window.h"
#include "gl/glm_data_file.h"
#include "platform/core/command_log.h"
#include "platform/core/company.h"
#include "platform/core/dll_loader.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/print/report_hub.h"
#include "platform/ui/doc_template.h"

namespace {

constexpr const char* kCreateDesigns = "CreateDesigns";
constexpr const char* kCreatePrefixGroups = "CreatePrefixGroups";

} // namespace

CZVApp::CZVApp() : kvMainApp("Corvalo", "ZV", "13.1.24", "") {}

bool CZVApp::IsBatchWord(const std::string& word) {
    return platform::equalsNoCase(word, kCreateDesigns) || platform::equalsNoCase(word, kCreatePrefixGroups);
}

std::string CZVApp::Usage(const std::string& program) {
    return "Usage: " + program +
           " [--company <folder>] [word]\n"
           "       " +
           program +
           " --company <folder> --background <command id> [--output <folder>] [--format pdf|text]\n"
           "\n"
           "Without a word the program opens its main window.\n"
           "Words (the first word only, in any case; --company is required with them):\n"
           "  CreateDesigns        write the default statement designs and accumulators of the company\n"
           "  CreatePrefixGroups   replace the company's prefix groups with the one group\n"
           "                       \"Example - All Prefixes\"\n"
           "Switches:\n"
           "  --company <folder>   the company folder\n"
           "  --background <id>    run a command unattended from its stored options\n"
           "  --output <folder>    where an unattended run writes what it prints\n"
           "  --format pdf|text    what an unattended run prints to\n"
           "  --help               show this text\n"
           "  --version            show the version\n"
           "Exit status: 0 done, 1 failed, 2 usage error.\n";
}

int CZVApp::InitInstance() {
    if (kvMainApp::InitInstance() == 0) {
        return 0;
    }
    m_createDesigns = false;
    m_createPrefixGroups = false;
    if (ArgCount() > 1) {
        const std::string& word = ArgValue()[1];
        m_createDesigns = platform::equalsNoCase(word, kCreateDesigns);
        m_createPrefixGroups = platform::equalsNoCase(word, kCreatePrefixGroups);
    }
    if (m_createDesigns) {
        SetBatchRun(true);
        // Without the GL module every cursor reads an empty ledger: the designs would keep the
        // templates' ranges and no accumulator would be written.
        if (!LoadGLModule()) {
            const std::string text = "Could not load the GL module.  Designs not created.";
            x_log(FileCreateDesignsTask::kId, text);
            std::cerr << text << "\n";
            SetExitCode(1);
            return 0;
        }
        NewCommand<FileCreateDesignsTask>(true);
        RunTask(FileCreateDesignsTask::kId);
        return 0;
    }
    if (m_createPrefixGroups) {
        SetBatchRun(true);
        NewCommand<SetupPrefixGrpsTask>(true);
        RunTask(SetupPrefixGrpsTask::kId);
        return 0;
    }
    NewCommonCommands(false);
    RegisterCommands();
    if (InBackground() || MacroStatus() == kvMacroRun) {
        // Nobody reads the log file while the run goes on: its lines go to standard error too.
        platform::setLogEchoToStandardError(true);
        if (LoadGLModule()) {
            ProcessMacro();
        } else {
            x_log(CommandLine().background.value_or(0),
                  "Could not load the GL module; the command was not run.");
            SetExitCode(1);
        }
        platform::setLogEchoToStandardError(false);
        return 0;
    }
    return StartInteractive();
}

void CZVApp::RegisterCommands() {
    NewCommand<FileCreateDesignsTask>(false);
    NewCommand<FilePrintStatementsTask>();
    NewCommand<SetupPrefixGrpsTask>(false);
    NewInqRptCommands(1, "GL", false, add_gl_inquiry_application, 0, 5000);
}

void CZVApp::ProcessMacro() {
    const unsigned short id = CommandLine().background.value_or(0);
    platform::print::HubSettings settings = platform::print::hub_settings();
    settings.output =
        CommandLine().format == "text" ? platform::print::HubOutput::Text : platform::print::HubOutput::Pdf;
    settings.folder = CommandLine().output;
    if (settings.folder.empty()) {
        const std::shared_ptr<platform::Company> company = platform::currentCompany();
        settings.folder = company ? company->folder() + "/output" : std::string("output");
    }
    settings.path.clear();
    settings.openViewer = false;
    settings.progress = false;
    std::error_code error;
    std::filesystem::create_directories(settings.folder, error);
    if (error || !std::filesystem::is_directory(settings.folder)) {
        x_log(id, "The output folder " + settings.folder + " could not be made; the command was not run.");
        SetExitCode(1);
        return;
    }
    platform::print::set_hub_settings(std::move(settings));
    platform::print::clear_last_hub_result();

    kvMainApp::ProcessMacro();

    const platform::print::HubResult& result = platform::print::last_hub_result();
    if (!result.outputPath.empty()) {
        std::cout << result.outputPath << std::endl;
    }
    const kvTask* task = FindTask(id);
    if (task == nullptr) {
        return;
    }
    if (task->GetStatus() != kvTaskStatusNone) {
        x_log(id, platform::format("The command ended with status %d; the run failed.", task->GetStatus()));
        SetExitCode(1);
    } else if (result.pages < 1) {
        x_log(id, "Nothing was printed.");
        SetExitCode(1);
    }
}

bool CZVApp::LoadGLModule() {
    return load_gl_module();
}

bool load_gl_module() {
    long status = 0;
    if (zd_load_dll("GL", "9.2.20.0", "", "", &status) == 1) {
        return true;
    }
    release_gl_module();
    return false;
}

void release_gl_module() {
    long status = 0;
    zd_release_dll("GL", 4, &status);
}
