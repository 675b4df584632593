#pragma once
// Holding the simulation to one logic frame per period of the game speed.
// Logic never falls behind by skipping itself: a late frame draws nothing
// on every second late frame, and time lost by more than a period is
// dropped, not caught up.
#include <cstdint>

// The frame period in ms: game speeds 0-8 give 55 down to 24 ms, any other
// 20 ms; a network game runs at 40 ms plus the lockstep's last wait.
int FramePeriod(int gameSpeed, int netGame, int32_t netWaitTime);

struct FramePace {
    uint32_t wait;  // ms to wait before the frame runs
    uint32_t mark;  // when the frame counts as due, for the next one
    int drawSkip;   // 1: nothing drawn or presented this frame
    int skipToggle;
};

// The pace of a frame starting at `now`, the previous one having been due
// at `mark`.
FramePace PaceFrame(uint32_t now, uint32_t mark, int period, int skipToggle);
