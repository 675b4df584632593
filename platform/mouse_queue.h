#pragma once
// Mouse events queued by the window procedure for the in-game frame.
#include <array>
#include <cstdint>

// The last mouse position the window procedure saw (or a poll found), and the
// left button held.
extern int32_t MouseX;
extern int32_t MouseY;
extern int32_t MouseDown;

// left and right: 1 pressed, 0 released, -1 no change; a move is (-1, -1, x, y).
struct MouseEvent {
    int32_t left;
    int32_t right;
    int32_t x;
    int32_t y;
};
static_assert(sizeof(MouseEvent) == 16);

constexpr int MouseQueueCapacity = 100;
struct MouseQueueRecord {
    std::array<MouseEvent, MouseQueueCapacity> events;
    int32_t count;
};
extern MouseQueueRecord MouseQueue;

// Whether events are taken at all: only in the game's states with the in-game
// menu closed. The window procedure decides and passes the answer.
void PushMouseEvent(bool accepting, int left, int right, int x, int y);
int PopMouseEvent(int& left, int& right, int& x, int& y);
void ClearMouseQueue();

// The left button for MouseDown. A press and its release that both arrive
// between two passes would leave nothing for the menus to see: the release
// then waits until one state step has seen the press.
void LeftButtonPressed();
void LeftButtonReleased();
// After every state step: a waiting release takes effect.
void MouseButtonSeen();
