// The SDL presenter: the primary through a streaming texture scaled to a logical size, by GL or SDL's software path.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "os/display_rgb_sdl.h"
#include "os/present_path.h"
#include "os/presenter.h"
#include "os/window_impl.h"
#include "os/window_manager.h"

namespace os {
namespace {

struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

bool WindowedByRequest() {
    const char* v = std::getenv("TOVAN_WINDOWED");
    return v && std::string_view(v) == "1";
}

// Whether a GL renderer draws through a software rasteriser, by its
// GL_RENDERER string; the renderer's context is current once it is made.
bool RendersInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (std::string_view(info.name).substr(0, 6) != "opengl") return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name && SoftwareGlRenderer(reinterpret_cast<const char*>(name));
}

// SDL's software renderer draws into the window surface. The surface itself
// must not be a GL texture in disguise, which SDL makes by default on X11:
// then the software path would load GL all the same.
SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string_view(info.name) == "software")
            return SDL_CreateRenderer(window, i, SDL_RENDERER_SOFTWARE);
    }
    return nullptr;
}

// Shows the primary through a streaming texture scaled to the window with a
// logical size, so every mode fits any screen and mouse positions arrive in
// the mode's pixels. Presenting never waits for vertical sync: a fade changes
// the palette 256 times in one pass.
class SdlPresenter : public Presenter {
  public:
    SdlPresenter(Window& window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
        window_.impl().renderer = renderer;
    }
    ~SdlPresenter() override {
        texture_.reset();
        window_.impl().renderer = nullptr;
    }

    bool SetMode(const DisplayMode& mode) override {
        SDL_Window* w = window_.impl().sdl.get();
        if (WindowedByRequest()) {
            SDL_SetWindowFullscreen(w, 0);
            SDL_SetWindowSize(w, mode.width, mode.height);
            SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        } else if (!WindowManagerRunning(w)) {
            // Nobody would carry out a full-screen request, yet SDL would
            // draw as if it had been: the software path then showed a corner
            // of the picture. The window covers the screen itself instead.
            SDL_Rect screen;
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &screen) != 0) return false;
            SDL_SetWindowFullscreen(w, 0);
            SDL_SetWindowBordered(w, SDL_FALSE);
            SDL_SetWindowPosition(w, screen.x, screen.y);
            SDL_SetWindowSize(w, screen.w, screen.h);
            coveringScreen_ = true;
        } else if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            return false;
        }
        if (SDL_RenderSetLogicalSize(renderer_.get(), mode.width, mode.height) != 0) return false;
        // The picture is opaque: a format without alpha is copied, never
        // blended, and is what an X window surface holds, so SDL's software
        // path copies rows rather than converting pixels.
        uint32_t format = mode.bitsPerPixel == 8 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
        texture_.reset(
            SDL_CreateTexture(renderer_.get(), format, SDL_TEXTUREACCESS_STREAMING, mode.width, mode.height));
        if (!texture_) return false;
        mode_ = mode;
        return true;
    }

    void Restore() override {
        SDL_Window* w = window_.impl().sdl.get();
        SDL_SetWindowFullscreen(w, 0);
        if (coveringScreen_) {
            SDL_SetWindowBordered(w, SDL_TRUE);
            SDL_SetWindowSize(w, mode_.width, mode_.height);
            coveringScreen_ = false;
        }
    }

    void Present(const Surface& primary, const Palette* palette) override {
        if (!texture_ || primary.Width() != mode_.width || primary.Height() != mode_.height ||
            primary.BitsPerPixel() != mode_.bitsPerPixel)
            return;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitch) != 0) return;
        const uint8_t* src = primary.Pixels().data();
        if (mode_.bitsPerPixel == 8) {
            static const std::vector<uint64_t> black = [] {
                std::array<uint32_t, 256> t;
                t.fill(0xFF000000u);
                std::vector<uint64_t> pairs;
                BuildColourPairs(t, pairs);
                return pairs;
            }();
            ConvertIndexedRows(src, primary.Pitch(), mode_.width, mode_.height,
                               palette ? palette->ColourPairs() : black, static_cast<uint32_t*>(pixels), pitch / 4);
        } else {
            for (int y = 0; y < mode_.height; ++y)
                std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch,
                            src + static_cast<ptrdiff_t>(y) * primary.Pitch(), static_cast<size_t>(mode_.width) * 2);
        }
        SDL_UnlockTexture(texture_.get());
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
        // A movie picture stays over whatever the palette shows.
        DrawRgbFrame(renderer_.get());
        SDL_RenderPresent(renderer_.get());
    }

    DisplayMode Desktop() const override {
        SDL_DisplayMode d;
        int index = SDL_GetWindowDisplayIndex(window_.impl().sdl.get());
        if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &d) != 0) return {640, 480, 32};
        return {d.w, d.h, static_cast<int>(SDL_BITSPERPIXEL(d.format))};
    }

  private:
    Window& window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    DisplayMode mode_{};
    bool coveringScreen_ = false;  // full screen by the window's own size
};

}  // namespace

std::unique_ptr<Presenter> CreateSdlPresenter(Window& window) {
    SDL_Window* w = window.impl().sdl.get();
    if (!w) return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    const std::string_view renderDriver = asked ? asked : "";
    SDL_Renderer* renderer = nullptr;
    if (ChoosePresentPath(renderDriver, DisplayOffersDriverGl(w)) == PresentPath::Accelerated) {
        renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
        // A software rasteriser behind GL costs more than SDL's own software
        // path, in threads and in memory; only a user who named GL gets it.
        if (renderer && renderDriver.empty() && RendersInSoftware(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) renderer = CreateSoftwareRenderer(w);
    if (!renderer) return nullptr;
    return std::make_unique<SdlPresenter>(window, renderer);
}

}  // namespace os
