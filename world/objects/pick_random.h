#pragma once
// Picking one of a list at random, for every choice of game logic among
// candidates it has gathered.
#include "world/record/random.h"

// The index Random() % count of a list of `count` entries, or -1 for an
// empty list (or a count below it), for which nothing is drawn: a choice
// with nothing to choose from must not use up a number the other machines
// would not.
inline int PickRandom(int count) { return count > 0 ? Random() % count : -1; }
