#pragma once

struct SDL_Window;

namespace os {

// The window message boxes are shown over; nullptr while there is none (boxes
// then go to stderr only). The window code sets it when its window comes and goes.
void SetMessageBoxWindow(SDL_Window* window);

}  // namespace os
