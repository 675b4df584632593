#pragma once
// Words read back from saved objects and stage files can hold any value:
// arithmetic on them is done wide and held to the 32-bit range, so that a
// sum never wraps into its opposite and a counter never wraps to negative.
#include <algorithm>
#include <cstdint>
#include <limits>

constexpr int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// One more, staying at the top of the range.
constexpr void CountUp(int32_t& counter) {
    if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}
