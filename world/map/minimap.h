#pragma once
// The minimap: three byte pictures of the whole map in the world record, one
// block of scale x scale pixels per cell, row length the picture width.
// MiniMapTerrain holds the terrain colours, MiniMapView what is normally
// shown (black until explored, object colours over the terrain), and
// MiniMapChars the object colours alone. All of it is drawing state of this
// machine.
#include <cstdint>

#include "world/map/fog.h"
#include "world/record/map_size.h"

constexpr int MiniMapSide = 150;  // the largest picture side
constexpr int MiniMapTop = 40;    // screen row of the picture's top edge
constexpr int MiniMapOutlineColour = 147;
constexpr int MiniMapViewColour = 1;

// Geometry from the map size and MiniMapTerrain from TileColors; 0 with an
// empty geometry while the header holds no usable map size.
int InitMiniMap();
void PaintMiniMapTerrain(int x, int y, int colour);
// The cell's terrain block shown in MiniMapView, its object block cleared.
void RevealMiniMapCell(int x, int y);
// The same for cells first..last of row y (on the map), a picture row at a time.
void RevealMiniMapRun(int first, int last, int y);
// Whether the local player has explored the cell; false off the map and
// while there is no local player.
inline bool IsExploredHere(int x, int y) {
    const int16_t* fog = LocalFogLayer();
    return fog != nullptr && IsOnMap(x, y) && MaybeExploredAt(World.localPlayer, x, y) &&
           fog[CellIndex(x, y)] != FogUnexplored;
}
// The two below for a cell IsExploredHere holds.
void PaintExploredMiniMapChar(int x, int y, int player, int colour);
void ClearExploredMiniMapChar(int x, int y);

// Only on a cell the local player has explored: the cell's block in
// MiniMapView and MiniMapChars in `colour`, or in the player's marker colour
// when `colour` is 0. Every moving object asks for it every tick, and most
// cells are unexplored, so that is looked at first here.
inline void PaintMiniMapChar(int x, int y, int player, int colour) {
    if (IsExploredHere(x, y)) PaintExploredMiniMapChar(x, y, player, colour);
}
// Only on an explored cell: MiniMapView back to the terrain colour of the
// block's top-left pixel, the object block cleared.
inline void ClearMiniMapChar(int x, int y) {
    if (IsExploredHere(x, y)) ClearExploredMiniMapChar(x, y);
}
// Whether the local player may have explored a cell from (x1, y1) to (x2,
// y2); false when surely none is.
inline bool MaybeExploredHere(int x1, int y1, int x2, int y2) {
    const int local = World.localPlayer;
    return local >= 0 && local < PlayerCount && MaybeExploredIn(local, x1, y1, x2, y2);
}
// The two below without asking the explored bits first, for a caller that
// has: they look at the fog of every cell.
void PaintExploredMiniMapChars(int x1, int y1, int x2, int y2, int player, int colour);
void ClearExploredMiniMapChars(int x1, int y1, int x2, int y2);

// The same for every cell from (x1, y1) to (x2, y2), the geometry and the fog
// looked up once: for objects that stand on many cells, every frame.
inline void PaintMiniMapChars(int x1, int y1, int x2, int y2, int player, int colour) {
    if (MaybeExploredHere(x1, y1, x2, y2)) PaintExploredMiniMapChars(x1, y1, x2, y2, player, colour);
}
inline void ClearMiniMapChars(int x1, int y1, int x2, int y2) {
    if (MaybeExploredHere(x1, y1, x2, y2)) ClearExploredMiniMapChars(x1, y1, x2, y2);
}
// The cell's block of MiniMapView in `colour`, explored or not.
void PaintMiniMapCell(int x, int y, int colour);
// The outline, the picture (MiniMapChars while World.miniMapMode is 1, else
// MiniMapView) and its drop shadow.
void DrawMiniMap();
// The part of the map in view, outlined on the minimap.
void DrawMiniMapView();
