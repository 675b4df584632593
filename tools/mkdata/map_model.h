#pragma once
// A demo map while it is made. The ground is painted first (land, water,
// rock, roads); sealing it picks every cell's tile, shores and rock edges by
// corner mask. Then things are put on it, each checked against the tiles:
// bases with their fields, buildings and units, decorations, ship and
// landing points. Finish derives the zones from the land masses and fills
// the stage record. A design that does not fit throws std::logic_error
// naming the map and what failed, so mkdata stops on it.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/map_data.h"

namespace tools::maps {

enum class Ground : uint8_t { Land, Rough, Deep, Shallow, Rock, Road, Bridge, Field, Wild };

// Kinds of the placements used here.
enum Kind : int {
    K_HQ = 1,
    K_BARRACK = 2,
    K_STATIC = 3,
    K_STOREHOUSE = 4,
    K_GUARD_TOWER = 5,
    K_SHIPYARD = 6,
    K_HEAVY_MAKER = 7,
    K_SPECIAL_MAKER = 8,
    K_AIR_MAKER = 10,
    K_TEMPLE = 11,
    K_FIRE_HOUSE = 12,
    K_STABLE = 13,
    K_WAR_TEMPLE = 14,
    K_CANNON_TOWER = 15,
    K_FARMER = 16,
    K_ARCHER = 17,
    K_GUNNER = 18,
    K_FOOTMAN = 19,
    K_TANK = 20,
    K_HEAVY_WAR_SHIP = 21,
    K_TRANSPORT_SHIP = 22,
    K_LIGHT_WAR_SHIP = 23,
    K_CONQUEROR = 24,
    K_AIR_TRANSPORT = 26,
    K_BOMBER = 28,
    K_HEAL_BUDA = 29,
    K_WAR_BUDA = 30,
    K_CANNON_TANK = 32,
    K_HORSEMAN = 33,
    K_BULL_CART = 34,
    K_RECRUIT = 35,
    K_SAM_TANK = 36,
};

// Footprint side of a kind (buildings centred on their cell, x - w/2).
int FootprintSide(int kind);
bool IsBuildingKind(int kind);
bool IsShipKind(int kind);
bool IsFlyerKind(int kind);

struct BasePlan {
    int player;
    int x;  // headquarters centre
    int y;
    std::vector<int> buildings;              // kinds, sited round the headquarters in order
    std::vector<std::pair<int, int>> units;  // kind, count, placed round the base
    int workers = 3;                         // the first three stand in the row below the headquarters
    int fields = 1;                          // 6 x 6 crop fields within 9 cells
    bool hq = true;                          // false: only room for one (start points, landings)
    bool hqLast = false;                     // placed after the rest of the base: the lowest id of its stage start
};

struct PlayerPlan {
    int nation = 0;
    int controller = PT_COM;
    int money = 10000;
};

class MapModel {
  public:
    MapModel(std::string name, int width, int height, int terrainSet, int seed);

    // Painting; only before anything is placed.
    void Fill(Ground g, MapRect r);
    void Disc(Ground g, int cx, int cy, int radius);
    // Every cell within width / 2 of the polyline.
    void Band(Ground g, std::initializer_list<Point> path, int width);
    // Ground colour: sheet 0 (first ground), 1 or 3 (third; the second on
    // sets whose fourth sheet repeats the fields).
    void Style(int sheet, MapRect r);
    void StyleDisc(int sheet, int cx, int cy, int radius);
    // Water drawn without a shore blend, so that land meets open water
    // directly: the only place a shipyard fits.
    void Quay(MapRect r);
    // Roads run along x, then along y, between the points; bridges where
    // they cross water.
    void Road(std::initializer_list<Point> path);
    void Rocks(int cx, int cy);  // a 3 x 3 outcrop

    // Players; every player has its own bit, techCap 8 and PT_NONE unless set.
    void SetPlayer(int player, PlayerPlan plan);
    void Ally(int a, int b);  // both ways

