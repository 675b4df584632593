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
//     of its start points, every cell clear of decorations exactly its tile;
//   skirmish_shot_check DATA chat TYPED [LINE...] SHOT.rgb
//     the set-up screen's chat box exactly as the screen draws it over its
//     picture: the history LINEs (oldest first, at most three) and the
//     input line showing TYPED and the cursor, in the game's font and
//     colour. Texts are UTF-8, as typed.
// PX, PY: where the pointer is, whose cursor is left out of the checks.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "os/gdi_text.h"
#include "platform/device_context.h"
#include "platform/paths.h"
#include "tests/window/shot_check.h"

namespace {

using namespace shot;

int CheckPicture(const Shot& shot, const std::string& name, const std::string& paletteName, const Area& area) {
    FstImage picture;
    Palette6 palette{};
    if (!LoadPicture(picture, name, palette, paletteName)) return 1;
    if (picture.header.width < area.x2 + 1 || picture.header.height < area.y2 + 1) return 1;
    return Faults(PictureFaults(shot, picture, palette, area, {}), name.c_str());
}

// The panel picture, but for the money at its top and the arc the sun and
// the moon travel along near its bottom.
int PanelFaults(const Shot& shot, const Area& cursor) {
    FstImage panel;
    if (!LoadPicture(panel, "fst\\pannel11.fst", GamePalette, "fnt1\\knight.pal")) return 1;
    return PictureFaults(shot, panel, GamePalette, {0, 0, PanelWidth - 1, ShotH - 1}, {MoneyArea, DayArcArea, cursor});
}

int CheckStart(const Shot& shot, const Area& cursor, const std::array<StartPoint, StartPointCount>& starts) {
    int faults = PanelFaults(shot, cursor);
    if (FindStartPoint(shot, cursor, starts) == 0) ++faults;
    return Faults(faults, "the first frame");
}

// Cells a decoration may cover, and every starting base with a cell round
// it: a building's picture reaches above its used cells, and units walk off
// theirs.
std::vector<bool> DecoratedCells() {
    std::vector<bool> covered = DecorationCells();
    for (int y = 0; y < MapHeight(); ++y)
        for (int x = 0; x < MapWidth(); ++x)
            if (GetGroundChar(x, y) != 0)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (IsOnMap(x + dx, y + dy)) covered[CellIndex(x + dx, y + dy)] = true;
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
    for (int y = vy; y < vy + ViewHeight; ++y)
        for (int x = vx; x < vx + ViewWidth; ++x) {
            const Area cell = CellArea(x, y, vx, vy);
            if (!IsOnMap(x, y) || decorated[CellIndex(x, y)] || cell.Meets(message) || cell.Meets(cursor)) continue;
            if (TilePixels(World.SheetMap[CellIndex(x, y)], TileMap[CellIndex(x, y)]).size() < 1024) continue;
            ++check.tiles;
            check.faults += TileShown(shot, x, y, vx, vy) ? 0 : 1;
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

// The chat box of the set-up picture with its frame, and where the screen
// writes in it: three history lines 25 pixels apart, the input line at the
// foot, in bold yellow.
constexpr Area ChatBox{14, 298, 372, 424};
constexpr int ChatLeft = 20;
constexpr int HistoryTop = 307;
constexpr int HistoryPitch = 25;
constexpr int InputTop = 393;
constexpr int HistoryLines = 3;

// A text as the game holds it; nothing when some character has no CP949
// form, which the game would drop and the check could then not tell.
std::optional<std::string> GameText(const std::string& utf8) {
    std::string cp949 = os::Utf8ToCp949(utf8);
    if (os::Cp949ToUtf8(cp949) != utf8) {
        std::fprintf(stderr, "\"%s\" has no CP949 form\n", utf8.c_str());
        return std::nullopt;
    }
    return cp949;
}

int CheckChat(const Shot& shot, const std::string& typed, std::span<char* const> lines) {
    FstImage picture;
    if (!LoadPicture(picture, "fst\\setgame.fst", GamePalette, "fnt1\\knight.pal")) return 1;
    if (picture.header.width < ShotW || picture.header.height < ShotH) return 1;
    testing_support::OpenMemoryScreen();
    SwitchToPalette(GamePalette);
    if (!CreateGameFonts()) {
        std::fprintf(stderr, "no font covers Hangul\n");
        return 1;
    }
    os::Surface& screen = *lpDDSOff2;
    for (int y = 0; y < ShotH; ++y)
        std::copy_n(picture.pixels.begin() + static_cast<ptrdiff_t>(y) * picture.header.width, ShotW,
                    screen.Pixels().begin() + static_cast<ptrdiff_t>(y) * screen.Pitch());
    {
        SurfaceDC dc(&screen);
        dc.SelectFont(GameFont::Bold15);
        dc.SetTextColor(os::Rgb(255, 255, 0));
        const std::optional<std::string> input = GameText(typed);
        if (!dc.Valid() || !input) return 1;
        dc.TextOut(ChatLeft, InputTop, *input + "_");
        for (size_t k = 0; k < lines.size(); ++k) {
            const std::optional<std::string> line = GameText(lines[k]);
            if (!line) return 1;
            dc.TextOut(ChatLeft, HistoryTop + HistoryPitch * static_cast<int>(k), *line);
        }
    }
    int faults = 0;
    for (int y = ChatBox.y1; y <= ChatBox.y2; ++y)
        for (int x = ChatBox.x1; x <= ChatBox.x2; ++x)
            if (!(shot.At(x, y) ==
                  PaletteRgb(GamePalette, screen.Pixels()[static_cast<size_t>(y) * screen.Pitch() + x])) &&
                ++faults <= 5)
                std::fprintf(stderr, "pixel (%d, %d) differs from the chat box\n", x, y);
    return Faults(faults, "the chat box");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: skirmish_shot_check DATA picture|start|terrain|chat ...\n");
        return 2;
    }
    ScreenWidth = ShotW;
    ScreenHeight = ShotH;
    DataPath = std::string(argv[1]) + "/";
    const std::string mode = argv[2];
    Shot shot;
    if (!shot.Load(argv[argc - 1])) return 1;
    if (mode == "chat" && argc >= 5 && argc - 5 <= HistoryLines)
        return CheckChat(shot, argv[3], std::span<char* const>(argv + 4, static_cast<size_t>(argc - 5)));
    if (mode == "picture" && argc == 10)
        return CheckPicture(shot, argv[3], argv[4],
                            {std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8])});
    if ((mode != "start" && mode != "terrain") || argc != 7) return 2;
    const Area cursor = CursorArea(std::atoi(argv[4]), std::atoi(argv[5]));
    if (!StartWithEveryBase(argv[1], argv[3])) return 1;
    if (mode == "start") return CheckStart(shot, cursor, StartPoints());
    return CheckTerrain(shot, cursor, StartPoints());
}
