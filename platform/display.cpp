#include "platform/display.h"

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

int VideoMode = 1;
int ScreenWidth = 640;
int ScreenHeight = 480;

uint8_t* ScreenBits = nullptr;
int ScreenPitch = 640;
int ScreenLockHeight = 480;
int SurfaceLocked = 0;

ClipRectangle ClipRect{0, 0, 0, 0};

namespace {

os::Surface* lockedSurface = nullptr;

// A surface that stays lost or busy must not hang the game: after this many
// tries the lock counts as refused.
constexpr int LockAttempts = 100;

}  // namespace

int SetVideoMode(int mode) {
    VideoMode = mode;
    static constexpr std::array<std::pair<int, int>, 3> sizes{{{640, 480}, {800, 600}, {1024, 768}}};
    if (mode >= 1 && mode <= 3) {
        ScreenWidth = sizes[mode - 1].first;
        ScreenHeight = sizes[mode - 1].second;
    }
    if (!lpDD || !lpDD->SetDisplayMode(ScreenWidth, ScreenHeight, 8)) return 0;
    lpDDSPrimary = lpDD->CreatePrimarySurface();
    if (!lpDDSPrimary) {
        os::MessageBox("12000", "Error");
        CodeBox(static_cast<uint32_t>(os::SurfaceStatus::Failed), "code");
        return 0;
    }
    if (LockSurface(lpDDSPrimary.get())) UnlockSurface(lpDDSPrimary.get());
    return 1;
}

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
    std::unique_ptr<os::Surface> surface = lpDD ? lpDD->CreateSurface(width, height) : nullptr;
    if (!surface) {
        os::MessageBox("어프 스크린을 잡을 수 없습니다.", "에러 ");
        return 0;
    }
    if (keyed == 1) surface->SetColorKey(1, 1);
    out = std::move(surface);
    return 1;
}

int LockSurface(os::Surface* surface) {
    if (SurfaceLocked == 1) {
        os::MessageBox("Already locked ", "");
        return 0;
    }
    SurfaceLocked = 1;
    os::SurfaceStatus status = os::SurfaceStatus::Failed;
    os::SurfaceView view;
    for (int attempt = 0; surface && attempt < LockAttempts; ++attempt) {
        status = surface->Lock(view);
        if (status == os::SurfaceStatus::Ok) {
            ScreenBits = view.bits;
            ScreenPitch = view.pitch;
            ScreenLockHeight = view.height;
            lockedSurface = surface;
            return 1;
        }
        if (status == os::SurfaceStatus::Lost) {
            surface->Restore();
        } else if (status != os::SurfaceStatus::Busy && status != os::SurfaceStatus::StillDrawing) {
            break;
        }
        if (attempt >= 10) os::SleepMs(1);
    }
    CodeBox(static_cast<uint32_t>(status), "000");
    os::MessageBox("Surface Error", "Error");
    SurfaceLocked = 0;
    return 0;
}

int UnlockSurface(os::Surface* surface) {
    if (SurfaceLocked == 1) {
        SurfaceLocked = 0;
    } else {
        os::MessageBox("already unlock", "");
    }
    if (lockedSurface == surface) lockedSurface = nullptr;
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

int ErrorBox(os::Window*, const char* caption) {
    os::MessageBox("", caption ? caption : "");
    return 1;
}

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
