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

} // namespace

ToolStreams run_admin_tool_streams(const std::vector<std::string>& args) {
    TempDir dir;
    const std::string errors = dir.file("stderr");
    ToolStreams r;
    FILE* pipe = ::popen((tool_command(args) + " 2>'" + errors + "'").c_str(), "r");
    if (!pipe) {
        return r;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        r.out += buffer.data();
    }
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = readBytes(errors);
    return r;
}

ToolResult run_admin_tool(const std::vector<std::string>& args) {
    const std::string command = tool_command(args) + " 2>&1";
    ToolResult r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return r;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        r.output += buffer.data();
    }
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace testsupport
