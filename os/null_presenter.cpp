// The presenter of a display without a window: every mode can be set and nothing is shown.
#include "os/presenter.h"

namespace os {
namespace {

// No window: every mode can be set and nothing is shown.
class NullPresenter : public Presenter {
  public:
    bool SetMode(const DisplayMode&) override { return true; }
    void Restore() override {}
    void Present(const Surface&, const Palette*) override {}
    DisplayMode Desktop() const override { return {1024, 768, 32}; }
};

}  // namespace

std::unique_ptr<Presenter> CreateNullPresenter() { return std::make_unique<NullPresenter>(); }

}  // namespace os
