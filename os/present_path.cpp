// Choosing between the GL and the software present path: the user's SDL_RENDER_DRIVER, then what the display offers.
#include "os/present_path.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace os {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

PresentPath ChoosePresentPath(std::string_view renderDriver, bool driverGl) {
    if (!renderDriver.empty())
        return Lower(renderDriver) == "software" ? PresentPath::Software : PresentPath::Accelerated;
    return driverGl ? PresentPath::Accelerated : PresentPath::Software;
}

bool DisplayOffersDriverGl(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // Mesa reaches a graphics driver through DRI3 or DRI2; without either
    // (Xvfb, a server without a GPU) it renders with llvmpipe or softpipe.
    int opcode = 0, event = 0, error = 0;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return true;
    return false;
}

bool SoftwareGlRenderer(std::string_view glRenderer) {
    const std::string name = Lower(glRenderer);
    constexpr std::array<std::string_view, 4> kSoftware{"llvmpipe", "softpipe", "swrast", "software rasterizer"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

}  // namespace os
