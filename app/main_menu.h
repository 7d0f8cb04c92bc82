#pragma once

#include "platform/ui/kv_app_frame.h"

// The main frame's resource 1: the application title, the seven menus of the menu bar and the
// accelerator table. The entries of the framework's commands are part of it; the frame disables the
// ones no command stands behind.
kvFrameTables main_frame_tables();
