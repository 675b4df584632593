// The mouse and keys as the in-game frame last read them, and whether a selection box is being dragged.
#include "world/record/frame_input.h"

int CtrlHeld = 0;
int32_t EventLeft = 0;
int32_t EventRight = 0;
int32_t EventMouseX = 0;
int32_t EventMouseY = 0;
int DragActive = 0;
