#pragma once
// The mouse in a game: once a pass the event of the pass becomes hover,
// button presses, the selection box, targets and commands.
#include "ui/command_panel.h"

// 1 strictly inside the map view on the screen.
int IsPointInView(int x, int y);
// 1 strictly inside the minimap picture while the minimap is shown.
int IsPointInMiniMap(int x, int y);
// The map cell under a screen point of the view, or of the minimap.
void PointToCell(int x, int y, int& outColumn, int& outRow);
void MiniMapPointToCell(int x, int y, int& outColumn, int& outRow);

// The pass's mouse event (EventMouseX, EventMouseY, EventLeft, EventRight)
// with the pins' function keys as they are held: the panel acts on the
// release over a button, the map selects or commands on the release, the
// minimap scrolls on the press, and a right click elsewhere deselects.
void GameMouse(PinKeys pinKeys);

// The cursor shape the hover context asks for, 0 for none.
int HoverCursorShape();
