/*
 * Answers a string literal, so callers must not free it.
 */
#include "platform/core/platform_version.h"

namespace platform {

const char* version() {
    return "13.1.24";
}

} // namespace platform
