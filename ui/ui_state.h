#pragma once
// What the interface keeps between passes that no game record holds. It
// lasts for the program run; ResetUiState puts it back as it is at start-up.
#include <cstdint>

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
};
extern UiState Ui;

void ResetUiState();
