#pragma once
// What the interface keeps between passes that no game record holds. It
// lasts for the program run; ResetUiState puts it back as it is at start-up.
struct UiState {
    // Menus: the item pressed and whether it was let go over itself, and the
    // title animation's frame.
    int pressedItem = -1;
    bool released = false;
    int titleAnimFrame = 0;
    // Switches of the chat line's phrases: the object debug overlay, and one
    // that puts the view at the map's top-left corner when it turns on.
    int debugInfoOn = 0;
    int cornerSwitch = 0;
};
extern UiState Ui;

void ResetUiState();
