// The true-colour picture a movie shows over the primary, kept on top of every present until it is cleared.
#include "os/display_rgb.h"

#include <memory>
#include <optional>

#include "os/display_rgb_sdl.h"

namespace os {
namespace {

// A program has one display; the picture belongs to the one it was shown on.
struct Shown {
    const Display* display = nullptr;
    RgbFrame frame;
};
std::optional<Shown> shown;

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

}  // namespace

void PresentRgbFrame(Display& display, std::span<const uint32_t> argb, int width, int height, Rect target) {
    if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * height || target.right <= target.left ||
        target.bottom <= target.top)
        return;
    if (!shown) shown.emplace();
    shown->display = &display;
    shown->frame.argb.assign(argb.begin(), argb.begin() + static_cast<ptrdiff_t>(width) * height);
    shown->frame.width = width;
    shown->frame.height = height;
    shown->frame.target = target;
    display.Present();
}

void ClearRgbFrame(const Display* display) {
    if (shown && shown->display == display) shown.reset();
}

const RgbFrame* ShownRgbFrame(const Display& display) {
    return shown && shown->display == &display ? &shown->frame : nullptr;
}

void DrawRgbFrame(SDL_Renderer* renderer) {
    if (!shown || !renderer) return;
    const RgbFrame& frame = shown->frame;
    // Made for each present and dropped at once: it can never outlive the
    // renderer, and movies present a few dozen times a second at most.
    std::unique_ptr<SDL_Texture, TextureDeleter> texture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, frame.width, frame.height));
    if (!texture || SDL_UpdateTexture(texture.get(), nullptr, frame.argb.data(), frame.width * 4) != 0) return;
    const SDL_Rect to{frame.target.left, frame.target.top, frame.target.right - frame.target.left,
                      frame.target.bottom - frame.target.top};
    SDL_RenderCopy(renderer, texture.get(), nullptr, &to);
}

}  // namespace os
