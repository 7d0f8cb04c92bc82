#pragma once

#include <cstdint>

// A width and a height (MFC's CSize), in whatever units its user states.
struct CSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;

    friend bool operator==(const CSize&, const CSize&) = default;
};
