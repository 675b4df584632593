#include "world/record/frame_input.h"

int CtrlHeld = 0;
int32_t EventLeft = 0;
int32_t EventRight = 0;
int32_t EventMouseX = 0;
int32_t EventMouseY = 0;
int DragActive = 0;
