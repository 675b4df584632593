#pragma once
// The game's own mouse cursor, drawn from SPR_CURSOR: into the frame being
// composed during a game, and moved directly on the primary between frames
// and on the menu screens.
#include <array>
#include <cstdint>

struct CursorShapeInfo {
    int hotX;
    int hotY;
    int firstFrame;
    int frames;
};

// Any shape outside the table selects the arrow, shape 0.
void SetCursorShape(int shape);
const CursorShapeInfo& CurrentCursorShape();

// With a surface locked: saves what lies under the cursor and draws it there;
// animated shapes advance one picture every two game frames.
void DrawCursor(int gameFrame);
// Moves the cursor on the primary when the mouse has moved.
void UpdateCursor();
// Reads where the mouse is now into MouseX, MouseY (without dispatching
// messages) and moves the cursor there.
void PollCursor();
// Puts back on lpDDSOff2 what the cursor covered.
void EraseCursor();
