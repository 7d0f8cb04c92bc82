#pragma once

#include <string>

// Shows the message for a status of the design-file functions (read, write, close), naming the file.
void handle_io_stmt_design_error(short status, const std::string& fileName);
