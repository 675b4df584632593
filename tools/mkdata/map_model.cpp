// Painting the ground of a demo map and picking its tiles.
#include "tools/mkdata/map_model.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "tools/mkdata/terrain_tiles.h"

namespace tools::maps {

using namespace terrain;

namespace {

// A bridge counts as water, so the water beside it gets no shore towards it, and a second road
// over it may turn it.
bool IsWet(Ground g) { return g == Ground::Deep || g == Ground::Shallow || g == Ground::Bridge; }

// Whether cell p lies within width / 2 of the segment a-b, in integers:
// the squared distance times the squared length against (width / 2)^2
// times the squared length.
bool NearSegment(Point p, Point a, Point b, int width) {
    const int64_t dx = b.x - a.x, dy = b.y - a.y;
    const int64_t px = p.x - a.x, py = p.y - a.y;
    const int64_t length2 = dx * dx + dy * dy;
    // Both sides are taken four times over so that an odd width needs no half. Width 5 gives 25: a
    // cell 2 off the line has 16 and is in, one 3 off has 36 and is out. Width 4 also reaches 2
    // cells to each side.
    const int64_t limit4 = static_cast<int64_t>(width) * width;  // (2 x width / 2)^2
    if (length2 == 0) return 4 * (px * px + py * py) <= limit4;
    // How far p lies along a-b, times the squared length. At or below 0 the nearest point is a, at
    // or above length2 it is b, which gives a band round ends.
    const int64_t u = px * dx + py * dy;
    if (u <= 0) return 4 * (px * px + py * py) <= limit4;
    if (u >= length2) {
        const int64_t qx = p.x - b.x, qy = p.y - b.y;
        return 4 * (qx * qx + qy * qy) <= limit4;
    }
    // For a = (0, 0), b = (10, 0), width 5 and p = (5, 2): 29 x 100 - 50 x 50 = 400, and 4 x 400 =
    // 1600 is within 25 x 100 = 2500. With p = (5, 3) it is 3600, outside.
    return 4 * ((px * px + py * py) * length2 - u * u) <= limit4 * length2;
}

}  // namespace

// The cases with side 2 and 1 must name the buildings that differ, as the default gives the rest
// of 1-15 side 3. Side 2 at x covers x-1..x, side 3 covers x-1..x+1.
int FootprintSide(int kind) {
    switch (kind) {
        case K_STATIC:
        case K_GUARD_TOWER:
        case K_CANNON_TOWER:
        case K_HEAVY_WAR_SHIP:
        case K_TRANSPORT_SHIP:
        case K_LIGHT_WAR_SHIP:
        case K_AIR_TRANSPORT:
        case 27:
        case K_BOMBER:
        case 38:
        case 39: return 2;
        case 9: return 1;
        default: return kind >= 1 && kind <= 15 ? 3 : 1;
    }
}

bool IsBuildingKind(int kind) { return kind >= 1 && kind <= 15; }
bool IsShipKind(int kind) { return kind == 21 || kind == 22 || kind == 23 || kind == 38 || kind == 39; }
bool IsFlyerKind(int kind) { return kind == 26 || kind == 27 || kind == 28 || kind == 37; }

MapModel::MapModel(std::string name, int width, int height, int terrainSet, int seed)
    : name_(std::move(name)), width_(width), height_(height), set_(terrainSet), seed_(seed) {
    if (width < 32 || height < 24 || width > MapMaxSide || height > MapMaxSide) Fail("size outside 32x24..150x150");
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    ground_.assign(cells, Ground::Land);
    style_.assign(cells, 0);
    quay_.assign(cells, 0);
    variant_.assign(cells, 0);
    code_.assign(cells, 0);
    attr_.assign(cells, 0);
    use_.assign(cells, Use::Free);
    clear_.assign(cells, 0);
}

void MapModel::Fail(const std::string& what) const { throw std::logic_error("map " + name_ + ": " + what); }

// Seal picks the tiles from the ground once. Ground painted later would no longer agree with the
// tile codes and attributes that the placing checks read.
void MapModel::RequirePainting() const {
    if (sealed_) Fail("ground painted after things were placed");
}

// Cells off the map are passed over, so shapes may hang over its edge. The last paint on a cell
// wins: an island has to be painted after the sea round it.
void MapModel::Paint(Ground g, int x, int y) {
    if (IsOn(x, y)) ground_[At(x, y)] = g;
}

void MapModel::Fill(Ground g, MapRect r) {
    RequirePainting();
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) Paint(g, x, y);
}

