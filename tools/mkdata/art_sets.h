#pragma once
// Every sprite set of the demo data, by what it holds.
#include "tools/mkdata/sprite_writer.h"

namespace tools {

// Terrain set 0-6, sheet 0-3.
SpriteSetBuilder TerrainSheet(int terrainSet, int sheet);

SpriteSetBuilder Default1Set();
SpriteSetBuilder Default2Set();
SpriteSetBuilder CursorSet();
SpriteSetBuilder MouseSet();
SpriteSetBuilder TreeSet();
SpriteSetBuilder RainSet();
SpriteSetBuilder FireSet();
SpriteSetBuilder Fire96Set();
SpriteSetBuilder ExpSet();
SpriteSetBuilder PortraitSet();
SpriteSetBuilder SpecialSet();

// Any of the sets 4-40, by id.
SpriteSetBuilder SpriteSetById(int id);

}  // namespace tools
