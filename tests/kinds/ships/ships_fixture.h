#pragma once
// The fixture of the ship tests: the fighting fixture's 20 x 15 map with
// its terrain painted from three tiles of the first sheet, land, deep water
// and shallow water, so that a ship puts back under it what the terrain
// gives; and ships placed with their footprints marked as their first tick
// would mark them.
#include <gtest/gtest.h>

#include <cstdint>

#include "kinds/ships/ships.h"
#include "platform/sprite_set.h"
#include "tests/kinds/fighting_fixture.h"
#include "world/ai/com_player.h"
#include "world/map/map_layers.h"
#include "world/map/terrain.h"
#include "world/record/world.h"

namespace ships {

constexpr int32_t Centre(int cell) { return cell * 32 + 16; }

class ShipFixture : public fighting::FightFixture {
  protected:
    static constexpr int LandTile = 0;
    static constexpr int DeepTile = 1;
    static constexpr int ShallowTile = 2;
    static constexpr int RockTile = 3;
    static constexpr int WestZone = 1;
    static constexpr int EastZone = 2;
    static constexpr int SeaZone = 3;

    void SetUp() override {
        FightFixture::SetUp();
        ClearComPlayers();
        SpriteHeader& sheet = SpriteSets[SPR_FIELD1].header;
        sheet.attributes[DeepTile] = ATTR_WATER;
        sheet.attributes[ShallowTile] = ATTR_WATER2;
        sheet.attributes[RockTile] = ATTR_BLOCKED;
        Paint(0, 0, MapWidth() - 1, MapHeight() - 1, LandTile);
    }
    void TearDown() override {
        SpriteSets[SPR_FIELD1] = SpriteSet{};
        FightFixture::TearDown();
    }
    void Fresh() {
        TearDown();
        SetUp();
    }

    // The cells from (x1, y1) to (x2, y2) given the tile, and the whole
    // map's cell kinds built again from the tiles: paint before placing.
    static void Paint(int x1, int y1, int x2, int y2, int tile) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) {
                World.SheetMap[CellIndex(x, y)] = 0;
                TileMap[CellIndex(x, y)] = tile;
            }
        BuildCellAttr();
    }
    // Land in the west (columns 0-4) and the east (15-19), deep water
    // between, the two shores in zones 1 and 2 and the sea in zone 3.
    static void TwoShores() {
        Paint(5, 0, 14, MapHeight() - 1, DeepTile);
        for (int y = 0; y < MapHeight(); ++y)
            for (int x = 0; x < MapWidth(); ++x) SetCellBlock(x < 5 ? WestZone : x < 15 ? SeaZone : EastZone, x, y);
    }

    // A ship made and its footprint marked at once.
    static int PlaceShip(int kind, int nation, int x, int y, int owner) {
        const int id = Make(kind, nation, x, y, owner);
        if (id == 0) return 0;
        const _Char& ship = At(id);
        for (int cy = y - ship.footH / 2; cy < y - ship.footH / 2 + ship.footH; ++cy)
            for (int cx = x - ship.footW / 2; cx < x - ship.footW / 2 + ship.footW; ++cx) {
                SetGroundChar(id, cx, cy);
                SetCellAttr(cx, cy, ATTR_UNIT);
            }
        return id;
    }
    static _Ship& Ship(int id) { return As<_Ship>(id); }
};

}  // namespace ships
