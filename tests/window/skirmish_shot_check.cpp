// Checks screenshots of the road into a skirmish against the game's own data:
//   skirmish_shot_check DATA picture FST PAL X1 Y1 X2 Y2 SHOT.rgb
//     the rectangle shows the full-screen picture FST through the palette
//     PAL exactly (the title screen, the set-up screen);
//   skirmish_shot_check DATA start MAP PX PY SHOT.rgb
//     a game's first frame on MAP: the first nation's command panel, and
//     the player's headquarters drawn on the view of one of the start points
//     exactly as its picture frames are;
//   skirmish_shot_check DATA terrain MAP PX PY SHOT.rgb
//     the map revealed: the view shows the terrain of MAP at the view of one
//     of its start points, every cell clear of decorations exactly its tile.
// PX, PY: where the pointer is, whose cursor is left out of the checks.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/fst_image.h"
#include "platform/palette.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "tests/support/fixtures.h"
#include "tests/support/map_preview.h"
#include "world/game/stage_start.h"
#include "world/objects/char_draw.h"
#include "world/objects/kind_table.h"

namespace {

constexpr int ShotW = 640;
constexpr int ShotH = 480;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct Shot {
    std::vector<uint8_t> bytes;
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * ShotW + x) * 3;
        return {bytes[i], bytes[i + 1], bytes[i + 2]};
    }
};

Rgb PaletteRgb(const Palette6& palette, int index) {
    return {palette[3 * index] * 4, palette[3 * index + 1] * 4, palette[3 * index + 2] * 4};
}

struct Area {
    int x1, y1, x2, y2;  // inclusive
    bool Holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The cursor's 32 x 32 picture from the pointer, with a margin.
Area CursorArea(int px, int py) { return {px - 8, py - 8, px + 40, py + 40}; }

int Faults(int faults, const char* what) {
    std::printf("%s: %d faults\n", what, faults);
    return faults == 0 ? 0 : 1;
}

// Pixels of `area` that differ from the picture through the palette,
// leaving out those `skip` holds.
int PictureFaults(const Shot& shot, const FstImage& picture, const Palette6& palette, const Area& area,
                  const std::vector<Area>& skip) {
    int faults = 0;
    for (int y = area.y1; y <= area.y2; ++y)
        for (int x = area.x1; x <= area.x2; ++x) {
            bool skipped = false;
            for (const Area& s : skip) skipped = skipped || s.Holds(x, y);
            if (skipped) continue;
            const size_t i = static_cast<size_t>(y) * picture.header.width + x;
            if (!(shot.At(x, y) == PaletteRgb(palette, picture.pixels[i])) && ++faults <= 5)
                std::fprintf(stderr, "pixel (%d, %d) differs from the picture\n", x, y);
        }
    return faults;
}

bool Load(FstImage& picture, const std::string& name, Palette6& palette, const std::string& paletteName) {
    if (!LoadFst(&picture, DataFile(name).c_str()) || !LoadPalette(DataFile(paletteName).c_str(), palette)) {
        std::fprintf(stderr, "%s or %s did not load\n", name.c_str(), paletteName.c_str());
        return false;
    }
    return true;
}

int CheckPicture(const Shot& shot, const std::string& name, const std::string& paletteName, const Area& area) {
    FstImage picture;
    Palette6 palette{};
    if (!Load(picture, name, palette, paletteName)) return 1;
    if (picture.header.width < area.x2 + 1 || picture.header.height < area.y2 + 1) return 1;
    return Faults(PictureFaults(shot, picture, palette, area, {}), name.c_str());
}

// The panel picture, but for the money at its top and the arc the sun and
// the moon travel along near its bottom.
int PanelFaults(const Shot& shot, const Area& cursor) {
    FstImage panel;
    if (!Load(panel, "fst\\pannel11.fst", GamePalette, "fnt1\\knight.pal")) return 1;
    const Area money{0, 0, PanelWidth - 1, 47};
    const Area dayArc{0, ShotH - 70, PanelWidth - 1, ShotH - 1};
    return PictureFaults(shot, panel, GamePalette, {0, 0, PanelWidth - 1, ShotH - 1}, {money, dayArc, cursor});
}

// The view the game opens on for a start point: centred, held inside the map.
std::array<int, 2> StartView(const StartPoint& start) {
    return {ClampViewOrigin(start.viewX - ViewWidth / 2, ViewWidth, MapWidth()),
            ClampViewOrigin(start.viewY - ViewHeight / 2, ViewHeight, MapHeight())};
}

// Where the pixels of the player's headquarters at a start point differ from
// its nine picture frames (3 x 3 cells of the complete picture, drawn in the
// player's colours), and how many were compared; -1 when it would not be on
// the view.
std::pair<int, int> HeadquartersFaults(const Shot& shot, const StartPoint& start, const Area& cursor) {
    const auto [vx, vy] = StartView(start);
    const int left = ViewPixelX + 32 * (start.x - 1 - vx), top = ViewPixelY + 32 * (start.y - 1 - vy);
    if (left < ViewPixelX || top < ViewPixelY || left + 96 > ShotW || top + 96 > ShotH) return {-1, 0};
    testing_support::Canvas canvas(96, 96);
    const ColourMap colours = PlayerColourTable(1);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            if (const auto f = GetFrame(SPR_BUILD2, 3 + col + 20 * row))
                DrawSpriteRemap(32 * col, 32 * row, f->width, f->height, f->bytes, colours);
    int faults = 0, compared = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const uint8_t index = canvas.At(x, y);
            if (index == testing_support::Sentinel || cursor.Holds(left + x, top + y)) continue;
            ++compared;
            faults += shot.At(left + x, top + y) == PaletteRgb(GamePalette, index) ? 0 : 1;
        }
    return {faults, compared};
}

