#pragma once
// The allocation a class of the factory makes, refused on request: the one
// way left to reach the factory's "no storage" path once every class is in
// the game.
#include <cstddef>

namespace testing_support {

// The next allocation of `size` bytes that asks not to throw gets nothing.
void FailNextNothrowAllocation(std::size_t size);

}  // namespace testing_support
