// One pass of a running game: the pass's mouse event and Ctrl key, the in-game menu, then the frame's phase.
#include "app/game_frame.h"

#include "app/app_state.h"
#include "app/game_option_menu.h"
#include "app/main.h"
#include "os/messages.h"
#include "os/window.h"
#include "platform/mouse_queue.h"
#include "ui/game_mouse.h"
#include "world/game/control_groups.h"
#include "world/record/frame_input.h"

int GameFrame(int phase) {
    CtrlHeld = os::GetAsyncKeyState(os::vk::Control) ? 1 : 0;
    int left = -1;
    int right = -1;
    int x = 0;
    int y = 0;
    if (PopMouseEvent(left, right, x, y)) {
        if (left >= 0) EventLeft = left;
        if (right >= 0) EventRight = right;
        EventMouseX = x;
        EventMouseY = y;
    }
    switch (GameOptionMenu()) {
        case 1: return 1;  // the menu ended the game
        case 2: return 0;  // the menu takes the pass: the world stands still
        default: break;
    }
    // The in-game menu and the mouse actions are served here on every pass.
    if (InGameMenuOpen == 0) {
        GameMouse(App.functionKeys);
        GameGroupKeys();
    }
    switch (phase) {
        case 0: GameLogic(); break;
        case 1: GameDraw(); break;
        case 2: Game(); break;
        default: break;
    }
    return 1;
}
