#pragma once
// The one random number generator of game logic. Every machine of a network
// game draws the same numbers in the same order, so only logic draws from it:
// drawing, sound and the interface never do.
#include <cstdint>

// Kept outside the world record and never saved; the counter is for the
// logic digest and for tests.
extern uint32_t RandomSeed;
extern uint32_t RandomCount;

// Seed 1, counter 0: the state at every game start.
void ResetRandom();

// The next number, 1 to 65530: seed = seed x 65411 mod 65531.
int Random();

// One draw per logic frame, made by the frame itself (so every machine draws
// alike); periodic and chance tests of the objects read it. Both 0 after a
// game reset.
extern int32_t FrameRandom;
