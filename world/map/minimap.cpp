// The minimap's three pictures: geometry, terrain, cells revealed and marked by objects, and drawing it with the view.
#include "world/map/minimap.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/draw.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/map/terrain.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"

namespace {

// Where the cells' blocks lie in the pictures. The geometry is saved with
// the world, so it is checked before any block is used, and a block is used
// only when it lies inside the picture layers.
struct Picture {
    int scale;
    int pitch;

    bool Usable() const { return scale >= 1 && scale <= MiniMapSide && pitch >= 1 && pitch <= MiniMapSide; }
    // The index of the top-left pixel of a map cell's block; -1 for a block
    // outside the layers.
    int BlockOnMap(int x, int y) const {
        const int column = x * scale, row = y * scale;
        if (column + scale > pitch || (row + scale) * pitch > MapCellCount) return -1;
        return row * pitch + column;
    }
    // The same for any cell; -1 off the map.
    int BlockAt(int x, int y) const { return IsOnMap(x, y) && Usable() ? BlockOnMap(x, y) : -1; }
};

Picture SavedPicture() { return {World.miniMapScaleX, World.miniMapWidth}; }

void Fill(uint8_t* picture, int first, const Picture& p, int colour) {
    const auto value = static_cast<uint8_t>(colour);
    if (p.scale == 1) {
        picture[first] = value;
        return;
    }
    for (int r = 0; r < p.scale; ++r) std::memset(picture + first + r * p.pitch, value, static_cast<size_t>(p.scale));
}

void Copy(uint8_t* to, const uint8_t* from, int first, const Picture& p) {
    for (int r = 0; r < p.scale; ++r) {
        const int at = first + r * p.pitch;
        std::memcpy(to + at, from + at, static_cast<size_t>(p.scale));
    }
}

void PaintBlock(int first, const Picture& p, int colour) {
    Fill(World.MiniMapView, first, p, colour);
    Fill(World.MiniMapChars, first, p, colour);
}

void ClearBlock(int first, const Picture& p) {
    Fill(World.MiniMapView, first, p, World.MiniMapTerrain[first]);
    Fill(World.MiniMapChars, first, p, 0);
}

// A colour of 0 becomes the player's marker colour; false for no player.
bool MarkColour(int player, int& colour) {
    if (colour != 0) return true;
    if (player < 0 || player >= PlayerCount) return false;
    colour = Stage.players[player].colour;
    return true;
}

// visit(first, picture) for the block of every cell from (x1, y1) to (x2,
// y2), all on the map, that the local player has explored and whose block
// lies inside the layers, row by row, with the fog layer and the geometry
// looked up once.
template <typename Visit>
void VisitExploredBlocks(const int16_t* fog, int x1, int y1, int x2, int y2, Visit&& visit) {
    const Picture p = SavedPicture();
    if (!p.Usable()) return;
    for (int y = y1; y <= y2; ++y) {
        const int16_t* fogRow = fog + CellIndex(0, y);
        for (int x = x1; x <= x2; ++x)
            if (fogRow[x] != FogUnexplored)
                if (const int first = p.BlockOnMap(x, y); first >= 0) visit(first, p);
    }
}

// The same for any rectangle: its part on the map, as IsOnMap bounds it.
template <typename Visit>
void ForEachExploredBlock(int x1, int y1, int x2, int y2, Visit&& visit) {
    const int16_t* fog = LocalFogLayer();
    if (fog == nullptr) return;
    VisitExploredBlocks(fog, std::max(x1, 0), std::max(y1, 0), std::min({x2, MapWidth() - 1, MapMaxSide - 1}),
                        std::min({y2, MapHeight() - 1, MapMaxSide - 1}), visit);
}

// The picture rows as they are: whole words at a time, then the columns a
// word copy leaves out when the width is not a multiple of 4.
void PutPicture(int x, int y, int width, int height, std::span<const uint8_t> picture) {
    const int words = width / 4 * 4;
    for (int r = 0; r < height; ++r) {
        std::span<const uint8_t> row = picture.subspan(static_cast<size_t>(r) * width, static_cast<size_t>(width));
        PutImageFast(x, y + r, width, 1, row);
        for (int c = words; c < width; ++c) FillRectangle(x + c, y + r, x + c, y + r, row[c]);
    }
}

}  // namespace

