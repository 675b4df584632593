#include "app/frame_pacing.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(FramePacing, ThePeriodFollowsTheGameSpeedOrTheNetwork) {
    struct Case {
        int speed, net;
        int32_t wait;
        int period;
    };
    for (auto [speed, net, wait, period] : std::to_array<Case>({
             {0, 0, 0, 55},
             {1, 0, 0, 51},
             {4, 0, 0, 39},
             {5, 0, 0, 35},
             {8, 0, 0, 24},
             {9, 0, 0, 20},
             {10, 0, 0, 20},
             {-1, 0, 0, 20},
             {5, 1, 0, 40},
             {0, 1, 7, 47},  // a network game ignores the speed
         }))
        EXPECT_EQ(FramePeriod(speed, net, wait), period) << speed << " " << net << " " << wait;
}

TEST(FramePacing, EarlyOnTimeLateAndVeryLateFrames) {
    // The previous frame was due at Due; the mark becomes this frame's due time.
    constexpr uint32_t Due = 10'000;
    constexpr int P = 35;
    struct Case {
        const char* what;
        uint32_t now;
        int toggle;
        FramePace expected;
    };
    for (const auto& c : std::to_array<Case>({
             {"early: waits out the period", Due + 5, 0, {30, Due + 35, 0, 0}},
             {"just started: a whole period", Due, 1, {35, Due + 35, 0, 1}},
             {"due now: runs at once", Due + 35, 0, {0, Due + 35, 0, 0}},
             // Up to half a period late counts as on time: the cadence stays exact.
             {"10 ms late keeps the cadence", Due + 45, 0, {0, Due + 35, 0, 0}},
             {"17 ms late still on time", Due + 52, 0, {0, Due + 35, 0, 0}},
             {"20 ms late skips drawing", Due + 55, 0, {0, Due + 35, 1, 1}},
             {"the next late frame draws", Due + 55, 1, {0, Due + 35, 0, 0}},
             // More than a period late: the lost time is dropped, the next frame is due at once.
             {"a period late", Due + 70, 0, {0, Due + 35, 1, 1}},
             {"far behind", Due + 1000, 0, {0, Due + 1000 - 35, 1, 1}},
         })) {
        const FramePace pace = PaceFrame(c.now, Due, P, c.toggle);
        EXPECT_EQ((std::array{pace.wait, pace.mark}), (std::array{c.expected.wait, c.expected.mark})) << c.what;
        EXPECT_EQ((std::array{pace.drawSkip, pace.skipToggle}),
                  (std::array{c.expected.drawSkip, c.expected.skipToggle}))
            << c.what;
    }
}

TEST(FramePacing, TheClockWrappingDoesNotStallTheGame) {
    const uint32_t due = 0xFFFF'FFF0u;
    const FramePace onTime = PaceFrame(due + 40, due, 35, 0);  // now has wrapped past zero
    EXPECT_EQ(onTime.wait, 0u);
    EXPECT_EQ(onTime.mark, due + 35);
    const FramePace early = PaceFrame(due + 20, due, 35, 0);
    EXPECT_EQ(early.wait, 15u);
}

TEST(FramePacing, OverManyFramesLateDrawingIsSkippedOnAlternateFrames) {
    // Every frame arrives 60 ms after the previous one at a 35 ms period.
    uint32_t mark = 0;
    uint32_t now = 0;
    int toggle = 0;
    std::array<int, 6> skips{};
    for (int& skip : skips) {
        now += 60;
        const FramePace pace = PaceFrame(now, mark, 35, toggle);
        mark = pace.mark;
        toggle = pace.skipToggle;
        skip = pace.drawSkip;
    }
    EXPECT_EQ(skips, (std::array{1, 0, 1, 0, 1, 0}));
}

}  // namespace
