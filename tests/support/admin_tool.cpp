#include "tests/support/admin_tool.h"

#include "tests/support/temp_company.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testsupport {

namespace {

std::string tool_command(const std::vector<std::string>& args) {
    std::string command = "'" + std::string(ZV_BUILD_DIR) + "/bin/ledgcore-admin'";
    for (const std::string& a : args) {
        command += " '" + a + "'";
    }
    return command;
}

// Runs `command` under the shell, adding what it writes to standard output to `out` and setting
// `status` to its exit status (-1 when it did not exit); false, with both untouched, when it could
// not be started.
bool run_shell(const std::string& command, std::string& out, int& status) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return false;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        out += buffer.data();
    }
    const int code = ::pclose(pipe);
    status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    return true;
}

} // namespace

ToolStreams run_admin_tool_streams(const std::vector<std::string>& args) {
    TempDir dir;
    const std::string errors = dir.file("stderr");
    ToolStreams r;
    if (run_shell(tool_command(args) + " 2>'" + errors + "'", r.out, r.status)) {
        r.err = readBytes(errors);
    }
    return r;
}

ToolResult run_admin_tool(const std::vector<std::string>& args) {
    ToolResult r;
    run_shell(tool_command(args) + " 2>&1", r.output, r.status);
    return r;
}

} // namespace testsupport
