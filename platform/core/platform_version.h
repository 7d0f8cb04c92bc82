#pragma once

namespace platform {

// Version of the platform layer, matched against the program's at start.
const char* version();

} // namespace platform
