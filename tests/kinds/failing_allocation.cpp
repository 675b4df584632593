#include "tests/kinds/failing_allocation.h"

#include <cstddef>
#include <new>

namespace {

std::size_t failingSize = 0;  // 0: none fails

}  // namespace

namespace testing_support {

void FailNextNothrowAllocation(std::size_t size) { failingSize = size; }

}  // namespace testing_support

// Every allocation that asks not to throw in this test program: through the
// ordinary one, so that its delete and the sanitizers' bookkeeping match.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (size == failingSize) {
        failingSize = 0;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
