#pragma once

#include <type_traits>

// Stores `value` into `record` through `set` when it differs from what `get` reads, and notes the
// change in `changed` (which it never clears): an option dialog copies each value back this way so
// that OK writes only what the user changed.
template <class R, class T, class Arg>
void copy_back(const std::type_identity_t<std::remove_cvref_t<T>>& value, std::type_identity_t<R>& record,
               T (R::*get)() const, void (R::*set)(Arg), bool& changed) {
    if (value != (record.*get)()) {
        (record.*set)(value);
        changed = true;
    }
}
