#pragma once
// The tile catalogue of the demo terrain sheets: which tile of which sheet
// shows what and what ground kind (tile attribute) it has. Every terrain set
// has the same catalogue in its own colours, so a map made for one set reads
// on any other. A map's cell code is sheet x 300 + tile.
//
// Sheets 0, 1 and 3 (ground, second ground, third ground) share one layout:
//   0-59     plain ground                    attribute 0 (open land)
//   60-79    ground with flowers and stones  0
//   80-99    rough ground                    1 (passable, not buildable)
//   100-139  deep water                      4
//   140-159  shallow water                   512 (no torpedoes)
//   160-175  ground to deep water, by corner mask  4 with three or more water
//   176-191  ground to shallow water                corners, else 1 (0 for none)
//   192-231  rocks and cliffs                2 (blocked)
//   232-247  ground to rock, by corner mask  2 with two or more rock corners
//   248-263  roads, by the mask of the sides they reach   1
//   264, 265 bridges running east-west, north-south       1
//   266-299  plain ground                    0
// The corner mask: 1 north-west, 2 north-east, 4 south-west, 8 south-east.
// The road mask: 1 north, 2 east, 4 south, 8 west.
//
// Sheet 2 holds the fields. Its tile numbers follow the crop rules: a worker
// or a storm moves a field from tile to tile by fixed steps on sets 0-2 and
// by fixed tables on sets 3-6.
#include <array>

namespace tools::terrain {

constexpr int TilesPerSheet = 300;

constexpr int PlainFirst = 0;
constexpr int DetailFirst = 60;
constexpr int RoughFirst = 80;
constexpr int DeepFirst = 100;
constexpr int ShallowFirst = 140;
constexpr int DeepShoreFirst = 160;
constexpr int ShallowShoreFirst = 176;
constexpr int RockFirst = 192;
constexpr int RockEdgeFirst = 232;
constexpr int RoadFirst = 248;
constexpr int BridgeEastWest = 264;
constexpr int BridgeNorthSouth = 265;
constexpr int MorePlainFirst = 266;

constexpr int AttrLand = 0;
constexpr int AttrRough = 1;
constexpr int AttrBlocked = 2;
constexpr int AttrWater = 4;
constexpr int AttrShallow = 512;
constexpr int CropRipe = 10;       // a wild crop, harvested once
constexpr int CropSprout = 11;     // grows with the next storm
constexpr int CropGrowing = 12;    // grows with the next storm
constexpr int CropRipeField = 13;  // harvested, then sprouts again

// Sheet 2 of sets 0-2: sprouts at these blocks of six; a storm adds 114
// (growing), then takes 6 (ripe field, sprout + 108); harvesting that takes
// 108 (back to the sprout). Wild crops lie 6 above plain ground they leave.
constexpr std::array<int, 4> SproutBlocksLow{30, 42, 54, 66};
constexpr std::array<int, 2> WildCropBlocksLow{206, 218};

// Sheet 2 of sets 3-6, four tiles from each first number.
constexpr std::array<int, 4> HarvestedHigh{88, 108, 128, 148};
constexpr std::array<int, 4> SproutHigh{160, 180, 200, 220};
constexpr std::array<int, 4> GrowingHigh{164, 184, 204, 224};
constexpr std::array<int, 4> RipeFieldHigh{168, 188, 208, 228};
constexpr std::array<int, 4> WildCropHigh{172, 192, 212, 232};

// The file of a terrain set's sheet ("fnt1\field23.spr"); sets 0-2 name
// their third file again as sheet 3.
const char* TerrainSheetName(int terrainSet, int sheet);
// The attribute of a tile, as the sheet header holds it.
int TileAttribute(int terrainSet, int sheet, int tile);

}  // namespace tools::terrain