void MapModel::Disc(Ground g, int cx, int cy, int radius) {
    RequirePainting();
    // The added radius rounds the disc. At radius 4 the limit is 20, so (4, 2) from the centre is
    // in; with 16 each side would end in a single jutting cell.
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius + radius) Paint(g, x, y);
}

void MapModel::Band(Ground g, std::initializer_list<Point> path, int width) {
    RequirePainting();
    std::vector<Point> points(path);
    // A lone point becomes a segment of no length, which NearSegment paints as a round spot. An
    // empty path paints nothing.
    if (points.size() == 1) points.push_back(points[0]);
    const int reach = width / 2 + 1;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Point a = points[i], b = points[i + 1];
        for (int y = std::min(a.y, b.y) - reach; y <= std::max(a.y, b.y) + reach; ++y)
            for (int x = std::min(a.x, b.x) - reach; x <= std::max(a.x, b.x) + reach; ++x)
                if (NearSegment({x, y}, a, b, width)) Paint(g, x, y);
    }
}

void MapModel::Style(int sheet, MapRect r) {
    RequirePainting();
    for (int y = std::max(r.y1, 0); y <= std::min(r.y2, height_ - 1); ++y)
        for (int x = std::max(r.x1, 0); x <= std::min(r.x2, width_ - 1); ++x)
            style_[At(x, y)] = static_cast<uint8_t>(sheet);
}

void MapModel::StyleDisc(int sheet, int cx, int cy, int radius) {
    RequirePainting();
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (IsOn(x, y) && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius + radius)
                style_[At(x, y)] = static_cast<uint8_t>(sheet);
}

// Sets a mark and leaves the ground alone, so it may come before or after the water is painted.
// PickTile looks at the mark on deep and shallow cells; elsewhere it has no effect.
void MapModel::Quay(MapRect r) {
    RequirePainting();
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            if (IsOn(x, y)) quay_[At(x, y)] = 1;
}

void MapModel::Road(std::initializer_list<Point> path) {
    RequirePainting();
    const std::vector<Point> points(path);
    auto lay = [&](int x, int y, bool alongX) {
        if (!IsOn(x, y)) return;
        const size_t i = At(x, y);
        if (IsWet(ground_[i])) {
            ground_[i] = Ground::Bridge;
            variant_[i] = alongX ? 0 : 1;
        } else if (ground_[i] != Ground::Bridge) {
            ground_[i] = Ground::Road;
        }
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Point a = points[i], b = points[i + 1];
        const int sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
        // The x run stops short of the corner and the y run lays it, both ends included. With a.y
        // equal to b.y, sy is -1 and the y run lays just the one cell b: (2, 5) to (6, 5) is cells
        // 2 to 5, then 6.
        for (int x = a.x; x != b.x; x += sx) lay(x, a.y, true);
        for (int y = a.y; y != b.y + sy; y += sy) lay(b.x, y, false);
    }
}

void MapModel::Rocks(int cx, int cy) { Fill(Ground::Rock, {cx - 1, cy - 1, cx + 1, cy + 1}); }

void MapModel::Seal() {
    if (sealed_) return;
    // The whole ground must be painted by now, because a cell's shore, rock edge or road tile
    // depends on its neighbours.
    sealed_ = true;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Retile(x, y);
    // Scripts make passengers at (0, 0) and (1, 1) before they board.
    for (int y = 0; y <= 2; ++y)
        for (int x = 0; x <= 2; ++x) use_[At(x, y)] = Use::Kept;
    if (!TerrainWalkable(0, 0) || !TerrainWalkable(1, 1)) Fail("(0, 0) and (1, 1) are not land");
}

