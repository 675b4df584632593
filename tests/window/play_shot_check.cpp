// Checks screenshots of a skirmish being played against the game's own data,
// the player being player 1 of the first nation at start point K of MAP:
//   play_shot_check DATA MAP start PX PY SHOT.rgb
//     the first frame: the command panel, the headquarters on the view of a
//     start point (printed as start=K) and its three farmers, not selected;
//   play_shot_check DATA MAP plan K PX PY SHOT.rgb
//     prints, as shell assignments, where a player would click: a box over
//     the farmers, a free explored goal cell, and the panel places of the
//     build menu and Barrack buttons;
//   play_shot_check DATA MAP selected K PX PY SHOT.rgb
//     the three farmers on their cells with their selection boxes, and the
//     panel showing the buttons of the group;
//   play_shot_check DATA MAP moved K GX GY PX PY SHOT.rgb
//     the farmers' first cells show their terrain, and the three stand
//     round the goal (GX, GY); prints the nearest as farmer and farmer_at,
//     and a free explored site for a barracks near it as site and site_at;
//   play_shot_check DATA MAP deselected K GX GY PX PY SHOT.rgb
//     the three round the goal without their boxes, and no button shown;
//   play_shot_check DATA MAP single K FX FY PX PY SHOT.rgb
//     the farmer on (FX, FY) alone selected, the panel its main menu;
//   play_shot_check DATA MAP menu K PX PY SHOT.rgb
//     the panel showing the farmer's first build menu;
//   play_shot_check DATA MAP ghost|site|built K SX SY PX PY SHOT.rgb
//     on the 3 x 3 site round (SX, SY): the barracks' ghost with a good mark
//     on every cell; the barracks' construction site; the complete barracks.
//   play_shot_check DATA MAP pause N PX PY SHOT.rgb
//     the in-game menu over the game: its column of N buttons;
//   play_shot_check DATA MAP slots game|title PX PY SHOT.rgb
//     the save slot screen over the game or the title, in its palette: its
//     OK and Cancel buttons;
//   play_shot_check DATA MAP speed N PX PY SHOT.rgb
//     the options dialog over the game, its speed gauge showing N boxes
//     filled; prints where its plus button and its OK item are, as shell
//     assignments plus_at and ok_at.
// PX, PY: where the pointer is, whose cursor is left out of the checks.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "tests/window/shot_check.h"
#include "ui/command_buttons.h"
#include "ui/command_panel.h"
#include "ui/menu.h"
#include "ui/options_dialog.h"
#include "world/map/map_layers.h"
#include "world/objects/build.h"
#include "world/objects/char.h"
#include "world/objects/char_factory.h"
#include "world/objects/char_table.h"
#include "world/objects/order_codes.h"

