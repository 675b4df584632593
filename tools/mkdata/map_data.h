#pragma once
// The demo maps: the twenty campaign stages and the custom maps, each a
// terrain file and a stage file, with what they were made to offer (the
// bases, the water ships must cross) for those who check them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "world/map/map_layers.h"
#include "world/record/stage.h"

namespace tools::maps {

// An inclusive cell rectangle.
struct MapRect {
    int x1;
    int y1;
    int x2;
    int y2;
    bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// A place a player starts from: a headquarters centre (placed, or only
// room for one), its workers' row below it and fields within reach.
struct MapBase {
    int player;
    int x;
    int y;
    bool hq;  // a headquarters is placed there
};

// Water a ship has to get to. A ship at (x, y) covers cells x-1..x,
// y-1..y; it gets there when those come within `reach` cells of `area`.
// With reach 0 every cell of the area is water, and the first target of a
// group is where its ships start from.
struct ShipTarget {
    MapRect area;
    int reach;
};

struct GeneratedMap {
    int stageNumber = 0;      // 1-20, 0 for a custom map
    int seats = 0;            // players the map is laid out for
    std::string stageFile;    // "map\stg7.stg"
    std::string terrainFile;  // "map\stg07.trn", as the stage names it
    TerrainHeader header{};
    std::vector<int32_t> cells;     // sheet x 300 + tile, row by row
    std::vector<uint8_t> walkable;  // ground units pass, before anything is built
    std::vector<uint8_t> water;     // ships float
    _Stage stage;
    std::vector<MapBase> bases;
    // Each group's targets must all be reachable by ship from one another.
    std::vector<std::vector<ShipTarget>> shipGroups;

    int Width() const { return header.width; }
    int Height() const { return header.height; }
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(header.width) + x; }
};

// Every map, campaign stages 1-20 first, then the custom maps; each is made
// once, on first use, and is the same on every run.
int MapCount();
const GeneratedMap& MapAt(int index);
const GeneratedMap& CampaignMap(int stage);

// The files of every map, terrain then stage file of each, as the game
// names them.
std::vector<std::string> MapFileNames();
// Throws std::invalid_argument for a name not in the list.
std::vector<uint8_t> MapFileBytes(const std::string& name);

// A terrain file: the 52-byte header, then the cell codes row by row.
std::vector<uint8_t> TerrainFileBytes(const TerrainHeader& header, std::span<const int32_t> cells);
// A stage file: the record's image.
std::vector<uint8_t> StageFileBytes(const _Stage& stage);

}  // namespace tools::maps
