#pragma once
// The commands an interactive or unattended start registers: the framework's common commands, less
// the five the program replaces, then the program's own in the order it makes them.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/kv_command.h"
#include "platform/core/kv_main_app.h"

namespace testsupport {

// The program's commands, in the order the registration makes them.
inline std::vector<unsigned short> program_command_ids() {
    return {1110, 1100, 2010, 2020, 2030, 1010, 1011, 1020, 1030, 1040, 1050, 1101, 1103, 1104,
            1106, 1105, 1107, 2105, 2106, 3001, 3002, 3003, 3004, 4020, 4030, 4040, 4050, 4060,
            4080, 4100, 4070, 4110, 4120, 4130, 4150, 4170, 4180, 4190, 4140, 7010, 7020, 7030};
}

// Every command id registered after the framework's common commands and the program's: the ids in
// registration order. Called while no application object exists (it makes one of its own).
inline std::vector<unsigned short> registered_after_start() {
    std::vector<unsigned short> ids = [] {
        const std::size_t before = platform::registeredCommandIds().size();
        kvMainApp framework("zv", "ZV", "1", "");
        framework.NewCommonCommands(false);
        std::vector<unsigned short> all = platform::registeredCommandIds();
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(before));
        return all;
    }();
    const std::vector<unsigned short> replaced = {1100, 1110, 2010, 2020, 2030};
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [&](unsigned short id) {
                                 return std::find(replaced.begin(), replaced.end(), id) != replaced.end();
                             }),
              ids.end());
    const std::vector<unsigned short> program = program_command_ids();
    ids.insert(ids.end(), program.begin(), program.end());
    return ids;
}

} // namespace testsupport
