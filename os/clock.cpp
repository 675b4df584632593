// The monotonic millisecond clock and its sleep, and the fake clock that stands in for both in tests.
#include "os/clock.h"

#include <chrono>
#include <thread>

namespace os {
namespace {

FakeClock* fakeClock = nullptr;

}  // namespace

uint32_t TimeGetTime() {
    if (fakeClock) return fakeClock->Now();
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void SleepMs(uint32_t ms) {
    if (fakeClock) {
        fakeClock->Advance(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

FakeClock::FakeClock(uint32_t start) : now_(start), previous_(fakeClock) { fakeClock = this; }

FakeClock::~FakeClock() { fakeClock = previous_; }

}  // namespace os