    // Placing; seals the ground on first use.
    void AddBase(const BasePlan& plan);
    void Place(int kind, int player, int x, int y);
    // At the free cell nearest (x, y) that fits the kind.
    void PlaceNear(int kind, int player, int x, int y, int count = 1);
    // Cells nothing may be put on (script sites, drop zones).
    void Keep(MapRect r);
    void Field(MapRect r, bool wild);
    void Grove(MapRect r, int count, std::initializer_list<int> kinds);
    void Deco(int kind, int x, int y);
    // At the first cell that fits, `rmin` to 14 cells round (x, y).
    void DecoNear(int kind, int x, int y, int rmin);
    void ShipPoint(int x, int y);
    void Landing(int x, int y);
    // Zone `index` is this rectangle of a land mass, painted over the mass's
    // own zone; the masses take the other indexes, largest first.
    void SplitZone(int index, MapRect r);
    void ShipGroup(std::initializer_list<ShipTarget> targets);

    // Map `index` of MapAt, laid out for `seats` players.
    GeneratedMap Finish(int index, int seats, const std::string& title);

    // Checks while designing and for the placing code.
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsOn(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    bool IsWalkable(int x, int y) const;  // ground units pass: terrain, decorations, buildings
    bool IsWater(int x, int y) const;
    bool IsOpen(int x, int y) const;  // plain land, nothing on it or kept: a building may stand here

  private:
    enum class Use : uint8_t { Free, Kept, Building, Unit, Deco, Field };

    size_t At(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + x; }
    [[noreturn]] void Fail(const std::string& what) const;
    void Paint(Ground g, int x, int y);
    void RequirePainting() const;
    void Seal();
    int PickTile(int x, int y, int& sheet) const;
    void Retile(int x, int y);
    bool TerrainWalkable(int x, int y) const;
    bool FitsBuilding(int kind, int x, int y) const;
    bool FitsShip(int x, int y) const;
    bool FitsUnit(int kind, int x, int y) const;
    bool FitsDeco(int kind, int x, int y) const;
    bool FitsField(MapRect r) const;
    void Mark(MapRect r, Use use);
    std::vector<uint8_t> ReachFrom(int x, int y, int radius) const;
    void PlaceUnchecked(int kind, int player, int x, int y);
    void BuildZones(_Stage& stage) const;
    void FillPlayers(_Stage& stage) const;

    std::string name_;
    int width_, height_, set_, seed_;
    bool sealed_ = false;
    std::vector<Ground> ground_;
    std::vector<uint8_t> style_;
    std::vector<uint8_t> quay_;
    std::vector<uint8_t> variant_;  // field block, bridge direction
    std::vector<int32_t> code_;
    std::vector<int32_t> attr_;
    std::vector<Use> use_;
    std::vector<uint8_t> clear_;  // round a headquarters: no building, field or decoration
    int fieldCount_ = 0;

    PlayerPlan players_[PlayerCount];
    bool playerSet_[PlayerCount] = {};
    int32_t allies_[PlayerCount] = {};
    std::vector<CharPlace> places_;
    std::vector<std::pair<int, Point>> decos_;
    std::vector<Point> shipPoints_;
    std::vector<Point> landings_;
    std::vector<std::pair<int, MapRect>> splits_;
    std::vector<MapBase> bases_;
    std::vector<std::vector<ShipTarget>> shipGroups_;
};

constexpr int CampaignStageCount = 20;
// The file names of map `index` of MapAt.
std::string MapStageFile(int index);
std::string MapTerrainFile(int index);

// The maps themselves, by number: campaign stages 1-13 and 14-20, and the
// custom maps 0 to CustomMapCount - 1.
GeneratedMap KingdomStage(int stage);
GeneratedMap EmpireStage(int stage);
constexpr int CustomMapCount = 4;
GeneratedMap CustomMap(int index);

// The computer players' wish list by kind, the custom maps' defaults.
void DefaultQuotas(_Player& player);

}  // namespace tools::maps
