#pragma once

#include "platform/core/message_box.h"

namespace platform {

// The presenter that shows Qt message boxes (needs a QApplication). It lives apart from the message
// service so that programs without a GUI (the GL module, its data tool) load no GUI library.
MessageBoxAnswerer qtMessageBoxPresenter();

} // namespace platform
