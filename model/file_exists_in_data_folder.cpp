/*
 * Tests whether a file is present, first placing its name in the folder set for its type when the
 * type is one of four known codes. Other types leave the name untouched.
 */
#include "model/file_exists_in_data_folder.h"

#include <unistd.h>

#include "platform/core/company.h"
#include "platform/core/text.h"

namespace {

bool is_data_folder_type(const std::string& type_code) {
    for (const char* type : {"ZVD", "ZVN", "ZVA", "ZVP"}) {
        if (platform::equalsNoCase(type_code, type)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool file_exists_in_data_folder(const std::string& file_name, const std::string& type_code) {
    std::string path = file_name;
    if (is_data_folder_type(type_code)) {
        xc_file_def def;
        def.type_code = platform::toUpper(type_code);
        // Without a company there is no such folder, and the file counts as absent.
        if (xc_get_file_control_def(def, false) != 0 || def.folder.empty()) {
            return false;
        }
        if (def.folder.back() != '/') {
            def.folder += '/';
        }
        path = def.folder + file_name;
    }
    // The test asks only for existence, not for permission to read, and a directory passes it too.
    // An empty name never reaches the system call.
    return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}
