// The last phase of a frame: the overlay, the texts, the stage's scripts and
// the result test, and the picture onto the screen.
#include "app/app_state.h"
#include "app/game_frame.h"
#include "app/game_texts.h"
#include "app/main.h"
#include "kinds/effects.h"
#include "os/display.h"
#include "os/messages.h"
#include "os/window.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/screenshot.h"
#include "platform/sprite_set.h"
#include "world/map/minimap.h"
#include "world/objects/money.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace {

void DrawOverlay() {
    StepMoveMark();
    if (InGameMenuOpen == 0) {
        DrawMoveMark();
        // The selection box, the command panel, the pinned buttons and the
        // building ghost come next.
        DrawMoney();
        // Then the day indicator, the rain and the lightning.
        if (World.miniMapOk == 1 && World.miniMapEnabled == 1) {
            DrawMiniMap();
            DrawMiniMapView();
        }
        // The cursor shape the hovered object asks for.
    }
    LatchCursorShape(0);  // the arrow, unless something asked for more
}

// While the screen shakes the picture is drawn a few rows higher; the bottom
// rows keep the last picture.
void Present() {
    os::Surface* off = lpDDSOff2.get();
    os::Surface* primary = lpDDSPrimary.get();
    if (off == nullptr || primary == nullptr) return;
    os::Rect source{0, 0, off->Width(), off->Height()};
    if (World.shake == 1) source.top = 4 - World.shakeCounter / 4;
    primary->BltFast(0, 0, *off, &source);
}

}  // namespace

// How often the stage's rule is asked whether the game is over.
constexpr uint32_t ResultCheckFrames = 200;

int Game() {
    PollCursor();
    // The pinned buttons drop buildings that are gone, an armed button
    // clicks, and the move mark steps.
    if (LockSurface(lpDDSOff2.get())) {
        DrawOverlay();
        UnlockSurface(lpDDSOff2.get());
    }
    PollCursor();
    if (InGameMenuOpen == 0 && DrawSkip == 0) {
        DrawGameTexts();
        DrawGameClock();
    }
    // The stage's events and the day clock run here on every frame.
    if (World.frame % ResultCheckFrames == 0) {
        // F1 and F8 held list the enemies that keep the game going.
        const int report = App.functionKeys[0] != 0 && App.functionKeys[7] != 0;
        World.result = Stage.CheckResult(World.localPlayer, report);
    }
    if (World.result == 1 || World.result == -1) ShowGameResult(World.result);
    PollCursor();
    if (InGameMenuOpen == 0 && DrawSkip == 0) {
        if (os::GetAsyncKeyState(os::vk::PrintScreen)) SaveScreenshot();
        World.TickShake();
        if (LockSurface(lpDDSOff2.get())) {
            DrawCursor(static_cast<int>(World.frame));
            UnlockSurface(lpDDSOff2.get());
        }
        Present();
    }
    ClearCursorLatch();
    World.SetPathCount(0);
    return 0;
}
