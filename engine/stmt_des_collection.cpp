#include "engine/stmt_des_collection.h"

#include <algorithm>

#include "platform/core/company.h"
#include "platform/core/file_names.h"

namespace {
constexpr std::size_t kMaxEntryLength = 255;
}

StmtDesCollection::StmtDesCollection() {
    xc_file_def def;
    def.type_code = "ZVD";
    // Without a company (or a designs folder) there is nothing to list; an empty folder would
    // otherwise list the working folder.
    if (xc_get_file_control_def(def, false) != 0 || def.folder.empty()) {
        return;
    }
    std::string folder = def.folder;
    if (folder.back() != '/') {
        folder += '/';
    }
    const std::string pattern = folder + "*." + "ZVD";
    if (x_dir_open(pattern) == 0) {
        return;
    }
    std::string entry;
    while (x_dir_next(entry, kMaxEntryLength) != 0) {
        const std::size_t dot = entry.find_last_of('.');
        m_names.emplace_back(dot == std::string::npos ? entry : entry.substr(0, dot));
    }
    x_dir_close();
    std::stable_sort(m_names.begin(), m_names.end());
}

StmtDesCollection::~StmtDesCollection() = default;
