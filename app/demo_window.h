#pragma once
// The window of the small display programs: a picture stays up until Esc or
// a mouse click, then the window closes and the loop gives the exit code.
#include <cstdio>

#include "os/message_box.h"
#include "os/window.h"
#include "platform/display.h"

namespace demo_window {

inline bool& QuitRequested() {
    static bool requested = false;
    return requested;
}

inline intptr_t WndProc(os::Window& window, os::Msg message, uint32_t wParam, int32_t lParam) {
    switch (message) {
        case os::Msg::KeyDown:
            if (wParam == os::vk::Escape) QuitRequested() = true;
            break;
        case os::Msg::LButtonDown:
        case os::Msg::RButtonDown: QuitRequested() = true; break;
        case os::Msg::Destroy: os::PostQuitMessage(0); break;
        default: break;
    }
    return os::DefWindowProc(window, message, wParam, lParam);
}

// The program's window, shown, and the display at 640 x 480 x 8 with its
// off-screen surface; false after saying what failed.
inline bool OpenDemoScreen(const char* program) {
    MainWnd = os::Window::Create({"QEL+", WndProc});
    if (!MainWnd) {
        std::fprintf(stderr, "%s: no window\n", program);
        return false;
    }
    MainWnd->Show();
    lpDD = os::Display::Create(MainWnd.get());
    EnumVideoModes();
    if (!SetVideoMode(1) || !CreateOffScreen(lpDDSOff2, ScreenWidth, ScreenHeight, 0)) {
        os::MessageBox("46840", "42356");
        return false;
    }
    return true;
}

// Dispatches messages until the window is gone; gives its quit code.
inline int RunUntilDismissed(os::Window& window) {
    os::WindowMessage msg;
    for (;;) {
        if (os::PeekMessage(msg, false)) {
            if (!os::GetMessage(msg)) break;
            os::DispatchMessage(msg);
            continue;
        }
        if (QuitRequested()) {
            QuitRequested() = false;
            window.Destroy();
            continue;
        }
        os::WaitMessage();
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace demo_window
