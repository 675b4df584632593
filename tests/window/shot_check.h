#pragma once
// What the screenshot checkers of a running game share: the 640 x 480 RGB
// screenshot, colours through a palette, areas left out, the world the game
// starts on a custom map with a base on every start point, and pictures
// decoded the way the game draws them, to be found on the screenshot.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/fst_image.h"
#include "platform/palette.h"
#include "platform/sprite_blit.h"
#include "platform/sprite_set.h"
#include "platform/text_table.h"
#include "tests/support/fixtures.h"
#include "tests/support/map_preview.h"
#include "world/game/stage_start.h"
#include "world/map/deco.h"
#include "world/map/terrain.h"
#include "world/map/weather.h"
#include "world/objects/build.h"
#include "world/objects/char_draw.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/kind_table.h"
#include "world/record/game_setup.h"
#include "world/record/screen_layout.h"
#include "world/record/stage.h"
#include "world/record/world.h"

namespace shot {

constexpr int ShotW = 640;
constexpr int ShotH = 480;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct Shot {
    std::vector<uint8_t> bytes;
    bool Load(const char* path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (bytes.size() == static_cast<size_t>(ShotW) * ShotH * 3) return true;
        std::fprintf(stderr, "the screenshot holds %zu bytes, not %d\n", bytes.size(), ShotW * ShotH * 3);
        return false;
    }
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * ShotW + x) * 3;
        return {bytes[i], bytes[i + 1], bytes[i + 2]};
    }
};

inline Rgb PaletteRgb(const Palette6& palette, int index) {
    return {palette[3 * index] * 4, palette[3 * index + 1] * 4, palette[3 * index + 2] * 4};
}

struct Area {
    int x1, y1, x2, y2;  // inclusive
    bool Holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    bool Meets(const Area& a) const { return a.x1 <= x2 && x1 <= a.x2 && a.y1 <= y2 && y1 <= a.y2; }
};

inline bool AnyHolds(const std::vector<Area>& areas, int x, int y) {
    return std::any_of(areas.begin(), areas.end(), [&](const Area& a) { return a.Holds(x, y); });
}

// The places of the panel that change as the game goes on: the money at its
// top, and the arc the sun and the moon travel along near its bottom.
constexpr Area MoneyArea{0, 0, PanelWidth - 1, 47};
constexpr Area DayArcArea{0, ShotH - 70, PanelWidth - 1, ShotH - 1};

// The cursor's 32 x 32 picture from the pointer, with a margin.
inline Area CursorArea(int px, int py) { return {px - 8, py - 8, px + 40, py + 40}; }

inline int Faults(int faults, const char* what) {
    std::printf("%s: %d faults\n", what, faults);
    return faults == 0 ? 0 : 1;
}

// Pixels of `area` that differ from the full-screen picture through the
// palette, leaving out those `skip` holds.
inline int PictureFaults(const Shot& shot, const FstImage& picture, const Palette6& palette, const Area& area,
                         const std::vector<Area>& skip) {
    int faults = 0;
    for (int y = area.y1; y <= area.y2; ++y)
        for (int x = area.x1; x <= area.x2; ++x) {
            if (AnyHolds(skip, x, y)) continue;
            const size_t i = static_cast<size_t>(y) * picture.header.width + x;
            if (!(shot.At(x, y) == PaletteRgb(palette, picture.pixels[i])) && ++faults <= 5)
                std::fprintf(stderr, "pixel (%d, %d) differs from the picture\n", x, y);
        }
    return faults;
}

inline bool LoadPicture(FstImage& picture, const std::string& name, Palette6& palette, const std::string& paletteName) {
    if (!LoadFst(&picture, DataFile(name).c_str()) || !LoadPalette(DataFile(paletteName).c_str(), palette)) {
        std::fprintf(stderr, "%s or %s did not load\n", name.c_str(), paletteName.c_str());
        return false;
    }
    return true;
}

// The game darkens its palette at night. The darkness whose palette makes
// the shot's panel match its picture best is taken into GamePalette, so the
// checks that follow compare through the palette the game showed.
inline bool TakeShotDarkness(const Shot& shot) {
    FstImage panel;
    Palette6 own{};
    if (!LoadPicture(panel, "fst\\pannel11.fst", own, "fnt1\\knight.pal")) return false;
    const Palette6 day = GamePalette;
    Palette6 best = day;
    int bestFaults = -1;
    for (int d = 0; d <= MaxDarkness; ++d) {
        Palette6 dark = day;
        for (uint8_t& level : dark) level = static_cast<uint8_t>(level < d ? 0 : level - d);
        int faults = 0;
        for (int y = MoneyArea.y2 + 1; y < DayArcArea.y1; ++y)
            for (int x = 0; x < PanelWidth; ++x)
                faults +=
                    shot.At(x, y) == PaletteRgb(dark, panel.pixels[static_cast<size_t>(y) * panel.header.width + x])
                        ? 0
                        : 1;
        if (bestFaults < 0 || faults < bestFaults) {
            bestFaults = faults;
            best = dark;
        }
    }
    GamePalette = best;
    return true;
}

