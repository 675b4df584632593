#pragma once
// The building a worker is about to place: its picture at the hover cell,
// each cell marked where it may stand and where not, and the test of the
// whole site that decides whether a click there sends the builder.

constexpr int GhostMaxSide = 4;

struct GhostSite {
    int builder = 0;  // the last selected live object on the map; 0: no ghost
    int left = 0;     // the footprint's top-left cell
    int top = 0;
    int width = 0;
    int height = 0;
    int spriteSet = 0;
    int baseFrame = 0;
    bool allowed = false;
    // 1 where the building may stand, by row x width + column.
    int marks[GhostMaxSide * GhostMaxSide] = {};
};

// The site of the armed build command at the hover cell, for the current
// selection, footprint and placement mode.
GhostSite FindGhostSite();
// 1 when the whole site is acceptable now.
int PlacementAllowed();
// The picture of every site cell in view in the local player's colours,
// each overlaid with its mark.
void DrawBuildingGhost();