namespace {

using namespace shot;

constexpr int LocalPlayer = 1;
constexpr int FramesPerWorker = 48;  // a worker's pictures, one nation's
constexpr int GoodMarkFrame = 220;   // of SPR_MOUSE, over a ghost cell that may be built on
constexpr int BoxInset = 4;
constexpr int GridPlaces = 10;
constexpr int Side = 3;  // of a barracks

struct Cell {
    int x = 0, y = 0;
};

int Chebyshev(Cell a, Cell b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

struct Context {
    Shot shot;
    int k = 0;
    int vx = 0, vy = 0;
    Area cursor{};
    std::array<StartPoint, StartPointCount> starts{};

    Area CellOf(Cell c) const { return CellArea(c.x, c.y, vx, vy); }
    // The farmers the start point's base begins with.
    std::array<Cell, 3> StartFarmers() const {
        const StartPoint& s = starts[static_cast<size_t>(k)];
        return {Cell{s.x - 1, s.y + 2}, Cell{s.x, s.y + 2}, Cell{s.x + 1, s.y + 2}};
    }
};

// The local player's objects of a kind in the checker's world.
std::vector<_Char*> OwnObjects(int kind) {
    std::vector<_Char*> found;
    for (int id = 1; id < CharCapacity; ++id)
        if (_Char* o = CharAt(id); o != nullptr && o->kind == kind && o->owner == LocalPlayer) found.push_back(o);
    return found;
}

// --- farmers --------------------------------------------------------------------

struct FarmerPicture {
    int frame;
    bool mirrored;
    Decoded pixels;
};

// Every picture a standing, walking, loaded or working farmer of the local
// player shows, plain and mirrored: an idle one turns round now and then.
const std::vector<FarmerPicture>& FarmerPictures() {
    static const std::vector<FarmerPicture> pictures = [] {
        std::vector<FarmerPicture> all;
        const std::vector<_Char*> farmers = OwnObjects(KIND_FARMER);
        if (farmers.empty()) return all;
        const _Char& f = *farmers.front();
        for (int frame = f.frame; frame < f.frame + FramesPerWorker; ++frame)
            for (const bool mirrored : {false, true})
                if (Decoded d = DecodeFrame(f.spriteSet, frame, PlayerColourTable(LocalPlayer), mirrored);
                    d.Opaque() > 0)
                    all.push_back({frame, mirrored, std::move(d)});
        return all;
    }();
    return pictures;
}

int FarmerSpriteSet() {
    const std::vector<_Char*> farmers = OwnObjects(KIND_FARMER);
    return farmers.empty() ? 0 : farmers.front()->spriteSet;
}

// The picture's top-left corner on the screen for a farmer standing on the
// cell: centred on it by the frame size.
std::array<int, 2> FarmerCorner(const Context& c, Cell cell) {
    const SetFrameSize size = FrameSizeOf(FarmerSpriteSet());
    const Area a = c.CellOf(cell);
    return {a.x1 - (size.width - 32) / 2, a.y1 - (size.height - 32) / 2};
}

// The farmer picture standing on the cell, the one that covers most of it
// when several fit; nothing when none is drawn there exactly.
std::optional<FarmerPicture> FarmerOn(const Context& c, Cell cell) {
    const auto [left, top] = FarmerCorner(c, cell);
    std::optional<FarmerPicture> best;
    int bestCompared = 0;
    for (const FarmerPicture& p : FarmerPictures()) {
        const Match m = Compare(c.shot, p.pixels, left, top, {c.cursor});
        if (m.Exact(p.pixels.Opaque() / 2) && m.compared > bestCompared && m.compared >= 40) {
            best = p;
            bestCompared = m.compared;
        }
    }
    return best;
}

// Of the selection box's outline round a farmer on the cell, the pixels the
// picture leaves open, and how many of them show the owner's box colour.
std::pair<int, int> BoxPixels(const Context& c, Cell cell, const FarmerPicture& picture) {
    const auto [left, top] = FarmerCorner(c, cell);
    const int w = picture.pixels.width, h = picture.pixels.height;
    const Rgb colour = PaletteRgb(GamePalette, OwnerColour(LocalPlayer));
    int open = 0, coloured = 0;
    for (int y = BoxInset; y <= h - BoxInset; ++y)
        for (int x = BoxInset; x <= w - BoxInset; ++x) {
            const bool outline = x == BoxInset || x == w - BoxInset || y == BoxInset || y == h - BoxInset;
            if (!outline || (x < w && y < h && picture.pixels.At(x, y) >= 0) || c.cursor.Holds(left + x, top + y))
                continue;
            ++open;
            coloured += c.shot.At(left + x, top + y) == colour ? 1 : 0;
        }
    return {open, coloured};
}

// A farmer drawn on each cell, boxed as `selected` says. Prints each.
int FarmerFaults(const Context& c, const std::vector<Cell>& cells, bool selected) {
    int faults = 0;
    for (const Cell cell : cells) {
        const std::optional<FarmerPicture> p = FarmerOn(c, cell);
        if (!p) {
            std::printf("no farmer on (%d, %d)\n", cell.x, cell.y);
            ++faults;
            continue;
        }
        const auto [open, coloured] = BoxPixels(c, cell, *p);
        const bool boxed = open > 20 && coloured == open;
        const bool unboxed = coloured * 2 < open;
        std::printf("farmer on (%d, %d): frame %d%s, %d of %d box pixels in the box colour\n", cell.x, cell.y, p->frame,
                    p->mirrored ? " mirrored" : "", coloured, open);
        if (selected ? !boxed : !unboxed) ++faults;
    }
    return faults;
}

// --- the command panel ----------------------------------------------------------

FstImage PanelPicture() {
    FstImage panel;
    Palette6 palette{};
    LoadPicture(panel, "fst\\pannel11.fst", palette, "fnt1\\knight.pal");
    return panel;
}

// The grid shows `buttons` in order, each with its shadow and its icon in
// the local player's colours, and the panel picture in every place after.
int GridFaults(const Context& c, const std::vector<int>& buttons, const char* what) {
    const FstImage panel = PanelPicture();
    if (panel.pixels.empty()) return 1;
    int faults = 0;
    for (int i = 0; i < GridPlaces; ++i) {
        const int x = GridButtonX(i), y = GridButtonY(i);
        if (i >= static_cast<int>(buttons.size())) {
            faults += PictureFaults(c.shot, panel, GamePalette, {x, y, x + ButtonWidth - 1, y + ButtonHeight - 1},
                                    {DayArcArea, c.cursor});
            continue;
        }
        const CommandButton& b = CommandButtons[static_cast<size_t>(buttons[static_cast<size_t>(i)])];
        const Decoded drawn = Decode(ButtonWidth, ButtonHeight, [&] {
            FillRectangle(32, 2, 33, 32, 0);
            FillRectangle(2, 32, 32, 33, 0);
            if (const auto f = GetFrame(b.spriteSet, b.iconFrame))
                DrawSpriteRemap(0, 0, f->width, f->height, f->bytes, PlayerColourTable(LocalPlayer));
        });
        const Match m = Compare(c.shot, drawn, x, y, {DayArcArea, c.cursor});
        std::printf("%s: place %d, button %d: %d of %d pixels differ\n", what, i, buttons[static_cast<size_t>(i)],
                    m.faults, m.compared);
        faults += m.Exact(100) ? 0 : 1;
    }
    return faults;
}

std::vector<int> ButtonList(const _Char& o) {
    std::vector<int> list;
    for (int i = 0; i < std::clamp(o.buttonCount, 0, CharButtonSlots); ++i) list.push_back(o.buttons[i]);
    return list;
}

// What the grid shows for the local player's three farmers selected.
std::vector<int> GroupButtons() {
    const std::vector<_Char*> farmers = OwnObjects(KIND_FARMER);
    World.selectionCount = 0;
    for (_Char* f : farmers) {
        f->SetMainMenu();
        World.Selection[World.selectionCount++] = f->id;
    }
    World.hoveredCommandButton = -1;
    testing_support::Canvas canvas(ShotW, ShotH);
    UpdateCommandPanel();
    return {World.PanelButtons, World.PanelButtons + std::clamp(World.panelButtonCount, 0, GridPlaces)};
}

// A farmer's main menu, or the menu a menu button switches it to.
std::vector<int> FarmerMenu(int menu) {
    const std::vector<_Char*> farmers = OwnObjects(KIND_FARMER);
    if (farmers.empty()) return {};
    _Char& f = *farmers.front();
    f.SetMainMenu();
    if (menu != 0) f.SetMenu(menu);
    return ButtonList(f);
}

// The centre of the grid place holding a button of the code.
std::optional<std::array<int, 2>> PlaceOfCode(const std::vector<int>& buttons, int code) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (CommandButtons[static_cast<size_t>(buttons[i])].code == code)
            return std::array<int, 2>{GridButtonX(static_cast<int>(i)) + ButtonWidth / 2,
                                      GridButtonY(static_cast<int>(i)) + ButtonHeight / 2};
    return std::nullopt;
}

// --- the modes ----------------------------------------------------------------

int CheckStart(Context& c) {
    const FstImage panel = PanelPicture();
    int faults =
        PictureFaults(c.shot, panel, GamePalette, {0, 0, PanelWidth - 1, ShotH - 1}, {MoneyArea, DayArcArea, c.cursor});
    c.k = FindStartPoint(c.shot, c.cursor, c.starts);
    if (c.k == 0) return Faults(faults + 1, "the first frame");
    const auto view = StartView(c.starts[static_cast<size_t>(c.k)]);
    c.vx = view[0];
    c.vy = view[1];
    const auto farmers = c.StartFarmers();
    faults += FarmerFaults(c, {farmers.begin(), farmers.end()}, false);
    std::printf("start=%d\n", c.k);
    return Faults(faults, "the first frame");
}

int CheckSelected(const Context& c) {
    const auto farmers = c.StartFarmers();
    int faults = FarmerFaults(c, {farmers.begin(), farmers.end()}, true);
    faults += GridFaults(c, GroupButtons(), "the group's panel");
    return Faults(faults, "the farmers selected");
}

// Cells round the goal where farmers stand, nearest first.
std::vector<Cell> FarmersRound(const Context& c, Cell goal, int reach) {
    std::vector<Cell> found;
    for (int d = 0; d <= reach; ++d)
        for (int y = goal.y - d; y <= goal.y + d; ++y)
            for (int x = goal.x - d; x <= goal.x + d; ++x)
                if (Chebyshev({x, y}, goal) == d && FarmerOn(c, {x, y})) found.push_back({x, y});
    return found;
}

// Cell (x, y) shows its terrain, a building could stand on it, and nothing
// of the pointer lies over it.
bool Clean(const Context& c, const std::vector<bool>& decorated, Cell cell) {
    return TileShown(c.shot, cell.x, cell.y, c.vx, c.vy) && !decorated[CellIndex(cell.x, cell.y)] &&
           IsBuildableCell(cell.x, cell.y) && !c.CellOf(cell).Meets(c.cursor);
}

bool CleanRound(const Context& c, const std::vector<bool>& decorated, Cell centre, int reach) {
    for (int y = centre.y - reach; y <= centre.y + reach; ++y)
        for (int x = centre.x - reach; x <= centre.x + reach; ++x)
            if (!Clean(c, decorated, {x, y})) return false;
    return true;
}

// The site nearest the builder whose 3 x 3 cells are clean, clear of every
// farmer by a cell.
std::optional<Cell> FindSite(const Context& c, Cell builder, const std::vector<Cell>& farmers) {
    const std::vector<bool> decorated = DecorationCells();
    std::optional<Cell> best;
    for (int y = c.vy; y < c.vy + ViewHeight; ++y)
        for (int x = c.vx; x < c.vx + ViewWidth; ++x) {
            const Cell site{x, y};
            const bool clear =
                std::all_of(farmers.begin(), farmers.end(), [&](Cell f) { return Chebyshev(f, site) >= 3; });
            if (clear && (!best || Chebyshev(site, builder) < Chebyshev(*best, builder)) &&
                CleanRound(c, decorated, site, Side / 2))
                best = site;
        }
    return best;
}

int CheckMoved(const Context& c, Cell goal) {
    int faults = 0;
    for (const Cell old : c.StartFarmers()) {
        const bool plain = TileShown(c.shot, old.x, old.y, c.vx, c.vy);
        std::printf("first cell (%d, %d): %s\n", old.x, old.y, plain ? "its terrain" : "not its terrain");
        faults += plain ? 0 : 1;
    }
    const std::vector<Cell> found = FarmersRound(c, goal, 2);
    std::printf("%zu farmers stand within 2 cells of the goal (%d, %d)\n", found.size(), goal.x, goal.y);
    if (found.size() != 3) ++faults;
    if (faults != 0) return Faults(faults, "the farmers moved");
    // The nearest builds, on a site the farmers have explored by now.
    const Cell builder = found.front();
    const auto site = FindSite(c, builder, found);
    if (!site) return Faults(1, "no site for a barracks");
    const Area a = c.CellOf(builder), s = c.CellOf(*site);
    std::printf("farmer='%d %d'\nfarmer_at='%d %d'\n", builder.x, builder.y, a.x1 + 16, a.y1 + 16);
    std::printf("site='%d %d'\nsite_at='%d %d'\n", site->x, site->y, s.x1 + 2, s.y1 + 2);
    return Faults(0, "the farmers moved");
}

int CheckDeselected(const Context& c, Cell goal) {
    const std::vector<Cell> found = FarmersRound(c, goal, 2);
    int faults = FarmerFaults(c, found, false) + (found.size() == 3 ? 0 : 1);
    faults += GridFaults(c, {}, "the empty panel");
    return Faults(faults, "nothing selected");
}

int CheckSingle(const Context& c, Cell picked) {
    int faults = FarmerFaults(c, {picked}, true);
    std::vector<Cell> others;
    for (const Cell f : FarmersRound(c, picked, 3))
        if (f.x != picked.x || f.y != picked.y) others.push_back(f);
    std::printf("%zu other farmers near\n", others.size());
    faults += FarmerFaults(c, others, false);
    faults += GridFaults(c, FarmerMenu(0), "the farmer's panel");
    return Faults(faults, "one farmer selected");
}

int CheckMenu(const Context& c) {
    return Faults(GridFaults(c, FarmerMenu(ORDER_BUILD_MENU1), "the build menu"), "the first build menu");
}

// A barracks of the local player in the checker's world at the site.
_Build* MakeBarracks(Cell site, int percent) {
    const int id = AllocCharId();
    if (id <= 0 || CreateForOwner(KIND_BARRACK, {id, site.x, site.y, percent, LocalPlayer}) != 1) return nullptr;
    return dynamic_cast<_Build*>(CharInUse(id));
}

// The 3 x 3 cells of a building picture from (left, top), through the
// owner's colours, each cell with the `overlay` frame of the mouse set over
// it when one is asked for.
void DrawBuildingCells(int set, int frame, int overlay, int left, int top) {
    for (int r = 0; r < Side; ++r)
        for (int col = 0; col < Side; ++col) {
            const int x = left + 32 * col, y = top + 32 * r;
            if (const auto f = GetFrame(set, frame + col + 20 * r))
                DrawSpriteRemap(x, y, f->width, f->height, f->bytes, PlayerColourTable(LocalPlayer));
            if (const auto m = GetFrame(SPR_MOUSE, overlay); overlay >= 0 && m)
                DrawSprite(x, y, m->width, m->height, m->bytes);
        }
}

int CheckSite(const Context& c, const std::string& mode, Cell site) {
    const Area corner = c.CellOf({site.x - 1, site.y - 1});
    Match m;
    if (mode == "ghost" || mode == "site") {
        const _Build* b = MakeBarracks(site, mode == "site" ? 0 : 100);
        if (b == nullptr) return 1;
        const int overlay = mode == "ghost" ? GoodMarkFrame : -1;
        const Decoded drawn =
            Decode(Side * 32, Side * 32, [&] { DrawBuildingCells(b->spriteSet, b->frame, overlay, 0, 0); });
        m = Compare(c.shot, drawn, corner.x1, corner.y1, {c.cursor});
    } else {
        // The complete barracks' flags wave over it: one of their phases is
        // on the screen. What reaches past the footprint may lie under fog.
        _Build* b = MakeBarracks(site, 100);
        if (b == nullptr) return 1;
        b->look = LOOK_COMPLETE;
        World.viewX = c.vx;
        World.viewY = c.vy;
        b->CalcScreenPos();
        for (int phase = 0; phase < 3; ++phase) {
            World.frame = static_cast<uint32_t>(2 * phase);
            Decoded drawn = Decode(ShotW, ShotH, [&] {
                DrawBuildingCells(b->spriteSet, b->frame, -1, corner.x1, corner.y1);
                b->DrawExtra();
            });
            const Area footprint{corner.x1, corner.y1, corner.x1 + 32 * Side - 1, corner.y1 + 32 * Side - 1};
            for (int y = 0; y < ShotH; ++y)
                for (int x = 0; x < ShotW; ++x)
                    if (!footprint.Holds(x, y)) drawn.pixels[static_cast<size_t>(y) * ShotW + x] = -1;
            const Match phaseMatch = Compare(c.shot, drawn, 0, 0, {c.cursor});
            if (phase == 0 || phaseMatch.faults < m.faults) m = phaseMatch;
        }
    }
    std::printf("%s at (%d, %d): %d of %d pixels differ\n", mode.c_str(), site.x, site.y, m.faults, m.compared);
    return Faults(m.Exact(2000) ? 0 : 1, ("the barracks' " + mode).c_str());
}

// Buildable cells of the map within `reach` of the cell.
int BuildableRound(Cell centre, int reach) {
    int n = 0;
    for (int y = centre.y - reach; y <= centre.y + reach; ++y)
        for (int x = centre.x - reach; x <= centre.x + reach; ++x) n += IsBuildableCell(x, y) ? 1 : 0;
    return n;
}

int Plan(const Context& c) {
    const std::vector<bool> decorated = DecorationCells();
    const auto farmers = c.StartFarmers();
    const Cell middle = farmers[1];
    // A goal clear of the first cells by more than the farmers gathering
    // round it spread, as near as that goes, and with the most open land
    // round it, so that they explore room for a building.
    std::optional<Cell> goal;
    int goalRoom = 0;
    for (int y = c.vy; y < c.vy + ViewHeight; ++y)
        for (int x = c.vx; x < c.vx + ViewWidth; ++x) {
            const Cell g{x, y};
            if (!Clean(c, decorated, g) ||
                !std::all_of(farmers.begin(), farmers.end(), [&](Cell f) { return Chebyshev(g, f) >= 3; }))
                continue;
            const int room = BuildableRound(g, 3);
            if (!goal || Chebyshev(g, middle) < Chebyshev(*goal, middle) ||
                (Chebyshev(g, middle) == Chebyshev(*goal, middle) && room > goalRoom)) {
                goal = g;
                goalRoom = room;
            }
        }
    if (!goal) return Faults(1, "no goal for the farmers");
    const std::vector<int> mainMenu = FarmerMenu(0);
    const auto menuAt = PlaceOfCode(mainMenu, ORDER_BUILD_MENU1);
    const std::vector<int> buildMenu = FarmerMenu(ORDER_BUILD_MENU1);
    const auto barrackAt = PlaceOfCode(buildMenu, ORDER_BUILD_BARRACK);
    if (!menuAt || !barrackAt) return Faults(1, "no build menu or Barrack button");

    // The box from above the left farmer's picture to below the right one's.
    const Area first = c.CellOf(farmers[0]), last = c.CellOf(farmers[2]);
    const Area box{std::max(first.x1 - 6, ViewPixelX + 1), first.y1 - 2, std::min(last.x2 + 6, ShotW - 5), last.y2 + 6};
    const Area g = c.CellOf(*goal);
    std::printf("box='%d %d %d %d'\n", box.x1, box.y1, box.x2, box.y2);
    std::printf("goal='%d %d'\ngoal_at='%d %d'\n", goal->x, goal->y, g.x1 + 16, g.y1 + 16);
    std::printf("build_menu_at='%d %d'\nbarrack_at='%d %d'\n", (*menuAt)[0], (*menuAt)[1], (*barrackAt)[0],
                (*barrackAt)[1]);
    return 0;
}

// --- the in-game menu and its options dialog -----------------------------------

constexpr int InGameButtonFrame = 40;  // of SPR_DEFAULT1, four parts of 32 pixels
constexpr int LabelRoom = 20;          // the columns kept at each end of a button

// Where a button at (x, y) differs from the in-game button frames, at its
// two ends clear of its centred label; -1 without the frames.
int ButtonFaults(const Context& c, int x, int y) {
    int faults = 0;
    for (int part = 0; part < 4; ++part) {
        const auto f = GetFrame(SPR_DEFAULT1, InGameButtonFrame + part);
        if (!f) return -1;
        for (int fy = 0; fy < f->height; ++fy)
            for (int fx = 0; fx < f->width; ++fx) {
                const int bx = 32 * part + fx, sx = x + bx, sy = y + fy;
                if ((bx >= LabelRoom && bx < MenuButtonWidth - LabelRoom) || c.cursor.Holds(sx, sy)) continue;
                const int index = f->bytes[static_cast<size_t>(fy) * f->width + fx];
                if (!(c.shot.At(sx, sy) == PaletteRgb(GamePalette, index)) && ++faults <= 5)
                    std::fprintf(stderr, "pixel (%d, %d) differs from the button at (%d, %d)\n", sx, sy, x, y);
            }
    }
    return faults;
}

int ButtonsFaults(const Context& c, const std::vector<std::array<int, 2>>& buttons, const char* what) {
    int faults = 0;
    for (const auto& [x, y] : buttons) {
        const int f = ButtonFaults(c, x, y);
        if (f < 0) return Faults(1, "no in-game button frame");
        faults += f;
    }
    return Faults(faults, what);
}

// The in-game menu: a column of `items` buttons in the middle of the
// screen, 40 pixels a row.
int CheckInGameMenu(const Context& c, int items) {
    constexpr int Spacing = 40;
    const int x = ShotW / 2 - MenuButtonWidth / 2, top = (ShotH - Spacing * items) / 2;
    std::vector<std::array<int, 2>> buttons;
    for (int i = 0; i < items; ++i) buttons.push_back({x, top + Spacing * i});
    return ButtonsFaults(c, buttons, "the in-game menu");
}

// The save slot screen, a 520 x 400 panel in the middle: its OK and Cancel
// buttons below each other at its left. Over the title it shows in the
// title's palette.
int CheckSlots(const Context& c, const std::string& over) {
    if (over == "title" && !LoadPalette(DataFile("fst\\title.pal").c_str(), GamePalette)) return 1;
    const int a = (ShotW - 520) / 2, b = (ShotH - 400) / 2;
    return ButtonsFaults(c, {{a + 20, b + 200}, {a + 20, b + 250}}, "the save slot screen");
}

// Where the dialog puts its speed gauge and its OK item, from the picture's
// top-left corner, and the colour of a filled box.
constexpr int SpeedGaugeX = 185, SpeedGaugeY = 70, SpeedBoxes = 10;
constexpr int OkItemX = 60, OkItemY = 230;
constexpr int GaugeColour = 136;

// The gauge's row of the centred options picture, label, buttons and boxes:
// the first `speed` boxes filled inside their frames, the others as the
// picture has them.
int CheckSpeed(const Context& c, int speed) {
    FstImage panel;
    Palette6 unused{};
    if (!LoadPicture(panel, "fst\\option1.fst", unused, "fnt1\\knight.pal")) return 1;
    const int a = (ShotW - panel.header.width) / 2, b = (ShotH - panel.header.height) / 2;
    const _Gauge gauge(a + SpeedGaugeX, b + SpeedGaugeY, SpeedBoxes);
    const int step = gauge.boxWidth + gauge.gap;
    const int plusX = gauge.x + step * gauge.max;
    const Area row{a + 20, gauge.y - 5, plusX + gauge.buttonWidth + 5, gauge.y + gauge.boxHeight + 5};
    int faults = 0;
    for (int y = row.y1; y <= row.y2; ++y)
        for (int x = row.x1; x <= row.x2; ++x) {
            if (c.cursor.Holds(x, y)) continue;
            const int box = x >= gauge.x ? (x - gauge.x) / step : -1;
            const int left = gauge.x + step * box;
            const bool filled = box >= 0 && box < speed && x > left && x <= left + gauge.boxWidth - 1 && y > gauge.y &&
                                y <= gauge.y + gauge.boxHeight - 1;
            const int index =
                filled ? GaugeColour : panel.pixels[static_cast<size_t>(y - b) * panel.header.width + (x - a)];
            if (!(c.shot.At(x, y) == PaletteRgb(GamePalette, index)) && ++faults <= 5)
                std::fprintf(stderr, "pixel (%d, %d) differs from the speed gauge at %d\n", x, y, speed);
        }
    std::printf("plus_at='%d %d'\nok_at='%d %d'\n", plusX + gauge.buttonWidth / 2, gauge.y + gauge.boxHeight / 2,
                a + OkItemX + MenuButtonWidth / 2, b + OkItemY + MenuButtonHeight / 2);
    return Faults(faults, "the speed gauge");
}

int Usage() {
    std::fprintf(stderr,
                 "usage: play_shot_check DATA MAP start|plan|selected|moved|deselected|single|menu|ghost|site|built "
                 "[K [X Y]] PX PY SHOT.rgb\n"
                 "       play_shot_check DATA MAP pause|speed N PX PY SHOT.rgb\n"
                 "       play_shot_check DATA MAP slots game|title PX PY SHOT.rgb\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) return Usage();
    const std::string mode = argv[3];
    Context c;
    if (!c.shot.Load(argv[argc - 1])) return 1;
    c.cursor = CursorArea(std::atoi(argv[argc - 3]), std::atoi(argv[argc - 2]));
    if (!StartWithEveryBase(argv[1], argv[2]) || !TakeShotDarkness(c.shot)) return 1;
    InitCommandButtons();
    c.starts = StartPoints();
    // The headquarters' first tick raises the player's tech level, which the
    // build menus show.
    for (_Char* hq : OwnObjects(KIND_HQ)) hq->Act();
    const int extra = argc - 7;  // the arguments between the mode and PX
    if (mode == "start") return extra == 0 ? CheckStart(c) : Usage();
    if (extra < 1) return Usage();
    if (extra == 1 && mode == "slots") return CheckSlots(c, argv[4]);
    if (extra == 1 && mode == "pause") return CheckInGameMenu(c, std::atoi(argv[4]));
    if (extra == 1 && mode == "speed") return CheckSpeed(c, std::atoi(argv[4]));
    c.k = std::atoi(argv[4]);
    if (c.k < 1 || c.k >= StartPointCount) return Usage();
    const auto view = StartView(c.starts[static_cast<size_t>(c.k)]);
    c.vx = view[0];
    c.vy = view[1];
    const Cell cell = extra == 3 ? Cell{std::atoi(argv[5]), std::atoi(argv[6])} : Cell{};
    if (extra == 1 && mode == "plan") return Plan(c);
    if (extra == 1 && mode == "selected") return CheckSelected(c);
    if (extra == 1 && mode == "menu") return CheckMenu(c);
    if (extra == 3 && mode == "moved") return CheckMoved(c, cell);
    if (extra == 3 && mode == "deselected") return CheckDeselected(c, cell);
    if (extra == 3 && mode == "single") return CheckSingle(c, cell);
    if (extra == 3 && (mode == "ghost" || mode == "site" || mode == "built")) return CheckSite(c, mode, cell);
    return Usage();
}
