// The logic phase of a frame: the game clock, the pacing, the view, and one
// step of the whole simulation.
#include <cstdlib>

#include "app/app_state.h"
#include "app/display_mode.h"
#include "app/frame_pacing.h"
#include "app/game_frame.h"
#include "app/main.h"
#include "app/view_scroll.h"
#include "net/command_queue.h"
#include "os/clock.h"
#include "os/messages.h"
#include "os/window.h"
#include "platform/cursor.h"
#include "world/game/world_frame.h"
#include "world/map/map_layers.h"
#include "world/record/frame_input.h"
#include "world/record/game_options.h"
#include "world/record/net_game.h"
#include "world/record/random.h"
#include "world/record/record_state.h"
#include "world/record/screen_layout.h"
#include "world/record/world.h"

uint32_t FrameMark = 0;
int DrawSkip = 0;
uint32_t ResultTime = 0;

namespace {

constexpr int32_t ClockSecondMs = 1000;

void TickGameClock(uint32_t now) {
    if (std::abs(static_cast<int32_t>(now - App.clockReference)) > ClockSecondMs) {
        App.clockReference = now;
        ++World.clockSeconds;
    }
    if (World.frame == 0) App.gameStartTime = now;
}

// Waits out an early frame without dispatching messages; the cursor still
// follows the mouse. Sleeping in 1 ms steps instead of spinning keeps a core
// free and lets a fake clock move.
void WaitFrame(uint32_t start, uint32_t waitMs) {
    while (true) {
        PollCursor();
        if (os::TimeGetTime() - start >= waitMs) return;
        os::SleepMs(1);
    }
}

void PaceLogicFrame(uint32_t now) {
    const FramePace pace = PaceFrame(now, FrameMark, FramePeriod(GameSpeed, NetGame, NetWaitTime), App.frameSkipToggle);
    if (pace.wait > 0) WaitFrame(now, pace.wait);
    FrameMark = pace.mark;
    DrawSkip = pace.drawSkip;
    App.frameSkipToggle = pace.skipToggle;
}

void ViewKeys() {
    using os::GetAsyncKeyState;
    int request = ArrowScrollRequest(GetAsyncKeyState(os::vk::Right), GetAsyncKeyState(os::vk::Left),
                                     GetAsyncKeyState(os::vk::Down), GetAsyncKeyState(os::vk::Up));
    if (LayoutToggle) {
        LayoutToggle = 0;
        SetScreenLayout(ScreenLayout == 2 ? 1 : 2);
    }
    // Every peer of a network game runs at 640 x 480.
    if (NetGame == 0)
        DisplayModeKeys(GetAsyncKeyState(os::vk::F1 + 8), GetAsyncKeyState(os::vk::F1 + 9),
                        GetAsyncKeyState(os::vk::F1 + 10));
    if (DragActive == 0) request = EdgeScrollRequest(request, EventMouseX, EventMouseY);
    ScrollView(request, ScrollSpeed);
}

}  // namespace

int GameLogic() {
    const uint32_t now = os::TimeGetTime();
    TickGameClock(now);
    DrawSkip = 0;
    PaceLogicFrame(now);
    ++World.frame;
    World.viewX = ClampViewOrigin(World.viewX, ViewWidth, MapWidth());
    World.viewY = ClampViewOrigin(World.viewY, ViewHeight, MapHeight());
    WorldRecord.previousFrameRandom = FrameRandom;
    FrameRandom = Random();
    if (InGameMenuOpen == 0) ViewKeys();
    // The frame's commands run before the world moves.
    CommandTick();
    RunWorldFrame();
    return 0;
}
