#pragma once
// Internal to os/: what shows the primary surface.
#include <memory>

#include "os/display.h"

namespace os {

class Presenter {
  public:
    virtual ~Presenter() = default;
    virtual bool SetMode(const DisplayMode& mode) = 0;
    virtual void Restore() = 0;
    // `palette` is null for a 16-bit primary or one without a palette.
    virtual void Present(const Surface& primary, const Palette* palette) = 0;
    virtual DisplayMode Desktop() const = 0;
};

// Nothing when the window has no SDL window or no renderer can be made.
std::unique_ptr<Presenter> CreateSdlPresenter(Window& window);
std::unique_ptr<Presenter> CreateNullPresenter();

}  // namespace os
