#pragma once

#include <string>

#include <QString>

#include "platform/core/message_box.h"

namespace platform {

// The presenter that shows Qt message boxes (needs a QApplication). It lives apart from the message
// service so that programs without a GUI (the GL module, its data tool) load no GUI library.
MessageBoxAnswerer qtMessageBoxPresenter();

// The text a box shows: each "\r" (or "\r\n") of the message becomes a line break.
QString messageBoxDisplayText(const std::string& text);

} // namespace platform
