// Revealing a sight octagon in one go, as RevealCell would cell by cell, by whole rows where it can; the whole map.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "world/map/fog.h"
#include "world/map/map_layers.h"
#include "world/map/minimap.h"
#include "world/record/alliance.h"
#include "world/record/stage.h"

// RevealArea leaves exactly what RevealCell would leave for each cell of the
// octagon in turn; it runs for every object whose sight is due, so it gets
// there by whole rows where it can.
//
// In the usual case the local layer is among the layers explored. Then the
// order of the cells does not matter for the result: a cell of the octagon
// ends with the bits of its unexplored neighbours outside the octagon, and
// an explored neighbour outside loses the bits naming the octagon's cells.
// So every layer's cells are cleared row by row first, and only the cells on
// the octagon's rim look at their neighbours. Otherwise (the local player
// sees the reveal but does not share it) the cells go one by one as
// RevealCell takes them.

namespace {

struct Rim {
    int dx, dy;
    int16_t bit;   // names the neighbour, seen from the cell
    int16_t back;  // names the cell, seen from the neighbour
};
// In the order RevealCell walks the neighbours.
constexpr Rim Neighbours[8] = {
    {0, 1, FOG_SOUTH, FOG_NORTH},
    {0, -1, FOG_NORTH, FOG_SOUTH},
    {1, 0, FOG_EAST, FOG_WEST},
    {-1, 0, FOG_WEST, FOG_EAST},
    {1, -1, FOG_NORTH_EAST, FOG_SOUTH_WEST},
    {-1, -1, FOG_NORTH_WEST, FOG_SOUTH_EAST},
    {1, 1, FOG_SOUTH_EAST, FOG_NORTH_WEST},
    {-1, 1, FOG_SOUTH_WEST, FOG_NORTH_EAST},
};

struct RevealPlan {
    int16_t* layers[PlayerCount] = {};  // the layers explored
    int players[PlayerCount] = {};      // whose they are
    int layerCount = 0;
    int16_t* local = nullptr;  // the layer whose edge bits follow, if any
    bool localExplored = false;
};

RevealPlan PlanReveal(int player) {
    RevealPlan plan;
    for (int p = 1; p < PlayerCount; ++p)
        if (Stage.players[p].controller != PT_COM && IsAllied(p, player)) {
            plan.players[plan.layerCount] = p;
            plan.layers[plan.layerCount++] = World.FogMap[p];
        }
    if (int16_t* fog = LocalFogLayer(); fog && IsAllied(player, World.localPlayer)) plan.local = fog;
    plan.localExplored =
        std::find(plan.layers, plan.layers + plan.layerCount, plan.local) != plan.layers + plan.layerCount;
    return plan;
}

constexpr bool InOctagon(int dx, int dy, int reach) {
    const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    return ax <= reach && ay <= reach && ax + ay <= reach + 1;
}

// Every cell of an octagon paired with each of its neighbours outside it,
// for the reaches 2-7.
struct RimPair {
    int8_t dx, dy;  // the cell, from the centre
    uint8_t side;   // the neighbour: an index into Neighbours
};
struct RimList {
    std::array<RimPair, 128> pairs{};
    int count = 0;
};

constexpr RimList BuildRim(int reach) {
    RimList list;
    for (int dy = reach; dy >= -reach; --dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            if (!InOctagon(dx, dy, reach)) continue;
            for (uint8_t side = 0; side < 8; ++side)
                if (!InOctagon(dx + Neighbours[side].dx, dy + Neighbours[side].dy, reach))
                    list.pairs[list.count++] = {static_cast<int8_t>(dx), static_cast<int8_t>(dy), side};
        }
    return list;
}

constexpr int MinReach = 2, MaxReach = 7;
constexpr std::array<RimList, MaxReach - MinReach + 1> RimLists = {BuildRim(2), BuildRim(3), BuildRim(4),
                                                                   BuildRim(5), BuildRim(6), BuildRim(7)};

// The octagon around (x, y): its rows and their cells on the map.
class Octagon {
  public:
    Octagon(int x, int y, int reach)
        : x_(x),
          y_(y),
          reach_(reach),
          width_(std::min(MapWidth(), MapMaxSide)),
          height_(std::min(MapHeight(), MapMaxSide)) {}
    int Reach() const { return reach_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    // Half the width of row dy.
    int Half(int dy) const { return std::min(reach_, reach_ + 1 - (dy < 0 ? -dy : dy)); }
    // The row's cells on the map: [first, last]; false when there are none.
    bool RowOnMap(int dy, int& first, int& last) const {
        const int cy = y_ + dy, half = Half(dy);
        first = std::max(x_ - half, 0);
        last = std::min(x_ + half, width_ - 1);
        return cy >= 0 && cy < height_ && first <= last;
    }
    // The octagon with the neighbours its rim looks at.
    bool FramedByMap() const {
        const int margin = reach_ + 1;
        return IsOnMap(x_ - margin, y_ - margin) && IsOnMap(x_ + margin, y_ + margin);
    }

  private:
    int x_, y_, reach_, width_, height_;
};

// A row is at most 15 cells: whole words beat a string instruction's start.
inline void ClearRun(int16_t* cells, int count) {
    constexpr uint64_t zero = 0;
    for (; count >= 4; count -= 4, cells += 4) std::memcpy(cells, &zero, sizeof zero);
    if (count >= 2) {
        std::memcpy(cells, &zero, 2 * sizeof(int16_t));
        count -= 2;
        cells += 2;
    }
    if (count == 1) *cells = 0;
}

// One neighbour of a revealed cell, as RevealCell treats it.
inline void TouchNeighbour(int16_t* fog, int cell, int neighbourCell, const Rim& n) {
    int16_t& next = fog[neighbourCell];
    if (next == FogUnexplored)
        fog[cell] = static_cast<int16_t>(fog[cell] | n.bit);
    else
        next = static_cast<int16_t>(next & ~n.back);
}

template <bool FramedByMap>
void TouchRim(int16_t* fog, const Octagon& o) {
    const RimList& rim = RimLists[o.Reach() - MinReach];
    for (int i = 0; i < rim.count; ++i) {
        const RimPair& p = rim.pairs[i];
        const Rim& n = Neighbours[p.side];
        const int cx = o.X() + p.dx, cy = o.Y() + p.dy, nx = cx + n.dx, ny = cy + n.dy;
        if (!FramedByMap && (!IsOnMap(cx, cy) || !IsOnMap(nx, ny))) continue;
        TouchNeighbour(fog, CellIndex(cx, cy), CellIndex(nx, ny), n);
    }
}

void RevealByRows(const RevealPlan& plan, const Octagon& o) {
    const int reach = o.Reach();
    for (int dy = reach; dy >= -reach; --dy) {
        int first = 0, last = 0;
        if (!o.RowOnMap(dy, first, last)) continue;
        const int cy = o.Y() + dy, start = CellIndex(first, cy);
        for (int i = 0; i < plan.layerCount; ++i) {
            ClearRun(plan.layers[i] + start, last - first + 1);
            MaybeExplored.MarkRun(plan.players[i], first, last, cy);
        }
        if (plan.local) RevealMiniMapRun(first, last, cy);
    }
    if (!plan.local) return;
    // Inside the octagon every cell is explored now, so only the pairs of a
    // rim cell and a neighbour outside can change a bit.
    if (o.FramedByMap())
        TouchRim<true>(plan.local, o);
    else
        TouchRim<false>(plan.local, o);
}

void RevealCellByCell(const RevealPlan& plan, const Octagon& o) {
    const int reach = o.Reach();
    for (int dy = reach; dy >= -reach; --dy) {
        int first = 0, last = 0;
        if (!o.RowOnMap(dy, first, last)) continue;
        const int cy = o.Y() + dy;
        for (int cx = first; cx <= last; ++cx) {
            const int cell = CellIndex(cx, cy);
            for (int i = 0; i < plan.layerCount; ++i) {
                plan.layers[i][cell] = 0;
                MaybeExplored.MarkRun(plan.players[i], cx, cx, cy);
            }
            RevealMiniMapCell(cx, cy);
            for (const Rim& n : Neighbours) {
                const int nx = cx + n.dx, ny = cy + n.dy;
                if (IsOnMap(nx, ny)) TouchNeighbour(plan.local, cell, CellIndex(nx, ny), n);
            }
        }
    }
}

}  // namespace

int RevealReach(int radius) {
    if (radius >= 0 && radius <= 2) return 2;
    if (radius >= 3 && radius <= 6) return radius;
    return 7;
}

void RevealArea(int x, int y, int radius, int player) {
    // Positions come from object records; far off the map nothing is
    // revealed and the cell arithmetic must not overflow.
    constexpr int Far = MapMaxSide + 16;
    if (x < -Far || x > Far || y < -Far || y > Far) return;
    const RevealPlan plan = PlanReveal(player);
    const Octagon octagon(x, y, RevealReach(radius));
    if (plan.local && !plan.localExplored)
        RevealCellByCell(plan, octagon);
    else
        RevealByRows(plan, octagon);
}

void RevealMap() {
    const int width = std::min(MapWidth(), MapMaxSide), height = std::min(MapHeight(), MapMaxSide);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int cell = CellIndex(x, y);
            for (auto& layer : World.FogMap) layer[cell] = 0;
            for (int p = 0; p < PlayerCount; ++p) MaybeExplored.MarkRun(p, x, x, y);
            RevealMiniMapCell(x, y);
        }
}
