#pragma once

#include <string>

// Preferences: small values the operator's own runs keep between sessions (column widths of the
// choosers, sort orders), by section and key. A section is written with '\' between its parts, as
// the callers build it ("zv\Setup Prefix Groups").
//
// Scope 1 is the operator's own preferences, the only scope the system uses; other scopes are
// refused. The fourth argument is the framework's value kind (0 text, 1 number); here the type of
// the value tells the kind, and the argument is not checked.
//
// Getters answer 0 when the value was found; otherwise non-zero, with the text cleared or the
// number 0. Setters answer 0 when the value was stored.

short xpref_get_value(short scope, const std::string& section, const std::string& key, short kind,
                      std::string& value);
short xpref_get_value(short scope, const std::string& section, const std::string& key, short kind,
                      double& value);
short xpref_put_value(short scope, const std::string& section, const std::string& key, short kind,
                      const std::string& value);
short xpref_put_value(short scope, const std::string& section, const std::string& key, short kind,
                      double value);

namespace platform {

// The file the preferences are kept in: by default "zv/zv.ini" in the user's configuration folder.
// Setting a path (tests, a portable install) keeps them there instead; an empty path goes back.
void setPreferencesFile(std::string path);
std::string preferencesFile();

} // namespace platform
