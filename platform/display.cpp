// The display's mode and surfaces, the one locked drawing target, the clip rectangle and the failure boxes.
// The movie player's build adds the 16-bit modes, the back surface and the pixel format.
#include "platform/display.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>

#include "os/clock.h"
#include "os/message_box.h"
#include "platform/palette.h"
#include "platform/platform_state.h"

// Destroyed in reverse order: surfaces go before the display, the window last.
std::unique_ptr<os::Window> MainWnd;
std::unique_ptr<os::Display> lpDD;
std::unique_ptr<os::Surface> lpDDSPrimary;
std::unique_ptr<os::Surface> lpDDSOff2;

int VideoMode = graphics_profile::StartMode;
int ScreenWidth = 640;
int ScreenHeight = 480;

#if TOVAN_PLAYER_GRAPHICS
int ScreenBitsPerPixel = 8;
os::Surface* lpDDSBack = nullptr;
DrawTargetRecord DrawTarget{nullptr, 640, 480};
PixelFormatRecord PixelFormat{};
#else
uint8_t* ScreenBits = nullptr;
int ScreenPitch = 640;
int ScreenLockHeight = 480;
#endif
int SurfaceLocked = 0;

ClipRectangle ClipRect{0, 0, 0, 0};

namespace {

os::Surface* lockedSurface = nullptr;

// A surface that stays lost or busy must not hang the game: after this many
// tries the lock counts as refused.
constexpr int LockAttempts = 100;

#if TOVAN_PLAYER_GRAPHICS
// The off-screen back surface of windowed use.
std::unique_ptr<os::Surface> windowedBack;
#endif

// Stores the mode and its size (another number keeps the size), then asks
// the display for it; a refusal is not reported.
bool TakeVideoMode(int mode) {
    VideoMode = mode;
    const bool known = mode >= 1 && mode <= static_cast<int>(graphics_profile::Modes.size());
    if (known) {
        ScreenWidth = graphics_profile::Modes[mode - 1].width;
        ScreenHeight = graphics_profile::Modes[mode - 1].height;
    }
#if TOVAN_PLAYER_GRAPHICS
    if (known) ScreenBitsPerPixel = graphics_profile::Modes[mode - 1].bitsPerPixel;
    const int bitsPerPixel = ScreenBitsPerPixel;
#else
    const int bitsPerPixel = 8;
#endif
    return lpDD && lpDD->SetDisplayMode(ScreenWidth, ScreenHeight, bitsPerPixel);
}

bool CreatePrimary(int backBuffers) {
    lpDDSPrimary = lpDD->CreatePrimarySurface(backBuffers);
    if (lpDDSPrimary) return true;
    os::MessageBox("12000", "Error");
    CodeBox(static_cast<uint32_t>(os::SurfaceStatus::Failed), "code");
    return false;
}

// A lock and unlock of the primary publish the new mode's pitch and height.
void PublishPrimary() {
    if (LockSurface(lpDDSPrimary.get())) UnlockSurface(lpDDSPrimary.get());
}

}  // namespace

#if TOVAN_PLAYER_GRAPHICS
int SetVideoMode(int mode, int level) {
    if (!TakeVideoMode(mode)) return 0;
    lpDDSBack = nullptr;
    windowedBack.reset();
    if (level == LevelExclusiveFullScreen) {
        if (!CreatePrimary(1)) return 0;
        lpDDSBack = lpDDSPrimary->BackBuffer();
        if (!lpDDSBack) {
            os::MessageBox("GetAttachedSurface", "Error");
            return 0;
        }
    } else if (level == LevelNormal) {
        lpDDSPrimary = lpDD->CreatePrimarySurface(0);
        if (!lpDDSPrimary) {
            os::MessageBox("Create Surface", "Error");
            return 0;
        }
        // Presenting into a window is already clipped to it: there is no
        // clipper to make or attach here.
        windowedBack = lpDD->CreateSurface(ScreenWidth, ScreenHeight);
        lpDDSBack = windowedBack.get();
        if (!lpDDSBack) {
            os::MessageBox("Create Surface2", "Error");
            return 0;
        }
    } else {
        return 0;
    }
    PublishPrimary();
    const os::ColourMasks masks = lpDDSPrimary->Masks();
    PixelFormat = PixelFormatFromMasks(ScreenBitsPerPixel, masks.red, masks.green, masks.blue);
    return 1;
}

PixelFormatRecord PixelFormatFromMasks(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue) {
    if (bitsPerPixel != 16) return {5, 2, 0, 32, 32, 64};
    // A zero mask has no lowest bit to count up to.
    const uint32_t masks[3] = {red ? red : 0xF800u, green ? green : 0x07E0u, blue ? blue : 0x001Fu};
    int shifts[3];
    int scales[3];
    for (int i = 0; i < 3; ++i) {
        shifts[i] = std::countr_zero(masks[i]);
        // A component wider than 8 bits would divide by zero.
        scales[i] = std::max(1, static_cast<int>(256 / (masks[i] >> shifts[i])));
    }
    return {shifts[0], shifts[1], shifts[2], scales[0], scales[1], scales[2]};
}
#else
int SetVideoMode(int mode) {
    if (!TakeVideoMode(mode)) return 0;
    if (!CreatePrimary(0)) return 0;
    PublishPrimary();
    return 1;
}
#endif

