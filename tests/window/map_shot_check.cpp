// Checks a screenshot of map_view against the map's own data:
//   map_shot_check DATA MAP choose COLUMNS
//     prints a view origin "X Y" whose explored band holds open water;
//   map_shot_check DATA MAP check VIEWX VIEWY COLUMNS SHOT.rgb
//     compares the 640x480 RGB screenshot: every explored cell clear of fog
//     edges and decorations shows its tile exactly, every unexplored cell is
//     black, and the minimap shows each explored cell's tile colour and
//     black elsewhere.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/palette.h"
#include "tests/support/map_preview.h"

namespace {

constexpr int ShotW = 640;
constexpr int ShotH = 480;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The palette keeps three components a colour, index 5 at bytes 15 to 17. Each is scaled by 4, so
// a stored 63 becomes 252 and not 255; the comparisons are exact, so the screenshot must use the
// same scaling.
Rgb PaletteRgb(int index) {
    return {GamePalette[3 * index] * 4, GamePalette[3 * index + 1] * 4, GamePalette[3 * index + 2] * 4};
}

// Cells a decoration's body or shadow may cover; drawn over the terrain.
std::vector<bool> DecoratedCells() {
    std::vector<bool> covered(MapCellCount, false);
    // Takes a rectangle in cells and drops those off the map, so a decoration reaching past the
    // edge can't index outside the vector.
    auto mark = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (IsOnMap(x, y)) covered[CellIndex(x, y)] = true;
    };
    for (int slot = 1; slot < DecoSlotCount; ++slot)
        if (const _Deco* d = DecoTable.deco[slot].get()) {
            mark(d->bodyX, d->bodyY, d->bodyW, d->bodyH);
            mark(d->shadowX, d->shadowY, d->shadowW, d->shadowH);
        }
    return covered;
}

bool IsWater(int x, int y) {
    const int32_t a = GetCellAttr(x, y);
    return a == ATTR_WATER || a == ATTR_WATER2;
}

// Explored with no unexplored neighbour: nothing of the fog drawn over it.
bool ClearOfFog(int x, int y) { return IsOnMap(x, y) && LocalFogLayer()[CellIndex(x, y)] == 0; }

// Tries view origins in steps of 3 cells, row by row, and takes the first that fits, so the same
// map and band width give the same answer. Returns 1 when none does.
int Choose(int columns) {
    const std::vector<bool> decorated = DecoratedCells();
    for (int vy = 0; vy + ViewHeight <= MapHeight(); vy += 3)
        for (int vx = 0; vx + ViewWidth <= MapWidth(); vx += 3) {
            int water = 0, land = 0;
            // The outermost cells of the band are left out, since they can border unexplored cells
            // and carry fog edges that the check skips. A band of 8 columns counts 6 of them; one
            // of 2 or fewer counts none, so no view is found.
            for (int y = vy + 1; y < vy + ViewHeight - 1; ++y)
                for (int x = vx + 1; x < vx + columns - 1; ++x) {
                    if (decorated[CellIndex(x, y)]) continue;
                    (IsWater(x, y) ? water : land) += 1;
                }
            // The two minimums add up to the 16 tiles, 8 of them water, that Check demands before
            // it can pass.
            if (water >= 8 && land >= 8) {
                std::printf("%d %d\n", vx, vy);
                return 0;
            }
        }
    std::fprintf(stderr, "no view with both water and land in its band\n");
    return 1;
}

