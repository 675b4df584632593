// The mouse in a game: pins and grid buttons on release, targets, the selection box, the minimap, the hover cursor.
#include "ui/game_mouse.h"

#include <algorithm>
#include <cstdlib>

#include "os/clock.h"
#include "platform/sound.h"
#include "platform/text_table.h"
#include "ui/building_ghost.h"
#include "ui/command_buttons.h"
#include "ui/selection.h"
#include "ui/ui_state.h"
#include "world/game/control_groups.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"
#include "world/objects/rules.h"
#include "world/record/frame_input.h"
#include "world/record/map_size.h"
#include "world/record/screen_layout.h"
#include "world/record/status_line.h"
#include "world/record/world.h"

namespace {

// A target command's release must not start a box.
constexpr int64_t TargetGuardMs = 200;

int PanelButton(int place) {
    return place >= 0 && place < std::clamp(World.panelButtonCount, 0, 10) ? World.PanelButtons[place] : -1;
}

// Runs when no pin or grid button is found under the pointer, so a grid press that slides onto the
// map is dropped. A pressed pin is still reported by HitPinnedButton and does not come here.
void Disarm() {
    World.gridPressArmed = 0;
    World.pinnedPressArmed = 0;
}

// A pin: pressed by the button or its key, removed by a right click, and on
// the release its production starts (or stops, when that is what it makes).
void PinnedButtonEvent(int pin) {
    if (EventLeft == 1 || Ui.pinPressedByKey == 1) {
        World.pinnedPressArmed = 1;
    } else if (EventRight == 1) {
        World.pinnedButton[pin] = 0;
        World.pinnedBuilding[pin] = 0;
        World.pinnedUsed[pin] = 0;
        // Used up here, or the check at the end of GameMouse would also clear the selection.
        EventRight = 0;
    } else if (World.pinnedPressArmed == 1) {
        World.pinnedPressArmed = 0;
        const int b = World.pinnedButton[pin];
        const int building = World.pinnedBuilding[pin];
        // ResolveTarget reads this later to know which order a chosen target is for.
        World.armedCommandButton = b;
        const int code = ButtonCode(b);
        if (IsIdleProducer(building)) {
            IssueCommand(code, building);
        } else if (const _Char* b2 = CharAt(building);
                   b2 != nullptr && b2->action == code && b2->buttonCount == ProgressButtonCount) {
            // The building is busy with this very order, so a second release on the pin cancels
            // it; any other work is left alone.
            IssueCommand(ORDER_CANCEL, building);
        }
    }
}

void GridButtonEvent(int place) {
    if (EventLeft == 1) {
        World.gridPressArmed = 1;
    } else if (EventRight == 1) {
        // PinCommandButton binds a pin to the first live selected object, so a group would leave
        // the choice of building to slot order.
        if (World.selectionCount == 1) PinCommandButton(PanelButton(place));
        EventRight = 0;
    } else if (World.gridPressArmed == 1) {
        World.gridPressArmed = 0;
        const int b = PanelButton(place);
        World.armedCommandButton = b;
        IssueCommand(ButtonCode(b), 0);
    }
}

void CentreOnHoverCell() {
    World.viewX = ClampViewOrigin(Ui.hoverCellX - ViewWidth / 2, ViewWidth, MapWidth());
    World.viewY = ClampViewOrigin(Ui.hoverCellY - ViewHeight / 2, ViewHeight, MapHeight());
}

// The left button held on the map or the minimap.
void PressElsewhere(int x, int y) {
    if (IsPointInMiniMap(x, y)) {
        // A press on the minimap means one of three things: the target of an armed command, an
        // order held until the release, or, with no abilities to command, a view move repeated
        // while the button is down.
        if (World.TargetingMode == 1)
            World.targetClicked = 1;
        else if (Ui.abilities.Any())
            Ui.miniMapOrderPending = 1;
        else
            CentreOnHoverCell();
    } else if (IsPointInView(x, y)) {
        if (World.TargetingMode == 1) {
            World.targetClicked = 1;
        } else if (DragActive == 0) {
            // The first pass fixes the anchor; later ones take the smaller and larger coordinates,
            // so any drag direction gives ordered corners. Anchor 200, 150 with the pointer at
            // 120, 180 gives 120, 150, 200, 180.
            DragActive = 1;
            Ui.dragAnchorX = x;
            Ui.dragAnchorY = y;
            Ui.dragBox[0] = Ui.dragBox[2] = x;
            Ui.dragBox[1] = Ui.dragBox[3] = y;
        } else {
            Ui.dragBox[0] = std::min(Ui.dragAnchorX, x);
            Ui.dragBox[1] = std::min(Ui.dragAnchorY, y);
            Ui.dragBox[2] = std::max(Ui.dragAnchorX, x);
            Ui.dragBox[3] = std::max(Ui.dragAnchorY, y);
        }
    }
}

void ResolveTarget(uint32_t now) {
    // Cleared before the site test, so a refused click is not tried again on the next pass.
    World.targetClicked = 0;
    const int code = ButtonCode(World.armedCommandButton);
    if (World.CursorMode == SiteCursor) {
        if (PlacementAllowed() == 1) {
            Ui.lastTargetTime = now;
            World.lastTargetX = Ui.hoverCellX;
            World.lastTargetY = Ui.hoverCellY;
            IssueTargetCommand(code, Ui.hoverCellX, Ui.hoverCellY);
            World.TargetingMode = 0;
        } else {
            // TargetingMode is left on, so the player can choose another site at once.
            PlayEffect(EF_VOICE_CANNOTMAKETHERE, SoundVolume, 0, 0);
            SetStatusLine(World.localPlayer, MessageText(MSG_CANNOT_BUILD));
        }
        return;
    }
    Ui.lastTargetTime = now;
    int x = Ui.hoverCellX, y = Ui.hoverCellY;
    if (const _Char* hovered = CharAt(Ui.hoverChar)) {
        // An object under the pointer gives its own cell, which may differ from the cell the
        // pointer is in.
        x = hovered->x;
        y = hovered->y;
    }
    World.lastTargetX = x;
    World.lastTargetY = y;
    IssueTargetCommand(code, x, y);
    World.TargetingMode = 0;
}

// A box or a click ends on the map: a click with a selection commands, and
// whatever did not command selects.
void EndDrag() {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PointToCell(Ui.dragBox[0], Ui.dragBox[1], x1, y1);
    PointToCell(Ui.dragBox[2], Ui.dragBox[3], x2, y2);
    const bool click = x1 == x2 && y1 == y2;
    // A real box skips IssueDefaultCommand through the short circuit; a click selects only when no
    // command came of it.
    if (!click || IssueDefaultCommand() == 0) {
        // These offsets turn screen pixels into map pixels: the view's left edge at ViewPixelX
        // becomes viewX * CellPixels.
        const int dx = World.viewX * CellPixels - ViewPixelX, dy = World.viewY * CellPixels - ViewPixelY;
        SelectInBox(
            {{x1, y1, x2, y2}, {Ui.dragBox[0] + dx, Ui.dragBox[1] + dy, Ui.dragBox[2] + dx, Ui.dragBox[3] + dy}});
    }
    DragActive = 0;
}

}  // namespace

