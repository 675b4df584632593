#pragma once
// Moving the view during a game: the arrow keys and the screen edges ask
// for directions, and the view moves by the scroll speed each logic frame.

// The directions of a scroll request.
constexpr int SCROLL_NORTH = 1;
constexpr int SCROLL_EAST = 4;
constexpr int SCROLL_SOUTH = 16;
constexpr int SCROLL_WEST = 64;

// The arrow keys held, as a request.
int ArrowScrollRequest(bool right, bool left, bool down, bool up);

// The mouse at (x, y) on the screen: a corner replaces the request with its
// two directions, an edge adds one, each only where the view has room to go;
// the cursor shows the direction, or that the view cannot go there.
int EdgeScrollRequest(int request, int x, int y);

// North before south, then east before west, each by `cells` and never
// past the map's edges.
void ScrollView(int request, int cells);