// --- pictures as the game draws them ---------------------------------------------

// What a drawing leaves on a w x h canvas: the palette index of every pixel
// it set, -1 where the canvas kept its own. The drawing is done twice, on
// two canvases of different fill, so that a picture's own colour is never
// taken for the background, and a shadow (which darkens what lies under
// it) counts as not drawn. The clipped blitters keep to the view, as the
// screen layout sets it.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;
    int At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int Opaque() const {
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](int p) { return p >= 0; }));
    }
};

template <class Draw>
Decoded Decode(int width, int height, Draw draw) {
    constexpr std::array<uint8_t, 2> Fills{testing_support::Sentinel, 0x11};
    std::array<std::vector<uint8_t>, 2> drawn;
    const auto clip = ClipRect;
    for (size_t pass = 0; pass < Fills.size(); ++pass) {
        testing_support::Canvas canvas(width, height);
        ClipRect = clip;
        os::Surface& surface = canvas.Surface();
        for (int y = 0; y < height; ++y)
            std::fill_n(surface.Pixels().begin() + static_cast<ptrdiff_t>(y) * surface.Pitch(), width, Fills[pass]);
        draw();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) drawn[pass].push_back(canvas.At(x, y));
    }
    Decoded out{width, height, std::vector<int>(drawn[0].size(), -1)};
    for (size_t i = 0; i < drawn[0].size(); ++i)
        if (drawn[0][i] == drawn[1][i]) out.pixels[i] = drawn[0][i];
    return out;
}

// A frame of a set through a colour table, mirrored or not.
inline Decoded DecodeFrame(int set, int frame, ColourMap colours, bool mirrored = false) {
    const auto f = GetFrame(set, frame);
    if (!f) return {};
    return Decode(f->width, f->height, [&] {
        if (mirrored)
            DrawSpriteMirrorRemap(0, 0, f->width, f->height, f->bytes, colours);
        else
            DrawSpriteRemap(0, 0, f->width, f->height, f->bytes, colours);
    });
}

struct Match {
    int faults = 0;
    int compared = 0;
    // Every compared pixel alike, and enough of them to tell a picture.
    bool Exact(int least) const { return faults == 0 && compared >= least; }
};

// The decoded picture at (left, top) of the screenshot through the game
// palette; pixels off the screen or in `skip` are left out.
inline Match Compare(const Shot& shot, const Decoded& picture, int left, int top, const std::vector<Area>& skip) {
    Match m;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int index = picture.At(x, y), sx = left + x, sy = top + y;
            if (index < 0 || sx < 0 || sy < 0 || sx >= ShotW || sy >= ShotH || AnyHolds(skip, sx, sy)) continue;
            ++m.compared;
            m.faults += shot.At(sx, sy) == PaletteRgb(GamePalette, index) ? 0 : 1;
        }
    return m;
}

// --- the world -----------------------------------------------------------------

// Custom map `mapFile` started as the game starts a skirmish, with a base on
// every start point: wherever the game seated the players, their objects
// stand on cells of these. The local player is player 1, as the first seat
// of the set-up screen makes it.
inline bool StartWithEveryBase(const std::string& dataDir, const std::string& mapFile) {
    ScreenWidth = ShotW;
    ScreenHeight = ShotH;
    DataPath = dataDir + "/";
    if (!LoadPalette(DataFile("fnt1\\knight.pal").c_str(), GamePalette)) return false;
    LoadAllSprites();
    map_preview::UseCustomMap(dataDir, mapFile, true);
    GameSetup.comCount = SetupSlotCount - 1;
    for (int seat = 1; seat < SetupSlotCount; ++seat) {
        GameSetup.seats[seat] = {0, static_cast<int16_t>(seat + 1)};
        GameSetup.startPoint[seat] = static_cast<uint8_t>(seat + 1);
    }
    LoadLanguage();
    InitKindTable();
    if (StartStage() != 1) {
        std::fprintf(stderr, "%s did not load\n", mapFile.c_str());
        return false;
    }
    SetScreenLayout(2);
    return true;
}

inline std::array<StartPoint, StartPointCount> StartPoints() {
    std::array<StartPoint, StartPointCount> starts{};
    std::copy(std::begin(Stage.starts), std::end(Stage.starts), starts.begin());
    return starts;
}

// The view the game opens on for a start point: centred, held inside the map.
inline std::array<int, 2> StartView(const StartPoint& start) {
    return {ClampViewOrigin(start.viewX - ViewWidth / 2, ViewWidth, MapWidth()),
            ClampViewOrigin(start.viewY - ViewHeight / 2, ViewHeight, MapHeight())};
}

