// Drawing the view's terrain and its fog.
#include <optional>

#include "platform/draw.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "world/map/fog.h"
#include "world/map/minimap.h"
#include "world/map/terrain.h"
#include "world/record/screen_layout.h"

namespace {

// Inverts the lists of values per frame into a table from value to frame. Value 54 stands in the
// sixth row, so its entry is 6; value 3 stands in no row and keeps FogUnexplore.
constexpr std::array<uint8_t, 256> MakeFogEdgeTable() {
    // The fog values drawn by frames 1 to 18; 0 ends a shorter list.
    constexpr uint8_t drawn[18][8] = {
        {2, 18, 34, 50},
        {4, 20, 68, 84},
        {1, 65, 129, 193},
        {8, 40, 136, 168},
        {10, 26, 42, 58, 138, 154, 170, 186},
        {6, 22, 38, 54, 70, 86, 102, 118},
        {5, 21, 69, 85, 133, 149, 197, 213},
        {9, 41, 73, 105, 137, 169, 201, 233},
        {32},
        {16},
        {64},
        {128},
        {66},
        {17},
        {130},
        {33},
        {72},
        {36},
    };
    std::array<uint8_t, 256> table{};
    table.fill(FogUnexplore);
    for (int frame = 1; frame <= 18; ++frame)
        for (uint8_t value : drawn[frame - 1])
            if (value != 0) table[value] = static_cast<uint8_t>(frame);
    return table;
}

// Frame 0 of the fog set is a raw black tile; without it the cell is still
// covered.
void DrawBlackTile(int x, int y) {
    if (std::optional<SpriteFrame> black = GetFrame(SPR_DEFAULT1, 0))
        PutImageFast(x, y, CellPixels, CellPixels, black->bytes);
    else
        FillRectangle(x, y, x + CellPixels - 1, y + CellPixels - 1, 0);
}

}  // namespace

const std::array<uint8_t, 256> FogEdgeTable = MakeFogEdgeTable();

int FogEdgeFrame(int fogValue) {
    // Fog values are 16-bit and the table has 256 entries, so the range is tested before indexing.
    return fogValue > 0 && fogValue < static_cast<int>(FogEdgeTable.size()) ? FogEdgeTable[fogValue] : FogUnexplore;
}

// Must run before DrawFog, whose edge frames lie on top of these tiles. Without a fog layer
// nothing is drawn here, and DrawFog blackens the whole view.
int DrawTerrain() {
    const int16_t* fog = LocalFogLayer();
    if (!fog) return 1;
    for (int i = 0; i < ViewHeight; ++i)
        for (int j = 0; j < ViewWidth; ++j) {
            const int x = World.viewX + j, y = World.viewY + i;
            // A map smaller than the view leaves cells that DrawFog blackens.
            if (!IsOnMap(x, y)) continue;
            const int cell = CellIndex(x, y);
            if (fog[cell] == FogUnexplored) continue;
            const int px = ViewPixelX + CellPixels * j, py = ViewPixelY + CellPixels * i;
            std::span<const uint8_t> tile = TilePixels(World.SheetMap[cell], TileMap[cell]);
            if (tile.empty())
                DrawBlackTile(px, py);
            else
                PutImageFast(px, py, CellPixels, CellPixels, tile);
        }
    return 1;
}

// Besides drawing, this can change the local fog layer and the minimap, so it is not a pure
// drawing step.
int DrawFog() {
    int16_t* fog = LocalFogLayer();
    for (int i = 0; i < ViewHeight; ++i)
        for (int j = 0; j < ViewWidth; ++j) {
            const int x = World.viewX + j, y = World.viewY + i;
            const int px = ViewPixelX + CellPixels * j, py = ViewPixelY + CellPixels * i;
            if (!fog || !IsOnMap(x, y)) {
                DrawBlackTile(px, py);
                continue;
            }
            // A reference, because the branch below writes the cell's new state back into the
            // layer.
            int16_t& f = fog[CellIndex(x, y)];
            if (f == FogUnexplored) {
                DrawBlackTile(px, py);
            } else if (f > 0) {
                // A value that is neither FogUnexplored nor positive reaches no branch and leaves
                // the terrain as drawn. Value 6 draws frame 6, while value 3 has no frame and
                // closes the cell.
                const int edge = FogEdgeFrame(f);
                if (edge == FogUnexplore) {
                    // The layer, the view and the minimap are changed together so that they agree
                    // on the cell. MarkFogEdges comes last, when the cell already counts as
                    // unexplored. The scan goes row by row, so a mark on a cell already passed
                    // shows only at the next call.
                    f = FogUnexplored;
                    DrawBlackTile(px, py);
                    PaintMiniMapCell(x, y, 0);
                    MarkFogEdges(x, y);
                } else if (std::optional<SpriteFrame> frame = GetFrame(SPR_DEFAULT1, edge)) {
                    // If the frame cannot be had, the cell stays explored and is shown without its
                    // edge.
                    DrawSprite(px, py, *frame);
                }
            }
        }
    return 1;
}
