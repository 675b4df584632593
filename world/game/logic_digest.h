#pragma once
// A digest of all state the machines of a network game share: the map's
// tiles, every object in use, the world record and the stage without their
// per-machine fields, the computer players, the decorations' placements,
// the craters and the random generator. Two runs of the same commands, or
// two machines of one game, give the same value after every frame; the
// first frame where they differ is where they parted. For tests and
// debugging only: the game itself never computes it.
#include <cstdint>

uint64_t ComputeLogicDigest();
// The objects alone, every id in use with its words: what a command can
// move, without the records it leaves behind in the world's command stack.
uint64_t ComputeObjectsDigest();
