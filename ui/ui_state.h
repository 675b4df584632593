#pragma once
// What the interface keeps between passes that no game record holds. It
// lasts for the program run; ResetUiState puts it back as it is at start-up.
#include <array>
#include <cstdint>

#include "platform/fst_image.h"
#include "ui/briefing.h"
#include "ui/options_dialog.h"
#include "ui/result_screen.h"
#include "ui/staff_roll.h"

// What the command grid now offers, and which riders the selection holds.
struct PanelAbilities {
    bool move = false;
    bool attack = false;
    bool harvest = false;
    bool capture = false;
    bool heal = false;
    bool smallRider = false;  // some selected object is a small rider
    bool largeRider = false;  // else, some selected object is a large rider
    bool Any() const { return move || attack || harvest || capture || heal; }
};

// The values of CursorContext: what lies under the pointer for the
// selection. It holds one of them at a time.
enum CursorContextValue : int {
    CTX_NONE = 0,
    CTX_GROUND = 1,  // open ground to move to, or a panel button
    CTX_ENEMY = 2,
    CTX_HARVEST = 4,  // a field, or an allied drop-off
    CTX_OBJECT = 8,
    CTX_CAPTURE = 16,
    CTX_BOARD = 32,
    CTX_HEAL = 64,
};

struct UiState {
    // Menus: the item pressed and whether it was let go over itself, and the
    // title animation's frame.
    int pressedItem = -1;
    bool released = false;
    int titleAnimFrame = 0;
    // When the last click of a held control was taken (the set-up screen's
    // boxes and arrows, the options), so holding one steps at a fixed rate.
    uint32_t lastClickTime = 0;
    // The set-up screen's map list: the map chosen and the first row shown.
    int mapSelection = 0;
    int mapFirstRow = 0;
    // Switches of the chat line's phrases: the object debug overlay, and one
    // that puts the view at the map's top-left corner when it turns on.
    int debugInfoOn = 0;
    int cornerSwitch = 0;

    // Under the pointer, recomputed on every mouse event: the object
    // (HoverChar), its cell on the map or the minimap, what the panel
    // offers there and what the cursor shows.
    int hoverChar = 0;
    int hoverCellX = 0;
    int hoverCellY = 0;
    PanelAbilities abilities;
    int cursorContext = CTX_NONE;
    // The tooltip: zero-terminated CP949, drawn by the frame while shown.
    std::array<char, 64> tooltip{};
    int tooltipShown = 0;
    // The selection box being dragged, screen pixels: where the press was and
    // the box from there to the pointer.
    int dragAnchorX = 0;
    int dragAnchorY = 0;
    int dragBox[4] = {0, 0, 0, 0};  // min x, min y, max x, max y
    // When the last target command was issued (ms), so that its release
    // starts no box.
    uint32_t lastTargetTime = 0;
    // A press on the minimap with abilities shown: its command goes on the
    // release.
    int miniMapOrderPending = 0;
    // The pinned button was pressed by its function key.
    int pinPressedByKey = 0;
    // The site of the building being placed: 1 land, 2 shore.
    int placementMode = 1;
    // The armed command came from a pinned button: its target command is
    // for that building, not the selection.
    int targetsFromPin = 0;
    // The row chosen on the save slot screen.
    int saveSlotRow = 0;
    // The result screen after a game.
    ResultScreenState result;
    // The options dialog: its working copies and its picture.
    OptionValues options;
    FstImage optionImage;
    // The briefing before a campaign stage, and the staff roll after the last.
    BriefingState briefing;
    StaffRollState staffRoll;
};
extern UiState Ui;

void ResetUiState();
