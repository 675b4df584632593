#pragma once
// Internal to os/: whether anyone will act on a full-screen request.
struct SDL_Window;

namespace os {

// False only on an X server where no window manager runs (none has set
// _NET_SUPPORTING_WM_CHECK on the root window): there a request to go full
// screen is never carried out, though SDL takes it as done.
bool WindowManagerRunning(SDL_Window* window);

}  // namespace os
