// The terrain sheets: raw 32 x 32 tiles in the layout of terrain_tiles.h,
// coloured by terrain set.
#include <algorithm>
#include <array>

#include "tools/mkdata/art_sets.h"
#include "tools/mkdata/terrain_tiles.h"
#include "world/map/terrain.h"

namespace tools {
namespace terrain {
namespace {

using namespace colour;

// A band of one ramp: speckled between two of its entries.
struct Tone {
    // Higher entries of a ramp are the darker ones. Both lo and hi are included, so {Teal, 14, 14}
    // is one flat colour.
    Ramp ramp;
    int lo, hi;
    // Hash gives the same value for the same x, y and seed and never a negative one, so the entry
    // stays within lo to hi. For {Grass, 7, 9} the modulus is 3 and the entries are 7, 8 and 9.
    uint8_t At(int x, int y, int seed) const { return ramp[lo + Hash(x, y, seed) % (hi - lo + 1)]; }
};

// The in-game texts are drawn straight onto the ground: light grey and
// yellow on most sets, green on set 1. Every ground here stays dark enough
// for them to be read, set 1 darkest of all, as green text asks.
struct Theme {
    // GroundIndex picks the entry. Sheet 2, the fields, shares the third one with sheet 3.
    std::array<Tone, 3> ground;  // sheets 0, 1 and 3
    Tone rough;
    // In deep and shallow, lo must be at least 2, because the foam in Tile reads ramp[lo - 2]
    // without a clamp. Spring's shallow water starts at 2 and so uses entry 0.
    Tone deep;
    Tone shallow;
    Tone rock;
    Tone road;
    uint8_t flowerA, flowerB;
    Tone soil;  // field furrows
    // Crops add it whole to an entry number, planks add half of it rounded up: 4 moves planks by
    // 2, 12 moves them by 6.
    int shade;  // steps darker along their ramps for crops, foam and planks
};

// Each return fills the fields by position, so a field added or moved in Theme must be added or
// moved in all of the cases.
Theme ThemeOf(int set) {
    switch (set) {
        case 1:  // autumn dusk: dark moss, rust heather and peat, black water
            return {{{{Grass, 13, 14}, {Red, 12, 14}, {Orange, 13, 15}}},
                    {Earth, 13, 15},
                    {Teal, 14, 14},
                    {Water, 6, 7},
                    {Stone, 13, 15},
                    {Grey, 11, 12},
                    Orange[9],
                    Red[8],
                    {Earth, 14, 15},
                    12};
        case 2:  // winter: snow under a grey sky
            return {{{{Snow, 1, 3}, {Stone, 7, 9}, {Snow, 2, 4}}},
                    {Stone, 8, 10},
                    {Water, 4, 6},
                    {Snow, 4, 6},
                    {Stone, 9, 11},
                    {Earth, 7, 8},
                    Glow[0],
                    Snow[0],
                    {Earth, 8, 10},
                    4};
        case 3:  // summer
            return {{{{Lime, 10, 12}, {Sand, 6, 7}, {Grass, 7, 9}}},
                    {Grass, 9, 11},
                    {Water, 3, 5},
                    {Teal, 9, 11},
                    {Stone, 7, 10},
                    {Earth, 4, 6},
                    Yellow[1],
                    Purple[3],
                    {Earth, 6, 8},
                    4};
        case 4:  // desert of red earth
            return {{{{Earth, 4, 6}, {Sand, 6, 7}, {Orange, 9, 11}}},
                    {Earth, 6, 8},
                    {Teal, 10, 12},
                    {Teal, 8, 10},
                    {Earth, 7, 10},
                    {Earth, 9, 10},
                    Lime[6],
                    Orange[4],
                    {Earth, 5, 7},
                    4};
        case 5:  // marsh
            return {{{{Grass, 9, 12}, {Earth, 7, 9}, {Green, 9, 11}}},
                    {Earth, 9, 11},
                    {Teal, 9, 11},
                    {Teal, 8, 10},
                    {Stone, 8, 11},
                    {Earth, 5, 6},
                    Yellow[3],
                    Lime[4],
                    {Earth, 9, 11},
                    4};
        case 6:  // highlands of dark stone
            return {{{{Stone, 8, 11}, {Grey, 8, 10}, {Grass, 10, 12}}},
                    {Grey, 10, 12},
                    {Water, 4, 6},
                    {Water, 2, 3},
                    {Grey, 7, 9},
                    {Stone, 7, 9},
                    Fire[3],
                    Fire[1],
                    {Earth, 9, 11},
                    4};
        // Set 0 lands here, and so does a number without a case of its own.
        default:  // spring
            return {{{{Grass, 7, 9}, {Earth, 5, 7}, {Lime, 11, 12}}},
                    {Earth, 6, 8},
                    {Water, 3, 5},
                    {Water, 2, 3},
                    {Stone, 7, 9},
                    {Sand, 6, 7},
                    Yellow[1],
                    White,
                    {Earth, 5, 7},
                    4};
    }
}

// Sheets 2 and 3 both take the last ground of the theme.
int GroundIndex(int sheet) { return sheet == 0 ? 0 : sheet == 1 ? 1 : 2; }

// The two groups of sets keep their crops at different tile numbers: sets 0-2 use the Low tables
// in blocks of six, sets 3 and up the High tables in blocks of four.
bool HighCropSet(int set) { return set >= 3; }

// A block runs from its first tile up to, but not including, first + length.
bool InBlocks(int tile, std::span<const int> firsts, int length) {
    return std::any_of(firsts.begin(), firsts.end(), [&](int f) { return tile >= f && tile < f + length; });
}

// The one answer that Tile draws from and TileAttribute reports from, so that the picture of a
// crop and its stage in the game agree.
enum class FieldKind { Plain, Harvested, Sprout, Growing, RipeField, Wild };

// The first match wins, so where two blocks share a tile the earlier test decides. Keep the order
// when adding a kind.
FieldKind FieldOf(int set, int tile) {
    if (HighCropSet(set)) {
        if (InBlocks(tile, HarvestedHigh, 4)) return FieldKind::Harvested;
        if (InBlocks(tile, SproutHigh, 4)) return FieldKind::Sprout;
        if (InBlocks(tile, GrowingHigh, 4)) return FieldKind::Growing;
        if (InBlocks(tile, RipeFieldHigh, 4)) return FieldKind::RipeField;
        if (InBlocks(tile, WildCropHigh, 4)) return FieldKind::Wild;
        // Where a worker's sowing step (sprout + 114) lands from the first
        // two sprout rows.
        if ((tile >= 274 && tile < 278) || (tile >= 294 && tile < 298)) return FieldKind::Growing;
        return FieldKind::Plain;
    }
    // The later stages have no table of their own here. They lie at fixed distances from the
    // sprout block: sprout tile f + 2 has its growing picture at f + 116 and its ripe one at f +
    // 110.
    if (InBlocks(tile, SproutBlocksLow, 6)) return FieldKind::Sprout;
    for (int f : SproutBlocksLow) {
        if (tile >= f + 114 && tile < f + 120) return FieldKind::Growing;
        if (tile >= f + 108 && tile < f + 114) return FieldKind::RipeField;
    }
    // The six tiles just before each wild block are its harvested stubble, which is why the loop
    // below looks backwards from f.
    if (InBlocks(tile, WildCropBlocksLow, 6)) return FieldKind::Wild;
    for (int f : WildCropBlocksLow)
        if (tile >= f - 6 && tile < f) return FieldKind::Harvested;
    return FieldKind::Plain;
}

// How much of the tile is "other" at pixel (x, y), 0-256, from the four
// corners of a mask (1 NW, 2 NE, 4 SW, 8 SE), with a wobble.
int CornerBlend(int mask, int x, int y, int seed) {
    // Each corner is wholly the other ground (256) or not at all (0). The values between come from
    // blending the four.
    const int nw = mask & 1 ? 256 : 0, ne = mask & 2 ? 256 : 0, sw = mask & 4 ? 256 : 0, se = mask & 8 ? 256 : 0;
    // Blend along the top and bottom edges first, then between them by y. Dividing by 31 makes
    // pixel 31 reach the far corner's value exactly.
    const int top = nw + (ne - nw) * x / 31, bottom = sw + (se - sw) * x / 31;
    // The wobble is -24 to 23 and is shared by 2 x 2 pixels, which makes the edge ragged in small
    // lumps. Mask 0 therefore stays at 23 or below and mask 15 at 232 or above, so neither crosses
    // a caller's threshold of 110 to 140.
    return top + (bottom - top) * y / 31 + (Hash(x / 2, y / 2, seed) % 48) - 24;
}

Canvas GroundTile(const Tone& g, int seed) {
    Canvas c(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) c.Set(x, y, g.At(x, y, seed));
    return c;
}

// Hashing x / 6 picks about one run of six pixels in nine, and the second test keeps half of it,
// shifted by three pixels from row to row.
void WaterAt(Canvas& c, int x, int y, const Tone& w, int seed) {
    // Waves: short light dashes on darker water.
    const bool crest = (Hash(x / 6, y, seed) % 9 == 0) && ((x + y * 3) % 6 < 3);
    // A crest is two entries lighter than the water's lightest, held at entry 0 for ramps that
    // start near their light end.
    c.Set(x, y, crest ? w.ramp[std::max(0, w.lo - 2)] : w.At(x, y, seed));
}

// The tests below go up through the layout, and each relies on the ones before it having failed.
// The First constants must therefore stay in ascending order, and TileAttribute must be changed
// along with this function.
Canvas Tile(int set, int sheet, int tile) {
    const Theme th = ThemeOf(set);
    // A fixed seed per tile gives the same picture on each run while neighbouring tiles differ in
    // grain. Set 2, sheet 1, tile 40 gives 2340.
    const int seed = set * 1000 + sheet * 300 + tile;
    const Tone ground = th.ground[GroundIndex(sheet)];
    // The field sheet has a layout of its own and is finished inside this block.
    if (sheet == 2) {
        const FieldKind kind = FieldOf(set, tile);
        Canvas c = GroundTile(ground, seed);
        if (kind == FieldKind::Plain) return c;
        // Furrows, then what grows in them.
        for (int y = 2; y < 32; y += 5) c.Speckle(1, y, 30, 2, th.soil.ramp, th.soil.lo, th.soil.hi, seed + y);
        // Plants stand on the furrow rows 2, 7, 12 and so on, four pixels apart, with every second
        // row moved one pixel right so that they don't line up in columns.
        for (int y = 2; y < 32; y += 5)
            for (int x = 2 + (y / 5) % 2; x < 31; x += 4) {
                const int d = th.shade;
                switch (kind) {
                    case FieldKind::Harvested: c.Set(x, y, Sand[4 + d]); break;
                    case FieldKind::Sprout: c.Set(x, y, Lime[4 + d]); break;
                    case FieldKind::Growing:
                        c.FillRect(x, y - 2, 1, 3, Lime[6 + d]);
                        c.Set(x + 1, y - 1, Lime[3 + d]);
                        break;
                    case FieldKind::RipeField:
                    case FieldKind::Wild:
                        // In the first row y is 2, so the stalk starts at -1 and FillRect cuts off
                        // the pixel above the tile. Wild crops are two entries darker than sown
                        // ones.
                        c.FillRect(x, y - 3, 1, 4, Yellow[(kind == FieldKind::Wild ? 7 : 5) + d]);
                        c.FillRect(x - 1, y - 3, 3, 1, Yellow[(kind == FieldKind::Wild ? 4 : 2) + d]);
                        break;
                    // Plain tiles have already returned above. The case is here so that the switch
                    // names each kind.
                    case FieldKind::Plain: break;
                }
            }
        return c;
    }
    // Tiles from MorePlainFirst on are taken out here, so the last branch of the function is left
    // with the bridges alone.
    if (tile < DetailFirst || tile >= MorePlainFirst) return GroundTile(ground, seed);
    if (tile < RoughFirst) {
        Canvas c = GroundTile(ground, seed);
        for (int i = 0; i < 6; ++i) {
            // Swapping the arguments of Hash gives y a value unrelated to x. Both lie in 2 to 29,
            // so the second flower pixel at +1 still fits in the tile. Odd marks are pebbles and
            // even ones flowers, three of each.
            const int x = 2 + Hash(i, seed) % 28, y = 2 + Hash(seed, i) % 28;
            if (i & 1)
                c.FillEllipse({x * Fx, y * Fx}, Fx + Fx / 2, Fx, th.rock.ramp[th.rock.lo]);
            else {
                c.Set(x, y, th.flowerA);
                c.Set(x + 1, y + 1, th.flowerB);
            }
        }
        return c;
    }
    if (tile < DeepFirst) return GroundTile(th.rough, seed);
    if (tile < DeepShoreFirst) {
        Canvas c(32, 32);
        const Tone& w = tile < ShallowFirst ? th.deep : th.shallow;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) WaterAt(c, x, y, w, seed);
        return c;
    }
    if (tile < RockFirst) {
        // Each run of sixteen tiles goes through all corner masks. One modulus serves both the
        // deep and the shallow run because the second is taken to start a multiple of 16 after the
        // first.
        const int mask = (tile - DeepShoreFirst) % 16;
        const Tone& w = tile < ShallowShoreFirst ? th.deep : th.shallow;
        Canvas c(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // From the water outwards: above 140 is open water, 129 to 140 foam, 111 to 128
                // beach in the road's colours, and 110 or less is ground.
                const int b = CornerBlend(mask, x, y, seed);
                if (b > 140)
                    WaterAt(c, x, y, w, seed);
                else if (b > 110)
                    c.Set(x, y, b > 128 ? w.ramp[w.lo - 2] : th.road.At(x, y, seed));  // foam and beach
                else
                    c.Set(x, y, ground.At(x, y, seed));
            }
        return c;
    }
    if (tile < RockEdgeFirst) {
        Canvas c = GroundTile(ground, seed);
        // The last two bits of the tile number give two to five boulders.
        const int boulders = 2 + tile % 4;
        for (int i = 0; i < boulders; ++i) {
            // Centres lie in 8 to 24 and radii in 6 to 10, so a boulder can reach two pixels past
            // an edge, where the canvas drops it.
            const int x = 8 + Hash(i, seed, 7) % 17, y = 8 + Hash(i, seed, 8) % 17, r = 6 + Hash(i, seed, 9) % 5;
            // Order matters: the dark underside two pixels lower, then the body, then the small
            // light patch up and left. Each covers part of the one before.
            c.FillEllipse({x * Fx, (y + 2) * Fx}, r * Fx, (r - 2) * Fx, th.rock.ramp[th.rock.hi + 2]);
            c.FillEllipse({x * Fx, y * Fx}, r * Fx, (r - 2) * Fx, th.rock.ramp[th.rock.lo + 1]);
            c.FillEllipse({(x - 2) * Fx, (y - 2) * Fx}, (r / 2) * Fx, (r / 3) * Fx, th.rock.ramp[th.rock.lo]);
        }
        return c;
    }
    if (tile < RoadFirst) {
        const int mask = (tile - RockEdgeFirst) % 16;
        Canvas c(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Rock begins above 128, with a dark rim from 111 to 128 to set it off from the
                // ground.
                const int b = CornerBlend(mask, x, y, seed);
                c.Set(x, y,
                      b > 128   ? th.rock.At(x, y, seed)
                      : b > 110 ? th.rock.ramp[th.rock.hi + 2]
                                : ground.At(x, y, seed));
            }
        return c;
    }
    if (tile < BridgeEastWest) {
        // The bits are the sides a road leaves by: 1 north, 2 east, 4 south, 8 west. Mask 5 is a
        // straight road from north to south, and mask 0 is the middle square alone.
        const int mask = tile - RoadFirst;
        Canvas c = GroundTile(ground, seed);
        auto path = [&](int x, int y, int w, int h) {
            for (int j = y; j < y + h; ++j)
                for (int i = x; i < x + w; ++i) c.Set(i, j, th.road.At(i, j, seed));
        };
        // The arms overlap this square by a row or column. That leaves no seam, since a pixel's
        // tone depends on its place and the seed, not on which call paints it.
        path(11, 11, 10, 10);
        if (mask & 1) path(11, 0, 10, 12);
        if (mask & 2) path(20, 11, 12, 10);
        if (mask & 4) path(11, 20, 10, 12);
        if (mask & 8) path(0, 11, 12, 10);
        return c;
    }
    // Bridges: planks across the water.
    Canvas c(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) WaterAt(c, x, y, th.deep, seed);
    const bool eastWest = tile == BridgeEastWest;
    // k runs along the bridge and w across it, so one loop draws both directions by swapping them.
    for (int k = 0; k < 32; ++k) {
        for (int w = 8; w < 24; ++w) {
            const int x = eastWest ? k : w, y = eastWest ? w : k;
            // Every fourth step is a dark gap between planks. With shade 4 the planks take Timber
            // 2 or 3, with shade 12 they take 6 or 7.
            c.Set(x, y, k % 4 == 3 ? Timber[6] : Timber[(th.shade + 1) / 2 + (Hash(k, w, seed) % 2)]);
        }
        c.Set(eastWest ? k : 7, eastWest ? 7 : k, Timber[7]);
        c.Set(eastWest ? k : 24, eastWest ? 24 : k, Timber[7]);
    }
    return c;
}

}  // namespace

// The files the game loads for a set: the same names by construction.
const char* TerrainSheetName(int terrainSet, int sheet) { return TerrainSheetFile(terrainSet, sheet); }

// The tests follow the same ranges as Tile. A range changed in one place and not the other would
// make the game treat a tile as something other than what it shows.
int TileAttribute(int terrainSet, int sheet, int tile) {
    if (sheet == 2 || (sheet == 3 && terrainSet <= 2)) {
        switch (FieldOf(terrainSet, tile)) {
            case FieldKind::Sprout: return CropSprout;
            case FieldKind::Growing: return CropGrowing;
            case FieldKind::RipeField: return CropRipeField;
            case FieldKind::Wild: return CropRipe;
            default: return AttrLand;
        }
    }
    if (tile < RoughFirst || tile >= MorePlainFirst) return AttrLand;
    if (tile < DeepFirst) return AttrRough;
    if (tile < ShallowFirst) return AttrWater;
    if (tile < DeepShoreFirst) return AttrShallow;
    if (tile < RockFirst) {
        const int mask = (tile - DeepShoreFirst) % 16;
        // Shores count by how many corners are water: three or four make the tile water, one or
        // two make it rough, none leaves it land. Mask 7 has three corners and is water.
        const int corners = __builtin_popcount(static_cast<unsigned>(mask));
        if (corners >= 3) return tile < ShallowShoreFirst ? AttrWater : AttrShallow;
        return corners == 0 ? AttrLand : AttrRough;
    }
    if (tile < RockEdgeFirst) return AttrBlocked;
    if (tile < RoadFirst)
        return __builtin_popcount(static_cast<unsigned>(tile - RockEdgeFirst)) >= 2 ? AttrBlocked : AttrLand;
    // What remains is roads and bridges, which share the attribute of rough ground.
    return AttrRough;
}

}  // namespace terrain

// Picture and attribute are made from the same three numbers, one tile at a time, under the same
// index.
SpriteSetBuilder TerrainSheet(int terrainSet, int sheet) {
    SpriteSetBuilder set(32, 32);
    for (int t = 0; t < terrain::TilesPerSheet; ++t) {
        set.PutRaw(t, terrain::Tile(terrainSet, sheet, t));
        set.SetAttribute(t, terrain::TileAttribute(terrainSet, sheet, t));
    }
    return set;
}

}  // namespace tools
