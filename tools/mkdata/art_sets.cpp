// Every sprite set 4 to 40 by its id, and the special set's stand-in banner.
#include "tools/mkdata/art_sets.h"

#include <stdexcept>
#include <string>

#include "platform/sprite_set.h"
#include "tools/mkdata/art_buildings.h"
#include "tools/mkdata/art_machines.h"
#include "tools/mkdata/art_subjects.h"
#include "tools/mkdata/art_units.h"
#include "tools/mkdata/frame_sizes.h"

namespace tools {

SpriteSetBuilder SpecialSet() {
    // No part of the game draws from this set; it holds a neutral banner so
    // that a frame asked of it still shows something.
    SpriteSetBuilder set = NewSet(SPR_SPECIAL);
    // Odd frames hang the cloth one pixel lower, and each frame takes the next stone step: frame 3
    // has it at y 6 in Stone[6].
    for (int k = 0; k < 4; ++k) {
        Canvas c(32, 32);
        c.FillRect(8, 4, 2, 26, colour::Timber[3]);
        c.FillRect(10, 5 + (k & 1), 14, 10, colour::Stone[3 + k]);
        // The outline comes after both shapes so that it runs round pole and cloth together.
        c.Outline(colour::Grey[12]);
        set.Put(k, c);
    }
    return set;
}

// Sets that share a builder pass their id on, so that it can tell which member to draw; the others
// need none. Terrain sheets are not reached from here, as TerrainSheet takes a set and a sheet
// instead.
SpriteSetBuilder SpriteSetById(int id) {
    switch (id) {
        case SPR_DEFAULT1: return Default1Set();
        case SPR_DEFAULT2: return Default2Set();
        case SPR_CURSOR: return CursorSet();
        case SPR_MOUSE: return MouseSet();
        case SPR_TREE: return TreeSet();
        case SPR_RAIN: return RainSet();
        case SPR_FIRE: return FireSet();
        case SPR_FIRE96: return Fire96Set();
        case SPR_EXP: return ExpSet();
        case SPR_PORTRAIT: return PortraitSet();
        case SPR_BUILD1:
        case SPR_BUILD2:
        case SPR_BUILD3:
        case SPR_BUILD4:
        case SPR_BUILD5: return BuildSet(id);
        case SPR_FARMER:
        case SPR_ARCHER:
        case SPR_FOOTMAN:
        case SPR_BUDA:
        case SPR_GENERAL:
        case SPR_BULL: return UnitSet(id);
        case SPR_TANK: return TankSet();
        case SPR_SHIP1:
        case SPR_SHIP2:
        case SPR_SHIP3:
        case SPR_SHIP4:
        case SPR_SHIP5:
        case SPR_SHIP6:
        case SPR_TSHIP:
        case SPR_JSHIP: return ShipSet(id);
        // The torpedo must not go to ShipSet: that function has no case for this id and would fill
        // the set with galleys.
        case SPR_TORPEDO: return TorpedoSet();
        case SPR_SPECIAL: return SpecialSet();
        case SPR_FLY1:
        case SPR_FLY2:
        case SPR_FLY3:
        case SPR_ADVBOMB: return FlyerSet(id);
        case SPR_MISSILE1: return MissileSet();
        default: break;
    }
    // An id without a case ends here, so a caller gets an exception and never an empty set.
    throw std::invalid_argument("no sprite set " + std::to_string(id));
}

}  // namespace tools
