#pragma once

#include "gl/general_print_info.h"

// A new fiscal-entity object of the GL module, released when the pointer goes; null when the module
// cannot make one.
FiscalEntityPtr make_fiscal_entity();
