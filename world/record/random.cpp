// The one random number generator of game logic, its reset, and the number drawn once a logic frame.
#include "world/record/random.h"

uint32_t RandomSeed = 1;
uint32_t RandomCount = 0;
int32_t FrameRandom = 0;

void ResetRandom() {
    RandomSeed = 1;
    RandomCount = 0;
}

int Random() {
    ++RandomCount;
    // Unsigned: 65530 x 65411 still fits in 32 bits.
    RandomSeed = RandomSeed * 65411u % 65531u;
    return static_cast<int>(RandomSeed);
}
