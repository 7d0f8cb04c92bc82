#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "app/zv_app.h"
#include "model/library_entry.h"
#include "model/library_version.h"
#include "platform/ui/common_commands_ui.h"

namespace {

constexpr const char* kProgram = "zv";

int usage_error(const std::string& why) {
    std::cerr << kProgram << ": " << why << "\n" << CZVApp::Usage(kProgram);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    kvCommandLine line;
    std::string error;
    if (!parse_command_line(std::vector<std::string>(argv, argv + argc), line, error)) {
        return usage_error(error);
    }
    if (line.help) {
        std::cout << CZVApp::Usage(kProgram);
        return 0;
    }
    if (line.version) {
        std::cout << kProgram << " " << zvcommon_version() << "\n";
        return 0;
    }
    const bool batch = !line.words.empty() && CZVApp::IsBatchWord(line.words.front());
    // A run nobody attends works on the company it is given, never on a default one: the
    // prefix-groups word replaces the whole prefix-groups file.
    if ((batch || line.background) && line.company.empty()) {
        return usage_error("--company <folder> is required with " +
                           (batch ? line.words.front() : std::string("--background")));
    }
    if (batch || line.background) {
        // No window is made; a machine without a display must still run it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (!zvcommon_library_init()) {
        return 1;
    }
    if (!batch && !line.background) {
        // Someone is there to answer: boxes and choosers are the real windows.
        platform::installInteractiveServices();
    }
    int status = 0;
    {
        CZVApp zv;
        zv.SetCommandLine(line);
        if (zv.InitInstance() == 0) {
            status = zv.ExitCode();
        } else {
            status = QApplication::exec();
        }
    }
    zvcommon_library_shutdown();
    return status;
}
