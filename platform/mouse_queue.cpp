// The mouse events queued for the in-game frame, and the left button's release held back until a step sees the press.
#include "platform/mouse_queue.h"

#include <algorithm>

#include "platform/platform_state.h"

int32_t MouseX = 100;
int32_t MouseY = 100;
int32_t MouseDown = 0;
MouseQueueRecord MouseQueue{};

void PushMouseEvent(bool accepting, int left, int right, int x, int y) {
    if (!accepting) return;
    int& count = MouseQueue.count;
    if (count >= MouseQueueCapacity) return;
    // A burst of moves collapses into the newest position; a move after a
    // button event is kept apart so presses stay where they happened.
    bool move = left == -1 && right == -1;
    if (move && count > 0) {
        MouseEvent& last = MouseQueue.events[count - 1];
        if (last.left == -1 && last.right == -1) {
            last.x = x;
            last.y = y;
            return;
        }
    }
    MouseQueue.events[count++] = {left, right, x, y};
}

int PopMouseEvent(int& left, int& right, int& x, int& y) {
    int& count = MouseQueue.count;
    if (count <= 0) return 0;
    const MouseEvent e = MouseQueue.events[0];
    left = e.left;
    right = e.right;
    x = e.x;
    y = e.y;
    std::copy(MouseQueue.events.begin() + 1, MouseQueue.events.begin() + count, MouseQueue.events.begin());
    --count;
    return 1;
}

void ClearMouseQueue() { MouseQueue.count = 0; }

void LeftButtonPressed() {
    MouseDown = 1;
    Platform.leftPressUnseen = true;
    Platform.leftReleaseHeld = false;
}

void LeftButtonReleased() {
    if (Platform.leftPressUnseen) {
        Platform.leftReleaseHeld = true;
        return;
    }
    MouseDown = 0;
}

void MouseButtonSeen() {
    Platform.leftPressUnseen = false;
    if (!Platform.leftReleaseHeld) return;
    Platform.leftReleaseHeld = false;
    MouseDown = 0;
}
