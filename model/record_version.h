#pragma once

#include <cstdint>

// Old-format readers refuse a record version above the one they know; the versions compare
// unsigned, so a negative stored version is refused too.
inline bool version_above(std::int32_t version, std::int32_t known) {
    return static_cast<std::uint32_t>(version) > static_cast<std::uint32_t>(known);
}

// A record of `version` holds the fields that came with version `first` (compared unsigned, as
// above).
inline bool version_has(std::int32_t version, std::int32_t first) {
    return static_cast<std::uint32_t>(version) >= static_cast<std::uint32_t>(first);
}
