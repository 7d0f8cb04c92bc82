#include "tests/support/admin_tool.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testsupport {

ToolResult run_admin_tool(const std::vector<std::string>& args) {
    std::string command = "'" + std::string(ZV_BUILD_DIR) + "/bin/ledgcore-admin'";
    for (const std::string& a : args) {
        command += " '" + a + "'";
    }
    command += " 2>&1";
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
