#pragma once

#include <string>
#include <vector>

namespace testsupport {

// What a run of the GL module's data tool printed and how it ended.
struct ToolResult {
    int status = -1;
    std::string output;
};

// Runs the built ledgcore-admin with `args`, each quoted for the shell, with its output and errors
// captured together.
ToolResult run_admin_tool(const std::vector<std::string>& args);

// What a run printed on its output and on its errors, apart.
struct ToolStreams {
    int status = -1;
    std::string out;
    std::string err;
};
ToolStreams run_admin_tool_streams(const std::vector<std::string>& args);

} // namespace testsupport