// Compares against the fog layer and the view origin in World, so the band must already be
// revealed just as it was for the screenshot. Faults are counted per pixel, not per cell.
int Check(const std::vector<uint8_t>& shot) {
    auto at = [&](int x, int y) {
        // Rows run from the top, three bytes a pixel: (1, 2) starts at (2 * 640 + 1) * 3 = 3843.
        // There is no bounds check here; main has verified the size of the data.
        const size_t i = (static_cast<size_t>(y) * ShotW + x) * 3;
        return Rgb{shot[i], shot[i + 1], shot[i + 2]};
    };
    const std::vector<bool> decorated = DecoratedCells();
    int faults = 0, tilesChecked = 0, waterChecked = 0, fogChecked = 0;
    auto fault = [&](const char* what, int x, int y, int px, int py) {
        // Counting goes on after the tenth message, so the total stays exact while the output
        // stays short.
        if (++faults <= 10) std::fprintf(stderr, "%s: cell (%d, %d), pixel (%d, %d)\n", what, x, y, px, py);
    };
    for (int i = 0; i < ViewHeight; ++i)
        for (int j = 0; j < ViewWidth; ++j) {
            const int x = World.viewX + j, y = World.viewY + i;
            const int sx = ViewPixelX + 32 * j, sy = ViewPixelY + 32 * i;
            const int fog = LocalFogLayer()[CellIndex(x, y)];
            if (fog == FogUnexplored) {
                ++fogChecked;
                for (int py = 0; py < 32; ++py)
                    for (int px = 0; px < 32; ++px)
                        if (!(at(sx + px, sy + py) == Rgb{0, 0, 0})) fault("fog not black", x, y, sx + px, sy + py);
                continue;
            }
            // Explored cells under a fog edge or a decoration mix several pictures, so they are
            // neither compared nor counted.
            if (!ClearOfFog(x, y) || decorated[CellIndex(x, y)]) continue;
            const auto pixels = TilePixels(World.SheetMap[CellIndex(x, y)], TileMap[CellIndex(x, y)]);
            // A tile is 32 x 32 = 1024 palette indices; a shorter one would be read past its end
            // below.
            if (pixels.size() < 1024) {
                fault("tile without pixels", x, y, sx, sy);
                continue;
            }
            ++tilesChecked;
            waterChecked += IsWater(x, y);
            for (int py = 0; py < 32; ++py)
                for (int px = 0; px < 32; ++px)
                    if (!(at(sx + px, sy + py) == PaletteRgb(pixels[32 * py + px])))
                        fault(IsWater(x, y) ? "water tile differs" : "tile differs", x, y, sx + px, sy + py);
        }

    // The minimap, apart from the outline of the view drawn over it.
    const int s = World.miniMapScaleX;
    const int rx0 = World.miniMapX + World.viewX * s, ry0 = World.miniMapY + World.viewY * s;
    // Both corners are inclusive, hence the - 1: a view 10 cells wide at scale 2 spans 20 columns,
    // rx0 to rx0 + 19.
    const int rx1 = rx0 + ViewWidth * s - 1, ry1 = ry0 + ViewHeight * s - 1;
    int miniChecked = 0;
    for (int y = 0; y < MapHeight(); ++y)
        for (int x = 0; x < MapWidth(); ++x) {
            const int idx = CellIndex(x, y);
            const Rgb want = LocalFogLayer()[idx] == FogUnexplored
                                 ? PaletteRgb(0)
                                 : PaletteRgb(TileColors[World.SheetMap[idx]][TileMap[idx]]);
            for (int py = 0; py < s; ++py)
                for (int px = 0; px < s; ++px) {
                    const int sx = World.miniMapX + x * s + px, sy = World.miniMapY + y * s + py;
                    // Only the one-pixel border is exempt; minimap pixels inside the rectangle are
                    // still compared.
                    const bool onOutline = ((sx == rx0 || sx == rx1) && sy >= ry0 && sy <= ry1) ||
                                           ((sy == ry0 || sy == ry1) && sx >= rx0 && sx <= rx1);
                    if (onOutline) continue;
                    ++miniChecked;
                    if (!(at(sx, sy) == want)) fault("minimap differs", x, y, sx, sy);
                }
        }
    std::printf("%d tiles (%d water), %d fogged cells, %d minimap pixels checked; %d faults\n", tilesChecked,
                waterChecked, fogChecked, miniChecked, faults);
    // Without these minimums a view with hardly anything comparable would pass with zero faults.
    // The fog minimum equals one full column of the view.
    if (waterChecked < 8 || fogChecked < ViewHeight || tilesChecked < 16) {
        std::fprintf(stderr, "too little of the view could be checked\n");
        return 1;
    }
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: map_shot_check DATA MAP choose COLUMNS | check VIEWX VIEWY COLUMNS SHOT\n");
        return 2;
    }
    ScreenWidth = ShotW;
    ScreenHeight = ShotH;
    DataPath = std::string(argv[1]) + "/";
    if (!LoadPalette(DataFile("fnt1\\knight.pal").c_str(), GamePalette)) return 1;
    if (!map_preview::LoadMap(argv[1], argv[2])) {
        std::fprintf(stderr, "%s did not load\n", argv[2]);
        return 1;
    }
    // The map, layout 2 and the band are set up in the same order and with the same values as in
    // map_view, so both place the view and the minimap alike.
    SetScreenLayout(2);
    const std::string mode = argv[3];
    if (mode == "choose") return Choose(std::atoi(argv[4]));
    if (mode != "check" || argc != 8) return 2;
    map_preview::RevealBand(std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    std::ifstream in(argv[7], std::ios::binary);
    const std::vector<uint8_t> shot{std::istreambuf_iterator<char>(in), {}};
    // A file that can't be opened gives an empty vector and is caught here too; a full screenshot
    // holds 640 * 480 * 3 = 921600 bytes.
    if (shot.size() != static_cast<size_t>(ShotW) * ShotH * 3) {
        std::fprintf(stderr, "the screenshot holds %zu bytes, not %d\n", shot.size(), ShotW * ShotH * 3);
        return 1;
    }
    return Check(shot);
}
