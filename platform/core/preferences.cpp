/*
 * Stores and fetches small text and number values in an INI file through QSettings. The public
 * getters and setters convert between the caller's types and Qt's, and pass through read and
 * write, which refuse any scope but the user's and open a fresh QSettings object for each call.
 * The path in g_file is looked up under the mutex at each open, so a changed path takes effect
 * from the next call on.
 */
#include "platform/core/preferences.h"

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <mutex>
#include <optional>

namespace {

constexpr short kUserScope = 1;

// Guards g_file, which setPreferencesFile may change while another thread opens the settings.
std::mutex g_mutex;
std::string g_file;

// Stored text is 8-bit bytes; Latin-1 maps each byte to one character and back without loss.
QString toQt(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQt(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// QSettings separates groups with '/', so section "zv\Choosers" with key "Width" becomes
// "zv/Choosers/Width". Only the section is rewritten; the key goes in as given.
QString settingsKey(const std::string& section, const std::string& key) {
    std::string group = section;
    for (char& c : group) {
        if (c == '\\') {
            c = '/';
        }
    }
    return toQt(group) + QLatin1Char('/') + toQt(key);
}

std::unique_ptr<QSettings> openSettings() {
    std::lock_guard lock(g_mutex);
    if (!g_file.empty()) {
        return std::make_unique<QSettings>(toQt(g_file), QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zv"),
                                       QStringLiteral("zv"));
}

std::optional<QVariant> read(short scope, const std::string& section, const std::string& key) {
    if (scope != kUserScope) {
        return std::nullopt;
    }
    const auto settings = openSettings();
    const QVariant v = settings->value(settingsKey(section, key));
    if (!v.isValid()) {
        return std::nullopt;
    }
    return v;
}

short write(short scope, const std::string& section, const std::string& key, const QVariant& value) {
    if (scope != kUserScope) {
        return 1;
    }
    const auto settings = openSettings();
    settings->setValue(settingsKey(section, key), value);
    // setValue changes only the copy in memory; sync writes it out now, so that the status tested
    // next covers the file access too.
    settings->sync();
    return settings->status() == QSettings::NoError ? 0 : 1;
}

} // namespace

short xpref_get_value(short scope, const std::string& section, const std::string& key, short /*kind*/,
                      std::string& value) {
    value.clear();
    const std::optional<QVariant> v = read(scope, section, key);
    if (!v) {
        return 1;
    }
    value = fromQt(v->toString());
    return 0;
}

short xpref_get_value(short scope, const std::string& section, const std::string& key, short /*kind*/,
                      double& value) {
    value = 0;
    const std::optional<QVariant> v = read(scope, section, key);
    if (!v) {
        return 1;
    }
    // A number read back from an INI file arrives as text and is parsed here. Text such as "abc"
    // leaves ok false and is answered like a missing value, with the number still 0.
    bool ok = false;
    const double d = v->toDouble(&ok);
    if (!ok) {
        return 1;
    }
    value = d;
    return 0;
}

short xpref_put_value(short scope, const std::string& section, const std::string& key, short /*kind*/,
                      const std::string& value) {
    return write(scope, section, key, QVariant(toQt(value)));
}

short xpref_put_value(short scope, const std::string& section, const std::string& key, short /*kind*/,
                      double value) {
    return write(scope, section, key, QVariant(value));
}

namespace platform {

void setPreferencesFile(std::string path) {
    std::lock_guard lock(g_mutex);
    g_file = std::move(path);
}

std::string preferencesFile() {
    // Asking QSettings for the name gives the default location too, when g_file is empty.
    return fromQt(openSettings()->fileName());
}

} // namespace platform
