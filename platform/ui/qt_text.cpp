/*
 * Converts between std::string and QString as Latin-1, passing explicit lengths so that embedded
 * zero bytes survive.
 */
#include "platform/ui/qt_text.h"

#include <QByteArray>

namespace platform {

QString toQt(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQt(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace platform
