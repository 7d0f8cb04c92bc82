#include "model/file_exists_in_data_folder.h"

#include <unistd.h>

bool file_exists_in_data_folder(const std::string& file_name, const std::string& type_code) {
    std::string path = file_name;
    (void)type_code;
    return ::access(path.c_str(), F_OK) == 0;
}
