#pragma once

#include <string>

// The folder that the file choosers open for a file type of the current company: the folder of the
// type's file-control definition, with '\' read as '/', the data folder in front of a folder that
// does not begin with '/', cut to 255 characters and trimmed of blanks at both ends.
// `notDataFolder` tells whether the file-control folder differs from the data folder (compared
// without regard to case).
std::string valid_path(const std::string& fileControlType, bool& notDataFolder);
