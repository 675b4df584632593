// Terrain files with one tile sheet: any bytes are either refused with the
// map as it was, or give a map whose every cell names one of the four sheets
// and one of their tiles; then the ground kinds, the minimap and the view's
// terrain and fog are made from it, drawn onto a memory surface whose row
// padding must stay untouched.
//
// Input: terrain length (uint32, little-endian), view x and y and local
// player (one signed byte each), the terrain bytes, the sheet bytes. The
// sheet is also the fog set, so its frames go through the run-length blitter.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "os/display.h"
#include "os/message_box.h"
#include "platform/display.h"
#include "platform/sprite_set.h"
#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/map/map_validate.h"
#include "world/map/minimap.h"
#include "world/map/terrain.h"
#include "world/record/screen_layout.h"

namespace {

constexpr int SurfaceWidth = 640;
constexpr int SurfaceHeight = 480;
constexpr int Pitch = SurfaceWidth + 16;
constexpr uint8_t Padding = 0xEE;

// The map every input starts from, so a refusal can be checked against it.
struct Previous {
    TerrainHeader header{};
    std::array<int32_t, MapCellCount> tiles{};
};

const Previous& ThePrevious() {
    static const Previous previous = [] {
        Previous p;
        p.header.width = MapMinWidth + 2;
        p.header.height = MapMinHeight + 1;
        p.header.terrainSet = 2;
        for (int i = 0; i < p.header.width * p.header.height; ++i) p.tiles[i] = i * 131 % TileCodeLimit;
        return p;
    }();
    return previous;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static os::MessageRecorder* boxes = new os::MessageRecorder;  // keeps the boxes off stderr
    static os::Surface* surface = new os::Surface(nullptr, SurfaceWidth, SurfaceHeight, 8, false, Pitch);
    boxes->Clear();
    if (size < 7) return 0;
    uint32_t terrainSize;
    std::memcpy(&terrainSize, data, sizeof terrainSize);
    const auto viewX = static_cast<int8_t>(data[4]), viewY = static_cast<int8_t>(data[5]);
    const auto local = static_cast<int8_t>(data[6]);
    std::span<const uint8_t> rest(data + 7, size - 7);
    const size_t cut = std::min<size_t>(terrainSize, rest.size());
    std::span<const uint8_t> terrain = rest.first(cut), sheet = rest.subspan(cut);

    World.Reset();
    const Previous& previous = ThePrevious();
    MapHeader = previous.header;
    TileMap = previous.tiles;

    const bool refused = ValidateTerrainFile(terrain).has_value();
    const bool parsed = !ParseMapCells(terrain, MapHeader, TileMap).has_value();
    if (refused == parsed) std::abort();
    if (!parsed) {
        if (std::memcmp(&MapHeader, &previous.header, sizeof MapHeader) != 0 || TileMap != previous.tiles) std::abort();
    }
    DecodeMapCells();
    const int w = MapWidth(), h = MapHeight();
    if (w < MapMinWidth || w > MapMaxSide || h < MapMinHeight || h > MapMaxSide) std::abort();
    for (int i = 0; i < w * h; ++i)
        if (World.SheetMap[i] >= TerrainSheetCount || TileMap[i] < 0 || TileMap[i] >= TilesPerSheet) std::abort();

    // The local fog from the high halves of the cell codes: any value at all.
    World.localPlayer = local % 10;
    int16_t* fog = LocalFogLayer();
    if (parsed && fog)
        for (int i = 0; i < w * h; ++i)
            std::memcpy(&fog[i], terrain.data() + TerrainHeaderBytes + 4 * static_cast<size_t>(i) + 2, 2);

    // Sheets 0 and 1 from the bytes (dropped when a tile is outside the
    // data, as the loader does), 2 and 3 not loaded.
    for (int k = 0; k < TerrainSheetCount; ++k) FreeSprite(&SpriteSets[SPR_FIELD1 + k]);
    if (ParseSprite(sheet, SpriteSets[SPR_FIELD1]) && ValidateTileSheet(SpriteSets[SPR_FIELD1]))
        FreeSprite(&SpriteSets[SPR_FIELD1]);
    SpriteSets[SPR_FIELD2] = SpriteSets[SPR_FIELD1];
    ParseSprite(sheet, SpriteSets[SPR_DEFAULT1]);
    FillTileColors();
    BuildCellAttr();
    if (InitMiniMap() != 1) std::abort();

    std::fill(surface->Pixels().begin(), surface->Pixels().end(), Padding);
    ScreenWidth = SurfaceWidth;
    ScreenHeight = SurfaceHeight;
    if (LockSurface(surface) != 1) std::abort();
    ViewPixelX = PanelWidth;
    ViewPixelY = 0;
    ViewWidth = 15;
    ViewHeight = 15;
    World.viewX = viewX;
    World.viewY = viewY;
    World.miniMapMode = local & 1;
    DrawTerrain();
    DrawFog();
    DrawMiniMap();
    DrawMiniMapView();
    UnlockSurface(surface);

    const std::span<const uint8_t> pixels = surface->Pixels();
    for (int y = 0; y < SurfaceHeight; ++y)
        for (int x = SurfaceWidth; x < Pitch; ++x)
            if (pixels[static_cast<size_t>(y) * Pitch + x] != Padding) std::abort();
    // Drawing writes the local fog of map cells only.
    if (fog)
        for (int i = w * h; i < MapCellCount; ++i)
            if (fog[i] != FogUnexplored) std::abort();
    return 0;
}
