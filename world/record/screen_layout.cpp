// The view's place on the screen for each layout, its origin held to the map, and centring it on a cell.
#include "world/record/screen_layout.h"

#include <algorithm>

#include "platform/display.h"
#include "world/record/map_size.h"
#include "world/record/world.h"

int GameVideoMode = 1;
int ScreenLayout = 2;
int ViewPixelX = PanelWidth;
int ViewPixelY = 0;
int ViewWidth = 15;
int ViewHeight = 15;
int PinnedBarX = 170;
int PinnedBarY = 440;

int ClampViewOrigin(int origin, int viewCells, int mapCells) {
    // The lower bound is applied last so that 0 wins on a small map: 10 cells under a view of 15
    // give -5, then 0. On 100 cells, origin 90 becomes 85.
    return std::max(0, std::min(origin, mapCells - viewCells));
}

void CentreViewOn(int cellX, int cellY) {
    World.viewX = ClampViewOrigin(cellX - ViewWidth / 2, ViewWidth, MapWidth());
    World.viewY = ClampViewOrigin(cellY - ViewHeight / 2, ViewHeight, MapHeight());
}

int SetScreenLayout(int layout) {
    if (layout != 1 && layout != 2) return 1;
    const int left = layout == 1 ? 0 : PanelWidth;
    ScreenLayout = layout;
    ViewPixelX = left;
    ViewPixelY = 0;
    // Whole cells only: pixels left over at the right and bottom fall outside the clip rectangle,
    // whose far edges are inclusive.
    ViewWidth = (ScreenWidth - left) / CellPixels;
    ViewHeight = ScreenHeight / CellPixels;
    SetClipRect(left, 0, left + ViewWidth * CellPixels - 1, ViewHeight * CellPixels - 1);
    PinnedBarX = left + 10;
    PinnedBarY = ScreenHeight - 40;
    // This must follow the new view size, since a wider view can push the old origin past the far
    // edge.
    World.viewX = ClampViewOrigin(World.viewX, ViewWidth, MapWidth());
    World.viewY = ClampViewOrigin(World.viewY, ViewHeight, MapHeight());
    return 1;
}
