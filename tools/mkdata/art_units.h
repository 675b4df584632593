#pragma once
// The walking units: who wears what, and the sets they are drawn in.
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/sprite_writer.h"

namespace tools {

enum class Unit {
    Farmer1,
    Farmer2,
    BullCart1,
    BullCart2,
    Archer1,
    Archer2,
    Gunner1,
    Gunner2,
    Footman1,
    Footman2,
    Horseman1,
    Horseman2,
    Conqueror1,
    Conqueror2,
    Recruit,
    MineLayer1,
    HealBuda1,
    HealBuda2,
    WarBuda1,
    WarBuda2,
};

// Standing, facing south-west: for portraits and icons.
Canvas UnitPicture(Unit u);

// Sets 19-22, 37 and 38.
SpriteSetBuilder UnitSet(int id);

}  // namespace tools
