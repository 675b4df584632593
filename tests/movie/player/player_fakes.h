#pragma once
// Test doubles for the movie player's build of the graphics library.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "movie/movie_player.h"
#include "movie/player_colours.h"
#include "os/display.h"
#include "os/message_box.h"
#include "os/presenter.h"
#include "os/window.h"
#include "platform/display.h"
#include "platform/platform_state.h"

namespace player_testing {

// A display in memory that can refuse the mode and each surface, and list
// whatever modes a test gives it.
class TestDisplay : public os::Display {
  public:
    TestDisplay() : os::Display(os::CreateNullPresenter()) {}
    bool refuseMode = false;
    bool refusePrimary = false;
    bool withoutBackBuffer = false;
    bool refuseSurfaces = false;
    std::vector<os::DisplayMode> modes;  // empty: the real list

    bool SetDisplayMode(int w, int h, int bits) override {
        return !refuseMode && os::Display::SetDisplayMode(w, h, bits);
    }
    std::vector<os::DisplayMode> EnumDisplayModes() const override {
        return modes.empty() ? os::Display::EnumDisplayModes() : modes;
    }
    std::unique_ptr<os::Surface> CreatePrimarySurface(int backBuffers) override {
        if (refusePrimary) return nullptr;
        return os::Display::CreatePrimarySurface(withoutBackBuffer ? 0 : backBuffers);
    }
    std::unique_ptr<os::Surface> CreateSurface(int w, int h) override {
        return refuseSurfaces ? nullptr : os::Display::CreateSurface(w, h);
    }
};

// A surface whose lock attempts answer what the test says, then succeed.
class ScriptedSurface : public os::Surface {
  public:
    using os::Surface::Surface;
    std::deque<os::SurfaceStatus> script;
    int lockAttempts = 0;
    int restores = 0;

    os::SurfaceStatus LockStatus() override {
        ++lockAttempts;
        if (script.empty()) return os::SurfaceStatus::Ok;
        const os::SurfaceStatus s = script.front();
        script.pop_front();
        return s;
    }
    os::SurfaceStatus Restore() override {
        ++restores;
        return os::SurfaceStatus::Ok;
    }
};

// The library and the player as they are before the program starts.
inline void ResetPlayer() {
    ReleasePlayer();
    MainWnd.reset();
    os::ClearMessageQueue();
    Player = PlayerState{};
    SurfaceLocked = 0;
    VideoMode = 2;
    ScreenWidth = 640;
    ScreenHeight = 480;
    ScreenBitsPerPixel = 8;
    DrawTarget = {nullptr, 640, 480};
    PixelFormat = {};
    ResetPlatformState();
    ClipRect = {0, 0, 0, 0};
}

class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetPlayer(); }
    void TearDown() override { ResetPlayer(); }
    os::MessageRecorder boxes;
};

}  // namespace player_testing
