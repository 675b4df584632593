// Asking the X server whether a window manager runs, by the property every EWMH window manager sets on the root.
#include "os/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <memory>

namespace os {

bool WindowManagerRunning(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &after, &value);
    const std::unique_ptr<unsigned char, int (*)(void*)> owned(value, XFree);
    return status == Success && type == XA_WINDOW && format == 32 && items == 1;
}

}  // namespace os
