#pragma once

#include "platform/ui/kv_app_frame.h"

// The main frame's resource 1: the application title, the seven menus of the menu bar, the
// accelerator table and the prompts of the program's commands. The entries of the framework's commands are
// part of it; the frame disables the ones no command stands behind.
kvFrameTables main_frame_tables();
