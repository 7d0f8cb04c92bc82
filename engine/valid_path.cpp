/*
 * Looks up the file type's definition and joins its folder to the data folder unless that folder
 * is already rooted.
 */
#include "engine/valid_path.h"

#include <algorithm>

#include "platform/core/company.h"
#include "platform/core/text.h"

namespace {

constexpr std::size_t kMaxPathLength = 255;

} // namespace

std::string valid_path(const std::string& fileControlType, bool& notDataFolder) {
    xc_file_def def;
    def.type_code = fileControlType;
    xc_get_file_control_def(def, false);
    const std::string dataFolder = kvPath::DataFolder();
    // Compared as stored, before the separators are changed, so this result does not depend on the
    // path built below.
    notDataFolder = !platform::equalsNoCase(def.folder, dataFolder);

    std::string folder = def.folder;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::string path;
    if (!folder.empty() && folder.front() == '/') {
        path = folder;
    } else if (folder.empty() || dataFolder.empty()) {
        // No slash is added when either part is empty, so a relative folder never turns into a
        // rooted one.
        path = dataFolder + folder;
    } else {
        path = dataFolder + "/" + folder;
    }
    if (path.size() > kMaxPathLength) {
        path.resize(kMaxPathLength);
    }
    return platform::trim(path);
}