int IsPointInView(int x, int y) {
    return ViewPixelX < x && x < ViewPixelX + ViewWidth * CellPixels && ViewPixelY < y &&
           y < ViewPixelY + ViewHeight * CellPixels;
}

int IsPointInMiniMap(int x, int y) {
    if (World.miniMapEnabled != 1 || World.miniMapOk != 1) return 0;
    const int64_t right = World.miniMapX + int64_t{World.miniMapScaleX} * MapWidth();
    const int64_t bottom = World.miniMapY + int64_t{World.miniMapScaleY} * MapHeight();
    return World.miniMapX < x && x < right && World.miniMapY < y && y < bottom;
}

void PointToCell(int x, int y, int& outColumn, int& outRow) {
    // Callers pass points inside the view; the division truncates towards zero, so a point just
    // left of it would still give the first column.
    outColumn = World.viewX + (x - ViewPixelX) / CellPixels;
    outRow = World.viewY + (y - ViewPixelY) / CellPixels;
}

void MiniMapPointToCell(int x, int y, int& outColumn, int& outRow) {
    // The scale is a saved word; with none the minimap holds no cells.
    outColumn = World.miniMapScaleX > 0 ? (x - World.miniMapX) / World.miniMapScaleX : 0;
    outRow = World.miniMapScaleY > 0 ? (y - World.miniMapY) / World.miniMapScaleY : 0;
}

void GameMouse(PinKeys pinKeys) {
    const int x = EventMouseX, y = EventMouseY;
    if (IsPointInMiniMap(x, y)) {
        MiniMapPointToCell(x, y, Ui.hoverCellX, Ui.hoverCellY);
        UpdateHover(x, y);
    } else {
        // Leaving the minimap drops an order that was waiting for the release.
        Ui.miniMapOrderPending = 0;
        if (IsPointInView(x, y)) {
            PointToCell(x, y, Ui.hoverCellX, Ui.hoverCellY);
            UpdateHover(x, y);
        } else {
            ClearHover();
        }
    }

    // The pin found last pass is the one a release lands on.
    const int pin = DragActive == 0 ? HitPinnedButton(x, y, pinKeys) : -1;
    // No button is looked for during a drag, so a box pulled across the panel presses nothing; a
    // pin wins over the grid.
    const int place = DragActive == 0 && pin < 0 ? HitCommandButton(x, y) : -1;
    World.hoveredPinnedButton = pin;
    World.hoveredCommandButton = place;
    if (pin >= 0) {
        PinnedButtonEvent(pin);
    } else if (place >= 0) {
        GridButtonEvent(place);
    } else {
        Disarm();
        const uint32_t now = os::TimeGetTime();
        // The signed 64-bit distance stays large when the 32-bit clock wraps to small values, so
        // presses are not blocked then. A target at 1000 blocks a press at 1150 and lets one at
        // 1201 through.
        const int64_t sinceTarget = std::llabs(int64_t{now} - int64_t{Ui.lastTargetTime});
        if (EventLeft == 1 && sinceTarget > TargetGuardMs) {
            PressElsewhere(x, y);
        } else {
            if (World.targetClicked == 1) ResolveTarget(now);
            if (Ui.miniMapOrderPending == 1 && IsPointInMiniMap(x, y)) {
                Ui.miniMapOrderPending = 0;
                IssueDefaultCommand();
                DragActive = 0;
            } else if (DragActive == 1) {
                EndDrag();
            }
        }
    }
    // Right clicks that a pin or grid button used are already zero here; one left over clears the
    // selection and stops targeting.
    if (EventRight == 1) {
        DeselectAll();
        World.TargetingMode = 0;
    }
}

int HoverCursorShape() {
    switch (Ui.cursorContext) {
        case CTX_ENEMY: return 19;
        case CTX_OBJECT: return 23;
        case CTX_BOARD: return 20;
        case CTX_HEAL: return 21;
        case CTX_HARVEST: return 22;
        case CTX_CAPTURE: return 24;
        // CTX_GROUND, set by the button hit tests, has no case and gets shape 0.
        default: return 0;
    }
}
