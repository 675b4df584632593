#pragma once
// Internal to os/: the one place SDL input becomes window messages.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "os/messages.h"

namespace os {

class Window;

// The virtual key of an SDL key, 0 for keys the game has no use for.
uint32_t VirtualKeyFromSdl(SDL_Keycode key);

// Appends the messages one SDL event stands for, addressed to `window`, and
// keeps the window's foreground and minimised state up to date.
void TranslateEvent(const SDL_Event& event, Window* window, std::vector<WindowMessage>& out);

}  // namespace os
