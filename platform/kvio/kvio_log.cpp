/*
 * Sends each line to x_log under the command runningCommand() gives.
 */
#include "platform/kvio/kvio_log.h"

#include "platform/core/app_context.h"
#include "platform/core/command_log.h"

namespace platform {

void kvio_log(const std::string& line) {
    x_log(runningCommand(), line);
}

} // namespace platform
