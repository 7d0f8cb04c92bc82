/*
 * Turns a status number into a sentence that ends with the file's name, and shows it in a message
 * box with an exclamation icon and an OK button.
 */
#include "engine/handle_io_stmt_design_error.h"

#include "platform/core/message_box.h"

namespace {

// Each text ends in a blank because the file name and a full stop are appended to it. Status 1
// with "a.des" gives "Unable to read statement design file a.des." A status without its own case,
// such as 7, gets the unspecified text.
const char* design_error_text(short status) {
    switch (status) {
    case 1:
        return "Unable to read statement design file ";
    case 2:
        return "Unable to write statement design file ";
    case 3:
        return "An exception occurred when writing the statement design file ";
    case 4:
        return "An exception occurred when reading the statement design file ";
    case 5:
        return "Your changes cannot be written because another process has changed the statement design "
               "file ";
    case 6:
        return "Unable to write because another process is using the statement design file ";
    case 8:
        return "An error occurred when closing the statement design file ";
    case 70:
        return "A file corruption problem occurred in the statement design file ";
    default:
        return "An unspecified error occurred with the statement design file ";
    }
}

} // namespace

void handle_io_stmt_design_error(short status, const std::string& fileName) {
    const std::string text = std::string(design_error_text(status)) + fileName + ".";
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
