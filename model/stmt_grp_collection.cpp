/*
 * Lists the group files once, in the constructor, and sorts their names; a name added later is
 * slotted into that order, so no second listing or sort is needed.
 */
#include "model/stmt_grp_collection.h"

#include <algorithm>

#include "model/store_file.h"
#include "platform/core/file_names.h"
#include "platform/core/text.h"

StmtGrpCollection::StmtGrpCollection() {
    FillGrpFileArray();
}

short StmtGrpCollection::FillGrpFileArray() {
    std::string pattern = store_file::type_folder("ZVN");
    if (!pattern.empty() && pattern.back() != '/') {
        pattern += '/';
    }
    pattern += "*.ZVN";
    if (x_dir_open(pattern) == 0) {
        return kListingFailed;
    }
    std::string file;
    while (x_dir_next(file) != 0) {
        // Only the last extension is cut: "Q1.Sales.ZVN" gives "Q1.Sales".
        const std::size_t dot = file.rfind('.');
        m_grpFiles.push_back(dot == std::string::npos ? file : file.substr(0, dot));
    }
    x_dir_close();
    std::stable_sort(m_grpFiles.begin(), m_grpFiles.end(), platform::NoCaseLess{});
    return 0;
}

void StmtGrpCollection::AddFilenameToCollection(const std::string& name) {
    const auto at = std::find_if(m_grpFiles.begin(), m_grpFiles.end(), [&](const std::string& existing) {
        // An equal name goes in ahead of its twin; duplicates are not dropped.
        return platform::compareNoCase(existing, name) >= 0;
    });
    m_grpFiles.insert(at, name);
}