// A corner of the grid is water (or rock) when every cell round it on the
// map is: the blend of a shore tile then lies on the water's own cells.
int MapModel::PickTile(int x, int y, int& sheet) const {
    const size_t i = At(x, y);
    const int h = Hash(x, y, seed_ * 7 + 1);
    const int style = style_[i] == 3 && set_ <= 2 ? 1 : style_[i];
    sheet = style;
    // Bits 1, 2, 4 and 8 are the north-west, north-east, south-west and south-east corners. A
    // water cell with land along its north side alone has 4 + 8 = 12. Cells off the map are left
    // out of the test, so water running to the edge gets no shore there.
    auto cornerMask = [&](auto isKind) {
        auto corner = [&](int vx, int vy) {
            bool any = false;
            for (int cy = vy - 1; cy <= vy; ++cy)
                for (int cx = vx - 1; cx <= vx; ++cx) {
                    if (!IsOn(cx, cy)) continue;
                    if (!isKind(ground_[At(cx, cy)])) return false;
                    any = true;
                }
            return any;
        };
        return (corner(x, y) ? 1 : 0) | (corner(x + 1, y) ? 2 : 0) | (corner(x, y + 1) ? 4 : 0) |
               (corner(x + 1, y + 1) ? 8 : 0);
    };
    const int block = variant_[i] % 4;
    switch (ground_[i]) {
        case Ground::Land: {
            if (h % 11 == 0) return DetailFirst + (h / 11) % 20;
            // One of the 94 plain tiles, 0-59 and 266-299.
            const int plain = (h >> 4) % 94;
            return plain < 60 ? PlainFirst + plain : MorePlainFirst + plain - 60;
        }
        case Ground::Rough: return RoughFirst + h % 20;
        case Ground::Deep:
        case Ground::Shallow: {
            const bool deep = ground_[i] == Ground::Deep;
            // Deep, shallow and bridge cells all count as wet, so no shore is drawn where deep
            // meets shallow. A quay cell takes 15, open water, whatever lies beside it.
            const int mask = quay_[i] ? 15 : cornerMask(IsWet);
            if (mask == 15) return deep ? DeepFirst + h % 40 : ShallowFirst + h % 20;
            return (deep ? DeepShoreFirst : ShallowShoreFirst) + mask;
        }
        case Ground::Rock: {
            const int mask = cornerMask([](Ground g) { return g == Ground::Rock; });
            return mask == 15 ? RockFirst + h % 40 : RockEdgeFirst + mask;
        }
        case Ground::Road: {
            auto road = [&](int cx, int cy) {
                return IsOn(cx, cy) && (ground_[At(cx, cy)] == Ground::Road || ground_[At(cx, cy)] == Ground::Bridge);
            };
            // One bit for each side the road goes on: north 1, east 2, south 4, west 8. A straight
            // east-west piece is 2 + 8 = 10. Bridges count, so a road joins up with its bridge.
            return RoadFirst + (road(x, y - 1) ? 1 : 0) + (road(x + 1, y) ? 2 : 0) + (road(x, y + 1) ? 4 : 0) +
                   (road(x - 1, y) ? 8 : 0);
        }
        case Ground::Bridge: return variant_[i] == 0 ? BridgeEastWest : BridgeNorthSouth;
        case Ground::Field:
            // Crops are drawn from sheet 2 whatever style the cell was given.
            sheet = 2;
            if (set_ <= 2) return SproutBlocksLow[static_cast<size_t>(block)] + 108 + h % 6;
            return RipeFieldHigh[static_cast<size_t>(block)] + h % 4;
        case Ground::Wild:
            sheet = 2;
            if (set_ <= 2) return WildCropBlocksLow[static_cast<size_t>(block % 2)] + h % 6;
            return WildCropHigh[static_cast<size_t>(block)] + h % 4;
    }
    return 0;
}

void MapModel::Retile(int x, int y) {
    int sheet = 0;
    const int tile = PickTile(x, y, sheet);
    const size_t i = At(x, y);
    // Sheet 2, tile 45 is code 645. The attribute comes from the tile picked, not from the painted
    // ground, so walking and floating follow what is drawn.
    code_[i] = sheet * TilesPerSheet + tile;
    attr_[i] = TileAttribute(set_, sheet, tile);
    // Bits from 12 up of a cell's ground kind are read as mine owners.
    if ((attr_[i] & ~0xfff) != 0) Fail("a tile attribute with owner bits");
}

// The attributes are all 0 until Seal has run, so this and the checks built on it tell something
// about the map only afterwards.
bool MapModel::TerrainWalkable(int x, int y) const {
    if (!IsOn(x, y)) return false;
    const int32_t a = attr_[At(x, y)];
    return a == AttrLand || a == AttrRough || a == 256 || (a >= CropRipe && a <= CropRipeField);
}

bool MapModel::IsWalkable(int x, int y) const {
    if (!TerrainWalkable(x, y)) return false;
    const Use u = use_[At(x, y)];
    // Units, fields and kept cells do not block the way; a building or decoration does.
    return u != Use::Building && u != Use::Deco;
}

bool MapModel::IsWater(int x, int y) const {
    if (!IsOn(x, y)) return false;
    const int32_t a = attr_[At(x, y)];
    return a == AttrWater || a == AttrShallow;
}

// Stricter than IsWalkable: the tile and the painted ground must both be plain land, so roads and
// rough ground are out, as are kept cells such as (1, 1) and the cells marked clear round a
// headquarters.
bool MapModel::IsOpen(int x, int y) const {
    if (!IsOn(x, y)) return false;
    const size_t i = At(x, y);
    return attr_[i] == AttrLand && ground_[i] == Ground::Land && use_[i] == Use::Free && !clear_[i];
}

}  // namespace tools::maps
