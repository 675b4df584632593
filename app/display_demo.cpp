// Opens the display at 640x480 with 8 bits a pixel, draws a test picture with
// the drawing primitives through a palette of our own, and waits for Esc or a
// mouse click.
#include <cstdio>

#include "app/demo_window.h"
#include "os/message_box.h"
#include "os/window.h"
#include "platform/platform.h"

namespace {

// Index 0 black, 1-6 the primaries and their mixes, 16-79 a grey ramp.
Palette6 DemoPalette() {
    Palette6 p{};
    const uint8_t colours[7][3] = {{0, 0, 0},   {63, 0, 0},  {0, 63, 0}, {0, 0, 63},
                                   {63, 63, 0}, {0, 63, 63}, {63, 0, 63}};
    for (int i = 0; i < 7; ++i)
        for (int c = 0; c < 3; ++c) p[3 * i + c] = colours[i][c];
    for (int i = 0; i < 64; ++i)
        for (int c = 0; c < 3; ++c) p[3 * (16 + i) + c] = static_cast<uint8_t>(i);
    return p;
}

void DrawPicture() {
    if (!LockSurface(lpDDSOff2.get())) return;
    FillScreen(0);
    // Four quadrants in known colours, probed by the window test.
    FillRectangle(0, 0, 319, 239, 1);
    FillRectangle(320, 0, 639, 239, 2);
    FillRectangle(0, 240, 319, 479, 3);
    FillRectangle(320, 240, 639, 479, 4);
    // A grey ramp band through the middle, a framed box, and clipped shapes.
    for (int i = 0; i < 64; ++i) FillRectangle(64 + i * 8, 200, 71 + i * 8, 279, 16 + i);
    DrawRectangle(20, 20, 300, 220, 5);
    SetClipRect(340, 260, 620, 460);
    FillRectangleClip(300, 300, 700, 400, 6);
    DrawRectangleClip(360, 250, 600, 440, 0);
    UnlockSurface(lpDDSOff2.get());
    lpDDSPrimary->BltFast(0, 0, *lpDDSOff2);
}

}  // namespace

int main() {
    if (!demo_window::OpenDemoScreen("display_demo")) return 1;
    GamePalette = DemoPalette();
    lpDDPal = SetSurfacePalette(lpDD.get(), lpDDSPrimary.get(), GamePalette);
    os::ShowCursor(false);
    DrawPicture();

    const int code = demo_window::RunUntilDismissed(*MainWnd);
    ReleaseDirectDraw();
    MainWnd.reset();
    return code;
}
