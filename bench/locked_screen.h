#pragma once
// A 1024x768 surface locked as the drawing target, with the clip on all of
// it, for as long as a benchmark runs, as a frame's drawing keeps it.
#include <algorithm>
#include <cstdint>

#include "platform/display.h"

namespace bench_support {

constexpr int ScreenW = 1024;
constexpr int ScreenH = 768;

struct LockedScreen {
    explicit LockedScreen(uint8_t fill = 0) : surface(nullptr, ScreenW, ScreenH, 8, false) {
        ScreenWidth = ScreenW;
        ScreenHeight = ScreenH;
        LockSurface(&surface);
        ClipRect = {0, 0, ScreenW - 1, ScreenH - 1};
        std::fill(surface.Pixels().begin(), surface.Pixels().end(), fill);
    }
    ~LockedScreen() { UnlockSurface(&surface); }
    os::Surface surface;
};

}  // namespace bench_support