// Where the pixels of the player's headquarters at a start point differ from
// its nine picture frames (3 x 3 cells of the complete picture, drawn in the
// player's colours), and how many were compared; -1 when it would not be on
// the view.
inline std::pair<int, int> HeadquartersFaults(const Shot& shot, const StartPoint& start, const Area& cursor) {
    const auto [vx, vy] = StartView(start);
    const int left = ViewPixelX + 32 * (start.x - 1 - vx), top = ViewPixelY + 32 * (start.y - 1 - vy);
    if (left < ViewPixelX || top < ViewPixelY || left + 96 > ShotW || top + 96 > ShotH) return {-1, 0};
    const ColourMap colours = PlayerColourTable(1);
    const Decoded hq = Decode(96, 96, [&] {
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                if (const auto f = GetFrame(SPR_BUILD2, 3 + col + 20 * row))
                    DrawSpriteRemap(32 * col, 32 * row, f->width, f->height, f->bytes, colours);
    });
    const Match m = Compare(shot, hq, left, top, {cursor});
    return {m.faults, m.compared};
}

// Cells of the view at (vx, vy) that show their terrain tile exactly.
inline int TilesShown(const Shot& shot, int vx, int vy);

// The start point whose view the screenshot shows: the player's headquarters
// drawn exactly where that start point puts it, and the explored terrain
// round it that of this start point (every headquarters stands at the same
// place of its own view, so the terrain tells them apart); 0 when none is.
inline int FindStartPoint(const Shot& shot, const Area& cursor, const std::array<StartPoint, StartPointCount>& starts) {
    int found = 0, foundTiles = 0;
    for (int k = 1; k < StartPointCount; ++k) {
        const StartPoint& start = starts[static_cast<size_t>(k)];
        const auto [faults, compared] = HeadquartersFaults(shot, start, cursor);
        const auto [vx, vy] = StartView(start);
        const int tiles = TilesShown(shot, vx, vy);
        std::printf("start point %d: %d of %d headquarters pixels differ, %d tiles shown\n", k, faults, compared,
                    tiles);
        if (faults == 0 && compared > 1000 && tiles > foundTiles) {
            found = k;
            foundTiles = tiles;
        }
    }
    return foundTiles >= 20 ? found : 0;
}

// Cells a decoration's body or shadow may cover; drawn over the terrain.
inline std::vector<bool> DecorationCells() {
    std::vector<bool> covered(MapCellCount, false);
    for (int slot = 1; slot < DecoSlotCount; ++slot)
        if (const _Deco* d = DecoTable.deco[slot].get())
            for (const Area a :
                 {Area{d->bodyX, d->bodyY, d->bodyX + d->bodyW - 1, d->bodyY + d->bodyH - 1},
                  Area{d->shadowX, d->shadowY, d->shadowX + d->shadowW - 1, d->shadowY + d->shadowH - 1}})
                for (int y = a.y1; y <= a.y2; ++y)
                    for (int x = a.x1; x <= a.x2; ++x)
                        if (IsOnMap(x, y)) covered[CellIndex(x, y)] = true;
    return covered;
}

// The screen rectangle of map cell (x, y) in the view at (vx, vy).
inline Area CellArea(int x, int y, int vx, int vy) {
    const int sx = ViewPixelX + 32 * (x - vx), sy = ViewPixelY + 32 * (y - vy);
    return {sx, sy, sx + 31, sy + 31};
}

// Cell (x, y) of the view at (vx, vy) shows its terrain tile exactly: it is
// explored, no fog edge, object or mark lies over it.
inline bool TileShown(const Shot& shot, int x, int y, int vx, int vy) {
    if (!IsOnMap(x, y) || x < vx || y < vy || x >= vx + ViewWidth || y >= vy + ViewHeight) return false;
    const auto pixels = TilePixels(World.SheetMap[CellIndex(x, y)], TileMap[CellIndex(x, y)]);
    if (pixels.size() < 1024) return false;
    const Area cell = CellArea(x, y, vx, vy);
    for (int py = 0; py < 32; ++py)
        for (int px = 0; px < 32; ++px)
            if (!(shot.At(cell.x1 + px, cell.y1 + py) == PaletteRgb(GamePalette, pixels[32 * py + px]))) return false;
    return true;
}

inline int TilesShown(const Shot& shot, int vx, int vy) {
    int shown = 0;
    for (int y = vy; y < vy + ViewHeight; ++y)
        for (int x = vx; x < vx + ViewWidth; ++x) shown += TileShown(shot, x, y, vx, vy) ? 1 : 0;
    return shown;
}

// --- where the view is ---------------------------------------------------------

