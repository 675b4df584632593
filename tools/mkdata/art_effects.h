#pragma once
// Pieces of fire, smoke and blasts that several sets draw.
#include "tools/mkdata/canvas.h"

namespace tools {

// Flames filling a w x h picture, rising from its bottom; `phase` flickers.
Canvas Flames(int w, int h, int phase, int seed);
// A cloud of round puffs; `age` 0-7 spreads and thins it.
Canvas SmokeCloud(int w, int h, int age, int seed, bool dark);
// A fiery blast; `age` 0 is a bright core, later steps spread into embers.
Canvas Blast(int w, int h, int age, int ages, int seed);

}  // namespace tools
