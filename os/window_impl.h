#pragma once
// Internal to os/: what the window, the display and the input polling share.
#include <SDL.h>

#include <memory>
#include <string>

#include "os/window.h"

namespace os {

struct SdlWindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using SdlWindowHandle = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

// What the input method is composing, as the pump last heard.
void SetTextComposition(std::string cp949);

struct Window::Impl {
    bool videoStarted = false;         // this window holds a reference on SDL's video subsystem
    SdlWindowHandle sdl;               // null for the headless window
    SDL_Renderer* renderer = nullptr;  // owned by the display; maps window to logical pixels
    ~Impl();
};

}  // namespace os
