#pragma once

#include <string>

// Whether a file exists: in the folder of the file type for "ZVD", "ZVN", "ZVA" and "ZVP" (any case),
// otherwise as named, relative to the current directory. A file that cannot be tested counts as absent.
bool file_exists_in_data_folder(const std::string& file_name, const std::string& type_code);
