#pragma once

#include <string>

#include <QIcon>

class QStyle;

namespace platform {

// The icon of a tool-bar button for image number `image`: the style's own icons for the
// framework's New (1010), Open (1020) and Save (1040) images, and for any other image a small
// icon of our own drawn from the first letter of the button's text.
QIcon toolBarIcon(unsigned short image, const std::string& text, const QStyle* style);

} // namespace platform
