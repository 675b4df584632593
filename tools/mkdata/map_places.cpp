// Putting things on a demo map: bases, placements, fields, decorations,
// ship and landing points, each checked against the tiles.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <string>

#include "tools/mkdata/map_model.h"
#include "world/map/deco_kinds.h"

namespace tools::maps {

namespace {

// Slot 0 of the decoration table is never used.
constexpr size_t DecoSlotLimit = 199;

// The game's own geometry of a decoration kind: its body and blocked foot.
MapRect BodyOf(const DecoKind& k, int x, int y) {
    // Corners are inclusive, hence the -1: a body with dx -1 and w 3 placed at x 10 covers cells 9
    // to 11.
    return {x + k.body.dx, y + k.body.dy, x + k.body.dx + k.body.w - 1, y + k.body.dy + k.body.h - 1};
}

MapRect FootOf(const DecoKind& k, int x, int y) {
    // Such a kind blocks all the cells its body covers; the others block a single row that starts
    // at (x, y) and runs to the right.
    if (k.footCells == DecoBlocksBody) return BodyOf(k, x, y);
    return {x, y, x + k.footCells - 1, y};
}

MapRect Footprint(int kind, int x, int y) {
    // An odd side is centred on (x, y), while an even one leans up and left: side 3 at x 10 covers
    // 9 to 11, side 2 covers 9 to 10.
    const int side = FootprintSide(kind);
    return {x - side / 2, y - side / 2, x - side / 2 + side - 1, y - side / 2 + side - 1};
}

// Calls visit on the cells round (x, y) ring by ring from rmin to rmax, each
// ring from its top-left corner, until it answers true.
template <typename Visit>
bool Spiral(int x, int y, int rmin, int rmax, Visit visit) {
    // Rings are not clipped to the map, so visit has to turn down cells that lie off it. The
    // search ends at the first true answer, which lets visit do the placing itself.
    for (int r = rmin; r <= rmax; ++r) {
        // Ring 0 is a single cell; without this case the top and the bottom row below would both
        // visit it.
        if (r == 0) {
            if (visit(x, y)) return true;
            continue;
        }
        for (int cx = x - r; cx <= x + r; ++cx)
            if (visit(cx, y - r)) return true;
        // The side columns leave out the corners, which belong to the top and bottom rows.
        for (int cy = y - r + 1; cy <= y + r - 1; ++cy) {
            if (visit(x - r, cy)) return true;
            if (visit(x + r, cy)) return true;
        }
        for (int cx = x - r; cx <= x + r; ++cx)
            if (visit(cx, y + r)) return true;
    }
    return false;
}

}  // namespace

// Cells off the map are skipped one by one, so a rectangle may hang over the edge. Earlier uses
// are overwritten without a test.
void MapModel::Mark(MapRect r, Use use) {
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            if (IsOn(x, y)) use_[At(x, y)] = use;
}

void MapModel::Keep(MapRect r) {
    Seal();
    Mark(r, Use::Kept);
}

// A ship takes 2 x 2 cells with (x, y) as the lower right one, the same square that PlaceUnchecked
// marks for it.
bool MapModel::FitsShip(int x, int y) const {
    for (int cy = y - 1; cy <= y; ++cy)
        for (int cx = x - 1; cx <= x; ++cx)
            if (!IsWater(cx, cy) || use_[At(cx, cy)] != Use::Free) return false;
    return true;
}

bool MapModel::FitsBuilding(int kind, int x, int y) const {
    const MapRect f = Footprint(kind, x, y);
    // Two opposite corners of the surrounding ring are enough to prove the whole ring is on the
    // map, so the loops below can index use_ without further tests.
    if (!IsOn(f.x1 - 1, f.y1 - 1) || !IsOn(f.x2 + 1, f.y2 + 1)) return false;
    bool land = false, water = false;
    for (int cy = f.y1; cy <= f.y2; ++cy)
        for (int cx = f.x1; cx <= f.x2; ++cx) {
            // Only a shipyard may also cover free water; for other kinds a single cell that is not
            // open ends the test.
            if (IsOpen(cx, cy)) {
                land = true;
            } else if (kind == K_SHIPYARD && IsWater(cx, cy) && use_[At(cx, cy)] == Use::Free) {
                water = true;
            } else {
                return false;
            }
        }
    // A shipyard has to straddle the shore, so a site wholly on land or wholly on water is
    // refused.
    if (kind == K_SHIPYARD && !(land && water)) return false;
    // A free ring keeps every building reachable from all sides.
    for (int cy = f.y1 - 1; cy <= f.y2 + 1; ++cy)
        for (int cx = f.x1 - 1; cx <= f.x2 + 1; ++cx)
            if (use_[At(cx, cy)] == Use::Building) return false;
    return true;
}

bool MapModel::FitsUnit(int kind, int x, int y) const {
    if (IsShipKind(kind)) return FitsShip(x, y);
    if (!TerrainWalkable(x, y) || use_[At(x, y)] != Use::Free) return false;
    // A flyer with a footprint wider than one cell also needs its upper left neighbour on the map.
    // The terrain and the use are still tested at (x, y) alone.
    return !IsFlyerKind(kind) || FootprintSide(kind) == 1 || IsOn(x - 1, y - 1);
}

// Records the placement and claims its cells without asking whether it fits. Callers have tested
// the site before, or, like AddBase, reserved it: marking overwrites Kept, so reserved cells can
// be filled this way.
void MapModel::PlaceUnchecked(int kind, int player, int x, int y) {
    if (places_.size() >= PlaceCapacity) Fail("more than 256 placements");
    places_.push_back({x, y, kind, player, 0});
    if (IsBuildingKind(kind))
        Mark(Footprint(kind, x, y), Use::Building);
    else if (IsShipKind(kind))
        Mark({x - 1, y - 1, x, y}, Use::Unit);
    else
        use_[At(x, y)] = Use::Unit;
}

void MapModel::Place(int kind, int player, int x, int y) {
    Seal();
    if (kind < 1 || kind > 39 || player < 0 || player >= PlayerCount) Fail("bad placement");
    // Buildings are tested over their whole footprint and the ring round it, units by the rules of
    // ships, flyers or walkers.
    const bool fits = IsBuildingKind(kind) ? FitsBuilding(kind, x, y) : FitsUnit(kind, x, y);
    if (!fits)
        Fail("kind " + std::to_string(kind) + " of player " + std::to_string(player) + " does not fit at (" +
             std::to_string(x) + ", " + std::to_string(y) + ")");
    PlaceUnchecked(kind, player, x, y);
}

void MapModel::PlaceNear(int kind, int player, int x, int y, int count) {
    Seal();
    for (int n = 0; n < count; ++n) {
        // Each unit starts a new search at (x, y). Those already placed have marked their cells,
        // so the group grows outwards, up to 24 cells away.
        const bool found = Spiral(x, y, 0, 24, [&](int cx, int cy) {
            if (!IsOn(cx, cy)) return false;
            const bool fits = IsBuildingKind(kind) ? FitsBuilding(kind, cx, cy) : FitsUnit(kind, cx, cy);
            if (fits) PlaceUnchecked(kind, player, cx, cy);
            return fits;
        });
        if (!found)
            Fail("no room for kind " + std::to_string(kind) + " near (" + std::to_string(x) + ", " + std::to_string(y) +
                 ")");
    }
}

// The cells ground units reach from (x, y) without leaving the square of
// `radius` round it.
std::vector<uint8_t> MapModel::ReachFrom(int x, int y, int radius) const {
    std::vector<uint8_t> seen(use_.size(), 0);
    std::deque<Point> queue{{x, y}};
    // The start counts as reached without a test, so it may be a reserved cell, but it must lie on
    // the map.
    seen[At(x, y)] = 1;
    while (!queue.empty()) {
        const Point p = queue.front();
        queue.pop_front();
        // Steps go in four directions only; two areas that touch at a corner are not joined.
        static constexpr Point Steps[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        for (const Point d : Steps) {
            const int nx = p.x + d.x, ny = p.y + d.y;
            if (std::abs(nx - x) > radius || std::abs(ny - y) > radius || !IsWalkable(nx, ny) || seen[At(nx, ny)])
                continue;
            // Marking a cell when it is queued, not when it is taken out, keeps it from being
            // queued twice.
            seen[At(nx, ny)] = 1;
            queue.push_back({nx, ny});
        }
    }
    return seen;
}

bool MapModel::FitsField(MapRect r) const {
    if (!IsOn(r.x1 - 1, r.y1 - 1) || !IsOn(r.x2 + 1, r.y2 + 1)) return false;
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            if (!IsOpen(x, y)) return false;
    // A field may touch another field but not a building, whose free ring would otherwise be
    // filled.
    for (int y = r.y1 - 1; y <= r.y2 + 1; ++y)
        for (int x = r.x1 - 1; x <= r.x2 + 1; ++x)
            if (use_[At(x, y)] == Use::Building) return false;
    return true;
}

void MapModel::Field(MapRect r, bool wild) {
    Seal();
    if (!FitsField(r)) Fail("no room for a field at (" + std::to_string(r.x1) + ", " + std::to_string(r.y1) + ")");
    // All cells of one field share a variant, and successive fields go through 0, 1, 2, 3 and back
    // to 0.
    const uint8_t block = static_cast<uint8_t>(fieldCount_++ % 4);
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) {
            const size_t i = At(x, y);
            ground_[i] = wild ? Ground::Wild : Ground::Field;
            variant_[i] = block;
            use_[i] = Use::Field;
            Retile(x, y);
        }
}

// Lays out a base from the inside out: headquarters, first workers, fields, further workers,
// buildings, then units. Each step takes cells the later ones can no longer use, so changing the
// order changes the map and may leave a later step without room.
void MapModel::AddBase(const BasePlan& plan) {
    Seal();
    const int x = plan.x, y = plan.y, p = plan.player;
    const std::string where =
        "the base of player " + std::to_string(p) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    for (int cy = y - 1; cy <= y + 1; ++cy)
        for (int cx = x - 1; cx <= x + 1; ++cx)
            if (!IsOpen(cx, cy)) Fail(where + ": no open land for a headquarters");
    // The first workers stand in the row right below the 3 x 3 headquarters, which ends at y + 1.
    for (int cx = x - 1; cx <= x + 1; ++cx)
        if (!TerrainWalkable(cx, y + 2) || use_[At(cx, y + 2)] != Use::Free) Fail(where + ": no room for workers");
    // A headquarters that comes last in the placement list, or none at all, still has its cells
    // reserved here, so nothing below settles on them.
    if (plan.hq && !plan.hqLast)
        PlaceUnchecked(K_HQ, p, x, y);
    else
        Mark({x - 1, y - 1, x + 1, y + 1}, Use::Kept);
    // The whole row is reserved even for fewer than three workers; those placed next turn their
    // own cells from Kept to Unit.
    Mark({x - 1, y + 2, x + 1, y + 2}, Use::Kept);
    for (int i = 0; i < std::min(3, plan.workers); ++i) PlaceUnchecked(K_FARMER, p, x - 1 + i, y + 2);
    // clear_ matters to FitsDeco alone: it keeps decorations off the 5 x 6 cells round the centre
    // and the worker row.
    for (int cy = y - 2; cy <= y + 3; ++cy)
        for (int cx = x - 2; cx <= x + 2; ++cx)
            if (IsOn(cx, cy)) clear_[At(cx, cy)] = 1;

    // Taken once, before any field or building of this base stands, so it tells which ground is
    // joined to the worker row, not which is still free.
    const std::vector<uint8_t> reach = ReachFrom(x, y + 2, 16);
    auto reached = [&](MapRect r) {
        for (int cy = r.y1; cy <= r.y2; ++cy)
            for (int cx = r.x1; cx <= r.x2; ++cx)
                if (!IsOn(cx, cy) || !reach[At(cx, cy)]) return false;
        return true;
    };
    for (int f = 0; f < plan.fields; ++f) {
        // The nearest 6 x 6 site wholly within 9 cells of the centre.
        int best = -1;
        MapRect site{};
        // A site spans fx to fx + 5, so offsets from -9 to +4 keep it between -9 and +9 of the
        // centre.
        for (int fy = y - 9; fy <= y + 4; ++fy)
            for (int fx = x - 9; fx <= x + 4; ++fx) {
                const MapRect r{fx, fy, fx + 5, fy + 5};
                // The middle of a 6 x 6 site lies at fx + 2.5; doubling keeps it whole. With fx =
                // x + 2, dx is 9, meaning 4.5 cells.
                const int dx = 2 * fx + 5 - 2 * x, dy = 2 * fy + 5 - 2 * y;
                const int d = dx * dx + dy * dy;
                // The distance is compared first because it is the cheapest test. Being strict, it
                // leaves a tie with the site scanned first, the upper one, then the left one.
                if ((best < 0 || d < best) && FitsField(r) && reached(r)) {
                    best = d;
                    site = r;
                }
            }
        if (best < 0) Fail(where + ": no room for a field");
        // Fields alternate: the first, third and so on are plain, the second and fourth wild.
        Field(site, f % 2 == 1);
    }
    if (plan.workers > 3) PlaceNear(K_FARMER, p, x, y + 3, plan.workers - 3);
    for (const int kind : plan.buildings) {
        const bool found = Spiral(x, y, 3, 14, [&](int cx, int cy) {
            if (!IsOn(cx, cy) || !FitsBuilding(kind, cx, cy)) return false;
            const MapRect f = Footprint(kind, cx, cy);
            // The ring round a building must be reachable on foot as well. A shipyard is exempt,
            // since part of its footprint is water.
            if (kind != K_SHIPYARD && !reached({f.x1 - 1, f.y1 - 1, f.x2 + 1, f.y2 + 1})) return false;
            PlaceUnchecked(kind, p, cx, cy);
            return true;
        });
        if (!found) Fail(where + ": no site for kind " + std::to_string(kind));
    }
    for (const auto& [kind, count] : plan.units) PlaceNear(kind, p, x, y + 4, count);
    // No test is needed, as these cells have been Kept since the start of the method.
    if (plan.hq && plan.hqLast) PlaceUnchecked(K_HQ, p, x, y);
    bases_.push_back({p, x, y, plan.hq});
}

bool MapModel::FitsDeco(int kind, int x, int y) const {
    const DecoKind* k = FindDecoKind(kind);
    if (!k) return false;
    const MapRect body = BodyOf(*k, x, y);
    // The whole body must lie on the map, though only the foot and its border have to be clear.
    if (!IsOn(body.x1, body.y1) || !IsOn(body.x2, body.y2)) return false;
    const MapRect foot = FootOf(*k, x, y);
    // The border of one cell round the foot must be walkable and unused too, so a new decoration
    // never closes up against an earlier foot or a building.
    for (int cy = foot.y1 - 1; cy <= foot.y2 + 1; ++cy)
        for (int cx = foot.x1 - 1; cx <= foot.x2 + 1; ++cx) {
            if (!TerrainWalkable(cx, cy)) return false;
            const size_t i = At(cx, cy);
            if (use_[i] != Use::Free || clear_[i] || (ground_[i] != Ground::Land && ground_[i] != Ground::Rough))
                return false;
        }
    // No decoration comes within a square of 6 cells each way from a base already added, so bases
    // should be laid out first.
    for (const MapBase& b : bases_)
        if (std::abs(b.x - x) <= 6 && std::abs(b.y - y) <= 6) return false;
    return true;
}

void MapModel::Deco(int kind, int x, int y) {
    Seal();
    if (!FitsDeco(kind, x, y))
        Fail("decoration " + std::to_string(kind) + " does not fit at (" + std::to_string(x) + ", " +
             std::to_string(y) + ")");
    if (decos_.size() >= DecoSlotLimit) Fail("more decorations than slots");
    decos_.push_back({kind, {x, y}});
    // Only the foot is claimed; cells the body covers beyond it stay usable.
    Mark(FootOf(*FindDecoKind(kind), x, y), Use::Deco);
}

void MapModel::DecoNear(int kind, int x, int y, int rmin) {
    Seal();
    // rmin sets the least distance from (x, y). If it is over 14 there is no ring to search and
    // the call fails.
    const bool found = Spiral(x, y, rmin, 14, [&](int cx, int cy) {
        if (!FitsDeco(kind, cx, cy)) return false;
        Deco(kind, cx, cy);
        return true;
    });
    if (!found)
        Fail("no room for decoration " + std::to_string(kind) + " near (" + std::to_string(x) + ", " +
             std::to_string(y) + ")");
}

void MapModel::Grove(MapRect r, int count, std::initializer_list<int> kinds) {
    Seal();
    const std::vector<int> choice(kinds);
    std::vector<std::pair<int, Point>> cells;
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) cells.push_back({Hash(x, y, seed_ + 101), {x, y}});
    // Sorting by hash scatters the decorations while the same seed still gives the same grove. The
    // stable sort keeps equal hashes in row order.
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int placed = 0;
    for (const auto& [h, c] : cells) {
        // Running out of slots or of fitting cells ends the grove early without an error, so count
        // is an upper limit.
        if (placed == count || decos_.size() >= DecoSlotLimit) break;
        // The hash that orders the cells also picks the kind. kinds must not be empty, as its size
        // is the divisor.
        const int kind = choice[static_cast<size_t>(h) % choice.size()];
        if (!FitsDeco(kind, c.x, c.y)) continue;
        Deco(kind, c.x, c.y);
        ++placed;
    }
}

void MapModel::ShipPoint(int x, int y) {
    Seal();
    // The same 2 x 2 square a ship covers, tested for water only and not for what stands there.
    for (int cy = y - 1; cy <= y; ++cy)
        for (int cx = x - 1; cx <= x; ++cx)
            if (!IsWater(cx, cy))
                Fail("ship point (" + std::to_string(x) + ", " + std::to_string(y) + ") not on water");
    shipPoints_.push_back({x, y});
}

void MapModel::Landing(int x, int y) {
    Seal();
    bool water = false;
    for (int cy = y - 2; cy <= y + 2; ++cy)
        for (int cx = x - 2; cx <= x + 2; ++cx) water = water || IsWater(cx, cy);
    // Water must lie within two cells in any direction. The limit of 255 is there because Finish
    // stores landings as single bytes.
    if (!IsWalkable(x, y) || !water || x > 255 || y > 255 || landings_.size() >= LandingCapacity)
        Fail("landing (" + std::to_string(x) + ", " + std::to_string(y) + ") is not land by the water");
    landings_.push_back({x, y});
}

}  // namespace tools::maps
