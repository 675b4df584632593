#pragma once
// The display: mode, surfaces, the one locked drawing target, the clip
// rectangle and the failure boxes.
#include <array>
#include <cstdint>
#include <memory>

#include "os/display.h"
#include "os/window.h"
#include "platform/graphics_profile.h"

// The program's only window; every failure box belongs to it.
extern std::unique_ptr<os::Window> MainWnd;

extern std::unique_ptr<os::Display> lpDD;
extern std::unique_ptr<os::Surface> lpDDSPrimary;
extern std::unique_ptr<os::Surface> lpDDSOff2;

extern int VideoMode;
extern int ScreenWidth;
extern int ScreenHeight;

constexpr int VideoModeCapacity = graphics_profile::ModeListCapacity;

#if TOVAN_PLAYER_GRAPHICS
extern int ScreenBitsPerPixel;

// The back surface: the primary's attached back buffer (which goes with the
// primary), or in windowed use an off-screen surface of the mode's size.
extern os::Surface* lpDDSBack;

// The drawing target published by LockSurface; the pitch is counted in pixels.
// Drawing keeps to its width (the locked surface's, or the pitch of memory
// given to SetDrawTarget) and draws nothing with pixels wider than its own;
// it has no pixels once the surface that published it is unlocked.
struct DrawTargetRecord {
    uint8_t* bits;
    int pitch;
    int height;
    int width = 0;
    int bytesPerPixel = 1;
};
extern DrawTargetRecord DrawTarget;

// A colour component c (0-255) becomes (c / scale) << shift in a pixel.
struct PixelFormatRecord {
    int redShift;
    int greenShift;
    int blueShift;
    int redScale;
    int greenScale;
    int blueScale;
    bool operator==(const PixelFormatRecord&) const = default;
};
extern PixelFormatRecord PixelFormat;

// From the colour masks of a 16-bit surface; an 8-bit mode reads a byte as
// 3:3:2. A zero mask is taken as its 5:6:5 mask.
PixelFormatRecord PixelFormatFromMasks(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue);

// The levels SetVideoMode is given.
constexpr int LevelExclusiveFullScreen = 1;  // a flipping primary with one back buffer
constexpr int LevelNormal = 2;               // in a window: the primary and an off-screen back surface
#else
// The drawing target published by LockSurface.
extern uint8_t* ScreenBits;
extern int ScreenPitch;
extern int ScreenLockHeight;
#endif
extern int SurfaceLocked;

// All four edges inclusive.
struct ClipRectangle {
    int left;
    int top;
    int right;
    int bottom;
};
extern ClipRectangle ClipRect;

#if TOVAN_PLAYER_GRAPHICS
int SetVideoMode(int mode, int level);
#else
int SetVideoMode(int mode);
#endif
int EnumVideoModes();
int HasVideoMode(int width, int height, int bitsPerPixel);
int CreateOffScreen(std::unique_ptr<os::Surface>& out, int width, int height, int keyed);
int LockSurface(os::Surface* surface);
int UnlockSurface(os::Surface* surface);
// The lock's retries and failure boxes alone: neither SurfaceLocked nor the
// drawing target is touched. 1 when `surface` is locked into `view`.
int LockWithRetries(os::Surface* surface, os::SurfaceView& view);
void SetClipRect(int left, int top, int right, int bottom);
void GetClipRect(int& left, int& top, int& right, int& bottom);

// The width of the locked surface in pixels, 0 when none is locked. Drawing
// never passes it, nor ScreenLockHeight.
int LockedSurfaceWidth();

#if TOVAN_PLAYER_GRAPHICS
// The text with the caption "에러".
int ErrorBox(os::Window* window, const char* text);
#else
int ErrorBox(os::Window* window, const char* caption);
#endif
int ErrorBoxF(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A failure code as the player sees it: lower-case hexadecimal, no prefix.
void CodeBox(uint32_t code, const char* caption);

// The display given back: the desktop's mode restored, then the surfaces,
// the palette and the display released; what is already gone is skipped.
void ReleaseDirectDraw();
