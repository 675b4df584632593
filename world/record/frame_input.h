#pragma once
// The mouse and keys as the in-game frame last read them: one mouse event
// is taken per pass of the main loop, so these can lag the real mouse.
#include <cstdint>

extern int CtrlHeld;
extern int32_t EventLeft;  // 1 down, 0 up, as last reported
extern int32_t EventRight;
extern int32_t EventMouseX;
extern int32_t EventMouseY;
// A selection box is being dragged: the view does not scroll at the edges.
extern int DragActive;
