// The minimap's three pictures: geometry, terrain, cells revealed and marked by objects, and drawing it with the view.
#include "world/map/minimap.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "platform/draw.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/map/terrain.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"

namespace {

// Where a cell's block lies in a picture.
struct Block {
    int first;  // index of the top-left pixel
    int pitch;
    int scale;
};

// The geometry is saved with the world, so a block is used only when it
// lies inside the picture layers.
std::optional<Block> CellBlock(int x, int y) {
    if (!IsOnMap(x, y)) return std::nullopt;
    const int scale = World.miniMapScaleX, pitch = World.miniMapWidth;
    if (scale < 1 || scale > MiniMapSide || pitch < 1 || pitch > MiniMapSide) return std::nullopt;
    const int column = x * scale, row = y * scale;
    if (column + scale > pitch || (row + scale) * pitch > MapCellCount) return std::nullopt;
    return Block{row * pitch + column, pitch, scale};
}

void Fill(uint8_t* picture, const Block& b, int colour) {
    for (int r = 0; r < b.scale; ++r)
        std::memset(picture + b.first + r * b.pitch, static_cast<uint8_t>(colour), static_cast<size_t>(b.scale));
}

void Copy(uint8_t* to, const uint8_t* from, const Block& b) {
    for (int r = 0; r < b.scale; ++r) {
        const int at = b.first + r * b.pitch;
        std::memcpy(to + at, from + at, static_cast<size_t>(b.scale));
    }
}

bool IsExplored(int x, int y) {
    const int16_t* fog = LocalFogLayer();
    return fog && IsOnMap(x, y) && fog[CellIndex(x, y)] != FogUnexplored;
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
    if (auto b = CellBlock(x, y)) Fill(World.MiniMapTerrain, *b, colour);
}

void RevealMiniMapCell(int x, int y) {
    auto b = CellBlock(x, y);
    if (!b) return;
    Copy(World.MiniMapView, World.MiniMapTerrain, *b);
    Fill(World.MiniMapChars, *b, 0);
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

void PaintMiniMapChar(int x, int y, int player, int colour) {
    auto b = CellBlock(x, y);
    if (!b || !IsExplored(x, y)) return;
    if (colour == 0) {
        if (player < 0 || player >= PlayerCount) return;
        colour = Stage.players[player].colour;
    }
    Fill(World.MiniMapView, *b, colour);
    Fill(World.MiniMapChars, *b, colour);
}

void ClearMiniMapChar(int x, int y) {
    auto b = CellBlock(x, y);
    if (!b || !IsExplored(x, y)) return;
    Fill(World.MiniMapView, *b, World.MiniMapTerrain[b->first]);
    Fill(World.MiniMapChars, *b, 0);
}

void PaintMiniMapCell(int x, int y, int colour) {
    if (auto b = CellBlock(x, y)) Fill(World.MiniMapView, *b, colour);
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