int InitMiniMap() {
    const int w = MapWidth(), h = MapHeight();
    if (w < 1 || h < 1 || w > MapMaxSide || h > MapMaxSide) {
        World.miniMapWidth = World.miniMapHeight = 0;
        World.miniMapScaleX = World.miniMapScaleY = 0;
        World.miniMapX = 0;
        World.miniMapY = MiniMapTop;
        return 0;
    }
    const int scale = std::min(MiniMapSide / w, MiniMapSide / h);
    World.miniMapScaleX = World.miniMapScaleY = scale;
    World.miniMapWidth = scale * w;
    World.miniMapHeight = scale * h;
    World.miniMapX = (PanelWidth - World.miniMapWidth) / 2;
    World.miniMapY = MiniMapTop;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cell = CellIndex(x, y);
            const int sheet = World.SheetMap[cell], tile = TileMap[cell];
            const bool known = sheet < TerrainSheetCount && tile >= 0 && tile < TilesPerSheet;
            PaintMiniMapTerrain(x, y, known ? TileColors[sheet][tile] : 0);
        }
    return 1;
}

void PaintMiniMapTerrain(int x, int y, int colour) {
    const Picture p = SavedPicture();
    if (const int first = p.BlockAt(x, y); first >= 0) Fill(World.MiniMapTerrain, first, p, colour);
}

void RevealMiniMapCell(int x, int y) {
    const Picture p = SavedPicture();
    const int first = p.BlockAt(x, y);
    if (first < 0) return;
    Copy(World.MiniMapView, World.MiniMapTerrain, first, p);
    Fill(World.MiniMapChars, first, p, 0);
}

void RevealMiniMapRun(int first, int last, int y) {
    const int scale = World.miniMapScaleX, pitch = World.miniMapWidth;
    if (scale < 1 || scale > MiniMapSide || pitch < 1 || pitch > MiniMapSide) return;
    // The same bounds as a cell's block: inside the picture's row and layer.
    last = std::min(last, pitch / scale - 1);
    if (first < 0 || first > last || (y + 1) * scale * pitch > MapCellCount) return;
    const size_t bytes = static_cast<size_t>(last - first + 1) * scale;
    for (int r = 0; r < scale; ++r) {
        const int at = (y * scale + r) * pitch + first * scale;
        std::memcpy(World.MiniMapView + at, World.MiniMapTerrain + at, bytes);
        std::memset(World.MiniMapChars + at, 0, bytes);
    }
}

void PaintExploredMiniMapChar(int x, int y, int player, int colour) {
    const Picture p = SavedPicture();
    if (const int first = p.BlockAt(x, y); first >= 0 && MarkColour(player, colour)) PaintBlock(first, p, colour);
}

void PaintExploredMiniMapChars(int x1, int y1, int x2, int y2, int player, int colour) {
    if (!MarkColour(player, colour)) return;
    ForEachExploredBlock(x1, y1, x2, y2, [colour](int first, const Picture& p) { PaintBlock(first, p, colour); });
}

void ClearExploredMiniMapChar(int x, int y) {
    const Picture p = SavedPicture();
    if (const int first = p.BlockAt(x, y); first >= 0) ClearBlock(first, p);
}

void ClearExploredMiniMapChars(int x1, int y1, int x2, int y2) { ForEachExploredBlock(x1, y1, x2, y2, ClearBlock); }

void PaintMiniMapCell(int x, int y, int colour) {
    const Picture p = SavedPicture();
    if (const int first = p.BlockAt(x, y); first >= 0) Fill(World.MiniMapView, first, p, colour);
}

void DrawMiniMap() {
    const int x = World.miniMapX, y = World.miniMapY;
    const int w = World.miniMapWidth, h = World.miniMapHeight;
    if (w < 1 || h < 1 || w > MiniMapSide || h > MiniMapSide || w * h > MapCellCount) return;
    DrawRectangle(x - 1, y - 1, x + w, y + h, MiniMapOutlineColour);
    PutPicture(x, y, w, h, World.miniMapMode == 1 ? World.MiniMapChars : World.MiniMapView);
    FillRectangle(x + 3, y + h + 1, x + w + 4, y + h + 4, 0);
    FillRectangle(x + w + 1, y + 4, x + w + 4, y + h + 4, 0);
}

void DrawMiniMapView() {
    const int scale = World.miniMapScaleX;
    if (scale < 1 || scale > MiniMapSide) return;
    // The view origin comes back raw from a saved world.
    auto far = [](int v) { return v < -MapMaxSide || v > MapMaxSide; };
    if (far(World.viewX) || far(World.viewY)) return;
    const int x = World.miniMapX + World.viewX * scale, y = World.miniMapY + World.viewY * scale;
    DrawRectangle(x, y, x + ViewWidth * scale - 1, y + ViewHeight * scale - 1, MiniMapViewColour);
}