int CheckStart(const Shot& shot, const Area& cursor, const std::array<StartPoint, StartPointCount>& starts) {
    int faults = PanelFaults(shot, cursor);
    bool found = false;
    for (int k = 1; k < StartPointCount && !found; ++k) {
        const auto [hqFaults, compared] = HeadquartersFaults(shot, starts[static_cast<size_t>(k)], cursor);
        std::printf("start point %d: %d of %d headquarters pixels differ\n", k, hqFaults, compared);
        found = hqFaults == 0 && compared > 1000;
    }
    if (!found) ++faults;
    return Faults(faults, "the first frame");
}

// Cells a decoration's body or shadow may cover; drawn over the terrain.
std::vector<bool> DecoratedCells() {
    std::vector<bool> covered(MapCellCount, false);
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
    // Every starting base, with a cell round it: a building's picture reaches
    // above its used cells, and units walk off theirs.
    for (int y = 0; y < MapHeight(); ++y)
        for (int x = 0; x < MapWidth(); ++x)
            if (GetGroundChar(x, y) != 0) mark(x - 1, y - 1, 3, 3);
    return covered;
}

struct ViewCheck {
    int tiles = 0;
    int faults = 0;
};

// The view at origin (vx, vy): each checkable cell against its tile. The
// message line near the bottom and the cursor are left out.
ViewCheck CheckView(const Shot& shot, int vx, int vy, const std::vector<bool>& decorated, const Area& cursor) {
    const Area message{PanelWidth, 368, ShotW - 1, 402};
    ViewCheck check;
    for (int i = 0; i < ViewHeight; ++i)
        for (int j = 0; j < ViewWidth; ++j) {
            const int x = vx + j, y = vy + i;
            const int sx = ViewPixelX + 32 * j, sy = ViewPixelY + 32 * i;
            const Area cell{sx, sy, sx + 31, sy + 31};
            auto meets = [&](const Area& a) {
                return a.x1 <= cell.x2 && cell.x1 <= a.x2 && a.y1 <= cell.y2 && cell.y1 <= a.y2;
            };
            if (!IsOnMap(x, y) || decorated[CellIndex(x, y)] || meets(message) || meets(cursor)) continue;
            const auto pixels = TilePixels(World.SheetMap[CellIndex(x, y)], TileMap[CellIndex(x, y)]);
            if (pixels.size() < 1024) continue;
            ++check.tiles;
            bool same = true;
            for (int py = 0; py < 32 && same; ++py)
                for (int px = 0; px < 32 && same; ++px)
                    same = shot.At(sx + px, sy + py) == PaletteRgb(GamePalette, pixels[32 * py + px]);
            check.faults += same ? 0 : 1;
        }
    return check;
}

int CheckTerrain(const Shot& shot, const Area& cursor, const std::array<StartPoint, StartPointCount>& starts) {
    const std::vector<bool> decorated = DecoratedCells();
    int best = -1;
    ViewCheck bestCheck;
    for (int k = 1; k < StartPointCount; ++k) {
        const auto [vx, vy] = StartView(starts[static_cast<size_t>(k)]);
        const ViewCheck check = CheckView(shot, vx, vy, decorated, cursor);
        std::printf("start point %d, view (%d, %d): %d tiles, %d differ\n", k, vx, vy, check.tiles, check.faults);
        if (best < 0 || check.tiles - check.faults > bestCheck.tiles - bestCheck.faults) {
            best = k;
            bestCheck = check;
        }
    }
    if (bestCheck.tiles < 60) {
        std::fprintf(stderr, "too little of the view could be checked\n");
        return 1;
    }
    return Faults(bestCheck.faults, "the revealed map");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: skirmish_shot_check DATA picture|start|terrain ...\n");
        return 2;
    }
    ScreenWidth = ShotW;
    ScreenHeight = ShotH;
    DataPath = std::string(argv[1]) + "/";
    const std::string mode = argv[2];
    std::ifstream in(argv[argc - 1], std::ios::binary);
    const Shot shot{std::vector<uint8_t>{std::istreambuf_iterator<char>(in), {}}};
    if (shot.bytes.size() != static_cast<size_t>(ShotW) * ShotH * 3) {
        std::fprintf(stderr, "the screenshot holds %zu bytes, not %d\n", shot.bytes.size(), ShotW * ShotH * 3);
        return 1;
    }
    if (mode == "picture" && argc == 10)
        return CheckPicture(shot, argv[3], argv[4],
                            {std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8])});
    if ((mode != "start" && mode != "terrain") || argc != 7) return 2;
    const Area cursor = CursorArea(std::atoi(argv[4]), std::atoi(argv[5]));
    if (!LoadPalette(DataFile("fnt1\\knight.pal").c_str(), GamePalette)) return 1;
    LoadAllSprites();
    // A base on every start point: wherever the game seated the players,
    // their objects stand on cells of these.
    map_preview::UseCustomMap(argv[1], argv[3], true);
    GameSetup.comCount = SetupSlotCount - 1;
    for (int seat = 1; seat < SetupSlotCount; ++seat) {
        GameSetup.seats[seat] = {0, static_cast<int16_t>(seat + 1)};
        GameSetup.startPoint[seat] = static_cast<uint8_t>(seat + 1);
    }
    LoadLanguage();
    InitKindTable();
    if (StartStage() != 1) {
        std::fprintf(stderr, "%s did not load\n", argv[3]);
        return 1;
    }
    std::array<StartPoint, StartPointCount> starts{};
    std::copy(std::begin(Stage.starts), std::end(Stage.starts), starts.begin());
    SetScreenLayout(2);
    if (mode == "start") return CheckStart(shot, cursor, starts);
    return CheckTerrain(shot, cursor, starts);
}
