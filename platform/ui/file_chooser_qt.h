#pragma once

#include "platform/core/chooser.h"

namespace platform {

// The presenter that shows Qt's own (non-native) file dialog for every chooser, parented on the main
// frame when there is one. A file filter matches its extension in any letter case.
ChooserAnswerer qtChooserPresenter();

} // namespace platform
