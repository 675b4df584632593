// Checks screenshots of a skirmish against one computer player, the map
// revealed, against the game's own data. The player is player 1 at start
// point K of MAP; the set-up screen seats the two players on start points 1
// and 2, so the computer, player 2, has the other:
//   computer_shot_check DATA MAP steer K own|rival PX PY SHOT.rgb
//     tells where the view is from the terrain it shows, and prints as a
//     shell assignment how many cells it must still move to be the view of
//     the player's base (the view the game opens on) or of the computer's
//     (its headquarters on the ninth column and row): move='DX DY';
//   computer_shot_check DATA MAP rival K any|complete PX PY SHOT.rgb
//     on the view the terrain tells: the computer's headquarters drawn on
//     its start point, and on whole cells a barracks of the computer (its
//     construction site, half built or complete; or complete), both through
//     the computer's colour table.
// PX, PY: where the pointer is, whose cursor is left out of the checks.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/window/shot_check.h"

namespace {

using namespace shot;

constexpr int Rival = 2;  // the computer's player: the second seat's colour
constexpr int LocalPlayer = 1;
constexpr int ComputerStartPoints = 2;
// The computer looks for its first sites from the top-left corner of a
// square of 7 cells round its headquarters or a farmer beside it: with the
// headquarters on the ninth column and row of the view, they are on it.
constexpr int RivalHqCell = 8;
constexpr int LeastTiles = 60;  // of the view, to tell where it is

// What the view leaves out: the panel beside it, the message line near its
// bottom (the reveal's phrase shows there a while) and the cursor.
std::vector<Area> LeftOut(const Area& cursor) {
    return {{0, 0, PanelWidth - 1, ShotH - 1}, {PanelWidth, 368, ShotW - 1, 402}, cursor};
}

struct Context {
    Shot shot;
    int k = 0;
    Area cursor{};
    std::array<StartPoint, StartPointCount> starts{};

