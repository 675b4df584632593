#pragma once
// Buildings: pictures of whole footprints, cut into 32 x 32 cells, in three
// looks (half built, complete, damaged) and two national styles.
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/sprite_writer.h"

namespace tools {

enum class Building {
    Hq,
    Storehouse,
    Barrack,
    FireHouse,
    GuardTower,
    CannonTower,
    HeavyMaker,
    Shipyard,
    AirMaker,
    Temple,
    SpecialMaker,
    Stable,
    WarTemple,
    StaticBuilding,
    Mine,
};

// The complete picture, footprint-sized, for portraits and icons.
Canvas BuildingPicture(Building b, int nation);

// Sets 14-18.
SpriteSetBuilder BuildSet(int id);

}  // namespace tools
