/*
 * Supplies the library's version as a string literal that callers mustn't free.
 */
#include "model/library_version.h"

const char* zvcommon_version() {
    return "13.1.24";
}
