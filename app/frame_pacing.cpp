// The frame period of each game speed, and the pace of one frame: how long it waits, or, late, whether it draws.
#include "app/frame_pacing.h"

#include <algorithm>
#include <array>

int FramePeriod(int gameSpeed, int netGame, int32_t netWaitTime) {
    static constexpr std::array<int, 9> Periods{55, 51, 47, 43, 39, 35, 32, 28, 24};
    if (netGame == 1) return 40 + netWaitTime;
    return gameSpeed >= 0 && gameSpeed < static_cast<int>(Periods.size()) ? Periods[static_cast<size_t>(gameSpeed)]
                                                                          : 20;
}

FramePace PaceFrame(uint32_t now, uint32_t mark, int period, int skipToggle) {
    // Differences of the wrapping clock, read as signed.
    const int64_t sinceDue = static_cast<int32_t>(now - mark);
    const int64_t p = std::max(period, 0);
    if (sinceDue < p) {
        const int64_t wait = std::min(std::max(p - sinceDue, int64_t{0}), p);
        return {static_cast<uint32_t>(wait), now + static_cast<uint32_t>(wait), 0, skipToggle};
    }
    const int64_t late = sinceDue - p;
    if (late <= p / 2) return {0, mark + static_cast<uint32_t>(p), 0, skipToggle};
    const int drawSkip = skipToggle == 0 ? 1 : 0;
    return {0, now - static_cast<uint32_t>(std::min(late, p)), drawSkip, drawSkip};
}
