#pragma once
// Internal to os/: how the SDL presenter puts the true-colour picture over
// the primary it has just drawn, before it presents the window.
#include <SDL.h>

namespace os {

void DrawRgbFrame(SDL_Renderer* renderer);

}  // namespace os
