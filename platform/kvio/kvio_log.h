#pragma once
// Where the data-file layer and the GL module write why a store could not be read: the log of the
// running command.

#include <string>

namespace platform {

void kvio_log(const std::string& line);

} // namespace platform
