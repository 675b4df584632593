#pragma once
#include <cstdint>

namespace os {

// Milliseconds from a monotonic clock; wraps like a 32-bit counter. Both the
// multimedia timer and the runtime's millisecond clock of the game read this,
// never CPU time.
uint32_t TimeGetTime();

void SleepMs(uint32_t ms);

// Replaces the clock for as long as it lives; SleepMs then advances it instead
// of sleeping. For tests of timed code.
class FakeClock {
  public:
    explicit FakeClock(uint32_t start = 0);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Advance(uint32_t ms) { now_ += ms; }
    void Set(uint32_t ms) { now_ = ms; }
    uint32_t Now() const { return now_; }

  private:
    uint32_t now_;
    FakeClock* previous_;
};

}  // namespace os
