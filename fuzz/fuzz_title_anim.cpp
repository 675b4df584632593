// Title animation files: any bytes parse or are refused, and every frame of a
// parsed one draws inside a small locked surface at a few positions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "os/display.h"
#include "platform/display.h"
#include "platform/title_anim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TitleAnim anim;
    if (!ParseAnimation(std::span(data, size), anim)) return 0;
    if (anim.index.size() != static_cast<size_t>(anim.header.frameCount)) std::abort();
    if (anim.data.size() != static_cast<size_t>(anim.header.totalSize)) std::abort();

    os::Surface surface(nullptr, 40, 30, 8, false, 44);
    if (!LockSurface(&surface)) std::abort();
    const int frames = static_cast<int>(anim.index.size());
    for (int f = 0; f < frames && f < 64; ++f) {
        DrawTitleAnimFrame(anim, f, 0, 0);
        DrawTitleAnimFrame(anim, -f - 1, -3, 25);
        DrawTitleAnimFrame(anim, f + frames, 37, -2);
    }
    UnlockSurface(&surface);
    // The bytes past each row belong to no pixel: nothing may reach them.
    for (int y = 0; y < 30; ++y)
        for (int x = 40; x < 44; ++x)
            if (surface.Pixels()[static_cast<size_t>(y) * 44 + x] != 0) std::abort();
    FreeAnimation(&anim);
    return 0;
}
