#pragma once
// Internal to os/: whether the window is shown through a GL renderer or
// through SDL's software one, which never loads a GL library.
#include <string_view>

struct SDL_Window;

namespace os {

enum class PresentPath { Accelerated, Software };

// `renderDriver` is SDL_RENDER_DRIVER as the user set it, empty when unset:
// "software" asks for the software path, any other name for that GL
// renderer. Unset, the path follows whether the display offers GL from a
// graphics driver.
PresentPath ChoosePresentPath(std::string_view renderDriver, bool driverGl);

// False only when the window's display is known to have no graphics driver's
// GL: an X server offering neither DRI2, DRI3 nor the NVIDIA driver's own GLX
// leaves GL to a software rasteriser. Asks the server, loads no GL.
bool DisplayOffersDriverGl(SDL_Window* window);

// Whether a GL_RENDERER string names one of Mesa's software rasterisers.
bool SoftwareGlRenderer(std::string_view glRenderer);

}  // namespace os
