#pragma once

// Version of the statement library, as the program and the upgrade entry point report it.
const char* zvcommon_version();