int EnumVideoModes() {
    Platform.videoModeCount = 0;
    if (!lpDD) return -1;
    for (const os::DisplayMode& m : lpDD->EnumDisplayModes()) {
        if (Platform.videoModeCount == VideoModeCapacity) break;
        Platform.videoModes[Platform.videoModeCount++] = {m.width, m.height, m.bitsPerPixel};
    }
    return Platform.videoModeCount;
}

int HasVideoMode(int width, int height, int bitsPerPixel) {
    for (int i = 0; i < Platform.videoModeCount; ++i) {
        const VideoModeRecord& r = Platform.videoModes[i];
        if (r.width == width && r.height == height && r.bitsPerPixel == bitsPerPixel) return 1;
    }
    return 0;
}

int CreateOffScreen(std::unique_ptr<os::Surface>& out, int width, int height, int keyed) {
#if TOVAN_PLAYER_GRAPHICS
    if (!lpDD) return 0;
#endif
    std::unique_ptr<os::Surface> surface = lpDD ? lpDD->CreateSurface(width, height) : nullptr;
    if (!surface) {
        os::MessageBox("어프 스크린을 잡을 수 없습니다.", "에러 ");
        return 0;
    }
    if (keyed == 1) surface->SetColorKey(graphics_profile::KeyIndex, graphics_profile::KeyIndex);
    out = std::move(surface);
    return 1;
}

int LockWithRetries(os::Surface* surface, os::SurfaceView& view) {
    os::SurfaceStatus status = os::SurfaceStatus::Failed;
    for (int attempt = 0; surface && attempt < LockAttempts; ++attempt) {
        status = surface->Lock(view);
        if (status == os::SurfaceStatus::Ok) return 1;
        if (status == os::SurfaceStatus::Lost) {
            surface->Restore();
        } else if (status != os::SurfaceStatus::StillDrawing &&
                   !(status == os::SurfaceStatus::Busy && graphics_profile::LockWaitsWhileBusy)) {
            break;
        }
        if (attempt >= 10) os::SleepMs(1);
    }
    CodeBox(static_cast<uint32_t>(status), "000");
#if TOVAN_PLAYER_GRAPHICS
    if (status == os::SurfaceStatus::Busy) os::MessageBox("SurfaceBusy Error", "Error");
#else
    os::MessageBox("Surface Error", "Error");
#endif
    return 0;
}

int LockSurface(os::Surface* surface) {
    if (SurfaceLocked == 1) {
        os::MessageBox("Already locked ", "");
        return 0;
    }
    SurfaceLocked = 1;
    os::SurfaceView view;
    if (!LockWithRetries(surface, view)) {
        SurfaceLocked = 0;
        return 0;
    }
#if TOVAN_PLAYER_GRAPHICS
    const int bytesPerPixel = std::max(1, surface->BitsPerPixel() / 8);
    DrawTarget = {view.bits, view.pitch / bytesPerPixel, view.height, view.width, bytesPerPixel};
#else
    ScreenBits = view.bits;
    ScreenPitch = view.pitch;
    ScreenLockHeight = view.height;
#endif
    lockedSurface = surface;
    return 1;
}

int UnlockSurface(os::Surface* surface) {
    if (SurfaceLocked == 1) {
        SurfaceLocked = 0;
    } else {
        os::MessageBox("already unlock", "");
    }
    if (lockedSurface == surface) {
        lockedSurface = nullptr;
#if TOVAN_PLAYER_GRAPHICS
        // The pixels are the surface's again, and it may go away.
        if (surface) DrawTarget.bits = nullptr;
#endif
    }
    if (surface) surface->Unlock();
    return 1;
}

void SetClipRect(int left, int top, int right, int bottom) { ClipRect = {left, top, right, bottom}; }

void GetClipRect(int& left, int& top, int& right, int& bottom) {
    left = ClipRect.left;
    top = ClipRect.top;
    right = ClipRect.right;
    bottom = ClipRect.bottom;
}

int LockedSurfaceWidth() { return SurfaceLocked == 1 && lockedSurface ? lockedSurface->Width() : 0; }

#if TOVAN_PLAYER_GRAPHICS
int ErrorBox(os::Window*, const char* text) {
    os::MessageBox(text ? text : "", "에러");
    return 1;
}
#else
int ErrorBox(os::Window*, const char* caption) {
    os::MessageBox("", caption ? caption : "");
    return 1;
}
#endif

int ErrorBoxF(const char* caption, const char* format, ...) {
    char text[256] = "";
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    os::MessageBox(text, caption ? caption : "");
    return 1;
}

void CodeBox(uint32_t code, const char* caption) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", code);
    os::MessageBox(text, caption);
}

void ReleaseDirectDraw() {
    if (lpDD) lpDD->RestoreDisplayMode();
    lpDDSPrimary.reset();
    lpDDPal.reset();
    lpDDSOff2.reset();
    lpDD.reset();
}
