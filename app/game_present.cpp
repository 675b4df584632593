// The last phase of a frame: the overlay, the texts, the stage's scripts and
// the result test, and the picture onto the screen.
#include "app/app_state.h"
#include "app/game_frame.h"
#include "app/game_texts.h"
#include "app/main.h"
#include "kinds/shots/effects.h"
#include "os/display.h"
#include "os/messages.h"
#include "os/window.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/screenshot.h"
#include "platform/sound.h"
#include "platform/sprite_set.h"
#include "ui/building_ghost.h"
#include "ui/command_panel.h"
#include "ui/debug_overlay.h"
#include "ui/game_mouse.h"
#include "ui/selection.h"
#include "ui/ui_state.h"
#include "world/game/world_frame.h"
#include "world/map/minimap.h"
#include "world/map/weather.h"
#include "world/objects/money.h"
#include "world/record/frame_input.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/world.h"
#include "world/script/frame_events.h"

namespace {

constexpr int DragBoxColour = 147;

// The building about to be placed shows wherever the pointer is on the map
// or the minimap, menu or not.
bool GhostWanted() {
    return World.selectionCount > 0 && World.TargetingMode == 1 && World.CursorMode == SiteCursor &&
           (IsPointInView(EventMouseX, EventMouseY) || IsPointInMiniMap(EventMouseX, EventMouseY));
}

void DrawOverlay() {
    StepMoveMark();
    if (InGameMenuOpen == 0) {
        DrawMoveMark();
        if (DragActive == 1) DrawRectangle(Ui.dragBox[0], Ui.dragBox[1], Ui.dragBox[2], Ui.dragBox[3], DragBoxColour);
        UpdateCommandPanel();
        DrawPinnedButtons();
    }
    if (GhostWanted()) DrawBuildingGhost();
    if (InGameMenuOpen == 0) {
        DrawMoney();
        if (ScreenLayout == 2) DrawDayIndicator();
        if (World.rain != 0) DrawRain();
        if (World.boltCounter != 0) DrawBolt(World.boltX, World.boltY);
        if (World.miniMapOk == 1 && World.miniMapEnabled == 1) {
            DrawMiniMap();
            DrawMiniMapView();
        }
        if (World.TargetingMode == 0 && IsPointInView(EventMouseX, EventMouseY))
            if (const int shape = HoverCursorShape(); shape != 0) LatchCursorShape(shape);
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

int Game() {
    PollCursor();
    DropStalePins();
    // A button held down clicks.
    if (World.gridPressArmed == 1 || World.pinnedPressArmed == 1) PlayEffect(EF_MENUSELECT, SoundVolume, 0, 0);
    if (LockSurface(lpDDSOff2.get())) {
        DrawOverlay();
        UnlockSurface(lpDDSOff2.get());
    }
    PollCursor();
    if (InGameMenuOpen == 0 && DrawSkip == 0) {
        DrawGameTexts();
        DrawDebugTexts();
        DrawGameClock();
    }
    RunFrameEvents();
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