// The view origin a screenshot of the revealed map shows, told by its
// terrain: `tiles` cells of the view show the tile the map has there, and
// the next best origin has `runnerUp`.
struct ViewFound {
    int vx = -1, vy = -1;
    int tiles = 0;
    int runnerUp = 0;
};

// Each cell of the view is matched against every tile the map uses, then
// each origin scored by the cells whose map tile they show. Cells that meet
// `skip` count for no origin.
inline ViewFound FindView(const Shot& shot, const std::vector<Area>& skip) {
    std::map<int, std::span<const uint8_t>> tiles;  // by sheet and tile
    for (int y = 0; y < MapHeight(); ++y)
        for (int x = 0; x < MapWidth(); ++x) {
            const int sheet = World.SheetMap[CellIndex(x, y)], tile = TileMap[CellIndex(x, y)];
            if (const auto pixels = TilePixels(sheet, tile); pixels.size() >= 1024)
                tiles.emplace(sheet * TilesPerSheet + tile, pixels);
        }
    // shown[row * ViewWidth + col]: the tiles that view cell shows exactly.
    std::vector<std::vector<int>> shown(static_cast<size_t>(ViewWidth) * ViewHeight);
    for (int row = 0; row < ViewHeight; ++row)
        for (int col = 0; col < ViewWidth; ++col) {
            const Area cell = CellArea(col, row, 0, 0);
            if (std::any_of(skip.begin(), skip.end(), [&](const Area& a) { return a.Meets(cell); })) continue;
            for (const auto& [key, pixels] : tiles) {
                bool same = true;
                for (int i = 0; i < 1024 && same; ++i)
                    same = shot.At(cell.x1 + i % 32, cell.y1 + i / 32) == PaletteRgb(GamePalette, pixels[i]);
                if (same) shown[static_cast<size_t>(row * ViewWidth + col)].push_back(key);
            }
        }
    ViewFound found;
    for (int vy = 0; vy + ViewHeight <= MapHeight(); ++vy)
        for (int vx = 0; vx + ViewWidth <= MapWidth(); ++vx) {
            int score = 0;
            for (int row = 0; row < ViewHeight; ++row)
                for (int col = 0; col < ViewWidth; ++col) {
                    const int cell = CellIndex(vx + col, vy + row);
                    const std::vector<int>& keys = shown[static_cast<size_t>(row * ViewWidth + col)];
                    score += std::count(keys.begin(), keys.end(), World.SheetMap[cell] * TilesPerSheet + TileMap[cell])
                                 ? 1
                                 : 0;
                }
            if (score > found.tiles) {
                found.runnerUp = found.tiles;
                found.vx = vx;
                found.vy = vy;
                found.tiles = score;
            } else if (score > found.runnerUp) {
                found.runnerUp = score;
            }
        }
    return found;
}

// --- buildings -----------------------------------------------------------------

// A building of the kind, nation and owner made in the checker's world on
// the cell, at the percent of its construction; nothing when it cannot be
// made. Only its pictures are wanted: where it stands does not matter.
inline _Build* ModelBuilding(int kind, int nation, int owner, int x, int y, int percent) {
    const int id = AllocCharId();
    if (id <= 0 || CreateMember(kind, nation, {id, x, y, percent, owner}) != 1) return nullptr;
    return dynamic_cast<_Build*>(CharInUse(id));
}

// What a building shows on its footprint, from the footprint's top-left
// corner: its cells through the colour table, with what DrawExtra adds over
// them on the world frame given (the complete barracks' flags wave).
inline Decoded BuildingPicture(_Build& b, ColourMap colours, uint32_t frame) {
    const int32_t keptX = World.viewX, keptY = World.viewY;
    const uint32_t keptFrame = World.frame;
    World.viewX = b.FootLeft();
    World.viewY = b.FootTop();
    World.frame = frame;
    b.CalcScreenPos();
    const int w = 32 * b.footW, h = 32 * b.footH;
    const Decoded screen = Decode(ShotW, ShotH, [&] {
        for (int row = 0; row < b.footH; ++row)
            for (int col = 0; col < b.footW; ++col)
                if (const auto f = GetFrame(b.spriteSet, b.frame + col + 20 * row))
                    DrawSpriteRemap(ViewPixelX + 32 * col, ViewPixelY + 32 * row, f->width, f->height, f->bytes,
                                    colours);
        b.DrawExtra();
    });
    World.viewX = keptX;
    World.viewY = keptY;
    World.frame = keptFrame;
    Decoded out{w, h, std::vector<int>(static_cast<size_t>(w) * h, -1)};
    for (int y = 0; y < h && ViewPixelY + y < ShotH; ++y)
        for (int x = 0; x < w && ViewPixelX + x < ShotW; ++x)
            out.pixels[static_cast<size_t>(y) * w + x] = screen.At(ViewPixelX + x, ViewPixelY + y);
    return out;
}

}  // namespace shot
