#pragma once
// Record security at the data layer: whether the operator may not see a prefix key of a level
// (1 A, 2 AB, 3 ABC), asked by the GL module's cursors and the GL master file's own cursor.
// Seam: the record-security service installs the real check; until then nothing is refused.

#include <functional>
#include <string>

namespace platform {

using PrefixGuard = std::function<bool(int level, const std::string& key)>;
void set_prefix_guard(PrefixGuard guard);
bool prefix_refused(int level, const std::string& key);
// An account is refused when the deepest-level prefix of its prefix part is.
bool account_refused(const std::string& accountKey);

} // namespace platform
