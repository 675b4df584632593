#pragma once
// The part of a logic frame that changes the game once the frame's commands
// have run: weather, the pools, one idle object looking round, every object
// acting in update order, the decorations and the computer players. Every
// machine of a network game runs it alike.
#include <cstdint>

void RunWorldFrame();

// Frames between two victory tests.
constexpr uint32_t ResultCheckFrames = 200;

// Every object in use acts once, in update order. An object whose tick asks
// to be freed is freed at once; the one that moves into its place in the
// order still acts this frame, and objects made during the walk act too.
void ActAllChars();
