#pragma once
// Where the map view lies on the screen in the current layout.

constexpr int PanelWidth = 160;

extern int GameVideoMode;  // the mode games run in, 1-3
extern int ScreenLayout;   // 1 map only, 2 command panel and map
extern int ViewPixelX;     // screen pixel of the view's top-left corner
extern int ViewPixelY;
extern int ViewWidth;  // view size in cells
extern int ViewHeight;
extern int PinnedBarX;
extern int PinnedBarY;

// Layout 1 or 2 for the current screen size: view geometry, clip rectangle
// and the view origin clamped to the map; any other layout changes nothing.
// Gives 1.
int SetScreenLayout(int layout);

// The view origin on one axis kept on the map: never below 0, never so far
// that the view passes the map's far edge (a map smaller than the view
// stays at 0).
int ClampViewOrigin(int origin, int viewCells, int mapCells);
// The view centred on a cell, as far as the map lets it.
void CentreViewOn(int cellX, int cellY);
