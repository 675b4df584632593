#pragma once
// Shared test doubles: a display whose surfaces can be told to fail, and a
// small locked canvas with a sentinel border.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "os/display.h"
#include "os/presenter.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace testing_support {

// A surface whose next lock attempts answer what the test says.
class ScriptedSurface : public os::Surface {
  public:
    using os::Surface::Surface;
    std::deque<os::SurfaceStatus> script;
    bool failForever = false;
    os::SurfaceStatus forever = os::SurfaceStatus::Busy;
    int restores = 0;
    int lockAttempts = 0;

    os::SurfaceStatus LockStatus() override {
        ++lockAttempts;
        if (failForever) return forever;
        if (script.empty()) return os::SurfaceStatus::Ok;
        os::SurfaceStatus s = script.front();
        script.pop_front();
        return s;
    }
    os::SurfaceStatus Restore() override {
        ++restores;
        return os::SurfaceStatus::Ok;
    }
};

// A display in memory whose primary has a pitch wider than its rows, and that
// can refuse modes and surfaces.
class FakeDisplay : public os::Display {
  public:
    FakeDisplay() : os::Display(os::CreateNullPresenter()) {}
    int extraPitch = 32;
    bool refuseMode = false;
    bool refusePrimary = false;
    bool refuseSurfaces = false;
    std::vector<os::DisplayMode> modes;  // empty: the real list

    bool SetDisplayMode(int w, int h, int bits) override {
        return !refuseMode && os::Display::SetDisplayMode(w, h, bits);
    }
    std::vector<os::DisplayMode> EnumDisplayModes() const override {
        return modes.empty() ? os::Display::EnumDisplayModes() : modes;
    }
    std::unique_ptr<os::Surface> CreatePrimarySurface(int) override {
        if (refusePrimary) return nullptr;
        os::DisplayMode m = CurrentMode();
        return std::make_unique<os::Surface>(nullptr, m.width, m.height, 8, false, m.width + extraPitch);
    }
    std::unique_ptr<os::Surface> CreateSurface(int w, int h) override {
        return refuseSurfaces ? nullptr : os::Display::CreateSurface(w, h);
    }
};

// Puts the display globals back to their start-up values.
inline void ResetDisplayGlobals() {
    if (SurfaceLocked) SurfaceLocked = 0;
    ReleaseDirectDraw();
    VideoMode = 1;
    ScreenWidth = 640;
    ScreenHeight = 480;
    ScreenBits = nullptr;
    ScreenPitch = 640;
    ScreenLockHeight = 480;
    ResetPlatformState();
    ClipRect = {0, 0, 0, 0};
}

// A 640x480 display in memory with its primary and, when asked, lpDDSOff2.
inline void OpenMemoryScreen(bool withOff2 = true) {
    ResetDisplayGlobals();
    lpDD = os::Display::Create(nullptr);
    lpDD->SetDisplayMode(640, 480, 8);
    lpDDSPrimary = lpDD->CreatePrimarySurface();
    if (withOff2) CreateOffScreen(lpDDSOff2, 640, 480, 0);
}

// Puts into sprite set `id` frames of w x h solid blocks: frame f, for f in
// [first, last], is all colour f + colourOffset (raw blocks contain no run
// codes, so they draw as they are either way).
inline void MakeSolidSpriteSet(int id, int w, int h, int first, int last, int colourOffset) {
    SpriteSet& set = SpriteSets[id];
    set = SpriteSet{};
    set.header.version = SpriteVersion;
    set.header.width = w;
    set.header.height = h;
    for (int f = first; f <= last; ++f) {
        set.header.offsets[f] = static_cast<int32_t>(set.data.size());
        set.data.insert(set.data.end(), static_cast<size_t>(w) * h, static_cast<uint8_t>(f + colourOffset));
    }
    set.header.dataSize = static_cast<int32_t>(set.data.size());
}

constexpr uint8_t Sentinel = 0xEE;

// A width x height surface with a pitch 4 wider, filled with the sentinel,
// locked as the drawing target and taken as the screen size.
class Canvas {
  public:
    Canvas(int width, int height) : surface_(nullptr, width, height, 8, false, width + 4) {
        ResetDisplayGlobals();
        std::fill(surface_.Pixels().begin(), surface_.Pixels().end(), Sentinel);
        ScreenWidth = width;
        ScreenHeight = height;
        locked_ = LockSurface(&surface_) == 1;
    }
    ~Canvas() {
        if (locked_) UnlockSurface(&surface_);
    }
    bool Locked() const { return locked_; }
    os::Surface& Surface() { return surface_; }
    uint8_t At(int x, int y) const { return surface_.Pixels()[static_cast<size_t>(y) * surface_.Pitch() + x]; }

    // Row strings: '.' sentinel, '#' `ink`, '0'-'9' those values, '?' else.
    std::vector<std::string> Picture(uint8_t ink) const {
        std::vector<std::string> rows;
        for (int y = 0; y < surface_.Height(); ++y) {
            std::string row;
            for (int x = 0; x < surface_.Width(); ++x) {
                uint8_t v = At(x, y);
                row += v == Sentinel ? '.' : v == ink ? '#' : v < 10 ? static_cast<char>('0' + v) : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    // True when the bytes between the end of each row and the next row's start
    // still hold the sentinel.
    bool PitchGapUntouched() const {
        for (int y = 0; y < surface_.Height(); ++y)
            for (int x = surface_.Width(); x < surface_.Pitch(); ++x)
                if (surface_.Pixels()[static_cast<size_t>(y) * surface_.Pitch() + x] != Sentinel) return false;
        return true;
    }

  private:
    os::Surface surface_;
    bool locked_ = false;
};

}  // namespace testing_support
