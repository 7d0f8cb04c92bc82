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
    xc_get_file_control_def(def, false);
    std::string folder = def.folder;
    if (!folder.empty() && folder.back() != '/') {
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
