/*
 * Decides how a start goes on and runs the two kinds that need no main window. InitInstance takes
 * the first path that fits: a batch word runs its one task, a background or macro run registers
 * the commands and goes through ProcessMacro, and anything else goes to the interactive start. The
 * unattended paths return 0, so the exit code set on the way tells success from failure.
 * RegisterCommands must come before ProcessMacro, which finds its command by id, and design
 * creation and background runs load the GL module before their task.
 */
#include "app/zv_app.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "app/design_commands.h"
#include "app/design_files.h"
#include "app/edit_commands.h"
#include "app/file_commands.h"
#include "app/file_create_designs_task.h"
#include "app/file_print_statements_task.h"
#include "app/main_frame.h"
#include "app/print_commands.h"
#include "app/setup_accums_task.h"
#include "app/setup_prefix_grps_task.h"
#include "app/setup_stmt_grps_task.h"
#include "app/view_commands.h"
#include "editor/acct_range_checks.h"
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

// IsBatchWord and InitInstance both compare with these, ignoring case, so the check and the start
// agree on what a batch word is.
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
    // When the framework's start returns 0 the process ends here, before any command is made, and
    // the exit code is left as the framework set it.
    if (kvMainApp::InitInstance() == 0) {
        return 0;
    }
    // Both flags are cleared first, so a second start on the same object does not run the former
    // one's task.
    m_createDesigns = false;
    m_createPrefixGroups = false;
    // Entry 1 is read, so at least two entries must be there. A word that matches neither constant
    // leaves both flags false, and the start goes on to the ordinary commands.
    if (ArgCount() > 1) {
        const std::string& word = ArgValue()[1];
        m_createDesigns = platform::equalsNoCase(word, kCreateDesigns);
        m_createPrefixGroups = platform::equalsNoCase(word, kCreatePrefixGroups);
    }
    if (m_createDesigns) {
        // Only this one task is created in a batch run; the menu commands are never registered on
        // this path.
        SetBatchRun(true);
        // Without the GL module every cursor reads an empty ledger: the designs would keep the
        // templates' ranges and no accumulator would be written.
        if (!LoadGLModule()) {
            const std::string text = "Could not load the GL module.  Designs not created.";
            x_log(FileCreateDesignsTask::kId, text);
            std::cerr << text << "\n";
            // The return value 0 only ends the process, so the failure has to be put in the exit
            // code.
            SetExitCode(1);
            return 0;
        }
        NewCommand<FileCreateDesignsTask>(true);
        RunTask(FileCreateDesignsTask::kId);
        return 0;
    }
    if (m_createPrefixGroups) {
        // Unlike the creation of designs, this run starts its task without loading the GL module
        // first.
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
        // The command runs only with the GL module loaded. A macro run may carry no background id,
        // and the failure is then logged under 0.
        if (LoadGLModule()) {
            ProcessMacro();
        } else {
            x_log(CommandLine().background.value_or(0),
                  "Could not load the GL module; the command was not run.");
            SetExitCode(1);
        }
        // Reached after success and failure alike, so the echo does not outlast the run.
        platform::setLogEchoToStandardError(false);
        return 0;
    }
    return StartInteractive();
}

// ---- The program's commands ----

