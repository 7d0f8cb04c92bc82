#pragma once

#include <string>

#include <QString>

namespace platform {

// Stored text is 8-bit Windows-1252; Latin-1 is its nearest match that Qt converts without loss, so
// text crosses the Qt boundary through these two and nothing else.
QString toQt(const std::string& text);
// Characters that Latin-1 cannot hold become '?'.
std::string fromQt(const QString& text);

} // namespace platform
