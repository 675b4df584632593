#pragma once
// The display: mode, surfaces, the one locked drawing target, the clip
// rectangle and the failure boxes.
#include <array>
#include <cstdint>
#include <memory>

#include "os/display.h"
#include "os/window.h"

// The game's only window; every failure box belongs to it.
extern std::unique_ptr<os::Window> MainWnd;

extern std::unique_ptr<os::Display> lpDD;
extern std::unique_ptr<os::Surface> lpDDSPrimary;
extern std::unique_ptr<os::Surface> lpDDSOff2;

extern int VideoMode;
extern int ScreenWidth;
extern int ScreenHeight;

struct VideoModeRecord {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
};
constexpr int VideoModeCapacity = 99;

// The drawing target published by LockSurface.
extern uint8_t* ScreenBits;
extern int ScreenPitch;
extern int ScreenLockHeight;
extern int SurfaceLocked;

// All four edges inclusive.
struct ClipRectangle {
    int left;
    int top;
    int right;
    int bottom;
};
extern ClipRectangle ClipRect;

int SetVideoMode(int mode);
int EnumVideoModes();
int HasVideoMode(int width, int height, int bitsPerPixel);
int CreateOffScreen(std::unique_ptr<os::Surface>& out, int width, int height, int keyed);
int LockSurface(os::Surface* surface);
int UnlockSurface(os::Surface* surface);
void SetClipRect(int left, int top, int right, int bottom);
void GetClipRect(int& left, int& top, int& right, int& bottom);

// The width of the locked surface in pixels, 0 when none is locked. Drawing
// never passes it, nor ScreenLockHeight.
int LockedSurfaceWidth();

int ErrorBox(os::Window* window, const char* caption);
int ErrorBoxF(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A failure code as the player sees it: lower-case hexadecimal, no prefix.
void CodeBox(uint32_t code, const char* caption);

// The display given back: the desktop's mode restored, then the surfaces,
// the palette and the display released; what is already gone is skipped.
void ReleaseDirectDraw();
