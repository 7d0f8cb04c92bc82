#pragma once

#include <string>

namespace platform {

// The signed-on operator: the login of the operating-system account the process runs as
// (getpwuid(geteuid())). It is never taken from the environment or the command line, which anyone
// starting the program could set. An account without a name in the user database answers its
// numeric id as text.
std::string operatorLogin();

} // namespace platform