void CZVApp::RegisterCommands() {
    // The framework's Open Company and New Company, and its Cut, Copy and Paste, give way to the
    // program's, which know the design windows.
    if (kvTask* open = FindTask(kvIdOpenCompany); open != nullptr) {
        DeleteCommand(open);
    }
    NewCommand<FileOpenFolderTask>();
    if (kvTask* create = FindTask(kvIdNewCompany); create != nullptr) {
        DeleteCommand(create);
    }
    NewCommand<FileNewFolderTask>();
    for (unsigned short id : {kvIdCut, kvIdCopy, kvIdPaste}) {
        if (kvAction* action = FindAction(id); action != nullptr) {
            DeleteCommand(action);
        }
    }
    NewCommand<EditCut>();
    NewCommand<EditCopy>();
    NewCommand<EditPaste>();

    NewCommand<FileNew>();
    NewCommand<FileCreateDesignsTask>(false);
    NewCommand<FileOpen>();
    NewCommand<FileClose>();
    NewCommand<FileSave>();
    NewCommand<FileSaveAs>();
    NewCommand<FileDeleteDesignTask>();
    // The listings choose their design or group with the design file commands' chooser.
    install_listing_file_chooser();
    NewCommand<FilePrintStatementsTask>();
    NewCommand<FilePrintStatementDesignsTask>();
    NewCommand<FilePrintStatementGroupsTask>();
    NewCommand<FilePrintPrefixGroupsTask>();
    NewCommand<FilePrintAccumsTask>();
    NewCommand<EditClear>();
    NewCommand<EditDelete>();
    NewCommand<ViewHeader>(3001);
    NewCommand<ViewFooter>(3002);
    NewCommand<ViewDesign>(3003);
    NewCommand<ViewRuler>(3004);
    NewCommand<DesignAmount>(4020);
    NewCommand<DesignBlank>(4030);
    NewCommand<DesignColumn>(4040);
    NewCommand<DesignImage>(4050);
    NewCommand<DesignPageBreak>(4060);
    NewCommand<DesignTextField>(4080);
    NewCommand<DesignSplitText>(4100);
    NewCommand<DesignTotal>(4070);
    NewCommand<DesignDesignOptions>(4110);
    NewCommand<DesignInstrOptions>(4120);
    NewCommand<DesignAssignTotal>(4130);
    NewCommand<DesignMoveColumn>(4150);
    NewCommand<DesignBold>(4170);
    NewCommand<DesignItalic>(4180);
    NewCommand<DesignUnderline>(4190);
    NewCommand<DesignEntityComparison>(4140);
    NewCommand<SetupPrefixGrpsTask>(false);
    register_setup_stmt_grps_task(*this);
    // The accumulator set-up's range grid checks accounts and picks fields with the design editor's
    // checks and GL field chooser.
    install_design_accum_range_checks();
    NewCommand<SetupAccumsTask>();
    // The folder-settings command (1160) is made by the folder-settings hook, not here.

    NewInqRptCommands(1, "GL", false, add_gl_inquiry_application, 0, 5000);
    if (kvTask* backgroundTasks = FindTask(7100); backgroundTasks != nullptr) {
        DeleteCommand(backgroundTasks);
    }
}

// ---- End of the program's commands ----

void CZVApp::ProcessMacro() {
    // Sets the output up, lets the framework run the command, then judges the run by the task's
    // status and the pages printed. The settings start as a copy of the current ones, so fields
    // not assigned here keep their values.
    const unsigned short id = CommandLine().background.value_or(0);
    platform::print::HubSettings settings = platform::print::hub_settings();
    // Only the exact word "text" selects text; an empty format gives PDF.
    settings.output =
        CommandLine().format == "text" ? platform::print::HubOutput::Text : platform::print::HubOutput::Pdf;
    settings.folder = CommandLine().output;
    if (settings.folder.empty()) {
        // With a company in /books/a the output goes to /books/a/output. With no company open it
        // goes to "output" under the current directory.
        const std::shared_ptr<platform::Company> company = platform::currentCompany();
        settings.folder = company ? company->folder() + "/output" : std::string("output");
    }
    settings.path.clear();
    settings.openViewer = false;
    settings.progress = false;
    std::error_code error;
    // The error code overload reports a failure instead of throwing, and a folder that already
    // exists is no error. The second test also catches a path that exists but is not a folder.
    std::filesystem::create_directories(settings.folder, error);
    if (error || !std::filesystem::is_directory(settings.folder)) {
        x_log(id, "The output folder " + settings.folder + " could not be made; the command was not run.");
        SetExitCode(1);
        return;
    }
    // The settings must be in place before the command prints, and the former result must be gone,
    // or an earlier run's path and page count could pass for this one's.
    platform::print::set_hub_settings(std::move(settings));
    platform::print::clear_last_hub_result();

    kvMainApp::ProcessMacro();

    const platform::print::HubResult& result = platform::print::last_hub_result();
    // The path is written even when the checks below then fail the run, so output alone does not
    // mean success.
    if (!result.outputPath.empty()) {
        std::cout << result.outputPath << std::endl;
    }
    const kvTask* task = FindTask(id);
    if (task == nullptr) {
        return;
    }
    // The status is tested before the pages: status 3 with 5 pages fails with the status in the
    // log, while status 0 with 0 pages fails as nothing printed. Only status 0 with 1 page or more
    // leaves the exit code alone.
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
    // Only a return of 1 counts as loaded. After any other value the release runs before false is
    // returned, so callers need not clean up after a failed load.
    if (zd_load_dll("GL", "9.2.20.0", "", "", &status) == 1) {
        return true;
    }
    release_gl_module();
    return false;
}

void release_gl_module() {
    // The call needs somewhere to put a status, but the value is dropped: callers get no word of
    // how the release went.
    long status = 0;
    zd_release_dll("GL", 4, &status);
}
