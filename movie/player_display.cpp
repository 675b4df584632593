// The player's display members beside the mode set-up.
#include "movie/player_display.h"

#include <algorithm>
#include <cstring>

#include "movie/player_colours.h"
#include "platform/display.h"

int ReinitVideoMode(int mode, int level) {
    lpDDPal.reset();
    // The back buffer goes with the primary.
    lpDDSBack = nullptr;
    lpDDSPrimary.reset();
    return SetVideoMode(mode, level);
}

int IsSurfaceLocked() { return SurfaceLocked; }

void SetDrawTarget(std::span<uint8_t> pixels, int pitch, int height) {
    const int bytesPerPixel = ScreenBitsPerPixel == 16 ? 2 : 1;
    const int pitchPixels = std::max(0, pitch) / bytesPerPixel;
    // Only rows the memory holds whole can be drawn on.
    const size_t rowBytes = static_cast<size_t>(pitchPixels) * bytesPerPixel;
    const int rows =
        rowBytes == 0 ? 0 : static_cast<int>(std::min<size_t>(std::max(0, height), pixels.size() / rowBytes));
    DrawTarget = {rows > 0 ? pixels.data() : nullptr, pitchPixels, rows, pitchPixels, bytesPerPixel};
}

int ClearSurface(os::Surface* surface) {
    os::SurfaceView view;
    if (!LockWithRetries(surface, view)) return 0;
    std::memset(view.bits, 0, static_cast<size_t>(view.pitch) * view.height);
    surface->Unlock();
    return 1;
}
