#pragma once
// Where the data-file layer and the GL module write why a store could not be read. Lines go to
// standard error and to a hook that tests (and later the program's per-command log) install.

#include <functional>
#include <string>

namespace platform {

using KvioLogHook = std::function<void(const std::string& line)>;

void kvio_log(const std::string& line);
// Installs a hook that receives every line (replacing the previous one); an empty hook removes it.
void kvio_set_log_hook(KvioLogHook hook);

} // namespace platform