    const StartPoint& RivalStart() const { return starts[static_cast<size_t>(k % ComputerStartPoints + 1)]; }
};

std::optional<ViewFound> View(const Context& c) {
    const ViewFound v = FindView(c.shot, LeftOut(c.cursor));
    std::printf("view (%d, %d): %d tiles of the view are the map's there, %d at the next best origin\n", v.vx, v.vy,
                v.tiles, v.runnerUp);
    if (v.tiles < LeastTiles || v.runnerUp * 2 > v.tiles) {
        std::printf("the terrain does not tell where the view is\n");
        return std::nullopt;
    }
    return v;
}

std::array<int, 2> RivalView(const StartPoint& start) {
    return {ClampViewOrigin(start.x - RivalHqCell, ViewWidth, MapWidth()),
            ClampViewOrigin(start.y - RivalHqCell, ViewHeight, MapHeight())};
}

int Steer(const Context& c, bool own) {
    const auto view = View(c);
    if (!view) return 1;
    const auto [tx, ty] = own ? StartView(c.starts[static_cast<size_t>(c.k)]) : RivalView(c.RivalStart());
    std::printf("the view of the %s base: (%d, %d)\nmove='%d %d'\n", own ? "player's" : "computer's", tx, ty,
                tx - view->vx, ty - view->vy);
    return 0;
}

// --- the computer's buildings ------------------------------------------------------

struct Look {
    std::string name;
    Decoded mine;   // through the computer's colours
    Decoded other;  // through the player's
};

// The looks of a building of the computer: made at the percent and given
// its first tick, which picks its picture as the game does (`look` says
// which it must be); a complete one once for each phase of what it waves.
std::vector<Look> Looks(int kind, int nation, const StartPoint& at, int percent, BuildLook look, int phases,
                        const char* name) {
    std::vector<Look> looks;
    _Build* b = ModelBuilding(kind, nation, Rival, at.x, at.y, percent);
    if (b == nullptr) return looks;
    b->Act();
    if (b->look != look) {
        std::printf("a %s of kind %d shows look %d, not %d\n", name, kind, b->look, look);
        return looks;
    }
    for (int phase = 0; phase < phases; ++phase) {
        const auto frame = static_cast<uint32_t>(2 * phase);
        looks.push_back({phases > 1 ? std::string(name) + " (phase " + std::to_string(phase) + ")" : name,
                         BuildingPicture(*b, PlayerColourTable(Rival), frame),
                         BuildingPicture(*b, PlayerColourTable(LocalPlayer), frame)});
    }
    return looks;
}

struct Found {
    std::string look;
    int x, y;  // the footprint's top-left cell
    Match mine;
    int otherFaults;
};

// Where on the view, on whole cells, one of the looks is drawn exactly over
// `least` pixels or more; every footprint meeting the view is tried.
std::vector<Found> FindLooks(const Context& c, const ViewFound& v, const std::vector<Look>& looks, int side,
                             int least) {
    std::vector<Found> found;
    for (int y = v.vy - side + 1; y < v.vy + ViewHeight; ++y)
        for (int x = v.vx - side + 1; x < v.vx + ViewWidth; ++x)
            for (const Look& l : looks) {
                const Area at = CellArea(x, y, v.vx, v.vy);
                const Match m = Compare(c.shot, l.mine, at.x1, at.y1, LeftOut(c.cursor));
                if (!m.Exact(least)) continue;
                found.push_back({l.name, x, y, m, Compare(c.shot, l.other, at.x1, at.y1, LeftOut(c.cursor)).faults});
                break;
            }
    return found;
}

void PrintFound(const char* what, const Found& f) {
    std::printf("%s, %s, footprint from (%d, %d): %d of %d pixels differ; %d would through the player's colours\n",
                what, f.look.c_str(), f.x, f.y, f.mine.faults, f.mine.compared, f.otherFaults);
}

int CheckRival(const Context& c, bool complete) {
    const auto v = View(c);
    if (!v) return 1;
    const StartPoint& start = c.RivalStart();
    std::printf("the computer's start point %d: (%d, %d)\n", c.k % ComputerStartPoints + 1, start.x, start.y);
    // The computer's nation is drawn by lot: its headquarters tells it.
    int nation = -1;
    for (int n = 0; n <= 1 && nation < 0; ++n) {
        const std::vector<Look> hq = Looks(KIND_HQ, n, start, 100, LOOK_COMPLETE, 1, "headquarters");
        if (hq.empty()) return Faults(1, "no headquarters to compare");
        const int side = hq.front().mine.width / 32;
        const int left = start.x - side / 2, top = start.y - side / 2;
        if (left < v->vx || top < v->vy || left + side > v->vx + ViewWidth || top + side > v->vy + ViewHeight) {
            std::printf("the computer's headquarters is not whole on the view\n");
            return Faults(1, "the computer's base");
        }
        const Area at = CellArea(left, top, v->vx, v->vy);
        const Match m = Compare(c.shot, hq.front().mine, at.x1, at.y1, LeftOut(c.cursor));
        const int other = Compare(c.shot, hq.front().other, at.x1, at.y1, LeftOut(c.cursor)).faults;
        std::printf(
            "headquarters of nation %d on (%d, %d): %d of %d pixels differ; %d would through the player's "
            "colours\n",
            n, start.x, start.y, m.faults, m.compared, other);
        if (m.Exact(side * side * 32 * 32 / 2) && other > 0) nation = n;
    }
    if (nation < 0) return Faults(1, "the computer's headquarters");

    std::vector<Look> looks = Looks(KIND_BARRACK, nation, start, 100, LOOK_COMPLETE, 3, "complete");
    if (!complete) {
        for (Look& l : Looks(KIND_BARRACK, nation, start, 0, LOOK_SITE, 1, "construction site"))
            looks.push_back(std::move(l));
        for (Look& l : Looks(KIND_BARRACK, nation, start, 60, LOOK_HALF_BUILT, 1, "half built"))
            looks.push_back(std::move(l));
    }
    if (looks.empty()) return Faults(1, "no barracks to compare");
    const int side = looks.front().mine.width / 32;
    const std::vector<Found> found = FindLooks(c, *v, looks, side, 2 * 32 * 32);
    for (const Found& f : found) PrintFound("barracks", f);
    std::printf("%zu barracks of the computer on the view\n", found.size());
    // A complete barracks has the owner's colours to show.
    const bool coloured = std::any_of(found.begin(), found.end(), [](const Found& f) { return f.otherFaults > 0; });
    const int faults = found.empty() || (complete && !coloured) ? 1 : 0;
    return Faults(faults, complete ? "the computer's complete barracks" : "the computer's base");
}

int Usage() {
    std::fprintf(stderr,
                 "usage: computer_shot_check DATA MAP steer K own|rival | rival K any|complete PX PY SHOT.rgb\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 9) return Usage();
    const std::string mode = argv[3], what = argv[5];
    Context c;
    c.k = std::atoi(argv[4]);
    if (c.k < 1 || c.k > ComputerStartPoints) return Usage();
    if (!c.shot.Load(argv[8])) return 1;
    c.cursor = CursorArea(std::atoi(argv[6]), std::atoi(argv[7]));
    if (!StartWithEveryBase(argv[1], argv[2]) || !TakeShotDarkness(c.shot)) return 1;
    c.starts = StartPoints();
    if (mode == "steer" && (what == "own" || what == "rival")) return Steer(c, what == "own");
    if (mode == "rival" && (what == "any" || what == "complete")) return CheckRival(c, what == "complete");
    return Usage();
}
